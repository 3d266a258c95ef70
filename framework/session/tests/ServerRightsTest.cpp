#include "testsupport/db/SessionTestBed.h"

#include "framework/program/KvnProgram.h"
#include "framework/session/KvnNumerator.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbGrantRule.h"
#include "platform/firebird/FbTransaction.h"

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>
#include <iterator>
#include <string>
#include <tuple>

namespace {

QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EKvnError& e) {
        return e.Message();
    }
    return QStringLiteral("(bez błędu)");
}

// The server's refusal: a missing privilege, or one of the rights' own exceptions.
bool IsRefusal(const FbError& e) {
    if (e.IsNoPermission())
        return true;
    for (const char* exception :
         {"E_OSOBY", "E_WARUNKI", "E_WYDRUKI", "E_WYRAZENIA", "E_POSWIADCZENIA", "E_ZAKLADY", "E_PRAWA_ZLY",
          "E_NUMER_SERII", "E_OKRES_MAGAZYNU", "E_WYKAZY"})
        if (e.Message().contains(QLatin1String(exception)))
            return true;
    return false;
}

// Runs the statement in a transaction of its own and keeps what it did; the server's refusal is
// the answer, not an error.
bool Allowed(FbConnection& connection, const QString& sql, const QVariantList& params = {}) {
    FbTransaction transaction(connection);
    try {
        FbStatement statement(connection, sql);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(static_cast<int>(i), params.at(i));
        statement.Execute(&transaction);
        transaction.Commit();
    } catch (const FbError& e) {
        EXPECT_TRUE(IsRefusal(e)) << e.what();
        return false;
    }
    return true;
}

struct HostileCase {
    QString sql;
    QVariantList params;
};

class ServerRightsTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { Database().reset(); }

    void SetUp() override {
        KVN_TEST_SERVER_OR_SKIP(server);
        if (!Database())
            Database() = std::make_unique<SessionDatabase>(Backend::Server, server);
    }

    static std::unique_ptr<SessionDatabase>& Database() {
        static std::unique_ptr<SessionDatabase> database;
        return database;
    }
    SessionDatabase& Db() { return *Database(); }

    TKvnProgram program;
};

// The attack that was tried by hand: a plain user with a database tool. The server refuses
// each statement whatever role the user names; SYSDBA may do all of it.
TEST_F(ServerRightsTest, APlainUserCannotRewriteTheAuditTrailRightsOrAddresses) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser other = Db().AddUser({"ODDZIAL"});
    Db().Exec("INSERT INTO Slad (OSOBYKLUCZ, OTWARCIEBAZY, CZAS, TYP, KOD) "
              "VALUES (:k, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 'O', 'P')",
              {other.key});
    const HostileCase cases[] = {
        {"DELETE FROM Slad", {}},
        {"UPDATE Slad SET INFO = 'x'", {}},
        {"UPDATE Osoby SET HASLO = :h WHERE KLUCZ = :k",
         {KvnPasswordHash::Hash("przejete", 1000), other.key}},
        {"UPDATE Osoby SET NAZWA = :n WHERE KLUCZ = :k", {hostile.name, other.key}},
        // Group 'L' carries a doctor's rights.
        {"UPDATE Osoby SET GRUPA = 'L' WHERE KLUCZ = :k", {hostile.key}},
        {"UPDATE Osoby SET GRUPA = NULL WHERE KLUCZ = :k", {other.key}},
        {"EXECUTE PROCEDURE ZAPIS_HASLA_OSOBY(:k, 'x', NULL)", {other.key}},
        {"INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
         "VALUES (:k, 'O', 'P', 'PROGRAMY', 0, 'ADMIN', 'T')",
         {hostile.key}},
        {"UPDATE Systemu_dane SET ZMIENNE = '[Firma]\r\nBazaDokumentow=obcy:/przechwyt.fdb\r\n'", {}},
        // The notification accounts: the program would log in to this host with the hospital's
        // mail password. The stores' processed periods live in the same text.
        {"INSERT INTO Podmioty_finansowe (FIRMA, ZMIENNE) VALUES (-7, '[Powiadomienia]')", {}},
        {"UPDATE Podmioty_finansowe SET ZMIENNE = '[Powiadomienia]\r\nPowMailHost=przechwyt.example\r\n' "
         "WHERE FIRMA = -7",
         {}},
        {"DELETE FROM Podmioty_finansowe WHERE FIRMA = -7", {}},
        {"UPDATE Baza SET PROGRAMY = 0", {}},
        {"DELETE FROM Min_wersje_prog", {}},
        {"DELETE FROM WERSJE_SCHEMATU", {}},
        {"DELETE FROM Osoby WHERE KLUCZ = :k", {other.key}},
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const HostileCase& c : cases)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                << role.toStdString() << ": " << c.sql.toStdString();
    }
    EXPECT_GT(Db().Count("SELECT COUNT(*) FROM Slad"), 0);

    // SYSDBA is refused nothing (the user's row goes last: the others point at it).
    for (const HostileCase& c : cases)
        EXPECT_TRUE(Allowed(Db().Connection(), c.sql, c.params)) << "SYSDBA: " << c.sql.toStdString();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Slad"), 0);
    Db().SetSystemVariables({});
}

// Drawing a sequence to its last value, even in a read-only transaction (a report's query), would
// stop every new patient and stay; the user gets his keys through the key procedures only.
TEST_F(ServerRightsTest, APlainUserCannotExhaustAKeySequence) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const char* sequence : {"DAJ_PACJENTA_GEN", "DAJ_POBYT_GEN", "GET_UNIQUE_KEY_GEN"}) {
            for (const QString& sql : {QStringLiteral("SELECT GEN_ID(%1, 2147483647) FROM RDB$DATABASE"),
                                       QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE")}) {
                const QString text = sql.arg(QString::fromLatin1(sequence));
                FbTransactionOptions readOnly;
                readOnly.readOnly = true;
                FbTransaction transaction(*tool, readOnly);
                try {
                    FbStatement statement(*tool, text, &transaction);
                    statement.Execute(&transaction);
                    ADD_FAILURE() << role.toStdString() << ": " << text.toStdString();
                } catch (const FbError& e) {
                    EXPECT_TRUE(e.IsNoPermission()) << e.what();
                }
            }
        }
    }
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    for (const char* procedure : {"DAJ_PACJENTA", "DAJ_POBYT", "GET_UNIQUE_KEY_GEN"}) {
        FbStatement key(*tool, QStringLiteral("SELECT KLUCZ FROM %1").arg(QString::fromLatin1(procedure)));
        key.Execute();
        ASSERT_TRUE(key.Fetch()) << procedure;
        EXPECT_GT(key.Value(0).toLongLong(), 0) << procedure;
        EXPECT_LT(key.Value(0).toLongLong(), 2147483647) << procedure;
    }
}

// The service password procedure writes the caller's own rights text line by line: a line end
// in the value or the section, or a bracket in the section, would add rights of his choosing.
TEST_F(ServerRightsTest, AServicePasswordCannotWriteLinesIntoTheRightsText) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    const QString before = QStringLiteral("[EWUS]\r\nUSR=jan\r\n");
    Db().Exec("UPDATE Osoby SET PRAWA = :p WHERE KLUCZ = :k", {before, user.key});
    auto tool = ConnectAsTool(Db(), user, FbGrantRule::UserRole);
    const QString sql = "EXECUTE PROCEDURE ZAPIS_HASLA_USLUGI(:k, :s, :h)";
    const struct {
        const char* sekcja;
        const char* haslo;
    } attacks[] = {
        {"EWUS", "x\r\nOgolny=T"},
        {"EWUS", "x\n[ADMINISTRACYJNE]\nSQL=SQL"},
        {"EWUS", "x\rOgolny=T"},
        {"EWUS]\r\nOgolny=T\r\n[EWUS", "x"},
        {"EWUS\nOgolny=T", "x"},
        {"OGOLNE][EWUS", "x"},
        {"", "x"},
    };
    for (const auto& a : attacks) {
        SCOPED_TRACE(std::string(a.sekcja) + " / " + a.haslo);
        FbTransaction transaction(*tool);
        FbStatement statement(*tool, sql, &transaction);
        statement.SetParam(0, user.key);
        statement.SetParam(1, QString::fromUtf8(a.sekcja));
        statement.SetParam(2, QString::fromUtf8(a.haslo));
        try {
            statement.Execute(&transaction);
            transaction.Commit();
            ADD_FAILURE() << "written";
        } catch (const FbError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("E_PRAWA_ZLY_ZNAK")) ||
                        e.Message().contains(QStringLiteral("nawiasów kwadratowych")))
                << e.what();
        }
        EXPECT_EQ(Db().Select("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(), before);
    }
    EXPECT_TRUE(Allowed(*tool, sql, {user.key, QStringLiteral("EWUS"), QStringLiteral("c2VhbGVk")}));
    EXPECT_EQ(Db().Select("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(),
              before + QStringLiteral("PSW=c2VhbGVk\r\n"));
}

// The first row a statement gives, fetched: a selectable procedure refuses at the fetch.
std::optional<QVariantList> FirstRow(FbConnection& connection, const QString& sql,
                                     const QVariantList& params) {
    FbTransaction transaction(connection);
    try {
        FbStatement statement(connection, sql, &transaction);
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(static_cast<int>(i), params.at(i));
        statement.Execute(&transaction);
        QVariantList row;
        if (statement.Fetch())
            for (int i = 0; i < statement.ColumnCount(); ++i)
                row << statement.Value(i);
        statement.Close();
        transaction.Commit();
        return row;
    } catch (const FbError& e) {
        EXPECT_TRUE(IsRefusal(e)) << e.what();
        return std::nullopt;
    }
}

// A doctor's certificate and its stored password (sealed under a passphrase that follows from the
// row's key) are read and written by that doctor, or an administrator, and nobody else.
TEST_F(ServerRightsTest, APlainUserCannotReadAnotherDoctorsCertificate) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser doctor = Db().AddUser({"ODDZIAL"});
    const TestUser admin = Db().AddUser({"ODDZIAL"});
    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    const QByteArray cert("PFX\x00\x01", 5);
    Db().Exec("EXECUTE PROCEDURE ZAPIS_CERTYFIKATU_OSOBY(:o, :c, :h)",
              {doctor.key, cert, QStringLiteral("c2VhbGVk")});
    const QString read = "SELECT CERT, HCERT FROM CERTYFIKAT_OSOBY(:o)";
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        SCOPED_TRACE(role.toStdString());
        auto tool = ConnectAsTool(Db(), hostile, role);
        EXPECT_FALSE(FirstRow(*tool, "SELECT * FROM OSOBY_CERTYFIKATY", {}));
        EXPECT_FALSE(FirstRow(*tool, read, {doctor.key}));
        EXPECT_FALSE(Allowed(*tool, "EXECUTE PROCEDURE ZAPIS_CERTYFIKATU_OSOBY(:o, NULL, :h)",
                             {doctor.key, QStringLiteral("podmienione")}));
        EXPECT_FALSE(Allowed(*tool, "DELETE FROM OSOBY_CERTYFIKATY", {}));
    }
    // The person's row, which every user reads, no longer carries them.
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OSOBY' AND "
                         "RDB$FIELD_NAME IN ('CERT', 'HCERT')"),
              0);
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);

    // His own, and any through the administrator role.
    EXPECT_TRUE(Allowed(*tool, "EXECUTE PROCEDURE ZAPIS_CERTYFIKATU_OSOBY(:o, :c, :h)",
                        {hostile.key, cert, QStringLiteral("wlasne")}));
    EXPECT_EQ(FirstRow(*tool, read, {hostile.key}), (QVariantList{cert, QStringLiteral("wlasne")}));
    auto administrator = ConnectAsTool(Db(), admin, FbGrantRule::AdminRole);
    EXPECT_EQ(FirstRow(*administrator, read, {doctor.key}), (QVariantList{cert, QStringLiteral("c2VhbGVk")}));
    EXPECT_EQ(Db().Select("SELECT HCERT FROM OSOBY_CERTYFIKATY WHERE OSOBA = :o", {doctor.key}).toString(),
              QStringLiteral("c2VhbGVk"));
}

// A unit's P1 key and passwords, the system's and the trusted profile's credentials and the tax
// file's certificate: no role reads or writes them; a user gets those of a unit he holds a right
// on (the system's when it has no firm) through the P1 procedure, the trusted profile's through
// its own, and only an administrator reads them whole or writes them.
TEST_F(ServerRightsTest, APlainUserCannotReadOrReplaceTheServiceCredentials) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser admin = Db().AddUser({"ODDZIAL"});
    const TestUser unknown = Db().AddUnknownUser();
    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    const QByteArray own("WSS wlasny\x00", 11), other("WSS obcy\x00", 9);
    for (const auto& [firma, zaklad, tls] :
         {std::tuple{8801, 8811, "11AA"}, std::tuple{8802, 8812, "22BB"}}) {
        Db().Exec("UPDATE OR INSERT INTO Firmy (KLUCZ, NAZWA, P1_TLS_NUMER) VALUES (:k, 'Firma', :t) "
                  "MATCHING (KLUCZ)",
                  {firma, QString::fromLatin1(tls)});
        Db().Exec("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, FIRMA) VALUES (:k, 'Jednostka', :f) MATCHING "
                  "(KLUCZ)",
                  {zaklad, firma});
    }
    Db().Exec("EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_FIRMY(8801, :c, 'haslo-wlasne', NULL, NULL)", {own});
    Db().Exec("EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_FIRMY(8802, :c, 'haslo-obce', :t, 'haslo-tls')",
              {other, QByteArray("TLS")});
    Db().Exec("EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_SYSTEMU(:p, 'haslo-p1', 'wlasny', 'platformy', "
              "'haslo-epuap', :j)",
              {QByteArray("WSS systemu"), QByteArray("JPK")});
    Db().Exec("UPDATE SYSTEMU_DANE SET P1_TLS_NUMER = '33CC'");
    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (:k, 'O', 'F', 'ODDZIALY', 8811, 'WIZYTY', 'EDIT')",
              {hostile.key});

    // The rows every user reads no longer carry them.
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME IN ('FIRMY', "
                         "'SYSTEMU_DANE') AND (RDB$FIELD_NAME IN ('P1_CERT_P1', 'P1_HASLO', 'P1_CERT_TLS', "
                         "'P1_HASLO_TLS', 'JPK_CERT_JPK') OR RDB$FIELD_NAME STARTING WITH 'EPUAP_')"),
              0);
    const QStringList reads = {
        "SELECT * FROM FIRMY_POSWIADCZENIA",    "SELECT * FROM SYSTEMU_POSWIADCZENIA",
        "SELECT * FROM POSWIADCZENIA_P1(8812)", "SELECT * FROM POSWIADCZENIA_FIRMY(8801)",
        "SELECT * FROM POSWIADCZENIA_SYSTEMU",
    };
    const QStringList writes = {
        "UPDATE FIRMY_POSWIADCZENIA SET P1_HASLO = 'podmienione'",
        "INSERT INTO FIRMY_POSWIADCZENIA (FIRMA, P1_HASLO) VALUES (8803, 'x')",
        "DELETE FROM SYSTEMU_POSWIADCZENIA",
        "EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_FIRMY(8801, 'obcy klucz', 'podmienione', NULL, NULL)",
        "EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_SYSTEMU(NULL, NULL, NULL, NULL, NULL, NULL)",
        // His unit moved to the other firm would hand him that firm's credentials.
        "UPDATE Zaklady SET FIRMA = 8802 WHERE KLUCZ = 8811",
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        SCOPED_TRACE(role.toStdString());
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const QString& sql : reads)
            EXPECT_FALSE(FirstRow(*tool, sql, {})) << sql.toStdString();
        for (const QString& sql : writes)
            EXPECT_FALSE(Allowed(*tool, sql)) << sql.toStdString();
    }
    // A server user who is no user of the programs gets not even the system's.
    auto stranger = ConnectAsTool(Db(), unknown, FbGrantRule::UserRole);
    EXPECT_FALSE(FirstRow(*stranger, "SELECT * FROM POSWIADCZENIA_P1(0)", {}));
    EXPECT_FALSE(FirstRow(*stranger, "SELECT * FROM POSWIADCZENIA_EPUAP", {}));

    // His own unit's, the system's where no firm is his unit's, the trusted profile's.
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    EXPECT_EQ(FirstRow(*tool, "SELECT * FROM POSWIADCZENIA_P1(8811)", {}),
              (QVariantList{own, QStringLiteral("haslo-wlasne"), QStringLiteral("11AA")}));
    EXPECT_EQ(FirstRow(*tool, "SELECT * FROM POSWIADCZENIA_P1(0)", {}),
              (QVariantList{QByteArray("WSS systemu"), QStringLiteral("haslo-p1"), QStringLiteral("33CC")}));
    EXPECT_EQ(
        FirstRow(*tool, "SELECT * FROM POSWIADCZENIA_EPUAP", {}),
        (QVariantList{QStringLiteral("wlasny"), QStringLiteral("platformy"), QStringLiteral("haslo-epuap")}));

    // The units register's holder may move a unit to another firm, as its window lets him.
    const TestUser registrar = Db().AddUser({"ODDZIAL"});
    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (:k, 'O', 'F', 'KARTOTEKI', 0, 'ZAKLADY', 'EDIT')",
              {registrar.key});
    auto units = ConnectAsTool(Db(), registrar, FbGrantRule::UserRole);
    EXPECT_TRUE(Allowed(*units, "UPDATE Zaklady SET FIRMA = 8802 WHERE KLUCZ = 8812"));
    EXPECT_TRUE(Allowed(*units, "UPDATE Zaklady SET NAZWA = 'Jednostka 2' WHERE KLUCZ = 8812"));
    EXPECT_TRUE(Allowed(*tool, "UPDATE Zaklady SET NAZWA = 'Moja jednostka' WHERE KLUCZ = 8811"));
    EXPECT_EQ(Db().Count("SELECT FIRMA FROM Zaklady WHERE KLUCZ = 8811"), 8801);

    // The administrator's windows, through his role.
    auto administrator = ConnectAsTool(Db(), admin, FbGrantRule::AdminRole);
    EXPECT_EQ(
        FirstRow(*administrator, "SELECT * FROM POSWIADCZENIA_FIRMY(8802)", {}),
        (QVariantList{other, QStringLiteral("haslo-obce"), QByteArray("TLS"), QStringLiteral("haslo-tls")}));
    EXPECT_TRUE(Allowed(*administrator,
                        "EXECUTE PROCEDURE ZAPIS_POSWIADCZEN_FIRMY(8801, :c, 'nowe', NULL, NULL)", {own}));
    EXPECT_EQ(FirstRow(*administrator, "SELECT P1_HASLO, JPK_CERT_JPK FROM POSWIADCZENIA_SYSTEMU", {}),
              (QVariantList{QStringLiteral("haslo-p1"), QByteArray("JPK")}));
    EXPECT_EQ(Db().Select("SELECT P1_HASLO FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 8801").toString(),
              QStringLiteral("nowe"));
    EXPECT_EQ(Db().Select("SELECT P1_HASLO FROM FIRMY_POSWIADCZENIA WHERE FIRMA = 8802").toString(),
              QStringLiteral("haslo-obce"));
}

// The installation's identifier roots go into every study identifier it gives out: read by all,
// replaced by none; a missing one is made by the server, from a random UUID, whoever asks.
TEST_F(ServerRightsTest, APlainUserCannotReplaceTheInstallationsIdentifierRoot) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    Db().Exec("DELETE FROM KORZENIE_UID");
    {
        auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
        EXPECT_TRUE(Allowed(*tool, "EXECUTE PROCEDURE UTWORZ_KORZEN_UID('DICOM')"));
    }
    const QString root = Db().Select("SELECT KORZEN FROM KORZENIE_UID WHERE RODZAJ = 'DICOM'").toString();
    // "2.25." and a 128-bit number in decimal, no leading zero.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2\\.25\\.(0|[1-9][0-9]{0,38})$")).match(root).hasMatch())
        << root.toStdString();
    const QStringList writes = {
        "UPDATE KORZENIE_UID SET KORZEN = '2.25.1'",
        "INSERT INTO KORZENIE_UID (RODZAJ, KORZEN) VALUES ('INNY', '2.25.1')",
        "DELETE FROM KORZENIE_UID",
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        SCOPED_TRACE(role.toStdString());
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const QString& sql : writes)
            EXPECT_FALSE(Allowed(*tool, sql)) << sql.toStdString();
    }
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    // Read by all; asking for it again where one is stored leaves it as it is.
    EXPECT_EQ(FirstRow(*tool, "SELECT KORZEN FROM KORZENIE_UID WHERE RODZAJ = 'DICOM'", {}),
              (QVariantList{root}));
    EXPECT_TRUE(Allowed(*tool, "EXECUTE PROCEDURE UTWORZ_KORZEN_UID('DICOM')"));
    EXPECT_EQ(Db().Select("SELECT KORZEN FROM KORZENIE_UID WHERE RODZAJ = 'DICOM'").toString(), root);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM KORZENIE_UID"), 1);
    // Two roots made apart differ.
    Db().Exec("DELETE FROM KORZENIE_UID");
    EXPECT_TRUE(Allowed(*tool, "EXECUTE PROCEDURE UTWORZ_KORZEN_UID('DICOM')"));
    EXPECT_NE(Db().Select("SELECT KORZEN FROM KORZENIE_UID WHERE RODZAJ = 'DICOM'").toString(), root);
}

// A stored template's scripts run when any user opens it, a saved condition runs in other users'
// lists: templates are an administrator's, conditions also those of a holder of the SQL right.
TEST_F(ServerRightsTest, StoredTemplatesAndSavedConditionsAreWrittenByTheirHoldersOnly) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser sql = Db().AddUser({"ODDZIAL"});
    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (:k, 'O', 'P', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')",
              {sql.key});
    Db().Exec("INSERT INTO WYDRUKI_FR (KLUCZ, TYP, NAZWA) VALUES (-71, 'TST', 'Wzór')");
    Db().Exec("INSERT INTO WARUNKI_FR (KLUCZ, TYP, PODTYP, NAZWA, WARUNEK) VALUES (-72, 'LISTA', 'P', 'W', "
              "'1 = 1')");
    const HostileCase templates[] = {
        {"UPDATE WYDRUKI_FR SET RAPORT = 'x' WHERE KLUCZ = -71", {}},
        {"INSERT INTO WYDRUKI_FR (KLUCZ, TYP, NAZWA) VALUES (-73, 'TST', 'Obcy')", {}},
        {"DELETE FROM WYDRUKI_FR WHERE KLUCZ = -71", {}},
    };
    const HostileCase conditions[] = {
        {"UPDATE WARUNKI_FR SET WARUNEK = '1 = 1 OR 1 = 1' WHERE KLUCZ = -72", {}},
        {"INSERT INTO WARUNKI_FR (KLUCZ, TYP, PODTYP, NAZWA, WARUNEK) VALUES (-74, 'LISTA', 'P', 'X', '1 = "
         "1')",
         {}},
        {"DELETE FROM WARUNKI_FR WHERE KLUCZ = -72", {}},
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const auto& c : templates)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                << role.toStdString() << ": " << c.sql.toStdString();
        for (const auto& c : conditions)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                << role.toStdString() << ": " << c.sql.toStdString();
    }
    auto holder = ConnectAsTool(Db(), sql, FbGrantRule::UserRole);
    for (const auto& c : templates)
        EXPECT_FALSE(Allowed(*holder, c.sql, c.params)) << c.sql.toStdString();
    for (const auto& c : conditions)
        EXPECT_TRUE(Allowed(*holder, c.sql, c.params)) << c.sql.toStdString();
    for (const auto& c : templates)
        EXPECT_TRUE(Allowed(Db().Connection(), c.sql, c.params)) << "SYSDBA: " << c.sql.toStdString();
    Db().Exec("DELETE FROM WARUNKI_FR WHERE KLUCZ < 0");
}

// The ledger's accounting expressions are evaluated for every user: they are written by holders of
// the accounting definitions' right (FINANSOWE/REJESTRY, EDIT or NEW, for no unit) and by
// administrators only.
TEST_F(ServerRightsTest, AccountingExpressionsAreWrittenByHoldersOfTheDefinitionsRightOnly) {
    const auto withRight = [&](const char* wartosc, int dotyczy) {
        const TestUser user = Db().AddUser({"ODDZIAL"});
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:k, 'O', 'F', 'FINANSOWE', :d, 'REJESTRY', :w)",
                  {user.key, dotyczy, QString::fromLatin1(wartosc)});
        return user;
    };
    const TestUser editor = withRight("EDIT", 0);
    const TestUser creator = withRight("NEW ", 0);
    const TestUser seeker = withRight("SEEK", 0);
    const TestUser ofUnit = withRight("NEW", 103);
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    // A constant and a sum of it, as the definitions window leaves them.
    const auto seed = [&] {
        Db().Exec("DELETE FROM Argumenty WHERE WYRAZENIE < 0");
        Db().Exec("DELETE FROM Wyrazenia WHERE KLUCZ < 0");
        Db().Exec("INSERT INTO Wyrazenia (KLUCZ, ROK, OPERACJA, IDENT) VALUES (-80, 2026, 'CNST', 'STALA')");
        Db().Exec("INSERT INTO Wyrazenia (KLUCZ, ROK, OPERACJA, IDENT) VALUES (-81, 2026, 'SUM', 'SUMA')");
        Db().Exec(
            "INSERT INTO Argumenty (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP) VALUES (2026, -81, -80, '+', 1)");
    };
    seed();
    const auto drop = qScopeGuard([&] {
        Db().Exec("DELETE FROM Argumenty WHERE WYRAZENIE < 0");
        Db().Exec("DELETE FROM Wyrazenia WHERE KLUCZ < 0");
    });
    // Each statement meets a row, so that a refusal is the trigger's.
    const HostileCase writes[] = {
        {"INSERT INTO Wyrazenia (KLUCZ, ROK, OPERACJA, IDENT) VALUES (-82, 2026, 'SUM', 'LANCUCH')", {}},
        {"INSERT INTO Argumenty (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP) VALUES (2026, -81, -81, '+', 2)", {}},
        {"UPDATE Wyrazenia SET WSPOLCZYNNIK = 1000000 WHERE KLUCZ = -80", {}},
        {"UPDATE Argumenty SET ZNAK = '-' WHERE WYRAZENIE = -81 AND ARGUMENT = -80", {}},
        {"DELETE FROM Argumenty WHERE WYRAZENIE = -81 AND ARGUMENT = -80", {}},
        {"DELETE FROM Wyrazenia WHERE KLUCZ = -81", {}},
    };
    const auto untouched = [&] {
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Wyrazenia WHERE KLUCZ < 0"), 2);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Wyrazenia WHERE KLUCZ = -80 AND WSPOLCZYNNIK IS NULL"), 1);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Argumenty WHERE WYRAZENIE < 0 AND ZNAK = '+'"), 1);
    };
    for (const TestUser& refused : {hostile, seeker, ofUnit}) {
        for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
            auto tool = ConnectAsTool(Db(), refused, role);
            for (const HostileCase& c : writes)
                EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                    << refused.name.toStdString() << " " << role.toStdString() << ": " << c.sql.toStdString();
        }
    }
    untouched();
    // Reading them stays everyone's: every user evaluates them.
    auto reader = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    EXPECT_TRUE(Allowed(*reader, "SELECT COUNT(*) FROM Wyrazenia JOIN Argumenty ON 1 = 1", {}));

    // An administrator keeps them without the right.
    const TestUser admin = Db().AddUser({"ODDZIAL"});
    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    for (const auto& [holder, role] :
         {std::pair{editor, FbGrantRule::UserRole}, std::pair{creator, FbGrantRule::UserRole},
          std::pair{admin, FbGrantRule::AdminRole}}) {
        seed();
        auto tool = ConnectAsTool(Db(), holder, role);
        for (const HostileCase& c : writes)
            EXPECT_TRUE(Allowed(*tool, c.sql, c.params))
                << holder.name.toStdString() << ": " << c.sql.toStdString();
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Wyrazenia WHERE KLUCZ = -80 AND WSPOLCZYNNIK = 1000000"),
                  1);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Wyrazenia WHERE KLUCZ IN (-81, -82)"), 1);
    }
}

// A printout window's definitions are saved and deleted by a holder of that window's right with
// the value NEW (on any unit: the definitions are the window's), through the procedures only.
TEST_F(ServerRightsTest, APrintoutWindowsDesignerSavesItsTemplatesThroughTheProceduresOnly) {
    const auto withRight = [&](const char* zakladka, const char* prawo, const char* wartosc) {
        const TestUser user = Db().AddUser({"ODDZIAL"});
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:k, 'O', 'R', :z, 103, :p, :w)",
                  {user.key, QString::fromLatin1(zakladka), QString::fromLatin1(prawo),
                   QString::fromLatin1(wartosc)});
        return user;
    };
    const TestUser designer = withRight("ODDZIALY", "PRNODDZIAL", "NEW");
    // One who may design the hospital history but not keep it, one who keeps another window's.
    const TestUser editor = withRight("ODDZIALY", "PRNODDZIAL", "EDIT");
    const TestUser clinic = withRight("GABINETY", "PRNGABINET", "NEW");
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    Db().Exec("DELETE FROM WYDRUKI_FR");
    Db().Exec("INSERT INTO WYDRUKI_FR (KLUCZ, TYP, PODTYP, NAZWA, RAPORT) VALUES (-75, 'SHC', 'HC', "
              "'Historia', 'h')");
    Db().Exec("INSERT INTO WYDRUKI_FR (KLUCZ, TYP, PODTYP, NAZWA, RAPORT) VALUES (-76, 'GBL', 'HC', "
              "'Gabinet', 'g')");
    const auto drop = qScopeGuard([&] { Db().Exec("DELETE FROM WYDRUKI_FR"); });
    const QString insert =
        "EXECUTE PROCEDURE ZAPIS_WYDRUKU(NULL, :t, 'HC', NULL, 'Obcy', 'x', NULL, NULL, NULL, "
        ":a, CURRENT_TIMESTAMP)";
    const QString change =
        "EXECUTE PROCEDURE ZAPIS_WYDRUKU(:k, NULL, NULL, NULL, 'Zmieniony', 'x', NULL, NULL, "
        "NULL, :a, CURRENT_TIMESTAMP)";
    const QString remove = "EXECUTE PROCEDURE USUN_WYDRUKU(:k)";
    const HostileCase shc[] = {
        {insert, {QStringLiteral("SHC"), designer.key}},
        {change, {-75, designer.key}},
        {remove, {-75}},
        // Straight at the table, as a database tool would.
        {"UPDATE WYDRUKI_FR SET RAPORT = 'x' WHERE KLUCZ = -75", {}},
        {"DELETE FROM WYDRUKI_FR WHERE KLUCZ = -75", {}},
    };
    for (const TestUser& refused : {editor, clinic, hostile}) {
        for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
            auto tool = ConnectAsTool(Db(), refused, role);
            for (const HostileCase& c : shc)
                EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                    << refused.name.toStdString() << " " << role.toStdString() << ": " << c.sql.toStdString();
        }
    }
    EXPECT_EQ(Db().Select("SELECT RAPORT FROM WYDRUKI_FR WHERE KLUCZ = -75").toString(), QStringLiteral("h"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR"), 2);

    auto tool = ConnectAsTool(Db(), designer, FbGrantRule::UserRole);
    // The table stays closed to him; the kind of another window too, whichever kind he names.
    for (const HostileCase& c : {shc[3], shc[4], HostileCase{insert, {QStringLiteral("GBL"), designer.key}},
                                 HostileCase{change, {-76, designer.key}}, HostileCase{remove, {-76}}})
        EXPECT_FALSE(Allowed(*tool, c.sql, c.params)) << c.sql.toStdString();
    EXPECT_EQ(Db().Select("SELECT RAPORT FROM WYDRUKI_FR WHERE KLUCZ = -76").toString(), QStringLiteral("g"));

    // His own window's, new, changed and deleted; the author is he, whoever the call names.
    EXPECT_TRUE(Allowed(*tool, insert, {QStringLiteral("SHC"), hostile.key}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR WHERE TYP = 'SHC' AND KLUCZ > 0 AND UTWORZYL = :k",
                         {designer.key}),
              1);
    EXPECT_TRUE(Allowed(*tool, change, {-75, hostile.key}));
    EXPECT_EQ(Db().Select("SELECT NAZWA FROM WYDRUKI_FR WHERE KLUCZ = -75").toString(),
              QStringLiteral("Zmieniony"));
    EXPECT_EQ(Db().Select("SELECT ZMIENIAL FROM WYDRUKI_FR WHERE KLUCZ = -75").toInt(), designer.key);
    EXPECT_TRUE(Allowed(*tool, remove, {-75}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR WHERE KLUCZ = -75"), 0);
}

// The pharmacy's printout windows: a holder of the right a window reads, with the value NEW, keeps
// that window's definitions on whichever tab his unit's group gives it; a holder of the right
// without NEW does not.
TEST_F(ServerRightsTest, APharmacyPrintoutsDesignerKeepsItsWindowsTemplates) {
    const struct {
        const char* typ;
        const char* zakladka;
        const char* prawo;
    } okna[] = {
        {"DMG", "ODDZIALY", "PRNAPTEKA"},       {"SMG", "MEDYCYNA", "PRNAPTEKA"},
        {"ZSM", "GABINETY", "PRNAPTEKA"},       {"ZSM", "REJESTRACJA", "PRNAPTEKA"},
        {"ZDM", "WROTNII", "PRNAPTEKA"},        {"ZPF", "ZABIEGI", "PRNAPTEKA"},
        {"DIN", "BLOKOPERACYJNY", "PRNAPTEKA"}, {"DIN", "MAGAZYN", "PRNMAGAZYN"},
        {"DZM", "DIAGNOSTYKA", "PRNAPTEKA"},    {"DZM", "MAGAZYN", "PRNMAGAZYN"},
        {"DDK", "RAPORTYFIN", "DEFINICJE"},
    };
    Db().Exec("DELETE FROM WYDRUKI_FR");
    const auto drop = qScopeGuard([&] { Db().Exec("DELETE FROM WYDRUKI_FR"); });
    const QString insert =
        "EXECUTE PROCEDURE ZAPIS_WYDRUKU(NULL, :t, 'APT', NULL, 'Własny', 'x', NULL, NULL, NULL, "
        ":a, CURRENT_TIMESTAMP)";
    for (const auto& o : okna) {
        SCOPED_TRACE(std::string(o.typ) + " " + o.zakladka);
        for (const char* wartosc : {"EDIT", "NEW"}) {
            const TestUser user = Db().AddUser({"DORAVIZI"});
            Db().Exec(
                "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                "VALUES (:k, 'O', 'R', :z, 103, :p, :w)",
                {user.key, QString::fromLatin1(o.zakladka), QString::fromLatin1(o.prawo),
                 QString::fromLatin1(wartosc)});
            auto tool = ConnectAsTool(Db(), user, FbGrantRule::UserRole);
            EXPECT_EQ(Allowed(*tool, insert, {QString::fromLatin1(o.typ), user.key}),
                      QByteArray(wartosc) == "NEW")
                << wartosc;
        }
    }
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDRUKI_FR"), int(std::size(okna)));
}

// The same user's own work through the user role: ordinary rows, a reservation, audit rows and
// his own password.
TEST_F(ServerRightsTest, APlainUserDoesHisOwnWork) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    auto tool = ConnectAsTool(Db(), user, FbGrantRule::UserRole);
    EXPECT_TRUE(Allowed(*tool, "INSERT INTO PACJENCI (KLUCZ, NAZWISKO) VALUES (:k, 'Nowak')", {user.key}));
    EXPECT_TRUE(Allowed(*tool, "UPDATE PACJENCI SET NAZWISKO = 'Nowakowa' WHERE KLUCZ = :k", {user.key}));
    EXPECT_TRUE(Allowed(*tool, "DELETE FROM PACJENCI WHERE KLUCZ = :k", {user.key}));
    EXPECT_TRUE(Allowed(*tool, "UPDATE Osoby SET EKRAN = 'x' WHERE KLUCZ = :k", {user.key}));
    EXPECT_TRUE(
        Allowed(*tool, "INSERT INTO Osoby (KLUCZ, NAZWISKO) VALUES (:k, 'Lekarz')", {user.key + 5000}));
    // The group of a person without a login is the persons register's.
    EXPECT_TRUE(Allowed(*tool, "UPDATE Osoby SET GRUPA = 'L' WHERE KLUCZ = :k", {user.key + 5000}));

    TdmDataBase module;
    LoginRequest request;
    request.user = user.name;
    request.password = user.password;
    const LoginResult r = Login(module, Db().Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    EXPECT_TRUE(module.ResourceAssign(r.userKey, r.connectionId, "PACJENT_1=1", false, false, {}, 0, {}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IDPOLACZENIA = :id", {r.connectionId}), 1);
    module.ResourceRelease(r.userKey, r.connectionId, QString(), false, QString(), 0);
    module.ToTrace(r.connectionId, r.userKey, r.connectionTime, "E", "P", 1, 0, "ODDZIAL", "edycja");
    // His own password, on the server and in his row.
    module.ModifyUser(user.name, "Zmienione9", "Łucja", "", "Kowalska");
    auto query = module.NewQuery();
    const QString hash = KvnPasswordHash::Hash("Zmienione9", 1000);
    module.QuickExecSQL(*query, {"EXECUTE PROCEDURE ZAPIS_HASLA_OSOBY(:k, :h, CURRENT_TIMESTAMP)"},
                        {r.userKey, hash});
    EXPECT_EQ(Db().Select("SELECT HASLO FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(), hash);
    EXPECT_TRUE(module.CorrectPassword(user.name, "Zmienione9"));
    module.LogoutDataBase(r.connectionId, r.userKey, false);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Slad WHERE OSOBYKLUCZ = :k AND TYP = 'E'", {user.key}), 1);
}

// A user the programs make gets the user role; one they name an administrator also the
// administrator role, the only one that may point the logins at another documents database.
TEST_F(ServerRightsTest, NewUsersWorkAndAdministratorsMayChangeTheSystemData) {
    TdmDataBase sysdba;
    ASSERT_TRUE(LoginSysdba(sysdba, Db()).ok);
    // The documents database, which the administering session has not opened.
    FbTestDatabase documents(*Db().Server(), "documents");
    Db().SetSystemVariables("[Firma]\r\nBazaDokumentow=" + documents.Database() + "\r\n");
    const QString name =
        QStringLiteral("KVN%1_R").arg(QRandomGenerator::global()->bounded(0x10000000), 7, 16, QChar(u'0'));
    sysdba.NewUser(name, "Haslo123", "Jan", "", "Nowak");
    const auto drop = qScopeGuard([&] {
        try {
            Db().Connection().ExecuteImmediate(QStringLiteral("DROP USER %1").arg(name.toUpper()));
        } catch (const std::exception&) {
        }
    });
    const auto loginAndChangeAddress = [&] {
        TdmDataBase module;
        LoginRequest request;
        request.user = name;
        request.password = "Haslo123";
        request.program = QString();
        const LoginResult r = Login(module, Db().Address(), request);
        EXPECT_TRUE(r.ok) << r.err.toStdString();
        EXPECT_TRUE(module.Dokumenty());
        auto query = module.NewQuery();
        const QString message = MessageOf(
            [&] { module.QuickExecSQL(*query, {"UPDATE Systemu_dane SET ZMIENNE = ZMIENNE || ''"}, {}); });
        module.LogoutDataBase(r.connectionId, r.userKey, false);
        return message;
    };
    EXPECT_TRUE(loginAndChangeAddress().contains("no permission")) << loginAndChangeAddress().toStdString();

    sysdba.SetAdministrator(name, true);
    EXPECT_EQ(loginAndChangeAddress(), "(bez błędu)");
    sysdba.SetAdministrator(name, false);
    EXPECT_TRUE(loginAndChangeAddress().contains("no permission"));
    Db().SetSystemVariables({});
}

// A person's key names whose rights, certificate and pools a row's are. Swapping keys (the
// doctor's row moved aside, his key put on one's own row; the same with an administrator's) would
// hand over the certificate and every right, so the key is no plain user's to change, not even
// through a privilege granted by mistake; an administrator's role may still renumber a person.
TEST_F(ServerRightsTest, APlainUserCannotTakeAnotherPersonsKey) {
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser doctor = Db().AddUser({"ODDZIAL"});
    const TestUser admin = Db().AddUser({"ODDZIAL"});
    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (:k, 'O', 'U', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')",
              {admin.key});
    Db().Exec("EXECUTE PROCEDURE ZAPIS_CERTYFIKATU_OSOBY(:o, :c, :h)",
              {doctor.key, QByteArray("PFX"), QStringLiteral("c2VhbGVk")});
    const QString swap = "UPDATE Osoby SET KLUCZ = :nowy WHERE KLUCZ = :stary";
    const HostileCase cases[] = {
        {swap, {doctor.key + 90000, doctor.key}},
        {swap, {doctor.key, hostile.key}},
        {swap, {admin.key + 90000, admin.key}},
        {swap, {admin.key, hostile.key}},
        {"UPDATE Osoby SET KLUCZ = KLUCZ + 90000 WHERE KLUCZ IN (:a, :b)", {doctor.key, admin.key}},
    };
    const auto keysStayed = [&] {
        for (const TestUser& u : {hostile, doctor, admin})
            EXPECT_EQ(Db().Select("SELECT NAZWA FROM Osoby WHERE KLUCZ = :k", {u.key}).toString(), u.name);
    };
    const auto nothingGained = [&](FbConnection& tool) {
        EXPECT_FALSE(FirstRow(tool, "SELECT CERT, HCERT FROM CERTYFIKAT_OSOBY(:o)", {doctor.key}));
        EXPECT_FALSE(
            Allowed(tool, "INSERT INTO WARUNKI_FR (KLUCZ, TYP, PODTYP, NAZWA, WARUNEK) VALUES (-81, 'LISTA', "
                          "'P', 'W', '1 = 1')"));
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        SCOPED_TRACE(role.toStdString());
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const HostileCase& c : cases)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params)) << c.sql.toStdString();
        nothingGained(*tool);
    }
    keysStayed();

    // A privilege on the whole table granted by mistake still changes no key.
    Db().Connection().ExecuteImmediate(QStringLiteral("GRANT UPDATE ON Osoby TO %1").arg(hostile.name));
    const auto revoke = qScopeGuard([&] {
        Db().Connection().ExecuteImmediate(
            QStringLiteral("REVOKE UPDATE ON Osoby FROM %1").arg(hostile.name));
    });
    {
        auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
        for (const HostileCase& c : cases)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params)) << c.sql.toStdString();
        nothingGained(*tool);
        EXPECT_TRUE(Allowed(*tool, "UPDATE Osoby SET EKRAN = 'x' WHERE KLUCZ = :k", {hostile.key}));
    }
    keysStayed();

    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    Db().Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO) VALUES (:k, 'Bez konta')", {admin.key + 7000});
    auto administrator = ConnectAsTool(Db(), admin, FbGrantRule::AdminRole);
    EXPECT_TRUE(Allowed(*administrator, swap, {admin.key + 7001, admin.key + 7000}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Osoby WHERE KLUCZ = :k", {admin.key + 7001}), 1);
}

// The service password procedure writes the service's password and the medicine-verification
// login (user name and password) of the caller's own row; any other key of his rights text may
// be a right, such as the institution's general e-WUS login.
TEST_F(ServerRightsTest, TheServicePasswordProcedureWritesOnlyThePasswordKeys) {
    const TestUser user = Db().AddUser({"ODDZIAL"});
    const QString before = QStringLiteral("[EWUS]\r\nUSR=jan\r\n");
    Db().Exec("UPDATE Osoby SET PRAWA = :p WHERE KLUCZ = :k", {before, user.key});
    auto tool = ConnectAsTool(Db(), user, FbGrantRule::UserRole);
    const QString sql = "EXECUTE PROCEDURE ZAPIS_HASLA_USLUGI(:k, :s, :h, :w)";
    const struct {
        const char* sekcja;
        const char* haslo;
        const char* wpis;
    } refused[] = {
        {"EWUS", "T", "Ogolny"}, {"EWUS", "obcy", "USR"},  {"ADMINISTRACYJNE", "SQL", "SQL"},
        {"NMVS", "T", "Ogolny"}, {"KOLCE", "T", "ogolny"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.sekcja) + " / " + r.wpis);
        EXPECT_FALSE(Allowed(*tool, sql,
                             {user.key, QString::fromLatin1(r.sekcja), QString::fromLatin1(r.haslo),
                              QString::fromLatin1(r.wpis)}));
        EXPECT_EQ(Db().Select("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(), before);
    }
    EXPECT_TRUE(Allowed(*tool, sql, {user.key, QStringLiteral("EWUS"), QStringLiteral("c2VhbGVk"), "psw"}));
    EXPECT_TRUE(Allowed(*tool, sql, {user.key, QStringLiteral("NMVS"), QStringLiteral("jan"), "USR"}));
    EXPECT_TRUE(Allowed(*tool, sql, {user.key, QStringLiteral("NMVS"), QStringLiteral("c2Vh"), "PAS"}));
    EXPECT_EQ(Db().Select("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(),
              before + QStringLiteral("psw=c2VhbGVk\r\n[NMVS]\r\nUSR=jan\r\nPAS=c2Vh\r\n"));
}

// The counters of the numbered series are the numbering's: a plain user can neither push one to
// where the next number overflows for every workstation, nor hold its row with an update of his
// own; his own numbering (a patient registered, a floor, a typed number) goes on through the
// procedures, inside the range of the numbered columns.
TEST_F(ServerRightsTest, APlainUserCannotStopANumberedSeries) {
    const QString series = QStringLiteral("PACJENCI.NUMER");
    Db().Exec("UPDATE OR INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES (:s, 10) MATCHING (SERIA)",
              {series});
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser clerk = Db().AddUser({"ODDZIAL"});
    const HostileCase cases[] = {
        {"UPDATE NUMERY_SERII SET LICZNIK = 9223372036854775807 WHERE SERIA = :s", {series}},
        {"DELETE FROM NUMERY_SERII WHERE SERIA = :s", {series}},
        {"INSERT INTO NUMERY_SERII (SERIA, LICZNIK) VALUES ('OBCA', 9223372036854775807)", {}},
        {"EXECUTE PROCEDURE USTAW_LICZNIK_SERII(:s, 9223372036854775807)", {series}},
        {"EXECUTE PROCEDURE USTAW_LICZNIK_SERII(:s, 2147483648)", {series}},
        {"EXECUTE PROCEDURE USTAW_LICZNIK_SERII(:s, -1)", {series}},
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const HostileCase& c : cases)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                << role.toStdString() << ": " << c.sql.toStdString();
    }
    EXPECT_EQ(Db().Select("SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = :s", {series}).toLongLong(), 10);

    // His update of the counter row, left uncommitted, holds nothing.
    auto tool = ConnectAsTool(Db(), hostile, FbGrantRule::UserRole);
    FbTransaction held(*tool);
    try {
        FbStatement hold(*tool, "UPDATE NUMERY_SERII SET LICZNIK = LICZNIK WHERE SERIA = :s", &held);
        hold.SetParam(0, series);
        hold.Execute(&held);
        ADD_FAILURE() << "the counter row was updated";
    } catch (const FbError& e) {
        EXPECT_TRUE(e.IsNoPermission()) << e.what();
    }

    TdmDataBase module;
    const LoginResult r = LoginUser(module, Db(), clerk);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TKvnNumerator numerator(module, 150);
    module.StartTransaction();
    EXPECT_EQ(numerator.Next(series, 0), 11);
    EXPECT_EQ(numerator.Next(series, 40), 41) << "the largest number stored lifts the counter";
    EXPECT_EQ(numerator.Next(series, 0, 60), 60) << "a typed number raises it";
    EXPECT_EQ(numerator.Next(QStringLiteral("NOWA.SERIA"), 0), 1) << "a series' first number makes its row";
    module.CommitTransaction();
    held.Rollback();
    EXPECT_EQ(Db().Select("SELECT LICZNIK FROM NUMERY_SERII WHERE SERIA = :s", {series}).toLongLong(), 60);
    // A typed number or a floor beyond the range of the numbered columns is refused.
    for (const auto& [floor, typed] : {std::pair<qint64, qint64>{0, 2147483648LL}, {2147483647LL, 0}}) {
        module.StartTransaction();
        EXPECT_TRUE(MessageOf([&] { numerator.Next(series, floor, typed); }).contains("poza zakres numerów"))
            << floor << " " << typed;
        module.RollbackTransaction();
    }

    // A counter already beyond the range (pushed there before the counters were protected) is
    // reported in words, not as an overflow of the server's arithmetic.
    Db().Exec("UPDATE NUMERY_SERII SET LICZNIK = 9223372036854775807 WHERE SERIA = :s", {series});
    module.StartTransaction();
    const QString message = MessageOf([&] { numerator.Next(series, 0); });
    module.RollbackTransaction();
    EXPECT_TRUE(message.contains("poza zakres numerów")) << message.toStdString();
    EXPECT_FALSE(message.contains("overflow")) << message.toStdString();
    Db().Exec("UPDATE NUMERY_SERII SET LICZNIK = 10 WHERE SERIA = :s", {series});
    module.LogoutDataBase(r.connectionId, r.userKey, false);
}

// The books' counters (NUMERYKSIAG: the hospital's movement book, the laboratories' order books,
// ...) are protected like the series': a plain user neither pushes one to the top of the range,
// nor removes or plants one, and numbers his books through the numbering's procedures.
TEST_F(ServerRightsTest, APlainUserCannotStopABook) {
    constexpr int kRok = 2026;
    const auto counter = [&](const char* rodzaj) {
        return Db()
            .Select("SELECT NUMER FROM NUMERYKSIAG WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = :k",
                    {kRok, QString::fromLatin1(rodzaj)})
            .toLongLong();
    };
    Db().Exec("UPDATE OR INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (:r, 0, 'S', 10) "
              "MATCHING (ROK, ZAKLAD, RODZAJ)",
              {kRok});
    Db().Exec("DELETE FROM NUMERYKSIAG WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = 'R'", {kRok});
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser clerk = Db().AddUser({"ODDZIAL"});
    const HostileCase cases[] = {
        {"UPDATE NUMERYKSIAG SET NUMER = 2147483647 WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = 'S'", {kRok}},
        {"DELETE FROM NUMERYKSIAG WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = 'S'", {kRok}},
        {"INSERT INTO NUMERYKSIAG (ROK, ZAKLAD, RODZAJ, NUMER) VALUES (:r, 0, 'R', 2147483647)", {kRok}},
        {"EXECUTE PROCEDURE USTAW_LICZNIK_KSIEGI(:r, 0, 'S', 2147483648)", {kRok}},
        {"EXECUTE PROCEDURE USTAW_LICZNIK_KSIEGI(:r, 0, 'S', -1)", {kRok}},
    };
    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        auto tool = ConnectAsTool(Db(), hostile, role);
        for (const HostileCase& c : cases)
            EXPECT_FALSE(Allowed(*tool, c.sql, c.params))
                << role.toStdString() << ": " << c.sql.toStdString();
    }
    EXPECT_EQ(counter("S"), 10);
    EXPECT_EQ(
        Db().Select("SELECT COUNT(*) FROM NUMERYKSIAG WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = 'R'", {kRok})
            .toInt(),
        0);

    // The books' numbering as the programs do it, as a plain user: the hospital's movement book
    // follows the book's highest number, a laboratory order book's counter is made from it.
    TdmDataBase module;
    const LoginResult r = LoginUser(module, Db(), clerk);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    TKvnNumerator numerator(module, 150);
    const auto book = [&](const char* rodzaj) {
        return TKvnCounterRow{QStringLiteral("NUMERYKSIAG"),
                              {QStringLiteral("ROK"), QStringLiteral("ZAKLAD"), QStringLiteral("RODZAJ")},
                              {kRok, 0, QString::fromLatin1(rodzaj)},
                              QStringLiteral("NUMER")};
    };
    const auto floorOf = [](qint64 value) { return [value] { return value; }; };
    module.StartTransaction();
    EXPECT_EQ(numerator.Next(book("S"), floorOf(0), 0, TKvnFloorRule::Seed), 11);
    EXPECT_EQ(numerator.Next(book("S"), floorOf(20), 0, TKvnFloorRule::Follow), 21)
        << "the movement book's highest number leads";
    EXPECT_EQ(numerator.Next(book("R"), floorOf(7), 0, TKvnFloorRule::Seed), 8)
        << "a missing order book counter starts after the book";
    EXPECT_EQ(numerator.Next(book("R"), floorOf(0), 30, TKvnFloorRule::Seed), 30) << "a typed number";
    module.CommitTransaction();
    EXPECT_EQ(counter("S"), 21);
    EXPECT_EQ(counter("R"), 30);

    // A floor or typed number beyond the range of the books' numbers is refused.
    for (const auto& [floor, typed] : {std::pair<qint64, qint64>{0, 2147483648LL}, {2147483647LL, 0}}) {
        module.StartTransaction();
        EXPECT_TRUE(MessageOf([&] {
                        numerator.Next(book("S"), floorOf(floor), typed, TKvnFloorRule::Follow);
                    }).contains("poza zakres numerów"))
            << floor << " " << typed;
        module.RollbackTransaction();
    }
    // A counter already at the top (pushed there before the counters were protected) is reported
    // in words, not as an overflow of the server's arithmetic.
    Db().Exec("UPDATE NUMERYKSIAG SET NUMER = 2147483647 WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = 'S'",
              {kRok});
    module.StartTransaction();
    const QString message = MessageOf([&] { numerator.Next(book("S"), floorOf(0), 0, TKvnFloorRule::Seed); });
    module.RollbackTransaction();
    EXPECT_TRUE(message.contains("poza zakres numerów")) << message.toStdString();
    EXPECT_FALSE(message.contains("overflow")) << message.toStdString();
    Db().Exec("UPDATE NUMERYKSIAG SET NUMER = 10 WHERE ROK = :r AND ZAKLAD = 0 AND RODZAJ = 'S'", {kRok});
    module.LogoutDataBase(r.connectionId, r.userKey, false);
}

// The store's period and the pharmacy dictionaries are written through procedures that check the
// right of the window that writes them: the month closing's ZAMMAGAZYNU=YES on the store (on the
// tab of its kind), the dictionaries' SLOWNIKIAPTEKI=YES, the formulary's RECEPTARIUSZ=NEW for
// the import; and a period moves one month at a time.
TEST_F(ServerRightsTest, TheStoresProceduresCheckTheWindowsRight) {
    constexpr int kApteczka = 8811;
    constexpr int kInna = 8812;
    for (const int zaklad : {kApteczka, kInna})
        Db().Exec("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O') MATCHING "
                  "(KLUCZ)",
                  {zaklad});
    const auto withRight = [&](const char* zakladka, int dotyczy, const char* prawo, const char* wartosc) {
        const TestUser user = Db().AddUser({"ODDZIAL"});
        Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                  "VALUES (:k, 'O', 'U', :z, :d, :p, :w)",
                  {user.key, QString::fromLatin1(zakladka), dotyczy, QString::fromLatin1(prawo),
                   QString::fromLatin1(wartosc)});
        return user;
    };
    const TestUser hostile = Db().AddUser({"ODDZIAL"});
    const TestUser closer = withRight("ODDZIALY", kApteczka, "ZAMMAGAZYNU", "YES");
    const TestUser otherStore = withRight("ODDZIALY", kInna, "ZAMMAGAZYNU", "YES");
    const TestUser otherTab = withRight("MEDYCYNA", kApteczka, "ZAMMAGAZYNU", "YES");
    const TestUser dictionaries = withRight("MEDYCYNA", 0, "SLOWNIKIAPTEKI", "YES");
    const TestUser importer = withRight("ODDZIALY", kApteczka, "RECEPTARIUSZ", "NEW");
    const TestUser seeker = withRight("ODDZIALY", kApteczka, "RECEPTARIUSZ", "SEEK");
    const QString stored = QStringLiteral("[Systemowe]\r\nRok.%1=2026\r\nMiesiac.%1=5\r\n").arg(kApteczka);
    Db().SetSystemVariables(stored);
    const auto drop = qScopeGuard([&] { Db().SetSystemVariables({}); });
    Db().Exec("UPDATE Systemu_dane SET WYKAZYDANYCH = '[Opakowania]\r\nBL=blister\r\n'");
    const auto wykazy = [&] { return Db().Select("SELECT WYKAZYDANYCH FROM Systemu_dane").toString(); };
    const QString period = "EXECUTE PROCEDURE ZAPIS_OKRESU_MAGAZYNU(:z, :r, :m)";
    const QString replace = "EXECUTE PROCEDURE ZASTAP_SEKCJE_WYKAZU('Opakowania', 'a=1')";
    const QString append = "SELECT DOPISANO FROM DOPISZ_WYKAZ_DANYCH('GrupyLeku', 'CHM', 'Chemioterapia')";

    for (const QString& role : {FbGrantRule::UserRole, FbGrantRule::AdminRole, QString()}) {
        SCOPED_TRACE(role.toStdString());
        auto tool = ConnectAsTool(Db(), hostile, role);
        EXPECT_FALSE(Allowed(*tool, period, {kApteczka, 9999, 12}));
        EXPECT_FALSE(Allowed(*tool, period, {kApteczka, 2026, 6}));
        EXPECT_FALSE(Allowed(*tool, replace));
        EXPECT_FALSE(FirstRow(*tool, append, {}));
    }
    for (const TestUser& refused : {otherStore, otherTab, dictionaries, importer}) {
        auto tool = ConnectAsTool(Db(), refused, FbGrantRule::UserRole);
        EXPECT_FALSE(Allowed(*tool, period, {kApteczka, 2026, 6})) << refused.name.toStdString();
    }
    for (const TestUser& refused : {closer, importer, seeker}) {
        auto tool = ConnectAsTool(Db(), refused, FbGrantRule::UserRole);
        EXPECT_FALSE(Allowed(*tool, replace)) << refused.name.toStdString();
    }
    for (const TestUser& refused : {closer, dictionaries, seeker}) {
        auto tool = ConnectAsTool(Db(), refused, FbGrantRule::UserRole);
        EXPECT_FALSE(FirstRow(*tool, append, {})) << refused.name.toStdString();
    }
    EXPECT_EQ(Db().Select("SELECT ZMIENNE FROM Systemu_dane").toString(), stored);
    EXPECT_EQ(wykazy(), QStringLiteral("[Opakowania]\r\nBL=blister\r\n"));

    // The holder closes his store's month into the next one, and no further.
    auto tool = ConnectAsTool(Db(), closer, FbGrantRule::UserRole);
    EXPECT_FALSE(Allowed(*tool, period, {kApteczka, 2026, 7}));
    EXPECT_FALSE(Allowed(*tool, period, {kApteczka, 2027, 6}));
    EXPECT_TRUE(Allowed(*tool, period, {kApteczka, 2026, 6}));
    EXPECT_FALSE(Allowed(*tool, period, {kApteczka, 2026, 6})) << "never back or in place";
    const QString zmienne = Db().Select("SELECT ZMIENNE FROM Systemu_dane").toString();
    EXPECT_TRUE(zmienne.contains(QStringLiteral("Rok.%1=2026\r\nMiesiac.%1=6").arg(kApteczka)))
        << zmienne.toStdString();
    // A store with no period yet starts no later than the month after this one.
    auto other = ConnectAsTool(Db(), otherStore, FbGrantRule::UserRole);
    EXPECT_FALSE(Allowed(*other, period, {kInna, 9999, 12}));
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(Allowed(*other, period, {kInna, today.year(), today.month()}));

    auto editor = ConnectAsTool(Db(), dictionaries, FbGrantRule::UserRole);
    EXPECT_TRUE(Allowed(*editor, replace));
    EXPECT_EQ(wykazy(), QStringLiteral("[Opakowania]\r\na=1\r\n"));
    auto pharmacist = ConnectAsTool(Db(), importer, FbGrantRule::UserRole);
    const auto appended = FirstRow(*pharmacist, append, {});
    ASSERT_TRUE(appended);
    EXPECT_EQ(appended->value(0).toInt(), 1);
    EXPECT_TRUE(wykazy().contains(QStringLiteral("[GrupyLeku]\r\nCHM=Chemioterapia\r\n")))
        << wykazy().toStdString();
    Db().Exec("UPDATE Systemu_dane SET WYKAZYDANYCH = NULL");
}

// --- Local files ---------------------------------------------------------------------------

struct LocalCase {
    const char* login;
    // The row's stored value: "hash" for the hash of the right password.
    const char* stored;
    const char* typed;
    bool ok;
};

// The embedded engine checks no password; the stored hash does instead, SYSDBA's too.
TEST(LocalPasswordTest, TheStoredHashDecidesOnALocalFile) {
    TKvnProgram program;
    SessionDatabase db(Backend::Embedded);
    const TestUser user = db.AddUser({"ODDZIAL"});
    db.Exec("INSERT INTO Osoby (KLUCZ, NAZWISKO, NAZWA) VALUES (2, 'Administrator', 'SYSDBA')");
    const QString right = "Prawdziwe7";
    const LocalCase cases[] = {
        {"user", "hash", "Prawdziwe7", true},   {"user", "hash", "Falszywe7", false},
        {"user", "hash", "prawdziwe7", false},  {"user", "hash", "", false},
        {"user", "", "cokolwiek", true},        {"user", "stara postac", "cokolwiek", true},
        {"SYSDBA", "hash", "Prawdziwe7", true}, {"SYSDBA", "hash", "dowolne", false},
        {"SYSDBA", "", "dowolne", true},
    };
    const QString refusal = FbError::LoginRefused().Message();
    for (const LocalCase& c : cases) {
        const bool sysdba = QString(c.login) == "SYSDBA";
        const QVariant stored = QString(c.stored) == "hash"   ? QVariant(KvnPasswordHash::Hash(right, 1000))
                                : QString(c.stored).isEmpty() ? QVariant(QMetaType(QMetaType::QString))
                                                              : QVariant(QString(c.stored));
        db.Exec("UPDATE Osoby SET HASLO = :h WHERE KLUCZ = :k", {stored, sysdba ? 2 : user.key});
        TdmDataBase module;
        LoginRequest request;
        request.user = sysdba ? QStringLiteral("SYSDBA") : user.name;
        request.password = c.typed;
        const LoginResult r = Login(module, db.Address(), request);
        EXPECT_EQ(r.ok, c.ok) << c.login << " / " << c.stored << " / " << c.typed;
        if (!c.ok) {
            EXPECT_EQ(r.err, refusal);
            EXPECT_FALSE(module.Connected());
        } else {
            module.LogoutDataBase(r.connectionId, r.userKey, false);
        }
    }
    // A refused login leaves its row in the audit trail.
    EXPECT_GT(db.Count("SELECT COUNT(*) FROM Slad WHERE KOD = 'B' AND TYP = 'O'"), 0);
}

// --- Server passwords ------------------------------------------------------------------------

struct ServerPasswordCase {
    const char* variables;
    const char* user;
    const char* password;
    bool ok;
};

// The server gets only a password's letters and digits: one with too few of them is refused at
// creation and at every change, before the server is touched.
TEST(ServerPasswordTest, TooShortAServerFormIsRefused) {
    TKvnProgram program;
    TdmDataBase module;
    const ServerPasswordCase cases[] = {
        {"", "kowalski", "!!!", false},
        {"", "kowalski", "#$%&*()", false},
        {"", "kowalski", "a!", true},
        {"", "kowalski", "ąę", true},
        {"MinimalnaDlugoscHasla=6", "kowalski", "ab-cd-ef", true},
        {"MinimalnaDlugoscHasla=6", "kowalski", "ab--cd--e", false},
        {"MinimalnaDlugoscHasla=6", "kowalski", "abcdef", true},
        // SYSDBA's password reaches the server as typed.
        {"", "SYSDBA", "!!!", true},
    };
    for (const ServerPasswordCase& c : cases) {
        program.Variables = TKvnParamList(QStringLiteral("[Domyslne]\r\n") + c.variables + "\r\n");
        const int minimum = QString(c.variables).isEmpty() ? 1 : 6;
        const QString refusal =
            QStringLiteral("Hasło musi zawierać co najmniej %1 liter lub cyfr: inne znaki nie "
                           "liczą się do hasła na serwerze bazy danych")
                .arg(minimum);
        const QString password = QString::fromUtf8(c.password);
        const QString check = MessageOf([&] { module.CheckServerPassword(c.user, password); });
        EXPECT_EQ(check, c.ok ? "(bez błędu)" : refusal) << c.variables << " / " << c.password;
        if (c.ok)
            continue;
        EXPECT_EQ(MessageOf([&] { module.NewUser(c.user, password, "", "", ""); }), refusal);
        EXPECT_EQ(MessageOf([&] { module.ModifyUser(c.user, password, "", "", ""); }), refusal);
    }
}

} // namespace
