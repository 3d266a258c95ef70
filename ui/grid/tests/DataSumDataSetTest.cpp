#include "ui/grid/KvnDataSumDataSet.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    QVariant konto;
    QString nazwa;
    QVariant kwota;
    int ilosc;
};

class DataSumTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.AddField("KONTO", KvnFieldType::Integer);
        source.AddField("NAZWA", KvnFieldType::String, 20);
        source.AddField("KWOTA", KvnFieldType::Float);
        source.AddField("ILOSC", KvnFieldType::Integer);
        source.CreateDataSet();
        sums.AddField("KONTO", KvnFieldType::Integer);
        sums.AddField("NAZWA", KvnFieldType::String, 20);
        sums.AddField("KWOTA", KvnFieldType::Float);
        sums.AddField("ILOSC", KvnFieldType::Integer);
        sums.AddField("LICZBA", KvnFieldType::Integer);
        sums.KvnSourceDataSet = &source;
    }

    void Fill(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            source.Append();
            source.FieldByName("KONTO").SetValue(row.konto);
            source.FieldByName("NAZWA").SetAsString(row.nazwa);
            source.FieldByName("KWOTA").SetValue(row.kwota);
            source.FieldByName("ILOSC").SetAsInteger(row.ilosc);
            source.Post();
        }
    }

    // One "konto:kwota:ilosc:liczba" text per row, in the dataset's order.
    QStringList Rows() {
        QStringList rows;
        for (sums.First(); !sums.Eof(); sums.Next())
            rows << QString("%1:%2:%3:%4")
                        .arg(sums.FieldByName("KONTO").AsString(), sums.FieldByName("KWOTA").AsString(),
                             sums.FieldByName("ILOSC").AsString(), sums.FieldByName("LICZBA").AsString());
        return rows;
    }

    void Sum(bool clear, bool sorted, const QString& keys) {
        sums.KvnCalculateSum(clear, sorted, keys, "Liczba", "Kwota=Kwota;Ilosc=Ilosc;x;Nazwa=Nazwa");
    }

    KvnDataSet source;
    TKvnDataSumDataSet sums;
};

TEST_F(DataSumTest, NullKeyAndZeroShareARowAndNullValuesAddNothing) {
    Fill({{QVariant(), "a", 1.5, 1}, {0, "b", QVariant(), 2}, {7, "c", 2.0, 3}, {0, "d", 1.25, 4}});
    Sum(true, false, "Konto");
    EXPECT_EQ(Rows(), QStringList({"0:2,75:7:3", "7:2:3:1"}));
    EXPECT_EQ(sums.KvnRecordCount(), 4);
}

TEST_F(DataSumTest, SumsAreRoundedToFourPlacesAfterEveryAddition) {
    Fill({{1, "a", 0.00006, 1}, {1, "a", 0.00006, 1}, {1, "a", 1.23456789, 1}});
    Sum(true, false, "Konto");
    // Rounded only at the end it would be 1.2347.
    EXPECT_DOUBLE_EQ(sums.FieldByName("KWOTA").AsFloat(), 1.2348);
}

TEST_F(DataSumTest, KeysAndRunsDecideTheRows) {
    Fill({{1, "a", 1.0, 1}, {2, "b", 1.0, 1}, {1, "c", 1.0, 1}});
    Sum(true, false, "");
    EXPECT_EQ(Rows(), QStringList({"1:3:3:3"})) << "no key columns: one row, copied from the first";
    Sum(true, true, "Konto");
    EXPECT_EQ(Rows(), QStringList({"1:1:1:1", "2:1:1:1", "1:1:1:1"})) << "sorted over unsorted";
    Sum(true, false, "Konto");
    Sum(false, false, "Konto");
    EXPECT_EQ(Rows(), QStringList({"1:4:4:4", "2:2:2:2"})) << "without clearing the sums double";
}

TEST_F(DataSumTest, TextKeysCompareTrimmedAndEventsRun) {
    Fill({{1, " x ", 1.0, 1}, {1, "x", 2.0, 1}, {1, "y", 4.0, 1}});
    int appended = 0;
    int calculated = 0;
    int read = 0;
    sums.KvnRecordLeapCount = 2;
    sums.OnKvnAppend = [&](TKvnDataSumDataSet&) { ++appended; };
    sums.OnKvnSumCalculate = [&](TKvnDataSumDataSet&) { ++calculated; };
    sums.OnKvnRecordRead = [&](TKvnDataSumDataSet&) { ++read; };
    sums.OnKvnRecordAccept = [&](TKvnDataSumDataSet&, bool& accept) {
        accept = source.FieldByName("NAZWA").AsString() != "y";
    };
    sums.KvnCalculateSum(true, false, "Nazwa", "Liczba", "Kwota=Kwota");
    ASSERT_EQ(sums.RecordCount(), 1);
    sums.First();
    EXPECT_EQ(sums.FieldByName("NAZWA").AsString(), "x");
    EXPECT_DOUBLE_EQ(sums.FieldByName("KWOTA").AsFloat(), 3.0);
    EXPECT_EQ(sums.FieldByName("LICZBA").AsInteger(), 2);
    EXPECT_EQ(appended, 1);
    EXPECT_EQ(calculated, 2);
    EXPECT_EQ(read, 1);
}

TEST_F(DataSumTest, AnUnsortedSourceComingBackToAKeyFindsItsRow) {
    // The null key first (it equals the empty starting key), then keys in turn, several times over.
    Fill({{QVariant(), "a", 1.0, 1},
          {3, "b", 1.0, 1},
          {1, "a", 1.0, 1},
          {0, "b", 1.0, 1},
          {3, "a", 1.0, 1},
          {1, "b", 1.0, 1},
          {3, "b", 1.0, 1},
          {0, "a", 1.0, 1}});
    const struct {
        const char* keys;
        const char* sortedBy;
        QStringList rows;
    } cases[] = {
        {"Konto", "", {"0:3:3:3", "3:3:3:3", "1:2:2:2"}},
        // The rows kept in another order while they are summed.
        {"Konto", "Konto", {"0:3:3:3", "1:2:2:2", "3:3:3:3"}},
        {"Konto;Nazwa", "", {"0:2:2:2", "3:2:2:2", "1:1:1:1", "0:1:1:1", "3:1:1:1", "1:1:1:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        sums.SetIndexFieldNames(QString::fromLatin1(c.sortedBy));
        Sum(true, false, QString::fromLatin1(c.keys));
        EXPECT_EQ(Rows(), c.rows);
    }
    // Added onto the sums already there, each key still has one row.
    sums.SetIndexFieldNames(QString());
    Sum(true, false, "Konto");
    Sum(false, false, "Konto");
    EXPECT_EQ(Rows(), QStringList({"0:6:6:6", "3:6:6:6", "1:4:4:4"}));
}

} // namespace
