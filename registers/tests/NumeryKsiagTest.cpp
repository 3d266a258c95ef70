#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmNumeryKsiag.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QDateTime>
#include <QScopeGuard>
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

// The books' counters are protected on the server: a ward user, no administrator, numbers the
// hospital's movement book and a laboratory's book, and corrects a counter in the books'
// maintenance, all through the numbering's procedures.
TEST(NumeryKsiagSerwerTest, APlainUserNumbersTheBooksThroughTheProcedures) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    database.Exec(QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, "
                                 "'Laboratorium', 'L') MATCHING (KLUCZ)"),
                  {kLab});
    database.Exec(QStringLiteral("UPDATE OR INSERT INTO NumeryKsiag (ROK, ZAKLAD, RODZAJ, NUMER) VALUES "
                                 "(2026, 0, 'S', 40) MATCHING (ROK, ZAKLAD, RODZAJ)"));
    database.Exec(QStringLiteral("DELETE FROM NumeryKsiag WHERE ROK = 2026 AND ZAKLAD = :z AND RODZAJ = 'L'"),
                  {kLab});
    database.Exec(QStringLiteral("INSERT INTO RuchLaboratorium (KLUCZ, ROK, ZAKLAD, NUMER, PRZ_DATA) "
                                 "VALUES (7701, 2026, :z, 5, '2026-03-01 10:00')"),
                  {kLab});
    database.Exec(QStringLiteral("INSERT INTO RuchLaboratorium (KLUCZ, ROK, ZAKLAD, PRZ_DATA) "
                                 "VALUES (7702, 2026, :z, '2026-03-02 10:00')"),
                  {kLab});
    const auto licznik = [&](int zaklad, const char* rodzaj) {
        return database.Count(
            QStringLiteral("SELECT NUMER FROM NumeryKsiag WHERE ROK = 2026 AND ZAKLAD = :z AND RODZAJ = :k"),
            {zaklad, QString::fromLatin1(rodzaj)});
    };
    const TestUser user = database.AddUser({QStringLiteral("ODDZIAL")});
    TKvnProgram program;
    TdmDataBase module;
    ASSERT_TRUE(LoginUser(module, database, user).ok);
    TdmDataBase::SetGlobal(&module);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });

    TdmNumeryKsiag dm;
    EXPECT_EQ(dm.NowyNumer(2026, 0, QStringLiteral("S"), 0, nullptr), 41);
    EXPECT_EQ(dm.NowyNumer(2026, 0, QStringLiteral("S"), 45, nullptr), 45);
    EXPECT_EQ(licznik(0, "S"), 45);

    // A laboratory record's number: the missing counter starts after the book's highest number.
    TKvnDataSetProvider* provider = nullptr;
    QObject owner;
    TKvnClientDataSet* lab = NowyZbiorRejestru(&owner, QStringLiteral("Lab"), provider);
    lab->QuickExecSQL({QStringLiteral("SELECT * FROM RuchLaboratorium WHERE klucz = 7702")});
    dm.NowyLabNumer(*lab, QStringLiteral("L"));
    EXPECT_EQ(lab->FieldByName(QStringLiteral("NUMER")).AsInteger(), 6);
    EXPECT_EQ(licznik(kLab, "L"), 6);

    // The maintenance's correction goes through the procedure, which refuses a counter out of range.
    TdmNumeryKsiag konserwacja;
    konserwacja.DoEdycji();
    TKvnClientDataSet& ksiegi = *konserwacja.NumeryKsiag();
    ksiegi.QuickExecSQL(
        {QStringLiteral("SELECT * FROM NumeryKsiag WHERE ROK = 2026 AND ZAKLAD = 0 AND RODZAJ = 'S'")});
    ASSERT_EQ(ksiegi.RecordCount(), 1);
    ksiegi.Edit();
    ksiegi.FieldByName(QStringLiteral("NUMER")).SetAsInteger(12);
    ksiegi.Post();
    EXPECT_EQ(licznik(0, "S"), 12);
    ksiegi.Edit();
    ksiegi.FieldByName(QStringLiteral("NUMER")).SetAsInteger(-1);
    EXPECT_ANY_THROW(ksiegi.Post());
    EXPECT_EQ(licznik(0, "S"), 12);
}

} // namespace
