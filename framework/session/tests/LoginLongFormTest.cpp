#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

// The arguments of the long login form, filled with values a login must overwrite.
struct LongFormArguments {
    QString usr;
    int connectionId = -1;
    int userKey = -1;
    QDateTime connectionTime = QDateTime(QDate(2001, 1, 1), QTime(1, 1));
    QString nazwisko = "x";
    QString imie = "x";
    QString grupa = "x";
    QString prawa = "x";
    bool dokumenty = true;
    double wersjaDokumentow = 5;
    QString err = "x";

    bool Login(TdmDataBase& module, const SessionDatabase& db, const TestUser& user, bool doRaise) {
        usr = user.name;
        return module.LoginDataBase(db.Address(), usr, user.password, "U", "STACJA1", "oddzial", 0, 0,
                                    connectionId, userKey, connectionTime, nazwisko, imie, grupa, prawa,
                                    dokumenty, wersjaDokumentow, err, doRaise);
    }
};

TEST(LoginLongForm, GivesEveryFactThroughItsArguments) {
    SessionDatabase db(Backend::Embedded);
    const TestUser user = db.AddUser({"ODDZIAL"}, "[Ogolne]\r\nTylko1Program=F\r\n");
    TdmDataBase module;
    LongFormArguments a;
    ASSERT_TRUE(a.Login(module, db, user, false)) << a.err.toStdString();
    EXPECT_EQ(a.usr, user.name);
    EXPECT_EQ(a.connectionId, module.ConnectionId());
    EXPECT_EQ(a.userKey, user.key);
    EXPECT_EQ(a.connectionTime, module.ConnectionTime());
    EXPECT_EQ(a.nazwisko, "Kowalska-Żółć");
    EXPECT_EQ(a.imie, "Łucja");
    EXPECT_EQ(a.grupa, "A");
    EXPECT_TRUE(a.prawa.contains("Tylko1Program"));
    EXPECT_FALSE(a.dokumenty);
    EXPECT_EQ(a.wersjaDokumentow, 0);
    EXPECT_TRUE(a.err.isEmpty());
    EXPECT_EQ(module.ProgramName(), "ODDZIAL");
}

TEST(LoginLongForm, AFailureClearsTheArgumentsAlsoWhenItRaises) {
    SessionDatabase db(Backend::Embedded);
    const TestUser user = db.AddUser({});
    for (const bool doRaise : {false, true}) {
        SCOPED_TRACE(doRaise);
        TdmDataBase module;
        LongFormArguments a;
        if (doRaise)
            EXPECT_THROW(a.Login(module, db, user, true), EKvnError);
        else
            EXPECT_FALSE(a.Login(module, db, user, false));
        EXPECT_EQ(a.err, "Brak uprawnień do programu : ODDZIAL");
        EXPECT_EQ(a.usr, user.name);
        EXPECT_EQ(a.connectionId, 0);
        EXPECT_EQ(a.userKey, 0);
        EXPECT_FALSE(a.connectionTime.isValid());
        EXPECT_TRUE(a.nazwisko.isEmpty());
        EXPECT_TRUE(a.prawa.isEmpty());
        EXPECT_FALSE(a.dokumenty);
        EXPECT_FALSE(module.Connected());
    }
}

} // namespace
