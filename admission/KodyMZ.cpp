#include "admission/KodyMZ.h"

#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "registers/units/dmZaklady.h"

namespace {

QStringList Niepuste(const QStringList& linie) {
    QStringList wynik;
    for (const QString& l : linie)
        if (!l.trimmed().isEmpty())
            wynik << l.trimmed();
    return wynik;
}

} // namespace

QStringList KodyMZ(int AZaklad) {
    QStringList kody;
    if (AZaklad > 0)
        kody =
            Niepuste(TdmZaklady::UstawieniaZakladu(AZaklad).GetSection(QStringLiteral("ListaSwiadczenMZ")));
    if (kody.isEmpty())
        kody = Niepuste(PodmiotParams(0).GetSection(QStringLiteral("KodSwiadczMZ")));
    return kody;
}
