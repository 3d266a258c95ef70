#include "framework/messages/KvnNoweKomunikaty.h"
#include "framework/program/KvnProgram.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

const QDateTime kNow(QDate(2026, 1, 15), QTime(10, 0));

class NoweKomunikatyTest : public SysdbaSessionTest {
protected:
    NoweKomunikatyTest() : SysdbaSessionTest(TestProgram::None) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        database->Exec("DELETE FROM Odebrane_komunikaty");
        database->Exec("DELETE FROM Komunikaty");
    }

    void Message(int key, const QString& columns, const QString& values, const QDateTime& created = kNow) {
        const QString extra = columns.isEmpty() ? QString() : ", " + columns;
        const QString extraValues = values.isEmpty() ? QString() : ", " + values;
        database->Exec("INSERT INTO Komunikaty (KLUCZ, UTWORZONY" + extra + ") VALUES (:k, :u" + extraValues +
                           ")",
                       {key, created});
    }

    void Read(int message, int person) {
        database->Exec("INSERT INTO Odebrane_komunikaty (KOMUNIKAT, OSOBA, ODEBRANO) VALUES (:k, :o, :t)",
                       {message, person, kNow});
    }

    int Count(int person = 5) {
        TKvnAdresatKomunikatow adresat;
        adresat.Program = "ODDZIAL";
        adresat.Osoba = person;
        adresat.Grupa = "A";
        adresat.Zaklad = 7;
        return IloscNowychKomunikatow(adresat, kNow);
    }
};

TEST_F(NoweKomunikatyTest, AddressingDecidesWhichMessagesCount) {
    const struct {
        QString columns;
        QString values;
        int counted;
    } cases[] = {
        {"ODBIORCA_PROGRAM", "'APTEKA'", 0},  {"ODBIORCA_PROGRAM", "''", 1},
        {"ODBIORCA_PROGRAM", "'oddzial'", 1}, {"", "", 1},
        {"ODBIORCA_OSOBA", "6", 0},           {"ODBIORCA_OSOBA", "5", 1},
        {"ODBIORCA_OSOBA", "0", 1},           {"ODBIORCA_GRUPA", "'B'", 0},
        {"ODBIORCA_GRUPA", "'A'", 1},         {"ODBIORCA_ZAKLAD", "8", 0},
        {"ODBIORCA_ZAKLAD", "7", 1},
    };
    int key = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE((c.columns + "=" + c.values).toStdString());
        database->Exec("DELETE FROM Komunikaty");
        Message(++key, c.columns, c.values);
        EXPECT_EQ(Count(), c.counted);
    }
}

TEST_F(NoweKomunikatyTest, ValidityAndAgeDecideWhichMessagesCount) {
    const struct {
        const char* name;
        QString columns;
        QString values;
        QDateTime created;
        int counted;
    } cases[] = {
        {"8 days old", "", "", kNow.addDays(-8), 0},
        {"7 days old at midnight", "", "", QDateTime(kNow.date().addDays(-7), QTime(0, 0)), 1},
        {"valid from tomorrow", "WAZNY_OD", "'2026-01-16 00:00:00'", kNow, 0},
        {"valid since an hour", "WAZNY_OD", "'2026-01-15 09:00:00'", kNow, 1},
        {"expired yesterday", "WYGASA", "'2026-01-14 23:59:00'", kNow, 0},
        {"expires tonight", "WYGASA", "'2026-01-15 23:59:00'", kNow, 1},
    };
    int key = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        database->Exec("DELETE FROM Komunikaty");
        Message(++key, c.columns, c.values, c.created);
        EXPECT_EQ(Count(), c.counted);
    }
}

TEST_F(NoweKomunikatyTest, FirstReaderClosesOnlyMessagesMarkedSo) {
    Message(1, "PIERWSZYZAMYKA", "'T'");
    Message(2, "PIERWSZYZAMYKA", "'N'");
    Message(3, "", "");
    EXPECT_EQ(Count(5), 3);
    Read(1, 9);
    Read(2, 9);
    // Another reader closed message 1 for everybody; message 2 stays for those who did not read it.
    EXPECT_EQ(Count(5), 2);
    EXPECT_EQ(Count(9), 1);
    Read(3, 5);
    EXPECT_EQ(Count(5), 1);
}

TEST_F(NoweKomunikatyTest, TheCurrentProgramAsksWithItsUserAndTheMappedIdentifier) {
    EXPECT_EQ(ProgramKomunikatow("Przychodnia"), "REJESTRACJA");
    EXPECT_EQ(ProgramKomunikatow("KASABANK"), "KASA");
    EXPECT_EQ(ProgramKomunikatow("oddzial"), "ODDZIAL");
    KvnClockScope clock(kNow);
    TKvnProgram program;
    program.ProgramId = "Przychodnia";
    program.UserKey = 5;
    Message(1, "ODBIORCA_PROGRAM, ODBIORCA_OSOBA", "'REJESTRACJA', 5");
    Message(2, "ODBIORCA_PROGRAM", "'PRZYCHODNIA'");
    EXPECT_EQ(IloscNowychKomunikatow(), 1);
}

} // namespace
