#include "pharmacy/verification/gNVMSTest.h"
#include "pharmacy/verification/tests/WeryfikacjaLekowTestBed.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "pharmacy/verification/dNMVS.h"
#include "testsupport/ErrorText.h"
#include "testsupport/InstallationKey.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace {

// GTIN 09501101530003, expiry 31 December 2025, batch 12345, serial XYZ987.
const QString kGtin = QStringLiteral("09501101530003");
const QString kZnakami = QStringLiteral("0109501101530003172512311012345^21XYZ987");

class DialogNVMSTest : public WeryfikacjaLekowTest {
protected:
    void SetUp() override {
        WeryfikacjaLekowTest::SetUp();
        program->Variables.WriteAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_TLS"),
                                         QStringLiteral("CERT-7"));
        program->Variables.WriteAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_Login"),
                                         QStringLiteral("APTEKA-1"));
        OstatnieDzialanie = 1;
        OstatniAutomat = false;
    }

    std::unique_ptr<TdlgNVMSTest> Okno() {
        auto okno = std::make_unique<TdlgNVMSTest>();
        okno->Install();
        okno->edLogin->setText(QStringLiteral("farmaceuta"));
        okno->edHaslo->setText(QStringLiteral("Tajne#123"));
        return okno;
    }

    void Zeskanuj(TdlgNVMSTest& okno, const QString& kod) {
        okno.Kod->setText(kod);
        okno.ActionList()->UpdateFormState(true, true);
        okno.actPobierz->Execute();
        okno.ActionList()->UpdateFormState(true, true);
    }

    // A row of the log as an earlier operation left it.
    void Wiersz(int klucz, const QString& status, const QString& blad = {}, int dniTemu = 0) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO ODCZYTY_NMVS (KLUCZ, TYP_KODU, KOD_KRESKOWY, SERIA, NR_OPAK, PROCEDURA, "
                      "DATA_WYK, VORN_STATUS, BLAD, DATA_WAZNOSCI) VALUES (:k, 'GTIN', :kod, '12345', "
                      "'XYZ987', 'POBRANIE', :d, :s, :b, '2025-12-31')"),
                  {klucz, kGtin, QDateTime::currentDateTime().addDays(-dniTemu), status,
                   blad.isEmpty() ? QVariant() : QVariant(blad)});
    }

    int Wierszy() { return Db().Count(QStringLiteral("SELECT COUNT(*) FROM ODCZYTY_NMVS")); }

    KvnInteractionScope interakcja;
};

TEST_F(DialogNVMSTest, WithoutTheCertificateOrLoginOfTheInstallationTheDialogDoesNotOpen) {
    program->Variables.WriteAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_Login"), QString());
    TdlgNVMSTest okno;
    EXPECT_EQ(Blad([&] { okno.Install(); }), QStringLiteral("Brak numeru certyfikatu / loginu do NMVS"));
}

TEST_F(DialogNVMSTest, GroupSeparatorsReadAsCaretsAndANewPackMayBeDispensed) {
    auto okno = Okno();
    QString zSeparatorami = kZnakami;
    zSeparatorami.replace(u'^', QChar(29));
    okno->Kod->setText(zSeparatorami);
    EXPECT_EQ(okno->Kod->text(), kZnakami);
    Zeskanuj(*okno, zSeparatorami);
    EXPECT_EQ(okno->TypKodu->text(), QStringLiteral("GTIN"));
    EXPECT_EQ(okno->edEAN->text(), kGtin);
    EXPECT_EQ(okno->edSeria->text(), QStringLiteral("12345"));
    EXPECT_EQ(okno->edOpakowanie->text(), QStringLiteral("XYZ987"));
    EXPECT_EQ(okno->edWaznosc->text(), QStringLiteral("251231"));
    EXPECT_EQ(okno->Status(), QStringLiteral("BRAK DANYCH"));
    EXPECT_EQ(OstatniKodKreskowy, kGtin);
    EXPECT_EQ(OstatniaSeria, QStringLiteral("12345"));
    EXPECT_EQ(OstatniaWaznosc, QDate(2025, 12, 31));
    EXPECT_EQ(OstatniProdukt, 0);
    EXPECT_TRUE(okno->actWykonaj->isEnabled());
    EXPECT_TRUE(Wywolania().isEmpty()) << "reading a code calls nothing";

    okno->Kod->setText(QStringLiteral("nie kod"));
    EXPECT_EQ(Blad([&] { okno->actPobierz->Execute(); }), QStringLiteral("Nie rozpoznano kodu"));
    EXPECT_EQ(okno->edEAN->text(), kGtin) << "the fields keep the pack read before";
}

TEST_F(DialogNVMSTest, TheOperationsAllowedFollowThePacksStatus) {
    const struct {
        const char* status;
        const char* dozwolone; // operations 0-6
    } przypadki[] = {
        {"BRAK DANYCH", "1111100"}, {"AKTYWNY", "1111100"}, {"POBRANY", "1000010"},
        {"PRÓBKA", "1000001"},      {"", "1000000"},        {"NIEAKTYWNY", "1000000"},
    };
    for (const auto& p : przypadki)
        for (int d = 0; d < TdmNMVS::kOperacji; ++d)
            EXPECT_EQ(TdlgNVMSTest::DzialanieDozwolone(d, QString::fromUtf8(p.status)), p.dozwolone[d] == '1')
                << p.status << " " << d;
}

TEST_F(DialogNVMSTest, TheAutomaticModeDispensesAtTheScanWithoutAQuestionAndClearsTheCode) {
    Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ = 9702"));
    Db().Exec(QStringLiteral(
                  "INSERT INTO Produkty (KLUCZ, KOD_KRESKOWY, NAZWA_HANDLOWA) VALUES (9702, :k, 'Amotaks')"),
              {kGtin});
    Skrypt({QStringLiteral("RejestracjaPobrania wynik=1|zarejestrowano=1|status=AKTYWNY")});
    OstatniAutomat = true;
    auto okno = Okno();
    EXPECT_TRUE(okno->Automat->isChecked());
    EXPECT_EQ(okno->Dzialanie->currentIndex(), 1);
    Zeskanuj(*okno, kZnakami);
    EXPECT_TRUE(interakcja.Script().Questions().isEmpty());
    EXPECT_TRUE(interakcja.Script().Messages().isEmpty());
    EXPECT_EQ(okno->Status(), QStringLiteral("POBRANY"));
    EXPECT_EQ(okno->lblNazwa->text(), QStringLiteral("Amotaks"));
    EXPECT_EQ(OstatniProdukt, 9702);
    EXPECT_TRUE(okno->Kod->text().isEmpty());
    const QStringList wywolania = Wywolania();
    ASSERT_EQ(wywolania.size(), 2);
    // The login typed, not remembered, is the one the connection is set up with.
    EXPECT_EQ(wywolania.at(0), QStringLiteral("Instalacja|CERT-7|%1|APTEKA-1|farmaceuta|Tajne#123")
                                   .arg(QString::number(program->ProgVersion, 'f', 2)));
    EXPECT_TRUE(wywolania.at(1).startsWith(QStringLiteral("RejestracjaPobrania|KV")));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT VORN_STATUS FROM ODCZYTY_NMVS")).toString(),
              QStringLiteral("POBRANY"));

    // The pack dispensed now refuses another dispense: nothing called, nothing logged.
    EXPECT_EQ(Blad([&] { Zeskanuj(*okno, kZnakami); }),
              QStringLiteral("Działanie niedostępne dla bieżącego statusu opakowania"));
    EXPECT_TRUE(Wywolania().isEmpty());
    EXPECT_EQ(Wierszy(), 1);
}

TEST_F(DialogNVMSTest, AnOperationAsksFirstAndReportsAFailureWithItsError) {
    Wiersz(9601, QStringLiteral("POBRANY"));
    Skrypt({QStringLiteral("WyrejestrowaniePobrania wynik=0|blad=Brak połączenia z NMVS")});
    auto okno = Okno();
    Zeskanuj(*okno, kZnakami);
    EXPECT_EQ(okno->Status(), QStringLiteral("POBRANY"));
    okno->Dzialanie->setCurrentIndex(TdmNMVS::opWycofaniePobrania);
    interakcja.Script().AnswerNext(false);
    okno->actWykonaj->Execute();
    EXPECT_TRUE(Wywolania().isEmpty()) << "a No asks nothing of the library";
    interakcja.Script().AnswerNext(true);
    okno->actWykonaj->Execute();
    EXPECT_EQ(interakcja.Script().Questions().last(),
              QStringLiteral("Czy wykonać działanie\n\rWycofanie rejestracji pobrania ?"));
    EXPECT_EQ(interakcja.Script().Messages().last(),
              QStringLiteral("Wystąpił błąd\n\rBrak połączenia z NMVS"));
    EXPECT_EQ(okno->Status(), QStringLiteral("POBRANY"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ODCZYTY_NMVS WHERE BLAD = 'B'")), 1);
}

TEST_F(DialogNVMSTest, ANewPasswordNeedsEightCharactersOfEveryKind) {
    const struct {
        const char* haslo;
        const char* blad;
    } przypadki[] = {
        {"abc", "Minimalna długość hasła to 8 znaków"},
        {"abcdefgh", "W haśle muszą wystąpić małe i duże litery, cyfry oraz znaki specjalne"},
        {"Abcdefg1", "W haśle muszą wystąpić małe i duże litery, cyfry oraz znaki specjalne"},
        {"abcdef1!", "W haśle muszą wystąpić małe i duże litery, cyfry oraz znaki specjalne"},
        {"Abcdef1!", ""},
        {"Zażółć1!", ""},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(TdlgNVMSTest::BladNowegoHasla(QString::fromUtf8(p.haslo)), QString::fromUtf8(p.blad))
            << p.haslo;

    auto okno = Okno();
    okno->PodajNoweHaslo = [](const QString&, QString& nowe) {
        nowe = QStringLiteral(" abc ");
        return true;
    };
    interakcja.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { okno->actZmienHaslo->Execute(); }),
              QStringLiteral("Minimalna długość hasła to 8 znaków"));
    EXPECT_TRUE(Wywolania().isEmpty());
    okno->PodajNoweHaslo = [](const QString&, QString& nowe) {
        nowe = QStringLiteral("Nowe#Haslo9");
        return true;
    };
    interakcja.Script().AnswerNext(true);
    okno->actZmienHaslo->Execute();
    const QStringList wywolania = Wywolania();
    ASSERT_EQ(wywolania.size(), 2);
    EXPECT_TRUE(wywolania.at(1).startsWith(QStringLiteral("ZmianaHasla|KV")));
    EXPECT_TRUE(wywolania.at(1).endsWith(QStringLiteral("|Tajne#123|Nowe#Haslo9")));
    EXPECT_EQ(okno->edHaslo->text(), QStringLiteral("Nowe#Haslo9"));
    EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Hasło zmieniono"));
}

// The three steps of the resend: a group of the failed rows, its send, and its results, which a
// mismatch rolls back whole.
TEST_F(DialogNVMSTest, AResendGroupIsMadeSentAndItsResultsTakenOnlyWhenTheyMatch) {
    Wiersz(9611, QStringLiteral("AKTYWNY"), QStringLiteral("B"));
    Wiersz(9612, QStringLiteral("AKTYWNY"), QStringLiteral("B"), 9);
    Db().Exec(QStringLiteral("UPDATE ODCZYTY_NMVS SET NR_OPAK = 'INNE' WHERE KLUCZ = 9612"));
    auto okno = Okno();
    interakcja.Script().AnswerNext(true);
    okno->actPobierzGrupe->Execute();
    EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Dane pobrane"));
    const int grupa = Db().Select(QStringLiteral("SELECT MAX(KLUCZ) FROM GRUPY_NMVS")).toInt();
    ASSERT_GT(grupa, 0);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT GRUPA_KLUCZ FROM ODCZYTY_NMVS WHERE KLUCZ = 9611")).toInt(),
              grupa);
    EXPECT_TRUE(
        Db().Select(QStringLiteral("SELECT GRUPA_KLUCZ FROM ODCZYTY_NMVS WHERE KLUCZ = 9612")).isNull());
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->GetFormState(QStringLiteral("GRUPADOWYSLANIA")));

    Skrypt({QStringLiteral("WyslanieGrupowe wynik=1|zarejestrowano=1|trans=GR-5|komentarz=Przyjęto"),
            QStringLiteral("PobranieGrupowe wynik=1|zarejestrowano=0|komentarz=Wyniki jeszcze niegotowe"),
            QStringLiteral("PobranieGrupowe wynik=1|zarejestrowano=1|komentarz=Wyniki|dane="
                           "POBRANIE;x;GTIN;%1;12345;x;INNY;SUKCES;AKTYWNY;;ok\\n")
                .arg(kGtin),
            QStringLiteral("PobranieGrupowe wynik=1|zarejestrowano=1|komentarz=Wyniki|dane="
                           "POBRANIE;x;GTIN;%1;12345;x;XYZ987;SUKCES;AKTYWNY;;ok\\n")
                .arg(kGtin)});
    interakcja.Script().AnswerNext(true);
    okno->actWyslijGrupe->Execute();
    EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Przyjęto"));
    QStringList wywolania = Wywolania();
    ASSERT_EQ(wywolania.size(), 2);
    EXPECT_EQ(wywolania.at(1), QStringLiteral("WyslanieGrupowe|%1|G120;9611;GTIN;%2;12345;251231;XYZ987\\n")
                                   .arg(TdmNMVS::ClientTransactionId(grupa), kGtin));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT NMVS_TRANS FROM GRUPY_NMVS WHERE KLUCZ = :k"), {grupa}).toString(),
        QStringLiteral("GR-5"));
    okno->ActionList()->UpdateFormState(true, true);
    ASSERT_TRUE(okno->GetFormState(QStringLiteral("GRUPADOPOBRANIA")));

    // Results asked for before the system has them change nothing: the group stays sent.
    interakcja.Script().AnswerNext(true);
    okno->actWynikiGrupy->Execute();
    EXPECT_EQ(interakcja.Script().Messages().last(),
              QStringLiteral("Wystąpił błąd\n\rWyniki jeszcze niegotowe"));
    EXPECT_EQ(Kolumna("BLAD", 9611).toString(), QStringLiteral("B"));
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("GRUPADOPOBRANIA")));
    EXPECT_EQ(Wywolania(), QStringList{QStringLiteral("PobranieGrupowe|GR-5")});

    interakcja.Script().AnswerNext(true);
    EXPECT_EQ(Blad([&] { okno->actWynikiGrupy->Execute(); }),
              QStringLiteral("Niezgodność pobranych danych z danymi systemu"));
    EXPECT_EQ(Kolumna("BLAD", 9611).toString(), QStringLiteral("B"));
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT DATA_POBRANIA FROM GRUPY_NMVS WHERE KLUCZ = :k"), {grupa})
                    .isNull());
    EXPECT_EQ(Wywolania(), QStringList{QStringLiteral("PobranieGrupowe|GR-5")});

    interakcja.Script().AnswerNext(true);
    okno->actWynikiGrupy->Execute();
    EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Wyniki"));
    EXPECT_TRUE(Kolumna("BLAD", 9611).toString().trimmed().isEmpty());
    EXPECT_EQ(Kolumna("VORN_STATUS", 9611).toString(), QStringLiteral("POBRANY"));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NMVS_RESULT FROM GRUPY_NMVS WHERE KLUCZ = :k"), {grupa})
                  .toString(),
              QStringLiteral("T"));
}

// A send the system did not accept counts as failed with its comment as the error; the group
// stays to be sent.
TEST_F(DialogNVMSTest, ASendTheSystemDidNotAcceptLeavesTheGroupToBeSent) {
    Wiersz(9621, QStringLiteral("AKTYWNY"), QStringLiteral("B"));
    auto okno = Okno();
    interakcja.Script().AnswerNext(true);
    okno->actPobierzGrupe->Execute();
    const int grupa = Db().Select(QStringLiteral("SELECT MAX(KLUCZ) FROM GRUPY_NMVS")).toInt();
    Skrypt({QStringLiteral("WyslanieGrupowe wynik=1|zarejestrowano=0|komentarz=Serwer zajęty")});
    interakcja.Script().AnswerNext(true);
    okno->actWyslijGrupe->Execute();
    EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Wystąpił błąd\n\rSerwer zajęty"));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT NMVS_BLAD FROM GRUPY_NMVS WHERE KLUCZ = :k"), {grupa}).toString(),
        QStringLiteral("Serwer zajęty"));
    EXPECT_TRUE(Db().Select(QStringLiteral("SELECT DATA_WYSLANIA FROM GRUPY_NMVS WHERE KLUCZ = :k"), {grupa})
                    .isNull());
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_TRUE(okno->GetFormState(QStringLiteral("GRUPADOWYSLANIA")));
}

// A plain user on the server remembers his login: only the two lines of section NMVS of his
// rights text change, the password sealed; a plain password stored before is still read.
TEST(DialogNVMSServerTest, APlainUserRemembersHisLoginSealedLeavingHisRightsAsTheyStood) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase db(Backend::Server, server);
    const QString prawa = QStringLiteral("[OGOLNE]\r\nRECEPTY=T\r\n[NMVS]\r\nUSR=stary\r\nPAS=Plain#123\r\n"
                                         "[EWUS]\r\nPSW=x\r\n");
    const TestUser user = db.AddUser({QStringLiteral("DORAVIZI")}, prawa);
    QTemporaryDir katalog;
    TKvnProgram program;
    program.IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("BibliotekaNMVS"),
                                  QStringLiteral(KVN_VORN_NMVS));
    program.IniFile.WriteAsString(QStringLiteral("INSTALACJA"), QStringLiteral("PlikKlucza"),
                                  WriteInstallationKey(katalog));
    program.Variables.WriteAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_TLS"), QStringLiteral("C"));
    program.Variables.WriteAsString(QStringLiteral("NVMS"), QStringLiteral("NVMS_Login"),
                                    QStringLiteral("L"));
    TdmDataBase module;
    LoginRequest request;
    request.program = QStringLiteral("DORAVIZI");
    request.user = user.name;
    request.password = user.password;
    const LoginResult r = Login(module, db.Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    module.BindProgram(program);
    TdmDataBase::SetGlobal(&module);
    const auto wylogowanie = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    KvnInteractionScope interakcja;
    {
        TdlgNVMSTest okno;
        okno.Install();
        EXPECT_EQ(okno.edLogin->text(), QStringLiteral("stary"));
        EXPECT_EQ(okno.edHaslo->text(), QStringLiteral("Plain#123"));
        EXPECT_TRUE(okno.FLoginZapamietany);
        EXPECT_EQ(okno.actZapamietajLogin->text(), QStringLiteral("Usuń login i hasło"));
        interakcja.Script().AnswerNext(true);
        okno.actZapamietajLogin->Execute();
        EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Usunięto"));
        EXPECT_FALSE(okno.FLoginZapamietany);
        okno.edLogin->setText(QStringLiteral("farmaceuta"));
        okno.edHaslo->setText(QStringLiteral("Nowe#Haslo9"));
        interakcja.Script().AnswerNext(true);
        okno.actZapamietajLogin->Execute();
        EXPECT_EQ(interakcja.Script().Messages().last(), QStringLiteral("Zapamiętano"));
        EXPECT_TRUE(okno.edLogin->isReadOnly());
    }
    const QString zapisane =
        db.Select(QStringLiteral("SELECT PRAWA FROM Osoby WHERE KLUCZ = :k"), {user.key}).toString();
    const TKvnParamList po(zapisane);
    EXPECT_EQ(po.ReadAsString(QStringLiteral("NMVS"), QStringLiteral("USR")), QStringLiteral("farmaceuta"));
    const QString pas = po.ReadAsString(QStringLiteral("NMVS"), QStringLiteral("PAS"));
    EXPECT_TRUE(KvnSekrety::Zabezpieczone(pas)) << pas.toStdString();
    EXPECT_FALSE(zapisane.contains(QStringLiteral("Nowe#Haslo9")));
    EXPECT_EQ(KvnSekrety::Odczytaj(pas), QStringLiteral("Nowe#Haslo9"));
    QString bezNMVS = zapisane;
    bezNMVS.replace(QStringLiteral("USR=farmaceuta\r\n"), QStringLiteral("USR=stary\r\n"));
    bezNMVS.replace(QStringLiteral("PAS=") + pas + QStringLiteral("\r\n"),
                    QStringLiteral("PAS=Plain#123\r\n"));
    EXPECT_EQ(bezNMVS, prawa) << "every other line as it stood";
    // Opened again, the dialog reads the sealed password back.
    TdlgNVMSTest okno;
    okno.Install();
    EXPECT_EQ(okno.edHaslo->text(), QStringLiteral("Nowe#Haslo9"));
}

} // namespace
