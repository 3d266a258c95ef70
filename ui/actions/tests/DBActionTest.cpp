#include "framework/program/KvnInteraction.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/tests/UiTestDatabase.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace {

class DBActionTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        data = LoadPatients();
        source.SetDataSet(data.get());
        edit = new TKvnDBEdit(&window);
        edit->SetDataSource(&source);
        edit->SetDataField("NAZWISKO");
        other = new TKvnDBEdit(&window);
        other->move(0, 40);
        list = new TKvnActionList(&window, false);
        list->OnRunTransaction = [](QObject* sender, const TKvnNotifyEvent& inside,
                                    const TKvnNotifyEvent& commit, const TKvnNotifyEvent& rollback) {
            RunTransaction(sender, inside, commit, rollback);
        };
        action = new TKvnDBAction(list, "Zapisz");
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QString Stored(int key) {
        return Db().Select("SELECT NAZWISKO FROM PACJENCI_UI WHERE KLUCZ = :k", {key}).toString();
    }

    QWidget window;
    std::unique_ptr<KvnDataSet> data;
    KvnDataSource source;
    TKvnDBEdit* edit = nullptr;
    TKvnDBEdit* other = nullptr;
    TKvnActionList* list = nullptr;
    TKvnDBAction* action = nullptr;
};

} // namespace

TEST_F(DBActionTest, PendingTextReachesTheFieldBeforeTheFirstStepAndIsSaved) {
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_End); // a text field's caret starts at the beginning
    QTest::keyClicks(edit, "ski");
    EXPECT_EQ(data->State(), KvnDataSetState::Edit);
    EXPECT_EQ(data->FieldByName("NAZWISKO").AsString(), "Nowak"); // still only in the edit
    QStringList steps;
    action->BeforeTransaction = [&](QObject*) {
        steps << "before:" + data->FieldByName("NAZWISKO").AsString();
        data->Post();
    };
    action->InsideTransaction = [&](QObject*) {
        steps << "inside";
        SavePatient(*data);
    };
    action->AfterCommit = [&](QObject*) { steps << "commit"; };
    action->AfterRollback = [&](QObject*) { steps << "rollback"; };
    action->Execute();
    EXPECT_EQ(steps, (QStringList{"before:Nowakski", "inside", "commit"}));
    EXPECT_EQ(Stored(1), "Nowakski");
}

TEST_F(DBActionTest, NoAnswerStartsNoTransaction) {
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    bool inside = false;
    action->BeforeTransaction = [](QObject*) {
        if (!Question("Zapisać zmiany?"))
            throw EKvnAbort();
    };
    action->InsideTransaction = [&](QObject*) { inside = true; };
    EXPECT_THROW(action->Execute(), EKvnAbort);
    EXPECT_FALSE(inside);
    EXPECT_FALSE(module->InTransaction());
}

TEST_F(DBActionTest, ErrorInsideRollsBackRunsAfterRollbackAndIsRaised) {
    QStringList steps;
    action->InsideTransaction = [&](QObject*) {
        Db().Exec("UPDATE PACJENCI_UI SET NAZWISKO = 'zmieniony' WHERE KLUCZ = 2"); // another connection
        auto query = module->NewQuery();
        module->QuickExecSQL(*query, {"UPDATE PACJENCI_UI SET NAZWISKO = 'Wewnatrz' WHERE KLUCZ = 1"}, {});
        throw EKvnError("Nie można zapisać pacjenta");
    };
    action->AfterCommit = [&](QObject*) { steps << "commit"; };
    action->AfterRollback = [&](QObject*) { steps << "rollback"; };
    try {
        action->Execute();
        ADD_FAILURE() << "no error raised";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Nie można zapisać pacjenta");
    }
    EXPECT_EQ(steps, QStringList{"rollback"});
    EXPECT_EQ(Stored(1), "Nowak");
    EXPECT_FALSE(module->InTransaction());

    // Without a runner only the step before the transaction runs.
    list->OnRunTransaction = nullptr;
    steps.clear();
    action->BeforeTransaction = [&](QObject*) { steps << "before"; };
    action->Execute();
    EXPECT_EQ(steps, QStringList{"before"});
}
