#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmNumeryKsiag.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

constexpr int kIzba = 501; // admission room, group I
constexpr int kLab = 502;  // laboratory, group L
constexpr int kInnaIzba = 503;

class NumeryKsiagTest : public SysdbaSessionTest {
protected:
    NumeryKsiagTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        for (const auto& [klucz, grupa] : {std::pair{kIzba, "I"}, {kLab, "L"}, {kInnaIzba, "I"}})
            database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, :n, :g)"),
                           {klucz, QStringLiteral("Jednostka %1").arg(klucz), QString::fromLatin1(grupa)});
    }

    void Licznik(int rok, int zaklad, const char* rodzaj, const QVariant& numer) {
        Db().Exec(QStringLiteral("UPDATE OR INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) "
                                 "VALUES (:r, :z, :k, :n) MATCHING (ROK, ZAKLAD, RODZAJ)"),
                  {rok, zaklad, QString::fromLatin1(rodzaj), numer});
    }

    int StanLicznika(int rok, int zaklad, const char* rodzaj) {
        return Db().Count(
            QStringLiteral("SELECT NUMER FROM NumeryKsiag WHERE ROK = :r AND ZAKLAD = :z AND RODZAJ = :k"),
            {rok, zaklad, QString::fromLatin1(rodzaj)});
    }

    void Pobyt(int klucz, int rok, int zaklad, const char* rodzaj, int numer) {
        Db().Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ROK, ZGL_ZAKLAD, ZGL_NUMER) "
                           "VALUES (:k, 1, :r, :rok, :z, :n)"),
            {klucz, QString::fromLatin1(rodzaj), rok, zaklad, numer});
    }
};

// The current record being numbered: a new stay that is not stored yet.
struct Wyklucz {
    TKvnDataSetProvider* provider = nullptr;
    QObject owner;
    TKvnClientDataSet* ds = NowyZbiorRejestru(&owner, QStringLiteral("Wyklucz"), provider);
    explicit Wyklucz(int klucz) {
        ds->QuickExecSQL({QStringLiteral("SELECT * FROM Pobyty WHERE klucz = :k")}, {klucz});
        ds->Append();
        ds->FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
    }
};

TEST_F(NumeryKsiagTest, TheCountersFollowTheBookRules) {
    TdmNumeryKsiag dm;
    for (int n = 1; n <= 7; ++n)
        Pobyt(9000 + n, 2026, kIzba, "O", n);
    Wyklucz nowy(9100);
    struct Case {
        const char* what;
        int rok;
        int zaklad;
        const char* rodzaj;
        QVariant licznik; // invalid: no counter row
        int wpisano;
        bool zeZbiorem;
        int numer;
        int potem;
    } cases[] = {
        {"first number of a new year", 2027, kIzba, "O", {}, 0, true, 1, 1},
        {"the counter follows the book's maximum with the caller's dataset", 2026, kIzba, "O", 10, 0, true, 8,
         8},
        {"without the caller's dataset the counter goes on", 2026, kIzba, "O", 10, 0, false, 11, 11},
        {"a typed number below the counter leaves it", 2026, kIzba, "O", 10, 5, true, 5, 10},
        {"a typed number above the counter raises it", 2026, kIzba, "O", 10, 15, false, 15, 15},
        {"an empty book keeps the stored counter", 2026, kInnaIzba, "O", 10, 0, true, 11, 11},
        {"a missing counter restarts an empty book at 1", 2026, kIzba, "D", {}, 0, true, 1, 1},
        {"a missing counter goes on after the book's numbers", 2026, kIzba, "O", {}, 0, true, 8, 8},
        {"a missing counter goes on after the book's numbers without the caller's dataset",
         2026,
         kIzba,
         "O",
         {},
         0,
         false,
         8,
         8},
        {"a typed number below the book's numbers seeds a missing counter from the book",
         2026,
         kIzba,
         "O",
         {},
         3,
         false,
         3,
         7},
    };
    for (const Case& c : cases) {
        Db().Exec(QStringLiteral("DELETE FROM NumeryKsiag WHERE ROK = :r AND ZAKLAD = :z AND RODZAJ = :k"),
                  {c.rok, c.zaklad, QString::fromLatin1(c.rodzaj)});
        if (c.licznik.isValid())
            Licznik(c.rok, c.zaklad, c.rodzaj, c.licznik);
        EXPECT_EQ(dm.NowyNumer(c.rok, c.zaklad, QString::fromLatin1(c.rodzaj), c.wpisano,
                               c.zeZbiorem ? nowy.ds : nullptr),
                  c.numer)
            << c.what;
        EXPECT_EQ(StanLicznika(c.rok, c.zaklad, c.rodzaj), c.potem) << c.what;
    }
}

TEST_F(NumeryKsiagTest, UnitZeroIsTheAdmissionRoomAndOtherBooksAreKnownByGroup) {
    TdmNumeryKsiag dm;
    Pobyt(9201, 2026, 0, "D", 4);
    Pobyt(9202, 2026, 0, "D", 9);
    EXPECT_EQ(dm.GrupaZakladu(0), QStringLiteral("I"));
    EXPECT_EQ(dm.BiezacyNumer(2026, 0, QStringLiteral("D"), nullptr), 9);
    // The record being numbered does not count itself.
    Wyklucz siebie(9202);
    EXPECT_EQ(dm.BiezacyNumer(2026, 0, QStringLiteral("D"), siebie.ds), 4);
    // A kind 'D' book of a laboratory unit is not known: nothing to follow.
    EXPECT_EQ(dm.BiezacyNumer(2026, kLab, QStringLiteral("D"), nullptr), 0);
    Db().Exec(
        QStringLiteral("INSERT INTO RuchLaboratorium (KLUCZ, ROK, ZAKLAD, NUMER) VALUES (1, 2026, :z, 33)"),
        {kLab});
    EXPECT_EQ(dm.BiezacyNumer(2026, kLab, QStringLiteral("L"), nullptr), 33);
}

TEST_F(NumeryKsiagTest, ALaboratoryRecordDatedInAnotherYearTakesThatYearsNumber) {
    TdmNumeryKsiag dm;
    Licznik(2025, kLab, "L", 40);
    Licznik(2024, kLab, "L", 70);
    Db().Exec(QStringLiteral("INSERT INTO RuchLaboratorium (KLUCZ, ROK, ZAKLAD, NUMER, PRZ_DATA) "
                             "VALUES (77, 2024, :z, 5, '2025-03-01 10:00')"),
              {kLab});
    TKvnDataSetProvider* provider = nullptr;
    QObject owner;
    TKvnClientDataSet* lab = NowyZbiorRejestru(&owner, QStringLiteral("Lab"), provider);
    lab->QuickExecSQL({QStringLiteral("SELECT * FROM RuchLaboratorium WHERE klucz = 77")});
    dm.NowyLabNumer(*lab, QStringLiteral("L"));
    EXPECT_EQ(lab->FieldByName(QStringLiteral("ROK")).AsInteger(), 2025);
    EXPECT_EQ(lab->FieldByName(QStringLiteral("NUMER")).AsInteger(), 41);
    EXPECT_EQ(StanLicznika(2025, kLab, "L"), 41);
    EXPECT_EQ(StanLicznika(2024, kLab, "L"), 70);
}

TEST_F(NumeryKsiagTest, DescriptionsAndMaintenanceMode) {
    TdmNumeryKsiag dm;
    Licznik(2030, 0, "S", 3);
    Licznik(2030, kIzba, "A", 3);
    dm.DoEdycji();
    dm.NumeryKsiag()->QuickExecSQL(
        {QStringLiteral("SELECT * FROM NumeryKsiag WHERE ROK = 2030 ORDER BY ZAKLAD")});
    ASSERT_EQ(dm.NumeryKsiag()->RecordCount(), 2);
    dm.NumeryKsiag()->SetIndexFieldNames(QString());
    dm.NumeryKsiag()->First();
    EXPECT_EQ(dm.NumeryKsiag()->FieldByName(QStringLiteral("OpisZakladu")).AsString(),
              QStringLiteral("Izba przyjęć (domyślna)"));
    dm.NumeryKsiag()->Next();
    EXPECT_EQ(dm.NumeryKsiag()->FieldByName(QStringLiteral("OpisZakladu")).AsString(),
              QStringLiteral("Jednostka 501"));
    EXPECT_EQ(dm.NumeryKsiag()->FieldByName(QStringLiteral("OpisRodzaju")).AsString(),
              QStringLiteral("Porada ambulatoryjna"));
    // A corrected counter is written at once; no counter is added by hand.
    dm.NumeryKsiag()->Edit();
    dm.NumeryKsiag()->FieldByName(QStringLiteral("NUMER")).SetAsInteger(12);
    dm.NumeryKsiag()->Post();
    EXPECT_EQ(StanLicznika(2030, kIzba, "A"), 12);
    EXPECT_THROW(dm.NumeryKsiag()->Append(), EKvnAbort);
}

} // namespace
