#include "framework/memodata/KvnMultiRecordDataSet.h"
#include "platform/core/KvnError.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct DetailRow {
    int a, b, def;
    QVariant text, number, flag;
};

// The detail table in memory: applying takes the change log into the rows it holds.
class DetailTable : public KvnDataSet {
public:
    DetailTable() {
        AddField("A", KvnFieldType::Integer);
        AddField("B", KvnFieldType::Integer);
        AddField("DEF", KvnFieldType::Integer);
        AddField("TEKST", KvnFieldType::String, 40);
        AddField("LICZBA", KvnFieldType::Float);
        AddField("FLAGA", KvnFieldType::Boolean);
    }

    void Load(const std::vector<DetailRow>& rows) {
        Close();
        Open();
        for (const DetailRow& row : rows) {
            Append();
            FieldByName("A").SetAsInteger(row.a);
            FieldByName("B").SetAsInteger(row.b);
            FieldByName("DEF").SetAsInteger(row.def);
            FieldByName("TEKST").SetValue(row.text);
            FieldByName("LICZBA").SetValue(row.number);
            FieldByName("FLAGA").SetValue(row.flag);
            Post();
        }
        MergeChangeLog();
        First();
    }

    std::vector<KvnUpdateStatus> applied;
    int applyCalls = 0;

protected:
    int ApplyChanges(int /*maxErrors*/) override {
        ++applyCalls;
        for (const Change& change : Changes()) {
            applied.push_back(change.Status);
            AcceptChange(change.Row);
        }
        return 0;
    }
};

class CountingDef : public TKvnMultiRecordFieldDef {
public:
    using TKvnMultiRecordFieldDef::TKvnMultiRecordFieldDef;
    void FieldChange(KvnField& /*sender*/) override { ++changes; }
    void AfterInsertEdit(KvnDataSetState state) override { states.push_back(state); }
    int changes = 0;
    std::vector<KvnDataSetState> states;
};

class MultiRecord : public ::testing::Test {
protected:
    void SetUp() override {
        auto opis = std::make_unique<CountingDef>(1, "Opis", u'C', 40, "Opis badania");
        opisDef = opis.get();
        multi.KvnMultiRecordFields().Add(std::move(opis))->DetailField = &detail.FieldByName("TEKST");
        multi.KvnMultiRecordFields()
            .Add(std::make_unique<TKvnMultiRecordFieldDef>(2, "Ilosc", u'N'))
            ->DetailField = &detail.FieldByName("LICZBA");
        multi.KvnMultiRecordFields()
            .Add(std::make_unique<TKvnMultiRecordFieldDef>(3, "Zgoda", u'B'))
            ->DetailField = &detail.FieldByName("FLAGA");
        multi.CreateFields();
        multi.SetDetailDataSet(&detail);
        multi.SetDetailTableName("SZCZEGOLY");
        multi.SetDetailKeyFields("A;B");
        multi.SetDetailDefField("DEF");
        multi.DetailQuery = [this](KvnDataSet& dataSet, const QStringList& sql) {
            EXPECT_EQ(&dataSet, &detail);
            EXPECT_TRUE(multi.ReadingData());
            queries << sql;
            detail.Load(rows);
        };
        detail.Open();
    }

    DetailTable detail;
    TKvnMultiRecordDataSet multi;
    CountingDef* opisDef = nullptr;
    std::vector<DetailRow> rows = {{5, 7, 1, "x", {}, {}}, {5, 7, 2, {}, 2.5, {}}, {5, 7, 9, "obcy", {}, {}}};
    QList<QStringList> queries;
};

} // namespace

TEST_F(MultiRecord, FieldsFollowTheDefinitions) {
    ASSERT_EQ(multi.FieldCount(), 3);
    EXPECT_TRUE(multi.Active());
    EXPECT_TRUE(multi.IsEmpty());
    EXPECT_EQ(multi.FieldByName("Opis").DataType(), KvnFieldType::String);
    EXPECT_EQ(multi.FieldByName("Opis").Size(), 40);
    EXPECT_EQ(multi.FieldByName("Opis").DisplayLabel(), "Opis badania");
    EXPECT_EQ(multi.FieldByName("Ilosc").DataType(), KvnFieldType::Float);
    EXPECT_EQ(multi.FieldByName("Zgoda").DataType(), KvnFieldType::Boolean);
    EXPECT_FALSE(multi.IsOpened());
    EXPECT_EQ(multi.KvnMultiRecordFields().FieldByDefinition(3)->Name, "Zgoda");
    EXPECT_EQ(multi.KvnMultiRecordFields().FieldByDefinition(4), nullptr);
    EXPECT_EQ(multi.KvnMultiRecordFields().RField(3), nullptr);
    try {
        multi.KvnMultiRecordFields().FieldByName("Brak");
        FAIL() << "a missing definition must raise";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Brak pola Brak");
    }
}

TEST_F(MultiRecord, OpeningSelectsTheKeysRowsAndReadsTheDefinedOnes) {
    multi.OpenMultiRecord("5;7", true);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries.first(),
              QStringList({"SELECT * FROM SZCZEGOLY", "WHERE A = 5 AND B = 7", "ORDER BY DEF"}));
    EXPECT_FALSE(multi.ReadingData());
    EXPECT_TRUE(multi.IsOpened());
    EXPECT_TRUE(multi.IsDetailData());
    EXPECT_EQ(multi.State(), KvnDataSetState::Browse);
    EXPECT_EQ(multi.DetailKeyValue(), "5;7");
    EXPECT_EQ(multi.FieldByName("Opis").AsString(), "x");
    EXPECT_DOUBLE_EQ(multi.FieldByName("Ilosc").AsFloat(), 2.5);
    EXPECT_TRUE(multi.FieldByName("Zgoda").IsNull());
    EXPECT_EQ(opisDef->states, std::vector<KvnDataSetState>({KvnDataSetState::Insert}));

    multi.OpenMultiRecord(QList<int>({8, 9}), false);
    EXPECT_EQ(queries.last().at(1), "WHERE A = 8 AND B = 9");
    EXPECT_EQ(multi.State(), KvnDataSetState::Insert) << "without initialisation the record stays new";
    multi.OpenMultiRecord("x;", false);
    EXPECT_EQ(queries.last().at(1), "WHERE A = 0 AND B = 0");

    multi.OpenMultiRecord("", true);
    EXPECT_EQ(queries.size(), 3);
    EXPECT_FALSE(multi.IsOpened());
}

TEST_F(MultiRecord, WritingDeletesEmptiedValuesKeepsFalseAndLeavesUndefinedRows) {
    multi.OpenMultiRecord("5;7", true);
    const int changes = opisDef->changes;
    multi.Edit();
    multi.FieldByName("Opis").SetAsString("");
    EXPECT_EQ(opisDef->changes, changes + 1);
    multi.FieldByName("Ilosc").SetAsFloat(0.0);
    multi.FieldByName("Zgoda").SetAsBoolean(false);
    multi.WriteMultiRecord();
    EXPECT_EQ(multi.State(), KvnDataSetState::Browse);
    EXPECT_FALSE(multi.WritingData());

    EXPECT_EQ(detail.applyCalls, 1);
    EXPECT_EQ(detail.applied,
              std::vector<KvnUpdateStatus>(
                  {KvnUpdateStatus::Deleted, KvnUpdateStatus::Deleted, KvnUpdateStatus::Inserted}));
    ASSERT_EQ(detail.RecordCount(), 2);
    ASSERT_TRUE(detail.Locate("DEF", 9));
    EXPECT_EQ(detail.FieldByName("TEKST").AsString(), "obcy");
    ASSERT_TRUE(detail.Locate("DEF", 3));
    EXPECT_EQ(detail.FieldByName("A").AsInteger(), 5);
    EXPECT_EQ(detail.FieldByName("B").AsInteger(), 7);
    EXPECT_FALSE(detail.FieldByName("FLAGA").IsNull());
    EXPECT_FALSE(detail.FieldByName("FLAGA").AsBoolean());

    // A value set again updates its row; an unchanged record writes nothing.
    multi.Edit();
    multi.FieldByName("Zgoda").SetAsBoolean(true);
    multi.WriteMultiRecord();
    EXPECT_EQ(detail.applied.back(), KvnUpdateStatus::Modified);
    ASSERT_TRUE(detail.Locate("DEF", 3));
    EXPECT_TRUE(detail.FieldByName("FLAGA").AsBoolean());
    const int calls = detail.applyCalls;
    multi.WriteMultiRecord();
    EXPECT_EQ(detail.applyCalls, calls) << "a browsing record is not written";
}

TEST_F(MultiRecord, SavedValuesAndNullTests) {
    multi.OpenMultiRecord("5;7", true);
    multi.SaveDataToDef();
    TKvnMultiRecordFieldDef& ilosc = multi.KvnMultiRecordFields().FieldByName("ilosc");
    EXPECT_DOUBLE_EQ(ilosc.AsFloat(), 2.5);
    EXPECT_EQ(multi.KvnMultiRecordFields().FieldByName("Zgoda").AsInteger(), 0);
    EXPECT_FALSE(ilosc.IsNull());
    ilosc.SetNull();
    EXPECT_EQ(multi.State(), KvnDataSetState::Edit);
    EXPECT_TRUE(ilosc.IsNull());
    multi.LoadDataFromDef();
    EXPECT_DOUBLE_EQ(multi.FieldByName("Ilosc").AsFloat(), 2.5);
    EXPECT_TRUE(multi.KvnMultiRecordFields().FieldByName("Zgoda").IsNull());
    multi.KvnMultiRecordFields().ClearFieldsValue();
    EXPECT_EQ(ilosc.AsVariant(), QVariant(0));
}

TEST_F(MultiRecord, DeletingRemovesEveryRowOfTheKeyAndCloses) {
    multi.OpenMultiRecord("5;7", true);
    multi.DeleteMultiRecord();
    EXPECT_EQ(detail.applied, std::vector<KvnUpdateStatus>(3, KvnUpdateStatus::Deleted));
    EXPECT_FALSE(multi.IsOpened());
    EXPECT_FALSE(multi.Active());
    EXPECT_FALSE(detail.Active());
}
