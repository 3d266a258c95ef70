#include "testsupport/db/HeldRowWrite.h"
#include "testsupport/db/SessionTestBed.h"

#include "framework/text/KvnFunc.h"

#include <QThread>
#include <functional>
#include <optional>
#include <thread>

namespace {

// Two workstations, each with its own session module, logged in as two users.
class ReservationTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        first = Db().AddUser({"ODDZIAL"});
        second = Db().AddUser({"ODDZIAL"});
        a = std::make_unique<TdmDataBase>();
        b = std::make_unique<TdmDataBase>();
        ASSERT_TRUE(LoginAs(*a, first).ok);
        ASSERT_TRUE(LoginAs(*b, second).ok);
        // A name kept in line by an open unit of work of the other module is held: answer soon.
        a->SetReservationWaitLimit(50);
        b->SetReservationWaitLimit(50);
    }

    void TearDown() override {
        if (a && a->Connected())
            a->LogoutDataBase(a->ConnectionId(), a->UserKey(), false);
        if (b && b->Connected())
            b->LogoutDataBase(b->ConnectionId(), b->UserKey(), false);
    }

    static bool Assign(TdmDataBase& module, const QString& resources) {
        return module.ResourceAssign(module.UserKey(), module.ConnectionId(), resources, false, false, {}, 0,
                                     {});
    }

    static void Release(TdmDataBase& module, const QString& resources = {}) {
        module.ResourceRelease(module.UserKey(), module.ConnectionId(), resources, false, {}, 0);
    }

    int Held(const TdmDataBase& module, const QString& name) {
        return Db().Count(
            "SELECT COALESCE(SUM(Ilosc), 0) FROM Zasoby WHERE IdPolaczenia = :id AND Zasob = :z",
            {module.ConnectionId(), name});
    }

    int Holders(const QString& name) {
        return Db().Count("SELECT COUNT(*) FROM Zasoby WHERE Zasob = :z", {name});
    }

    TestUser first;
    TestUser second;
    std::unique_ptr<TdmDataBase> a;
    std::unique_ptr<TdmDataBase> b;
};

TEST_P(ReservationTest, PrefixRules) {
    const std::string dluga = "DOKUMENT." + std::string(111, '7'); // more than Zasoby.Zasob holds
    struct Case {
        std::string held;
        std::string wanted;
        bool granted;
    } const cases[] = {
        {"POBYTWIZYTA.5*=1", "POBYTWIZYTA.5*9*=0", false},
        {"POBYTWIZYTA.5*=1", "POBYTWIZYTA.5*9*=1", false},
        {"POBYTWIZYTA.5*=0", "POBYTWIZYTA.5*9*=0", true},
        {"POBYTWIZYTA.5*=0", "POBYTWIZYTA.5*9*=1", true},
        {"PLANKONT.2020=0", "PLANKONT.2020=1", false},
        {"PLANKONT.2020=0", "PLANKONT.2020=0", true},
        {"PLANKONT.2020=0", "PLANKONT=1", false},
        {"PLANKONT.2020=0", "PLANKONT=0", true},
        {"PLANKONT.2020=1", "PLANKONT=0", true},
        {"PACJENT.12*=1", "PACJENT.123*=1", true},
        {"PACJENT.12*=1", "pacjent.12*=1", true},
        {"PACJENT.12*=1", "PACJENT.7*=1;PACJENT.12*=0", false},
        // Names longer than the column clash as the shorter ones do.
        {dluga + "=1", dluga + "=1", false},
        {dluga + "=0", dluga + "=0", true},
        {"DOKUMENT.=1", dluga + "=0", false},
        {dluga + "=0", "DOKUMENT.=1", false},
        {dluga + "A=1", dluga + "B=1", false}, // held by their first 100 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held + " / " + c.wanted);
        ASSERT_TRUE(Assign(*a, QString::fromStdString(c.held)));
        EXPECT_EQ(Assign(*b, QString::fromStdString(c.wanted)), c.granted);
        EXPECT_EQ(b->ReservationRefusal(),
                  c.granted ? TKvnReservations::Refusal::None : TKvnReservations::Refusal::Clash);
        // A refused request leaves nothing reserved.
        if (!c.granted) {
            EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id", {b->ConnectionId()}),
                      0);
        }
        Release(*a);
        Release(*b);
    }
    // A long name is given back by the name it was asked with.
    ASSERT_TRUE(Assign(*a, QString::fromStdString(dluga + "=1")));
    Release(*a, QString::fromStdString(dluga + "=1"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id", {a->ConnectionId()}), 0);
}

TEST_P(ReservationTest, SharedCountUpAndDown) {
    ASSERT_TRUE(Assign(*a, "KSIEGA.2020=0"));
    ASSERT_TRUE(a->ResourceAssign(a->UserKey(), a->ConnectionId(), QStringList{"KSIEGA.2020=0"}, false, false,
                                  {}, 0, {}));
    EXPECT_EQ(Held(*a, "KSIEGA.2020"), 2);
    ASSERT_TRUE(Assign(*b, "KSIEGA.2020=0"));
    EXPECT_EQ(Holders("KSIEGA.2020"), 2);

    // Taking it exclusively on top of a shared holding fails every try.
    EXPECT_FALSE(Assign(*a, "KSIEGA.2020=1"));
    EXPECT_EQ(Held(*a, "KSIEGA.2020"), 2);

    Release(*a, "KSIEGA.2020=0");
    EXPECT_EQ(Held(*a, "KSIEGA.2020"), 1);
    // A release in the other mode, or of a name not held, changes nothing.
    Release(*a, "KSIEGA.2020=1;NIC=0");
    EXPECT_EQ(Held(*a, "KSIEGA.2020"), 1);
    Release(*a, "KSIEGA.2020=0");
    EXPECT_EQ(Held(*a, "KSIEGA.2020"), 0);
    EXPECT_EQ(Holders("KSIEGA.2020"), 1);

    // An empty list releases everything of the session, and nothing of others.
    ASSERT_TRUE(Assign(*a, "A=1;B=0"));
    Release(*a);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id", {a->ConnectionId()}), 0);
    EXPECT_EQ(Holders("KSIEGA.2020"), 1);
}

TEST_P(ReservationTest, DeadSessionIsCleanedAfterMaxWaitingTime) {
    ASSERT_TRUE(Assign(*a, "PACJENT.7*=1"));
    EXPECT_FALSE(Assign(*b, "PACJENT.7*=1"));

    // A stopped refreshing four minutes ago; the limit is three.
    b->SetMaxWaitingTime(180);
    Db().Exec(
        "UPDATE Pracujacy SET Odswiezano = DATEADD(-4 MINUTE TO CURRENT_TIMESTAMP) WHERE IdPolaczenia = :id",
        {a->ConnectionId()});
    EXPECT_TRUE(Assign(*b, "PACJENT.7*=1"));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id", {a->ConnectionId()}), 0);
    EXPECT_EQ(Held(*a, "PACJENT.7*"), 0);
    EXPECT_EQ(Held(*b, "PACJENT.7*"), 1);

    // Two minutes without refreshing is still alive.
    ASSERT_TRUE(Assign(*b, "PACJENT.8*=1"));
    Db().Exec(
        "UPDATE Pracujacy SET Odswiezano = DATEADD(-2 MINUTE TO CURRENT_TIMESTAMP) WHERE IdPolaczenia = :id",
        {b->ConnectionId()});
    a->WorkDescription(a->ConnectionId(), a->UserKey(), {}, {}, 0);
    EXPECT_FALSE(Assign(*a, "PACJENT.8*=0"));
    EXPECT_EQ(Held(*b, "PACJENT.8*"), 1);
}

// The clean-up's write of Baza puts reservations in line. While one workstation reserves inside
// its unit of work, the other's clean-up meets a lock conflict: it must not go on and reserve
// the same name unseen. Either may go first; the first may commit or roll back.
TEST_P(ReservationTest, TwoWorkstationsNeverBothHoldAnExclusiveName) {
    int firstWins = 0;
    int secondWins = 0;
    for (int round = 0; round < 200; ++round) {
        TdmDataBase& one = round % 2 ? *a : *b;
        TdmDataBase& other = round % 2 ? *b : *a;
        const QString name = QStringLiteral("ZAMKNIECIE.%1*").arg(round % 7);
        const bool commit = round % 4 < 2;

        one.StartTransaction();
        const bool oneGot = Assign(one, name + "=1");
        const bool otherGot = Assign(other, name + "=1");
        ASSERT_FALSE(oneGot && otherGot) << "round " << round;
        if (commit)
            one.CommitTransaction();
        else
            one.RollbackTransaction();
        ASSERT_LE(Holders(name), 1) << "round " << round;

        // After the first finished, the other sees its holding (or its absence) at once.
        const bool otherLater = Assign(other, name + "=1");
        EXPECT_EQ(otherLater, !(oneGot && commit) && !otherGot) << "round " << round;
        ASSERT_LE(Holders(name), 1) << "round " << round;
        firstWins += oneGot && commit;
        secondWins += otherGot || otherLater;
        Release(one);
        Release(other);
    }
    EXPECT_GT(firstWins, 0);
    EXPECT_GT(secondWins, 0);
}

TEST_P(ReservationTest, ReleaseOldAndWorkDescription) {
    ASSERT_TRUE(Assign(*a, "PACJENT.1*=1"));
    ASSERT_TRUE(a->ResourceAssign(a->UserKey(), a->ConnectionId(), "PACJENT.2*=1", true, true, "W", 17,
                                  "PACJENT.1*=1"));
    EXPECT_EQ(Held(*a, "PACJENT.1*"), 0);
    EXPECT_EQ(Held(*a, "PACJENT.2*"), 1);
    FbStatement row(Db().Connection(),
                    "SELECT Dzialanie, Zasoby, ZakladuKlucz FROM Pracujacy WHERE IdPolaczenia = :id");
    row.SetParam(0, a->ConnectionId());
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toString(), "W");
    EXPECT_EQ(row.Value(1).toString(), "PACJENT.2*=1");
    EXPECT_EQ(row.Value(2).toInt(), 17);
    row.Close();

    a->ResourceRelease(a->UserKey(), a->ConnectionId(), QStringList{"PACJENT.2*=1"}, true, "G", 0);
    EXPECT_EQ(Held(*a, "PACJENT.2*"), 0);
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toString(), "G");
    EXPECT_EQ(row.Value(1).toString(), "");
    EXPECT_TRUE(row.Value(2).isNull());
    row.Close();

    // A name held twice in one request cannot be exclusive.
    EXPECT_FALSE(Assign(*a, "X=1;X=1"));
    EXPECT_EQ(Held(*a, "X"), 0);

    // The logout gives back what the session holds.
    ASSERT_TRUE(Assign(*a, "Y=0"));
    const int id = a->ConnectionId();
    a->LogoutDataBase(id, a->UserKey(), false);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id", {id}), 0);
}

TEST_P(ReservationTest, HeartbeatKeepsTheSessionRow) {
    const auto refreshed = [this](const TdmDataBase& module) {
        return Db().Select("SELECT Odswiezano FROM Pracujacy WHERE IdPolaczenia = :id",
                           {module.ConnectionId()});
    };
    Db().Exec(
        "UPDATE Pracujacy SET Odswiezano = DATEADD(-1 MINUTE TO CURRENT_TIMESTAMP) WHERE IdPolaczenia = :id",
        {a->ConnectionId()});
    const QDateTime before = refreshed(*a).toDateTime();
    a->WorkDescription(a->ConnectionId(), a->UserKey(), {}, {}, 0);
    EXPECT_GT(refreshed(*a).toDateTime(), before);
    EXPECT_EQ(Db().Select("SELECT Dzialanie FROM Pracujacy WHERE IdPolaczenia = :id", {a->ConnectionId()}),
              "O");

    // Resources are cut to their column.
    const QString many = QString("ZASOB=0;").repeated(40);
    a->WorkDescription(a->ConnectionId(), a->UserKey(), "I", many, 0);
    EXPECT_EQ(Db().Select("SELECT Zasoby FROM Pracujacy WHERE IdPolaczenia = :id", {a->ConnectionId()}),
              many.left(200));

    // A session removed as dead comes back at its next heartbeat.
    Db().Exec("DELETE FROM Pracujacy WHERE IdPolaczenia = :id", {a->ConnectionId()});
    a->WorkDescription(a->ConnectionId(), a->UserKey(), {}, {}, 0);
    FbStatement row(Db().Connection(), "SELECT OsobyKlucz, OtwarcieBazy, OsobyNazwa, ProgramuId, Dzialanie "
                                       "FROM Pracujacy WHERE IdPolaczenia = :id");
    row.SetParam(0, a->ConnectionId());
    row.Execute();
    ASSERT_TRUE(row.Fetch());
    EXPECT_EQ(row.Value(0).toInt(), a->UserKey());
    EXPECT_EQ(row.Value(1).toDateTime(), a->ConnectionTime());
    EXPECT_EQ(row.Value(2).toString(), first.name);
    EXPECT_EQ(row.Value(3).toString(), "ODDZIAL");
    EXPECT_TRUE(row.Value(4).isNull());
    row.Close();
}

TEST_P(ReservationTest, AuditRowsOfOneSessionAreDistinctAndIncreasing) {
    for (int i = 0; i < 3; ++i)
        a->ToTrace(a->ConnectionId(), a->UserKey(), a->ConnectionTime(), "D", "P", 500 + i, 3, "ODDZIAL",
                   "usunięto");
    FbStatement rows(Db().Connection(),
                     "SELECT Czas FROM Slad WHERE OsobyKlucz = :k AND Typ = 'D' ORDER BY Klucz");
    rows.SetParam(0, a->UserKey());
    rows.Execute();
    QList<QDateTime> times;
    while (rows.Fetch())
        times << rows.Value(0).toDateTime();
    ASSERT_EQ(times.size(), 3);
    // Written within a second, they stand 0.00002 day apart.
    EXPECT_EQ(times[0].msecsTo(times[1]), 1728);
    EXPECT_EQ(times[1].msecsTo(times[2]), 1728);
}

// A workstation found dead by another's clean-up may still be alive: its heartbeat or its logout
// can meet the clean-up deleting its rows at that very moment, and so can a release of what it
// holds. It waits the clean-up out rather than failing: the heartbeat brings the row back, the
// release and the logout find nothing left.
TEST_P(ReservationTest, OwnRowsWaitOutAnotherWorkstationsCleanUp) {
    const struct {
        const char* what;
        std::function<void(TdmDataBase&)> work;
        int rowsAfter;
    } cases[] = {
        {"heartbeat", [](TdmDataBase& m) { m.WorkDescription(m.ConnectionId(), m.UserKey(), {}, {}, 0); }, 1},
        {"release", [](TdmDataBase& m) { Release(m, "PACJENT.5*=1"); }, 0},
        {"logout", [](TdmDataBase& m) { m.LogoutDataBase(m.ConnectionId(), m.UserKey(), false); }, 0},
    };
    for (const auto& c : cases) {
        if (!a->Connected()) {
            ASSERT_TRUE(LoginAs(*a, first).ok);
        }
        const int id = a->ConnectionId();
        ASSERT_TRUE(Assign(*a, "PACJENT.5*=1"));
        Db().Exec("UPDATE Pracujacy SET Odswiezano = DATEADD(-4 MINUTE TO CURRENT_TIMESTAMP) "
                  "WHERE IdPolaczenia = :id",
                  {id});
        b->SetMaxWaitingTime(180);
        const auto attachment = [](TdmDataBase& module) {
            const auto query = module.NewQuery();
            return module.QuickExecSQL(*query, {"SELECT CURRENT_CONNECTION AS C FROM RDB$DATABASE"}, {}, "C")
                ->AsLargeInt();
        };
        // A unit of work of the workstation has read rows through their key: its write reached the
        // rows the clean-up holds (nothing before it in that unit of work reads so).
        const auto metHeldRows = [this, id = attachment(*a)] {
            return Db().Count("SELECT COUNT(*) FROM MON$TRANSACTIONS T "
                              "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$STAT_ID "
                              "WHERE T.MON$ATTACHMENT_ID = :id AND R.MON$RECORD_IDX_READS > 0",
                              {id}) > 0;
        };
        b->StartTransaction();
        ASSERT_TRUE(b->UsuwanieNieczynnych(false)) << c.what;
        ASSERT_FALSE(metHeldRows()) << c.what;
        bool failed = false;
        std::thread workstation([&] {
            try {
                c.work(*a);
            } catch (const std::exception&) {
                failed = true;
            }
        });
        // The clean-up commits once the workstation has met the rows it holds, however slowly
        // the workstation gets there.
        bool met = false;
        for (int i = 0; i < 1000 && !met; ++i) {
            QThread::msleep(10);
            met = metHeldRows();
        }
        EXPECT_TRUE(met) << c.what;
        b->CommitTransaction();
        workstation.join();
        EXPECT_FALSE(failed) << c.what;
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id", {id}), c.rowsAfter)
            << c.what;
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id", {id}), 0) << c.what;
    }
}

// The clean-up removes dead sessions row by row: a row another workstation is writing this
// moment (a live session refreshing itself) is passed over, and the rest is still removed.
TEST_P(ReservationTest, CleanUpPassesOverARowBeingWritten) {
    Db().Exec("INSERT INTO Pracujacy (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, ODSWIEZANO) "
              "VALUES (:k, CURRENT_TIMESTAMP, -7, DATEADD(-10 MINUTE TO CURRENT_TIMESTAMP))",
              {first.key});
    Db().Exec(
        "INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC) VALUES (-7, :k, 'PACJENT.9*', '1', 1)",
        {first.key});
    Db().Exec(
        "UPDATE Pracujacy SET Odswiezano = DATEADD(-4 MINUTE TO CURRENT_TIMESTAMP) WHERE IdPolaczenia = :id",
        {a->ConnectionId()});
    a->StartTransaction();
    a->WorkDescription(a->ConnectionId(), a->UserKey(), {}, {}, 0);
    b->SetMaxWaitingTime(180);
    EXPECT_TRUE(b->UsuwanieNieczynnych(true));
    a->CommitTransaction();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id", {a->ConnectionId()}), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = -7"), 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = -7"), 0);
    EXPECT_TRUE(Assign(*b, "PACJENT.9*=1"));
}

// Lock rows go once nothing uses them: not while a unit of work holds one, nor while a session
// holds a name under it; a name whose row went is put in line by a new row as before.
TEST_P(ReservationTest, CleanUpRemovesOnlyLockRowsNothingUses) {
    const auto lockRow = [this](const char* name) {
        return Db().Count("SELECT COUNT(*) FROM ZASOBY_ZAMKI WHERE NAZWA = :n", {QString("Z:") + name});
    };
    // Each workstation's first reservation clears up, later ones do not for a while.
    ASSERT_TRUE(Assign(*a, "PACJENT.1*=1"));
    ASSERT_TRUE(Assign(*b, "PACJENT.3*=1"));
    Release(*b);
    ASSERT_TRUE(Assign(*a, "PACJENT.2*POBYT.4*=1"));
    Release(*a, "PACJENT.2*POBYT.4*=1");
    // The row made before is now held by the open unit of work.
    b->StartTransaction();
    ASSERT_TRUE(Assign(*b, "PACJENT.3*=1"));
    ASSERT_EQ(lockRow("PACJENT.2*"), 1);
    ASSERT_EQ(lockRow("PACJENT.3*"), 1);

    EXPECT_TRUE(a->UsuwanieNieczynnych(true));
    EXPECT_EQ(lockRow("PACJENT.1*"), 1) << "held by a session";
    EXPECT_EQ(lockRow("PACJENT.2*"), 0) << "used by nothing";
    EXPECT_EQ(lockRow("PACJENT.3*"), 1) << "held by an open unit of work";
    EXPECT_GT(Db().Count("SELECT COUNT(*) FROM ZASOBY_ZAMKI WHERE NAZWA STARTING WITH 'S:'"), 0);
    b->CommitTransaction();

    EXPECT_TRUE(a->UsuwanieNieczynnych(true));
    EXPECT_EQ(lockRow("PACJENT.3*"), 1) << "held by a session";
    b->StartTransaction();
    ASSERT_TRUE(Assign(*b, "PACJENT.2*=1"));
    EXPECT_FALSE(Assign(*a, "PACJENT.2*=1")) << "the new row puts the names in line";
    b->CommitTransaction();
    EXPECT_FALSE(Assign(*a, "PACJENT.2*=0"));
}

// The clean-up that reservations make now and then is the hospital's, not each workstation's:
// a workstation that finds it made lately, or being made this moment, leaves it; one that finds
// it due makes it, dead sessions and unused lock rows alike.
TEST_P(ReservationTest, PeriodicCleanUpIsMadeByOneWorkstationAtATime) {
    const TestUser third = Db().AddUser({"ODDZIAL"});
    const auto dead = [this] {
        return Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = -7") +
               Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = -7");
    };
    const auto stamped = [this] {
        return Db().Count(
            "SELECT COUNT(*) FROM Baza WHERE Odswiezono > DATEADD(-10 SECOND TO CURRENT_TIMESTAMP)");
    };
    const struct {
        const char* what;
        const char* stamp;
        bool heldElsewhere;
        bool cleared;
    } cases[] = {
        {"made lately", "CURRENT_TIMESTAMP", false, false},
        {"being made", "DATEADD(-1 HOUR TO CURRENT_TIMESTAMP)", true, false},
        {"due", "DATEADD(-1 HOUR TO CURRENT_TIMESTAMP)", false, true},
    };
    for (const auto& c : cases) {
        // Each workstation's first reservation looks whether the clean-up is due.
        TdmDataBase workstation;
        ASSERT_TRUE(LoginAs(workstation, third).ok) << c.what;
        workstation.SetMaxWaitingTime(180);
        Db().Exec("INSERT INTO Pracujacy (OSOBYKLUCZ, OTWARCIEBAZY, IDPOLACZENIA, ODSWIEZANO) "
                  "VALUES (:k, CURRENT_TIMESTAMP, -7, DATEADD(-10 MINUTE TO CURRENT_TIMESTAMP))",
                  {first.key});
        Db().Exec("INSERT INTO Zasoby (IDPOLACZENIA, OSOBA, ZASOB, TRYB, ILOSC) "
                  "VALUES (-7, :k, 'ODDZIAL.3*', '1', 1)",
                  {first.key});
        Db().Exec(QStringLiteral("UPDATE Baza SET Odswiezono = %1").arg(QLatin1String(c.stamp)));
        std::unique_ptr<FbConnection> other = Db().Database().Connect();
        std::optional<HeldRowWrite> held;
        if (c.heldElsewhere)
            held.emplace(*other, QStringLiteral("UPDATE Baza SET Odswiezono = Odswiezono"));

        EXPECT_TRUE(Assign(workstation, "PACJENT.1*=1")) << c.what;
        EXPECT_EQ(dead(), c.cleared ? 0 : 2) << c.what;
        if (c.cleared) {
            EXPECT_EQ(stamped(), 1) << c.what;
        }
        held.reset();
        workstation.LogoutDataBase(workstation.ConnectionId(), workstation.UserKey(), false);
        Db().Exec("DELETE FROM Zasoby WHERE IdPolaczenia = -7");
        Db().Exec("DELETE FROM Pracujacy WHERE IdPolaczenia = -7");
    }
}

// A run over many documents of one register reserves them in one step: each free document is
// granted on its own, one another workstation holds (or this one holds exclusively already) is
// refused alone, and what was granted stands against the other workstation as a single
// reservation would, until it is given back together.
TEST_P(ReservationTest, TheBatchFormGrantsEachFreeNameAndHoldsItAgainstOthers) {
    const QString rejestr = QStringLiteral("MAGAZYN.870.2026.Maj.PZ   .REC  ");
    const auto dokument = [&rejestr](int klucz) {
        return rejestr + u'.' + QString::number(klucz).rightJustified(10) + QStringLiteral("=1");
    };
    const auto nazwa = [&dokument](int klucz) { return dokument(klucz).chopped(2); };
    ASSERT_TRUE(Assign(*a, rejestr + "=0"));
    ASSERT_TRUE(Assign(*b, rejestr + "=0"));
    ASSERT_TRUE(Assign(*b, dokument(2)));
    ASSERT_TRUE(Assign(*a, dokument(5)));
    // More documents than one statement gives back, so that the release goes in parts.
    QStringList nazwy;
    for (int klucz = 1; klucz <= 150; ++klucz)
        nazwy.push_back(dokument(klucz));
    const QList<bool> dane = a->ResourceAssignEach(a->UserKey(), a->ConnectionId(), nazwy);
    ASSERT_EQ(dane.size(), nazwy.size());
    EXPECT_EQ(a->ReservationRefusal(), TKvnReservations::Refusal::Clash);
    for (int klucz = 1; klucz <= 150; ++klucz)
        EXPECT_EQ(dane.at(klucz - 1), klucz != 2 && klucz != 5) << klucz;
    EXPECT_EQ(Held(*a, nazwa(1)), 1);
    EXPECT_EQ(Held(*a, nazwa(2)), 0);
    EXPECT_EQ(Held(*a, nazwa(5)), 1) << "held once, as before";
    EXPECT_EQ(Held(*b, nazwa(2)), 1);

    const struct {
        QString wanted;
        bool granted;
    } przypadki[] = {{dokument(1), false},    {dokument(150), false}, {dokument(151), true},
                     {rejestr + "=1", false}, {rejestr + "=0", true}, {"MAGAZYN.870.2026.Maj=1", false}};
    for (const auto& c : przypadki) {
        EXPECT_EQ(Assign(*b, c.wanted), c.granted) << c.wanted.toStdString();
        if (c.granted)
            Release(*b, c.wanted);
    }
    nazwy.removeAt(4);
    nazwy.removeAt(1);
    a->ResourceRelease(a->UserKey(), a->ConnectionId(), nazwy, false, {}, 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id", {a->ConnectionId()}), 2)
        << "the register and the document held before";
    EXPECT_TRUE(Assign(*b, dokument(1)));
}

// Inside a unit of work (the posting run's transaction) the batch is written there and the other
// workstation waits for it to end: until then none of the register's documents can be taken, nor
// the register; a rolled-back run leaves nothing held.
TEST_P(ReservationTest, TheBatchFormInsideAUnitOfWorkHoldsUntilItEnds) {
    const QString rejestr = QStringLiteral("MAGAZYN.870.2026.Maj.RW   .PLP  ");
    const auto dokument = [&rejestr](int klucz) {
        return rejestr + u'.' + QString::number(klucz).rightJustified(10) + QStringLiteral("=1");
    };
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        a->StartTransaction();
        const QList<bool> dane =
            a->ResourceAssignEach(a->UserKey(), a->ConnectionId(), {dokument(1), dokument(2)});
        EXPECT_EQ(dane, (QList<bool>{true, true}));
        EXPECT_FALSE(Assign(*b, dokument(1)));
        EXPECT_EQ(b->ReservationRefusal(), TKvnReservations::Refusal::TimeLimit);
        EXPECT_FALSE(Assign(*b, dokument(3))) << "another document of the register waits too";
        EXPECT_FALSE(Assign(*b, rejestr + "=1"));
        if (commit)
            a->CommitTransaction();
        else
            a->RollbackTransaction();
        EXPECT_EQ(Assign(*b, dokument(1)), !commit);
        EXPECT_TRUE(Assign(*b, dokument(3)));
        Release(*a);
        Release(*b);
    }
}

INSTANTIATE_TEST_SUITE_P(, ReservationTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

TEST(WorkDescription, TheSystemProgramWritesNothing) {
    SessionDatabase db(Backend::Embedded);
    TdmDataBase module;
    LoginRequest request;
    request.user = "SYSDBA";
    request.password = db.SysdbaPassword();
    request.program = "SYSTEM";
    const LoginResult r = Login(module, db.Address(), request);
    ASSERT_TRUE(r.ok) << r.err.toStdString();
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Pracujacy"), 0);
    module.WorkDescription(r.connectionId, r.userKey, "I", "X=1", 0);
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Pracujacy"), 0);
}

TEST(Reservations, NamesAreStoredInTheStoredEncoding) {
    SessionDatabase db(Backend::Embedded);
    db.Exec("UPDATE Baza SET KODOWANIE = 'DOS'");
    TdmDataBase module;
    LoginRequest request;
    request.user = "SYSDBA";
    request.password = db.SysdbaPassword();
    ASSERT_TRUE(Login(module, db.Address(), request).ok);
    const QString name = "KSIĘGA.ŻÓŁW*";
    ASSERT_TRUE(module.ResourceAssign(0, module.ConnectionId(), name + "=0", false, false, {}, 0, {}));
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Zasoby WHERE Zasob = :z", {TranslatePolish(name, true, true)}),
              1);
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Zasoby WHERE Zasob = :z", {name}), 0);
    module.ResourceRelease(0, module.ConnectionId(), name + "=0", false, {}, 0);
    EXPECT_EQ(db.Count("SELECT COUNT(*) FROM Zasoby"), 0);
    module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
    SetStoredTextEncoding({});
}

} // namespace
