#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/dialogs/KvnSqlConditions.h"
#include "ui/dialogs/KvnSqlParams.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnListForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/shell/KvnProg.h"
#include "ui/tests/DialogSteps.h"
#include "ui/tests/UiTestDatabase.h"

#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A list of the test patients with the template's extra condition.
class PatientList : public TkvnListForm {
public:
    PatientList() {
        m_data = new TKvnClientDataSet(this);
        m_data->SetProvider(new TKvnDataSetProvider(TdmDataBase::Global()->NewQuery(), this));
        auto* source = new KvnDataSource(this);
        source->SetDataSet(m_data);
        SetDataSource(source);
        WarunkiDodatkowe->CondType = "LISTA";
        WarunkiDodatkowe->CondSubType = "PACJENCI";
        WarunkiDodatkowe->SqlDescription = {"NAZWISKO - nazwisko", "KWOTA - kwota"};
    }

    void OpenData(bool ARefresh) override {
        TkvnListForm::OpenData(ARefresh);
        QStringList sql = {"SELECT * FROM PACJENCI_UI WHERE 1 = 1"};
        if (const QString condition = ConditionSql(); !condition.isEmpty())
            sql << "AND (" + condition + ")";
        sql << "ORDER BY KLUCZ";
        m_data->QuickExecSQL(sql, ConditionParams());
        ++Openings;
    }

    QList<int> Keys() {
        QList<int> keys;
        for (m_data->First(); !m_data->Eof(); m_data->Next())
            keys << m_data->FieldByName("KLUCZ").AsInteger();
        return keys;
    }

    TKvnClientDataSet* Data() const { return m_data; }
    int Openings = 0;

private:
    TKvnClientDataSet* m_data = nullptr;
};

KvnModal::Runner Values(std::initializer_list<const char*> values) {
    const QStringList typed = [&] {
        QStringList list;
        for (const char* value : values)
            list << QString::fromUtf8(value);
        return list;
    }();
    return Work<TdlgSqlParams>([typed](TdlgSqlParams& d) {
        d.SqlParams()->First();
        for (const QString& value : typed) {
            d.SqlParams()->Edit();
            d.SqlParams()->FieldByName("Wartosc").SetAsString(value);
            d.SqlParams()->Post();
            d.SqlParams()->Next();
        }
        d.acnOK()->trigger();
    });
}

class ListFormTest : public UiDatabaseTest {
protected:
    static void SetUpTestSuite() {
        UiDatabaseTest::SetUpTestSuite();
        FbConnection& connection = database->Connection();
        connection.ExecuteImmediate("CREATE TABLE LF_SLAD (KTO INTEGER)");
        connection.ExecuteImmediate("GRANT ALL ON LF_SLAD TO PUBLIC");
        // A selectable procedure that writes while it is read: what a condition must not reach.
        connection.ExecuteImmediate("CREATE PROCEDURE LF_ZAPISZ RETURNS (K INTEGER) AS BEGIN "
                                    "INSERT INTO LF_SLAD (KTO) VALUES (1); K = 1; SUSPEND; END");
        connection.ExecuteImmediate("GRANT EXECUTE ON PROCEDURE LF_ZAPISZ TO PUBLIC");
    }

    void SetUp() override {
        UiDatabaseTest::SetUp();
        module->BindProgram(*program);
        program->UserId = "SYSDBA";
        program->UserName = "Adam Admin";
        Db().Exec("DELETE FROM WARUNKI_FR");
        Db().Exec("DELETE FROM LF_SLAD");
        Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE zakladka = 'ADMINISTRACYJNE'");
        Db().Exec("INSERT INTO PACJENCI_UI VALUES (3, 'Zięba', 'K', 50)");
        form = std::make_unique<PatientList>();
        form->Install();
        form->SetUserRights({}, {}, {}, {}, 0, {}, {});
    }

    void TearDown() override {
        form.reset();
        UiDatabaseTest::TearDown();
    }

    void Update() { form->ActionList()->UpdateFormState(true, true); }

    void Type(const QString& nazwa, const QString& warunek) {
        form->WarunkiDodatkowe->NewCondData(nazwa, warunek, {});
    }

    TestUser ActAsUserWithSqlRight(bool right) {
        const TestUser user = Db().AddUser({});
        program->UserId = user.name;
        program->UserKey = user.key;
        if (right)
            Db().Exec(
                "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
                "VALUES (?, 'O', 'P', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')",
                {user.key});
        return user;
    }

    std::unique_ptr<PatientList> form;
};

} // namespace

TEST_F(ListFormTest, ApplyRunsTheTypedConditionWithItsValues) {
    form->RunOpenData(true);
    EXPECT_EQ(form->Keys(), QList<int>({1, 2, 3}));

    KvnModalScope modal;
    Type("Kobiety", "plec = :plec\n  AND kwota > :od");
    modal.Next(Values({"K", "100"}));
    Update();
    ASSERT_TRUE(form->actOtworz->isEnabled());
    form->actOtworz->trigger();
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(form->Keys(), QList<int>({1}));
    EXPECT_FALSE(module->InTransaction());

    // A value that reads as a date travels as SQL date text; a number stays as typed.
    Type("Od dnia", "CURRENT_DATE > :dzien AND kwota >= :ile");
    modal.Next(Values({"2024-03-05", "12"}));
    form->actOtworz->trigger();
    EXPECT_EQ(form->WarunkiDodatkowe->SqlParams(), "5-Mar-2024\n12");
    EXPECT_EQ(form->ConditionParams(), QVariantList({"5-Mar-2024", "12"}));

    // Cancelling the values leaves the data as they were.
    Type("Nazwisko", "nazwisko = :n");
    modal.Next(Work<TdlgSqlParams>([](TdlgSqlParams& d) { d.acnCancel()->trigger(); }));
    const int openings = form->Openings;
    form->actOtworz->trigger();
    EXPECT_EQ(form->Openings, openings);

    // Without a condition the whole list comes back; the refresh of the navigator opens too.
    form->actSqlClear->trigger();
    form->Navigator->ButtonAt(TKvnDBNavigator::nbRefresh)->click();
    EXPECT_EQ(form->Keys(), QList<int>({1, 2, 3}));
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(ListFormTest, ATypedConditionCanReadButNeverWrite) {
    // The procedure does write when a plain statement reads it.
    EXPECT_EQ(Db().Count("SELECT K FROM LF_ZAPISZ"), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM LF_SLAD"), 1);
    Db().Exec("DELETE FROM LF_SLAD");

    KvnInteractionScope interaction;
    Type("Podstęp", "klucz IN (SELECT K FROM LF_ZAPISZ)");
    form->actOtworz->trigger();
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM LF_SLAD"), 0);
    EXPECT_FALSE(module->InTransaction());

    // The opening on activation and the navigator's refresh take the same road.
    EXPECT_ANY_THROW(form->RunOpenData(true));
    form->Navigator->ButtonAt(TKvnDBNavigator::nbRefresh)->click();
    EXPECT_EQ(interaction.Script().Messages().size(), 2);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM LF_SLAD"), 0);
    EXPECT_FALSE(module->InTransaction());

    // The session still writes in its ordinary units afterwards.
    module->RunTransaction(
        nullptr,
        [&](QObject*) {
            auto query = module->NewQuery();
            module->QuickExecSQL(*query, {"UPDATE PACJENCI_UI SET KWOTA = 1 WHERE KLUCZ = 2"}, {});
        },
        nullptr, nullptr);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM PACJENCI_UI WHERE KWOTA = 1"), 1);
}

TEST_F(ListFormTest, NoConditionRunsWithoutTheSqlRight) {
    const TestUser user = ActAsUserWithSqlRight(true);
    form->SetUserRights({}, {}, {}, {}, 0, {}, {});
    EXPECT_TRUE(form->GetUserState("SQL"));
    EXPECT_TRUE(form->GetUserState("SEEK"));
    Type("Kobiety", "plec = 'K'");

    // The right is gone: the typed condition is refused and the list is not opened with it.
    Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE osoba = ?", {user.key});
    form->SetUserRights({}, {}, {}, {}, 0, {}, {});
    EXPECT_FALSE(form->GetUserState("SQL"));
    EXPECT_TRUE(form->GetUserState("SEEK"));
    Update();
    EXPECT_FALSE(form->actSqlSave->isEnabled());
    try {
        form->RunOpenData(true);
        FAIL() << "a typed condition ran without the SQL right";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak uprawnień do wprowadzania warunków SQL.");
    }
    EXPECT_EQ(form->Openings, 0);

    // A condition saved by someone who may is SQL all the same: it runs for a user with the right
    // only, whoever saved it.
    program->UserId = "SYSDBA";
    form->WarunkiDodatkowe->NewCondData("Kobiety", "plec = 'K'", {});
    module->RunTransaction(
        nullptr, [&](QObject*) { form->WarunkiDodatkowe->SaveCondData(); }, nullptr, nullptr);
    ASSERT_TRUE(form->WarunkiDodatkowe->CondSaved());
    program->UserId = user.name;
    try {
        form->RunOpenData(true);
        FAIL() << "a saved condition ran without the SQL right";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak uprawnień do wprowadzania warunków SQL.");
    }
    form->WarunkiDodatkowe->LoadCondData();
    ASSERT_EQ(form->WarunkiDodatkowe->CondList().size(), 1u);
    EXPECT_THROW(form->WarunkiDodatkowe->DictMenuItemClicked(form->CondMenu->actions().constLast()),
                 EKvnError);
    EXPECT_EQ(form->Openings, 0);

    ActAsUserWithSqlRight(true);
    form->WarunkiDodatkowe->DictMenuItemClicked(form->CondMenu->actions().constLast());
    form->RunOpenData(true);
    EXPECT_EQ(form->Keys(), QList<int>({1, 3}));
}

TEST_F(ListFormTest, ConditionMenuSavesDescribesAndDeletes) {
    const QList<QAction*> fixed = form->CondMenu->actions();
    ASSERT_EQ(fixed.size(), 7);
    EXPECT_EQ(fixed.at(0), form->actSqlNew);
    EXPECT_TRUE(fixed.at(5)->isSeparator());
    EXPECT_EQ(fixed.at(6), form->actSqlUserDescription);
    Update();
    EXPECT_FALSE(form->actSqlView->isEnabled());
    EXPECT_FALSE(form->WarunkiDodatkowe->RightButton()->isVisible());

    KvnModalScope modal;
    modal.Next(Work<TdlgSqlConditions>([](TdlgSqlConditions& d) {
        EXPECT_EQ(d.SqlDescription->toPlainText(), "NAZWISKO - nazwisko\nKWOTA - kwota");
        d.sqlNazwa->setText("Duże kwoty");
        d.SqlMemo->setPlainText("kwota > 1000");
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->trigger();
    }));
    form->actSqlNew->trigger();
    ASSERT_TRUE(form->WarunkiDodatkowe->IsCond());
    EXPECT_EQ(form->WarunkiDodatkowe->text(), "Duże kwoty");
    Update();
    EXPECT_TRUE(form->actSqlSave->isEnabled());
    EXPECT_FALSE(form->actSqlDelete->isEnabled());
    EXPECT_FALSE(form->actSqlUserDescription->isVisible());
    EXPECT_TRUE(form->WarunkiDodatkowe->RightButton()->isVisible());

    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    form->actSqlSave->trigger();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR"), 0);
    interaction.Script().AnswerNext(true);
    form->actSqlSave->trigger();
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList({"Czy zapamiętać zmieniony warunek ?", "Czy zapamiętać zmieniony warunek ?"}));
    EXPECT_EQ(
        Db().Count("SELECT COUNT(*) FROM WARUNKI_FR WHERE nazwa = 'Duże kwoty' AND podtyp = 'PACJENCI'"), 1);
    Update();
    EXPECT_FALSE(form->actSqlSave->isEnabled());
    EXPECT_TRUE(form->actSqlDelete->isEnabled());
    ASSERT_TRUE(form->actSqlUserDescription->isVisible());
    form->actSqlUserDescription->trigger();
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().at(0).startsWith("Utworzono "))
        << interaction.Script().Messages().at(0).toStdString();
    EXPECT_TRUE(interaction.Script().Messages().at(0).endsWith(" przez Adam Admin"));

    // Editing the saved condition marks it changed.
    modal.Next(Work<TdlgSqlConditions>([](TdlgSqlConditions& d) {
        EXPECT_EQ(d.sqlNazwa->text(), "Duże kwoty");
        d.SqlMemo->setPlainText("kwota > 10");
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->trigger();
    }));
    form->actSqlView->trigger();
    EXPECT_TRUE(form->WarunkiDodatkowe->CondToSave());

    interaction.Script().AnswerNext(true);
    Update();
    form->actSqlDelete->trigger();
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR"), 0);
    EXPECT_FALSE(form->WarunkiDodatkowe->IsCond());
}

TEST_F(ListFormTest, FirstShowOfAFloatingWindowOpensTheData) {
    form->show();
    EXPECT_EQ(form->Openings, 1);
    EXPECT_EQ(form->Keys(), QList<int>({1, 2, 3}));
    form->hide();
    form->show();
    EXPECT_EQ(form->Openings, 1);
    Update();
    EXPECT_TRUE(form->GetFormState("FLOATING"));
    EXPECT_TRUE(form->GetFormState("IS_DATA"));
    EXPECT_FALSE(form->GetFormState("MASTERFORMISPROGRAM"));
    EXPECT_FALSE(form->actDokowanie->isVisible());
    form->close();
    form->show();
    EXPECT_EQ(form->Openings, 2);
}

TEST_F(ListFormTest, AFloatingListDocksIntoTheProgramWindow) {
    QTemporaryDir folder;
    const QString path = folder.filePath("system.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[PROGRAM]\n");
    }
    TkvnProg main({"prog", path}, "Próba");
    form->setWindowTitle("Pacjenci");
    Update();
    EXPECT_FALSE(form->GetFormState("MASTERFORMISPROGRAM"));
    form->MasterForm = main.MainForm();
    Update();
    EXPECT_TRUE(form->GetFormState("MASTERFORMISPROGRAM"));
    ASSERT_TRUE(form->actDokowanie->isVisible());
    form->actDokowanie->trigger();
    EXPECT_FALSE(form->isWindow());
    EXPECT_GE(main.GetFormPage(form.get()), 0);
    EXPECT_EQ(main.MainForm()->LastDocedForm(), form.get());
    Update();
    EXPECT_FALSE(form->GetFormState("FLOATING"));
    EXPECT_FALSE(form->actDokowanie->isVisible());
    // The fixture owns the window, not the program's pages.
    form->setParent(nullptr);
}
