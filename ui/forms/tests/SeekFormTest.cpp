#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/tests/TemplateTestBed.h"

#include <QHBoxLayout>
#include <QTest>
#include <QToolButton>

namespace {

struct Patient {
    int key;
    const char* code;
    const char* surname;
};

const Patient kPatients[] = {{1, "A1", "Nowak"}, {2, "B2", "Kowalski"}, {3, "C3", "Nowicki"}};

// A look-up of patients by the beginning of the surname typed into its seek edit.
class PatientLookup : public TkvnSeekForm {
    Q_OBJECT

public:
    PatientLookup() {
        data->FieldDefs().Add("KLUCZ", KvnFieldType::Integer);
        data->FieldDefs().Add("KOD", KvnFieldType::String, 10);
        data->FieldDefs().Add("NAZWISKO", KvnFieldType::String, 40);
        data->CreateDataSet();
        DataSource->SetDataSet(data);
        eNazwisko = new TKvnEdit(TopPanel);
        static_cast<QHBoxLayout*>(TopPanel->layout())->insertWidget(0, eNazwisko);
        eNazwisko->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
            OnKeyDown(sender, key, shift);
        };
        eNazwisko->OnExit = [this](QWidget* sender) { OnExit(sender); };
    }

    void OpenData(bool ARefresh) override {
        opened << ARefresh;
        openedActive << data->Active();
        if (data->Active())
            data->EmptyDataSet();
        else
            data->CreateDataSet();
        for (const Patient& p : kPatients) {
            if (!QString::fromUtf8(p.surname).startsWith(eNazwisko->text(), Qt::CaseInsensitive))
                continue;
            data->Append();
            data->FieldByName("KLUCZ").SetAsInteger(p.key);
            data->FieldByName("KOD").SetAsString(QString::fromUtf8(p.code));
            data->FieldByName("NAZWISKO").SetAsString(QString::fromUtf8(p.surname));
            data->Post();
        }
        data->First();
    }

    void SetResult() override {
        ++results;
        if (!refusal.isEmpty())
            throw EKvnError(refusal);
    }

    KvnDataSet* data = new KvnDataSet(this);
    TKvnEdit* eNazwisko = nullptr;
    QList<bool> opened;
    QList<bool> openedActive;
    int results = 0;
    QString refusal;
};

class EditForm : public TkvnEditForm {
    Q_OBJECT
};

class SeekFormTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        SeekResultKey = 77;
        SeekResultDataSet = nullptr;
    }
    void TearDown() override {
        ReleaseForm(lookup);
        ReleaseForm(master);
        TemplateTest::TearDown();
    }

    // One modal pick of the row with the key; the answer of OpenForm.
    bool PickModally(int key) {
        KvnModalScope modal;
        modal.Next([key](QWidget& window) {
            auto& f = dynamic_cast<PatientLookup&>(window);
            f.Seek(false);
            EXPECT_TRUE(f.data->Locate("KLUCZ", key));
            Test(f);
            f.btnPobierz->click();
            return f.ModalResult() == mrOK;
        });
        return OpenForm(lookup, {.Modal = true});
    }

    QPointer<PatientLookup> lookup;
    QPointer<EditForm> master;
};

TEST_F(SeekFormTest, APickLeavesTheKeyOnlyFromAnIntegerKeyField) {
    EXPECT_TRUE(PickModally(2));
    EXPECT_EQ(SeekResultKey, 2);
    EXPECT_EQ(SeekResultDataSet, lookup->data);
    EXPECT_EQ(lookup->results, 1);
    EXPECT_TRUE(lookup->GetUserState("SEEK"));

    for (const char* field : {"KOD", "BRAK"}) {
        SCOPED_TRACE(field);
        SeekResultKey = 77;
        lookup->ResultKeyFieldName = QString::fromLatin1(field);
        EXPECT_TRUE(PickModally(3));
        EXPECT_EQ(SeekResultKey, 0);
        EXPECT_EQ(SeekResultDataSet, lookup->data);
    }
    EXPECT_EQ(lookup->results, 3);
}

TEST_F(SeekFormTest, ACallbackTakesThePickInsteadOfTheResultVariables) {
    KvnDataSet* handed = nullptr;
    TKvnDBGrid* grid = nullptr;
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<PatientLookup&>(window);
        f.Seek(false);
        Test(f);
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(lookup, {.Modal = true, .OnSetResult = [&](QObject*, KvnDataSet* dataSet) {
                                      handed = dataSet;
                                      grid = TkvnSeekForm::GridOf(dataSet);
                                  }}));
    EXPECT_EQ(handed, lookup->data);
    EXPECT_EQ(grid, lookup->DataList);
    EXPECT_EQ(SeekResultKey, 77);
    EXPECT_EQ(lookup->results, 0);
}

TEST_F(SeekFormTest, AFailedHandOverClosesAnywayUnlessItMustBeRaised) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<PatientLookup&>(window);
        f.Seek(false);
        f.refusal = QStringLiteral("Pacjent zablokowany");
        f.actPobierz->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(lookup, {.Modal = true}));

    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<PatientLookup&>(window);
        f.RaiseBledyPobierz = true;
        f.Seek(false);
        EXPECT_THROW(f.actPobierz->Execute(), EKvnError);
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_FALSE(OpenForm(lookup, {.Modal = true}));
    EXPECT_EQ(lookup->results, 2);
}

TEST_F(SeekFormTest, EnterInASeekEditSeeksOnlyWithTextAndFocusesTheGridWhenThereAreRows) {
    ASSERT_TRUE(OpenForm(lookup));
    lookup->Seek(false);
    lookup->opened.clear();
    lookup->eNazwisko->setFocus();

    // Empty: nothing reopens, but the rows already there take the focus.
    QTest::keyClick(lookup->eNazwisko, Qt::Key_Return);
    EXPECT_TRUE(lookup->opened.isEmpty());
    EXPECT_EQ(lookup->focusWidget(), lookup->DataList);
    EXPECT_EQ(lookup->SeekObject, lookup->eNazwisko);

    lookup->eNazwisko->setFocus();
    lookup->eNazwisko->setText(QStringLiteral("Zz"));
    QTest::keyClick(lookup->eNazwisko, Qt::Key_Return);
    EXPECT_EQ(lookup->opened, QList<bool>{false});
    EXPECT_EQ(interaction.Script().Messages(), QStringList{QStringLiteral("Brak danych dla : Zz")});
    EXPECT_EQ(lookup->focusWidget(), lookup->eNazwisko);

    lookup->eNazwisko->setText(QStringLiteral("now"));
    QTest::keyClick(lookup->eNazwisko, Qt::Key_Return);
    EXPECT_EQ(lookup->opened, (QList<bool>{false, false}));
    EXPECT_EQ(lookup->data->RecordCount(), 2);
    EXPECT_EQ(lookup->SeekText, QStringLiteral("now"));
    EXPECT_EQ(lookup->focusWidget(), lookup->DataList);
    EXPECT_EQ(interaction.Script().Messages().size(), 1);

    // Shift+Enter is not a seek.
    QTest::keyClick(lookup->eNazwisko, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(lookup->opened.size(), 2);

    lookup->OnExit(lookup->eNazwisko);
    EXPECT_TRUE(lookup->eNazwisko->text().isEmpty());
}

TEST_F(SeekFormTest, ActivationSeeksAgainAndOnlyTheFirstOneAfterOpeningFocusesTheGrid) {
    ASSERT_TRUE(OpenForm(lookup));
    lookup->Seek(false);
    lookup->opened.clear();
    lookup->SeekText = QStringLiteral("Now");
    lookup->SeekObject = lookup->eNazwisko;
    lookup->eNazwisko->setFocus();
    lookup->FormActivate();
    EXPECT_EQ(lookup->opened, QList<bool>{true});
    EXPECT_TRUE(lookup->SeekText.isEmpty());
    EXPECT_TRUE(lookup->SeekObject.isNull());
    EXPECT_EQ(lookup->focusWidget(), lookup->DataList);

    lookup->eNazwisko->setFocus();
    lookup->RefreshOnActivate = false;
    lookup->FormActivate();
    EXPECT_EQ(lookup->opened, (QList<bool>{true, false}));
    EXPECT_EQ(lookup->focusWidget(), lookup->eNazwisko);

    // Closed and opened again, the first activation is the first again.
    EXPECT_TRUE(lookup->close());
    ASSERT_TRUE(OpenForm(lookup));
    lookup->eNazwisko->setFocus();
    lookup->FormActivate();
    EXPECT_EQ(lookup->focusWidget(), lookup->DataList);
}

TEST_F(SeekFormTest, SeekControlChangesAndTheRefreshButtonReopenThroughTheWindow) {
    ASSERT_TRUE(OpenForm(lookup));
    lookup->opened.clear();
    lookup->InDataChange = true;
    lookup->OnChange(lookup->eNazwisko);
    EXPECT_TRUE(lookup->opened.isEmpty());
    lookup->InDataChange = false;
    lookup->SeekText = QStringLiteral("stare");
    lookup->OnChange(lookup->eNazwisko);
    EXPECT_EQ(lookup->opened, QList<bool>{false});
    EXPECT_TRUE(lookup->SeekText.isEmpty());

    QToolButton* refresh = lookup->Navigator->ButtonAt(TKvnDBNavigator::nbRefresh);
    lookup->opened.clear();
    refresh->click();
    EXPECT_EQ(lookup->opened, QList<bool>{true});
    EXPECT_EQ(lookup->openedActive, (QList<bool>{true, true}));
    lookup->CloseBeforeRefresh = true;
    refresh->click();
    EXPECT_EQ(lookup->opened, (QList<bool>{true, true}));
    EXPECT_FALSE(lookup->openedActive.last());
    EXPECT_TRUE(lookup->Navigator->ButtonAt(TKvnDBNavigator::nbInsert)->isHidden());
}

TEST_F(SeekFormTest, EnterInTheGridPicksAndClosesANonModalWindow) {
    int oks = 0;
    ASSERT_TRUE(OpenForm(lookup, {.OnNotModalOK = [&](QObject*) {
                             ++oks;
                             throw EKvnError(QStringLiteral("Nie obsłużono"));
                         }}));
    lookup->Seek(false);
    lookup->data->Last();
    // No data: the grid's Enter presses a disabled button.
    lookup->eNazwisko->setText(QStringLiteral("Zz"));
    lookup->Seek(false);
    Test(*lookup);
    QTest::keyClick(lookup->DataList, Qt::Key_Return);
    EXPECT_TRUE(lookup->isVisible());
    EXPECT_EQ(lookup->results, 0);

    lookup->eNazwisko->clear();
    lookup->Seek(false);
    lookup->data->Last();
    Test(*lookup);
    QTest::keyClick(lookup->DataList, Qt::Key_Return);
    EXPECT_EQ(SeekResultKey, 3);
    EXPECT_FALSE(lookup->isVisible());
    EXPECT_EQ(oks, 1);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST_F(SeekFormTest, ADockedWindowFollowsItsMasterAndFloatsBackWhenCancelled) {
    ASSERT_TRUE(OpenForm(master));
    master->resize(700, 600);
    int handed = 0, cancels = 0;
    ASSERT_TRUE(OpenForm(lookup, {.MasterForm = master,
                                  .OnNotModalCancel = [&](QObject*) { ++cancels; },
                                  .OnSetResult = [&](QObject*, KvnDataSet*) { ++handed; }}));
    master->SeekForm = lookup;
    lookup->Seek(false);
    lookup->setGeometry(300, 200, 400, 300);
    const QRect floating = lookup->geometry();
    Test(*lookup);
    EXPECT_TRUE(lookup->actDokowanie->isVisible());
    handed = 0;

    lookup->actDokowanie->Execute();
    ASSERT_EQ(master->DockPanel->DockedForm(), lookup.data());
    EXPECT_EQ(handed, 1);
    lookup->data->Next();
    EXPECT_EQ(handed, 2) << "a docked window hands over every row at once";

    Test(*lookup);
    EXPECT_TRUE(lookup->GetFormState("DOCKED"));
    EXPECT_FALSE(lookup->actDokowanie->isVisible());
    EXPECT_FALSE(lookup->actPobierz->isEnabled());
    EXPECT_EQ(lookup->btnAnuluj->text(), QStringLiteral("&Zamknij"));
    EXPECT_TRUE(lookup->actSzukanie->isEnabled());
    master->ActionList()->OnKvnTestForm = [this] { master->SetFormState("EDIT", true); };
    Test(*master);
    Test(*lookup);
    EXPECT_TRUE(lookup->GetFormState("EDIT"));
    EXPECT_FALSE(lookup->actSzukanie->isEnabled());
    master->ActionList()->OnKvnTestForm = nullptr;
    master->SetFormState("EDIT", false);

    lookup->actAnuluj->Execute();
    EXPECT_TRUE(lookup->isWindow());
    EXPECT_EQ(lookup->geometry(), floating);
    EXPECT_FALSE(lookup->isVisible());
    EXPECT_EQ(cancels, 1);
    Test(*lookup);
    EXPECT_EQ(lookup->btnAnuluj->text(), QStringLiteral("&Anuluj"));
}

TEST_F(SeekFormTest, DocksIntoTheMainWindowStripButNeverWhenModal) {
    TkvnProg& main = MainWindow();
    ASSERT_TRUE(OpenForm(lookup, {.MasterForm = main.MainForm()}));
    // Only the program's own look-up windows dock there.
    lookup->actDokowanie->Execute();
    EXPECT_EQ(main.SeekDockSite()->DockedForm(), nullptr);
    main.SeekForm = lookup.data();
    lookup->actDokowanie->Execute();
    EXPECT_EQ(main.SeekDockSite()->DockedForm(), lookup.data());
    EXPECT_FALSE(lookup->isWindow());
    lookup->actAnuluj->Execute();
    EXPECT_EQ(main.SeekDockSite()->DockedForm(), nullptr);

    KvnModalScope modal;
    modal.Next([&main](QWidget& window) {
        auto& f = dynamic_cast<PatientLookup&>(window);
        Test(f);
        EXPECT_FALSE(f.actDokowanie->isVisible());
        f.actDokowanie->Execute();
        EXPECT_EQ(main.SeekDockSite()->DockedForm(), nullptr);
        f.actAnuluj->Execute();
        return f.ModalResult() == mrOK;
    });
    EXPECT_FALSE(OpenForm(lookup, {.Modal = true, .MasterForm = main.MainForm()}));
}

} // namespace

#include "SeekFormTest.moc"
