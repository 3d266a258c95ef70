#include "pharmacy/PrawaApteczki.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"

QString ZakladkaGrupyZakladu(const QString& AGrupa) {
    const QString g = AGrupa.trimmed();
    if (g == u"R")
        return QStringLiteral("REJESTRACJA");
    if (g == u"I")
        return QStringLiteral("WROTNII");
    if (g == u"O")
        return QStringLiteral("ODDZIALY");
    if (g == u"B")
        return QStringLiteral("BLOKOPERACYJNY");
    if (g == u"P")
        return QStringLiteral("GABINETY");
    if (g == u"D")
        return QStringLiteral("DIAGNOSTYKA");
    if (g == u"Z")
        return QStringLiteral("ZABIEGI");
    return QStringLiteral("MEDYCYNA");
}

TPrawaOkna PrawaOknaApteczki(TKvnParamList& AParams, int AZakladOkna) {
    const QString sekcja = QStringLiteral("USERRIGHTS");
    const TKvnProgram* program = TKvnProgram::Current();
    const QString grupa = program ? program->OrgUnitGroup.trimmed() : QString();
    AParams.WriteAsString(sekcja, QStringLiteral("ZAKLADKA"), ZakladkaGrupyZakladu(grupa));
    AParams.WriteAsString(sekcja, QStringLiteral("TYPDOTYCZY"), grupa);
    TPrawaOkna prawa;
    prawa.zakladka = AParams.ReadAsString(sekcja, QStringLiteral("ZAKLADKA"));
    prawa.prawo = AParams.ReadAsString(sekcja, QStringLiteral("PRAWO"));
    prawa.rodzaj = AParams.ReadAsString(sekcja, QStringLiteral("RODZAJ"));
    prawa.typDotyczy = grupa;
    prawa.domyslne = AParams.ReadAsString(sekcja, QStringLiteral("DOMYSLNIE"));
    prawa.dotyczy = grupa != u"T" && program ? program->OrgUnitKey() : AZakladOkna;
    return prawa;
}
