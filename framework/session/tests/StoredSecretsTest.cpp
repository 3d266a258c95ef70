#include "testsupport/db/SessionTestBed.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "platform/firebird/FbGrantRule.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kKlucz = QStringLiteral("-----BEGIN PRIVATE KEY-----\nQUJD\n-----END PRIVATE KEY-----\n"
                                      "-----BEGIN CERTIFICATE-----\nREVG\n-----END CERTIFICATE-----\n");

// One secret of the variables: its stored plain form and the secret its readers take from it.
struct PlainSecret {
    const char* section;
    const char* key;
    const char* stored;
    QString (*read)(const QString&);
    const char* secret;
};

QString AsStored(const QString& value) {
    return KvnSekrety::Zabezpieczone(value) ? KvnSekrety::Odczytaj(value) : value;
}

const PlainSecret kSystemSecrets[] = {
    {"Powiadomienia", "PowMailHaslo", "Tajne hasło", &KvnSekrety::OdczytajZapisane, "Tajne hasło"},
    // The older Base64 form of the passwords.
    {"Powiadomienia", "PowSMSHaslo", "c21zb3dl", &KvnSekrety::OdczytajZapisane, "smsowe"},
    {"Powiadomienia", "PowSMSCertHaslo", "a2x1Y3p5aw==", &KvnSekrety::Odczytaj, "kluczyk"},
    {"ZnanyLekarz", "ZN_Secret", "zn-sekret", &AsStored, "zn-sekret"},
    {"ZUS", "ZUS_Haslo", "zus-haslo", &AsStored, "zus-haslo"},
    // The portal's password, read as the portal module reads it.
    {"Telemedycyna", "Haslo", "portal-haslo", &KvnSekrety::OdczytajZapisane, "portal-haslo"},
};

class StoredSecretsTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        const QString plik = m_folder.filePath(QStringLiteral("kvn.key"));
        QFile klucz(plik);
        ASSERT_TRUE(klucz.open(QIODevice::WriteOnly));
        klucz.write(QByteArray(32, '\x5a').toHex());
        klucz.close();
        program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), plik);
    }

    void TearDown() override {
        if (HasFatalFailure() || IsSkipped())
            return;
        Db().SetSystemVariables({});
        Db().Exec("UPDATE Systemu_dane SET SMS_CERT_WLASNY = NULL");
        Db().Exec("DELETE FROM Podmioty_finansowe WHERE FIRMA = -8");
    }

    QString Stored(const QString& sql) { return Db().Select(sql).toString(); }

    // A session of the user, in and out at once.
    void Session(const TestUser& user) {
        TdmDataBase module;
        const LoginResult r = LoginAs(module, user);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        module.LogoutDataBase(r.connectionId, r.userKey, false);
    }

    TKvnProgram program;
    QTemporaryDir m_folder;
};

// An upgraded installation keeps its service secrets plain until an administrator with the
// installation key logs in: then each is sealed, and reads as the same secret it read before.
TEST_P(StoredSecretsTest, AnAdministratorsLoginSealsThePlainSecretsAndTheyReadAsBefore) {
    TKvnParamList plain;
    plain.WriteAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowMailHost"),
                        QStringLiteral("poczta.example"));
    for (const PlainSecret& s : kSystemSecrets)
        plain.WriteAsString(QString::fromLatin1(s.section), QString::fromLatin1(s.key),
                            QString::fromUtf8(s.stored));
    const QString system = plain.ParamText();
    Db().SetSystemVariables(system);
    Db().Exec("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :k", {kKlucz});
    const QString sealedBefore = KvnSekrety::Zabezpiecz(QStringLiteral("juz zapieczetowane"));
    const QString entity =
        QStringLiteral("[Powiadomienia]\r\nPowMailHaslo=pocztowe1\r\nPowSMSHaslo=%1\r\n").arg(sealedBefore);
    Db().Exec("INSERT INTO Podmioty_finansowe (FIRMA, ZMIENNE) VALUES (-8, :z)", {entity});
    const auto untouched = [&] {
        EXPECT_EQ(Stored("SELECT ZMIENNE FROM Systemu_dane"), system);
        EXPECT_EQ(Stored("SELECT SMS_CERT_WLASNY FROM Systemu_dane"), kKlucz);
        EXPECT_EQ(Stored("SELECT ZMIENNE FROM Podmioty_finansowe WHERE FIRMA = -8"), entity);
    };

    // A plain user reads them as they are, and may not write them.
    const TestUser user = Db().AddUser({"ODDZIAL"});
    Session(user);
    untouched();
    // An administrator on a workstation without the installation key cannot seal them.
    const TestUser admin = Db().AddUser({"ODDZIAL"});
    Db().Connection().ExecuteImmediate(
        QStringLiteral("GRANT %1 TO %2").arg(FbGrantRule::AdminRole, admin.name));
    const QString plik =
        program.IniFile.ReadAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"));
    program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), {});
    Session(admin);
    untouched();

    program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"), plik);
    Session(admin);
    const TKvnParamList variables(Stored("SELECT ZMIENNE FROM Systemu_dane"));
    for (const PlainSecret& s : kSystemSecrets) {
        SCOPED_TRACE(s.key);
        const QString stored =
            variables.ReadAsString(QString::fromLatin1(s.section), QString::fromLatin1(s.key));
        EXPECT_TRUE(KvnSekrety::Zabezpieczone(stored)) << stored.toStdString();
        EXPECT_EQ(s.read(stored), QString::fromUtf8(s.secret));
    }
    EXPECT_EQ(variables.ReadAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowMailHost")),
              QStringLiteral("poczta.example"));
    const QString key = Stored("SELECT SMS_CERT_WLASNY FROM Systemu_dane");
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(key));
    EXPECT_EQ(KvnSekrety::OdczytajZapisane(key), kKlucz);
    const TKvnParamList own(Stored("SELECT ZMIENNE FROM Podmioty_finansowe WHERE FIRMA = -8"));
    const QString mail = own.ReadAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowMailHaslo"));
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(mail));
    EXPECT_EQ(KvnSekrety::OdczytajZapisane(mail), QStringLiteral("pocztowe1"));
    EXPECT_EQ(own.ReadAsString(QStringLiteral("Powiadomienia"), QStringLiteral("PowSMSHaslo")), sealedBefore);

    // Sealed once: the next login writes nothing.
    const QString sealed = Stored("SELECT ZMIENNE FROM Systemu_dane");
    Session(admin);
    EXPECT_EQ(Stored("SELECT ZMIENNE FROM Systemu_dane"), sealed);
    EXPECT_EQ(Stored("SELECT SMS_CERT_WLASNY FROM Systemu_dane"), key);
}

INSTANTIATE_TEST_SUITE_P(, StoredSecretsTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
