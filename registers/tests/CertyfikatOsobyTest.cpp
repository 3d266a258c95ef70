#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "registers/persons/HCert.h"
#include "registers/persons/dmOsoby.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/shell/data/KvnChangeHistory.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The certificate file as the certificate dialog loads it: any bytes, a zero among them.
const QByteArray kCert = QByteArray("0\x82\x01\x0a\x00\xff-PFX-", 11);

} // namespace

class CertyfikatOsobyTest : public SysdbaSessionTest {
protected:
    CertyfikatOsobyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
    }

    // Saves the certificate and its password for the person as the certificate dialog does.
    void Zapisz(int osoba, const QString& haslo) {
        TdmOsoby osoby;
        osoby.SetKluczOsoby(osoba);
        osoby.Osoby()->Edit();
        osoby.ZapiszCert(kCert);
        osoby.ZapiszHCert(haslo);
        osoby.OsobyZapisz();
    }

    // A woman the save's checks accept.
    int Osoba() {
        const int key = database->AddUser({}).key;
        database->Exec(QStringLiteral("UPDATE Osoby SET PLEC = 'K', NUMER = :n WHERE KLUCZ = :k"),
                       {QStringLiteral("C%1").arg(key), key});
        return key;
    }

    QVariant HCert(int osoba) {
        return database->Select("SELECT HCERT FROM OSOBY_CERTYFIKATY WHERE OSOBA = :k", {osoba});
    }
};

TEST_F(CertyfikatOsobyTest, APasswordComesBackForItsPersonOnly) {
    const int k = Osoba();
    const int inna = Osoba();
    const QStringList hasla = {QStringLiteral("Tajne!123"),          QStringLiteral("Zażółć123"),
                               QStringLiteral("ŁÓDŹ gęślą jaźń"),    QStringLiteral("100€ za „hasło”"),
                               QStringLiteral(" spacje na końcu  "), QString(40, u'ś')};
    for (const QString& haslo : hasla) {
        SCOPED_TRACE(haslo.toStdString());
        Zapisz(k, haslo);
        const QString zapisany = HCert(k).toString();
        EXPECT_FALSE(zapisany.isEmpty());
        EXPECT_FALSE(zapisany.contains(haslo));
        QByteArray cert;
        QString odczytane;
        CertyfikatOsoby(k, cert, odczytane);
        EXPECT_EQ(cert, kCert);
        EXPECT_EQ(odczytane, haslo);

        // The same text copied into another person's row opens nothing there.
        database->Exec(
            QStringLiteral("UPDATE OR INSERT INTO OSOBY_CERTYFIKATY (OSOBA, HCERT) VALUES (:k, :h) "
                           "MATCHING (OSOBA)"),
            {inna, zapisany});
        EXPECT_THROW(CertyfikatOsoby(inna, cert, odczytane), EKvnError);
    }
}

TEST_F(CertyfikatOsobyTest, AnEmptyPasswordLeavesHcertNullAndAPersonWithoutCertificateGivesNothing) {
    const int k = Osoba();
    Zapisz(k, QStringLiteral("najpierw"));
    ASSERT_FALSE(HCert(k).isNull());
    Zapisz(k, QString());
    EXPECT_TRUE(HCert(k).isNull());
    QByteArray cert;
    QString haslo = QStringLiteral("stare");
    CertyfikatOsoby(k, cert, haslo);
    EXPECT_EQ(cert, kCert);
    EXPECT_TRUE(haslo.isEmpty());

    const int bez = Osoba();
    CertyfikatOsoby(bez, cert, haslo);
    EXPECT_TRUE(cert.isEmpty());
    EXPECT_TRUE(haslo.isEmpty());
}

TEST_F(CertyfikatOsobyTest, ACharacterOutsideTheCodePageIsRefusedAndTheRowKeepsItsPassword) {
    const int k = Osoba();
    Zapisz(k, QStringLiteral("dobre"));
    const QString przed = HCert(k).toString();
    const struct {
        QString haslo;
        QString znak;
    } przypadki[] = {
        {QStringLiteral("Zażółć✓"), QStringLiteral("✓")},
        {QStringLiteral("Αθήνα"), QStringLiteral("Α")},
        {QStringLiteral("ok😀"), QStringLiteral("😀")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.haslo.toStdString());
        TdmOsoby osoby;
        osoby.SetKluczOsoby(k);
        osoby.Osoby()->Edit();
        const QString blad = Blad([&] { osoby.ZapiszHCert(p.haslo); });
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Hasło certyfikatu zawiera znak „") + p.znak + u'”'))
            << blad.toStdString();
        osoby.OsobyZapisz();
        EXPECT_EQ(HCert(k).toString(), przed);
    }
    QByteArray cert;
    QString haslo;
    CertyfikatOsoby(k, cert, haslo);
    EXPECT_EQ(haslo, QStringLiteral("dobre"));
}

TEST_F(CertyfikatOsobyTest, ThePasswordIsWrittenOnlyIntoAnEditedRow) {
    const int k = Osoba();
    TdmOsoby osoby;
    osoby.SetKluczOsoby(k);
    EXPECT_THROW(osoby.ZapiszHCert(QStringLiteral("x")), EKvnError);
    EXPECT_THROW(osoby.ZapiszCert(kCert), EKvnError);
}

// The password alone changes it and keeps the certificate; a cancel leaves both as stored.
TEST_F(CertyfikatOsobyTest, APasswordAloneKeepsTheCertificateAndACancelKeepsBoth) {
    const int k = Osoba();
    Zapisz(k, QStringLiteral("pierwsze"));
    {
        TdmOsoby osoby;
        osoby.SetKluczOsoby(k);
        osoby.Osoby()->Edit();
        osoby.ZapiszHCert(QStringLiteral("drugie"));
        osoby.OsobyZapisz();
    }
    QByteArray cert;
    QString haslo;
    CertyfikatOsoby(k, cert, haslo);
    EXPECT_EQ(cert, kCert);
    EXPECT_EQ(haslo, QStringLiteral("drugie"));
    {
        TdmOsoby osoby;
        osoby.SetKluczOsoby(k);
        osoby.Osoby()->Edit();
        osoby.ZapiszCert(QByteArray("inny"));
        osoby.ZapiszHCert(QStringLiteral("trzecie"));
        osoby.OsobyAnuluj();
        osoby.OsobyZapisz();
    }
    CertyfikatOsoby(k, cert, haslo);
    EXPECT_EQ(cert, kCert);
    EXPECT_EQ(haslo, QStringLiteral("drugie"));
    // A person removed takes his certificate along.
    database->Exec("DELETE FROM Osoby WHERE KLUCZ = :k", {k});
    EXPECT_EQ(database->Count("SELECT COUNT(*) FROM OSOBY_CERTYFIKATY WHERE OSOBA = :k", {k}), 0);
}

TEST_F(CertyfikatOsobyTest, NoSecretOfAPersonReachesTheChangeHistoryOrTheDeletionAudit) {
    const int k = Osoba();
    TdmOsoby osoby;
    osoby.SetKluczOsoby(k);
    osoby.Osoby()->Edit();
    osoby.ZapiszCert(kCert);
    osoby.Osoby()->FieldByName(QStringLiteral("HASLO")).SetAsString(QStringLiteral("skrot-hasla"));
    osoby.ZapiszHCert(QStringLiteral("Tajne!123"));
    // The certificate is no column of the person's row at all.
    EXPECT_FALSE(osoby.Osoby()->FindField(QStringLiteral("CERT")));
    EXPECT_FALSE(osoby.Osoby()->FindField(QStringLiteral("HCERT")));
    osoby.Osoby()->Post();
    const TKvnClientDataSet& d = *osoby.Osoby();
    const TKvnParamList zapis(
        TKvnChangeHistory::RecordText(d, QStringLiteral("OSOBY"), d.SaveLogWithout + u';' + d.NeverLogged));
    EXPECT_TRUE(zapis.IsKey(QStringLiteral("OSOBY"), QStringLiteral("NAZWISKO")));
    EXPECT_FALSE(zapis.IsKey(QStringLiteral("OSOBY"), QStringLiteral("HCERT")));
    EXPECT_FALSE(zapis.IsKey(QStringLiteral("OSOBY"), QStringLiteral("CERT")));

    database->Exec(QStringLiteral("DELETE FROM Slad WHERE TYP = 'D'"));
    // The trace row belongs to a session.
    program->ConnectionTime = QDateTime(QDate(2026, 3, 1), QTime(8, 0));
    TKvnChangeHistory(*program, *module).DeletedRecord(d);
    const TKvnParamList usuniety(
        database->Select("SELECT INFO FROM Slad WHERE TYP = 'D' AND KOD = 'P'").toString());
    EXPECT_EQ(usuniety.ReadAsString(QStringLiteral("OSOBY"), QStringLiteral("KLUCZ")), QString::number(k));
    EXPECT_FALSE(usuniety.IsKey(QStringLiteral("OSOBY"), QStringLiteral("HCERT")));
    EXPECT_FALSE(usuniety.IsKey(QStringLiteral("OSOBY"), QStringLiteral("CERT")));
    EXPECT_FALSE(usuniety.IsKey(QStringLiteral("OSOBY"), QStringLiteral("HASLO")));
    database->Exec(QStringLiteral("DELETE FROM Slad WHERE TYP = 'D'"));
    osoby.OsobyAnuluj();
}

// --- The stored form ------------------------------------------------------------------------

TEST(HCertTest, EveryByteSurvivesLayersTwoAndThree) {
    QByteArray wszystkie;
    for (int b = 0; b < 256; ++b)
        wszystkie.append(char(b));
    EXPECT_EQ(THCert::Odkoduj(THCert::Zakoduj(wszystkie)), wszystkie);
    // Also one byte at a time, so that no neighbour hides a lost one.
    for (int b = 0; b < 256; ++b) {
        const QByteArray jeden(1, char(b));
        EXPECT_EQ(THCert::Odkoduj(THCert::Zakoduj(jeden)), jeden) << b;
    }
}

TEST(HCertTest, TheCodePageIsWindows1250AndItsGapsStandForThemselves) {
    const QList<int> luki = {0x81, 0x83, 0x88, 0x90, 0x98};
    for (int b = 0; b < 256; ++b) {
        const QChar znak = THCert::ZnakCP1250(static_cast<unsigned char>(b));
        EXPECT_EQ(THCert::BajtCP1250(znak), b);
        if (luki.contains(b))
            EXPECT_EQ(znak.unicode(), b);
        else
            EXPECT_EQ(QString(znak), FromAnsi(QByteArray(1, char(b)))) << b;
    }
    EXPECT_EQ(THCert::HasloNaBajty(QStringLiteral("€Zażółć")), QByteArray("\x80Za\xbf\xf3\xb3\xe6"));
}

TEST(HCertTest, ThePassphraseFollowsTheInstallationSettings) {
    const THCert::Ustawienia domyslne = THCert::ZUstawien(TKvnParamList());
    EXPECT_EQ(domyslne.Mnoznik, 48271);
    EXPECT_EQ(domyslne.Dodatek, 19937);
    EXPECT_EQ(THCert::Haslo(10, domyslne), QStringLiteral("502647"));
    // 32-bit arithmetic: a large key wraps round to a negative number with its sign.
    EXPECT_EQ(THCert::Haslo(50000, domyslne), QString::number(qint32(quint32(50000) * 48271u + 19937u)));
    EXPECT_TRUE(THCert::Haslo(50000, domyslne).startsWith(u'-'));
    EXPECT_LE(THCert::Haslo(50000, domyslne).size(), 11);

    const THCert::Ustawienia inne = THCert::ZUstawien(
        TKvnParamList(QStringLiteral("[INSTALACJA]\r\nHCertMnoznik=7\r\nHCertDodatek=-3\r\n")));
    EXPECT_EQ(THCert::Haslo(10, inne), QStringLiteral("67"));
    const QString tekst = THCert::Zapisz(QStringLiteral("Zażółć123"), 10, inne);
    EXPECT_EQ(THCert::Odczytaj(tekst, 10, inne), QStringLiteral("Zażółć123"));
    EXPECT_THROW(THCert::Odczytaj(tekst, 10, domyslne), EKvnError);

    EXPECT_THROW(THCert::ZUstawien(TKvnParamList(QStringLiteral("[INSTALACJA]\r\nHCertMnoznik=abc\r\n"))),
                 EKvnError);
}

TEST(HCertTest, ADamagedTextIsRefused) {
    const QString dobry = THCert::Zapisz(QStringLiteral("hasło"), 5, {});
    for (const QString& zly : {QStringLiteral("%%%"), QStringLiteral("////"), dobry.left(dobry.size() / 2)})
        EXPECT_THROW(THCert::Odczytaj(zly, 5, {}), EKvnError) << zly.toStdString();
}

// An independent OpenPGP reader opens what the module wrote, and the module opens what that
// reader writes with other ciphers.
class HCertGpgTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("gpg")).isEmpty())
            GTEST_SKIP() << "gpg is not installed";
        ASSERT_TRUE(dom.isValid());
    }

    QByteArray Gpg(const QStringList& args, const QByteArray& input = {}) {
        QProcess gpg;
        gpg.start(QStringLiteral("gpg"),
                  QStringList{QStringLiteral("--homedir"), dom.path(), QStringLiteral("--batch"),
                              QStringLiteral("--quiet"), QStringLiteral("--pinentry-mode"),
                              QStringLiteral("loopback")} +
                      args);
        gpg.write(input);
        gpg.closeWriteChannel();
        EXPECT_TRUE(gpg.waitForFinished(-1));
        EXPECT_EQ(gpg.exitCode(), 0) << gpg.readAllStandardError().toStdString();
        return gpg.readAllStandardOutput();
    }

    QTemporaryDir dom;
};

TEST_F(HCertGpgTest, GpgReadsTheStoredMessage) {
    const THCert::Ustawienia ustawienia;
    const int klucz = 4321;
    const QString tekst = THCert::Zapisz(QStringLiteral("Zażółć123 €"), klucz, ustawienia);
    const QByteArray wiadomosc = THCert::Odkoduj(tekst);
    // Binary packets: the first octet has its high bit set; armour would begin with "-----".
    ASSERT_FALSE(wiadomosc.isEmpty());
    EXPECT_TRUE(static_cast<unsigned char>(wiadomosc.at(0)) & 0x80);
    const QString plik = dom.filePath(QStringLiteral("hcert.gpg"));
    QFile f(plik);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wiadomosc);
    f.close();
    const QString haslo = THCert::Haslo(klucz, ustawienia);
    EXPECT_EQ(Gpg({QStringLiteral("--passphrase"), haslo, QStringLiteral("--decrypt"), plik}),
              THCert::HasloNaBajty(QStringLiteral("Zażółć123 €")));
    const QString pakiety = QString::fromUtf8(
        Gpg({QStringLiteral("--passphrase"), haslo, QStringLiteral("--list-packets"), plik}));
    EXPECT_TRUE(pakiety.contains(QStringLiteral("symkey enc packet"))) << pakiety.toStdString();
    EXPECT_TRUE(pakiety.contains(QStringLiteral("compressed packet: algo=1"))) << pakiety.toStdString();
    EXPECT_FALSE(pakiety.contains(QStringLiteral("pubkey enc packet")));
}

TEST_F(HCertGpgTest, TheModuleReadsTheCipherTheMessageNames) {
    const QByteArray haslo = THCert::HasloNaBajty(QStringLiteral("Gęś"));
    for (const QString& szyfr :
         {QStringLiteral("AES"), QStringLiteral("CAMELLIA256"), QStringLiteral("TWOFISH")}) {
        SCOPED_TRACE(szyfr.toStdString());
        const QByteArray wiadomosc =
            Gpg({QStringLiteral("--passphrase=-12345"), QStringLiteral("--symmetric"),
                 QStringLiteral("--cipher-algo"), szyfr, QStringLiteral("--output"), QStringLiteral("-")},
                haslo);
        EXPECT_EQ(THCert::Odszyfruj(wiadomosc, QStringLiteral("-12345")), haslo);
    }
}
