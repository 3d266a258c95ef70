#include "accounting/oFinanse.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>

namespace {

class FinanseTest : public SysdbaSessionTest {
protected:
    FinanseTest() : SysdbaSessionTest(TestProgram::None) {}
};

TEST_F(FinanseTest, TheYearlyDataAreMadeOncePerEntityAndYearAndGoWithAnotherEntity) {
    TobjFinanse finanse(nullptr, nullptr);
    TRoczneDaneFinansowe& dane = finanse.DaneRoczne(0, 2026);
    EXPECT_EQ(dane.objFinanse, &finanse);
    TRoczneDaneFinansowe* poprzedni = &finanse.DaneRoczne(0, 2025);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), poprzedni);
    EXPECT_NE(poprzedni, &dane);
    EXPECT_EQ(&finanse.DaneRoczne(0, 2026), &dane);
    finanse.SetPodmiot(0);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), &dane) << "the same entity keeps them";
    finanse.SetPodmiot(5);
    EXPECT_EQ(finanse.BiezaceRoczneDaneFinansowe(), nullptr);
    EXPECT_EQ(finanse.DaneRoczne(5, 2026).Podmiot(), 5);
}

TEST_F(FinanseTest, EdycjaAsksTheRegisteredWindowsThatStillExist) {
    TobjFinanse finanse(nullptr, nullptr);
    EXPECT_FALSE(finanse.Edycja());
    TkvnForm edytowana;
    TkvnForm inna;
    QPointer<TkvnForm> usunieta = new TkvnForm();
    for (TkvnForm* f : {&inna, &edytowana, usunieta.data()})
        finanse.RejestrujForme(f);
    EXPECT_FALSE(finanse.Edycja());
    edytowana.SetFormState(QStringLiteral("EDIT"), true);
    delete usunieta.data();
    EXPECT_TRUE(finanse.Edycja());
    finanse.WyRejestrujForme(&edytowana);
    EXPECT_FALSE(finanse.Edycja());
}

} // namespace
