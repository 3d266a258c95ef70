#include "DataSetFixture.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnColumn.h"
#include "platform/data/KvnRecordPeek.h"

#include <gtest/gtest.h>

namespace {

// Loads through the typed setters, as a provider reading database buffers does.
class TypedDataSet : public KvnDataSet {
public:
    std::function<void(KvnRowLoader&)> Fill;

protected:
    void OpenData() override {
        FieldDefs().Clear();
        FieldDefs().Add("I", KvnFieldType::SmallInt);
        FieldDefs().Add("T", KvnFieldType::String, 20);
        FieldDefs().Add("N", KvnFieldType::Bcd, 2);
        FieldDefs().Add("D", KvnFieldType::Date);
        FieldDefs().Add("H", KvnFieldType::Time);
        FieldDefs().Add("DT", KvnFieldType::DateTime);
        FieldDefs().Add("F", KvnFieldType::Float);
        FieldDefs().Add("B", KvnFieldType::Boolean);
        KvnRowLoader loader = BeginLoad();
        Fill(loader);
    }
};

} // namespace

TEST(DataSetLoading, TypedSettersKeepExactValues) {
    const KvnFormatSettingsScope settings(PolishSettings());
    TypedDataSet ds;
    ds.Fill = [](KvnRowLoader& loader) {
        EXPECT_EQ(loader.ColumnOf("dt"), 5);
        loader.AppendRow();
        loader.SetInteger(0, -7);
        loader.SetUtf8(1, "Zażółć gęślą jaźń");
        loader.SetScaled(2, -12355, 4); // -1.2355 rounds half away from zero
        loader.SetDate(3, QDate(2024, 2, 29));
        loader.SetTime(4, QTime(23, 59, 58, 5));
        loader.SetDateTime(5, QDate(1999, 12, 31), QTime(12, 30));
        loader.SetFloat(6, 0.25);
        loader.SetBoolean(7, true);
        loader.AppendRow(); // every column null
        loader.AppendRow();
        loader.SetText(0, QStringLiteral("12"));
        loader.SetValue(2, QVariant::fromValue(KvnCurrency::FromUnits(5)));
        loader.SetDateTime(5, QDateTime(QDate(2024, 3, 30), QTime(2, 30)));
        loader.SetInteger(6, 3);
        loader.SetValue(7, QStringLiteral("NIE"));
    };
    ds.Open();
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), -7);
    EXPECT_EQ(ds.FieldByName("T").AsString(), "Zażółć gęślą jaźń");
    EXPECT_EQ(ds.FieldByName("N").AsString(), "-1,24");
    EXPECT_EQ(ds.FieldByName("D").Value().toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(ds.FieldByName("H").Value().toTime(), QTime(23, 59, 58, 5));
    EXPECT_EQ(ds.FieldByName("DT").AsDateTime(), QDateTime(QDate(1999, 12, 31), QTime(12, 30)));
    EXPECT_EQ(ds.FieldByName("DT").AsString(), "1999-12-31 12:30:00");
    EXPECT_DOUBLE_EQ(ds.FieldByName("F").AsFloat(), 0.25);
    EXPECT_TRUE(ds.FieldByName("B").AsBoolean());
    ds.Next();
    for (KvnField* field : ds.Fields())
        EXPECT_TRUE(field->IsNull()) << field->FieldName().toStdString();
    EXPECT_EQ(ds.FieldByName("DT").AsString(), "");
    EXPECT_FALSE(ds.FieldByName("DT").AsDateTime().isValid());
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 0);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 12);
    EXPECT_EQ(ds.FieldByName("N").AsString(), "0"); // 0.0005 at two places
    EXPECT_EQ(ds.FieldByName("DT").AsDateTime().time(), QTime(2, 30));
    EXPECT_EQ(ds.FieldByName("F").AsString(), "3");
    EXPECT_FALSE(ds.FieldByName("B").AsBoolean());
    EXPECT_FALSE(ds.FieldByName("B").IsNull());

    ds.Close();
    ds.Fill = [](KvnRowLoader& loader) {
        loader.AppendRow();
        loader.SetInteger(0, 70000);
    };
    try {
        ds.Open();
        FAIL() << "a small integer took 70000";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), "Wartość 70000 jest poza zakresem pola 'I'");
    }
    EXPECT_FALSE(ds.Active());
}

// Tens of thousands of rows cross the columns' chunks and the blocks of null rows kept ready;
// rows added after the load carry on past where the load stopped.
TEST(DataSetLoading, ManyRowsReadBackAcrossTheStoresChunks) {
    const KvnFormatSettingsScope settings(PolishSettings());
    const int rows = 40000;
    const auto text = [](int i) { return QStringLiteral("Wiersz %1 źdźbło").arg(i); };
    TypedDataSet ds;
    ds.Fill = [&](KvnRowLoader& loader) {
        for (int i = 0; i < rows; ++i) {
            loader.AppendRow();
            if (i % 7)
                loader.SetInteger(0, i % 30000);
            if (i % 5)
                loader.SetUtf8(1, text(i).toUtf8());
            loader.SetDate(3, QDate(2020, 1, 1).addDays(i));
        }
    };
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), rows);
    KvnField& number = ds.FieldByName("I");
    KvnField& name = ds.FieldByName("T");
    KvnField& date = ds.FieldByName("D");
    int i = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++i) {
        ASSERT_EQ(number.IsNull(), i % 7 == 0) << i;
        ASSERT_EQ(number.AsInteger(), i % 7 ? i % 30000 : 0) << i;
        ASSERT_EQ(name.IsNull(), i % 5 == 0) << i;
        ASSERT_EQ(name.AsString(), i % 5 ? text(i) : QString()) << i;
        ASSERT_EQ(date.Value().toDate(), QDate(2020, 1, 1).addDays(i)) << i;
        ASSERT_TRUE(ds.FieldByName("B").IsNull()) << i;
    }
    EXPECT_EQ(i, rows);

    const int added = 5000;
    for (int k = 0; k < added; ++k) {
        ds.Append();
        number.SetAsInteger(k);
        name.SetAsString(QStringLiteral("Nowy ż%1").arg(k));
        ds.Post();
    }
    EXPECT_EQ(ds.RecordCount(), rows + added);
    ASSERT_TRUE(ds.Locate("T", QStringLiteral("Nowy ż4999")));
    EXPECT_EQ(number.AsInteger(), 4999);
    EXPECT_TRUE(date.IsNull());
    ASSERT_TRUE(ds.Locate("T", text(rows - 1)));
    EXPECT_EQ(date.Value().toDate(), QDate(2020, 1, 1).addDays(rows - 1));
}

// A store opened again and again keeps the room of its first rows: what a new opening does not
// set reads as null, never as the last opening's value, and a large load gives its memory back
// when a small one follows.
TEST(DataSetLoading, AStoreOpenedAgainHoldsOnlyItsNewRows) {
    const KvnFormatSettingsScope settings(PolishSettings());
    TypedDataSet ds;
    const auto open = [&ds](int rows, int from, bool text) {
        ds.Close();
        ds.Fill = [=](KvnRowLoader& loader) {
            for (int i = 0; i < rows; ++i) {
                loader.AppendRow();
                loader.SetInteger(0, from + i);
                if (text)
                    loader.SetUtf8(1, QStringLiteral("Środek %1").arg(from + i).toUtf8());
                loader.SetFloat(6, (from + i) / 4.0);
            }
        };
        ds.Open();
    };
    open(1, 10, true);
    open(1, 20, false);
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("I").AsInteger(), 20);
    EXPECT_TRUE(ds.FieldByName("T").IsNull());
    EXPECT_DOUBLE_EQ(ds.FieldByName("F").AsFloat(), 5.0);
    open(3, 30, true);
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.Last();
    EXPECT_EQ(ds.FieldByName("T").AsString(), "Środek 32");
    open(20000, 100, true);
    ASSERT_EQ(ds.RecordCount(), 20000);
    ds.Last();
    EXPECT_EQ(ds.FieldByName("T").AsString(), "Środek 20099");
    const size_t large = ds.MemoryBytes();
    open(1, 7, true);
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("T").AsString(), "Środek 7");
    EXPECT_TRUE(ds.FieldByName("B").IsNull());
    EXPECT_LT(ds.MemoryBytes() * 20, large);
    ds.Append();
    ds.FieldByName("I").SetAsInteger(8);
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Close();
}

TEST(DataSetLoading, RowsAreLoadedOnlyWhileOpening) {
    TypedDataSet ds;
    ds.Fill = [](KvnRowLoader&) {};
    ds.Open();
    struct Leaky : KvnDataSet {
        void TryLoad() { BeginLoad(); }
    } leaky;
    leaky.AddField("A", KvnFieldType::Integer);
    EXPECT_THROW(leaky.TryLoad(), EKvnError);
}

TEST(DataSetChanges, ResolvingValuesAndUndoingSingleChanges) {
    const KvnFormatSettingsScope settings(PolishSettings());
    TestDataSet ds;
    FillPatients(ds);
    ds.Open();
    ds.SetIndexFieldNames("NAZWISKO");
    ds.OnFilterRecord = [](KvnDataSet& d, bool& accept) { accept = d.FieldByName("KLUCZ").AsInteger() != 5; };
    ds.SetFiltered(true);
    ASSERT_TRUE(ds.Locate("KLUCZ", 2));
    ds.Edit();
    ds.FieldByName("KWOTA").SetAsString("0,30");
    ds.Post();
    ASSERT_TRUE(ds.Locate("KLUCZ", 1));
    ds.Delete();
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"4", "3", "2"}));
    const auto changes = ds.Changes();
    ASSERT_EQ(changes.size(), 2u);
    const KvnField& amount = ds.FieldByName("KWOTA");
    EXPECT_EQ(ds.ChangeValue(changes[0].Row, amount, true), QVariant(qlonglong(3000)));
    EXPECT_EQ(ds.ChangeOldValue(changes[0].Row, amount, true), QVariant(qlonglong(1000)));
    EXPECT_DOUBLE_EQ(ds.ChangeValue(changes[0].Row, amount).toDouble(), 0.3);

    ds.RevertChange(changes[1].Row); // the deleted Kowalski comes back, sorted and filtered
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"4", "1", "3", "2"}));
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.AcceptChange(changes[0].Row);
    EXPECT_EQ(ds.ChangeCount(), 0);
    ASSERT_TRUE(ds.Locate("KLUCZ", 2));
    EXPECT_EQ(ds.FieldByName("KWOTA").OldValue().toDouble(), 0.3);

    ds.Delete();
    ds.Delete();
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.CancelUpdates(); // nothing left to undo: merged deletions are gone for good
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"4", "1"}));
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 3);
}

TEST(DataSetRefresh, ReloadsAndStaysOnTheSamePlace) {
    TestDataSet ds;
    FillPatients(ds);
    ds.Open();
    ds.Next();
    ds.Next();
    QStringList log;
    ds.BeforeRefresh = [&](KvnDataSet&) { log << "BeforeRefresh"; };
    ds.AfterRefresh = [&](KvnDataSet& d) { log << "AfterRefresh " + d.FieldByName("NAZWISKO").AsString(); };
    ds.Rows[2][1] = "Łukaszewicz";
    ds.Refresh();
    EXPECT_EQ(log, QStringList({"BeforeRefresh", "AfterRefresh Łukaszewicz"}));
    EXPECT_EQ(ds.RecNo(), 3);
}

TEST(DataSetDisplay, InsertedRecordHasItsOwnPlaceForViews) {
    TestDataSet ds;
    FillPatients(ds);
    ds.Open();
    ds.Next();
    ds.Insert();
    ds.FieldByName("NAZWISKO").SetAsString("Nowy");
    EXPECT_EQ(ds.DisplayRecordCount(), 6);
    EXPECT_EQ(ds.DisplayPosition(), 1);
    const auto nameAt = [&](int position) {
        const KvnRecordPeek peek(ds, position);
        return ds.FieldByName("NAZWISKO").AsString();
    };
    EXPECT_EQ(nameAt(0), "Kowalski");
    EXPECT_EQ(nameAt(1), "Nowy");
    EXPECT_EQ(nameAt(2), "Nowak");
    EXPECT_EQ(nameAt(5), "Zieliński");
    ds.Cancel();
    EXPECT_EQ(ds.DisplayRecordCount(), 5);
    EXPECT_EQ(ds.FieldByName("NAZWISKO").AsString(), "Nowak");
}

TEST(DataSetOrder, DatesDescendingPutNullsLast) {
    TestDataSet ds;
    FillPatients(ds);
    ds.Open();
    ds.AddIndex("DD", "DATA", KvnIndexOption::Descending);
    ds.SetIndexName("DD");
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"5", "2", "1", "3", "4"}));
    ds.SetIndexFieldNames("DATA");
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"4", "3", "1", "2", "5"}));
    EXPECT_TRUE(ds.Locate("DATA", QDate(2024, 1, 5)));
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 1);
    EXPECT_TRUE(ds.Locate("DATA", QDateTime(QDate(2024, 2, 1), QTime(0, 0))));
    EXPECT_EQ(ds.FieldByName("KLUCZ").AsInteger(), 2);
}

namespace {

class MemoDataSet : public KvnDataSet {
public:
    std::function<void(KvnRowLoader&)> Fill;

protected:
    void OpenData() override {
        FieldDefs().Clear();
        FieldDefs().Add("M", KvnFieldType::Memo);
        KvnRowLoader loader = BeginLoad();
        Fill(loader);
    }
};

} // namespace

// A long text (a document) keeps the array it came in instead of a copy: the rows still read as
// their own values when the array, the field or the row changes afterwards, beside short texts in
// the shared chunks.
TEST(DataSetLoading, LongTextsKeepTheArrayTheyCameInAndStayTheirOwn) {
    const QString dlugi = QStringLiteral("<a>zażółć</a>").repeated(40000);
    const QString krotki = QStringLiteral("gęślą jaźń");
    QByteArray wczytany = dlugi.toUtf8();
    MemoDataSet ds;
    ds.Fill = [&](KvnRowLoader& loader) {
        for (const QByteArray& tekst : {wczytany, krotki.toUtf8(), QByteArray(""), wczytany}) {
            loader.AppendRow();
            loader.ShareUtf8(0, tekst);
        }
        loader.AppendRow();
    };
    ds.Open();
    wczytany.fill('x');
    const QStringList oczekiwane = {dlugi, krotki, QString(), dlugi, QString()};
    for (int i = 0; i < int(oczekiwane.size()); ++i, ds.Next()) {
        EXPECT_EQ(ds.FieldByName("M").AsString(), oczekiwane[i]) << i;
        EXPECT_EQ(ds.FieldByName("M").IsNull(), i == 4) << i;
        const std::optional<QByteArray> zapisany = ds.StoredUtf8(ds.FieldByName("M"));
        EXPECT_EQ(zapisany.has_value(), i != 4) << i;
        EXPECT_EQ(zapisany.value_or(QByteArray()), oczekiwane[i].toUtf8()) << i;
    }

    // A long value posted, then the text it was given changed: the row keeps what was posted; the
    // bytes handed out for a statement are the row's and stay so when the row changes again.
    ds.First();
    QString nowy = QStringLiteral("<b>ą</b>").repeated(50000);
    ds.Edit();
    ds.FieldByName("M").SetAsString(nowy);
    ds.Post();
    const QString posted = nowy;
    nowy.fill(u'y');
    EXPECT_EQ(ds.FieldByName("M").AsString(), posted);
    const QByteArray dlaZapytania = ds.StoredUtf8(ds.FieldByName("M")).value_or(QByteArray());
    ds.Edit();
    ds.FieldByName("M").SetAsString(krotki);
    ds.Post();
    EXPECT_EQ(dlaZapytania, posted.toUtf8());
    EXPECT_EQ(ds.FieldByName("M").AsString(), krotki);
    ds.Next();
    EXPECT_EQ(ds.FieldByName("M").AsString(), krotki);
}

// Texts given as UTF-16 are stored as their UTF-8: one to four bytes a character, a lone
// surrogate as the library's own encoder writes it, an empty text as empty (not null), a text
// too long to share a chunk on its own, and many short ones across the chunks' growth.
TEST(DataSetLoading, TextsFromUtf16KeepEveryCharacter) {
    const QString emoji = QString::fromUcs4(U"\U0001F48A");
    const QString lone = QString(QChar(0xD83D)) + u'x';
    const QString reversed = QString(QChar(0xDC8A)) + QChar(0xD83D);
    const QStringList texts = {QStringLiteral("ABC"),
                               QStringLiteral("Żółć łąkowa"),
                               QStringLiteral("€ 12,50 — ☤"),
                               emoji + QStringLiteral(" lek ") + emoji,
                               lone,
                               reversed,
                               QString(),
                               QStringLiteral("ś").repeated(30000)};
    MemoDataSet ds;
    const int many = 20000;
    ds.Fill = [&](KvnRowLoader& loader) {
        for (const QString& text : texts) {
            loader.AppendRow();
            loader.SetText(0, text);
        }
        for (int i = 0; i < many; ++i) {
            loader.AppendRow();
            loader.SetText(0, QStringLiteral("Pozycja %1 ż").arg(i));
        }
    };
    ds.Open();
    for (const QString& text : texts) {
        EXPECT_EQ(ds.FieldByName("M").AsString(), QString::fromUtf8(text.toUtf8()))
            << qPrintable(text.left(20));
        EXPECT_EQ(ds.StoredUtf8(ds.FieldByName("M")).value_or(QByteArray("null")), text.toUtf8())
            << qPrintable(text.left(20));
        ds.Next();
    }
    for (int i = 0; i < many; ++i, ds.Next())
        ASSERT_EQ(ds.FieldByName("M").AsString(), QStringLiteral("Pozycja %1 ż").arg(i)) << i;
    EXPECT_TRUE(ds.Eof());
}

// Null rows come in runs of any length, across the columns' chunks of rows; the values set between
// the runs stay, every row of a run reads as null, and a cleared column's kept room holds no old
// value.
TEST(DataSetLoading, NullRunsAcrossChunksLeaveSetValuesAlone) {
    for (const KvnFieldType type : {KvnFieldType::String, KvnFieldType::Integer}) {
        SCOPED_TRACE(int(type));
        const std::unique_ptr<KvnColumn> column = KvnColumn::Create(type);
        const auto set = [&](qsizetype row) {
            if (type == KvnFieldType::String)
                column->SetUtf8(row, QByteArray::number(row) + " żółw");
            else
                column->SetRaw(row, row * 3);
        };
        const auto expected = [&](qsizetype row) {
            return type == KvnFieldType::String ? QVariant(QString::number(row) + QStringLiteral(" żółw"))
                                                : QVariant(int(row * 3));
        };
        for (int round = 0; round < 2; ++round) {
            std::vector<bool> valued;
            for (const qsizetype run : {qsizetype(1), qsizetype(5), qsizetype(3000), qsizetype(20000),
                                        qsizetype(7), qsizetype(16384), qsizetype(2)}) {
                const qsizetype from = column->Size();
                column->AppendNulls(run);
                ASSERT_EQ(column->Size(), from + run);
                valued.resize(size_t(from + run), false);
                for (const qsizetype row : {from, from + run / 2, from + run - 1}) {
                    set(row);
                    valued[size_t(row)] = true;
                }
            }
            for (qsizetype row = 0; row < column->Size(); ++row) {
                ASSERT_EQ(column->IsNull(row), !valued[size_t(row)]) << row;
                if (valued[size_t(row)]) {
                    ASSERT_EQ(column->Get(row), expected(row)) << row;
                }
            }
            column->Clear();
            ASSERT_EQ(column->Size(), 0);
        }
        // A few rows after a clear: the room kept for them held values before.
        column->AppendNulls(12);
        for (qsizetype row = 0; row < 12; ++row)
            set(row);
        column->Clear();
        column->AppendNulls(3);
        column->AppendNulls(9);
        set(1);
        for (qsizetype row = 0; row < 12; ++row)
            EXPECT_EQ(column->IsNull(row), row != 1) << row;
    }
}
