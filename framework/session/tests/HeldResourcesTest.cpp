#include "framework/session/KvnHeldResources.h"
#include "framework/session/KvnSessionState.h"
#include "framework/session/KvnSqlHelpers.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

QString ItemsText(const QString& list) {
    QStringList texts;
    for (const TKvnHeldResources::Item& item : TKvnHeldResources::Items(list))
        texts << item.name + u'=' + item.mode;
    return texts.join(u'|');
}

TEST(HeldResourceItems, ElementsUpToTheFirstEmptyOne) {
    struct Case {
        const char* list;
        const char* items;
    } const cases[] = {
        {"A=1;B=0", "A=1|B=0"},
        {"PACJENT.7*=1 ;X", "PACJENT.7*=1|X="},
        {"A=1;;B=0", "A=1"},
        {"A=0;", "A=0"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(ItemsText(c.list), c.items);
    }
}

// The readings and writings of one session on an embedded database; other sessions' rows are
// written straight into Zasoby.
class HeldResourcesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { database = std::make_unique<SessionDatabase>(Backend::Embedded); }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        database->Exec("DELETE FROM Zasoby");
        state.main->Open(database->Database().Options());
    }

    static void Hold(int connection, const QString& name, const QString& mode, int count) {
        database->Exec(
            "INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC) VALUES (:c, 7, :z, :t, :i)",
            {connection, name, mode, count});
    }

    // The connection's rows as NAME=MODE*COUNT/PERSON in name order.
    static QStringList Rows(int connection) {
        FbStatement rows(
            database->Connection(),
            "SELECT Zasob, Tryb, Ilosc, Osoba FROM Zasoby WHERE IdPolaczenia = :c ORDER BY Zasob");
        rows.SetParam(0, connection);
        rows.Execute();
        QStringList texts;
        while (rows.Fetch())
            texts << QStringLiteral("%1=%2*%3/%4")
                         .arg(rows.Value(0).toString(), rows.Value(1).toString().trimmed())
                         .arg(rows.Value(2).toInt())
                         .arg(rows.Value(3).toInt());
        return texts;
    }

    static TKvnHeldResources::Item Wanted(const QString& name, const QString& mode) { return {name, mode}; }

    static inline std::unique_ptr<SessionDatabase> database;
    TKvnSessionState state;
    TKvnSqlHelpers sql{state};
};

TEST_F(HeldResourcesTest, ReadsOneSessionOrAllTheOthersTogether) {
    Hold(1, "X", "0", 2);
    Hold(1, "Y", "1", 1);
    Hold(2, "X", "0", 1);
    Hold(3, "X", "0", 3);
    Hold(3, "Z", "1", 1);

    const TKvnHeldResources own = TKvnHeldResources::OfSession(sql, 1);
    EXPECT_EQ(own.Count("X"), 2);
    EXPECT_EQ(own.Count("Y"), 1);
    EXPECT_EQ(own.Count("Z"), 0);

    const TKvnHeldResources others = TKvnHeldResources::OfOtherSessions(sql, 1);
    EXPECT_EQ(others.Count("X"), 4);
    EXPECT_EQ(others.Count("Y"), 0);
    EXPECT_EQ(others.Count("Z"), 1);
    // The session's own exclusive holding is no obstacle to itself; the others' is.
    EXPECT_TRUE(others.Admits({Wanted("X", "0"), Wanted("Y", "1")}));
    EXPECT_FALSE(others.Admits({Wanted("Z.1", "0")}));
    EXPECT_FALSE(others.Admits({Wanted("X", "1")}));
}

TEST_F(HeldResourcesTest, TakeAndGiveWriteOnlyWhatChanged) {
    Hold(1, "X", "0", 2);
    Hold(1, "Y", "1", 1);
    Hold(2, "X", "0", 1);

    TKvnHeldResources taken = TKvnHeldResources::OfSession(sql, 1);
    ASSERT_TRUE(taken.Take(TKvnHeldResources::Items("X=0;N=1")));
    taken.Write(sql, 42, 1);
    EXPECT_EQ(Rows(1), QStringList({"N=1*1/42", "X=0*3/7", "Y=1*1/7"}));
    EXPECT_EQ(Rows(2), QStringList({"X=0*1/7"}));

    // A name given back to nothing goes; one held in the other mode, or not at all, stays as it is.
    TKvnHeldResources::GiveBack(sql, 1, TKvnHeldResources::Items("X=0;N=1;Y=0;W=0"));
    EXPECT_EQ(Rows(1), QStringList({"X=0*2/7", "Y=1*1/7"}));

    // One name given back more often than held, and names longer than the column, in one go.
    TKvnHeldResources::GiveBack(sql, 1,
                                TKvnHeldResources::Items("X=0;X=0;X=0;" + QString("D").repeated(101) + "=0"));
    EXPECT_EQ(Rows(1), QStringList({"Y=1*1/7"}));
    EXPECT_EQ(Rows(2), QStringList({"X=0*1/7"}));
}

// The clash read finds the holdings above and below each asked name whatever its length, a
// name asked for twice included.
TEST_F(HeldResourcesTest, TheClashReadFindsWhatCanClashWithNamesOfAnyLength) {
    const QString longName = QString("L").repeated(100);
    Hold(2, "A", "1", 1);
    Hold(2, "BB.1*", "1", 1);
    Hold(2, "BB.1*2*", "0", 1);
    Hold(2, "BB.12*", "1", 1);
    Hold(2, longName, "1", 1);
    Hold(1, "BB.1*", "0", 1);
    struct Case {
        const char* wanted;
        const char* found;
    } const cases[] = {
        {"A.7*=0", "A"},
        {"BB.1*=0", "BB.1*|BB.1*2*"},
        {"BB.1*2*3*=0", "BB.1*|BB.1*2*"},
        {"BB.=0", "BB.1*|BB.1*2*|BB.12*"},
        {"C=0", ""},
        {"BB.12*=0;A.7*=0;BB.12*=0", "A|BB.12*"},
        {"=1", "A|BB.1*|BB.1*2*|BB.12*|L"},
        {"=1;BB.1*=0", "A|BB.1*|BB.1*2*|BB.12*|L"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        const TKvnHeldResources::ForRequest around =
            TKvnHeldResources::AroundRequest(sql, 1, TKvnHeldResources::Items(c.wanted));
        QStringList found;
        for (const char* name : {"A", "BB.1*", "BB.1*2*", "BB.12*", "L"}) {
            const QString held = QString(name) == "L" ? longName : QString(name);
            if (around.others.Count(held) > 0)
                found << name;
        }
        EXPECT_EQ(found.join(u'|'), c.found);
        EXPECT_EQ(around.own.Count("BB.1*"), 1);
    }
}

TEST_F(HeldResourcesTest, AnExclusiveHoldingNeverSharesItsName) {
    Hold(1, "X", "0", 1);
    Hold(1, "Y", "1", 1);
    struct Case {
        const char* wanted;
        bool taken;
    } const cases[] = {
        {"X=0", true}, {"X=1", false}, {"Y=0", false}, {"Y=1", false}, {"N=0;N=0", true}, {"N=1;N=1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        TKvnHeldResources held = TKvnHeldResources::OfSession(sql, 1);
        EXPECT_EQ(held.Take(TKvnHeldResources::Items(c.wanted)), c.taken);
    }
}

} // namespace
