#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "helpers/finfunc/FinFunc.h"
#include "platform/data/KvnDataSet.h"

#include <gtest/gtest.h>

namespace {

// A source and a target of one record each; the target is being edited.
class FieldCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.AddField("Nazwa", KvnFieldType::String, 40);
        source.AddField("KLUCZ", KvnFieldType::Integer);
        source.AddField("KWOTA", KvnFieldType::Float);
        source.AddField("OPIS", KvnFieldType::String, 40);
        source.AddField("WYLICZONE", KvnFieldType::String, 40);
        source.CreateDataSet();
        source.Append();
        source.FieldByName("Nazwa").SetAsString("Apteka");
        source.FieldByName("KLUCZ").SetAsInteger(7);
        source.FieldByName("KWOTA").SetAsFloat(12.5);
        source.FieldByName("WYLICZONE").SetAsString("z bazy");
        source.Post();

        target.AddField("NAZWA", KvnFieldType::String, 40);
        target.AddField("KLUCZ", KvnFieldType::Integer);
        target.AddField("KWOTA", KvnFieldType::Float);
        target.AddField("OPIS", KvnFieldType::String, 40);
        target.AddField("WYLICZONE", KvnFieldType::String, 40, KvnFieldKind::Calculated);
        target.CreateDataSet();
        target.Append();
        target.FieldByName("OPIS").SetAsString("zostaje");
    }

    QString T(const char* name) { return target.FieldByName(name).AsString(); }

    KvnDataSet source;
    KvnDataSet target;
};

TEST_F(FieldCopyTest, CopiesByNameLeavingNullsAndCalculatedFields) {
    target.OnCalcFields = [](KvnDataSet&) {};
    KopiujPola(source, target, "", "", false, false, true, false);
    EXPECT_EQ(T("NAZWA"), "Apteka");
    EXPECT_EQ(T("KLUCZ"), "7");
    EXPECT_DOUBLE_EQ(target.FieldByName("KWOTA").AsFloat(), 12.5);
    EXPECT_EQ(T("OPIS"), "zostaje");
    EXPECT_EQ(T("WYLICZONE"), "");
    EXPECT_FALSE(target.ControlsDisabled());

    KopiujPola(source, target, "", "", true, false, true, false);
    EXPECT_TRUE(target.FieldByName("OPIS").IsNull());
}

TEST_F(FieldCopyTest, ListsAndSwitches) {
    struct Case {
        const char *include, *exclude;
        bool keepFilled;
        const char *nazwa, *klucz;
    };
    const Case cases[] = {
        {",nazwa,", "", false, "Apteka", ""},
        {",NAZWA,KLUCZ,", ",KLUCZ,", false, "Apteka", ""},
        {"", ",NAZWA,", false, "", "7"},
        {"", "", true, "stara", "7"},
    };
    for (const Case& c : cases) {
        target.FieldByName("NAZWA").Clear();
        target.FieldByName("KLUCZ").Clear();
        if (c.keepFilled)
            target.FieldByName("NAZWA").SetAsString("stara");
        KopiujPola(source, target, c.include, c.exclude, false, c.keepFilled, false, false);
        EXPECT_EQ(T("NAZWA"), c.nazwa) << c.include << c.exclude;
        EXPECT_EQ(T("KLUCZ"), c.klucz) << c.include << c.exclude;
    }
}

TEST_F(FieldCopyTest, FieldsFromParametersAndFormats) {
    TKvnParamList params("[Dane]\r\nNAZWA=Nowa\r\nKLUCZ=5\r\nOPIS=pominięty\r\n");
    PolaZParametrow(target, params, "Dane", ";OPIS;");
    EXPECT_EQ(T("NAZWA"), "Nowa");
    EXPECT_EQ(T("KLUCZ"), "5");
    EXPECT_DOUBLE_EQ(target.FieldByName("KWOTA").AsFloat(), 0);
    EXPECT_FALSE(target.FieldByName("KWOTA").IsNull());
    EXPECT_EQ(T("OPIS"), "zostaje");

    KvnDataSet dates;
    dates.AddField("OD", KvnFieldType::DateTime);
    dates.AddField("DO", KvnFieldType::DateTime)->SetDisplayFormat("yyyy");
    dates.AddField("DZIEN", KvnFieldType::Date);
    TKvnProgram program;
    program.Formats.SetParamText("[Display]\r\nDateFormat=dd.mm.yyyy\r\n");
    UstawFormatDaty(dates);
    EXPECT_EQ(dates.FieldByName("OD").DisplayFormat(), "dd.mm.yyyy");
    EXPECT_EQ(dates.FieldByName("DO").DisplayFormat(), "yyyy");
    EXPECT_EQ(dates.FieldByName("DZIEN").DisplayFormat(), "");

    UstawFormatKwot(target);
    UstawFormatEdycjiKwot(target);
    EXPECT_EQ(target.FieldByName("KWOTA").DisplayFormat(), "### ### ##0.00");
    EXPECT_EQ(target.FieldByName("KWOTA").EditFormat(), "########0.00");
}

TEST(FieldAdding, TheDatasetTakesTheField) {
    KvnDataSet dataset;
    const QString name = "BARDZO_DLUGA_NAZWA_POLA_PONAD_TRZYDZIESCI_DWA";
    KvnField* field = DodajPoleZbioru(dataset, std::make_unique<KvnField>(KvnFieldType::String), name,
                                      static_cast<int>(KvnFieldKind::Calculated), 20);
    EXPECT_EQ(dataset.FindField(name), field);
    EXPECT_EQ(field->Name(), name.left(32));
    EXPECT_EQ(field->DisplayLabel(), name);
    EXPECT_EQ(field->Size(), 20);
    EXPECT_EQ(field->FieldKind(), KvnFieldKind::Calculated);
}

} // namespace
