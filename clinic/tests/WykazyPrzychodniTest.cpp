#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kPoradnia = 8601;
constexpr int kInnaPoradnia = 8602;
constexpr int kDorosly = 8611;
constexpr int kNiemowle = 8612;
constexpr int kDziecko = 8613;
constexpr int kLekarz = 8631;
constexpr int kProcedura = 8641;
constexpr int kSwiadczenie = 8661;
constexpr int kIdNfz = 860000;

int Pobyt(int pacjent) {
    return pacjent + 10;
}

// Visits of three patients; 1 and 2 at the same moment, 3 a later one of the same patient, 5 of
// the year before. The adult's visits have a public payer; 3 carries an NFZ test code.
struct Wizyta {
    int id;
    int pacjent;
    int zaklad;
    const char* data;
    const char* platnik;
    const char* bledy;
};

const Wizyta kWizyty[] = {
    {1, kDorosly, kPoradnia, "2026-03-02 10:00", "N", nullptr},
    {2, kDorosly, kPoradnia, "2026-03-02 10:00", "N", nullptr},
    {3, kDorosly, kPoradnia, "2026-04-10 09:00", "N", "0123;0456"},
    {4, kNiemowle, kPoradnia, "2026-03-15 16:00", nullptr, nullptr},
    {5, kDziecko, kPoradnia, "2025-11-20 08:00", nullptr, nullptr},
    {6, kDziecko, kInnaPoradnia, "2026-03-20 08:00", nullptr, nullptr},
};

class WykazyPrzychodniTest : public SysdbaSessionTest {
protected:
    WykazyPrzychodniTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (int zaklad : {kPoradnia, kInnaPoradnia})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia', 'P')"),
                {zaklad});
        database->Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Żak', 'Ewa')"),
                       {kLekarz});
        for (auto [pacjent, urodzony] :
             {std::pair{kDorosly, "1980-05-01"}, std::pair{kNiemowle, "2025-09-01"},
              std::pair{kDziecko, "2024-01-10"}}) {
            database->Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, DATAURODZENIA) "
                                          "VALUES (:k, 'Nowak', 'Anna', :u)"),
                           {pacjent, QString::fromLatin1(urodzony)});
            database->Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'A')"),
                           {Pobyt(pacjent), pacjent});
        }
        for (const Wizyta& w : kWizyty)
            database->Exec(
                QStringLiteral(
                    "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, "
                    "PRZ_OSOBA, DOK_UBEZP_TYP_INSTYTUCJI, BLEDY_NFZ, NUMER) "
                    "VALUES (:id, :pc, :pb, :z, :w, :d, :o, :t, :b, :n)"),
                {kIdNfz + w.id, w.pacjent, Pobyt(w.pacjent), w.zaklad, w.id, QString::fromLatin1(w.data),
                 kLekarz, w.platnik ? QVariant(QString::fromLatin1(w.platnik)) : QVariant(),
                 w.bledy ? QVariant(QString::fromLatin1(w.bledy)) : QVariant(), w.id});
        // Visit 2 was changed after it was sent, 3 sent after its last change; 1 never sent.
        const QString wyslana = QStringLiteral(
            "INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, OSTATNIA_ZMIANA, OSTATNIO_WYSLANE) "
            "VALUES (:k, :pc, :pb, :w, 'A', :zm, :wys)");
        database->Exec(wyslana, {8671, kDorosly, Pobyt(kDorosly), 2, QStringLiteral("2026-03-04 10:00"),
                                 QStringLiteral("2026-03-03 10:00")});
        database->Exec(wyslana, {8672, kDorosly, Pobyt(kDorosly), 3, QStringLiteral("2026-04-10 10:00"),
                                 QStringLiteral("2026-04-11 10:00")});
        database->Exec(
            QStringLiteral("INSERT INTO Bledy_portalu (POBYT, WIZYTA, SWIAD_PAC) VALUES (:p, 3, 0)"),
            {Pobyt(kDorosly)});
        // A procedure of visit 1, and one done at visit 2 that was assigned to visit 3.
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA) VALUES (:k, 'Konsultacja')"),
                       {kProcedura});
        const QString historia = QStringLiteral(
            "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DATA, OSOBA, "
            "UWAGI) VALUES (:k, :pc, :pb, :w, :z, :pr, :d, :o, :u)");
        database->Exec(historia, {8651, kDorosly, Pobyt(kDorosly), 1, kPoradnia, kProcedura,
                                  QStringLiteral("2026-03-02 10:10"), kLekarz, QStringLiteral("H1")});
        database->Exec(historia, {8652, kDorosly, Pobyt(kDorosly), 2, kPoradnia, kProcedura,
                                  QStringLiteral("2026-03-02 10:20"), kLekarz, QStringLiteral("H2")});
        database->Exec(
            QStringLiteral("INSERT INTO JGP_AOS_OBCE_PROCEDURY (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, "
                           "HISTORIA) VALUES (8653, :pc, :pb, 3, :z, 8652)"),
            {kDorosly, Pobyt(kDorosly), kPoradnia});
        // A service of visit 4.
        database->Exec(QStringLiteral("INSERT INTO Swiadczenia (KLUCZ, SYMBOL) VALUES (:k, 'W01')"),
                       {kSwiadczenie});
        database->Exec(
            QStringLiteral("INSERT INTO Swiadczenia_pacjenta (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, "
                           "SWIADCZENIE, ILOSC, DATA_DO) VALUES (8662, :pc, :pb, 4, :z, :s, 1, "
                           "'2026-03-15')"),
            {kNiemowle, Pobyt(kNiemowle), kPoradnia, kSwiadczenie});
    }

    // The visits of the rows by their number in the table above, in the rows' order.
    static QList<int> Wizyty(KvnDataSet& d) {
        QList<int> wizyty;
        for (d.First(); !d.Eof(); d.Next())
            wizyty << d.FieldByName(QStringLiteral("ID_NFZ")).AsInteger() - kIdNfz;
        return wizyty;
    }

    // A request of the state with the named values set by the caller.
    using Ustaw = std::function<void(TKvnOpenDataObject&)>;
    static void Wartosc(TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
        o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
    }

    // Every request runs on a fixed day: "this year" is 2026.
    KvnClockScope zegar{QDateTime(QDate(2026, 6, 10), QTime(12, 0))};
};

TEST_F(WykazyPrzychodniTest, TheVisitListOfARequestKeepsTheVisitsItsValuesAskFor) {
    const QDateTime marzec2(QDate(2026, 3, 2), QTime(14, 0));
    const QDateTime marzec15(QDate(2026, 3, 15), QTime(8, 0));
    const struct {
        const char* what;
        const char* stan;
        Ustaw ustaw;
        QList<int> wizyty;
    } cases[] = {
        {"no dates and no year: the current year", "ZESTAWIENIAGABINETU", [](auto&) {}, {1, 2, 4, 3}},
        {"a month: exactly that month",
         "ZESTAWIENIAGABINETU",
         [](auto& o) {
             Wartosc(o, "rok", 2026);
             Wartosc(o, "miesiac", 3);
         },
         {1, 2, 4}},
        {"the year before", "ZESTAWIENIAGABINETU", [](auto& o) { Wartosc(o, "rok", 2025); }, {5}},
        {"days, both ends whole",
         "ZESTAWIENIAGABINETU",
         [&](auto& o) {
             Wartosc(o, "data_pocz", marzec2);
             Wartosc(o, "data_kon", marzec15);
         },
         {1, 2, 4}},
        {"first visits: a same-time second one too",
         "ZESTAWIENIAGABINETU",
         [](auto& o) { Wartosc(o, "KtoraWizyta", 1); },
         {1, 2, 4}},
        {"repeat visits", "ZESTAWIENIAGABINETU", [](auto& o) { Wartosc(o, "KtoraWizyta", 2); }, {3}},
        {"infants: 0 to 12 months at the visit",
         "ZESTAWIENIAGABINETU",
         [](auto& o) {
             Wartosc(o, "WiekWCzasieWizyty", true);
             Wartosc(o, "WiekMiesiace", true);
             Wartosc(o, "WiekOd", 0);
             Wartosc(o, "WiekDo", 12);
         },
         {4}},
        {"an NFZ test code",
         "ZESTAWIENIAGABINETU",
         [](auto& o) {
             Wartosc(o, "UwzgledniajBledyNFZ", true);
             Wartosc(o, "ListaBledowNFZ", QStringLiteral("456;"));
         },
         {3}},
        {"status 1: never sent and changed after sending",
         "EKSPORTNFZ",
         [](auto& o) { Wartosc(o, "NumerStatusuWizyty", 1); },
         {1, 2}},
        {"status 4: portal errors", "EKSPORTNFZ", [](auto& o) { Wartosc(o, "NumerStatusuWizyty", 4); }, {3}},
        {"a list of NFZ identifiers",
         "EKSPORTNFZ",
         [](auto& o) {
             Wartosc(o, "IdentyfikatoryZestawuNFZ", QStringLiteral("%1, %2").arg(kIdNfz + 1).arg(kIdNfz + 3));
         },
         {1, 3}},
        {"the office's day",
         "POBYTYGABINETU",
         [&](auto& o) { Wartosc(o, "DataRejestracji", marzec2); },
         {1, 2}},
        {"a patient's visits", "POBYTYPACJENTA", [](auto& o) { Wartosc(o, "pacjent", kDorosly); }, {1, 2, 3}},
        {"the caller's condition with its value",
         "",
         [](auto& o) {
             Wartosc(o, "Sql", QStringLiteral("RP.Wizyta = :w"));
             Wartosc(o, "SqlParams", QStringLiteral("3\n"));
         },
         {3}},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        TKvnOpenDataObject o;
        o.SetState(QString::fromLatin1(c.stan));
        if (QString::fromLatin1(c.stan) != u"POBYTYPACJENTA")
            Wartosc(o, "zaklad", kPoradnia);
        c.ustaw(o);
        dm.WykazRuchuPrzychodniOtworz(o);
        ASSERT_TRUE(dm.WykazRuchuPrzychodni()->Active()) << c.what;
        EXPECT_EQ(Wizyty(*dm.WykazRuchuPrzychodni()), c.wizyty) << c.what;
    }
}

TEST_F(WykazyPrzychodniTest,
       ARequestWithValuesThatAreNotWhatTheyClaimIsRefusedAndOneAskingNothingOpensNothing) {
    const struct {
        const char* what;
        Ustaw ustaw;
        const char* komunikat;
    } cases[] = {
        {"an identifier list with SQL",
         [](auto& o) { Wartosc(o, "IdentyfikatoryZestawuNFZ", QStringLiteral("1,2;DROP")); },
         "Błędny identyfikator zestawu NFZ : 1,2;DROP"},
        {"an NFZ code with a quote",
         [](auto& o) {
             Wartosc(o, "UwzgledniajBledyNFZ", true);
             Wartosc(o, "ListaBledowNFZ", QStringLiteral("0123;1' OR '1'='1"));
         },
         "Błędny kod testu NFZ : 1' OR '1'='1"},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ZESTAWIENIAGABINETU"));
        Wartosc(o, "UwzgledniacNFZ", true);
        c.ustaw(o);
        try {
            dm.WykazRuchuPrzychodniOtworz(o);
            ADD_FAILURE() << c.what << " was accepted";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.komunikat)) << c.what;
        }
        EXPECT_FALSE(dm.WykazRuchuPrzychodni()->Active()) << c.what;
    }

    TdmRuchPrzychodni dm;
    TKvnOpenDataObject nic;
    nic.SetState(QStringLiteral("POBYTYPACJENTA"));
    dm.WykazRuchuPrzychodniOtworz(nic);
    EXPECT_FALSE(dm.WykazRuchuPrzychodni()->Active());
    dm.RuchPrzychodniIProceduryOtworz(nic);
    EXPECT_FALSE(dm.RuchPrzychodniIProcedury()->Active());
    dm.RuchPrzychodniISwiadczeniaOtworz(nic);
    EXPECT_FALSE(dm.RuchPrzychodniISwiadczenia()->Active());
}

TEST_F(WykazyPrzychodniTest, TheCallersConditionIsReadAndNeverWrites) {
    Db().Exec(QStringLiteral("CREATE OR ALTER PROCEDURE KVN_TEST_ZAPIS RETURNS (N INTEGER) AS BEGIN "
                             "INSERT INTO Bledy_portalu (POBYT, WIZYTA, SWIAD_PAC) VALUES (1, 1, 1); N = 1; "
                             "SUSPEND; END"));
    const int przed = Db().Count(QStringLiteral("SELECT COUNT(*) FROM Bledy_portalu"));
    TdmRuchPrzychodni dm;
    TKvnOpenDataObject o;
    Wartosc(o, "zaklad", kPoradnia);
    Wartosc(o, "Sql", QStringLiteral("(SELECT MAX(N) FROM KVN_TEST_ZAPIS) = 1"));
    EXPECT_ANY_THROW(dm.WykazRuchuPrzychodniOtworz(o));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Bledy_portalu")), przed);
}

TEST_F(WykazyPrzychodniTest, TheProcedureStatementsListEachProcedureUnderItsVisit) {
    // Rows as visit and procedure; the plain shape lists a procedure under the visit it was done
    // at, the joined one under the visit it was assigned to.
    const auto wiersze = [](KvnDataSet& d) {
        QStringList w;
        for (d.First(); !d.Eof(); d.Next())
            w << QStringLiteral("%1:%2")
                     .arg(d.FieldByName(QStringLiteral("ID_NFZ")).AsInteger() - kIdNfz)
                     .arg(d.FieldByName(QStringLiteral("UwagiHistorii")).AsString().trimmed());
        return w;
    };
    const struct {
        const char* what;
        bool zlaczone;
        QStringList wiersze;
    } cases[] = {
        {"plain", false, {QStringLiteral("1:H1"), QStringLiteral("2:H2")}},
        {"joined", true, {QStringLiteral("1:H1"), QStringLiteral("3:H2")}},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ZESTAWIENIAGABINETU"));
        Wartosc(o, "zaklad", kPoradnia);
        Wartosc(o, "DolaczajProceduryZlecone", c.zlaczone);
        Wartosc(o, "OkresWgWizyty", c.zlaczone);
        dm.RuchPrzychodniIProceduryOtworz(o);
        EXPECT_EQ(wiersze(*dm.RuchPrzychodniIProcedury()), c.wiersze) << c.what;
    }
}

TEST_F(WykazyPrzychodniTest, TheServiceStatementListsEachServiceOfAVisit) {
    TdmRuchPrzychodni dm;
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("ZESTAWIENIAGABINETU"));
    Wartosc(o, "zaklad", kPoradnia);
    Wartosc(o, "WskaznikAnulowania", 1);
    dm.RuchPrzychodniISwiadczeniaOtworz(o);
    KvnDataSet& d = *dm.RuchPrzychodniISwiadczenia();
    EXPECT_EQ(Wizyty(d), QList<int>{4});
    EXPECT_EQ(d.FieldByName(QStringLiteral("SYMBOL")).AsString().trimmed(), u"W01");
}

// A visit's NFZ status, its signature and the problems of NFZ's confirmation; the list's portal
// and answer errors.
TEST_F(WykazyPrzychodniTest, AConfirmedAndSignedVisitShowsBothItsSignatureAndTheProblemsNfzFound) {
    constexpr int kPacjent = 8615;
    constexpr int kZaklad = 8604;
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia NFZ', 'P')"),
              {kZaklad});
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Lis', 'Jan')"),
              {kPacjent});
    Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'A')"),
              {Pobyt(kPacjent), kPacjent});
    const QString wizyta = QStringLiteral(
        "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, PRZ_OSOBA, "
        "DOK_UBEZP_TYP_INSTYTUCJI, NUMER) VALUES (:id, :pc, :pb, :z, :w, '2026-03-02 10:00', :o, 'N', :n)");
    for (int w : {1, 2})
        Db().Exec(wizyta, {kIdNfz + 100 + w, kPacjent, Pobyt(kPacjent), kZaklad, w, kLekarz, w});
    Db().Exec(QStringLiteral("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, TYP, STATUS_NFZ, "
                             "OSTATNIO_WYSLANE, OSTATNIO_PODPISANE, OSTATNIA_ZMIANA, OSTATNI_LP_PE, "
                             "OSTATNI_LP_NFZ) VALUES (8681, :pc, :pb, 1, 'A', 'PS', '2026-03-03 08:00', "
                             "'2026-03-02 11:30', '2026-03-04 09:15', 1, 2)"),
              {kPacjent, Pobyt(kPacjent)});
    Db().Exec(
        QStringLiteral("INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, UTWORZYL, XML) VALUES (8681, 1, "
                       ":o, '<podpis/>')"),
        {kLekarz});
    Db().Exec(QStringLiteral(
        "INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, POPRAWNOSC, OPIS_KOMUNIKATU, XML) VALUES (8681, 2, "
        "'N', 'PS', '<a><nfz:problem kod=\"E1\" opis=\"Brak danych\"/></a>')"));
    Db().Exec(QStringLiteral("INSERT INTO Bledy_portalu (POBYT, WIZYTA, SWIAD_PAC, OPIS) VALUES (:p, 1, 0, "
                             "'Brak skierowania')"),
              {Pobyt(kPacjent)});
    Db().Exec(QStringLiteral("INSERT INTO Bledy_portalu (POBYT, WIZYTA, SWIAD_PAC, OPIS) VALUES (:p, 1, 0, "
                             "'Zły kod')"),
              {Pobyt(kPacjent)});

    const struct {
        int wizyta;
        const char* status;
        const char* opisStatusu;
        const char* podpis;
        const char* problem;
    } cases[] = {
        {1, "PS", "Wizyta wysłana do NFZ i potwierdzona dnia %1",
         "Podpisane 02-03-2026 11:30 przez Żak Ewa (zmieniano po podpisie 04-03-2026 09:15)",
         "Kod: E1, Opis: Brak danych"},
        {2, "", "Wizyta nie była wysyłana do NFZ", "", ""},
    };
    for (const auto& c : cases) {
        TdmRuchPrzychodni dm;
        dm.RuchPrzychodniOtworz(Pobyt(kPacjent), kZaklad, c.wizyta, false);
        const KvnDataSet& r = *dm.RuchPrzychodni();
        ASSERT_EQ(r.RecordCount(), 1) << c.wizyta;
        EXPECT_EQ(r.FieldByName(QStringLiteral("StatusNFZ")).AsString(), QString::fromLatin1(c.status));
        EXPECT_EQ(r.FieldByName(QStringLiteral("OpisStatusuNFZ")).AsString(),
                  QString::fromUtf8(c.opisStatusu)
                      .replace(QStringLiteral("%1"), KvnFormat::DateToText(QDate(2026, 3, 3))));
        EXPECT_EQ(r.FieldByName(QStringLiteral("OpisPodpisu")).AsString(), QString::fromUtf8(c.podpis));
        EXPECT_EQ(r.FieldByName(QStringLiteral("Problem_NFZ")).AsString(), QString::fromUtf8(c.problem));
    }

    // The export list of visits with portal errors reads what NFZ and the portal said.
    TdmRuchPrzychodni dm;
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("EKSPORTNFZ"));
    Wartosc(o, "zaklad", kZaklad);
    Wartosc(o, "NumerStatusuWizyty", 4);
    dm.WykazRuchuPrzychodniOtworz(o);
    KvnDataSet& w = *dm.WykazRuchuPrzychodni();
    ASSERT_EQ(w.RecordCount(), 1);
    EXPECT_EQ(w.FieldByName(QStringLiteral("WIZYTA")).AsInteger(), 1);
    EXPECT_EQ(w.FieldByName(QStringLiteral("BledyZKomunikatuNFZ")).AsString(),
              QStringLiteral("Kod: E1, Opis: Brak danych"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("BledyZPortaluNFZ")).AsString(),
              QStringLiteral("Brak skierowania, Zły kod"));
    EXPECT_EQ(w.FieldByName(QStringLiteral("PlatnikFirma")).AsString(), QStringLiteral("N"));
}

// The procedure statement's value is quantity times price rounded half away from zero; with the
// commissions asked for, the performer who received the visit gets the commission (a fifth of the
// list price) and the procedure its list price, which the own firm does not pay. The list prices the visit
// the same way.
TEST_F(WykazyPrzychodniTest, TheStatementsPriceTheProceduresAndTheCommissionsOfTheReceivingDoctor) {
    constexpr int kPacjent = 8616;
    constexpr int kZaklad = 8605;
    constexpr int kWykonawca = 8632;
    constexpr int kInnyWykonawca = 8633;
    constexpr int kProceduraCeny = 8642;
    constexpr int kFirma = 8691;
    Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia płatna', 'P')"),
              {kZaklad});
    Db().Exec(QStringLiteral("INSERT INTO GrupyProwizyjne (KLUCZ, TYP) VALUES (8692, 'Z')"));
    Db().Exec(QStringLiteral("INSERT INTO Prowizje (KLUCZ, GRUPA, DOTYCZY, PROCENT, DATA_OD, DLAZAKLADU) "
                             "VALUES (8693, 8692, '5', 20, '2026-01-01', 'B')"));
    for (int osoba : {kWykonawca, kInnyWykonawca})
        Db().Exec(
            QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPAPROWIZYJNA) VALUES (:k, 'Kos', "
                           "'Piotr', 8692)"),
            {osoba});
    Db().Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, CENA) VALUES (:k, 'Iniekcja', 12.345)"),
              {kProceduraCeny});
    Db().Exec(QStringLiteral("INSERT INTO CenySprzedazy (KLUCZ, CENA, RODZAJ) VALUES (8694, 80, 'P')"));
    Db().Exec(QStringLiteral("INSERT INTO CenySprzedazy (KLUCZ, CENA, RODZAJ) VALUES (8695, 15.5, 'R')"));
    Db().Exec(
        QStringLiteral("INSERT INTO SkladnikiCen (CENASPRZEDAZY, TYP, SKLADNIK) VALUES (8695, 'R', :p)"),
        {kProceduraCeny});
    Db().Exec(QStringLiteral("INSERT INTO JednostkiWykonujace (CENASPRZEDAZY, ZAKLAD) VALUES (8694, :z)"),
              {kZaklad});
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Sowa', 'Ola')"),
              {kPacjent});
    Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ) VALUES (:k, :p, 'A')"),
              {Pobyt(kPacjent), kPacjent});
    Db().Exec(
        QStringLiteral(
            "INSERT INTO RuchPrzychodni (ID_NFZ, PACJENT, POBYT, ZAKLAD, WIZYTA, PRZ_DATA, PRZ_OSOBA, "
            "DOK_UBEZP_TYP_INSTYTUCJI, SKR_FIRMA, NUMER) VALUES (:id, :pc, :pb, :z, 1, '2026-03-02 10:00', "
            ":o, 'P', :f, 1)"),
        {kIdNfz + 200, kPacjent, Pobyt(kPacjent), kZaklad, kWykonawca, kFirma});
    const QString historia = QStringLiteral(
        "INSERT INTO Historia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, PROCEDURA, DATA, OSOBA, ILOSC, UWAGI) "
        "VALUES (:k, :pc, :pb, 1, :z, :pr, '2026-03-02 10:10', :o, 3, :u)");
    Db().Exec(historia,
              {8654, kPacjent, Pobyt(kPacjent), kZaklad, kProceduraCeny, kWykonawca, QStringLiteral("sam")});
    Db().Exec(historia, {8655, kPacjent, Pobyt(kPacjent), kZaklad, kProceduraCeny, kInnyWykonawca,
                         QStringLiteral("inny")});

    const struct {
        const char* what;
        int wlasnaFirma;
        const char* uwagi;
        double cenaLekarza, wartoscLekarza, cenaProcedury, wartoscProcedury;
    } cases[] = {
        {"the receiving doctor", 0, "sam", 3.1, 9.3, 15.5, 46.5},
        {"another performer", 0, "inny", 0, 0, 0, 0},
        {"paid by the own firm", kFirma, "sam", 3.1, 9.3, 15.5, 0},
    };
    for (const auto& c : cases) {
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), c.wlasnaFirma);
        TdmRuchPrzychodni dm;
        dm.RuchPrzychodniIProcedury()->KvnDataSetCustomState().WriteAsBoolean(
            QStringLiteral("CALCULATE"), QStringLiteral("WyliczanieProwizjiLekarskich"), true);
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("ZESTAWIENIAGABINETU"));
        Wartosc(o, "zaklad", kZaklad);
        dm.RuchPrzychodniIProceduryOtworz(o);
        KvnDataSet& d = *dm.RuchPrzychodniIProcedury();
        ASSERT_EQ(d.RecordCount(), 2) << c.what;
        for (d.First(); !d.Eof(); d.Next())
            if (d.FieldByName(QStringLiteral("UwagiHistorii")).AsString().trimmed() ==
                QString::fromLatin1(c.uwagi))
                break;
        ASSERT_FALSE(d.Eof()) << c.what;
        const auto liczba = [&d](const char* pole) {
            return d.FieldByName(QString::fromLatin1(pole)).AsFloat();
        };
        EXPECT_DOUBLE_EQ(liczba("Wartosc"), 37.04) << c.what << ": 3 x 12.345";
        EXPECT_EQ(d.FieldByName(QStringLiteral("PlatnikFirma")).AsString(),
                  QStringLiteral("P%1").arg(kFirma));
        EXPECT_EQ(d.FieldByName(QStringLiteral("Prz_data_opis")).AsString(), QStringLiteral("2026-03-02"));
        EXPECT_DOUBLE_EQ(liczba("CenaLekarza"), c.cenaLekarza) << c.what;
        EXPECT_DOUBLE_EQ(liczba("WartoscLekarza"), c.wartoscLekarza) << c.what;
        EXPECT_DOUBLE_EQ(liczba("CenaProcedury"), c.cenaProcedury) << c.what;
        EXPECT_DOUBLE_EQ(liczba("WartoscProcedury"), c.wartoscProcedury) << c.what;
        EXPECT_DOUBLE_EQ(liczba("CenaUmowy"), 0) << c.what << ": the firm has no standing contract";
    }

    // The list: the visit's price for a commercial visit, nothing for the own firm's.
    for (const auto& [wlasna, wartosc] : {std::pair{0, 80.0}, std::pair{kFirma, 0.0}}) {
        program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), wlasna);
        TdmRuchPrzychodni dm;
        dm.WykazRuchuPrzychodni()->KvnDataSetCustomState().WriteAsBoolean(
            QStringLiteral("CALCULATE"), QStringLiteral("WyliczanieProwizjiLekarskich"), true);
        TKvnOpenDataObject o;
        o.SetState(QStringLiteral("POBYTYPACJENTA"));
        Wartosc(o, "pacjent", kPacjent);
        dm.WykazRuchuPrzychodniOtworz(o);
        KvnDataSet& w = *dm.WykazRuchuPrzychodni();
        ASSERT_EQ(w.RecordCount(), 1);
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("CenaWizyty")).AsFloat(), 80) << wlasna;
        EXPECT_DOUBLE_EQ(w.FieldByName(QStringLiteral("WartoscWizyty")).AsFloat(), wartosc) << wlasna;
        EXPECT_EQ(w.FieldByName(QStringLiteral("IloscPlatne")).AsInteger(), 1);
    }
    program->Variables.WriteAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
}

} // namespace
