#include "platform/core/KvnError.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/FormTestBed.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A window that keeps its own section of the screen settings.
class MemoryForm : public TkvnForm {
    Q_OBJECT

public:
    MemoryForm() { SetObslugaPamieciFormy(true); }
    QString LoadedWidth;
    void Install() override {
        TkvnForm::Install();
        LoadedWidth = PamiecFormy()->ReadAsString(QStringLiteral("MemoryForm"), QStringLiteral("Szerokosc"));
    }
    void FormCleanup() override {
        PamiecFormy()->WriteAsInteger(QStringLiteral("MemoryForm"), QStringLiteral("Szerokosc"), 640);
    }
};

} // namespace

TEST_F(FormDatabaseTest, AFormInEditRefusesToCloseUnlessModal) {
    KvnInteractionScope interaction;
    RightsForm::Definition.clear();
    QPointer<RightsForm> form;
    ASSERT_TRUE(OpenForm(form));
    form->SetFormState(QStringLiteral("EDIT"), true);
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Najpierw proszę zakończyć lub anulować edycję")});

    // The state test runs before the check: the form may leave EDIT there.
    form->ActionList()->OnKvnTestForm = [&] { form->SetFormState(QStringLiteral("EDIT"), false); };
    EXPECT_TRUE(form->close());
    form->ActionList()->OnKvnTestForm = nullptr;

    // A modal form in EDIT closes; so does one whose test is switched off.
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& f = dynamic_cast<RightsForm&>(window);
        EXPECT_TRUE(f.GetFormState(QStringLiteral("MODAL")));
        f.SetFormState(QStringLiteral("EDIT"), true);
        f.SetModalResult(mrOK);
        EXPECT_FALSE(f.isVisible());
        return f.ModalResult() == mrOK;
    });
    EXPECT_TRUE(OpenForm(form, {.Modal = true}));
    EXPECT_TRUE(modal.AllUsed());
    ASSERT_TRUE(OpenForm(form));
    EXPECT_FALSE(form->GetFormState(QStringLiteral("MODAL")));
    form->SetTestEditOnClose(false);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(interaction.Script().Messages().size(), 1);
    ReleaseForm(form);
}

TEST_F(FormDatabaseTest, TheCallersTestAndTheMasteredFormsTakePartInTheClose) {
    KvnInteractionScope interaction;
    RightsForm::Definition.clear();
    QPointer<RightsForm> master, child, other;
    ASSERT_TRUE(OpenForm(master));
    ASSERT_TRUE(OpenForm(child, {.MasterForm = master}));
    ASSERT_TRUE(OpenForm(other, {.DeleteAfterClose = true, .MasterForm = master, .OnCloseTest = [](QObject*) {
                                     throw EKvnError(QStringLiteral("Nie teraz"));
                                 }}));

    // The cascade runs from the last opened; its refusal keeps the master open.
    EXPECT_FALSE(master->close());
    EXPECT_TRUE(master->isVisible());
    EXPECT_TRUE(child->isVisible());
    EXPECT_TRUE(other->ExternalClosing() == false);
    EXPECT_EQ(interaction.Script().Messages(), QStringList{QStringLiteral("Nie teraz")});

    // A mastered window closed before is not closed again by the cascade.
    int closedTests = 0;
    QPointer<RightsForm> closedChild;
    ASSERT_TRUE(
        OpenForm(closedChild, {.MasterForm = master, .OnCloseTest = [&](QObject*) { ++closedTests; }}));
    EXPECT_TRUE(closedChild->close());

    other->SetOnCloseTest(nullptr);
    EXPECT_TRUE(master->close());
    EXPECT_EQ(closedTests, 1);
    ReleaseForm(closedChild);
    EXPECT_FALSE(child->isVisible());
    EXPECT_TRUE(child->ExternalClosing());
    EXPECT_TRUE(other.isNull()) << "a form freed after close clears the caller's variable";
    ReleaseForm(child);
    ReleaseForm(master);
}

TEST_F(FormDatabaseTest, ScreenSettingsSavedMeanwhileByAnotherWindowSurvive) {
    const TestUser user = ActAs();
    Db().Exec("UPDATE Osoby SET EKRAN = :e WHERE KLUCZ = :k",
              {QStringLiteral("[MemoryForm]\nSzerokosc=500\n"), user.key});
    QPointer<MemoryForm> form;
    ASSERT_TRUE(OpenForm(form));
    EXPECT_EQ(form->LoadedWidth, QStringLiteral("500"));

    // Another window of the same user writes its section while this one is open.
    Db().Exec("UPDATE Osoby SET EKRAN = :e WHERE KLUCZ = :k",
              {QStringLiteral("[MemoryForm]\nSzerokosc=500\n[Kartoteka]\nKolumny=3\n"), user.key});
    EXPECT_TRUE(form->close());
    const TKvnParamList stored(
        Db().Select("SELECT EKRAN FROM Osoby WHERE KLUCZ = :k", {user.key}).toString());
    EXPECT_EQ(stored.ReadAsInteger("MemoryForm", "Szerokosc", 0), 640);
    EXPECT_EQ(stored.ReadAsInteger("Kartoteka", "Kolumny", 0), 3);
    ReleaseForm(form);

    // A refused close writes nothing.
    KvnInteractionScope interaction;
    Db().Exec("UPDATE Osoby SET EKRAN = :e WHERE KLUCZ = :k", {QStringLiteral("[Inne]\nA=1\n"), user.key});
    ASSERT_TRUE(OpenForm(form));
    form->SetFormState(QStringLiteral("EDIT"), true);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(Db().Select("SELECT EKRAN FROM Osoby WHERE KLUCZ = :k", {user.key}).toString(),
              QStringLiteral("[Inne]\nA=1\n"));
    form->SetTestEditOnClose(false);
    ReleaseForm(form);
}

TEST_F(FormDatabaseTest, ADockedFormBecomesTheLastPageOfItsHolder) {
    RightsForm::Definition.clear();
    QPointer<RightsForm> holder, docked;
    ASSERT_TRUE(OpenForm(holder));
    auto* pages = new QTabWidget(holder);
    pages->addTab(new QWidget, QStringLiteral("Pierwsza"));
    ASSERT_TRUE(OpenForm(docked, {.MasterForm = holder, .DockSite = pages}));
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentWidget(), docked.data());
    EXPECT_EQ(holder->LastDocedForm(), docked.data());
    EXPECT_TRUE(docked->GetFormState(QStringLiteral("ISDOCKEDFORM")));
    ReleaseForm(docked);
    ReleaseForm(holder);
}

#include "FormCloseTest.moc"

TEST_F(FormDatabaseTest, ReleasingAVisibleWindowThatFreesItselfOnCloseFreesItOnce) {
    RightsForm::Definition.clear();
    QPointer<RightsForm> form;
    ASSERT_TRUE(OpenForm(form, {.DeleteAfterClose = true}));
    QPointer<RightsForm> watch = form;
    ASSERT_TRUE(watch->isVisible());
    ReleaseForm(form);
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(watch.isNull());
}

// Windows free the look-ups they opened in their destructors: the release of a look-up no longer
// shown runs no messages, so nothing queued meanwhile (a timer of the main window reading its
// windows) meets the releasing window half destroyed. The look-up goes at once, whether or not it
// frees itself on close.
TEST_F(FormDatabaseTest, ReleasingAWindowRunsNoMessagesAndFreesItAtOnce) {
    RightsForm::Definition.clear();
    for (const bool deleteAfterClose : {false, true}) {
        SCOPED_TRACE(deleteAfterClose);
        QPointer<RightsForm> form;
        ASSERT_TRUE(OpenForm(form, {.DeleteAfterClose = deleteAfterClose}));
        const QPointer<RightsForm> watch = form;
        form->hide();
        bool ran = false;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&ran] { ran = true; }, Qt::QueuedConnection);
        ReleaseForm(form);
        EXPECT_FALSE(ran) << "no message ran during the release";
        EXPECT_TRUE(watch.isNull());
        QCoreApplication::processEvents();
        EXPECT_TRUE(ran);
    }
}

TEST_F(FormDatabaseTest, AModalWindowLeftOpenAfterItsRunNoLongerWritesTheCallersVariable) {
    RightsForm::Definition.clear();
    // The caller's variable lives in a slot that is reused once the call is over: the window
    // closed later must leave whatever the slot holds by then.
    QPointer<RightsForm> slot;
    QPointer<RightsForm> leftOpen;
    {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            leftOpen = &dynamic_cast<RightsForm&>(window);
            return false;
        });
        EXPECT_FALSE(OpenForm(slot, {.Modal = true, .DeleteAfterClose = true}));
    }
    ASSERT_FALSE(leftOpen.isNull());
    QPointer<RightsForm> another;
    ASSERT_TRUE(OpenForm(another));
    slot = another;

    EXPECT_TRUE(leftOpen->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(leftOpen.isNull()) << "the window still frees itself";
    EXPECT_EQ(slot.data(), another.data());
    ReleaseForm(another);
}

// A look-up's modal run as the program's event loop ends it: the window closes with OK and the
// messages that run before the call returns free it. The call gives OK, the caller's variable is
// empty and nothing touches the freed window (a memory checker would tell).
TEST_F(FormDatabaseTest, AModalWindowFreedBeforeItsRunReturnsIsLeftAlone) {
    RightsForm::Definition.clear();
    QPointer<RightsForm> slot;
    QPointer<RightsForm> watch;
    {
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& form = dynamic_cast<RightsForm&>(window);
            watch = &form;
            form.SetModalResult(mrOK);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return watch.isNull();
        });
        EXPECT_TRUE(OpenForm(slot, {.Modal = true, .DeleteAfterClose = true}));
        EXPECT_TRUE(modal.AllUsed());
    }
    EXPECT_TRUE(watch.isNull()) << "the window freed itself during its run";
    EXPECT_TRUE(slot.isNull());
}
