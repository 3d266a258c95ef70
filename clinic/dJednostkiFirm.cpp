#include "clinic/dJednostkiFirm.h"

#include "framework/dataset/KvnClientDataSet.h"

void TdmJednostkiFirm::OtworzJednostki(TKvnClientDataSet& ADane, int AFirma) {
    ADane.QuickExecSQL({QStringLiteral("SELECT * FROM ZAKLADY_FIRM"), QStringLiteral("WHERE firma = :firma"),
                        QStringLiteral("ORDER BY kod_VII, kod_VIII")},
                       {AFirma});
}
