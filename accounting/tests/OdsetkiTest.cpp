#include "accounting/dOdsetki.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "testsupport//db/SessionTestBed.h"
#include "testsupport/QtPrinters.h"

#include <memory>

namespace {

constexpr int Rok = 2027; // 15 May 2027 is a Saturday.

QDate Maj(int dzien) {
    return QDate(Rok, 5, dzien);
}

KvnCurrency Kwota(const char* tekst) {
    return *KvnCurrency::Parse(QString::fromLatin1(tekst));
}

struct Pozycja {
    QDate data;
    QDate platne;
    const char* naleznosc;
    const char* zaplata;
};

// One interest table per suite: 10 % from 1 January; a second one adds 12 % from 21 May.
class OdsetkiTest : public SysdbaSessionTest {
protected:
    OdsetkiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (const auto& [dtyp, data, procent] :
             {std::tuple{"A", QDate(Rok, 1, 1), 10.0}, std::tuple{"B", QDate(Rok, 1, 1), 10.0},
              std::tuple{"B", Maj(21), 12.0}, std::tuple{"B", QDate(Rok, 7, 1), 99.0}})
            database->Exec(QStringLiteral("INSERT INTO Odsetki (TYPDOTYCZY, DTYP, DOTYCZY, DATA, PROCENT) "
                                          "VALUES ('K', :dtyp, 7, :data, :procent)"),
                           {QString::fromLatin1(dtyp), data, procent});
        // Corpus Christi; the holiday without a type counts as one, the other type does not.
        database->Exec(QStringLiteral("INSERT INTO Swieta (DATA, TYP) VALUES (:d, 'S')"),
                       {QDate(Rok, 5, 27)});
        database->Exec(QStringLiteral("INSERT INTO Swieta (DATA) VALUES (:d)"), {QDate(Rok, 5, 3)});
        database->Exec(QStringLiteral("INSERT INTO Swieta (DATA, TYP) VALUES (:d, 'X')"), {QDate(Rok, 6, 7)});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        pozycje.AddField(QStringLiteral("Data"), KvnFieldType::DateTime);
        pozycje.AddField(QStringLiteral("Platne"), KvnFieldType::DateTime);
        pozycje.AddField(QStringLiteral("Naleznosc"), KvnFieldType::Currency);
        pozycje.AddField(QStringLiteral("Zaplata"), KvnFieldType::Currency);
        pozycje.AddField(QStringLiteral("Opis"), KvnFieldType::String, 40);
        pozycje.CreateDataSet();
    }

    // The module over the items, the table of the second type letter opened.
    std::unique_ptr<TdmOdsetki> Modul(std::initializer_list<Pozycja> items, const char* dtyp = "A") {
        pozycje.EmptyDataSet();
        auto m = std::make_unique<TdmOdsetki>();
        EXPECT_TRUE(m->OdsetkiOtwarcieDoLiczenia(QStringLiteral("K"), QString::fromLatin1(dtyp), 7));
        for (const Pozycja& p : items) {
            pozycje.Append();
            pozycje.FieldByName(QStringLiteral("Data")).SetAsDateTime(p.data.startOfDay());
            if (p.platne.isValid())
                pozycje.FieldByName(QStringLiteral("Platne")).SetAsDateTime(p.platne.startOfDay());
            pozycje.FieldByName(QStringLiteral("Naleznosc")).SetAsCurrency(Kwota(p.naleznosc));
            pozycje.FieldByName(QStringLiteral("Zaplata")).SetAsCurrency(Kwota(p.zaplata));
            pozycje.FieldByName(QStringLiteral("Opis"))
                .SetAsString(QStringLiteral("poz %1").arg(pozycje.RecordCount() + 1));
            pozycje.Post();
        }
        UtworzDane(*m);
        return m;
    }

    QDate UtworzDane(TdmOdsetki& m) {
        return m.UtworzDaneSalda(
            pozycje, pozycje.FieldByName(QStringLiteral("Data")),
            pozycje.FieldByName(QStringLiteral("Platne")), pozycje.FieldByName(QStringLiteral("Naleznosc")),
            pozycje.FieldByName(QStringLiteral("Zaplata")), nullptr, nullptr,
            [](KvnDataSet& d) { return d.FieldByName(QStringLiteral("Opis")).AsString(); });
    }

    // The result periods as "from-to days base rate interest".
    static QStringList Okresy(TdmOdsetki& m) {
        QStringList wynik;
        KvnDataSet& o = m.OdsetkiSalda;
        for (o.First(); !o.Eof(); o.Next())
            wynik << QStringLiteral("%1-%2 %3 %4 %5 %6")
                         .arg(o.FieldByName(QStringLiteral("DataOd")).AsDateTime().date().toString(u"dd.MM"))
                         .arg(o.FieldByName(QStringLiteral("DataDo")).AsDateTime().date().toString(u"dd.MM"))
                         .arg(o.FieldByName(QStringLiteral("Dni")).AsInteger())
                         .arg(o.FieldByName(QStringLiteral("Podstawa")).AsCurrency().ToString(u'.'))
                         .arg(o.FieldByName(QStringLiteral("Procent")).AsFloat())
                         .arg(o.FieldByName(QStringLiteral("Odsetki")).AsCurrency().ToString(u'.'));
        return wynik;
    }

    TKvnClientDataSet pozycje;
};

TEST_F(OdsetkiTest, AReceivableDueOnASaturdayBearsInterestFromTheMondayAfter) {
    auto m = Modul({{Maj(3), Maj(15), "1000", "0"}});
    EXPECT_EQ(m->DaneSalda.FieldByName(QStringLiteral("Platne")).AsDateTime().date(), Maj(17));
    EXPECT_EQ(m->KwotaOdsetek(Maj(31), 1), Kwota("3.84"));
    EXPECT_EQ(Okresy(*m), QStringList{QStringLiteral("18.05-31.05 14 1000 10 3.84")});
}

TEST_F(OdsetkiTest, DueDatesSkipWeekendsAndHolidaysOfTypeSOrNone) {
    const struct {
        QDate platne;
        QDate przesuniete;
    } cases[] = {
        {Maj(15), Maj(17)},                   // Saturday
        {Maj(16), Maj(17)},                   // Sunday
        {Maj(27), Maj(28)},                   // a holiday of type S
        {Maj(3), Maj(4)},                     // a holiday written without a type
        {QDate(Rok, 6, 7), QDate(Rok, 6, 7)}, // another type is a working day
        {Maj(18), Maj(18)},
    };
    for (const auto& c : cases) {
        pozycje.EmptyDataSet();
        auto m = Modul({{Maj(1), c.platne, "10", "0"}});
        EXPECT_EQ(m->DaneSalda.FieldByName(QStringLiteral("Platne")).AsDateTime().date(), c.przesuniete)
            << c.platne.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(m->DaneSalda.FieldByName(QStringLiteral("Data")).AsDateTime().date(), c.przesuniete)
            << "a receivable's date is its due date";
    }
    pozycje.EmptyDataSet();
    auto m = Modul({{Maj(1), Maj(20), "10", "0"}, {Maj(2), Maj(15), "5", "0"}, {Maj(2), Maj(10), "0", "3"}});
    EXPECT_EQ(UtworzDane(*m), Maj(17)) << "the earliest due date of the receivables";
}

TEST_F(OdsetkiTest, APaymentEndsTheInterestAndTheModesTellPaidFromOpenBalances) {
    const struct {
        int tryb;
        const char* odsetki;
        QStringList okresy;
    } cases[] = {
        {1, "1.92", {QStringLiteral("18.05-24.05 7 1000 10 1.92")}},
        {2, "1.92", {QStringLiteral("18.05-24.05 7 1000 10 1.92")}},
        {3, "0", {}},
    };
    for (const auto& c : cases) {
        pozycje.EmptyDataSet();
        auto m = Modul({{Maj(3), Maj(15), "1000", "0"}, {Maj(24), {}, "0", "1000"}});
        EXPECT_EQ(m->KwotaOdsetek(Maj(31), c.tryb), Kwota(c.odsetki)) << c.tryb;
        EXPECT_EQ(Okresy(*m), c.okresy) << c.tryb;
    }
    // A partial payment leaves an open balance: mode 2 gives nothing, mode 3 the full sum.
    for (const auto& [tryb, odsetki] : {std::pair{2, "0"}, std::pair{3, "2.88"}}) {
        pozycje.EmptyDataSet();
        auto m = Modul({{Maj(3), Maj(15), "1000", "0"}, {Maj(24), {}, "0", "500"}});
        // 18-24 May on 1000 (1.92) and 25-31 May on 500 (0.96).
        EXPECT_EQ(m->KwotaOdsetek(Maj(31), tryb), Kwota(odsetki)) << tryb;
    }
}

TEST_F(OdsetkiTest, ARateChangeSplitsThePeriodAndStartOdCutsItsBeginning) {
    auto m = Modul({{Maj(3), Maj(15), "1000", "0"}}, "B");
    // 3 days at 10 % (0.82) and 11 days at 12 % (3.62); the rate of July lies after the date.
    EXPECT_EQ(m->KwotaOdsetek(Maj(31), 1), Kwota("4.44"));
    EXPECT_EQ(Okresy(*m), (QStringList{QStringLiteral("18.05-20.05 3 1000 10 0.82"),
                                       QStringLiteral("21.05-31.05 11 1000 12 3.62")}));

    auto s = Modul({{Maj(3), Maj(15), "1000", "0"}});
    EXPECT_EQ(s->KwotaOdsetek(Maj(31), 1, Maj(25)), Kwota("1.64"));
    EXPECT_EQ(Okresy(*s), QStringList{QStringLiteral("26.05-31.05 6 1000 10 1.64")});
}

TEST_F(OdsetkiTest, PelneDaneOdsetekListsThePeriodsWithoutInterestToo) {
    for (const bool pelne : {false, true}) {
        pozycje.EmptyDataSet();
        auto m = Modul({{Maj(3), Maj(15), "1000", "0"}, {Maj(24), {}, "0", "1000"}});
        m->PelneDaneOdsetek = pelne;
        EXPECT_EQ(m->KwotaOdsetek(Maj(31), 1), Kwota("1.92"));
        const QStringList okresy = Okresy(*m);
        EXPECT_TRUE(okresy.contains(QStringLiteral("18.05-24.05 7 1000 10 1.92"))) << pelne;
        EXPECT_EQ(okresy.contains(QStringLiteral("25.05-31.05 7 0 10 0")), pelne) << pelne;
        if (pelne) {
            // The period ending at the payment names it.
            KvnDataSet& o = m->OdsetkiSalda;
            QStringList opisy;
            for (o.First(); !o.Eof(); o.Next())
                opisy << o.FieldByName(QStringLiteral("Opis")).AsString() + u' ' +
                             o.FieldByName(QStringLiteral("Zaplata")).AsCurrency().ToString();
            EXPECT_EQ(opisy, (QStringList{QStringLiteral("poz 1 0"), QStringLiteral("poz 2 1000"),
                                          QStringLiteral(" 0")}));
        }
    }
}

TEST_F(OdsetkiTest, TheTotalIsRoundedToTheSettingsPlaces) {
    const struct {
        int miejsca;
        const char* odsetki;
    } cases[] = {{0, "4"}, {1, "3.8"}, {2, "3.84"}, {5, "3.84"}, {-1, "3.84"}};
    for (const auto& c : cases) {
        program->Variables.WriteAsInteger(QStringLiteral("WINDYKACJE"), QStringLiteral("ZAOKRAGLENIEODSETEK"),
                                          c.miejsca);
        pozycje.EmptyDataSet();
        auto m = Modul({{Maj(3), Maj(15), "1000", "0"}});
        EXPECT_EQ(m->KwotaOdsetek(Maj(31), 1), Kwota(c.odsetki)) << c.miejsca;
    }
}

TEST_F(OdsetkiTest, TheTablesOpenByBoundValuesAndANewRateIsSavedToTheOpenTable) {
    TdmOdsetki m;
    EXPECT_FALSE(m.OdsetkiOtwarcieDoLiczenia(QStringLiteral("'"), QStringLiteral("A"), 7))
        << "a quote is a value, not SQL";
    EXPECT_TRUE(m.OdsetkiOtwarcieIndywidualne(QStringLiteral("K"), QStringLiteral("B"), 7));
    EXPECT_EQ(m.Odsetki()->RecordCount(), 3);
    EXPECT_FALSE(m.OdsetkiOtwarcieDoLiczenia(QStringLiteral("P"), QStringLiteral("Z"), 42));
    m.Odsetki()->Append();
    m.UstawDateOdsetek(QStringLiteral("01-03-2027"));
    m.Odsetki()->FieldByName(QStringLiteral("PROCENT")).SetAsFloat(8.5);
    m.Odsetki()->Post();
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT CAST(CAST(PROCENT AS NUMERIC(9,2)) AS VARCHAR(20)) || ' ' || "
                                   "CAST(DATA AS VARCHAR(10)) "
                                   "FROM Odsetki WHERE TYPDOTYCZY = 'P' AND DTYP = 'Z' AND DOTYCZY = 42"))
            .toString()
            .trimmed(),
        QStringLiteral("8.50 2027-03-01"));
    EXPECT_TRUE(m.OdsetkiOtwarcieDoLiczenia(QStringLiteral("P"), QStringLiteral("Z"), 42));
    Db().Exec(QStringLiteral("DELETE FROM Odsetki WHERE TYPDOTYCZY = 'P'"));
}

TEST_F(OdsetkiTest, ItemsBeforeTheHolidaysAreOpenAreRefused) {
    TdmOdsetki m;
    EXPECT_THROW(m.UtworzDaneSalda(pozycje, pozycje.FieldByName(QStringLiteral("Data")),
                                   pozycje.FieldByName(QStringLiteral("Platne")),
                                   pozycje.FieldByName(QStringLiteral("Naleznosc")),
                                   pozycje.FieldByName(QStringLiteral("Zaplata")), nullptr, nullptr),
                 EKvnError);
}

} // namespace
