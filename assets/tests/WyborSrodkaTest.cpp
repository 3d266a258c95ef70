#include "accounting/oFinanse.h"
#include "accounting/sWyborKonta.h"
#include "assets/sSrodki.h"
#include "assets/tests/SrodkiTestBed.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

using namespace srodki_test;

// "Wybór środka" over the register of May 2026, alone and from the account choice of an
// account whose level is a fixed asset (320-R).
class WyborSrodkaTest : public SrodkiTestBed {
protected:
    static void SetUpTestSuite() {
        SrodkiTestBed::SetUpTestSuite();
        const char* row =
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (:k, 2026, 'K', :r, :n, 0, :nazwa, :s, :b)";
        database->Exec(row, {320, "S", 1, QStringLiteral("Środki trwałe"), "320", "A"});
        database->Exec(row, {321, "R", 320, QStringLiteral("Środek"), "", ""});
    }

    void SetUp() override {
        SrodkiTestBed::SetUp();
        program->Params.WriteAsString(QStringLiteral("StanSrodka"), QStringLiteral("C"),
                                      QStringLiteral("Czynny"));
        program->Params.WriteAsString(QStringLiteral("StanSrodka"), QStringLiteral("L"),
                                      QStringLiteral("Zlikwidowany"));
    }

    // Opens the look-up with the arguments; the step works the window and tells how it ended.
    bool Wybor(const TVarRecsArray& args, const std::function<bool(TskSrodki&)>& krok) {
        KvnModalScope modal;
        modal.Next([&](QWidget& w) {
            auto& f = dynamic_cast<TskSrodki&>(w);
            f.KvnTestForm();
            return krok(f);
        });
        return OpenForm(okno, {.Args = args, .Modal = true});
    }

    static QStringList Numery(TskSrodki& f) {
        QStringList n;
        for (KvnDataSet* d = f.DataSet(); d && !d->Eof(); d->Next())
            n << d->FieldByName(QStringLiteral("NR_INWENT")).AsString().trimmed();
        if (f.DataSet())
            f.DataSet()->First();
        return n;
    }

    QPointer<TskSrodki> okno;
};

TEST_F(WyborSrodkaTest, TheLookUpListsAssetsOrEquipmentAndGivesTheAssetsKey) {
    Srodek(1);
    Srodek(2, {{"KSIEGOWOSC", "2"}, {"ILOSC", 10}});
    Srodek(3, {{"STAN", "L"}});
    EXPECT_TRUE(Wybor({false}, [](TskSrodki& f) {
        EXPECT_EQ(f.windowTitle(), u"Wybór środka");
        EXPECT_EQ(Numery(f), QStringList{"NR/1"}) << "assets in use, no equipment";
        EXPECT_TRUE(f.Rodzaj->isVisibleTo(&f));
        EXPECT_EQ(f.Rodzaj->Value(), u"0");
        EXPECT_FALSE(f.DataList->ColumnByFieldName(QStringLiteral("ILOSC"))->Visible);
        EXPECT_EQ(f.DataList->ColumnByFieldName(QStringLiteral("Brutto"))->Title, u"Brutto podatkowe");
        EXPECT_TRUE(f.Zaklad->LeftButton()->isVisible()) << "no unit came as argument";
        f.actPobierz->trigger();
        return f.ModalResult() == mrOK;
    }));
    EXPECT_EQ(SeekResultKey, 1);
    okno = nullptr;
    EXPECT_FALSE(Wybor({true, Oddzial, QStringLiteral("Chirurgia"), QStringLiteral("C")}, [](TskSrodki& f) {
        EXPECT_EQ(Numery(f), QStringList{"NR/2"});
        EXPECT_FALSE(f.Rodzaj->isVisibleTo(&f));
        EXPECT_FALSE(f.Grupa->isVisibleTo(&f));
        EXPECT_TRUE(f.DataList->ColumnByFieldName(QStringLiteral("ILOSC"))->Visible);
        EXPECT_EQ(f.DataList->ColumnByFieldName(QStringLiteral("Brutto"))->Title, u"Wartość");
        EXPECT_EQ(f.Zaklad->text(), u"Chirurgia");
        EXPECT_FALSE(f.Zaklad->LeftButton()->isVisible()) << "the unit came as argument";
        EXPECT_FALSE(f.Zaklad->RightButton()->isVisible());
        return false;
    }));
}

TEST_F(WyborSrodkaTest, TheAccountChoiceOpensTheLookUpForAFixedAssetLevelAndTakesTheAsset) {
    Srodek(7);
    TobjFinanse finanse(nullptr, nullptr);
    TRoczneDaneFinansowe& roczne = finanse.DaneRoczne(0, 2026);
    KvnModalScope modal;
    int wyborow = 0;
    modal.Next([&](QWidget& w) {
        auto& f = dynamic_cast<TskWyborKonta&>(w);
        f.PoleKonta->setText(QStringLiteral("320"));
        emit f.PoleKonta->textEdited(f.PoleKonta->text());
        EXPECT_EQ(f.TypObiektu(), u"R");
        EXPECT_TRUE(f.actWyborObiektu->isEnabled()) << "the object menu of an asset level";
        EXPECT_FALSE(f.actNowyObiekt->isEnabled());
        f.actPobierz->trigger();
        EXPECT_EQ(wyborow, 1);
        return f.ModalResult() == mrOK;
    });
    modal.Next([&](QWidget& w) {
        auto* s = dynamic_cast<TskSrodki*>(&w);
        EXPECT_NE(s, nullptr);
        ++wyborow;
        if (!s)
            return false;
        EXPECT_EQ(Numery(*s), QStringList{"NR/7"});
        s->actPobierz->trigger();
        return s->ModalResult() == mrOK;
    });
    ASSERT_TRUE(finanse.WyborKonta(roczne, {QString(), true}));
    EXPECT_EQ(roczne.TypObiektu, u"R");
    EXPECT_EQ(roczne.DotyczyObiektu, 7);
    EXPECT_TRUE(roczne.SymbolKonta.startsWith(QStringLiteral("320"))) << roczne.SymbolKonta.toStdString();
}

} // namespace
