#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/session/dmSystem.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnButtonedEdit.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnCheckListBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnMemo.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dialogs/KvnSqlConditions.h"
#include "ui/dialogs/KvnSqlParams.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnListForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"
#include "ui/tests/DialogSteps.h"
#include "ui/tests/UiTestDatabase.h"

#include <QLabel>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QStringList Names(TdlgSqlParams& d) {
    QStringList names;
    for (d.SqlParams()->First(); !d.SqlParams()->Eof(); d.SqlParams()->Next())
        names << d.SqlParams()->FieldByName("Nazwa").AsString();
    d.SqlParams()->First();
    return names;
}

void Type(TdlgSqlParams& d, std::initializer_list<const char*> values) {
    d.SqlParams()->First();
    for (const char* value : values) {
        d.SqlParams()->Edit();
        d.SqlParams()->FieldByName("Wartosc").SetAsString(QString::fromUtf8(value));
        d.SqlParams()->Post();
        d.SqlParams()->Next();
    }
}

} // namespace

TEST(SqlParams, ParametersAreAskedInTheOrderTheyAppear) {
    KvnModalScope modal;
    modal.Next(Work<TdlgSqlParams>([](TdlgSqlParams& d) {
        EXPECT_EQ(d.windowTitle(), "Parametry zapytania SQL");
        EXPECT_EQ(Names(d), QStringList({"do", "od"}));
        // The person cannot add a row: only the condition's parameters are asked.
        d.SqlParams()->Last();
        EXPECT_THROW(d.SqlParams()->Append(), EKvnAbort);
        EXPECT_EQ(d.SqlParams()->RecordCount(), 2);
        Type(d, {"2024-03-05", "12"});
        Press(d, d.acnOK());
    }));
    QStringList values;
    EXPECT_TRUE(AskSqlParams("data <= :do AND\tilosc > :od", values));
    EXPECT_EQ(values, QStringList({"2024-03-05", "12"}));
    EXPECT_TRUE(modal.AllUsed());

    // Lines are trimmed and joined before the words are read.
    modal.Next(Work<TdlgSqlParams>([](TdlgSqlParams& d) {
        EXPECT_EQ(Names(d), QStringList({"a", "p)"}));
        Type(d, {"1", "2"});
        Press(d, d.acnOK());
    }));
    EXPECT_TRUE(AskSqlParamsForLines({"  x = :a", "  AND (y = :p)  "}, values));
    EXPECT_EQ(values, QStringList({"1", "2"}));
}

TEST(SqlParams, NoParameterNoDialogAndCancelEmptiesTheValues) {
    KvnModalScope modal; // a dialog now would be a fault: the scope has no step for it
    QStringList values = {"stare"};
    EXPECT_TRUE(AskSqlParams("plec = 'K' AND kwota > 10", values));
    EXPECT_TRUE(values.isEmpty());
    EXPECT_EQ(modal.Runs(), 0);
    // A colon inside a word names nothing.
    EXPECT_TRUE(AskSqlParams("czas > '12:30'", values));
    EXPECT_EQ(modal.Runs(), 0);

    modal.Next(Work<TdlgSqlParams>([](TdlgSqlParams& d) {
        Type(d, {"5"});
        Press(d, d.acnCancel());
    }));
    values = {"stare"};
    EXPECT_FALSE(AskSqlParams("x = :a", values));
    EXPECT_TRUE(values.isEmpty());
}

TEST(SqlParams, AnEmptyValueIsNamedAndTheDialogStays) {
    KvnModalScope modal;
    KvnInteractionScope interaction;
    modal.Next(Work<TdlgSqlParams>([&](TdlgSqlParams& d) {
        Type(d, {"1"});
        Press(d, d.acnOK());
        EXPECT_EQ(interaction.Script().Messages(), QStringList({"Brak wartości parametru : b"}));
        EXPECT_NE(d.result(), QDialog::Accepted);
        Type(d, {"1", "2"});
        Press(d, d.acnOK());
    }));
    QStringList values;
    EXPECT_TRUE(AskSqlParams("x = :a OR y = :b", values));
    EXPECT_EQ(values, QStringList({"1", "2"}));
}

TEST(SqlConditions, PreviewClosesWithOkButChangesNothing) {
    KvnModalScope modal;
    modal.Next(Work<TdlgSqlConditions>([](TdlgSqlConditions& d) {
        EXPECT_EQ(d.windowTitle(), "Wyrażenie SQL - podgląd");
        EXPECT_TRUE(d.sqlNazwa->isReadOnly());
        EXPECT_TRUE(d.SqlMemo->isReadOnly());
        EXPECT_EQ(d.SqlDescription->toPlainText(), "NAZWISKO - nazwisko");
        EXPECT_FALSE(d.GetFormState("AKCEPTACJA"));
        d.sqlNazwa->setText("Inna");
        Press(d, d.acnOK());
    }));
    QString nazwa = "Kobiety", opis = "opis", warunek = "plec = 'K'";
    EXPECT_TRUE(EditSqlConditions("P", "NAZWISKO - nazwisko", nazwa, opis, warunek));
    EXPECT_EQ(nazwa, "Kobiety");
    EXPECT_EQ(opis, "opis");
    EXPECT_EQ(warunek, "plec = 'K'");
}

TEST(SqlConditions, NewConditionNeedsANameAndAConditionAndAChange) {
    KvnModalScope modal;
    modal.Next(Work<TdlgSqlConditions>([](TdlgSqlConditions& d) {
        EXPECT_EQ(d.windowTitle(), "Wyrażenie SQL - nowe");
        EXPECT_FALSE(d.acnOK()->isEnabled());
        d.sqlNazwa->setText("Mężczyźni");
        Press(d, d.acnOK());
        EXPECT_FALSE(d.acnOK()->isEnabled());
        d.SqlMemo->setPlainText("   \n  ");
        Press(d, d.acnOK());
        EXPECT_FALSE(d.acnOK()->isEnabled());
        d.SqlMemo->setPlainText("plec = 'M'\n");
        d.sqlOpis->setPlainText("Tylko panowie");
        Press(d, d.acnOK());
    }));
    QString nazwa, opis, warunek;
    EXPECT_TRUE(EditSqlConditions("N", {}, nazwa, opis, warunek));
    EXPECT_EQ(nazwa, "Mężczyźni");
    EXPECT_EQ(warunek, "plec = 'M'\n");
    EXPECT_EQ(opis, "Tylko panowie");

    // Viewing without a change offers no OK; a cancel leaves the texts.
    modal.Next(Work<TdlgSqlConditions>([](TdlgSqlConditions& d) {
        EXPECT_EQ(d.windowTitle(), "Wyrażenie SQL - podgląd / edycja");
        EXPECT_FALSE(d.Changed());
        EXPECT_FALSE(d.acnOK()->isEnabled());
        d.sqlNazwa->setText("Inna");
        Press(d, d.acnCancel());
    }));
    EXPECT_FALSE(EditSqlConditions("E", {}, nazwa, opis, warunek));
    EXPECT_EQ(nazwa, "Mężczyźni");
}

// --- Column dialog -------------------------------------------------------------------------------

namespace {

class ColumnDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataSet.AddField("KLUCZ", KvnFieldType::Integer);
        dataSet.AddField("NAZWISKO", KvnFieldType::String, 40);
        dataSet.AddField("KWOTA", KvnFieldType::Float);
        dataSet.CreateDataSet();
        const std::initializer_list<std::tuple<int, const char*, double>> rows = {
            {1, "Nowak", 10.5}, {2, "Kowal", 2}, {3, "Nowak", 0.25}, {4, "Zięba", 100}};
        for (const auto& [key, surname, amount] : rows) {
            dataSet.Append();
            dataSet.FieldByName("KLUCZ").SetAsInteger(key);
            dataSet.FieldByName("NAZWISKO").SetAsString(QString::fromUtf8(surname));
            dataSet.FieldByName("KWOTA").SetAsFloat(amount);
            dataSet.Post();
        }
        dataSet.MergeChangeLog();
        dataSet.First();
        source.SetDataSet(&dataSet);
        grid.SetDataSource(&source);
    }

    QStringList Surnames() {
        QStringList names;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            names << dataSet.FieldByName("NAZWISKO").AsString();
        return names;
    }

    void Dialog(const char* field, std::function<void(TdlgGridColumnDialog&)> work) {
        KvnModalScope modal;
        modal.Next(Work<TdlgGridColumnDialog>(std::move(work)));
        GridColumnDialog(grid, grid.ColumnByFieldName(field));
        EXPECT_TRUE(modal.AllUsed());
    }

    TKvnClientDataSet dataSet;
    KvnDataSource source;
    TKvnDBGrid grid;
};

} // namespace

TEST_F(ColumnDialogTest, SortsSeeksAndSumsThroughTheGrid) {
    Dialog("NAZWISKO", [&](TdlgGridColumnDialog& d) {
        EXPECT_EQ(d.windowTitle(), "NAZWISKO");
        EXPECT_EQ(d.btnOK()->text(), "Zamknij");
        EXPECT_TRUE(d.Sortowanie->isEnabled());
        EXPECT_EQ(d.Sortowanie->ItemIndex(), 0);
        d.Sortowanie->Button(2)->click();
        EXPECT_EQ(Surnames(), QStringList({"Zięba", "Nowak", "Nowak", "Kowal"}));
        EXPECT_EQ(grid.SortServicedColumn(), grid.ColumnByFieldName("NAZWISKO"));

        QTest::keyClicks(d.Szukaj, "kow");
        EXPECT_EQ(dataSet.FieldByName("KLUCZ").AsInteger(), 2);
        EXPECT_NE(d.Szukaj->palette().color(QPalette::Text), QColor(Qt::red));
        QTest::keyClicks(d.Szukaj, "x");
        EXPECT_EQ(d.Szukaj->palette().color(QPalette::Text), QColor(Qt::red));

        d.btnSumuj->click();
        EXPECT_EQ(d.Suma->text(), "  [pozycji : 4]");
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.lblSort->text().endsWith("NAZWISKO"));
        d.acnOK()->trigger();
    });

    // The dialog shows the order in force; the numeric column sums and seeks by its value.
    Dialog("NAZWISKO", [&](TdlgGridColumnDialog& d) {
        EXPECT_EQ(d.Sortowanie->ItemIndex(), 2);
        d.Sortowanie->Button(0)->click();
        EXPECT_EQ(grid.SortServicedColumn(), nullptr);
        EXPECT_EQ(Surnames(), QStringList({"Nowak", "Kowal", "Nowak", "Zięba"}));
    });
    Dialog("KWOTA", [&](TdlgGridColumnDialog& d) {
        EXPECT_EQ(d.Sortowanie->ItemIndex(), 0);
        EXPECT_FALSE(d.GetFormState("SEEKENABLED"));
        EXPECT_FALSE(d.Szukaj->isEnabled());
        d.Sortowanie->Button(1)->click();
        dataSet.First();
        EXPECT_DOUBLE_EQ(dataSet.FieldByName("KWOTA").AsFloat(), 0.25);
        d.btnSumuj->click();
        // The decimal separator is the workstation's.
        EXPECT_TRUE(d.Suma->text().startsWith("112")) << d.Suma->text().toStdString();
        EXPECT_TRUE(d.Suma->text().endsWith("75  [pozycji : 4]"));
    });
}

TEST_F(ColumnDialogTest, FilterAppliesOnlyWithSomethingChecked) {
    Dialog("NAZWISKO", [&](TdlgGridColumnDialog& d) {
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(d.actZastosuj->isEnabled());
        EXPECT_FALSE(d.actWszystkie->isEnabled());
        d.Filtrowanie->click();
        ASSERT_EQ(d.DaneFiltru->count(), 3);
        EXPECT_EQ(d.CheckedValues().size(), 3);
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.actZastosuj->isEnabled());

        // Every value unchecked: nothing to apply while the filter box is on.
        d.actZadne->trigger();
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.Filtrowanie->isChecked());
        EXPECT_FALSE(d.actZastosuj->isEnabled());

        d.DaneFiltru->item(1)->setCheckState(Qt::Checked); // Nowak
        d.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(d.actZastosuj->isEnabled());
        d.actZastosuj->trigger();
        EXPECT_FALSE(d.FilterChanged());
        EXPECT_EQ(dataSet.RecordCount(), 2);
        EXPECT_EQ(Surnames(), QStringList({"Nowak", "Nowak"}));
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(d.lblFiltr->text().endsWith("NAZWISKO"));
        EXPECT_FALSE(d.actZastosuj->isEnabled());
    });

    // Opened again the dialog shows the filter in force; unchecking the box and applying
    // closes it.
    Dialog("NAZWISKO", [&](TdlgGridColumnDialog& d) {
        EXPECT_TRUE(d.Filtrowanie->isChecked());
        ASSERT_EQ(d.DaneFiltru->count(), 3);
        EXPECT_EQ(d.CheckedValues().size(), 1);
        EXPECT_EQ(d.DaneFiltru->item(1)->checkState(), Qt::Checked);
        d.Filtrowanie->click();
        EXPECT_EQ(d.DaneFiltru->count(), 0);
        d.ActionList()->UpdateFormState(true, true);
        ASSERT_TRUE(d.actZastosuj->isEnabled());
        d.actZastosuj->trigger();
        EXPECT_EQ(dataSet.RecordCount(), 4);
        EXPECT_EQ(grid.FilterServicedColumn(), nullptr);
    });
}
