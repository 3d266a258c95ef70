#include "assets/dmSrodki.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataObject.h"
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

TEST_F(SrodkiDemoTest, TheDemoClassificationAndCostAccountsServeTheListAndThePosting) {
    const QDate dzis = QDate::currentDate();
    program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.SrodkiTrwale"),
                                      dzis.year());
    program->Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.SrodkiTrwale"),
                                      dzis.month());
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(DISTINCT GRUPA) FROM KlasyfikacjaSrodkow")), 2);
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT SUM(PROCENT) FROM KontaSrodkow WHERE SRODEKTRWALY = 9530 AND ROK = :r"),
                         {dzis.year()}),
              100);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM SkladnikiKont WHERE RODZAJ = 'R' AND ROK = :r"),
                         {dzis.year()}),
              1)
        << "an account level of fixed assets for the account choice";
    TdmSrodki dm;
    TKvnOpenDataObject o;
    dm.WykazSrodkowOtworz(o);
    EXPECT_EQ(dm.WykazSrodkow()->RecordCount(), 2) << "the two assets that are not equipment";
    EXPECT_EQ(dm.WykazSrodkow()->FieldByName(QStringLiteral("OpisKlasyfikacji")).AsString(),
              u"Aparatura medyczna");
}

} // namespace
