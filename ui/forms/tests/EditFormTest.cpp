#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/tests/TemplateTestBed.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

namespace {

class EditForm : public TkvnEditForm {
    Q_OBJECT

public:
    EditForm() { setWindowTitle(QStringLiteral("Kartoteka")); }
};

// A window whose top strip names a field and, after it, nothing.
class LabelledForm : public TkvnEditForm {
    Q_OBJECT

public:
    LabelledForm() {
        auto* top = new QHBoxLayout(TopPanel);
        nazwa = new QLabel(QStringLiteral("&Nazwa"), TopPanel);
        pole = new QLineEdit(TopPanel);
        opis = new QLabel(QStringLiteral("&Opis && uwagi"), TopPanel);
        top->addWidget(nazwa);
        top->addWidget(pole);
        top->addWidget(opis);
    }

    QLabel* nazwa = nullptr;
    QLineEdit* pole = nullptr;
    QLabel* opis = nullptr;
};

class LookupForm : public TkvnSeekForm {
    Q_OBJECT
};

class EditFormTest : public TemplateTest {
protected:
    void TearDown() override {
        ReleaseForm(lookup);
        ReleaseForm(form);
        ReleaseForm(other);
        TemplateTest::TearDown();
    }

    QPointer<EditForm> form;
    QPointer<EditForm> other;
    QPointer<LookupForm> lookup;
};

TEST_F(EditFormTest, AModalWindowClosesWithOkFromItsCloseCommand) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<EditForm&>(window);
        EXPECT_EQ(f.btnZamknij->text(), QStringLiteral("OK"));
        EXPECT_EQ(f.actKoniec->text(), QStringLiteral("OK"));
        f.btnZamknij->click();
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(form, {.Modal = true}));
    EXPECT_TRUE(modal.AllUsed());

    // Opened again without the modal loop: the same command only closes it.
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(form->btnZamknij->text(), QStringLiteral("Zamknij"));
    EXPECT_TRUE(form->isVisible());
    form->actKoniec->Execute();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(EditFormTest, DockingCommandsFollowTheMasterAndTheLock) {
    struct Case {
        const char* name;
        bool programMaster;
        bool otherMaster;
        bool locked;
        bool dockOffered;
    };
    for (const Case c : {Case{"bez formy wywołania", false, false, false, false},
                         Case{"forma programu", true, false, false, true},
                         Case{"forma programu z blokadą", true, false, true, false},
                         Case{"inna forma", false, true, false, false}}) {
        SCOPED_TRACE(c.name);
        ReleaseForm(form);
        TOpenFormParams params;
        if (c.programMaster)
            params.MasterForm = MainWindow().MainForm();
        if (c.otherMaster) {
            ASSERT_TRUE(OpenForm(other));
            params.MasterForm = other;
        }
        form = new EditForm();
        form->BlokadaDokowania = c.locked;
        ASSERT_TRUE(OpenForm(form, params));
        Test(*form);
        EXPECT_TRUE(form->GetFormState("FLOATING"));
        EXPECT_EQ(form->GetFormState("BLOKADADOKOWANIA"), c.locked);
        EXPECT_EQ(form->actDokowanie->isVisible(), c.dockOffered);
        EXPECT_FALSE(form->actOdlaczenie->isVisible());
    }
}

TEST_F(EditFormTest, DocksIntoTheProgramPagesAndFloatsBackShifted) {
    TkvnProg& main = MainWindow();
    ASSERT_TRUE(OpenForm(form, {.MasterForm = main.MainForm()}));
    form->setGeometry(200, 150, 500, 400);
    Test(*form);
    form->actDokowanie->Execute();
    ASSERT_GE(main.GetFormPage(form), 0);
    EXPECT_EQ(main.PageDockSite()->currentWidget(), form.data());
    EXPECT_EQ(main.PageDockSite()->tabText(main.GetFormPage(form)), QStringLiteral("Kartoteka"));
    EXPECT_EQ(main.MainForm()->LastDocedForm(), form.data());
    Test(*form);
    EXPECT_FALSE(form->actDokowanie->isVisible());
    EXPECT_TRUE(form->actOdlaczenie->isVisible());

    // Closed, it leaves no empty page; opened again, its page comes back.
    const int page = main.GetFormPage(form);
    main.PageDockSite()->addTab(new QWidget, QStringLiteral("Inna"));
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(main.PageDockSite()->isTabVisible(page));
    ASSERT_TRUE(OpenForm(form, {.MasterForm = main.MainForm()}));
    EXPECT_TRUE(main.PageDockSite()->isTabVisible(page));
    EXPECT_EQ(main.PageDockSite()->currentIndex(), page);

    const QRect docked(form->mapToGlobal(QPoint(0, 0)), form->size());
    form->actOdlaczenie->Execute();
    EXPECT_TRUE(form->isWindow());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(main.GetFormPage(form), -1);
    EXPECT_EQ(form->geometry().topLeft(), docked.topLeft() + QPoint(8, 8));
    EXPECT_EQ(form->size(), docked.size());
    Test(*form);
    EXPECT_TRUE(form->actDokowanie->isVisible());
    EXPECT_FALSE(form->actOdlaczenie->isVisible());
}

// A docked window opened again comes forward as its page, the page shown before goes behind: two
// pages of one stack are never shown together, one drawn over the other.
TEST_F(EditFormTest, ADockedWindowOpenedAgainBecomesTheCurrentPage) {
    TkvnProg& main = MainWindow();
    ASSERT_TRUE(OpenForm(form, {.MasterForm = main.MainForm(), .DockSite = main.PageDockSite()}));
    ASSERT_TRUE(OpenForm(other, {.MasterForm = main.MainForm(), .DockSite = main.PageDockSite()}));
    ASSERT_EQ(main.PageDockSite()->currentWidget(), other.data());
    EXPECT_FALSE(form->isVisibleTo(&main));
    ASSERT_TRUE(OpenForm(form, {.MasterForm = main.MainForm()}));
    EXPECT_EQ(main.PageDockSite()->currentWidget(), form.data());
    EXPECT_TRUE(form->isVisibleTo(&main));
    EXPECT_FALSE(other->isVisibleTo(&main)) << "the page shown before is behind";
}

// A window of its own placed below the screen's edge, or sized past the screen, opens within it.
TEST_F(EditFormTest, AFloatingWindowOpensWithinTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_TRUE(OpenForm(form));
    form->hide();
    form->setGeometry(screen.width() / 2, screen.height() / 2, screen.width() / 2 + 100, 300);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.contains(form->frameGeometry()))
        << form->frameGeometry().x() << ',' << form->frameGeometry().y();
    form->hide();
    form->resize(screen.width() * 2, 300);
    form->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.contains(form->frameGeometry())) << form->frameGeometry().width();
}

TEST_F(EditFormTest, TheDockStripTakesOnlyTheSeekWindowAndSizesItself) {
    ASSERT_TRUE(OpenForm(form));
    form->resize(600, 600);
    TKvnDockPanel& panel = *form->DockPanel;
    EXPECT_EQ(panel.PanelHeight(), panel.StartHeight());

    ASSERT_TRUE(OpenForm(lookup, {.MasterForm = form}));
    lookup->actDokowanie->Execute();
    EXPECT_TRUE(lookup->isWindow()) << "a window that is not the SeekForm is refused";

    form->SeekForm = lookup;
    lookup->actDokowanie->Execute();
    ASSERT_EQ(panel.DockedForm(), lookup.data());
    EXPECT_EQ(form->LastDocedForm(), lookup.data());
    const int opened = panel.PanelHeight();
    EXPECT_GT(opened, panel.StartHeight());
    Test(*form);
    EXPECT_TRUE(form->GetFormState("ISDOCKEDFORM"));
    EXPECT_TRUE(form->GetFormState("DOCKEDFORMVISIBLE"));
    EXPECT_TRUE(form->GetFormState("SEEKFORMVISIBLE"));

    // Hidden, the docked window gives its room back; shown again, it gets it again.
    lookup->hide();
    Test(*form);
    EXPECT_FALSE(form->GetFormState("DOCKEDFORMVISIBLE"));
    EXPECT_EQ(panel.PanelHeight(), panel.StartHeight());
    lookup->show();
    Test(*form);
    EXPECT_EQ(panel.PanelHeight(), opened);

    // Cancelled, it floats back to where it was and the strip shrinks.
    lookup->actAnuluj->Execute();
    EXPECT_TRUE(lookup->isWindow());
    EXPECT_FALSE(lookup->isVisible());
    EXPECT_EQ(panel.DockedForm(), nullptr);
    EXPECT_EQ(panel.PanelHeight(), panel.StartHeight());
    EXPECT_EQ(panel.LastHeight(), opened);
    Test(*form);
    EXPECT_FALSE(form->GetFormState("ISDOCKEDFORM"));
}

TEST_F(EditFormTest, CloseLockAndFoldedColumnHideTheCommands) {
    ASSERT_TRUE(OpenForm(form));
    form->SetBlokadaZamykania(true);
    EXPECT_FALSE(form->actKoniec->isVisible());
    EXPECT_TRUE(form->BottomMenuPanel->isHidden());

    form->sbMenuPanelVisibilityClick();
    EXPECT_FALSE(form->MenuPanelVisible());
    EXPECT_EQ(form->sbMenuPanelVisibility->text(), QStringLiteral("+"));
    EXPECT_LT(form->ButtonPanel->width(), form->MenuPanelWidth());
    EXPECT_TRUE(form->TopMenuPanel->isHidden());

    // Unfolded, the close lock still keeps the close button away.
    form->sbMenuPanelVisibilityClick();
    EXPECT_EQ(form->ButtonPanel->width(), form->MenuPanelWidth());
    EXPECT_EQ(form->sbMenuPanelVisibility->text(), QStringLiteral("-"));
    EXPECT_FALSE(form->TopMenuPanel->isHidden());
    EXPECT_TRUE(form->BottomMenuPanel->isHidden());
    form->SetBlokadaZamykania(false);
    EXPECT_FALSE(form->BottomMenuPanel->isHidden());
    EXPECT_TRUE(form->actKoniec->isVisible());

    // The edit marker follows the window's EDIT state.
    Test(*form);
    EXPECT_TRUE(form->LEdycja->isHidden());
    form->ActionList()->OnKvnTestForm = [this] { form->SetFormState("EDIT", true); };
    Test(*form);
    EXPECT_FALSE(form->LEdycja->isHidden());
    form->ActionList()->OnKvnTestForm = nullptr;
    form->SetTestEditOnClose(false);
}

// The button column grows to its longest caption, and folded and unfolded again it still fits it.
TEST_F(EditFormTest, TheButtonColumnFitsItsLongestCaption) {
    ASSERT_TRUE(OpenForm(form));
    auto* longest = new TKvnBitBtn(QStringLiteral("Wysłane/odebrane powiadomienia SMS i e-mail"),
                                   form->TopCategoryPanelGroup);
    form->TopCategoryPanelGroup->layout()->addWidget(longest);
    // A widget added to a shown window shows from the event loop.
    QCoreApplication::processEvents();
    form->resize(1000, 600);
    for (int fold = 0; fold < 3; fold += 2) {
        SCOPED_TRACE(fold);
        for (int i = 0; i < fold; ++i)
            form->sbMenuPanelVisibilityClick();
        form->layout()->activate();
        ASSERT_TRUE(form->MenuPanelVisible());
        EXPECT_GE(longest->width(), longest->sizeHint().width());
        EXPECT_GE(form->ButtonPanel->width(), form->MenuPanelWidth());
    }
}

// A label naming a field with an accelerator gets the field as its buddy when the window opens;
// a label naming nothing loses the marker it would show as it stands.
TEST_F(EditFormTest, LabelsWithAcceleratorsGetTheirFieldsOrLoseTheMarker) {
    QPointer<LabelledForm> labelled;
    ASSERT_TRUE(OpenForm(labelled));
    EXPECT_EQ(labelled->nazwa->buddy(), labelled->pole);
    EXPECT_EQ(labelled->nazwa->text(), QStringLiteral("&Nazwa"));
    EXPECT_EQ(labelled->opis->buddy(), nullptr);
    EXPECT_EQ(labelled->opis->text(), QStringLiteral("Opis & uwagi"));
    ReleaseForm(labelled);
}

} // namespace

#include "EditFormTest.moc"
