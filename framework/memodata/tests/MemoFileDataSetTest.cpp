#include "framework/memodata/KvnMemoFileDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/tests/MemoSourceFixture.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

namespace {

void AddTextFields(TKvnMemoFileDataSet& file, const QStringList& names) {
    for (const QString& name : names)
        file.AddField(name, KvnFieldType::String, 40);
}

QString PostError(TKvnMemoFileDataSet& file) {
    try {
        file.Post();
    } catch (const EKvnError& error) {
        return error.Message();
    }
    return {};
}

} // namespace

TEST(MemoFileDataSet, EmptyValuesShortAndBlankLinesRoundTrip) {
    TKvnMemoFileDataSet file;
    AddTextFields(file, {"A", "B", "C"});
    // A calculated field takes no part in the lines.
    file.AddField("OPIS", KvnFieldType::String, 10, KvnFieldKind::Calculated);
    file.LoadFromStrings({";b;", "a;;", "   ", " x ", "p;q;r;surplus"});
    ASSERT_EQ(file.RecordCount(), 4);
    file.First();
    EXPECT_TRUE(file.FieldByName("A").IsNull());
    EXPECT_EQ(file.FieldByName("B").AsString(), "b");
    file.Next();
    EXPECT_EQ(file.FieldByName("A").AsString(), "a");
    EXPECT_TRUE(file.FieldByName("B").IsNull());
    file.Next();
    EXPECT_EQ(file.FieldByName("A").AsString(), "x");
    EXPECT_TRUE(file.FieldByName("B").IsNull());
    EXPECT_TRUE(file.FieldByName("C").IsNull());
    file.Next();
    EXPECT_EQ(file.FieldByName("C").AsString(), "r");

    file.SetRecNo(2);
    EXPECT_EQ(file.SaveToStrings(), QStringList({";b;", "a;;", "x;;", "p;q;r"}));
    EXPECT_EQ(file.RecNo(), 2);
    EXPECT_EQ(file.SaveToString(), ";b;\r\na;;\r\nx;;\r\np;q;r\r\n");

    TKvnMemoFileDataSet two;
    AddTextFields(two, {"A", "B"});
    two.LoadFromString(";b\r\na;\r\n");
    EXPECT_EQ(two.SaveToStrings(), QStringList({";b", "a;"}));
}

TEST(MemoFileDataSet, NumbersReadWithEitherSeparatorAndNonNumbersAsZero) {
    TKvnMemoFileDataSet file;
    AddTextFields(file, {"NAZWA"});
    file.AddField("KWOTA", KvnFieldType::Float);
    file.LoadFromStrings({"a;1,5", "b;1.25", "c;x"});
    file.First();
    EXPECT_DOUBLE_EQ(file.FieldByName("KWOTA").AsFloat(), 1.5);
    file.Next();
    EXPECT_DOUBLE_EQ(file.FieldByName("KWOTA").AsFloat(), 1.25);
    file.Next();
    EXPECT_FALSE(file.FieldByName("KWOTA").IsNull());
    EXPECT_DOUBLE_EQ(file.FieldByName("KWOTA").AsFloat(), 0.0);
}

TEST(MemoFileDataSet, ChecksRefuseTheDelimiterInAValueAndADuplicateKey) {
    TKvnMemoFileDataSet file;
    AddTextFields(file, {"KOD", "NAZWA"});
    file.SetKeyField("KOD");
    file.LoadFromStrings({"A;pierwszy", "B;drugi"});

    file.Append();
    file.FieldByName("KOD").SetAsString("A");
    EXPECT_EQ(PostError(file), "Istnieje już identyfikator A");
    EXPECT_EQ(file.State(), KvnDataSetState::Insert);
    file.FieldByName("KOD").SetAsString("C");
    file.FieldByName("NAZWA").SetAsString("x;y");
    EXPECT_EQ(PostError(file), "Znak ;\n\rnie może występować w danych\n\r (pole NAZWA)");
    EXPECT_EQ(file.State(), KvnDataSetState::Insert);
    file.FieldByName("NAZWA").SetAsString("trzeci");
    EXPECT_EQ(PostError(file), "");
    EXPECT_EQ(file.RecordCount(), 3);

    // A record keeps its own key; a deleted key is free again.
    file.First();
    file.Edit();
    file.FieldByName("NAZWA").SetAsString("zmieniony");
    EXPECT_EQ(PostError(file), "");
    file.Delete();
    file.Append();
    file.FieldByName("KOD").SetAsString("A");
    EXPECT_EQ(PostError(file), "");
}

TEST(MemoFileDataSet, ASectionOfTheColumnIsReplacedAndTheRestSurvives) {
    KvnDataSet source;
    FillMemoSource(source, {"[Ogolne]\r\nKod=1\r\n[KontaBankowe]\r\nPKO=123\r\n"});
    KvnDataSource sourceLink;
    sourceLink.SetDataSet(&source);
    TKvnMemoFileDataSet file;
    AddTextFields(file, {"BANK", "KONTO"});
    file.SetDelimiterChar(u'=');
    file.SetSectionName("KontaBankowe");
    int notices = 0;
    file.OnDataChange = [&notices](KvnDataSet&) { ++notices; };
    file.SetDataSource(&sourceLink);
    file.SetDataField("DANE");
    ASSERT_TRUE(file.Active());
    ASSERT_EQ(file.RecordCount(), 1);
    EXPECT_EQ(file.FieldByName("KONTO").AsString(), "123");
    EXPECT_EQ(notices, 0) << "reading the column is silent";

    file.Append();
    EXPECT_EQ(source.State(), KvnDataSetState::Edit);
    EXPECT_EQ(notices, 1);
    file.FieldByName("BANK").SetAsString("ING");
    file.FieldByName("KONTO").SetAsString("456");
    file.Post();
    source.Post();
    const TKvnParamList column(source.FieldByName("DANE").AsString());
    EXPECT_EQ(column.ReadAsString("Ogolne", "Kod"), "1");
    EXPECT_EQ(TextToLines(column.SectionText("KontaBankowe")), QStringList({"PKO=123", "ING=456"}));
    EXPECT_EQ(file.RecordForField(0, "ING"), "ING=456");
    EXPECT_EQ(file.ValueFromRecord(1, file.RecordForField(0, "ING")), "456");
    EXPECT_EQ(file.RecordForField(0, "BRAK"), "");

    source.Edit();
    file.First();
    file.Delete();
    source.Post();
    EXPECT_EQ(TextToLines(TKvnParamList(source.FieldByName("DANE").AsString()).SectionText("KontaBankowe")),
              QStringList({"ING=456"}));

    source.Close();
    EXPECT_FALSE(file.Active());
}

TEST(MemoFileDataSet, PolishLettersRoundTripOnADosDatabase) {
    const MemoEncodingScope dos("DOS");
    KvnDataSet source;
    FillMemoSource(source, {TranslatePolish("ą;" + kMemoPolishLetters, true)});
    KvnDataSource sourceLink;
    sourceLink.SetDataSet(&source);
    TKvnMemoFileDataSet file;
    AddTextFields(file, {"KOD", "NAZWA"});
    file.SetDataSource(&sourceLink);
    file.SetDataField("DANE");
    ASSERT_EQ(file.RecordCount(), 1);
    EXPECT_EQ(file.FieldByName("NAZWA").AsString(), kMemoPolishLetters);

    file.Append();
    file.FieldByName("KOD").SetAsString("Ż");
    file.FieldByName("NAZWA").SetAsString(kMemoPolishLetters.toLower() + kMemoPolishLetters.toUpper());
    file.Post();
    source.Post();
    const QString column = source.FieldByName("DANE").AsString();
    EXPECT_EQ(TextToLines(TranslatePolish(column, false)),
              QStringList({"ą;" + kMemoPolishLetters,
                           "Ż;" + kMemoPolishLetters.toLower() + kMemoPolishLetters.toUpper()}));
    EXPECT_FALSE(column.contains(kMemoPolishLetters));

    TKvnMemoFileDataSet back;
    AddTextFields(back, {"KOD", "NAZWA"});
    back.SetDataSource(&sourceLink);
    back.SetDataField("DANE");
    ASSERT_EQ(back.RecordCount(), 2);
    back.Last();
    EXPECT_EQ(back.FieldByName("KOD").AsString(), "Ż");
    EXPECT_EQ(back.FieldByName("NAZWA").AsString(),
              kMemoPolishLetters.toLower() + kMemoPolishLetters.toUpper());
    EXPECT_EQ(back.RecordForField(0, "Ż"),
              "Ż;" + kMemoPolishLetters.toLower() + kMemoPolishLetters.toUpper());
}

TEST(MemoFileDataSet, ASourceThatTranslatesItselfIsNotTranslatedAgain) {
    const MemoEncodingScope dos("DOS");
    TranslatingSource source;
    FillMemoSource(source, {"ą;" + kMemoPolishLetters});
    KvnDataSource sourceLink;
    sourceLink.SetDataSet(&source);
    TKvnMemoFileDataSet file;
    AddTextFields(file, {"KOD", "NAZWA"});
    file.SetDataSource(&sourceLink);
    file.SetDataField("DANE");
    EXPECT_EQ(file.FieldByName("NAZWA").AsString(), kMemoPolishLetters);
    file.Edit();
    file.FieldByName("KOD").SetAsString("ę");
    file.Post();
    EXPECT_EQ(source.FieldByName("DANE").AsString(), "ę;" + kMemoPolishLetters + "\r\n");
}
