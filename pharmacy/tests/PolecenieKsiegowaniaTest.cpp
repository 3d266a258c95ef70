#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oAutomaty.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "pharmacy/rPolecenieKsiegowania.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QAction>
#include <QDate>

namespace {

class PolecenieKsiegowaniaTest : public SysdbaSessionTest {
protected:
    PolecenieKsiegowaniaTest() : SysdbaSessionTest(TestProgram::Bound) {}
};

// The frame works on the posting lines of the module it is given, and the window's states decide
// which pick buttons it offers.
TEST_F(PolecenieKsiegowaniaTest, TheWindowsStatesSwitchThePickButtons) {
    const int rok = QDate::currentDate().year();
    TRoczneDaneFinansowe dane(0, rok);
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    TrmkPolecenieKsiegowania frame;
    frame.Instalacja(nullptr, &dm);
    EXPECT_EQ(frame.DataSource()->DataSet(), dm.PozDokumentowKsiegowych());
    EXPECT_EQ(frame.dmDokumentyKsiegowe(), &dm);

    const struct {
        bool pozycji, automatu, nowej, rozrachunkowe;
        bool konto, symbol;
    } cases[] = {{true, true, true, true, true, true},
                 {true, true, false, false, true, false},
                 {false, true, true, true, false, true},
                 {true, false, true, true, true, false},
                 {false, false, false, false, false, false}};
    for (const auto& c : cases) {
        frame.Testowanie(c.pozycji, c.automatu, c.nowej, c.rozrachunkowe);
        EXPECT_EQ(frame.Konto->LeftButton()->isVisible(), c.konto)
            << c.pozycji << c.automatu << c.rozrachunkowe;
        EXPECT_EQ(frame.Symbol->LeftButton()->isVisible(), c.symbol)
            << c.pozycji << c.automatu << c.rozrachunkowe;
    }
}

// The currency column and controls follow the currency flag of the module's active definition;
// without a definition they stay hidden.
TEST_F(PolecenieKsiegowaniaTest, CurrencyDataShowOnlyUnderACurrencyDefinition) {
    const int rok = QDate::currentDate().year();
    TRoczneDaneFinansowe dane(0, rok);
    TOpisDefDokksiegowego opis(9700, rok, {});
    opis.Klucz = 9700;
    TdmDokumentyKsiegowe dm;
    dm.SetRoczneDaneFinansowe(&dane);
    TrmkPolecenieKsiegowania frame;
    frame.Instalacja(nullptr, &dm);

    const struct {
        bool definicja, waluta, widoczne;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        opis.Waluta = c.waluta;
        if (c.definicja)
            dm.UstawObiektyModulu(&opis, &dane);
        else
            dm.SetDefinicjaDokKsiegowego(0);
        frame.Testowanie(true, true, true, true);
        EXPECT_EQ(frame.Waluta(), c.widoczne) << c.definicja << c.waluta;
        EXPECT_EQ(frame.WykazPK->ColumnByFieldName(QStringLiteral("Wlt_opis"))->Visible, c.widoczne);
        EXPECT_EQ(frame.WltKraj->isVisibleTo(&frame), c.widoczne);
        EXPECT_EQ(frame.WltMa->isVisibleTo(&frame), c.widoczne);
    }
}

} // namespace
