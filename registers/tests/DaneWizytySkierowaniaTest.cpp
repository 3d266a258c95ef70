#include "clinic/dmRuchPrzychodni.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnError.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

constexpr int kPoradniaA = 911;
constexpr int kPoradniaB = 912;
const QDateTime kOd(QDate(2026, 1, 1), QTime(0, 0));

// A clinic visit with the referral it rests on and the insurance document it carried.
struct Wizyta {
    int zaklad = kPoradniaA;
    const char* data = "2026-02-01 10:00";
    const char* lekarz = "1234567"; // the referring doctor's licence number, empty: none
    const char* choroba = "J20";
    const char* informacja = "N";
    int firma = 0;
};

struct Zlecenie {
    const char* typ;
    const char* stan;
    int wykonuje;
    const char* lekarz;
};

class DaneWizytySkierowaniaTest : public SysdbaSessionTest {
protected:
    DaneWizytySkierowaniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia A', 'P')"),
            {kPoradniaA});
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia B', 'P')"),
            {kPoradniaB});
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        obj = std::make_unique<TobjDaneWizyty>();
        dm = std::make_unique<TdmRuchPrzychodni>();
        obj->SetKvnObject(QStringLiteral("dmRuchPrzychodni"), dm.get());
    }

    void TearDown() override {
        obj.reset();
        dm.reset();
        SysdbaSessionTest::TearDown();
    }

    // A patient of his own for each case, with the visits given.
    int Pacjent(const std::vector<Wizyta>& wizyty, const std::vector<Zlecenie>& zlecenia = {}) {
        const int pacjent = ++m_pacjent;
        for (const Wizyta& w : wizyty)
            Db().Exec(
                QStringLiteral(
                    "INSERT INTO RuchPrzychodni (KLUCZ, PACJENT, ZAKLAD, PRZ_DATA, PODSTAWA, SKR_LEK_NR, "
                    "SKR_DATA, "
                    "SKR_FIRMA, CHOROBAZAS1, CHOROBAZAS2, INFORMACJADLAKIERUJACEGO, "
                    "DOK_UBEZP_TYP_INSTYTUCJI, "
                    "DOK_UBEZP_ODDZIAL_NFZ, DOK_UBEZP_TYP_DOKUM, DOK_UBEZP_NUMER, DOK_UBEZP_TYTUL_UBEZP, "
                    "DOK_UBEZP_PANSTWO) VALUES (:k, :p, :z, :d, 'S', :l, '2026-01-15', :f, :c, 'I10', :i, "
                    "'N', "
                    "'06', 'W', 'OP-1', 'EL', 'PL')"),
                {++m_klucz, pacjent, w.zaklad, QString::fromLatin1(w.data), QString::fromLatin1(w.lekarz),
                 w.firma, QString::fromLatin1(w.choroba), QString::fromLatin1(w.informacja)});
        for (const Zlecenie& z : zlecenia)
            Db().Exec(QStringLiteral(
                          "INSERT INTO Zlecenia (KLUCZ, PACJENT, TYP, STAN, WYK_ZAKLAD, DATA, PODSTAWA, "
                          "SKR_LEK_NR, SKR_DATA, CHOROBA, PRZYPADEK, DOK_UBEZP_TYP_DOKUM) VALUES (:k, :p, "
                          ":t, :s, :w, '2026-02-01 10:00', 'K', :l, '2026-01-20', 'M54', '1', 'W')"),
                      {++m_klucz, pacjent, QString::fromLatin1(z.typ), QString::fromLatin1(z.stan),
                       z.wykonuje, QString::fromLatin1(z.lekarz)});
        return pacjent;
    }

    QStringList Wiersze() {
        QStringList wiersze;
        TKvnClientDataSet& d = *dm->Skierowania();
        for (d.First(); !d.Eof(); d.Next())
            wiersze << d.FieldByName(QStringLiteral("SKR_LEK_NR")).AsString().trimmed() + u'@' +
                           d.FieldByName(QStringLiteral("DLA_ZAKLAD")).AsString();
        return wiersze;
    }

    std::unique_ptr<TobjDaneWizyty> obj;
    std::unique_ptr<TdmRuchPrzychodni> dm;
    static inline int m_pacjent = 9100; // across the suite: its tests share one database
    static inline int m_klucz = 91000;
};

TEST_F(DaneWizytySkierowaniaTest, ReferralsOfEarlierVisitsAndOrders) {
    const QString a = QString::number(kPoradniaA);
    const QString b = QString::number(kPoradniaB);
    const struct {
        const char* what;
        std::vector<Wizyta> wizyty;
        std::vector<Zlecenie> zlecenia;
        int zaklad;
        bool ostatnie;
        int tryb;
        bool ignoruj;
        QStringList wiersze; // newest first
    } cases[] = {
        {"a latest visit with the information issued stops the list",
         {{.data = "2026-03-01 10:00", .lekarz = "2222222", .informacja = "T"}, {}},
         {},
         0,
         false,
         0,
         false,
         {}},
        {"ignoring the information takes every referral",
         {{.data = "2026-03-01 10:00", .lekarz = "2222222", .informacja = "T"}, {}},
         {},
         0,
         false,
         0,
         true,
         {"2222222@" + a, "1234567@" + a}},
        {"a visit with the information issued ends the list before it",
         {{.data = "2026-03-01 10:00", .lekarz = "3333333"},
          {.data = "2026-02-15 10:00", .lekarz = "2222222", .informacja = "T"},
          {}},
         {},
         0,
         false,
         0,
         false,
         {"3333333@" + a}},
        {"the same referral on two visits gives one row",
         {{.data = "2026-03-01 10:00"}, {.data = "2026-02-01 10:00"}},
         {},
         0,
         false,
         0,
         false,
         {"1234567@" + a}},
        {"the same referral used at two units gives two rows",
         {{.zaklad = kPoradniaB, .data = "2026-03-01 10:00"}, {}},
         {},
         0,
         false,
         0,
         false,
         {"1234567@" + b, "1234567@" + a}},
        {"the latest only with a unit",
         {{.data = "2026-03-01 10:00", .lekarz = "2222222"}, {}, {.zaklad = kPoradniaB, .lekarz = "4444444"}},
         {},
         kPoradniaA,
         true,
         0,
         false,
         {"2222222@" + a}},
        {"the latest only without a unit takes all",
         {{.data = "2026-03-01 10:00", .lekarz = "2222222"},
          {.data = "2026-02-02 10:00", .lekarz = "4444444"}},
         {},
         0,
         true,
         0,
         false,
         {"2222222@" + a, "4444444@" + a}},
        {"the unit condition of the visits",
         {{.data = "2026-03-01 10:00", .lekarz = "2222222"}, {.zaklad = kPoradniaB}},
         {},
         kPoradniaB,
         false,
         0,
         false,
         {"1234567@" + b}},
        {"a visit without a referral from a doctor or firm is not offered",
         {{.lekarz = ""}},
         {},
         0,
         false,
         0,
         false,
         {}},
        {"a firm's referral is offered", {{.lekarz = "", .firma = 77}}, {}, 0, false, 0, false, {"@" + a}},
        {"orders B, G, A of the executing unit",
         {},
         {{"B", "D", kPoradniaA, "5555555"},
          {"G", "D", kPoradniaB, "6666666"},
          {"T", "O", kPoradniaA, "7777777"}},
         kPoradniaA,
         false,
         1,
         false,
         {"5555555@" + a}},
        {"orders of kind T in states O and W, whatever the unit",
         {},
         {{"T", "O", kPoradniaA, "5555555"},
          {"T", "W", kPoradniaB, "6666666"},
          {"T", "D", kPoradniaA, "7777777"}},
         kPoradniaA,
         false,
         2,
         false,
         {"5555555@" + a, "6666666@" + b}},
    };
    for (const auto& c : cases) {
        const int pacjent = Pacjent(c.wizyty, c.zlecenia);
        const bool wynik = obj->UtworzSkierowania(pacjent, kOd, c.zaklad, c.ostatnie, c.tryb, c.ignoruj);
        EXPECT_EQ(wynik, !c.wiersze.isEmpty()) << c.what;
        QStringList wiersze = Wiersze();
        QStringList oczekiwane = c.wiersze;
        wiersze.sort();
        oczekiwane.sort();
        EXPECT_EQ(wiersze, oczekiwane) << c.what;
        if (wynik) {
            // The list stands on its last row.
            EXPECT_EQ(dm->Skierowania()->RecNo(), dm->Skierowania()->RecordCount()) << c.what;
        }
    }
}

TEST_F(DaneWizytySkierowaniaTest, AChosenReferralBringsNoInsurance) {
    const int pacjent = Pacjent({{.firma = 77}}, {{"T", "O", kPoradniaA, "5555555"}});
    for (int tryb : {0, 2}) {
        ASSERT_TRUE(obj->UtworzSkierowania(pacjent, kOd, 0, false, tryb, false)) << tryb;
        const TKvnClientDataSet& d = *dm->Skierowania();
        for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ", "DOK_UBEZP_TYP_DOKUM",
                                 "DOK_UBEZP_NUMER", "DOK_UBEZP_TYTUL_UBEZP"})
            EXPECT_TRUE(d.FieldByName(QString::fromLatin1(pole)).IsNull()) << pole << " " << tryb;
        EXPECT_FALSE(d.FieldByName(QStringLiteral("SKR_DATA")).IsNull()) << tryb;
    }
    // The visit's diagnoses, the unit's name and the referring firm travel with the referral.
    ASSERT_TRUE(obj->UtworzSkierowania(pacjent, kOd, 0, false, 0, false));
    const TKvnClientDataSet& d = *dm->Skierowania();
    EXPECT_EQ(d.FieldByName(QStringLiteral("CHOROBA")).AsString().trimmed(), "J20");
    EXPECT_EQ(d.FieldByName(QStringLiteral("CHOROBAZAS2")).AsString().trimmed(), "I10");
    EXPECT_EQ(d.FieldByName(QStringLiteral("DLA_NAZWA")).AsString().trimmed(), "Poradnia A");
    EXPECT_EQ(d.FieldByName(QStringLiteral("SKR_FIRMA")).AsInteger(), 77);
    EXPECT_EQ(d.FieldByName(QStringLiteral("DOK_UBEZP_PANSTWO")).AsString().trimmed(), "PL");
    ASSERT_TRUE(obj->UtworzSkierowania(pacjent, kOd, 0, false, 2, false));
    EXPECT_EQ(d.FieldByName(QStringLiteral("PRZYPADEK")).AsString().trimmed(), "1");
    EXPECT_EQ(d.FieldByName(QStringLiteral("INFORMACJADLAKIERUJACEGO")).AsString().trimmed(), "N");
}

TEST_F(DaneWizytySkierowaniaTest, DiagnosesOfTheLatestVisitAtTheUnit) {
    const int pacjent = Pacjent({{.data = "2026-03-01 10:00", .choroba = "K35"},
                                 {.data = "2026-02-01 10:00", .choroba = "J20"},
                                 {.zaklad = kPoradniaB, .data = "2026-03-05 10:00", .choroba = "M54"}});
    ASSERT_TRUE(obj->UtworzChoroby(pacjent, kOd, kPoradniaA));
    const TKvnClientDataSet& d = *dm->Skierowania();
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("CHOROBAZAS1")).AsString().trimmed(), "K35");
    EXPECT_EQ(d.FieldByName(QStringLiteral("CHOROBAZAS2")).AsString().trimmed(), "I10");
    // The insurance of the visit is not touched here: only the diagnoses are selected.
    EXPECT_TRUE(d.FieldByName(QStringLiteral("DOK_UBEZP_NUMER")).IsNull());

    // No visit at the unit: one row all the same, with no diagnoses.
    ASSERT_TRUE(obj->UtworzChoroby(Pacjent({}), kOd, kPoradniaA));
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_TRUE(d.FieldByName(QStringLiteral("CHOROBAZAS1")).IsNull());
}

TEST_F(DaneWizytySkierowaniaTest, WithoutTheClinicVisitsModuleNothingIsBuilt) {
    obj->SetKvnObject(QStringLiteral("dmRuchPrzychodni"), static_cast<QObject*>(nullptr));
    EXPECT_THROW(obj->UtworzSkierowania(Pacjent({{}}), kOd, 0, false, 0, false), EKvnError);
}

} // namespace
