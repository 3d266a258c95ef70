#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnLocale.h"
#include "nfz/ewus/dGrupowyEWUS.h"
#include "nfz/ewus/wGrupowyEWUS.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/os/KvnClock.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeNfzBroker.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"
#include "ui/tests/DialogSteps.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

const QDate kDzis(2026, 6, 10);
constexpr int kPoradniaA = 9101;
constexpr int kPoradniaB = 9102;
constexpr int kPoradniaC = 9103;
const QString kPeselUbezpieczony = QStringLiteral("44051401458");
const QString kPeselOpiekuna = QStringLiteral("80010112345");

class GrupowyEWUSTest : public SysdbaSessionTest {
protected:
    GrupowyEWUSTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (const auto& [klucz, nazwa] :
             {std::pair{kPoradniaA, "Poradnia Alfa"}, std::pair{kPoradniaB, "Poradnia Beta"},
              std::pair{kPoradniaC, "Poradnia Gamma"}})
            database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) "
                                          "VALUES (:k, :n, 'P', 'T')"),
                           {klucz, QString::fromUtf8(nazwa)});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->IniFile.ReadFromString(broker.SettingsText(), aplmClear);
        program->DataBaseVersion = 12.5;
        program->Variables.WriteAsString(QStringLiteral("Domyslne"), QStringLiteral("KCh"),
                                         QStringLiteral("07"));
        Db().Exec(QStringLiteral("DELETE FROM ODPOWIEDZI_EWUS"));
        Db().Exec(QStringLiteral("DELETE FROM RUCHPRZYCHODNI"));
        Db().Exec(QStringLiteral("DELETE FROM PACJENCI WHERE KLUCZ >= 9200"));
    }

    std::unique_ptr<TwrkGrupowyEWUS> Okno() {
        auto okno = std::make_unique<TwrkGrupowyEWUS>();
        okno->SetArgs({QStringLiteral("jkowalski"), QStringLiteral("tajne-haslo")});
        okno->Install();
        okno->SetBezKomunikatow(true);
        return okno;
    }

    void Pacjent(int klucz, const QString& nazwisko, const QString& pesel, int ubezpieczyciel = 0,
                 const QDate& urodzony = QDate(1980, 1, 1)) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, UBEZPIECZYCIEL, DATAURODZENIA) "
                      "VALUES (:k, :n, 'Jan', :p, :u, :d)"),
                  {klucz, nazwisko, pesel.isEmpty() ? QVariant() : QVariant(pesel),
                   ubezpieczyciel > 0 ? QVariant(ubezpieczyciel) : QVariant(),
                   QDateTime(urodzony, QTime(0, 0))});
    }

    void Wizyta(int pacjent, int zaklad, int wizyta, const QDateTime& kiedy,
                const QString& platnik = QStringLiteral("N")) {
        Db().Exec(QStringLiteral("INSERT INTO RuchPrzychodni (POBYT, WIZYTA, ZAKLAD, PACJENT, PRZ_DATA, "
                                 "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:b, :w, :z, :p, :d, :t)"),
                  {pacjent, wizyta, zaklad, pacjent, kiedy, platnik});
    }

    // A finished NFZ stay of a patient of the same key, with one stored answer a day from the
    // admission on.
    void ZakonczonyPobyt(int pobyt, const QDateTime& przyjecie, const QDateTime& wypis,
                         const QStringList& odpowiedzi) {
        Pacjent(pobyt, QStringLiteral("Pobyt%1").arg(pobyt), QStringLiteral("7001011%1").arg(pobyt));
        Db().Exec(QStringLiteral("UPDATE Pacjenci SET KASACHORYCH = '07' WHERE KLUCZ = :k"), {pobyt});
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_ROK, "
                                 "DOK_UBEZP_TYP_INSTYTUCJI, DOK_UBEZP_ODDZIAL_NFZ) VALUES (:k, :p, 'S', :z, "
                                 ":d, 2026, 'N', '07')"),
                  {pobyt, pobyt, kPoradniaA, przyjecie});
        Db().Exec(
            QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, POBYT, PACJENT, PRZ_DATA, WYP_DATA) "
                           "VALUES (:k, :b, :p, :d, :w)"),
            {pobyt, pobyt, pobyt, przyjecie, wypis});
        for (int dzien = 0; dzien < odpowiedzi.size(); ++dzien)
            Db().Exec(QStringLiteral(
                          "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (:p, :d, :t)"),
                      {pobyt, przyjecie.addDays(dzien).addSecs(60), odpowiedzi.at(dzien)});
    }

    // The window after completing the stays discharged in the three days before today.
    std::unique_ptr<TwrkGrupowyEWUS> UzupelnionePobyty() {
        auto okno = Okno();
        okno->SetDzialanie(TWykazEWUS::UzupelnieniePobytow);
        okno->OkresOd->setDate(kDzis.addDays(-3));
        okno->OkresDo->setDate(kDzis.addDays(-1));
        EXPECT_NO_THROW(okno->actDBExecute->Execute())
            << Blad([&] { okno->actDBExecute->Execute(); }).toStdString();
        return okno;
    }

    FakeNfzBroker broker;
    KvnInteractionScope interaction;
    KvnClockScope clock{QDateTime(kDzis, QTime(10, 0))};
    KvnLocaleScope locale{QLocale(QLocale::Polish, QLocale::Poland)};
};

TEST(GrupowyEWUSOkres, DefaultPeriodRunsToYesterdayAndOnTheFirstCoversThePreviousMonth) {
    struct Case {
        QDate dzis, od, doDnia;
    };
    for (const Case& c : {Case{QDate(2026, 6, 10), QDate(2026, 6, 1), QDate(2026, 6, 9)},
                          Case{QDate(2026, 6, 1), QDate(2026, 5, 1), QDate(2026, 5, 31)},
                          Case{QDate(2026, 1, 1), QDate(2025, 12, 1), QDate(2025, 12, 31)},
                          Case{QDate(2026, 6, 2), QDate(2026, 6, 1), QDate(2026, 6, 1)}}) {
        const auto [od, doDnia] = TwrkGrupowyEWUS::DomyslnyOkres(c.dzis);
        EXPECT_EQ(od, c.od) << c.dzis.toString().toStdString();
        EXPECT_EQ(doDnia, c.doDnia) << c.dzis.toString().toStdString();
    }
}

TEST_F(GrupowyEWUSTest, TodaysClinicPatientsAreCheckedOncePerPatientAndTheAnswersStored) {
    Pacjent(9201, QStringLiteral("Zweryfikowany"), QStringLiteral("02070803628"));
    Db().Exec(
        QStringLiteral("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (9201, :d, '11')"),
        {QDateTime(kDzis, QTime(7, 30))});
    Wizyta(9201, kPoradniaA, 1, QDateTime(kDzis, QTime(8, 0)));
    // In three clinics today: one row, all three units named.
    Pacjent(9202, QStringLiteral("Bocian"), kPeselUbezpieczony);
    Wizyta(9202, kPoradniaA, 2, QDateTime(kDzis, QTime(8, 0)));
    Wizyta(9202, kPoradniaB, 3, QDateTime(kDzis, QTime(9, 0)));
    Wizyta(9202, kPoradniaC, 4, QDateTime(kDzis, QTime(9, 30)));
    // A newborn of 100 days without PESEL is checked on the carer's, the answer kept on the newborn.
    Pacjent(9203, QStringLiteral("Opiekun"), kPeselOpiekuna);
    Pacjent(9204, QStringLiteral("Noworodek"), {}, 9203, kDzis.addDays(-100));
    Wizyta(9204, kPoradniaA, 5, QDateTime(kDzis, QTime(8, 30)));
    // Yesterday's visit is not today's patient.
    Pacjent(9205, QStringLiteral("Wczorajszy"), QStringLiteral("90010112345"));
    Wizyta(9205, kPoradniaA, 6, QDateTime(kDzis.addDays(-1), QTime(8, 0)));
    broker.SetAnswer(kPeselUbezpieczony, QStringLiteral("cwu_ubezpieczony"));
    broker.SetAnswer(kPeselOpiekuna, QStringLiteral("cwu_nieubezpieczony"));

    auto okno = Okno();
    okno->SetDzialanie(TWykazEWUS::DzisiejsiPrzychodni);
    ASSERT_NO_THROW(okno->actDBExecute->Execute())
        << Blad([&] { okno->actDBExecute->Execute(); }).toStdString();

    KvnDataSet& w = okno->Wykaz();
    ASSERT_EQ(w.RecordCount(), 2);
    ASSERT_TRUE(w.Locate(QStringLiteral("Pacjent"), 9202));
    const QString jednostki = w.FieldByName(QStringLiteral("Jednostki")).AsString();
    for (const char* nazwa : {"Alfa", "Beta", "Gamma"})
        EXPECT_TRUE(jednostki.contains(QString::fromUtf8(nazwa))) << jednostki.toStdString();
    ASSERT_TRUE(w.Locate(QStringLiteral("Pacjent"), 9204));
    EXPECT_EQ(w.FieldByName(QStringLiteral("PESEL")).AsString(), kPeselOpiekuna);
    EXPECT_EQ(broker.Count(QStringLiteral("executeService")), 2);

    EXPECT_EQ(Db().Select("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 9202").toString(), "11");
    EXPECT_EQ(Db().Select("SELECT UPR_REC FROM PACJENCI WHERE KLUCZ = 9202").toString(), "DN");
    EXPECT_EQ(Db().Select("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 9204").toString(), "10");
    EXPECT_TRUE(Db().Select("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 9203").isNull());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS WHERE PACJENT IN (9202, 9204)"), 2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS WHERE PACJENT = 9201"), 1);

    // Only the answer that is not "11" is a remark; the password is written nowhere.
    const QString uwagi = okno->Uwagi->toPlainText();
    EXPECT_TRUE(uwagi.contains(kPeselOpiekuna + QStringLiteral(" Noworodek Jan")));
    EXPECT_FALSE(uwagi.contains(kPeselUbezpieczony));
    EXPECT_FALSE(uwagi.contains(QStringLiteral("tajne-haslo")));
}

// Today's bookings of the clinics: "Z internetu" takes only those made from the internet, and the
// NFZ-only box drops a private payer and a unit closed to NFZ, but not an internet booking.
TEST_F(GrupowyEWUSTest, TodaysBookingsAreChosenByRegistrationAndPayer) {
    constexpr int kRejestracja = 9110;
    constexpr int kZablokowana = 9111;
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI) "
                             "VALUES (:k, 'Rejestracja', 'R', 'T') MATCHING (KLUCZ)"),
              {kRejestracja});
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, BLOKADANFZ) "
                             "VALUES (:k, 'Bez NFZ', 'P', 'T') MATCHING (KLUCZ)"),
              {kZablokowana});
    Db().Exec(QStringLiteral("DELETE FROM ZLECENIA WHERE KLUCZ BETWEEN 9400 AND 9499"));
    struct Zlecenie {
        int pacjent, utworzyl, wykonuje;
        const char* platnik;
    };
    // 9231 internet, 9232 NFZ, 9233 private, 9234 NFZ in a unit closed to NFZ.
    const Zlecenie zlecenia[] = {{9231, -1, kPoradniaA, "P"},
                                 {9232, 5, kPoradniaA, "N"},
                                 {9233, 5, kPoradniaA, "P"},
                                 {9234, 5, kZablokowana, "N"}};
    for (const Zlecenie& z : zlecenia) {
        Pacjent(z.pacjent, QStringLiteral("Zlecony%1").arg(z.pacjent),
                QStringLiteral("6001011%1").arg(z.pacjent));
        Db().Exec(
            QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, NA_KIEDY, WYK_ZAKLAD, ZLC_ZAKLAD, "
                           "UTWORZYL, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:k, :p, 'B', :d, :w, :r, :u, :t)"),
            {z.pacjent + 200, z.pacjent, QDateTime(kDzis, QTime(11, 0)), z.wykonuje, kRejestracja, z.utworzyl,
             QString::fromLatin1(z.platnik)});
    }
    struct Case {
        int rejestracja;
        bool tylkoNFZ;
        QList<int> pacjenci;
    };
    for (const Case& c :
         {Case{0, false, {9231, 9232, 9233, 9234}}, Case{TwrkGrupowyEWUS::kZInternetu, false, {9231}},
          Case{0, true, {9231, 9232}}, Case{kRejestracja, true, {9231, 9232}}}) {
        SCOPED_TRACE(c.rejestracja);
        SCOPED_TRACE(c.tylkoNFZ);
        auto okno = Okno();
        okno->SetDzialanie(TWykazEWUS::ZapisaniPrzychodni);
        okno->WybierzRejestracje(c.rejestracja, QStringLiteral("wybrana"));
        okno->TylkoNFZ->setChecked(c.tylkoNFZ);
        ASSERT_NO_THROW(okno->actDBExecute->Execute())
            << Blad([&] { okno->actDBExecute->Execute(); }).toStdString();
        QList<int> wybrani;
        KvnDataSet& w = okno->Wykaz();
        for (w.First(); !w.Eof(); w.Next())
            wybrani << w.FieldByName(QStringLiteral("Pacjent")).AsInteger();
        std::sort(wybrani.begin(), wybrani.end());
        EXPECT_EQ(wybrani, c.pacjenci);
        Db().Exec(QStringLiteral("DELETE FROM ODPOWIEDZI_EWUS"));
    }
}

// The hospital's current patients: admitted today through the admission room or on a ward now
// (not discharged before yesterday), unless checked today or, with "NFZ only", private; the
// clinic's permanent patients: registered in the chosen clinic, not ended and alive.
TEST_F(GrupowyEWUSTest, CurrentHospitalAndPermanentClinicListsTakeTheirPatients) {
    Db().Exec(QStringLiteral("DELETE FROM RUCHODDZIALOWY WHERE POBYT BETWEEN 9250 AND 9299"));
    Db().Exec(QStringLiteral("DELETE FROM POBYTY WHERE KLUCZ BETWEEN 9250 AND 9299"));
    Db().Exec(QStringLiteral("DELETE FROM PACJENCIPORADNI WHERE PACJENT BETWEEN 9250 AND 9299"));
    const QDateTime dzis(kDzis, QTime(0, 0));
    struct Pobyt {
        int pacjent;
        const char* rodzaj;
        int dniPrzyjecia;
        std::optional<int> dniWypisu;
        const char* platnik;
    };
    // 9251 admitted today, 9252 on a ward, 9253 discharged three days ago, 9254 private today,
    // 9255 refused today but checked already.
    for (const Pobyt& b : {Pobyt{9251, "I", 0, std::nullopt, "N"}, Pobyt{9252, "S", -5, std::nullopt, "N"},
                           Pobyt{9253, "S", -9, -3, "N"}, Pobyt{9254, "I", 0, std::nullopt, "P"},
                           Pobyt{9255, "D", 0, std::nullopt, "N"}}) {
        Pacjent(b.pacjent, QStringLiteral("Szpital%1").arg(b.pacjent),
                QStringLiteral("5001011%1").arg(b.pacjent));
        const QDateTime przyjecie = dzis.addDays(b.dniPrzyjecia).addSecs(8 * 3600);
        Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, ZGL_ROK, "
                                 "DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:k, :p, :r, :z, :d, 2026, :t)"),
                  {b.pacjent, b.pacjent, QString::fromLatin1(b.rodzaj), kPoradniaA, przyjecie,
                   QString::fromLatin1(b.platnik)});
        if (*b.rodzaj == 'S')
            Db().Exec(
                QStringLiteral("INSERT INTO RuchOddzialowy (POBYT, WIZYTA, PACJENT, ROK, NUMER, POWROT, "
                               "ZAKLAD, PRZ_DATA, WYP_DATA) VALUES (:b, 1, :p, 2026, :n, 0, :z, :d, :w)"),
                {b.pacjent, b.pacjent, b.pacjent, kPoradniaB, przyjecie,
                 b.dniWypisu ? QVariant(dzis.addDays(*b.dniWypisu)) : QVariant()});
    }
    Db().Exec(
        QStringLiteral("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (9255, :d, '11')"),
        {dzis.addSecs(7 * 3600)});
    struct Stala {
        int pacjent, poradnia;
        std::optional<int> dniKonca;
        bool zmarly;
    };
    // 9261 registered, 9262 ended today, 9263 in another clinic, 9264 dead, 9265 ending later.
    for (const Stala& p : {Stala{9261, kPoradniaB, std::nullopt, false}, Stala{9262, kPoradniaB, 0, false},
                           Stala{9263, kPoradniaC, std::nullopt, false},
                           Stala{9264, kPoradniaB, std::nullopt, true}, Stala{9265, kPoradniaB, 30, false}}) {
        Pacjent(p.pacjent, QStringLiteral("Stały%1").arg(p.pacjent),
                QStringLiteral("5101011%1").arg(p.pacjent));
        if (p.zmarly)
            Db().Exec(QStringLiteral("UPDATE Pacjenci SET DATAZGONU = :d WHERE KLUCZ = :k"),
                      {dzis.addDays(-1), p.pacjent});
        Db().Exec(QStringLiteral("INSERT INTO PacjenciPoradni (ZAKLAD, PACJENT, REJESTRACJA, KONIEC) "
                                 "VALUES (:z, :p, :r, :k)"),
                  {p.poradnia, p.pacjent, dzis.addDays(-30),
                   p.dniKonca ? QVariant(dzis.addDays(*p.dniKonca)) : QVariant()});
    }
    struct Case {
        TWykazEWUS wykaz;
        bool tylkoNFZ;
        int gabinet;
        QList<int> pacjenci;
    };
    for (const Case& c : {Case{TWykazEWUS::BiezacySzpitala, false, 0, {9251, 9252, 9254}},
                          Case{TWykazEWUS::BiezacySzpitala, true, 0, {9251, 9252}},
                          Case{TWykazEWUS::StaliPoradni, false, kPoradniaB, {9261, 9265}}}) {
        SCOPED_TRACE(static_cast<int>(c.wykaz));
        SCOPED_TRACE(c.tylkoNFZ);
        TWarunkiWykazuEWUS w;
        w.Wykaz = c.wykaz;
        w.Dzis = dzis;
        w.Jutro = dzis.addDays(1);
        w.TylkoNFZ = c.tylkoNFZ;
        w.Gabinet = c.gabinet;
        const std::unique_ptr<TKvnSqlQuery> q = TdmGrupowyEWUS::Wykaz(w);
        ASSERT_TRUE(q);
        QList<int> wybrani;
        for (; !q->Eof(); q->Next())
            if (const int pacjent = q->FieldByName(QStringLiteral("PACJENT")).AsInteger();
                pacjent >= 9250 && pacjent < 9300)
                wybrani << pacjent;
        std::sort(wybrani.begin(), wybrani.end());
        wybrani.erase(std::unique(wybrani.begin(), wybrani.end()), wybrani.end());
        EXPECT_EQ(wybrani, c.pacjenci);
    }
    // With no clinic chosen the permanent patients' list is not read at all.
    TWarunkiWykazuEWUS bezGabinetu;
    bezGabinetu.Wykaz = TWykazEWUS::StaliPoradni;
    bezGabinetu.Dzis = dzis;
    bezGabinetu.Jutro = dzis.addDays(1);
    EXPECT_FALSE(TdmGrupowyEWUS::Wykaz(bezGabinetu));
}

// While the next patients are checked in eWUS, the rows of those checked before are not held:
// another workstation writes them at once. The answers are stored after the last check.
TEST_F(GrupowyEWUSTest, PatientRowsAreNotHeldWhileTheChecksRun) {
    Pacjent(9241, QStringLiteral("Pierwszy"), kPeselUbezpieczony);
    Pacjent(9242, QStringLiteral("Drugi"), kPeselOpiekuna);
    Wizyta(9241, kPoradniaA, 1, QDateTime(kDzis, QTime(8, 0)));
    Wizyta(9242, kPoradniaA, 2, QDateTime(kDzis, QTime(8, 30)));
    broker.SetAnswer(kPeselUbezpieczony, QStringLiteral("cwu_ubezpieczony"));
    auto okno = Okno();
    okno->SetDzialanie(TWykazEWUS::DzisiejsiPrzychodni);
    QString zapisInnego = QStringLiteral("nie zapisano");
    QTimer obok;
    obok.setInterval(0);
    QObject::connect(&obok, &QTimer::timeout, [&] {
        if (okno->LLicznik->text() != QStringLiteral("Weryfikacja w e-WUŚ 2"))
            return;
        obok.stop();
        zapisInnego =
            Blad([&] { Db().Exec(QStringLiteral("UPDATE PACJENCI SET IMIE = 'Adam' WHERE KLUCZ = 9241")); });
    });
    obok.start();
    ASSERT_NO_THROW(okno->actDBExecute->Execute())
        << Blad([&] { okno->actDBExecute->Execute(); }).toStdString();
    EXPECT_EQ(zapisInnego, QString());
    EXPECT_EQ(Db().Select("SELECT IMIE FROM PACJENCI WHERE KLUCZ = 9241").toString(), "Adam");
    EXPECT_EQ(Db().Select("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 9241").toString(), "11");
}

TEST_F(GrupowyEWUSTest, ARefusedLoginStoresNothing) {
    Pacjent(9211, QStringLiteral("Bocian"), kPeselUbezpieczony);
    Wizyta(9211, kPoradniaA, 1, QDateTime(kDzis, QTime(8, 0)));
    broker.SetAnswer(kPeselUbezpieczony, QStringLiteral("cwu_ubezpieczony"));
    broker.RefuseLogin();
    auto okno = Okno();
    okno->SetDzialanie(TWykazEWUS::DzisiejsiPrzychodni);
    EXPECT_THROW(okno->actDBExecute->Execute(), EKvnError);
    EXPECT_TRUE(Db().Select("SELECT TEST_CWU FROM PACJENCI WHERE KLUCZ = 9211").isNull());
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS"), 0);
}

TEST_F(GrupowyEWUSTest, NoPatientToCheckFailsWithBrakDanych) {
    auto okno = Okno();
    okno->SetDzialanie(TWykazEWUS::DzisiejsiPrzychodni);
    try {
        okno->actDBExecute->Execute();
        FAIL() << "an empty list must fail the job";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), u"Brak danych");
    }
}

// A title of the patient list opens the dialog of its column, and the order chosen there is the
// list's.
TEST_F(GrupowyEWUSTest, AColumnTitleOfThePatientListOpensItsColumnDialog) {
    auto okno = Okno();
    KvnDataSet& w = okno->Wykaz();
    for (const char* nazwa : {"Bocian Jan", "Zięba Anna", "Kowal Ewa"}) {
        w.Append();
        w.FieldByName(QStringLiteral("NazwImieBaza")).SetAsString(QString::fromUtf8(nazwa));
        w.Post();
    }
    TKvnGridColumn* kolumna = okno->grdWykaz->ColumnByFieldName(QStringLiteral("NazwImieBaza"));
    ASSERT_NE(kolumna, nullptr);
    KvnModalScope modal;
    TKvnGridColumn* otwarta = nullptr;
    modal.Next(Work<TdlgGridColumnDialog>([&](TdlgGridColumnDialog& d) {
        otwarta = d.Column;
        d.Sortowanie->Button(2)->click();
    }));
    okno->grdWykaz->TitleClick(kolumna);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(otwarta, kolumna);
    QStringList nazwy;
    for (w.First(); !w.Eof(); w.Next())
        nazwy << w.FieldByName(QStringLiteral("NazwImieBaza")).AsString();
    EXPECT_EQ(nazwy, QStringList({QString::fromUtf8("Zięba Anna"), QStringLiteral("Kowal Ewa"),
                                  QStringLiteral("Bocian Jan")}));
}

TEST_F(GrupowyEWUSTest, VisitsAreCompletedFromStoredAnswersAndStatements) {
    struct Case {
        int pacjent;
        QString test, tytul, podstawa;
        QString typDokum, oswTyp, tytulWizyty;
    };
    const std::vector<Case> cases = {
        {9221, QStringLiteral("OSO"), QStringLiteral("A1"), QStringLiteral("B"), QStringLiteral("O"),
         QStringLiteral("O"), QStringLiteral("A1")},
        {9222, QStringLiteral("OSW"), QStringLiteral("A2"), QStringLiteral("C"), QStringLiteral("O"),
         QStringLiteral("P"), QStringLiteral("A2")},
        {9223, QStringLiteral("11"), {}, {}, QStringLiteral("W"), {}, QStringLiteral("EL")},
    };
    const QDateTime wczoraj(kDzis.addDays(-1), QTime(9, 0));
    for (const Case& c : cases) {
        Pacjent(c.pacjent, QStringLiteral("Pacjent%1").arg(c.pacjent),
                QStringLiteral("8001011%1").arg(c.pacjent));
        Wizyta(c.pacjent, kPoradniaA, c.pacjent, wczoraj);
        Db().Exec(
            QStringLiteral("INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU, NR_OSW, "
                           "DOK_UBEZP_TYTUL_UBEZP, DOK_UBEZP_OSW_PDST) VALUES (:p, :d, :t, 17, :ty, :po)"),
            {c.pacjent, wczoraj.addSecs(600), c.test, c.tytul, c.podstawa});
    }
    // Without an answer of its day: a remark, nothing written.
    Pacjent(9224, QStringLiteral("Bezodpowiedzi"), QStringLiteral("80010119224"));
    Wizyta(9224, kPoradniaA, 9224, wczoraj);

    auto okno = Okno();
    okno->SetDzialanie(TWykazEWUS::UzupelnienieWizyt);
    ASSERT_NO_THROW(okno->actDBExecute->Execute())
        << Blad([&] { okno->actDBExecute->Execute(); }).toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.test.toStdString());
        const QString warunek = QStringLiteral(" FROM RUCHPRZYCHODNI WHERE PACJENT = %1").arg(c.pacjent);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DOK_UBEZP_TYP_DOKUM") + warunek).toString(), c.typDokum);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DOK_UBEZP_OSW_TYP") + warunek).toString(), c.oswTyp);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DOK_UBEZP_TYTUL_UBEZP") + warunek).toString(),
                  c.tytulWizyty);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT DOK_UBEZP_OSW_PDST") + warunek).toString(), c.podstawa);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT CAST(DOK_UBEZP_POCZATEK AS DATE)") + warunek).toDate(),
                  wczoraj.date());
    }
    EXPECT_TRUE(Db().Select("SELECT DOK_UBEZP_TYP_DOKUM FROM RUCHPRZYCHODNI WHERE PACJENT = 9224").isNull());
    EXPECT_TRUE(
        okno->Uwagi->toPlainText().contains(QStringLiteral("Bezodpowiedzi Jan --> brak weryfikacji e-WUŚ")));
}

TEST_F(GrupowyEWUSTest, AScheduleRowFirstRunsTodayOnlyWhenItsTimeIsStillAhead) {
    struct Case {
        QTime zapisano;
        bool dzisiaj;
    };
    for (const Case& c : {Case{QTime(9, 0), false}, Case{QTime(6, 0), true}}) {
        clock.Clock().SetNow(QDateTime(kDzis, c.zapisano));
        auto okno = Okno();
        KvnDataSet& h = okno->Harmonogram();
        h.Append();
        h.FieldByName(QStringLiteral("Dzialanie"))
            .SetAsInteger(static_cast<int>(TWykazEWUS::DzisiejsiPrzychodni));
        h.FieldByName(QStringLiteral("Godzina")).SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(7, 0)));
        h.Post();
        EXPECT_EQ(h.FieldByName(QStringLiteral("OstatnioWykonano")).IsNull(), c.dzisiaj);
    }
    auto okno = Okno();
    KvnDataSet& h = okno->Harmonogram();
    h.Append();
    h.FieldByName(QStringLiteral("Godzina")).SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(7, 0)));
    try {
        h.Post();
        FAIL() << "a row without its action must be refused";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), u"Brak kompletu danych");
    }
    h.Cancel();
}

TEST_F(GrupowyEWUSTest, TwoDueRowsRunInOneTickEachWithItsLogBlockAndErrorsAreNotRetried) {
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("ewus.log"));
    clock.Clock().SetNow(QDateTime(kDzis, QTime(6, 0)));
    auto okno = Okno();
    okno->DoLogu->setText(log);
    KvnDataSet& h = okno->Harmonogram();
    for (const QTime godzina : {QTime(7, 0), QTime(7, 5)}) {
        h.Append();
        h.FieldByName(QStringLiteral("Dzialanie"))
            .SetAsInteger(static_cast<int>(TWykazEWUS::DzisiejsiPrzychodni));
        h.FieldByName(QStringLiteral("Godzina")).SetAsDateTime(QDateTime(QDate(1899, 12, 30), godzina));
        h.Post();
    }
    okno->SetBezKomunikatow(false);
    okno->actHarmonogram->Execute();
    ASSERT_TRUE(okno->HRStarted());
    // While started only STOP is available.
    okno->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(okno->actDBExecute->isEnabled());
    EXPECT_FALSE(okno->actKoniec->isEnabled());
    EXPECT_FALSE(okno->actCtrlEnabled->isEnabled());
    EXPECT_TRUE(okno->actHarmonogram->isEnabled());
    EXPECT_EQ(okno->actHarmonogram->text(), u"STOP");

    clock.Clock().SetNow(QDateTime(kDzis, QTime(7, 10)));
    okno->TimerTimer();
    // Nothing to check: each run ends with "Brak danych", a timed remark, and the row is done today.
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString tekst = QString::fromUtf8(f.readAll());
    f.close();
    EXPECT_EQ(tekst.count(QStringLiteral("Brak danych")), 2) << tekst.toStdString();
    EXPECT_EQ(tekst.count(QString(62, u'-')), 1) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("10.06.2026 07:10 > Brak danych"))) << tekst.toStdString();
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());

    clock.Clock().SetNow(QDateTime(kDzis, QTime(9, 0)));
    okno->TimerTimer();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), tekst);
    f.close();
    okno->actHarmonogram->Execute();
    EXPECT_FALSE(okno->HRStarted());
}

// Finished stays are completed one by one: a stay that fails is reported and the next one is done.
TEST_F(GrupowyEWUSTest, FinishedStaysAreCompletedRowByRow) {
    const QDateTime przyjecie(kDzis.addDays(-5), QTime(8, 0));
    const QDateTime wypis(kDzis.addDays(-2), QTime(12, 0));
    // Insured on the first days, not insured from the fourth: more than one entitlement row.
    for (int pobyt : {9301, 9302, 9303})
        ZakonczonyPobyt(pobyt, przyjecie, wypis, {"11", "11", "10", "10"});
    Db().Exec(QStringLiteral(
        "INSERT INTO Uprawnienia (KLUCZ, PACJENT, POBYT, WIZYTA, LP) VALUES (9399, 9303, 9303, 0, 1)"));
    auto okno = UzupelnionePobyty();
    // The error of a row stays in that row and the remarks, the job goes on with the next rows.
    KvnDataSet& w = okno->Wykaz();
    const QString blad = QStringLiteral("Brak kompletu danych eWUŚ / oświadczeń");
    for (int pobyt : {9301, 9302}) {
        ASSERT_TRUE(w.Locate(QStringLiteral("Pobyt"), pobyt));
        EXPECT_EQ(w.FieldByName(QStringLiteral("OpisStatusu")).AsString(), blad);
        EXPECT_EQ(w.FieldByName(QStringLiteral("Blad")).AsString(), u"?");
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = :p", {pobyt}), 0);
        EXPECT_TRUE(okno->Uwagi->toPlainText().contains(QStringLiteral("- Pobyt%1 Jan --> ").arg(pobyt) +
                                                        blad + QStringLiteral(" (05-06-2026")));
    }
    ASSERT_TRUE(w.Locate(QStringLiteral("Pobyt"), 9303));
    EXPECT_TRUE(w.FieldByName(QStringLiteral("OpisStatusu"))
                    .AsString()
                    .startsWith(QStringLiteral("Są już uprawnienia")));
}

// A stay whose generation fails after writing its first entitlement keeps none of them: the row
// goes back to where it began, and the next stay is completed as usual.
TEST_F(GrupowyEWUSTest, AStayWhoseGenerationFailsHalfwayKeepsNoneOfItsEntitlements) {
    const QDateTime przyjecie(kDzis.addDays(-5), QTime(8, 0));
    const QDateTime wypis(kDzis.addDays(-2), QTime(12, 0));
    for (int pobyt : {9311, 9312})
        ZakonczonyPobyt(pobyt, przyjecie, wypis, {"11", "11", "11", "11"});
    Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_UPRAWNIENIE 'Uprawnienie odrzucone'"));
    Db().Exec(QStringLiteral("CREATE TRIGGER T_TEST_UPRAWNIENIE FOR UPRAWNIENIA BEFORE INSERT AS BEGIN IF "
                             "(NEW.POBYT = 9311 AND NEW.LP = 2) THEN EXCEPTION E_TEST_UPRAWNIENIE; END"));
    const auto sprzataj = qScopeGuard([this] {
        Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_UPRAWNIENIE"));
        Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_UPRAWNIENIE"));
    });
    auto okno = UzupelnionePobyty();

    KvnDataSet& w = okno->Wykaz();
    ASSERT_TRUE(w.Locate(QStringLiteral("Pobyt"), 9311));
    EXPECT_EQ(w.FieldByName(QStringLiteral("Blad")).AsString(), u"?");
    EXPECT_TRUE(w.FieldByName(QStringLiteral("OpisStatusu")).AsString().contains(QStringLiteral("odrzucone")))
        << w.FieldByName(QStringLiteral("OpisStatusu")).AsString().toStdString();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = 9311"), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS WHERE PACJENT = 9311 AND NR_OSW IS NOT NULL"),
              0);

    ASSERT_TRUE(w.Locate(QStringLiteral("Pobyt"), 9312));
    EXPECT_TRUE(w.FieldByName(QStringLiteral("OpisStatusu"))
                    .AsString()
                    .startsWith(QStringLiteral("Uprawnienia wygenerowano")))
        << w.FieldByName(QStringLiteral("OpisStatusu")).AsString().toStdString();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM UPRAWNIENIA WHERE POBYT = 9312"), 4);
}

// A scheduled run writes its log and, with the NFZ exchange folder set, every request and answer;
// whether the login is taken or refused, the password is in none of those files.
TEST_F(GrupowyEWUSTest, ThePasswordLandsInNoFileOfAScheduledRun) {
    Pacjent(9211, QStringLiteral("Plikowy"), kPeselUbezpieczony);
    Wizyta(9211, kPoradniaA, 1, QDateTime(kDzis, QTime(8, 0)));
    broker.SetAnswer(kPeselUbezpieczony, QStringLiteral("cwu_ubezpieczony"));
    for (const bool odmowa : {false, true}) {
        SCOPED_TRACE(odmowa ? "login refused" : "login taken");
        Db().Exec(QStringLiteral("DELETE FROM ODPOWIEDZI_EWUS"));
        if (odmowa)
            broker.RefuseLogin();
        QTemporaryDir dir;
        program->IniFile.WriteAsString(QStringLiteral("PROGRAM"), QStringLiteral("KATALOGNFZ"),
                                       dir.filePath(QStringLiteral("nfz")));
        clock.Clock().SetNow(QDateTime(kDzis, QTime(6, 0)));
        auto okno = Okno();
        okno->DoLogu->setText(dir.filePath(QStringLiteral("ewus.log")));
        KvnDataSet& h = okno->Harmonogram();
        h.Append();
        h.FieldByName(QStringLiteral("Dzialanie"))
            .SetAsInteger(static_cast<int>(TWykazEWUS::DzisiejsiPrzychodni));
        h.FieldByName(QStringLiteral("Godzina")).SetAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(7, 0)));
        h.Post();
        okno->SetBezKomunikatow(false);
        okno->actHarmonogram->Execute();
        clock.Clock().SetNow(QDateTime(kDzis, QTime(7, 1)));
        okno->TimerTimer();
        okno->actHarmonogram->Execute();

        int pliki = 0;
        bool logowanie = false;
        QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
            const QByteArray tekst = f.readAll();
            ++pliki;
            logowanie = logowanie || tekst.contains("login>");
            EXPECT_FALSE(tekst.contains("tajne-haslo")) << f.fileName().toStdString();
        }
        // The log and the login's request and answer at least: the check above saw them.
        EXPECT_GE(pliki, 3);
        EXPECT_TRUE(logowanie);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM ODPOWIEDZI_EWUS WHERE PACJENT = 9211"), odmowa ? 0 : 1);
    }
}

// A visit or refused stay whose save is refused keeps nothing of it and shows the refusal, while
// the next row of the same job is completed and kept.
TEST_F(GrupowyEWUSTest, ARefusedVisitOrRefusalSaveIsTakenBackAloneAndTheNextRowIsKept) {
    struct Case {
        TWykazEWUS dzialanie;
        const char* tabela;
        const char* klucz;
        int odrzucony, przyjety;
    };
    const QDateTime wczoraj(kDzis.addDays(-1), QTime(9, 0));
    for (const Case& c : {Case{TWykazEWUS::UzupelnienieWizyt, "RUCHPRZYCHODNI", "PACJENT", 9231, 9232},
                          Case{TWykazEWUS::UzupelnienieOdmow, "POBYTY", "KLUCZ", 9331, 9332}}) {
        SCOPED_TRACE(c.tabela);
        for (int klucz : {c.odrzucony, c.przyjety}) {
            Pacjent(klucz, QStringLiteral("Pacjent%1").arg(klucz), QStringLiteral("8001011%1").arg(klucz));
            if (c.dzialanie == TWykazEWUS::UzupelnienieWizyt)
                Wizyta(klucz, kPoradniaA, klucz, wczoraj);
            else
                Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA, "
                                         "ZGL_ROK, DOK_UBEZP_TYP_INSTYTUCJI) VALUES (:k, :p, 'D', :z, :d, "
                                         "2026, 'N')"),
                          {klucz, klucz, kPoradniaA, wczoraj});
            Db().Exec(QStringLiteral(
                          "INSERT INTO ODPOWIEDZI_EWUS (PACJENT, DATA_CWU, TEST_CWU) VALUES (:p, :d, '11')"),
                      {klucz, wczoraj.addSecs(600)});
        }
        Db().Exec(QStringLiteral("CREATE EXCEPTION E_TEST_WIERSZ 'Zapis odrzucony'"));
        Db().Exec(
            QStringLiteral("CREATE TRIGGER T_TEST_WIERSZ FOR %1 BEFORE UPDATE AS BEGIN IF (NEW.%2 = %3) "
                           "THEN EXCEPTION E_TEST_WIERSZ; END")
                .arg(QLatin1String(c.tabela), QLatin1String(c.klucz))
                .arg(c.odrzucony));
        const auto sprzataj = qScopeGuard([this] {
            Db().Exec(QStringLiteral("DROP TRIGGER T_TEST_WIERSZ"));
            Db().Exec(QStringLiteral("DROP EXCEPTION E_TEST_WIERSZ"));
        });
        auto okno = Okno();
        okno->SetDzialanie(c.dzialanie);
        ASSERT_NO_THROW(okno->actDBExecute->Execute())
            << Blad([&] { okno->actDBExecute->Execute(); }).toStdString();

        KvnDataSet& w = okno->Wykaz();
        ASSERT_TRUE(w.Locate(QStringLiteral("Pacjent"), c.odrzucony));
        EXPECT_EQ(w.FieldByName(QStringLiteral("Blad")).AsString(), u"?");
        EXPECT_TRUE(
            w.FieldByName(QStringLiteral("OpisStatusu")).AsString().contains(QStringLiteral("odrzucony")))
            << w.FieldByName(QStringLiteral("OpisStatusu")).AsString().toStdString();
        const QString dokument = QStringLiteral("SELECT DOK_UBEZP_TYP_DOKUM FROM %1 WHERE %2 = ")
                                     .arg(QLatin1String(c.tabela), QLatin1String(c.klucz));
        EXPECT_TRUE(Db().Select(dokument + QString::number(c.odrzucony)).toString().trimmed().isEmpty());
        EXPECT_EQ(Db().Select(dokument + QString::number(c.przyjety)).toString(), u"W");
        ASSERT_TRUE(w.Locate(QStringLiteral("Pacjent"), c.przyjety));
        EXPECT_TRUE(w.FieldByName(QStringLiteral("Blad")).AsString().isEmpty());
    }
}

} // namespace
