#include "assets/dmSrodki.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The demo database's asset register, as a user meets it in the current month.
class SrodkiDemoTest : public SysdbaSessionTest {
protected:
    SrodkiDemoTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded, std::nullopt, true);
    }
};

TEST_F(SrodkiDemoTest, TheDemoAssetsCarryLastYearsDepreciationAndDepreciateThisMonth) {
    const QDate dzis = QDate::currentDate();
    program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.SrodkiTrwale"),
                                      dzis.year());
    program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.SrodkiTrwale"),
                                      dzis.month());
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM DefinicjeDokKsiegowych WHERE TYP = 'T' AND ROK = :r"),
                   {dzis.year()}),
        4);
    TdmSrodki dm;
    dm.SrodkiOtworz(9530);
    const TSumySrodka sumy = dm.SumySrodka(*dm.SrodkiTrwale());
    EXPECT_DOUBLE_EQ(sumy[QStringLiteral("Wart_ogolem")], 60000);
    EXPECT_DOUBLE_EQ(sumy[QStringLiteral("Amort_ogolem_BO")], 12000);
    EXPECT_DOUBLE_EQ(sumy[QStringLiteral("Amort_ogolem_BO1")], 12000);
    EXPECT_DOUBLE_EQ(sumy[QStringLiteral("Amort_roku")], 0);
    EXPECT_DOUBLE_EQ(dm.AmortyzacjaSrodka(9530, dzis.year(), dzis.month(), 0, QString()), 1000);
    EXPECT_DOUBLE_EQ(dm.AmortyzacjaSrodka(9531, dzis.year(), dzis.month(), 0, QStringLiteral("1")), 120);
    EXPECT_DOUBLE_EQ(dm.AmortyzacjaSrodka(9532, dzis.year(), dzis.month(), 0, QString()), 0)
        << "equipment is never depreciated";
}

} // namespace
