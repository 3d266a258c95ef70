#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnFuncPeriods.h"
#include "helpers/ewus/dmSAOAP_NFZ.h"
#include "helpers/windows/gOswiadczeniePacjenta.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/Pesel.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeNfzBroker.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kInstalacja = 801;
constexpr int kZaklad = 802;

using KvnTestPesel::Pesel;

class PacjenciEwusTest : public SysdbaSessionTest {
protected:
    PacjenciEwusTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Instalacje_NFZ (KLUCZ, ODDZIAL, KOD_SWIADCZ) VALUES (:k, '07', '')"),
            {kInstalacja});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, INSTALACJA_NFZ) "
                                      "VALUES (:k, 'Poradnia ogólna', 'P', :i)"),
                       {kZaklad, kInstalacja});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        program->IniFile.ReadFromString(broker.SettingsText(), aplmAdd);
        for (QString* tekst : {&EWUSNazwisko, &EWUSImie, &EWUSOznRec, &EWUSOdpowiedz, &EWUSInformacje})
            tekst->clear();
    }

    int NowyPacjent(const QString& nazwisko, const QString& pesel, const QString& plec = QStringLiteral("M"),
                    const QVariantList& reszta = {}) {
        const int klucz = ++m_pacjenci;
        Db().Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, UBEZPIECZYCIEL, "
                           "DATAURODZENIA, UBEZPWAZNOSC, UWAGI) VALUES (:k, :n, 'Jan', :p, :plec, :u, :ur, "
                           ":w, :uw)"),
            QVariantList{klucz, nazwisko, pesel.isEmpty() ? QVariant() : QVariant(pesel), plec} +
                (reszta.isEmpty() ? QVariantList{QVariant(), QVariant(), QVariant(), QVariant()} : reszta));
        return klucz;
    }

    QVariant Status(int pacjent, const char* kolumna) {
        return Db().Select(
            QStringLiteral("SELECT %1 FROM Pacjenci WHERE KLUCZ = :k").arg(QLatin1String(kolumna)),
            {pacjent});
    }

    int Odpowiedzi(int pacjent) {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Odpowiedzi_ewus WHERE PACJENT = :p"),
                          {pacjent});
    }

    FakeNfzBroker broker;
    KvnInteractionScope interaction;
    KvnClockScope clock{QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    static inline int m_pacjenci = 900;
};

TEST_F(PacjenciEwusTest, ACheckShowsWhatTheAnswerCarriesAndStoresIt) {
    struct Case {
        const char* odpowiedz;
        bool komunikaty;
        QString test;
        QStringList komunikatyPokazane;
    };
    const QString pesel = Pesel(QDate(1944, 5, 14), 145);
    const std::vector<Case> cases = {
        // Insured, without messages: only the additional information.
        {"cwu_ubezpieczony",
         false,
         QStringLiteral("11"),
         {QStringLiteral(
             "ŻÓŁTOWSKA-ŚLĄSKA ŁUCJA\n\rI - Pacjent posiada ważne ubezpieczenie; W - Dane z deklaracji & "
             "zgłoszenia")}},
        // Insured and in quarantine: the quarantine note instead of the information.
        {"cwu_kwarantanna",
         false,
         QStringLiteral("11"),
         {QStringLiteral("NOWAK JAN\n\rKWARANTANNA do 25 ") + PeriodMonthName(3)}},
        // With messages the status comes first.
        {"cwu_kwarantanna",
         true,
         QStringLiteral("11"),
         {QStringLiteral("[KW:2503]NOWAK JAN\n\rubezpieczenie potwierdzone"),
          QStringLiteral("NOWAK JAN\n\rKWARANTANNA do 25 ") + PeriodMonthName(3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.odpowiedz);
        interaction.Script().Clear();
        broker.SetAnswer(pesel, QString::fromLatin1(c.odpowiedz));
        const int pacjent = NowyPacjent(QStringLiteral("Kowalski"), pesel);
        TobjDaneWizyty obj;
        obj.SetZaklad(kZaklad);
        obj.dmPacjenci()->SetKluczPacjenta(pacjent);
        obj.dmPacjenci()->WeryfikacjaEWUS(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QString(),
                                          c.komunikaty);
        EXPECT_EQ(interaction.Script().Messages(), c.komunikatyPokazane);
        EXPECT_EQ(Status(pacjent, "TEST_CWU").toString().trimmed(), c.test);
        EXPECT_EQ(Status(pacjent, "DATA_CWU").toDateTime(), clock.Clock().Now());
        EXPECT_EQ(Odpowiedzi(pacjent), 1);
        EXPECT_TRUE(
            Db().Select(QStringLiteral("SELECT DANE FROM Odpowiedzi_ewus WHERE PACJENT = :p"), {pacjent})
                .toString()
                .contains(QStringLiteral("status_cwu_odp")));
    }
    EXPECT_EQ(broker.Errors(), QStringList());
}

TEST_F(PacjenciEwusTest, AFaultIsShownAndNothingIsStored) {
    const QString pesel = Pesel(QDate(1980, 2, 3), 231);
    broker.SetAnswer(pesel, QStringLiteral("cwu_fault"));
    const int pacjent = NowyPacjent(QStringLiteral("Zając"), pesel);
    TobjDaneWizyty obj;
    obj.SetZaklad(kZaklad);
    obj.dmPacjenci()->SetKluczPacjenta(pacjent);
    EXPECT_NO_THROW(obj.dmPacjenci()->WeryfikacjaEWUS(QStringLiteral("jkowalski"), QStringLiteral("tajne"),
                                                      QString(), true));
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().first().startsWith(
        QStringLiteral("System e-WUŚ sygnalizuje błąd\n\r\n\r")));
    EXPECT_TRUE(Status(pacjent, "TEST_CWU").isNull());
    EXPECT_EQ(Odpowiedzi(pacjent), 0);
}

TEST_F(PacjenciEwusTest, AChildWithoutPeselIsCheckedUnderTheInsuringPatients) {
    const QString peselRodzica = Pesel(QDate(1975, 6, 7), 512);
    broker.SetAnswer(peselRodzica, QStringLiteral("cwu_ubezpieczony"));
    const int rodzic = NowyPacjent(QStringLiteral("Wiśniewska"), peselRodzica, QStringLiteral("K"));
    const int dziecko = NowyPacjent(QStringLiteral("Wiśniewski"), QString(), QStringLiteral("M"),
                                    {rodzic, QDate(2026, 2, 1), QVariant(), QVariant()});
    TobjDaneWizyty obj;
    obj.SetZaklad(kZaklad);
    obj.dmPacjenci()->SetKluczPacjenta(dziecko);
    obj.dmPacjenci()->WeryfikacjaEWUS(QStringLiteral("jkowalski"), QStringLiteral("tajne"), QString(), false);
    const QByteArrayList zapytania = broker.Requests(QStringLiteral("executeService"));
    ASSERT_EQ(zapytania.size(), 1);
    EXPECT_TRUE(zapytania.first().contains(peselRodzica.toLatin1()));
    EXPECT_EQ(Status(dziecko, "TEST_CWU").toString().trimmed(), QStringLiteral("11"));
    EXPECT_TRUE(Status(rodzic, "TEST_CWU").isNull());
}

TEST_F(PacjenciEwusTest, StatementsMoveTheStatusOnlyForwardAndGoOnlyWhenUnused) {
    const int pacjent = NowyPacjent(QStringLiteral("Lis"), Pesel(QDate(1960, 1, 2), 311));
    TdmPacjenci dm;
    dm.SetKluczPacjenta(pacjent);
    const auto oswiadczenie = [&dm](const QDate& dzien, const char* typ) {
        OswiadczenieData = dzien;
        OswiadczeniePodstawa = QStringLiteral("5");
        OswiadczenieTytul = QStringLiteral("BU");
        OswiadczenieTelefonicznie = false;
        dm.OswiadczeniePacjenta(QString::fromLatin1(typ));
    };
    const auto status = [&] {
        return Status(pacjent, "TEST_CWU").toString().trimmed() + u'@' +
               Status(pacjent, "DATA_CWU").toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    };
    const auto naOstatnim = [&dm] {
        dm.PodlaczTelefonyPacjenta();
        dm.Odpowiedzi_EWUS()->Last();
    };

    oswiadczenie(QDate(2026, 2, 10), "OSW");
    EXPECT_EQ(status(), QStringLiteral("OSW@2026-02-10"));
    // A second statement for that day is refused.
    try {
        oswiadczenie(QDate(2026, 2, 10), "OSO");
        ADD_FAILURE() << "two statements for one day";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Jest już oswiadczenie na wskazany dzień"));
    }
    EXPECT_EQ(Odpowiedzi(pacjent), 1);
    // An older statement is stored and leaves the status.
    oswiadczenie(QDate(2026, 2, 5), "OSO");
    EXPECT_EQ(Odpowiedzi(pacjent), 2);
    EXPECT_EQ(status(), QStringLiteral("OSW@2026-02-10"));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT TELEFONICZNIE FROM Odpowiedzi_ewus WHERE PACJENT = :p AND "
                                         "TEST_CWU = 'OSO'"),
                          {pacjent})
                  .toString(),
              QStringLiteral("N"));

    // A statement that a clinic visit rests on stays.
    const int numer = Db().Count(
        QStringLiteral("SELECT NR_OSW FROM Odpowiedzi_ewus WHERE PACJENT = :p AND TEST_CWU = 'OSW'"),
        {pacjent});
    Db().Exec(QStringLiteral(
                  "INSERT INTO RuchPrzychodni (KLUCZ, PACJENT, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_DATA_WYST, "
                  "DOK_UBEZP_NUMER) VALUES (:k, :p, 'O', '2026-02-10', :n)"),
              {90001, pacjent, QString::number(numer)});
    naOstatnim();
    try {
        dm.UsunOswiadczenie();
        ADD_FAILURE() << "deleted a statement in use";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Oświadczenie jest przypisane do wizyty w gabinecie"));
    }
    EXPECT_EQ(Odpowiedzi(pacjent), 2);

    // Freed, the status statement goes and the newest remaining answer takes its place...
    Db().Exec(QStringLiteral("DELETE FROM RuchPrzychodni WHERE KLUCZ = 90001"));
    naOstatnim();
    dm.UsunOswiadczenie();
    EXPECT_EQ(Odpowiedzi(pacjent), 1);
    EXPECT_EQ(status(), QStringLiteral("OSO@2026-02-05"));
    // ...and when the only statement goes, the status is cleared.
    naOstatnim();
    dm.UsunOswiadczenie();
    EXPECT_EQ(Odpowiedzi(pacjent), 0);
    EXPECT_TRUE(Status(pacjent, "TEST_CWU").isNull());
    EXPECT_TRUE(Status(pacjent, "DATA_CWU").isNull());
}

TEST_F(PacjenciEwusTest, TheAnswerFilterKeepsConfirmationsOfTheStayDays) {
    const int pacjent = NowyPacjent(QStringLiteral("Sowa"), Pesel(QDate(1970, 3, 4), 411));
    struct Case {
        QDateTime data;
        const char* test;
        bool przyjeta;
    };
    const std::vector<Case> cases = {
        {QDateTime(QDate(2026, 5, 9), QTime(12, 0)), "11", false},
        // Its day begins before the admission hour.
        {QDateTime(QDate(2026, 5, 10), QTime(9, 0)), "11", false},
        {QDateTime(QDate(2026, 5, 11), QTime(0, 0)), "OSW", true},
        {QDateTime(QDate(2026, 5, 12), QTime(8, 0)), "10", false},
        {QDateTime(QDate(2026, 5, 13), QTime(0, 0)), "OSO", true},
        {QDateTime(QDate(2026, 5, 15), QTime(7, 30)), "0", false},
        // Its day begins before the discharge hour.
        {QDateTime(QDate(2026, 5, 20), QTime(18, 0)), "11", true},
        {QDateTime(QDate(2026, 5, 21), QTime(8, 0)), "11", false},
    };
    QStringList przyjete;
    for (const Case& c : cases) {
        Db().Exec(
            QStringLiteral("INSERT INTO Odpowiedzi_ewus (PACJENT, DATA_CWU, TEST_CWU) VALUES (:p, :d, :t)"),
            {pacjent, c.data, QString::fromLatin1(c.test)});
        if (c.przyjeta)
            przyjete << c.data.toString(Qt::ISODate);
    }
    TdmPacjenci dm;
    dm.SetKluczPacjenta(pacjent);
    dm.PodlaczTelefonyPacjenta();
    TKvnClientDataSet& odp = *dm.Odpowiedzi_EWUS();
    const auto widoczne = [&odp] {
        QStringList daty;
        for (odp.First(); !odp.Eof(); odp.Next())
            daty << odp.FieldByName(QStringLiteral("DATA_CWU")).AsDateTime().toString(Qt::ISODate);
        return daty;
    };
    dm.FiltrowanieEwus(QDateTime(QDate(2026, 5, 10), QTime(10, 0)),
                       QDateTime(QDate(2026, 5, 20), QTime(12, 0)));
    EXPECT_EQ(widoczne(), przyjete);
    // No valid period (discharge before admission, or none at all) shows every answer.
    dm.FiltrowanieEwus(QDateTime(QDate(2026, 5, 20), QTime(12, 0)),
                       QDateTime(QDate(2026, 5, 10), QTime(10, 0)));
    EXPECT_EQ(widoczne().size(), qsizetype(cases.size()));
    dm.FiltrowanieEwus(QDateTime(), QDateTime());
    EXPECT_EQ(widoczne().size(), qsizetype(cases.size()));
}

TEST_F(PacjenciEwusTest, PatientWarningsByCase) {
    program->Variables.WriteAsBoolean(QStringLiteral("Firma"), QStringLiteral("POZ"), true);
    const QDate dzis = clock.Clock().Now().date();
    struct Case {
        const char* opis;
        QString plec;
        QDate urodzony;
        QString deklaracje; // the lists declared: L doctor, P nurse, O midwife, S school
        QVariant waznosc;
        QString uwagi;
        bool zlyPesel;
        QString oczekiwane;
    };
    const QDate dorosly(1980, 4, 5);
    const std::vector<Case> cases = {
        {"a man with doctor and nurse", "M", dorosly, "LP", {}, {}, false, {}},
        {"a woman with doctor and nurse",
         "K",
         dorosly,
         "LP",
         {},
         {},
         false,
         QStringLiteral("BRAK KOMPLETU DEKLARACJI")},
        {"a woman with a school declaration", "K", dorosly, "S", {}, {}, false, {}},
        {"nobody declared", "M", dorosly, "", {}, {}, false, QStringLiteral("BRAK DEKLARACJI")},
        {"a man without a nurse",
         "M",
         dorosly,
         "LO",
         {},
         {},
         false,
         QStringLiteral("BRAK KOMPLETU DEKLARACJI")},
        // Two calendar months old (59 days): no longer an infant.
        {"a boy of two months", "M", dzis.addMonths(-2), "LP", {}, {}, false, {}},
        {"a boy a day short of two months",
         "M",
         dzis.addMonths(-2).addDays(1),
         "LP",
         {},
         {},
         false,
         QStringLiteral("BRAK KOMPLETU DEKLARACJI")},
        {"insurance ending today",
         "M",
         dorosly,
         "LP",
         dzis,
         {},
         false,
         QStringLiteral("MINĘŁA WAŻNOŚĆ UBEZPIECZENIA")},
        {"insurance ending in 14 days",
         "M",
         dorosly,
         "LP",
         dzis.addDays(14),
         {},
         false,
         QStringLiteral("UBEZPIECZENIE STRACI WAŻNOŚĆ ZA DNI 14")},
        {"insurance ending in 15 days", "M", dorosly, "LP", dzis.addDays(15), {}, false, {}},
        {"remarks and a wrong PESEL",
         "K",
         dorosly,
         "",
         {},
         QStringLiteral(" uczulenie "),
         true,
         QStringLiteral("BRAK DEKLARACJI, BŁĘDNY PESEL, SĄ UWAGI DO PACJENTA")},
    };
    int seria = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        QString pesel = Pesel(c.urodzony, ++seria);
        if (c.zlyPesel)
            pesel[10] = QChar(u'0' + (pesel.at(10).digitValue() + 1) % 10);
        const int pacjent = NowyPacjent(
            QStringLiteral("Przypadek"), pesel, c.plec,
            {QVariant(), c.urodzony, c.waznosc, c.uwagi.isEmpty() ? QVariant() : QVariant(c.uwagi)});
        for (const QChar lista : c.deklaracje)
            Db().Exec(QStringLiteral("INSERT INTO DeklaracjeNFZ (KLUCZ, PACJENT, LISTA, POCZATEK) "
                                     "VALUES (:k, :p, :l, '2020-01-01')"),
                      {pacjent * 10 + int(c.deklaracje.indexOf(lista)), pacjent, QString(lista)});
        // As the clinic windows open the patient of the visit-data object.
        TobjDaneWizyty obj;
        TdmPacjenci& dm = *obj.dmPacjenci();
        dm.Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("DODSTAN"),
                                                              QStringLiteral("PRZYCHODNIA"), true);
        dm.SetKluczPacjenta(pacjent);
        EXPECT_EQ(dm.KompletUwagPacjenta(), c.oczekiwane);
    }
    TdmPacjenci pusty;
    EXPECT_EQ(pusty.KompletUwagPacjenta(), QString());
}

} // namespace
