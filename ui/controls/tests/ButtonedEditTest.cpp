#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnError.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/tests/UiTestDatabase.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QString Value(TKvnOpenDataObject& object, const QString& name) {
    return object.FieldByName(name)->AsString();
}

TEST(ButtonedEdit, NewKeyWithTheSameTextStillReachesTheBoundObject) {
    TKvnButtonedEdit edit;
    TKvnOpenDataObject object;
    edit.RegisterOpenDataObject("Nazwa", "Klucz", &object);
    edit.SetData(3, "Nowak");
    EXPECT_EQ(Value(object, "Nazwa"), "Nowak");
    EXPECT_EQ(object.FieldByName("Klucz")->AsInteger(), 3);

    edit.SetData(5, "Nowak");
    EXPECT_EQ(edit.KeyValue(), 5);
    EXPECT_EQ(object.FieldByName("Klucz")->AsInteger(), 5);

    // The same key with a new text: the text change carries both.
    edit.SetData(5, "Kowal");
    EXPECT_EQ(Value(object, "Nazwa"), "Kowal");
    EXPECT_EQ(object.FieldByName("Klucz")->AsInteger(), 5);

    // A value changed in the object comes back into the edit.
    object.FieldByName("Nazwa")->SetAsString("Zielińska");
    object.FieldByName("Klucz")->SetAsInteger(9);
    EXPECT_EQ(edit.text(), "Zielińska");
    EXPECT_EQ(edit.KeyValue(), 9);
}

TEST(ButtonedEdit, ObjectFreedFirstIsForgotten) {
    TKvnButtonedEdit edit;
    auto object = std::make_unique<TKvnOpenDataObject>();
    edit.RegisterOpenDataObject("Nazwa", "Klucz", object.get());
    object.reset();
    edit.SetData(4, "Nowak");
    edit.SendToDataOpenObject();
    EXPECT_EQ(edit.text(), "Nowak");
}

TEST(ButtonedEdit, DictionaryEntriesSetKeyAndTextAndOnlyTaggedOnesGo) {
    TKvnButtonedEdit edit;
    edit.KvnButtonedEditMode = kvnBEdLookup;
    QMenu menu;
    QAction* fixed = menu.addAction("Stały");
    edit.SetDictMenu(&menu);
    QAction* first = edit.NewDictMenuItem(10, "&Chirurgia");
    QAction* second = edit.NewDictMenuItem(20, "Interna");
    QAction* none = edit.NewDictMenuItem(0, "Brak");

    edit.DictMenuItemClicked(first);
    EXPECT_EQ(edit.KeyValue(), 10);
    EXPECT_EQ(edit.text(), "Chirurgia");
    EXPECT_TRUE(first->isChecked());

    edit.DictMenuItemClicked(second);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());

    edit.DictMenuItemClicked(none);
    EXPECT_EQ(edit.KeyValue(), 0);
    EXPECT_EQ(edit.text(), "Brak");
    EXPECT_FALSE(second->isChecked());
    EXPECT_FALSE(none->isChecked());

    edit.ClearDictMenu();
    EXPECT_EQ(menu.actions(), (QList<QAction*>{fixed, none}));
}

TEST(ButtonedEdit, ConditionSqlTravelsWithoutEmptyLinesAndGoesWhenUnbound) {
    TKvnButtonedEdit edit;
    edit.KvnButtonedEditMode = kvnBEdSqlCond;
    TKvnOpenDataObject object;
    edit.RegisterOpenDataObject("Warunek", "", &object);
    EXPECT_EQ(TKvnButtonedEdit::ConditionSql("  a.x = 1\n\n   AND b.y = 2  \n"), "a.x = 1 AND b.y = 2");
    edit.UnRegisterOpenDataObject("Warunek", &object);
    EXPECT_EQ(Value(object, "Sql"), "");
    EXPECT_EQ(Value(object, "SqlParams"), "");
}

class ButtonedEditDatabaseTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        module->BindProgram(*program);
        program->UserId = "SYSDBA";
        program->UserName = "Adam Admin";
        system = std::make_unique<TdmSystem>(*module);
        warunki = std::make_unique<TKvnClientDataSet>();
        warunki->SetProvider(system->NewProvider());
        Db().Exec("DELETE FROM WARUNKI_FR");
        Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE zakladka = 'ADMINISTRACYJNE'");
    }

    void TearDown() override {
        warunki.reset();
        system.reset();
        UiDatabaseTest::TearDown();
    }

    void Prepare(TKvnButtonedEdit& edit) {
        edit.KvnButtonedEditMode = kvnBEdSqlCond;
        edit.CondType = "LISTA";
        edit.CondSubType = "PACJENCI";
        edit.Warunki_FR = warunki.get();
        edit.SetDictMenu(&menu);
    }

    void Save(TKvnButtonedEdit& edit) {
        module->RunTransaction(
            nullptr, [&](QObject*) { edit.SaveCondData(); }, nullptr, nullptr);
    }

    std::unique_ptr<TdmSystem> system;
    std::unique_ptr<TKvnClientDataSet> warunki;
    QMenu menu;
};

TEST_F(ButtonedEditDatabaseTest, SavingAConditionInsertsItsRowAndLoadingBringsItBack) {
    TKvnButtonedEdit edit;
    Prepare(edit);
    TKvnOpenDataObject object;
    edit.RegisterOpenDataObject("Warunek", "", &object);
    edit.NewCondData("Kobiety", "plec = 'K'\n\n  AND kwota > 0", "Pacjentki");
    EXPECT_TRUE(edit.CondToSave());
    EXPECT_FALSE(edit.CondSaved());
    EXPECT_EQ(Value(object, "Sql"), "plec = 'K' AND kwota > 0");

    Save(edit);
    ASSERT_TRUE(edit.CondSaved());
    EXPECT_FALSE(edit.CondToSave());
    const int key = edit.ConditionDesc()->klucz;
    EXPECT_EQ(Db().Count(
                  "SELECT COUNT(*) FROM WARUNKI_FR WHERE klucz = ? AND typ = 'LISTA' AND podtyp = 'PACJENCI' "
                  "AND nazwa = 'Kobiety' AND opis = 'Pacjentki'",
                  {key}),
              1);

    TKvnButtonedEdit other;
    QMenu otherMenu;
    Prepare(other);
    other.SetDictMenu(&otherMenu);
    other.LoadCondData();
    ASSERT_EQ(other.CondList().size(), 1u);
    EXPECT_EQ(other.CondList()[0]->klucz, key);
    EXPECT_EQ(other.CondList()[0]->warunek, "plec = 'K'\n\n  AND kwota > 0");
    ASSERT_EQ(otherMenu.actions().size(), 1);
    other.DictMenuItemClicked(otherMenu.actions().first());
    EXPECT_TRUE(other.CondSaved());
    EXPECT_EQ(other.text(), "Kobiety");

    // Unchanged texts leave nothing to save; a change is written into the same row.
    other.UpdateCondData("Kobiety", "plec = 'K'\n\n  AND kwota > 0", "Pacjentki");
    EXPECT_FALSE(other.CondToSave());
    other.UpdateCondData("Kobiety z kwotą", "plec = 'K'", "");
    EXPECT_TRUE(other.CondToSave());
    Save(other);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR WHERE nazwa = 'Kobiety z kwotą'"), 1);
    EXPECT_EQ(otherMenu.actions().first()->text(), "Kobiety z kwotą");

    module->RunTransaction(
        nullptr, [&](QObject*) { other.DeleteCondData(); }, nullptr, nullptr);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WARUNKI_FR"), 0);
    EXPECT_TRUE(other.CondList().empty());
    EXPECT_TRUE(otherMenu.actions().isEmpty());
    EXPECT_FALSE(other.IsCond());
}

TEST_F(ButtonedEditDatabaseTest, TypedConditionNeedsTheSqlRight) {
    const TestUser user = Db().AddUser({});
    program->UserId = user.name;
    program->UserKey = user.key;
    TKvnButtonedEdit edit;
    Prepare(edit);
    EXPECT_THROW(edit.NewCondData("Wszyscy", "1 = 1", ""), EKvnError);
    EXPECT_TRUE(edit.CondList().empty());
    EXPECT_FALSE(edit.IsCond());

    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (?, 'O', 'P', 'ADMINISTRACYJNE', 0, 'SQL', 'SQL')",
              {user.key});
    edit.NewCondData("Wszyscy", "1 = 1", "");
    Save(edit);
    ASSERT_TRUE(edit.CondSaved());

    // Renaming a saved condition needs no right; changing its SQL, or choosing it to run, does.
    Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE osoba = ?", {user.key});
    edit.UpdateCondData("Wszyscy razem", "1 = 1", "");
    EXPECT_THROW(edit.UpdateCondData("Wszyscy razem", "2 = 2", ""), EKvnError);
    EXPECT_EQ(edit.ConditionDesc()->warunek, "1 = 1");
    edit.ClearCondData();
    ASSERT_FALSE(menu.actions().isEmpty());
    EXPECT_THROW(edit.DictMenuItemClicked(menu.actions().constLast()), EKvnError);
    EXPECT_EQ(edit.ConditionDesc(), nullptr);
}

// A condition runs even in a read-only transaction, where drawing from a sequence still moves it.
TEST_F(ButtonedEditDatabaseTest, AConditionThatDrawsFromASequenceIsRefused) {
    TKvnButtonedEdit edit;
    Prepare(edit);
    TKvnOpenDataObject object;
    edit.RegisterOpenDataObject("Warunek", "", &object);
    const QString draws = "p.klucz > GEN_ID(DAJ_PACJENTA_GEN,\n 2147483647)";
    EXPECT_THROW(edit.NewCondData("Zły", draws, ""), EKvnError);
    EXPECT_TRUE(edit.CondList().empty());
    edit.NewCondData("Wszyscy", "1 = 1", "");
    EXPECT_EQ(Value(object, "Sql"), "1 = 1");
    EXPECT_THROW(edit.UpdateCondData("Wszyscy", "1 = 1 OR NEXT VALUE FOR DAJ_POBYT_GEN > 0", ""), EKvnError);
    EXPECT_EQ(edit.ConditionDesc()->warunek, "1 = 1");
    Save(edit);
    edit.UnRegisterOpenDataObject("Warunek", &object);

    // One stored before (by SQL of its own) is refused when chosen and never reaches the object.
    Db().Exec("UPDATE WARUNKI_FR SET WARUNEK = :w", {draws});
    TKvnButtonedEdit loaded;
    Prepare(loaded);
    loaded.RegisterOpenDataObject("Warunek", "", &object);
    loaded.LoadCondData();
    ASSERT_EQ(loaded.CondList().size(), 1u);
    const QList<QAction*> items = menu.actions();
    QAction* item = nullptr;
    for (QAction* a : items)
        if (a->text() == "Wszyscy")
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_THROW(loaded.DictMenuItemClicked(item), EKvnError);
    EXPECT_EQ(Value(object, "Sql"), "");
    loaded.UnRegisterOpenDataObject("Warunek", &object);
}

} // namespace
