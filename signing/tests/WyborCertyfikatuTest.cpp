#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/crypto/KvnCertificate.h"
#include "signing/dXMLSecure.h"
#include "signing/gWyborCertyfikatu.h"
#include "signing/tests/SigningTestBed.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"

#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QStandardPaths>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <libp11.h>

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
    TestCertificateRequest request{
        QStringLiteral("Numer"), {}, QStringLiteral("critical,digitalSignature"), true};
    request.Serial = QByteArray("\x01\x0a\xff", 3);
    EXPECT_EQ(KvnCertificate::Load(ca.Issue(request).CertificatePem())->SerialText(),
              QStringLiteral("01 0A FF"));
    // A second issuer may give the same serial: the certificates still differ by issuer.
    TestCertificateAuthority drugie(QStringLiteral("Drugie CA"));
    const auto drugi = KvnCertificate::Load(drugie.Issue(request).CertificatePem());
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
        EXPECT_EQ(dialog.btnOK()->text(), QStringLiteral("Pobierz"));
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

TEST_F(WyborCertyfikatuTest, AKeyOnAPkcs11TokenSignsAndVerifies) {
    const QString modul = QStringLiteral("/usr/lib/softhsm/libsofthsm2.so");
    if (!QFile::exists(modul) || QStandardPaths::findExecutable(QStringLiteral("softhsm2-util")).isEmpty())
        GTEST_SKIP() << "SoftHSM2 (pakiet softhsm2) nie jest zainstalowany";
    // A token of this run only, in a folder of its own.
    QTemporaryDir tokeny;
    QDir().mkpath(tokeny.filePath(QStringLiteral("tokens")));
    const QString konfiguracja = tokeny.filePath(QStringLiteral("softhsm2.conf"));
    {
        QFile f(konfiguracja);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("directories.tokendir = " + tokeny.filePath(QStringLiteral("tokens")).toUtf8() +
                "\nobjectstore.backend = file\nlog.level = ERROR\n");
    }
    qputenv("SOFTHSM2_CONF", konfiguracja.toUtf8());
    ASSERT_EQ(
        SigningTestBed::Run(QStringLiteral("softhsm2-util"),
                            {QStringLiteral("--init-token"), QStringLiteral("--free"),
                             QStringLiteral("--label"), QStringLiteral("kvn"), QStringLiteral("--pin"),
                             QStringLiteral("1234"), QStringLiteral("--so-pin"), QStringLiteral("123456")}),
        0);
    const TestCertificate podpis = Signer(QStringLiteral("Karta Lekarza"));
    {
        PKCS11_CTX* ctx = PKCS11_CTX_new();
        ASSERT_EQ(PKCS11_CTX_load(ctx, modul.toLocal8Bit().constData()), 0);
        PKCS11_SLOT* lista = nullptr;
        unsigned int ile = 0;
        ASSERT_EQ(PKCS11_enumerate_slots(ctx, &lista, &ile), 0);
        PKCS11_SLOT* slot = PKCS11_find_token(ctx, lista, ile);
        ASSERT_NE(slot, nullptr);
        ASSERT_EQ(PKCS11_open_session(slot, 1), 0);
        ASSERT_EQ(PKCS11_login(slot, 0, "1234"), 0);
        unsigned char id[] = {1};
        char etykieta[] = "podpis";
        ASSERT_EQ(PKCS11_store_private_key(slot->token, podpis.Key.get(), etykieta, id, sizeof id), 0);
        ASSERT_EQ(
            PKCS11_store_certificate(slot->token, podpis.Certificate.get(), etykieta, id, sizeof id, nullptr),
            0);
        PKCS11_release_all_slots(ctx, lista, ile);
        PKCS11_CTX_unload(ctx);
        PKCS11_CTX_free(ctx);
    }

    TKvnProgram program;
    program.IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("ModulPKCS11"),
                                  modul);
    QStringList pytania;
    KvnModalScope modal;
    const auto pin = [&](QWidget& okno) {
        auto& d = dynamic_cast<QInputDialog&>(okno);
        pytania << d.labelText();
        d.setTextValue(QStringLiteral("1234"));
        return true;
    };
    modal.Next(pin);
    ASSERT_TRUE(PodpiszXML(kDokument, false, true, false, true, false)) << BladPodpisu.toStdString();
    ASSERT_TRUE(PodpiszXML(kDokument, false, true, false, true, false)) << BladPodpisu.toStdString();
    EXPECT_EQ(pytania.size(), 1) << "the PIN is asked once per run";
    EXPECT_TRUE(pytania.value(0).contains(QStringLiteral("token kvn")));
    const QString caPlik = ca.Root().WriteCertificate(home.filePath(QStringLiteral("ca.pem")));
    const QString plik = home.filePath(QStringLiteral("karta.xml"));
    {
        QFile f(plik);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PodpisanyXML);
    }
    QByteArray wynik;
    EXPECT_EQ(
        SigningTestBed::Run(QStringLiteral("xmlsec1"),
                            {QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), caPlik,
                             QStringLiteral("--enabled-key-data"), QStringLiteral("x509"),
                             QStringLiteral("--id-attr:Id"),
                             QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties"), plik},
                            &wynik),
        0)
        << wynik.toStdString();

    // A WS-Security signature, canonicalised the exclusive way, is made on the token too.
    TdmXMLSecure module;
    SigningTestBed::WriteFile(plik, module.dmSignWSS("<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/"
                                                     "envelope/\"><s:Body><a>1</a></s:Body></s:Envelope>",
                                                     {}, false));
    EXPECT_EQ(SigningTestBed::Run(QStringLiteral("xmlsec1"),
                                  {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                                   podpis.WriteCertificate(home.filePath(QStringLiteral("karta.pem"))),
                                   QStringLiteral("--id-attr:Id"), QStringLiteral("Body"), plik},
                                  &wynik),
              0)
        << wynik.toStdString();
    EXPECT_EQ(pytania.size(), 1);
    KvnCertStore::SetPkcs11Module({});
}
