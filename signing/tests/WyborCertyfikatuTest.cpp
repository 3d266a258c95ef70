#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/crypto/KvnCertificate.h"
#include "signing/dXMLSecure.h"
#include "signing/gWyborCertyfikatu.h"
#include "signing/tests/SigningTestBed.h"
#include "ui/forms/KvnModal.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

const QByteArray kDokument = "<dokument><pacjent>Jan Kowalski</pacjent></dokument>";

} // namespace

class WyborCertyfikatuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        KvnCertStore::ForgetPasswords();
        KvnCertStore::SetPasswordPrompt({});
        ZapomnijCertyfikat();
    }
    void TearDown() override { ZapomnijCertyfikat(); }

    void Put(const QString& name, const QByteArray& data) {
        QFile file(KvnCertStore::Folder() + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    TestCertificate Signer(const QString& name, qint64 from = -3600, qint64 to = 2 * 24 * 3600) {
        return ca.Issue(
            {name, {}, QStringLiteral("critical,digitalSignature,nonRepudiation"), true, from, to});
    }

    static inline TestCertificateAuthority ca{QStringLiteral("Testowe CA")};
    QTemporaryDir home;
};

TEST_F(WyborCertyfikatuTest, TheStoreFolderIsTheUsersOwn) {
    const QString folder = KvnCertStore::Folder();
    EXPECT_EQ(folder, home.path() + QStringLiteral("/kvn/certyfikaty"));
    EXPECT_EQ(QFile::permissions(folder) &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              0);
}

TEST_F(WyborCertyfikatuTest, OnlyCertificatesThatCanSignNowAreListed) {
    // In the store's order: expired, usable, keyless, valid from tomorrow.
    Put(QStringLiteral("1.pem"), SigningTestBed::Pem(Signer(QStringLiteral("Wygasły"), -3 * 24 * 3600, -60)));
    const TestCertificate dobry = Signer(QStringLiteral("Dobry"));
    Put(QStringLiteral("2.p12"), dobry.Pkcs12({}));
    Put(QStringLiteral("3.cer"), Signer(QStringLiteral("Bez klucza")).CertificateDer());
    Put(QStringLiteral("4.pem"),
        SigningTestBed::Pem(Signer(QStringLiteral("Jutrzejszy"), 24 * 3600, 3 * 24 * 3600)));

    TdlgWyborCertyfikatu dialog;
    dialog.Install();
    EXPECT_EQ(dialog.Ilosc, 1);
    EXPECT_EQ(dialog.Lp, QList<int>({2}));
    ASSERT_NE(dialog.Certificate(), nullptr);
    EXPECT_EQ(dialog.Certificate()->SubjectDisplayName(), QStringLiteral("Dobry"));
    EXPECT_EQ(dialog.grdCertyfikaty->item(0, 0)->text(), QStringLiteral("Dobry"));
    EXPECT_EQ(dialog.grdCertyfikaty->item(0, 1)->text(), QStringLiteral("Testowe CA"));

    // One usable certificate: taken without a dialog (a modal run would fail the scope).
    KvnModalScope scope;
    const auto wybrany = WybierzCertyfikat();
    ASSERT_NE(wybrany, nullptr);
    EXPECT_TRUE(wybrany->HasKey());
    EXPECT_EQ(wybrany->SerialText(), KvnCertificate::Load(dobry.CertificatePem())->SerialText());
    EXPECT_EQ(scope.Runs(), 0);
}

TEST_F(WyborCertyfikatuTest, ASerialIsShownAsHexadecimalPairs) {
    TestCertificateSpec spec{QStringLiteral("Numer"), {}, QStringLiteral("critical,digitalSignature"), true};
    spec.Serial = QByteArray("\x01\x0a\xff", 3);
    EXPECT_EQ(KvnCertificate::Load(ca.Issue(spec).CertificatePem())->SerialText(),
              QStringLiteral("01 0A FF"));
    // A second issuer may give the same serial: the certificates still differ by issuer.
    TestCertificateAuthority drugie(QStringLiteral("Drugie CA"));
    const auto drugi = KvnCertificate::Load(drugie.Issue(spec).CertificatePem());
    EXPECT_EQ(drugi->SerialText(), QStringLiteral("01 0A FF"));
    EXPECT_EQ(drugi->IssuerDisplayName(), QStringLiteral("Drugie CA"));
}

TEST_F(WyborCertyfikatuTest, RememberModeAsksOnceForASeries) {
    Put(QStringLiteral("a.pem"), SigningTestBed::Pem(Signer(QStringLiteral("Pierwszy"))));
    Put(QStringLiteral("b.pem"), SigningTestBed::Pem(Signer(QStringLiteral("Drugi"))));
    KvnModalScope scope;
    const auto wybierzDrugi = [](QWidget& window) {
        auto& dialog = dynamic_cast<TdlgWyborCertyfikatu&>(window);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Wybór certyfikatu"));
        EXPECT_EQ(dialog.Ilosc, 2);
        dialog.grdCertyfikaty->setCurrentCell(1, 0);
        return true;
    };
    scope.Next(wybierzDrugi);
    scope.Next(wybierzDrugi);
    ZapamietujCertyfikat();
    EXPECT_TRUE(PodpiszXML(kDokument, false, true, false, true, false)) << BladPodpisu.toStdString();
    EXPECT_TRUE(PodpiszXML(kDokument, false, true, false, true, false)) << BladPodpisu.toStdString();
    EXPECT_EQ(scope.Runs(), 1);
    ASSERT_TRUE(JestZapamietanyCertyfikat());
    EXPECT_EQ(ZapamietanyCertyfikat()->SubjectDisplayName(), QStringLiteral("Drugi"));
    ZapomnijCertyfikat();
    ZapamietujCertyfikat();
    EXPECT_TRUE(PodpiszXML(kDokument, false, true, false, true, false));
    EXPECT_EQ(scope.Runs(), 2);

    // A cancelled choice signs nothing.
    ZapomnijCertyfikat();
    scope.Next([](QWidget&) { return false; });
    EXPECT_FALSE(PodpiszXML(kDokument, false, true, false, true, false));
    EXPECT_EQ(BladPodpisu, QStringLiteral("Brak ważnego certyfikatu w systemie"));
    EXPECT_TRUE(scope.AllUsed());
}

TEST_F(WyborCertyfikatuTest, ASealedKeyAsksItsPasswordOncePerRun) {
    const QString haslo = QStringLiteral("Hasło-Klucza");
    Put(QStringLiteral("zaszyfrowany.pem"),
        SigningTestBed::Pem(Signer(QStringLiteral("Zaszyfrowany")), haslo));
    Put(QStringLiteral("starszy.pfx"), Signer(QStringLiteral("Starszy")).Pkcs12(haslo, true));
    QStringList pytania;
    QString podane = QStringLiteral("złe");
    KvnCertStore::SetPasswordPrompt([&](const QString& plik, QString& wynik) {
        pytania << plik;
        wynik = podane;
        return true;
    });
    KvnCertStore store;
    // A wrong password raises nothing: the PEM certificate is still listed, without its key.
    EXPECT_NO_THROW(store.Load());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_FALSE(store.At(0)->HasKey());
    podane = haslo;
    store.Load();
    ASSERT_EQ(store.Count(), 2);
    EXPECT_TRUE(store.At(0)->HasKey());
    EXPECT_TRUE(store.At(1)->HasKey());
    const qsizetype zapytano = pytania.size();
    store.Load();
    EXPECT_EQ(pytania.size(), zapytano);
    EXPECT_EQ(store.Count(), 2);
}
