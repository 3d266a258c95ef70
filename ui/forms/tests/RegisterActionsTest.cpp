#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/tests/UiTestDatabase.h"

#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <memory>

namespace {

class PatientLookup : public TkvnSeekForm {
    Q_OBJECT
};

// A register of the test patients: the rows it edits in memory, written to PACJENCI_UI by save
// and delete through the session.
class PatientRegister : public TkvnEditForm {
    Q_OBJECT

public:
    // The variant: new needs the right to add, save and cancel wait for ZMIANA (the row or
    // something else of the patient changed), delete also for !ZABLOKOWANY.
    static inline bool Variant = false;

    PatientRegister() {
        rows.FieldDefs().Add("KLUCZ", KvnFieldType::Integer, 0, true);
        rows.FieldDefs().Add("NAZWISKO", KvnFieldType::String, 40);
        Pages = new QTabWidget(MainPanel);
        Pages->addTab(new QWidget(Pages), QStringLiteral("Inne"));
        Page = new QWidget(Pages);
        Pages->addTab(Page, QStringLiteral("Dane"));
        Surname = new TKvnEdit(Page);
        TKvnRegisterActions::Options options{.DeleteQuestion = "Czy usunąć pacjenta?",
                                             .MenuTitle = "Pacjent",
                                             .Items = {{{"&Nowy pacjent", "&Nowy"},
                                                        {"&Szukaj pacjenta"},
                                                        {"&Zapisz zmiany"},
                                                        {"&Anuluj zmiany"},
                                                        {"Usuń pacjenta", "Usuń"},
                                                        {"Wyczyść formatkę", "Wyczyść"}}}};
        if (Variant) {
            options.NewCaption = "&Nowa";
            options.NewNeedsRight = true;
            options.EditState = "ZMIANA";
            options.DeleteStates = "!ZABLOKOWANY\n";
            options.MenuTitle = "Pacjentka";
            options.Items[0] = {"&Nowa pacjentka"};
            options.Items[1] = {"&Szukaj pacjentki", "&Wybór pacjentki"};
            options.Items[4] = {"Usuń", "Usuń pacjentkę"};
        }
        TKvnRegisterActions::Operations operations{
            .New = [this] { NewRow(); },
            .Search =
                [this] {
                    OpenForm(Lookup, {.MasterForm = this});
                    return Lookup.data();
                },
            .Save = [this] { SaveRow(); },
            .AfterSave =
                [this] {
                    if (afterSave)
                        afterSave();
                },
            .Cancel = [this] { rows.Cancel(); },
            .CancelEndsModal = [this] { return cancelEndsModal; },
            .Delete = [this] { DeleteRow(); },
            .Clear = [this] { rows.Close(); },
        };
        Actions = std::make_unique<TKvnRegisterActions>(*this, std::move(operations), options);
        Actions->SetEntryField(Pages, Page, Surname);
    }
    void KvnTestForm() override {
        TkvnEditForm::KvnTestForm();
        Actions->TestStates(seeking, &rows);
        SetFormState(QStringLiteral("ZMIANA"), GetFormState(QStringLiteral("EDIT")) || otherChanges);
        SetFormState(QStringLiteral("ZABLOKOWANY"), locked);
    }

    // A browsed row of the key, the dataset made anew.
    void ShowRow(int key) {
        rows.Close();
        rows.CreateDataSet();
        rows.Append();
        rows.FieldByName("KLUCZ").SetAsInteger(key);
        rows.FieldByName("NAZWISKO").SetAsString(QStringLiteral("Wiśniewska"));
        rows.Post();
    }

    std::unique_ptr<TKvnRegisterActions> Actions;
    KvnDataSet rows;
    QTabWidget* Pages = nullptr;
    QWidget* Page = nullptr;
    TKvnEdit* Surname = nullptr;
    QPointer<PatientLookup> Lookup;
    bool seeking = false;
    bool otherChanges = false;
    bool locked = false;
    bool cancelEndsModal = true;
    bool failAfterInsert = false;
    std::function<void()> afterSave;

private:
    void NewRow() {
        if (!rows.Active())
            rows.CreateDataSet();
        rows.Append();
        rows.FieldByName("KLUCZ").SetAsInteger(10);
    }

    void SaveRow() {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query, {"INSERT INTO PACJENCI_UI (KLUCZ, NAZWISKO) VALUES (:k, :n)"},
                        {rows.FieldByName("KLUCZ").AsInteger(), rows.FieldByName("NAZWISKO").AsString()});
        if (failAfterInsert)
            throw EKvnError(QStringLiteral("Zapis się nie udał"));
        rows.Post();
    }

    void DeleteRow() {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        db.QuickExecSQL(*query, {"DELETE FROM PACJENCI_UI WHERE KLUCZ = :k"},
                        {rows.FieldByName("KLUCZ").AsInteger()});
        rows.Delete();
    }
};

class RegisterActionsTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        module->BindProgram(*program);
        PatientRegister::Variant = false;
    }
    void TearDown() override {
        if (form)
            ReleaseForm(form->Lookup);
        ReleaseForm(form);
        PatientRegister::Variant = false;
        UiDatabaseTest::TearDown();
    }

    void Open(bool variant) {
        ReleaseForm(form);
        PatientRegister::Variant = variant;
        ASSERT_TRUE(OpenForm(form));
        form->SetUserState(QStringLiteral("EDIT"), true);
        form->SetUserState(QStringLiteral("NEW"), true);
    }

    // The commands on offer after the window's states are tested: a letter for each of new,
    // search, save, cancel, delete and clear, "-" for one not offered.
    QString Offered() {
        form->ActionList()->UpdateFormState(true, true);
        const TKvnRegisterActions& a = *form->Actions;
        QString offered;
        const std::pair<QAction*, char> commands[] = {{a.New, 'N'},    {a.Search, 'S'}, {a.Save, 'Z'},
                                                      {a.Cancel, 'A'}, {a.Delete, 'U'}, {a.Clear, 'W'}};
        for (const auto& [action, letter] : commands)
            offered += action->isEnabled() ? QChar::fromLatin1(letter) : u'-';
        return offered;
    }

    static QStringList Texts(const QMenu& menu) {
        QStringList texts;
        for (const QAction* item : menu.actions())
            if (item->isVisible())
                texts << item->text();
        return texts;
    }

    QPointer<PatientRegister> form;
};

TEST_F(RegisterActionsTest, TheCommandsFollowTheRowTheLookUpTheRightsAndTheRegistersOwnConditions) {
    // What holds, in words: a row, the row in edit, the look-up open, something else of the
    // patient changed, the row locked, a right taken away ("-NEW").
    const struct {
        bool variant;
        const char* given;
        const char* offered;
    } cases[] = {
        {false, "", "NS----"},         {false, "row", "NS--UW"},
        {false, "row edit", "--ZA--"}, {false, "row seeking", "----U-"},
        {false, "row -NEW", "NS---W"}, {false, "row edit -EDIT", "---A--"},
        {true, "row -NEW", "-S---W"},  {true, "row", "NS--UW"},
        {true, "row other", "NSZAUW"}, {true, "row locked", "NS---W"},
    };
    for (const auto& c : cases) {
        const QStringList given = QString::fromLatin1(c.given).split(u' ', Qt::SkipEmptyParts);
        SCOPED_TRACE(std::string(c.variant ? "variant: " : "") + c.given);
        Open(c.variant);
        if (given.contains(QStringLiteral("row")))
            form->ShowRow(1);
        if (given.contains(QStringLiteral("edit")))
            form->rows.Edit();
        for (const QString& right : given)
            if (right.startsWith(u'-'))
                form->SetUserState(right.mid(1), false);
        form->seeking = given.contains(QStringLiteral("seeking"));
        form->otherChanges = given.contains(QStringLiteral("other"));
        form->locked = given.contains(QStringLiteral("locked"));
        EXPECT_EQ(Offered(), QString::fromLatin1(c.offered));
        EXPECT_EQ(form->GetFormState(QStringLiteral("CANEDIT")), !form->seeking);
        // A window with a row in edit would not close.
        if (given.contains(QStringLiteral("edit")))
            form->rows.Cancel();
    }
}

TEST_F(RegisterActionsTest, SaveCommitsBeforeItsAfterStepAndDeleteAsksFirst) {
    KvnInteractionScope answers;
    Open(false);
    QList<int> committedSeenAfterSave;
    form->afterSave = [&] { committedSeenAfterSave << Db().Count("SELECT COUNT(*) FROM PACJENCI_UI"); };
    form->Pages->setCurrentIndex(0);
    form->Actions->New->Execute();
    EXPECT_EQ(form->rows.State(), KvnDataSetState::Insert);
    EXPECT_EQ(form->Pages->currentWidget(), form->Page);
    EXPECT_EQ(form->focusWidget(), form->Surname);

    // A save that fails inside its transaction stores nothing and skips the after step.
    form->rows.FieldByName("NAZWISKO").SetAsString(QStringLiteral("Zielińska"));
    form->failAfterInsert = true;
    EXPECT_THROW(form->Actions->Save->Execute(), EKvnError);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KLUCZ = 10"), 0);
    EXPECT_TRUE(committedSeenAfterSave.isEmpty());

    form->failAfterInsert = false;
    form->Actions->Save->Execute();
    EXPECT_EQ(Db().Select("SELECT NAZWISKO FROM PACJENCI_UI WHERE KLUCZ = 10").toString(),
              QStringLiteral("Zielińska"));
    // Another connection already sees the new row in the after step.
    EXPECT_EQ(committedSeenAfterSave, QList<int>{3});

    answers.Script().AnswerNext(false);
    EXPECT_THROW(form->Actions->Delete->Execute(), EKvnAbort);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KLUCZ = 10"), 1);
    answers.Script().AnswerNext(true);
    form->Actions->Delete->Execute();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KLUCZ = 10"), 0);
    EXPECT_EQ(answers.Script().Questions(),
              (QStringList{QStringLiteral("Czy usunąć pacjenta?"), QStringLiteral("Czy usunąć pacjenta?")}));
}

TEST_F(RegisterActionsTest, TheCommandColumnAndBothMenusListTheCommandsInOrderAndRunThem) {
    const struct {
        bool variant;
        const char* buttons;
        const char* menu;
        const char* popup;
    } cases[] = {
        {false, "&Nowy;&Szukaj;&Zapisz;&Anuluj;Usuń;Wyczyść",
         "&Nowy pacjent;&Szukaj pacjenta;&Zapisz zmiany;&Anuluj zmiany;Usuń pacjenta;Wyczyść formatkę",
         "&Nowy;&Szukaj pacjenta;&Zapisz zmiany;&Anuluj zmiany;Usuń;Wyczyść"},
        {true, "&Nowa;&Szukaj;&Zapisz;&Anuluj;Usuń;Wyczyść",
         "&Nowa pacjentka;&Szukaj pacjentki;&Zapisz zmiany;&Anuluj zmiany;Usuń;Wyczyść formatkę",
         "&Nowa pacjentka;&Wybór pacjentki;&Zapisz zmiany;&Anuluj zmiany;Usuń pacjentkę;Wyczyść"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        Open(c.variant);
        QStringList buttons;
        for (const TKvnBitBtn* button : form->TopCategoryPanelGroup->findChildren<TKvnBitBtn*>())
            buttons << button->text();
        EXPECT_EQ(buttons.join(u';'), QString::fromUtf8(c.buttons));
        const QList<QAction*> menus = form->MainMenu->actions();
        ASSERT_EQ(menus.size(), 1);
        EXPECT_EQ(menus.first()->text(), c.variant ? QStringLiteral("Pacjentka") : QStringLiteral("Pacjent"));
        EXPECT_EQ(Texts(*menus.first()->menu()).join(u';'), QString::fromUtf8(c.menu));
        // The window's own docking commands stay first in the pop-up menu.
        const QStringList popup = Texts(*form->frmPopupMenu);
        ASSERT_GE(popup.size(), 6);
        EXPECT_EQ(popup.mid(popup.size() - 6).join(u';'), QString::fromUtf8(c.popup));
    }

    // The items follow the commands they run.
    form->ShowRow(1);
    QMenu& menu = *form->MainMenu->actions().first()->menu();
    form->Actions->SetBrowsingVisible(false);
    EXPECT_EQ(Texts(menu).join(u';'), QStringLiteral("&Zapisz zmiany;&Anuluj zmiany;Usuń"));
    form->Actions->SetBrowsingVisible(true);
    form->rows.Edit();
    form->ActionList()->UpdateFormState(true, true);
    EXPECT_FALSE(menu.actions().at(5)->isEnabled());
    EXPECT_TRUE(menu.actions().at(3)->isEnabled());
    menu.actions().at(3)->trigger();
    EXPECT_EQ(form->rows.State(), KvnDataSetState::Browse);
    form->ActionList()->UpdateFormState(true, true);
    form->frmPopupMenu->actions().last()->trigger();
    EXPECT_FALSE(form->rows.Active());

    // Search opens the window's look-up and makes it the one that may dock in the window.
    form->Actions->Search->Execute();
    ASSERT_TRUE(form->Lookup);
    EXPECT_EQ(form->SeekForm.data(), form->Lookup.data());
}

// A register opened modally for someone else's row hides its browsing commands and its delete: their
// buttons go from the command column with them, stay gone while the commands' conditions change,
// and come back when the commands do.
TEST_F(RegisterActionsTest, AHiddenCommandsButtonLeavesTheColumnWithIt) {
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<PatientRegister&>(window);
        const auto shown = [&f] {
            QString letters;
            const QList<TKvnBitBtn*> buttons = f.TopCategoryPanelGroup->findChildren<TKvnBitBtn*>();
            for (qsizetype i = 0; i < buttons.size(); ++i)
                letters += buttons.at(i)->isVisibleTo(&f) ? QChar::fromLatin1("NSZAUW"[i]) : u'-';
            return letters;
        };
        f.ShowRow(1);
        f.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(shown(), QStringLiteral("NSZAUW"));
        f.Actions->SetBrowsingVisible(false);
        f.Actions->Delete->setVisible(false);
        EXPECT_EQ(shown(), QStringLiteral("--ZA--"));
        f.rows.Edit();
        f.ActionList()->UpdateFormState(true, true);
        f.rows.Cancel();
        f.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(shown(), QStringLiteral("--ZA--"));
        f.Actions->SetBrowsingVisible(true);
        f.Actions->Delete->setVisible(true);
        EXPECT_EQ(shown(), QStringLiteral("NSZAUW"));
        f.actKoniec->Execute();
        return true;
    });
    OpenForm(form, {.Modal = true});
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(RegisterActionsTest, CancelEndsAModalWindowWithCancelUnlessTheRegisterKeepsItOpen) {
    KvnModalScope modal;
    for (const bool ends : {true, false}) {
        SCOPED_TRACE(ends);
        bool stillOpen = false;
        modal.Next([ends, &stillOpen](QWidget& window) {
            auto& f = dynamic_cast<PatientRegister&>(window);
            f.cancelEndsModal = ends;
            f.Actions->New->Execute();
            f.Actions->Cancel->Execute();
            stillOpen = f.ModalResult() == mrNone;
            if (stillOpen)
                f.actKoniec->Execute();
            return f.ModalResult() == mrOK;
        });
        EXPECT_EQ(OpenForm(form, {.Modal = true}), !ends);
        EXPECT_EQ(stillOpen, !ends);
    }
    EXPECT_TRUE(modal.AllUsed());
}

// A window that lays its commands out itself, of conditions of its own: no new, a cancel
// captioned without its key, save and delete waiting for ZMIANA and OBECNY, each step around the
// transactions written down. On a plain window (not a register form) it has save and cancel only.
class OwnCommandsWindow : public TkvnEditForm {
    Q_OBJECT

public:
    OwnCommandsWindow() {
        TKvnRegisterActions::Operations operations{
            .Search = [this]() -> TkvnForm* {
                steps << QStringLiteral("search");
                return nullptr;
            },
            .BeforeSave =
                [this] {
                    steps << QStringLiteral("before save");
                    if (refuseSave)
                        throw EKvnAbort();
                },
            .Save = [this] { steps << QStringLiteral("save"); },
            .AfterSave = [this] { steps << QStringLiteral("after save"); },
            .Cancel = [this] { steps << QStringLiteral("cancel"); },
            .BeforeDelete = [this] { steps << QStringLiteral("before delete"); },
            .Delete = [this] { steps << QStringLiteral("delete"); },
            .AfterDelete = [this] { steps << QStringLiteral("after delete"); },
            .Clear = [this] { steps << QStringLiteral("clear"); },
        };
        TKvnRegisterActions::Options options{
            .DeleteQuestion = Question,
            .Commands = {{{.Built = false},
                          {.States = "[FORM]\nOBECNY\n"},
                          {.States = "[FORM]\nZMIANA\n"},
                          {.Caption = "Anuluj", .States = "[FORM]\nZMIANA\n"},
                          {.Caption = "Usuń wpis", .States = "[FORM]\nOBECNY\n"},
                          {}}},
            .Placed = false,
            .SearchDocks = false};
        Actions = std::make_unique<TKvnRegisterActions>(*this, std::move(operations), options);
    }

    static inline const char* Question = "";
    std::unique_ptr<TKvnRegisterActions> Actions;
    QStringList steps;
    bool refuseSave = false;
};

class PlainWindow : public TkvnForm {
    Q_OBJECT

public:
    PlainWindow() {
        Actions = std::make_unique<TKvnRegisterActions>(
            *this, TKvnRegisterActions::Operations{.Save = [this] { saved = true; }, .Cancel = [] {}},
            TKvnRegisterActions::Options{
                .Commands = {
                    {{.Built = false}, {.Built = false}, {}, {}, {.Built = false}, {.Built = false}}}});
    }

    std::unique_ptr<TKvnRegisterActions> Actions;
    bool saved = false;
};

// A register that places a chosen few of the commands itself: new, save and delete.
class FewCommandsRegister : public TkvnEditForm {
    Q_OBJECT

public:
    FewCommandsRegister() {
        Actions = std::make_unique<TKvnRegisterActions>(
            *this,
            TKvnRegisterActions::Operations{.New = [] {}, .Save = [] {}, .Cancel = [] {}, .Delete = [] {}},
            TKvnRegisterActions::Options{
                .MenuTitle = "Wydanie",
                .Items = {{{"&Nowe wydanie"}, {}, {"&Zapisz zmiany"}, {}, {"Usuń wydanie", "Usuń"}, {}}},
                .Commands = {{{"&Nowe"}, {.Built = false}, {}, {.Built = false}, {}, {.Built = false}}}});
    }

    std::unique_ptr<TKvnRegisterActions> Actions;
};

// A register whose new writes at once (the second kind of new): a choice before the transaction,
// the new row inside it, then a rereading after the commit or after a rollback; each step is written
// down with whether a transaction was open.
class DatabaseNewRegister : public TkvnEditForm {
    Q_OBJECT

public:
    DatabaseNewRegister() {
        const auto step = [this](const char* name) {
            steps << QString::fromLatin1(name) + (TdmDataBase::GlobalRequired().InTransaction()
                                                      ? QStringLiteral(" (w transakcji)")
                                                      : QString());
        };
        Actions = std::make_unique<TKvnRegisterActions>(
            *this,
            TKvnRegisterActions::Operations{
                .BeforeNew =
                    [this, step] {
                        step("before new");
                        if (refuse)
                            throw EKvnAbort();
                    },
                .NewInTransaction =
                    [this, step] {
                        step("new");
                        if (fail)
                            throw EKvnError(QStringLiteral("Brak miejsca"));
                    },
                .AfterNew = [step] { step("after new"); },
                .AfterNewRollback = [step] { step("after rollback"); },
                .Save = [] {},
                .Cancel = [] {},
            },
            TKvnRegisterActions::Options{.MenuTitle = "Wpisy",
                                         .Items = {{{"&Nowy wpis"}, {}, {"&Zapisz"}, {"&Anuluj"}, {}, {}}},
                                         .Commands = {{{"szu&Kaj", "[FORM]\n!EDIT\nWOLNE\n"},
                                                       {.Built = false},
                                                       {},
                                                       {},
                                                       {.Built = false},
                                                       {.Built = false}}}});
    }

    std::unique_ptr<TKvnRegisterActions> Actions;
    QStringList steps;
    bool refuse = false;
    bool fail = false;
};

class OwnCommandsTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        module->BindProgram(*program);
    }
    void TearDown() override {
        ReleaseForm(lookup);
        ReleaseForm(form);
        ReleaseForm(plain);
        ReleaseForm(few);
        ReleaseForm(dbNew);
        OwnCommandsWindow::Question = "";
        UiDatabaseTest::TearDown();
    }
    void Open(const char* question = "") {
        ReleaseForm(form);
        OwnCommandsWindow::Question = question;
        ASSERT_TRUE(OpenForm(form));
    }

    QPointer<OwnCommandsWindow> form;
    QPointer<FewCommandsRegister> few;
    QPointer<DatabaseNewRegister> dbNew;
    QPointer<PlainWindow> plain;
    QPointer<PatientLookup> lookup;
};

TEST_F(OwnCommandsTest, TheWindowGetsTheCommandsItNamesUnderItsCaptionsAndConditionsAndPlacesThem) {
    Open();
    const TKvnRegisterActions& a = *form->Actions;
    EXPECT_EQ(a.New, nullptr);
    ASSERT_TRUE(a.Search && a.Save && a.Cancel && a.Delete && a.Clear);
    const std::pair<QAction*, const char*> captions[] = {{a.Search, "&Szukaj"},
                                                         {a.Save, "&Zapisz"},
                                                         {a.Cancel, "Anuluj"},
                                                         {a.Delete, "Usuń wpis"},
                                                         {a.Clear, "Wyczyść"}};
    for (const auto& [action, caption] : captions)
        EXPECT_EQ(action->text(), QString::fromUtf8(caption));
    // Nothing of them in the command column or the menus: the window places them itself.
    EXPECT_TRUE(form->TopCategoryPanelGroup->findChildren<TKvnBitBtn*>().isEmpty());
    EXPECT_TRUE(form->MainMenu->actions().isEmpty());
    for (const QAction* item : form->frmPopupMenu->actions())
        EXPECT_FALSE(item->text().contains(QStringLiteral("Usuń")) ||
                     item->text().contains(QStringLiteral("Zapisz")))
            << item->text().toStdString();

    // The own conditions replace the register's; clear keeps the register's.
    const struct {
        const char* given;
        const char* offered; // search, save, cancel, delete, clear
    } cases[] = {
        {"", "-----"},       {"OBECNY", "S--U-"}, {"ZMIANA", "-ZA--"}, {"OBECNY ZMIANA ISDATA", "SZAUW"},
        {"ISDATA", "----W"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const QStringList given = QString::fromLatin1(c.given).split(u' ', Qt::SkipEmptyParts);
        for (const char* state : {"OBECNY", "ZMIANA", "ISDATA"})
            form->SetFormState(QString::fromLatin1(state), given.contains(QString::fromLatin1(state)));
        form->ActionList()->UpdateFormState(true, true);
        QString offered;
        const std::pair<QAction*, char> commands[] = {
            {a.Search, 'S'}, {a.Save, 'Z'}, {a.Cancel, 'A'}, {a.Delete, 'U'}, {a.Clear, 'W'}};
        for (const auto& [action, letter] : commands)
            offered += action->isEnabled() ? QChar::fromLatin1(letter) : u'-';
        EXPECT_EQ(offered, QString::fromLatin1(c.offered));
    }

    // Browsing hidden and shown again skips the new the window has not got.
    form->Actions->SetBrowsingVisible(false);
    EXPECT_FALSE(a.Search->isVisible());
    form->Actions->SetBrowsingVisible(true);
    EXPECT_TRUE(a.Clear->isVisible());
}

TEST_F(OwnCommandsTest, TheStepsAroundTheTransactionsRunInTheirOrderAndStopAtARefusal) {
    KvnInteractionScope answers;
    const struct {
        const char* question;
        bool answer;
        bool refuseSave;
        const char* steps;
    } cases[] = {
        {"", true, false, "before save;save;after save;before delete;delete;after delete"},
        {"", true, true, "before save;before delete;delete;after delete"},
        {"Czy usunąć wpis?", false, false, "before save;save;after save"},
        {"Czy usunąć wpis?", true, false, "before save;save;after save;before delete;delete;after delete"},
    };
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.question) + (c.refuseSave ? " refused save" : ""));
        Open(c.question);
        form->refuseSave = c.refuseSave;
        try {
            form->Actions->Save->Execute();
        } catch (const EKvnAbort&) {
            EXPECT_TRUE(c.refuseSave);
        }
        if (*c.question) {
            answers.Script().AnswerNext(c.answer);
            ++asked;
        }
        try {
            form->Actions->Delete->Execute();
        } catch (const EKvnAbort&) {
            EXPECT_FALSE(c.answer);
        }
        EXPECT_EQ(form->steps.join(u';'), QString::fromUtf8(c.steps));
        // A delete without a question asks none.
        EXPECT_EQ(answers.Script().Questions().size(), asked);
    }
}

TEST_F(OwnCommandsTest, ASearchThatDocksNothingLeavesTheSeekFormAndAPlainWindowRunsItsCommands) {
    Open();
    ASSERT_TRUE(OpenForm(lookup));
    form->SeekForm = lookup.data();
    form->Actions->Search->Execute();
    EXPECT_EQ(form->SeekForm.data(), lookup.data());
    form->Actions->Cancel->Execute();
    EXPECT_EQ(form->steps, (QStringList{QStringLiteral("search"), QStringLiteral("cancel")}));

    // A plain window has the commands it names, run the same way.
    ASSERT_TRUE(OpenForm(plain));
    const TKvnRegisterActions& a = *plain->Actions;
    EXPECT_TRUE(!a.New && !a.Search && !a.Delete && !a.Clear);
    ASSERT_TRUE(a.Save && a.Cancel);
    plain->Actions->Save->Execute();
    EXPECT_TRUE(plain->saved);
}

TEST_F(OwnCommandsTest, ARegisterPlacingAFewCommandsListsOnlyThoseInTheColumnAndBothMenus) {
    ASSERT_TRUE(OpenForm(few));
    QStringList buttons;
    for (const TKvnBitBtn* button : few->TopCategoryPanelGroup->findChildren<TKvnBitBtn*>())
        buttons << button->text();
    EXPECT_EQ(buttons.join(u';'), QStringLiteral("&Nowe;&Zapisz;Usuń"));
    const QList<QAction*> menus = few->MainMenu->actions();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus.first()->text(), QStringLiteral("Wydanie"));
    QStringList menu;
    for (const QAction* item : menus.first()->menu()->actions())
        menu << item->text();
    EXPECT_EQ(menu.join(u';'), QStringLiteral("&Nowe wydanie;&Zapisz zmiany;Usuń wydanie"));
    QStringList popup;
    for (const QAction* item : few->frmPopupMenu->actions())
        popup << item->text();
    ASSERT_GE(popup.size(), 3);
    EXPECT_EQ(popup.mid(popup.size() - 3).join(u';'), QStringLiteral("&Nowe wydanie;&Zapisz zmiany;Usuń"));
}

TEST_F(OwnCommandsTest, ADatabaseNewChoosesBeforeItsTransactionAndRereadsAfterTheCommitOrTheRollback) {
    ASSERT_TRUE(OpenForm(dbNew));
    const TKvnRegisterActions& a = *dbNew->Actions;
    EXPECT_EQ(a.New, nullptr);
    ASSERT_NE(a.DBNew, nullptr);
    EXPECT_EQ(a.DBNew->text(), QStringLiteral("szu&Kaj"));
    // Placed as a new is: first in the column and in the menu.
    const QList<TKvnBitBtn*> buttons = dbNew->TopCategoryPanelGroup->findChildren<TKvnBitBtn*>();
    ASSERT_FALSE(buttons.isEmpty());
    EXPECT_EQ(buttons.first()->text(), QStringLiteral("szu&Kaj"));
    EXPECT_EQ(dbNew->MainMenu->actions().first()->menu()->actions().first()->text(),
              QStringLiteral("&Nowy wpis"));

    // Its own conditions replace the register's.
    for (const bool wolne : {false, true}) {
        dbNew->SetFormState(QStringLiteral("WOLNE"), wolne);
        dbNew->ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(a.DBNew->isEnabled(), wolne);
    }

    const struct {
        bool refuse;
        bool fail;
        const char* steps;
    } cases[] = {
        {false, false, "before new;new (w transakcji);after new"},
        {true, false, "before new"},
        {false, true, "before new;new (w transakcji);after rollback"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.steps);
        dbNew->steps.clear();
        dbNew->refuse = c.refuse;
        dbNew->fail = c.fail;
        try {
            a.DBNew->Execute();
            EXPECT_FALSE(c.refuse || c.fail);
        } catch (const EKvnAbort&) {
            EXPECT_TRUE(c.refuse);
        } catch (const EKvnError& e) {
            EXPECT_TRUE(c.fail);
            EXPECT_EQ(e.Message(), QStringLiteral("Brak miejsca"));
        }
        EXPECT_EQ(dbNew->steps.join(u';'), QString::fromUtf8(c.steps));
    }

    // Browsing hidden hides it as it hides a new.
    dbNew->Actions->SetBrowsingVisible(false);
    EXPECT_FALSE(a.DBNew->isVisible());
}

} // namespace

#include "RegisterActionsTest.moc"
