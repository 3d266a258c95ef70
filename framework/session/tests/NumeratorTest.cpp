#include "framework/session/KvnNumerator.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbCounters.h"
#include "testsupport/db/SessionTestBed.h"

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

namespace {

// Two workstations numbering on one database, each with its own attachment.
class NumeratorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        a = std::make_unique<TdmDataBase>();
        b = std::make_unique<TdmDataBase>();
        ASSERT_TRUE(LoginSysdba(*a, *database).ok);
        ASSERT_TRUE(LoginSysdba(*b, *database).ok);
    }

    void TearDown() override {
        for (TdmDataBase* module : {a.get(), b.get()}) {
            if (module && module->InTransaction())
                module->RollbackTransaction();
        }
    }

    static QString Series(const char* name) {
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u'.' +
               QString::fromLatin1(name);
    }

    static inline std::unique_ptr<SessionDatabase> database;
    std::unique_ptr<TdmDataBase> a;
    std::unique_ptr<TdmDataBase> b;
};

TEST_F(NumeratorTest, RefusedOutsideATransaction) {
    TKvnNumerator numerator(*a);
    EXPECT_THROW(numerator.Next(Series("x"), 0), EKvnError);
}

TEST_F(NumeratorTest, FloorAndTypedNumbersFollowTheMaxRule) {
    TKvnNumerator numerator(*a);
    const QString series = Series("s");
    struct Case {
        qint64 floor;
        qint64 typed;
        qint64 expected;
    } cases[] = {
        {0, 0, 1},     // a new series starts at 1
        {41, 0, 42},   // numbers stored before the counter lift it
        {0, 100, 100}, // a typed number is kept and raises the counter
        {0, 0, 101},   //
        {0, 5, 5},     // a typed number below the counter leaves it alone
        {0, 0, 102},   //
        {500, 0, 501}, //
    };
    a->StartTransaction();
    for (const Case& c : cases)
        EXPECT_EQ(numerator.Next(series, c.floor, c.typed), c.expected) << c.floor << " " << c.typed;
    a->CommitTransaction();
}

// The second workstation waits for the first one's uncommitted numbering, is refused when it
// lasts too long, and after the commit continues from the first one's number; the same holds
// when both make the series' counter row at once.
TEST_F(NumeratorTest, AnotherWorkstationWaitsForTheUncommittedNumber) {
    for (const char* name : {"existing", "created"}) {
        const QString series = Series(name);
        TKvnNumerator first(*a);
        TKvnNumerator second(*b, 150);
        if (QLatin1String(name) == QLatin1String("existing")) {
            a->StartTransaction();
            EXPECT_EQ(first.Next(series, 0), 1);
            a->CommitTransaction();
        }
        a->StartTransaction();
        const qint64 taken = first.Next(series, 0);
        b->StartTransaction();
        EXPECT_THROW(second.Next(series, 0), EKvnError) << name;
        a->CommitTransaction();
        EXPECT_EQ(second.Next(series, 0), taken + 1) << name;
        b->CommitTransaction();
    }
}

// A rolled-back number is given again: nothing was stored under it. A counter a floor or a
// typed number moved goes back with it.
TEST_F(NumeratorTest, ARolledBackNumberIsGivenAgain) {
    const QString series = Series("r");
    TKvnNumerator numerator(*a);
    a->StartTransaction();
    EXPECT_EQ(numerator.Next(series, 0), 1);
    EXPECT_EQ(numerator.Next(series, 40), 41);
    EXPECT_EQ(numerator.Next(series, 0, 70), 70);
    a->RollbackTransaction();
    a->StartTransaction();
    EXPECT_EQ(numerator.Next(series, 0), 1);
    a->CommitTransaction();
}

// Every call of one transaction gives the next number, whether one numerator gives them all or
// each number has a numerator of its own.
TEST_F(NumeratorTest, EachCallOfOneTransactionGivesTheNextNumber) {
    const QString series = Series("t");
    TKvnNumerator numerator(*a);
    a->StartTransaction();
    for (qint64 expected = 1; expected <= 5; ++expected)
        EXPECT_EQ(numerator.Next(series, 0), expected);
    for (qint64 expected = 6; expected <= 8; ++expected)
        EXPECT_EQ(TKvnNumerator(*a).Next(series, 0), expected);
    a->CommitTransaction();
}

// Once a series has been numbered on a connection, a number of a new numerator inside the
// caller's transaction prepares nothing and starts no transaction of its own.
TEST_F(NumeratorTest, ANumberPreparesNothingOnceTheSeriesWasNumbered) {
    const QString series = Series("p");
    a->StartTransaction();
    EXPECT_EQ(TKvnNumerator(*a).Next(series, 0), 1);
    const FbCounts before = FbCounters::Now();
    EXPECT_EQ(TKvnNumerator(*a).Next(series, 0), 2);
    const FbCounts spent = FbCounters::Now() - before;
    a->CommitTransaction();
    EXPECT_EQ(spent.prepares, 0);
    EXPECT_EQ(spent.transactions, 0);
}

// Two workstations taking turns on one series, each number committed before the other's next,
// share one line of numbers.
TEST_F(NumeratorTest, TwoWorkstationsTakingTurnsShareOneLine) {
    const QString series = Series("z");
    TKvnNumerator first(*a);
    TKvnNumerator second(*b);
    for (qint64 expected = 1; expected <= 6; ++expected) {
        TdmDataBase& module = expected % 2 ? *a : *b;
        module.StartTransaction();
        EXPECT_EQ((expected % 2 ? first : second).Next(series, 0), expected);
        module.CommitTransaction();
    }
}

// Workstations numbering one series at the same moment, each on its own attachment in a thread of
// its own, every number stored under a unique index in the numbering transaction and every third
// one given back by a rollback: what is stored is 1..n, none twice, none missing.
class NumeratorConcurrencyTest : public BackendTest {
protected:
    static constexpr int kWorkstations = 6;
    static constexpr int kRounds = 12;
    // Long enough that a busy machine never turns waiting in line into a refusal.
    static constexpr int kWaitMs = 60000;
};

TEST_P(NumeratorConcurrencyTest, NumbersTakenAtOnceAreUniqueAndGapless) {
    Db().Connection().ExecuteImmediate(QStringLiteral(
        "RECREATE TABLE NUMERY_TESTU (NUMER BIGINT NOT NULL, CONSTRAINT NUMERY_TESTU_NUMER UNIQUE "
        "(NUMER))"));
    std::vector<std::unique_ptr<TdmDataBase>> modules;
    for (int i = 0; i < kWorkstations; ++i) {
        modules.push_back(std::make_unique<TdmDataBase>());
        ASSERT_TRUE(LoginAsSysdba(*modules.back()).ok);
    }
    std::atomic<int> stored = 0;
    std::atomic<int> failures = 0;
    std::barrier together(kWorkstations);
    std::vector<std::thread> threads;
    for (int i = 0; i < kWorkstations; ++i) {
        threads.emplace_back([&, i] {
            TdmDataBase& module = *modules[i];
            auto insert = module.NewQuery();
            for (int round = 0; round < kRounds; ++round) {
                together.arrive_and_wait();
                try {
                    module.StartTransaction();
                    const qint64 number = TKvnNumerator(module, kWaitMs).Next(QStringLiteral("WSPOLNA"), 0);
                    module.QuickExecSQL(
                        *insert, {QStringLiteral("INSERT INTO NUMERY_TESTU (NUMER) VALUES (:n)")}, {number});
                    if ((i + round) % 3 == 0) {
                        module.RollbackTransaction();
                    } else {
                        module.CommitTransaction();
                        ++stored;
                    }
                } catch (const std::exception&) {
                    ++failures;
                    if (module.InTransaction())
                        module.RollbackTransaction();
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    EXPECT_GT(stored, 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM NUMERY_TESTU")), stored);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT MIN(NUMER) FROM NUMERY_TESTU")), 1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT MAX(NUMER) FROM NUMERY_TESTU")), stored);
    for (const auto& module : modules)
        module->LogoutDataBase(module->ConnectionId(), module->UserKey(), false);
}

INSTANTIATE_TEST_SUITE_P(, NumeratorConcurrencyTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
