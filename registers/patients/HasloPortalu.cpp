#include "registers/patients/HasloPortalu.h"

#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"

QString DomyslneHasloPortalu(int klucz, bool zRodzajemBazy) {
    const QString login = EncodeNumber(klucz);
    const QString podstawa = zRodzajemBazy ? TdmDataBase::GlobalRequired().AddBaseKind(login) : login;
    return ScrambleText(podstawa + u'C', RotatedKey(klucz % 17));
}
