#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/tests/MemoSourceFixture.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

const QStringList kStructure = {
    "Ilosc;I;0;Ogolne;Ilosc",
    "Kwota;N;0;Ogolne;Kwota",
    "Data;D;0;Ogolne;Data",
    "Godzina;T;0;Ogolne;Godzina",
    "Zgoda;B;0;Ogolne;Zgoda",
    "Opis;M;0;Ogolne;Opis",
    "Uwagi;U;0;Uwagi;Tekst",
    "Lista;V;0;Lista;Pozycje",
    "Kod;C;40;Ogolne;Kod;Kod pozycji;szt;sztuki",
    "",
    "SzczepienieBCGData;C;25;Noworodek;Szczepienie.BCG.Data",
    "Inny;X;12;Ogolne;Inny",
};

void CreateStructure(TKvnMemoRecordDataSet& memo, const QStringList& structure = kStructure) {
    memo.SetKvnMemoStructure(structure);
    memo.KvnCreateFieldStructure(nullptr, nullptr);
}

// The record laid out and bound to the column DANE of `source` through `link`.
void BindToColumn(TKvnMemoRecordDataSet& memo, KvnDataSource& link, KvnDataSet& source) {
    link.SetDataSet(&source);
    CreateStructure(memo);
    memo.SetDataSource(&link);
    memo.SetDataField("DANE");
}

const QDateTime kWhen(QDate(2024, 3, 5), QTime(10, 30));

void FillAllLetters(TKvnMemoRecordDataSet& memo) {
    memo.Edit();
    memo.FieldByName("Ilosc").SetAsInteger(7);
    memo.FieldByName("Kwota").SetAsFloat(2.5);
    memo.FieldByName("Data").SetAsDateTime(kWhen);
    memo.FieldByName("Godzina").SetAsDateTime(QDateTime(KvnDays::Epoch(), QTime(10, 30)));
    memo.FieldByName("Zgoda").SetAsBoolean(true);
    memo.FieldByName("Opis").SetAsString("a\r\nb");
    memo.FieldByName("Uwagi").SetAsString("a\r\nb");
    memo.FieldByName("Lista").SetAsString("x=1\r\ny");
    memo.FieldByName("Kod").SetAsString("AB");
    memo.FieldByName("SzczepienieBCGData").SetAsString("2020-01-02");
    memo.Post();
}

} // namespace

TEST(MemoRecordDataSet, StructureLinesMakeTypedFieldsAndBindings) {
    TKvnMemoRecordDataSet memo;
    CreateStructure(memo);
    EXPECT_TRUE(memo.Active());
    ASSERT_EQ(memo.FieldCount(), 11);
    EXPECT_EQ(memo.KvnRecordFields().Count(), 11);
    EXPECT_EQ(memo.FieldByName("Ilosc").DataType(), KvnFieldType::Integer);
    EXPECT_EQ(memo.FieldByName("Kwota").DataType(), KvnFieldType::Float);
    EXPECT_EQ(memo.FieldByName("Data").DataType(), KvnFieldType::DateTime);
    EXPECT_EQ(memo.FieldByName("Godzina").DataType(), KvnFieldType::Time);
    EXPECT_EQ(memo.FieldByName("Zgoda").DataType(), KvnFieldType::Boolean);
    EXPECT_EQ(memo.FieldByName("Uwagi").DataType(), KvnFieldType::Memo);
    EXPECT_EQ(memo.FieldByName("Lista").DataType(), KvnFieldType::Memo);
    EXPECT_EQ(memo.FieldByName("Kod").Name(), "xKod");
    EXPECT_EQ(memo.FieldByName("Kod").DisplayLabel(), "Kod pozycji");
    EXPECT_EQ(memo.FieldByName("Kod").Size(), 40);
    EXPECT_EQ(memo.FieldByName("Ilosc").DisplayLabel(), "Ilosc");
    // An unknown type letter gives a text field of the line's length.
    EXPECT_EQ(memo.FieldByName("Inny").DataType(), KvnFieldType::String);
    EXPECT_EQ(memo.FieldByName("Inny").Size(), 12);

    const TKvnMemoRecordField& kod = memo.KvnRecordFields().FieldByName("KOD");
    EXPECT_EQ(kod.JM, "szt");
    EXPECT_EQ(kod.OpisJM, "sztuki");
    EXPECT_EQ(memo.FieldByIdent("noworodek", "SZCZEPIENIE.BCG.DATA"),
              &memo.FieldByName("SzczepienieBCGData"));
    EXPECT_EQ(memo.FieldByIdent("Ogolne", "Brak"), nullptr);
    try {
        memo.KvnRecordFields().FieldByName("Brak");
        FAIL() << "a missing binding must raise";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak pola Brak");
    }

    memo.KvnClearFieldStructure();
    EXPECT_EQ(memo.FieldCount(), 0);
    EXPECT_EQ(memo.KvnRecordFields().Count(), 0);
}

TEST(MemoRecordDataSet, EveryTypeLetterIsStoredInItsFormAndReadsBack) {
    TKvnMemoRecordDataSet memo;
    CreateStructure(memo);
    memo.SetRecordData({});
    FillAllLetters(memo);
    const QString text = memo.RecordData();

    const TKvnParamList stored(text);
    EXPECT_EQ(stored.ReadAsString("Ogolne", "Ilosc"), "7");
    EXPECT_DOUBLE_EQ(TextToFloat(stored.ReadAsString("Ogolne", "Kwota"), 0), 2.5);
    EXPECT_NEAR(TextToFloat(stored.ReadAsString("Ogolne", "Data"), 0), KvnDays::FromDateTime(kWhen), 1e-9);
    EXPECT_NEAR(TextToFloat(stored.ReadAsString("Ogolne", "Godzina"), 0), 0.4375, 1e-9);
    EXPECT_EQ(stored.ReadAsString("Ogolne", "Zgoda"), "T");
    EXPECT_EQ(stored.ReadAsString("Ogolne", "Opis"), "a<br/>b");
    EXPECT_EQ(stored.ReadAsString("Ogolne", "Kod"), "AB");
    EXPECT_EQ(stored.ReadAsString("Noworodek", "Szczepienie.BCG.Data"), "2020-01-02");
    TKvnParamList sections(text);
    EXPECT_EQ(sections.GetSection("Uwagi.Tekst"), QStringList({".a", ".b"}));
    EXPECT_EQ(sections.GetSection("Lista.Pozycje"), QStringList({"x=1", "y"}));

    TKvnMemoRecordDataSet back;
    CreateStructure(back);
    back.SetRecordData(text);
    EXPECT_EQ(back.State(), KvnDataSetState::Browse);
    EXPECT_EQ(back.RecordCount(), 1);
    EXPECT_EQ(back.FieldByName("Ilosc").AsInteger(), 7);
    EXPECT_DOUBLE_EQ(back.FieldByName("Kwota").AsFloat(), 2.5);
    EXPECT_EQ(back.FieldByName("Data").AsDateTime(), kWhen);
    EXPECT_EQ(back.FieldByName("Godzina").AsDateTime().time(), QTime(10, 30));
    EXPECT_TRUE(back.FieldByName("Zgoda").AsBoolean());
    EXPECT_EQ(back.FieldByName("Opis").AsString(), "a\r\nb");
    EXPECT_EQ(TextToLines(back.FieldByName("Uwagi").AsString()), QStringList({"a", "b"}));
    EXPECT_EQ(TextToLines(back.FieldByName("Lista").AsString()), QStringList({"x=1", "y"}));
    EXPECT_EQ(back.FieldByName("Kod").AsString(), "AB");
    EXPECT_TRUE(back.FieldByName("Inny").IsNull());
}

TEST(MemoRecordDataSet, EmptyAndUnreadableValues) {
    TKvnMemoRecordDataSet memo;
    CreateStructure(memo);
    memo.SetRecordData("[Ogolne]\r\nIlosc=abc\r\nKwota=\r\nZgoda=NIE\r\nData=2021-06-07 08:09:10\r\n");
    EXPECT_FALSE(memo.FieldByName("Ilosc").IsNull());
    EXPECT_EQ(memo.FieldByName("Ilosc").AsInteger(), 0);
    EXPECT_TRUE(memo.FieldByName("Kwota").IsNull());
    EXPECT_TRUE(memo.FieldByName("Godzina").IsNull());
    EXPECT_FALSE(memo.FieldByName("Zgoda").IsNull());
    EXPECT_FALSE(memo.FieldByName("Zgoda").AsBoolean());
    EXPECT_EQ(memo.FieldByName("Data").AsDateTime(), QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));
    EXPECT_EQ(memo.FieldByName("Uwagi").AsString(), "");

    // A field cleared leaves no value behind.
    memo.Edit();
    memo.FieldByName("Ilosc").Clear();
    memo.Post();
    EXPECT_FALSE(TKvnParamList(memo.RecordData()).IsKey("Ogolne", "Ilosc"));
}

TEST(MemoRecordDataSet, GroupPrefixesTheSectionAndOtherEntriesSurvive) {
    TKvnMemoRecordDataSet memo;
    CreateStructure(memo, {"Kod;C;10;Ogolne;Kod"});
    memo.SetGroup("2020");
    memo.SetRecordData("[Ogolne]\r\nKod=stary\r\n[2020:Ogolne]\r\nKod=A\r\nObcy=1\r\n");
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), "A");
    EXPECT_EQ(memo.FieldByIdent("Ogolne", "Kod"), &memo.FieldByName("Kod"));

    memo.Edit();
    memo.FieldByName("Kod").SetAsString("B");
    memo.Post();
    const TKvnParamList stored(memo.RecordData());
    EXPECT_EQ(stored.ReadAsString("2020:Ogolne", "Kod"), "B");
    EXPECT_EQ(stored.ReadAsString("2020:Ogolne", "Obcy"), "1");
    EXPECT_EQ(stored.ReadAsString("Ogolne", "Kod"), "stary");
}

TEST(MemoRecordDataSet, FieldsSharingAKeyStayEqualAndTheModuleHandlerRunsAfterTheWrite) {
    TKvnMemoRecordDataSet memo;
    CreateStructure(memo, {"A;C;10;S;K", "B;C;10;S;K"});
    QStringList seen;
    memo.KvnSetOnChangeEvent(memo.FieldByName("A"),
                             [&](KvnField& field) { seen << field.FieldName() + "=" + memo.RecordData(); });
    memo.SetRecordData("[S]\r\nK=1\r\n");
    EXPECT_TRUE(seen.isEmpty()) << "reading is no change";
    memo.Edit();
    memo.FieldByName("A").SetAsString("2");
    EXPECT_EQ(memo.FieldByName("B").AsString(), "2");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.first().startsWith("A=[S]\r\nK=2")) << seen.first().toStdString();
}

class MemoRecordLinked : public ::testing::Test {
protected:
    void SetUp() override {
        FillMemoSource(source,
                       {"[Ogolne]\r\nKod=A1\r\nObcy=zostaje\r\n[Inna]\r\nx=1\r\n", "[Ogolne]\r\nKod=B2\r\n"});
        BindToColumn(memo, sourceLink, source);
    }

    KvnDataSet source;
    KvnDataSource sourceLink;
    TKvnMemoRecordDataSet memo;
};

TEST_F(MemoRecordLinked, FollowsTheRowAndWritesEveryChangeThrough) {
    ASSERT_TRUE(memo.Active());
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), "A1");
    source.Next();
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), "B2");
    EXPECT_EQ(memo.RecordCount(), 1);
    source.First();

    memo.Edit();
    EXPECT_EQ(source.State(), KvnDataSetState::Edit);
    memo.FieldByName("Kod").SetAsString("Z9");
    memo.FieldByName("Ilosc").SetAsInteger(3);
    EXPECT_EQ(memo.KvnOldValue(memo.FieldByName("Kod")), "A1");
    const TKvnParamList written(source.FieldByName("DANE").AsString());
    EXPECT_EQ(written.ReadAsString("Ogolne", "Kod"), "Z9");
    EXPECT_EQ(written.ReadAsString("Ogolne", "Ilosc"), "3");
    EXPECT_EQ(written.ReadAsString("Ogolne", "Obcy"), "zostaje");
    EXPECT_EQ(written.ReadAsString("Inna", "x"), "1");

    memo.Post();
    source.Post();
    EXPECT_EQ(memo.State(), KvnDataSetState::Browse);
    source.Next();
    source.First();
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), "Z9");
    EXPECT_EQ(TKvnParamList(source.FieldByName("DANE").AsString()).ReadAsString("Ogolne", "Obcy"), "zostaje");
}

TEST_F(MemoRecordLinked, FollowsTheEditingOfTheColumnsDatasetAndClosesWithIt) {
    source.Edit();
    EXPECT_EQ(memo.State(), KvnDataSetState::Edit);
    memo.FieldByName("Kod").SetAsString("N1");
    source.Post();
    EXPECT_EQ(memo.State(), KvnDataSetState::Browse);
    EXPECT_EQ(TKvnParamList(source.FieldByName("DANE").AsString()).ReadAsString("Ogolne", "Kod"), "N1");

    // A cancelled edit of the row takes the record back with it.
    source.Edit();
    memo.FieldByName("Kod").SetAsString("N2");
    source.Cancel();
    EXPECT_EQ(memo.State(), KvnDataSetState::Browse);
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), "N1");

    source.Close();
    EXPECT_FALSE(memo.Active());
}

TEST(MemoRecordDataSet, EditingIsRefusedSilentlyWhileTheColumnsDatasetIsClosed) {
    KvnDataSet source;
    source.AddField("DANE", KvnFieldType::Memo);
    KvnDataSource sourceLink;
    TKvnMemoRecordDataSet memo;
    BindToColumn(memo, sourceLink, source);
    memo.SetRecordData("[Ogolne]\r\nKod=A\r\n");
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), "A");
    EXPECT_THROW(memo.Edit(), EKvnAbort);
    EXPECT_EQ(memo.State(), KvnDataSetState::Browse);
}

TEST(MemoRecordDataSet, PolishLettersRoundTripOnADosDatabase) {
    const MemoEncodingScope dos("DOS");
    KvnDataSet source;
    FillMemoSource(source, {""});
    KvnDataSource sourceLink;
    TKvnMemoRecordDataSet memo;
    BindToColumn(memo, sourceLink, source);

    memo.Edit();
    memo.FieldByName("Kod").SetAsString(kMemoPolishLetters);
    memo.FieldByName("Opis").SetAsString(kMemoPolishLetters + "\r\n" + kMemoPolishLetters);
    memo.FieldByName("Uwagi").SetAsString(kMemoPolishLetters);
    memo.Post();
    source.Post();

    const QString column = source.FieldByName("DANE").AsString();
    EXPECT_FALSE(column.contains(kMemoPolishLetters));
    EXPECT_TRUE(column.contains("Kod=" + TranslatePolish(kMemoPolishLetters, true)));
    EXPECT_TRUE(TranslatePolish(column, false).contains(kMemoPolishLetters + "<br/>" + kMemoPolishLetters));

    TKvnMemoRecordDataSet back;
    CreateStructure(back);
    back.SetDataSource(&sourceLink);
    back.SetDataField("DANE");
    EXPECT_EQ(back.FieldByName("Kod").AsString(), kMemoPolishLetters);
    EXPECT_EQ(back.FieldByName("Opis").AsString(), kMemoPolishLetters + "\r\n" + kMemoPolishLetters);
    EXPECT_EQ(TextToLines(back.FieldByName("Uwagi").AsString()), QStringList({kMemoPolishLetters}));
}

TEST(MemoRecordDataSet, ASourceThatTranslatesItselfIsNotTranslatedAgain) {
    const MemoEncodingScope dos("DOS");
    TranslatingSource source;
    FillMemoSource(source, {"[Ogolne]\r\nKod=" + kMemoPolishLetters + "\r\n"});
    KvnDataSource sourceLink;
    TKvnMemoRecordDataSet memo;
    BindToColumn(memo, sourceLink, source);
    EXPECT_EQ(memo.FieldByName("Kod").AsString(), kMemoPolishLetters);

    memo.Edit();
    memo.FieldByName("Opis").SetAsString(kMemoPolishLetters);
    EXPECT_EQ(TKvnParamList(source.FieldByName("DANE").AsString()).ReadAsString("Ogolne", "Opis"),
              kMemoPolishLetters);
}

TEST(MemoRecordDataSet, DictionaryFieldsShowTheDescriptionOfTheirCode) {
    TKvnProgram program;
    program.Params.WriteAsString("TypyPlatnosci", "G", "gotówka");
    TKvnMemoRecordDataSet memo;
    memo.SetKvnDictionaryList({"TypPlatnosci=TypyPlatnosci"});
    CreateStructure(memo, {"TypPlatnosci;C;1;Ogolne;TypPlatnosci", "Kod;C;5;Ogolne;Kod"});
    memo.SetRecordData("[Ogolne]\r\nTypPlatnosci=G\r\nKod=G\r\n");
    EXPECT_EQ(memo.FieldByName("TypPlatnosci").DisplayText(), "gotówka");
    EXPECT_EQ(memo.FieldByName("TypPlatnosci").AsString(), "G");
    EXPECT_EQ(memo.FieldByName("Kod").DisplayText(), "G");
    memo.Edit();
    memo.FieldByName("TypPlatnosci").SetAsString("X");
    EXPECT_EQ(memo.FieldByName("TypPlatnosci").DisplayText(), "") << "an unknown code shows empty";
}

// Saving a row leaves its memo column as it was unless a field was changed, however the field
// came to change: through the record, or cleared without being written through.
TEST(MemoRecordDataSet, SavingTheRowRewritesTheColumnOnlyWhenAFieldChanged) {
    const QString stored = "[Ogolne]\r\nKwota=2.50\r\nKod=A1\r\nObcy=zostaje\r\n";
    struct Case {
        const char* name;
        std::function<void(TKvnMemoRecordDataSet&)> change;
        std::function<void(const TKvnParamList&)> check;
    };
    const std::vector<Case> cases = {
        {"nothing", [](TKvnMemoRecordDataSet&) {}, nullptr},
        {"a field set", [](TKvnMemoRecordDataSet& memo) { memo.FieldByName("Kod").SetAsString("Z9"); },
         [](const TKvnParamList& p) {
             EXPECT_EQ(p.ReadAsString("Ogolne", "Kod"), "Z9");
             EXPECT_EQ(p.ReadAsString("Ogolne", "Obcy"), "zostaje");
         }},
        {"the fields cleared", [](TKvnMemoRecordDataSet& memo) { memo.ClearDataFields(); },
         [](const TKvnParamList& p) {
             EXPECT_EQ(p.ReadAsString("Ogolne", "Kod"), "");
             EXPECT_EQ(p.ReadAsString("Ogolne", "Kwota"), "");
             EXPECT_EQ(p.ReadAsString("Ogolne", "Obcy"), "zostaje");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvnDataSet source;
        FillMemoSource(source, {stored});
        KvnDataSource sourceLink;
        TKvnMemoRecordDataSet memo;
        BindToColumn(memo, sourceLink, source);
        ASSERT_DOUBLE_EQ(memo.FieldByName("Kwota").AsFloat(), 2.5);
        // Saved twice: after the first save the fields are in step with what was written.
        for (int save = 0; save < 2; ++save) {
            source.Edit();
            if (save == 0)
                c.change(memo);
            source.Post();
        }
        const QString column = source.FieldByName("DANE").AsString();
        if (!c.check)
            EXPECT_EQ(column, stored);
        else
            c.check(TKvnParamList(column));
        // A reopened column is read again, though its text is the same.
        source.Close();
        EXPECT_FALSE(memo.Active());
        source.Open();
        source.Append();
        source.FieldByName("DANE").SetAsString(column);
        source.Post();
        EXPECT_EQ(memo.FieldByName("Kod").AsString(), TKvnParamList(column).ReadAsString("Ogolne", "Kod"));
    }
}

// A value moved to another place is read from where older records kept it while its own place
// is empty (under a group too), the own place winning; a write takes the older entry away, and
// the former place outlives a rebuild of the structure.
TEST(MemoRecordDataSet, AFormerPlaceIsReadWhileTheOwnIsEmptyAndGoesAtTheWrite) {
    const QStringList structure = {"Wybor;I;0;Dane:Wybor", "Kod;C;10;Dane;Kod"};
    TKvnMemoRecordDataSet memo;
    CreateStructure(memo, structure);
    memo.KvnSetFormerPlace("Wybor", "Dane", "Wybor");
    const struct {
        const char* group;
        const char* text;
        int value;
    } cases[] = {
        {"", "[Dane:Wybor]\r\n=1\r\n", 1},
        {"", "[Dane]\r\nWybor=2\r\n", 2},
        {"", "[Dane:Wybor]\r\n=1\r\n[Dane]\r\nWybor=2\r\n", 1},
        {"", "[Dane]\r\nKod=A\r\n", 0},
        {"2020", "[2020:Dane]\r\nWybor=4\r\n[Dane]\r\nWybor=5\r\n", 4},
    };
    for (const auto& c : cases) {
        memo.SetGroup(c.group);
        memo.SetRecordData(c.text);
        const KvnField& wybor = memo.FieldByName("Wybor");
        EXPECT_EQ(wybor.IsNull() ? 0 : wybor.AsInteger(), c.value) << c.group << " " << c.text;
    }

    memo.SetGroup({});
    CreateStructure(memo, structure);
    memo.SetRecordData("[Dane]\r\nWybor=2\r\nKod=A\r\n");
    EXPECT_EQ(memo.FieldByName("Wybor").AsInteger(), 2) << "after the rebuild";
    memo.Edit();
    memo.FieldByName("Wybor").SetAsInteger(3);
    memo.Post();
    const TKvnParamList stored(memo.RecordData());
    EXPECT_EQ(stored.ReadAsInteger("Dane:Wybor", "", 0), 3);
    EXPECT_FALSE(stored.IsKey("Dane", "Wybor"));
    EXPECT_EQ(stored.ReadAsString("Dane", "Kod"), "A");
}
