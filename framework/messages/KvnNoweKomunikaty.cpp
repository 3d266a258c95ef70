#include "framework/messages/KvnNoweKomunikaty.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

QString ProgramKomunikatow(const QString& programId) {
    const QString id = programId.toUpper();
    if (id == QLatin1String("PRZYCHODNIA"))
        return QStringLiteral("REJESTRACJA");
    if (id == QLatin1String("KASABANK"))
        return QStringLiteral("KASA");
    return id;
}

TKvnAdresatKomunikatow BiezacyAdresatKomunikatow() {
    TKvnAdresatKomunikatow adresat;
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return adresat;
    adresat.Program = ProgramKomunikatow(program->ProgramId);
    adresat.Osoba = program->UserKey;
    adresat.Grupa = program->UserGroup;
    adresat.Zaklad = program->OrgUnitKey();
    return adresat;
}

QStringList WarunkiAdresataKomunikatow() {
    return {
        QStringLiteral("  (UPPER(K.ODBIORCA_PROGRAM) = :prog OR K.ODBIORCA_PROGRAM IS NULL OR "
                       "K.ODBIORCA_PROGRAM = '' ) AND"),
        QStringLiteral(
            "  (K.ODBIORCA_OSOBA = :osoba1 OR K.ODBIORCA_OSOBA IS NULL OR K.ODBIORCA_OSOBA = 0 ) AND"),
        QStringLiteral(
            "  (K.ODBIORCA_GRUPA = :grupa OR K.ODBIORCA_GRUPA IS NULL OR K.ODBIORCA_GRUPA = '' ) AND"),
        QStringLiteral(
            "  (K.ODBIORCA_ZAKLAD = :zaklad OR K.ODBIORCA_ZAKLAD IS NULL OR K.ODBIORCA_ZAKLAD = 0 ) AND"),
    };
}

QVariantList ParametryAdresataKomunikatow(const TKvnAdresatKomunikatow& adresat) {
    // An empty text never matches a stored addressee, as an absent one should not either.
    return {adresat.Program, adresat.Osoba, adresat.Grupa, adresat.Zaklad};
}

int IloscNowychKomunikatow(const TKvnAdresatKomunikatow& adresat, const QDateTime& teraz) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL =
        QStringList{QStringLiteral("SELECT COUNT(K.Klucz) FROM Komunikaty K"), QStringLiteral("WHERE")} +
        WarunkiAdresataKomunikatow() +
        QStringList{
            QStringLiteral("  (K.Wazny_od IS NULL OR K.Wazny_od <= :wazny) AND"),
            QStringLiteral("  (K.Wygasa IS NULL OR K.Wygasa >= :wygasa) AND"),
            QStringLiteral("  K.Utworzony >= :utworzony AND"),
            QStringLiteral(
                "  (NOT EXISTS(SELECT 1 FROM Odebrane_komunikaty O WHERE O.Komunikat = K.Klucz) OR"),
            QStringLiteral("   ((K.PierwszyZamyka IS NULL OR K.PierwszyZamyka <> 'T') AND"),
            QStringLiteral(
                "    NOT EXISTS(SELECT 1 FROM Odebrane_komunikaty O WHERE O.Komunikat = K.Klucz AND "
                "O.Osoba = :osoba2)))"),
        };
    query->Params = ParametryAdresataKomunikatow(adresat);
    query->Params << QVariantList{teraz, teraz, QDateTime(teraz.date().addDays(-7), QTime(0, 0)),
                                  adresat.Osoba};
    query->Open();
    return query->IsEmpty() ? 0 : query->Fields(0).AsInteger();
}

int IloscNowychKomunikatow() {
    return IloscNowychKomunikatow(BiezacyAdresatKomunikatow(), KvnClock::Instance().Now());
}
