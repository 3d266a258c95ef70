#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "nfz/kolce/AP_KOLCE.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/DataSetFields.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeNfzBroker.h"

#include <gtest/gtest.h>

namespace {

using KvnTestFields::Set;

// The patient operations over a patient register on its own embedded database and the fake
// AP-KOLCE.
class ApKolcePacjentTest : public SysdbaSessionTest {
protected:
    ApKolcePacjentTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->IniFile.ReadFromString(broker.SettingsText() + extraSettings, aplmClear);
        dmPacjenci = std::make_unique<TdmPacjenci>();
        kolce = std::make_unique<TdmAP_KOLCE>();
        kolce->dmPacjenci = dmPacjenci.get();
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        program->eWUS_usr = QStringLiteral("jkowalski");
        program->eWUS_psw = QStringLiteral("tajne");
    }

    void TearDown() override {
        kolce.reset();
        dmPacjenci.reset();
        SysdbaSessionTest::TearDown();
    }

    // A saved patient with the registered address of a town and the given identifiers.
    int Pacjent(const QString& pesel, const QString& typDowodu = {}, const QString& dowod = {},
                int ubezpieczyciel = 0) {
        dmPacjenci->SetKluczPacjenta(0);
        KvnDataSet& d = *dmPacjenci->Pacjenci();
        Set(d, "NAZWISKO", QStringLiteral("Żółkiewska"));
        Set(d, "IMIE", QStringLiteral("Łucja"));
        Set(d, "PESEL", pesel);
        Set(d, "PLEC", QStringLiteral("K"));
        Set(d, "ADRPANSTWO", QStringLiteral("PL"));
        Set(d, "TYPDOWODU", typDowodu);
        Set(d, "DOWOD", dowod);
        if (ubezpieczyciel > 0)
            d.FieldByName(QStringLiteral("UBEZPIECZYCIEL")).SetAsInteger(ubezpieczyciel);
        Set(d, "ADRKODPOCZTOWY", QStringLiteral("00-950"));
        Set(d, "ADRMIEJSCOWOSC", QStringLiteral("Warszawa"));
        Set(d, "ADRDOM", QStringLiteral("1"));
        dmPacjenci->PacjenciZapisz();
        return dmPacjenci->KluczPacjenta();
    }

    static inline QString extraSettings = QStringLiteral("[KOLCE]\nWARSZAWA=1465011\n");
    FakeNfzBroker broker;
    KvnInteractionScope interaction;
    KvnClockScope clock;
    // Made once the session is open.
    std::unique_ptr<TdmPacjenci> dmPacjenci;
    std::unique_ptr<TdmAP_KOLCE> kolce;
};

TEST_F(ApKolcePacjentTest, IdentificationByPeselDocumentOrTheInsuredPerson) {
    const QString pesel = KvnTestPesel::Pesel(QDate(1980, 5, 17), 1232);
    const int rodzic = Pacjent(pesel);
    struct Case {
        QString typDowodu, dowod;
        int ubezpieczyciel;
        QString typ, id, osoba;
    };
    const std::vector<Case> cases = {
        {"2", "ABC123456", 0, "T", "ABC123456", "P"},
        {"1", "DEF654321", 0, "D", "DEF654321", "P"},
        {"9", "XYZ", 0, "", "", "P"},
        {"", "", rodzic, "P", pesel, "O"},
    };
    for (const Case& c : cases) {
        Pacjent({}, c.typDowodu, c.dowod, c.ubezpieczyciel);
        EXPECT_EQ(kolce->IdentyfikacjaPacjenta(), !c.id.isEmpty()) << c.typDowodu.toStdString();
        kolce->PrzygotujKomunikatPacjenta();
        const QByteArray text = kolce->KOLCE_wysylka;
        EXPECT_TRUE(text.contains(QStringLiteral("<pac typ-id=\"%1\" id-osoby=\"%2\" osoba=\"%3\"")
                                      .arg(c.typ, c.id, c.osoba)
                                      .toUtf8()))
            << text.constData();
    }
}

TEST_F(ApKolcePacjentTest, PatientMessageTakesTheTownCodeAndNoBadPhone) {
    Pacjent(KvnTestPesel::Pesel(QDate(1975, 1, 2), 452));
    dmPacjenci->Pacjenci()->Edit();
    Set(*dmPacjenci->Pacjenci(), "ADRTELEFON", QStringLiteral("12 345"));
    dmPacjenci->PacjenciZapisz();
    kolce->PrzygotujKomunikatPacjenta();
    const QByteArray text = kolce->KOLCE_wysylka;
    EXPECT_TRUE(text.startsWith("<komunikat xmlns=\"http://xml.nfz.test/ws/broker/kolce/pac/v4.1\">\n<pac "));
    EXPECT_TRUE(text.contains("teryt=\"1465011\""));
    EXPECT_FALSE(text.contains("pac-kontakt"));
    EXPECT_EQ(Db().Select("SELECT ADRKODTERYT FROM Pacjenci WHERE KLUCZ = :k", {dmPacjenci->KluczPacjenta()})
                  .toString(),
              "1465011");

    dmPacjenci->Pacjenci()->Edit();
    Set(*dmPacjenci->Pacjenci(), "ADRTELEFON", QStringLiteral("+48600100200"));
    dmPacjenci->PacjenciZapisz();
    kolce->PrzygotujKomunikatPacjenta();
    EXPECT_TRUE(kolce->KOLCE_wysylka.contains("<pac-kontakt telefon=\"+48600100200\"/>"));

    dmPacjenci->Pacjenci()->Edit();
    Set(*dmPacjenci->Pacjenci(), "ADRMIEJSCOWOSC", QStringLiteral("Kozia Wólka"));
    Set(*dmPacjenci->Pacjenci(), "ADRKODTERYT", QString());
    dmPacjenci->PacjenciZapisz();
    try {
        kolce->PrzygotujKomunikatPacjenta();
        ADD_FAILURE() << "bez kodu terytorialnego";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak kodu terytorialnego");
    }
}

TEST_F(ApKolcePacjentTest, PatientTestAsksListPacAndMarksKeepTheModificationTime) {
    Pacjent(KvnTestPesel::Pesel(QDate(1990, 3, 4), 78));
    broker.SetKolceAnswer(QStringLiteral("listPac"), QStringLiteral("kolce_listpac"));
    EXPECT_TRUE(kolce->TestPacjentaWKolceDilo(true));
    broker.SetKolceAnswer(QStringLiteral("listPac"), QStringLiteral("kolce_listpac_nodata"));
    EXPECT_FALSE(kolce->TestPacjentaWKolceDilo(true));
    EXPECT_TRUE(kolce->KOLCE_error.isEmpty());
    broker.SetKolceAnswer(QStringLiteral("listPac"), QStringLiteral("kolce_fault"));
    EXPECT_FALSE(kolce->TestPacjentaWKolceDilo(true));
    EXPECT_EQ(kolce->KOLCE_error, "Błąd usługi: sesja wygasła");
    EXPECT_EQ(broker.Count(QStringLiteral("logout")), 3);

    const int klucz = dmPacjenci->KluczPacjenta();
    const QVariant przed = Db().Select("SELECT ZMIENIANO FROM Pacjenci WHERE KLUCZ = :k", {klucz});
    kolce->PacjentDoKolceDilo();
    EXPECT_EQ(Db().Select("SELECT W_AP_KOLCE FROM Pacjenci WHERE KLUCZ = :k", {klucz}).toString(), "T");
    EXPECT_EQ(Db().Select("SELECT ZMIENIANO FROM Pacjenci WHERE KLUCZ = :k", {klucz}), przed);
}

// Making a patient current reads its row again, so the mark is stored also when the row held
// before still said the patient was known.
TEST_F(ApKolcePacjentTest, TheMarkIsStoredOverAStaleRowOfTheSamePatient) {
    const int klucz = Pacjent(KvnTestPesel::Pesel(QDate(1990, 3, 4), 80));
    Db().Exec("UPDATE Pacjenci SET W_AP_KOLCE = 'T' WHERE KLUCZ = :k", {klucz});
    dmPacjenci->Pacjenci()->Close();
    dmPacjenci->SetKluczPacjenta(klucz);
    // Another workstation cleared the mark meanwhile.
    Db().Exec("UPDATE Pacjenci SET W_AP_KOLCE = NULL WHERE KLUCZ = :k", {klucz});
    dmPacjenci->SetKluczPacjenta(klucz);
    EXPECT_EQ(dmPacjenci->Pacjenci()->FieldByName(QStringLiteral("W_AP_KOLCE")).AsString(), "");
    kolce->PacjentDoKolceDilo();
    EXPECT_EQ(Db().Select("SELECT W_AP_KOLCE FROM Pacjenci WHERE KLUCZ = :k", {klucz}).toString(), "T");
}

} // namespace

namespace {

TEST_F(ApKolcePacjentTest, TheLogHoldsOneRowPerPatientAndTime) {
    const QDateTime czas(QDate(2026, 1, 15), QTime(10, 0, 1));
    Db().Exec("INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, RODZAJ) VALUES (4242, :d, 1, 1)", {czas});
    EXPECT_ANY_THROW(
        Db().Exec("INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, RODZAJ) VALUES (4242, :d, 2, 1)", {czas}));
    Db().Exec("INSERT INTO AP_KOLCE (PACJENT, DATA, ZLECENIE, RODZAJ) VALUES (4242, :d, 2, 1)",
              {czas.addSecs(1)});
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME IN "
                         "('AP_KOLCE_ZLECENIE', 'AP_KOLCE_PACJENT_DATA')"),
              2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'AP_KOLCE_PACJENT'"), 0);
}

} // namespace
