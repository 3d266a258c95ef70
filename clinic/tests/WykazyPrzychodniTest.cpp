#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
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

} // namespace
