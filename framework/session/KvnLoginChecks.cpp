#include "framework/session/KvnLoginChecks.h"

#include "framework/session/KvnLoginResult.h"
#include "framework/session/KvnSqlHelpers.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/firebird/FbError.h"
#include "platform/os/KvnClock.h"

namespace {

const QString kSysdba = QStringLiteral("SYSDBA");
const QString kAdmin = QStringLiteral("ADMIN");

} // namespace

TKvnLoginChecks::TKvnLoginChecks(TKvnSqlHelpers& sql) : m_sql(sql) {}

double TKvnLoginChecks::CheckVersions(const QString& AComp, const QString& prog, double AProgVer,
                                      double ADataBaseVer) {
    double dataBaseVersion = 0;
    double lowestProgram = 0;
    // The database's row and the program's lowest version in one statement: the row of
    // RDB$DATABASE stands in for a missing row of Baza, so the program's version still counts.
    const auto versions = m_sql.Exec(
        {QStringLiteral("SELECT B.wersja, B.programy, B.kodowanie, B.klucz IS NOT NULL AS jest_baza,"),
         QStringLiteral("  (SELECT FIRST 1 M.wersja FROM Min_wersje_prog M"),
         QStringLiteral("   WHERE UPPER(M.nazwa_prog) = :nazwa_prog) AS wersja_programu,"),
         QStringLiteral("  EXISTS (SELECT 1 FROM Min_wersje_prog M"),
         QStringLiteral("   WHERE UPPER(M.nazwa_prog) = :program) AS jest_program"),
         QStringLiteral("FROM RDB$DATABASE LEFT JOIN Baza B ON 1 = 1")},
        {prog, prog});
    if (versions->FieldByName(QStringLiteral("jest_baza")).AsBoolean()) {
        dataBaseVersion = versions->FieldByName(QStringLiteral("wersja")).AsFloat();
        lowestProgram = versions->FieldByName(QStringLiteral("programy")).AsFloat();
        SetStoredTextEncoding(versions->FieldByName(QStringLiteral("kodowanie")).AsString().trimmed());
    }
    if (AComp.toUpper() == QLatin1String("MOBILE"))
        return dataBaseVersion;
    if (versions->FieldByName(QStringLiteral("jest_program")).AsBoolean())
        lowestProgram = versions->FieldByName(QStringLiteral("wersja_programu")).AsFloat();
    if (AProgVer > 0 && AProgVer < lowestProgram && !prog.isEmpty())
        throw EKvnError(QStringLiteral("Nieaktualna wersja programu"));
    if (ADataBaseVer > 0 && ADataBaseVer > dataBaseVersion)
        throw EKvnError(QStringLiteral("Nieaktualna wersja bazy danych"));
    // A database upgraded past what the program knows may hold tables and rules the program
    // would break: the program is the one out of date.
    if (ADataBaseVer > 0 && dataBaseVersion > ADataBaseVer)
        throw EKvnError(QStringLiteral("Nieaktualna wersja programu"));
    return dataBaseVersion;
}

std::unique_ptr<TKvnSqlQuery> TKvnLoginChecks::ReadUser(const QString& login) {
    return m_sql.Exec({QStringLiteral("SELECT klucz, nazwisko, imie, grupa, prawa, haslo FROM osoby"),
                       QStringLiteral("WHERE UPPER(nazwa) = :nazwa")},
                      {login.toUpper()});
}

void TKvnLoginChecks::FindUser(TKvnLoginResult& facts, bool windowsAdmin, TKvnSqlQuery& found) {
    std::unique_ptr<TKvnSqlQuery> sysdba;
    TKvnSqlQuery* user = &found;
    if (user->Eof() && windowsAdmin) {
        sysdba = ReadUser(kSysdba);
        user = sysdba.get();
        facts.usr = kSysdba;
    }
    facts.userKey = user->FieldByName(QStringLiteral("klucz")).AsInteger();
    facts.nazwisko = TranslatePolish(user->FieldByName(QStringLiteral("nazwisko")).AsString(), false);
    facts.imie = TranslatePolish(user->FieldByName(QStringLiteral("imie")).AsString(), false);
    facts.grupa = user->FieldByName(QStringLiteral("grupa")).AsString();
    facts.prawa = user->FieldByName(QStringLiteral("prawa")).AsString();
}

void TKvnLoginChecks::CheckLocalPassword(TKvnSqlQuery& user, const QString& password) {
    if (user.Eof())
        return;
    const QString stored = user.FieldByName(QStringLiteral("haslo")).AsString();
    if (KvnPasswordHash::IsHash(stored) && !KvnPasswordHash::Verify(password, stored))
        throw FbError::LoginRefused();
}

void TKvnLoginChecks::CheckProgramRight(const TKvnLoginResult& facts, const QString& prog) {
    if (prog.isEmpty() || facts.usr.toUpper() == kSysdba)
        return;
    const auto right =
        m_sql.Exec({QStringLiteral("SELECT wartosc FROM Prawa_uzytkownikow"), QStringLiteral("WHERE"),
                    QStringLiteral("  osoba = :osoba AND kto = 'O' AND rodzaj = 'P' AND"),
                    QStringLiteral("  zakladka = 'PROGRAMY' AND dotyczy = 0 AND prawo = :prawo")},
                   {facts.userKey, prog});
    if (right->FieldByName(QStringLiteral("wartosc")).AsString().trimmed() != QLatin1String("T"))
        throw EKvnError(QStringLiteral("Brak uprawnień do programu : ") + prog);
}

void TKvnLoginChecks::CheckInactivity(const TKvnLoginResult& facts, const QString& prog,
                                      const TKvnParamList& variables) {
    if (prog.isEmpty() || facts.usr.toUpper() == kSysdba)
        return;
    const int days =
        variables.ReadAsInteger(QStringLiteral("Domyslne"), QStringLiteral("BlokadaPoNieaktywnosci"), 0);
    if (days <= 0)
        return;
    // Failed logins are left out, so that attempts do not extend the time of activity.
    const auto last =
        m_sql.Exec({QStringLiteral("SELECT MAX(czas) FROM Slad"),
                    QStringLiteral("WHERE OsobyKlucz = :klucz AND (Kod <> 'B' OR typ <> 'O') ")},
                   {facts.userKey});
    const TKvnRecordField czas = last->Fields(0);
    if (czas.IsNull())
        return;
    const QDateTime today = KvnClock::Instance().Now().date().startOfDay();
    if (today > czas.AsDateTime().addDays(days))
        throw EKvnError(
            QStringLiteral("Blokada uzytkownika - przekroczony czas dopuszczalnej nieaktywnosci"));
}

bool TKvnLoginChecks::SingleProgramRulesApply(const QString& prog, const TKvnParamList& rights) {
    if (prog == kAdmin)
        return false;
    const QString general = QStringLiteral("Ogolne");
    return rights.ReadAsBoolean(general, QStringLiteral("Tylko1Program"), false) ||
           rights.ReadAsBoolean(general, QStringLiteral("ProgramTylkoRaz"), false);
}

void TKvnLoginChecks::CheckSinglePrograms(const TKvnLoginResult& facts, const QString& prog,
                                          const TKvnParamList& rights) {
    if (prog == kAdmin)
        return;
    const QString general = QStringLiteral("Ogolne");
    const bool onlyOne = rights.ReadAsBoolean(general, QStringLiteral("Tylko1Program"), false);
    const bool once = rights.ReadAsBoolean(general, QStringLiteral("ProgramTylkoRaz"), false);
    const auto rows =
        m_sql.Exec({QStringLiteral("SELECT * FROM Pracujacy"), QStringLiteral("WHERE OsobyKlucz = :klucz")},
                   {facts.userKey});
    int count = 0;
    for (; !rows->Eof(); rows->Next()) {
        const QString program =
            rows->FieldByName(QStringLiteral("ProgramuId")).AsString().trimmed().toUpper();
        // A live administration program never counts.
        if (program == kAdmin)
            continue;
        if (once && program == prog)
            throw EKvnError(QStringLiteral("Program można uruchomić tylko raz"));
        ++count;
    }
    if (onlyOne && count > 0)
        throw EKvnError(QStringLiteral("Proszę najpierw zamknąć wcześniej uruchomione programy systemu"));
}
