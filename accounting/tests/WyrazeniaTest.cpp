#include "accounting/dmWyrazenia.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

class WyrazeniaTest : public SysdbaSessionTest {
protected:
    WyrazeniaTest() : SysdbaSessionTest(TestProgram::None) {}
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        RejestrujModulWyrazen();
    }
};

TEST_F(WyrazeniaTest, TheYearlyDataCreatesTheLedgersModuleBoundToItsLists) {
    TRoczneDaneFinansowe dane(0, 2024);
    auto* wyrazenia = dynamic_cast<TdmWyrazenia*>(&dane.dmWyrazenia());
    ASSERT_NE(wyrazenia, nullptr) << "the ledger registers its module";
    EXPECT_EQ(wyrazenia->PlanKont(), &dane.PlanKont());
    EXPECT_EQ(wyrazenia->Rok(), 2024);
    EXPECT_EQ(wyrazenia->WykazSaldWyrazen(), &dane.WykazSaldWyrazen());

    dane.WykazWyrazen().Add("K(201)", std::make_unique<TWpisWykazu>());
    dane.WykazSaldWyrazen().Add("S(201)", std::make_unique<TWpisWykazu>());
    dane.WykazNCZ().Add("NCZ", std::make_unique<TWpisWykazu>());
    wyrazenia->WyczyscWykazSaldWyrazen();
    EXPECT_EQ(dane.WykazSaldWyrazen().Count(), 0);
    EXPECT_EQ(dane.WykazWyrazen().Count(), 1);
    wyrazenia->WyczyscWyrazenia();
    wyrazenia->WyczyscWykazNCZ();
    EXPECT_EQ(dane.WykazWyrazen().Count() + dane.WykazNCZ().Count(), 0);
}

TEST_F(WyrazeniaTest, OwnListsLeaveTheYearlyDataAlone) {
    TRoczneDaneFinansowe dane(0, 2024);
    dane.WykazKontWyrazen().Add("201", std::make_unique<TWpisWykazu>());
    TdmWyrazenia own;
    own.WlasneWykazyDlaWyrazen = true;
    own.SetRoczneDaneFinansowe(&dane);
    EXPECT_EQ(own.Podmiot(), 0);
    ASSERT_NE(own.WykazKontWyrazen(), nullptr);
    EXPECT_NE(own.WykazKontWyrazen(), &dane.WykazKontWyrazen());
    own.WykazKontWyrazen()->Add("402", std::make_unique<TWpisWykazu>());
    own.WyczyscWykazKontWyrazen();
    EXPECT_EQ(own.WykazKontWyrazen()->Count(), 0);
    EXPECT_EQ(dane.WykazKontWyrazen().Count(), 1);
}

} // namespace
