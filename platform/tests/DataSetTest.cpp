#include "DataSetFixture.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnNameCompare.h"
#include "platform/data/KvnRecordPeek.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

class DataSetTest : public ::testing::Test {
protected:
    DataSetTest() : m_settings(PolishSettings()) {
        FillPatients(ds);
        ds.Open();
    }

    KvnField& F(const char* name) { return ds.FieldByName(QString::fromLatin1(name)); }

    KvnFormatSettingsScope m_settings;
    TestDataSet ds;
};

QString ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EKvnError& error) {
        return error.Message();
    }
    return {};
}

} // namespace

TEST_F(DataSetTest, OpensWithDynamicFieldsInColumnOrder) {
    ASSERT_EQ(ds.FieldCount(), 5);
    EXPECT_EQ(ds.Field(1)->FieldName(), "NAZWISKO");
    EXPECT_EQ(ds.Field(1)->Index(), 1);
    EXPECT_EQ(ds.Field(3)->DataType(), KvnFieldType::Currency);
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.RecNo(), 1);
    EXPECT_TRUE(ds.Bof());
    EXPECT_FALSE(ds.Eof());
    EXPECT_EQ(F("nazwisko").AsString(), "Kowalski");
    EXPECT_EQ(ds.FindField("BRAK"), nullptr);
    EXPECT_EQ(ErrorOf([&] { ds.FieldByName("BRAK"); }), "Pole 'BRAK' nie istnieje");
}

// Names compare without regard to case, ASCII ones letter by letter, the others as Qt folds them,
// whether a dataset walks its few fields or hashes its many.
TEST(FieldNames, CompareWithoutRegardToCaseAsciiOrNot) {
    const struct {
        const char16_t* a;
        const char16_t* b;
        bool same;
    } cases[] = {
        {u"Data_plat", u"DATA_PLAT", true},
        {u"DATA_PLAT", u"DATA_PLAT", true},
        {u"Data_plat", u"Data_wyst", false},
        {u"SALDO", u"SALDO_1", false},
        {u"A_1", u"a_1", true},
        {u"[", u"{", false},
        {u"ZAŻÓŁĆ", u"zażółć", true},
        {u"Ilość_Ł", u"ILOŚĆ_ł", true},
        {u"Ilość", u"Ilosc", false},
        {u"\u212A", u"k", true},
        {u"", u"", true},
        {u"x", u"", false},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf16(c.a), b = QString::fromUtf16(c.b);
        EXPECT_EQ(KvnSameName(a, b), c.same) << a.toStdString() << " / " << b.toStdString();
        EXPECT_EQ(KvnSameName(a, b), a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0);
    }

    KvnDataSet wiele;
    for (int i = 0; i < 20; ++i)
        wiele.AddField(QStringLiteral("Pole_%1").arg(i), KvnFieldType::Integer);
    wiele.AddField(QStringLiteral("Ilość"), KvnFieldType::Integer);
    ASSERT_EQ(wiele.FindField(QStringLiteral("POLE_17")), wiele.Field(17));
    ASSERT_EQ(wiele.FindField(QStringLiteral("ILOŚĆ")), wiele.Field(20));
    EXPECT_EQ(wiele.FindField(QStringLiteral("Pole_2x")), nullptr);
}

TEST_F(DataSetTest, EventsOfEveryOperationComeInOrder) {
    struct Case {
        const char* name;
        std::function<void()> action;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"next", [&] { ds.Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"append and post",
         [&] {
             ds.Append();
             F("KLUCZ").SetAsInteger(9);
             ds.Post();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforePost",
          "AfterPost"}},
        {"edit and cancel",
         [&] {
             ds.Edit();
             F("IMIE").SetAsString("Jerzy");
             ds.Cancel();
         },
         {"BeforeEdit", "AfterEdit", "BeforeCancel", "AfterCancel"}},
        {"delete", [&] { ds.Delete(); }, {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"scroll posts a changed record",
         [&] {
             ds.Edit();
             F("IMIE").SetAsString("Jerzy");
             ds.Next();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost", "BeforeScroll", "AfterScroll"}},
        {"scroll drops an untouched new record",
         [&] {
             ds.Append();
             ds.First();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel",
          "AfterCancel", "BeforeScroll", "AfterScroll"}},
        {"close and open",
         [&] {
             ds.Close();
             ds.Open();
         },
         {"BeforeClose", "AfterClose", "BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"delete while inserting cancels",
         [&] {
             ds.Insert();
             ds.Delete();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel",
          "AfterCancel"}},
    };
    for (const Case& c : cases) {
        ds.Close();
        ds.Open();
        QStringList log;
        RecordEvents(ds, log);
        c.action();
        EXPECT_EQ(log, c.expected) << c.name;
        ClearEvents(ds);
    }
}

TEST_F(DataSetTest, NextAtTheEndFiresNothingAndEofEndsALoop) {
    int visited = 0;
    for (ds.First(); !ds.Eof(); ds.Next())
        ++visited;
    EXPECT_EQ(visited, 5);
    QStringList log;
    RecordEvents(ds, log);
    ds.Next();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(ds.RecNo(), 5);
}

TEST_F(DataSetTest, ExceptionInABeforeEventLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        KvnDataSet::Event KvnDataSet::*event;
        std::function<void()> action;
        KvnDataSetState state;
    };
    const auto fail = [](KvnDataSet&) { throw EKvnError("nie"); };
    const std::vector<Case> cases = {
        {"edit", &KvnDataSet::BeforeEdit, [&] { ds.Edit(); }, KvnDataSetState::Browse},
        {"insert", &KvnDataSet::BeforeInsert, [&] { ds.Append(); }, KvnDataSetState::Browse},
        {"new record", &KvnDataSet::OnNewRecord, [&] { ds.Append(); }, KvnDataSetState::Browse},
        {"delete", &KvnDataSet::BeforeDelete, [&] { ds.Delete(); }, KvnDataSetState::Browse},
        {"scroll", &KvnDataSet::BeforeScroll, [&] { ds.Next(); }, KvnDataSetState::Browse},
        {"post", &KvnDataSet::BeforePost,
         [&] {
             ds.Edit();
             F("IMIE").SetAsString("Jerzy");
             ds.Post();
         },
         KvnDataSetState::Edit},
        {"cancel", &KvnDataSet::BeforeCancel,
         [&] {
             ds.Edit();
             ds.Cancel();
         },
         KvnDataSetState::Edit},
    };
    for (const Case& c : cases) {
        ds.Close();
        ds.Open();
        ds.Next();
        ds.*(c.event) = fail;
        EXPECT_THROW(c.action(), EKvnError) << c.name;
        EXPECT_EQ(ds.State(), c.state) << c.name;
        EXPECT_EQ(ds.RecordCount(), 5) << c.name;
        EXPECT_EQ(ds.RecNo(), 2) << c.name;
        EXPECT_EQ(ds.ChangeCount(), 0) << c.name;
        ds.*(c.event) = nullptr;
        ds.Cancel();
        EXPECT_EQ(F("IMIE").AsString(), "Anna") << c.name;
    }
    ds.Close();
    ds.BeforeOpen = fail;
    EXPECT_THROW(ds.Open(), EKvnError);
    EXPECT_FALSE(ds.Active());
}

TEST_F(DataSetTest, PostKeepsTheOriginalValuesInTheChangeLog) {
    ds.Next(); // Nowak
    ds.Edit();
    F("NAZWISKO").SetAsString("Nowakowska");
    EXPECT_TRUE(ds.Modified());
    EXPECT_EQ(F("NAZWISKO").OldValue().toString(), "Nowak");
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.UpdateStatus(), KvnUpdateStatus::Modified);
    ds.Edit();
    F("NAZWISKO").SetAsString("Nowicka");
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(F("NAZWISKO").OldValue().toString(), "Nowak");
    EXPECT_EQ(F("NAZWISKO").NewValue().toString(), "Nowicka");

    ds.Append();
    F("KLUCZ").SetAsInteger(6);
    F("NAZWISKO").SetAsString("Wiśniewska");
    ds.Post();
    EXPECT_EQ(ds.UpdateStatus(), KvnUpdateStatus::Inserted);
    EXPECT_FALSE(F("NAZWISKO").OldValue().isValid());

    ds.First(); // Kowalski
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.ChangeCount(), 3);

    const auto changes = ds.Changes();
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].Status, KvnUpdateStatus::Modified);
    EXPECT_EQ(ds.ChangeOldValue(changes[0].Row, F("NAZWISKO")).toString(), "Nowak");
    EXPECT_EQ(ds.ChangeValue(changes[0].Row, F("NAZWISKO")).toString(), "Nowicka");
    EXPECT_TRUE(ds.ChangeFieldModified(changes[0].Row, F("NAZWISKO")));
    EXPECT_FALSE(ds.ChangeFieldModified(changes[0].Row, F("IMIE")));
    EXPECT_EQ(changes[1].Status, KvnUpdateStatus::Inserted);
    EXPECT_EQ(changes[2].Status, KvnUpdateStatus::Deleted);
    EXPECT_EQ(ds.ChangeOldValue(changes[2].Row, F("NAZWISKO")).toString(), "Kowalski");

    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(Column(ds, "NAZWISKO"),
              QStringList({"Kowalski", "Nowak", "Łukasiewicz", "kowalczyk", "Zieliński"}));
}

// The originals of a row are the row as stored when its first change is posted, however the edit
// got there: posted at once, posted after a rolled-back transaction had posted it, or posted after
// the change log was merged under it.
TEST_F(DataSetTest, TheFirstPostOfARowKeepsTheRowAsStoredForItsOriginals) {
    ds.Next(); // Nowak
    ds.Edit();
    F("NAZWISKO").SetAsString("Nowakowska");
    const int level = KvnDataSetJournal::Open();
    ds.Post();
    ds.Edit();
    F("NAZWISKO").SetAsString("Nowicka");
    ds.Post();
    KvnDataSetJournal::Rollback(level);
    ASSERT_EQ(ds.State(), KvnDataSetState::Edit);
    EXPECT_EQ(F("NAZWISKO").AsString(), "Nowakowska");
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(F("NAZWISKO").OldValue().toString(), "Nowak");
    EXPECT_EQ(F("IMIE").OldValue().toString(), F("IMIE").AsString());

    ds.Edit();
    F("IMIE").SetAsString("Halina");
    ds.MergeChangeLog();
    ds.Post();
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(F("NAZWISKO").OldValue().toString(), "Nowakowska") << "merged before the post";
    EXPECT_EQ(F("IMIE").NewValue().toString(), "Halina");
}

TEST_F(DataSetTest, MergedChangesBecomeTheRecordAsRead) {
    ds.Edit();
    F("IMIE").SetAsString("Janusz");
    ds.Post();
    ds.Append();
    F("KLUCZ").SetAsInteger(7);
    ds.Post();
    ds.Last();
    ds.Delete(); // the new record: nothing left to send for it
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.MergeChangeLog();
    EXPECT_EQ(ds.ChangeCount(), 0);
    ds.First();
    EXPECT_EQ(ds.UpdateStatus(), KvnUpdateStatus::Unmodified);
    EXPECT_EQ(F("IMIE").OldValue().toString(), "Janusz");
}

// A transaction that posts, sends (merges) and then rolls back leaves the rows as they were when
// it began: a change made before it is again waiting to be sent, and the edit in progress is
// again in progress with what was typed, without what the saving steps set.
TEST_F(DataSetTest, ARolledBackJournalPutsTheRowsAndTheTypedEditBack) {
    ds.Next(); // Nowak, changed before the transaction and not sent yet
    ds.Edit();
    F("IMIE").SetAsString("Barbara");
    ds.Post();
    ds.First(); // Kowalski, being edited when the transaction begins
    ds.Edit();
    F("NAZWISKO").SetAsString("Kowalska");

    const int level = KvnDataSetJournal::Open();
    F("IMIE").SetAsString("Jadwiga"); // what the saving step sets
    ds.Post();
    ds.Append();
    F("KLUCZ").SetAsInteger(8);
    F("NAZWISKO").SetAsString("Nowy");
    ds.Post();
    ds.Locate("KLUCZ", 3);
    ds.Delete();
    ds.MergeChangeLog(); // the changes were sent
    EXPECT_EQ(ds.ChangeCount(), 0);
    KvnDataSetJournal::Rollback(level);

    EXPECT_EQ(ds.State(), KvnDataSetState::Edit);
    EXPECT_EQ(F("NAZWISKO").AsString(), "Kowalska");
    EXPECT_EQ(F("IMIE").AsString(), "Jan");
    EXPECT_EQ(F("NAZWISKO").OldValue().toString(), "Kowalski") << "the row as stored";
    ds.Cancel();
    EXPECT_EQ(Column(ds, "NAZWISKO"),
              QStringList({"Kowalski", "Nowak", "Łukasiewicz", "kowalczyk", "Zieliński"}));
    EXPECT_EQ(ds.ChangeCount(), 1);
    ASSERT_TRUE(ds.Locate("NAZWISKO", "Nowak"));
    EXPECT_EQ(ds.UpdateStatus(), KvnUpdateStatus::Modified);
    EXPECT_EQ(F("IMIE").AsString(), "Barbara");
    EXPECT_EQ(F("IMIE").OldValue().toString(), "Anna");

    // A committed journal keeps what the transaction did.
    const int next = KvnDataSetJournal::Open();
    ds.MergeChangeLog();
    KvnDataSetJournal::Commit(next);
    EXPECT_EQ(ds.ChangeCount(), 0);
}

// What a change touched, as the SET list of its write takes it: a value set again as it was is
// no change, a text differing only in case or a null for a value is.
TEST_F(DataSetTest, AChangeTouchesTheFieldsWhoseValuesDiffer) {
    struct Case {
        const char* field;
        QVariant value;
        bool modified;
    };
    const std::vector<Case> cases = {
        {"NAZWISKO", "Kowalski", false},    {"NAZWISKO", "KOWALSKI", true},
        {"NAZWISKO", "Kowalskią", true},    {"IMIE", QVariant(), true},
        {"KWOTA", "10,50", false},          {"KWOTA", "10,51", true},
        {"DATA", QDate(2024, 1, 5), false}, {"DATA", QDate(2024, 1, 6), true},
        {"DATA", QVariant(), true},         {"KLUCZ", 1, false},
    };
    for (const Case& c : cases) {
        ds.First();
        ds.Edit();
        F(c.field).SetValue(c.value);
        ds.Post();
        const std::vector<KvnDataSet::Change> changes = ds.Changes();
        ASSERT_EQ(changes.size(), 1u) << c.field;
        EXPECT_EQ(ds.ChangeFieldModified(changes[0].Row, F(c.field)), c.modified)
            << c.field << " " << c.value.toString().toStdString();
        ds.RevertRecord();
    }
}

// An edit stores only the values it changed: a long list whose outcomes are written row by row
// does not encode every other text of the row again (nor keep a copy of it each time), and the
// row's values, original values and undo are those of the edit.
TEST_F(DataSetTest, AnEditStoresOnlyTheValuesItChanged) {
    TestDataSet lista;
    lista.Columns.Add("KLUCZ", KvnFieldType::Integer);
    lista.Columns.Add("OPIS", KvnFieldType::String, 8000);
    lista.Columns.Add("STAN", KvnFieldType::Integer);
    const QString opis(3000, u'ż');
    lista.Rows = {{1, opis, 0}, {2, QStringLiteral("krótki"), 0}};
    lista.Open();
    const size_t przed = lista.MemoryBytes();
    for (int i = 1; i <= 300; ++i) {
        lista.First();
        lista.Edit();
        lista.FieldByName(QStringLiteral("STAN")).SetAsInteger(i);
        lista.Post();
    }
    // 300 copies of the text would be 1.8 MB.
    EXPECT_LT(lista.MemoryBytes() - przed, size_t(100000));
    lista.First();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OPIS")).AsString(), opis);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("STAN")).AsInteger(), 300);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("STAN")).OldValue().toInt(), 0);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OPIS")).OldValue().toString(), opis);
    lista.Edit();
    lista.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("inny"));
    lista.Post();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OPIS")).AsString(), "inny");
    lista.RevertRecord();
    EXPECT_EQ(lista.FieldByName(QStringLiteral("OPIS")).AsString(), opis);
    EXPECT_EQ(lista.FieldByName(QStringLiteral("STAN")).AsInteger(), 0);
    EXPECT_EQ(lista.ChangeCount(), 0);
}

// A change sent inside a transaction and its row edited again after it: the rollback puts back
// the row as the transaction found it, its values and the change still waiting to be sent.
TEST_F(DataSetTest, ARowSentAndEditedAgainInARolledBackJournalIsPutBack) {
    ds.Next(); // Nowak, changed before the transaction
    ds.Edit();
    F("IMIE").SetAsString("Barbara");
    ds.Post();

    const int level = KvnDataSetJournal::Open();
    ds.MergeChangeLog(); // the change was sent
    ds.Edit();
    F("IMIE").SetAsString("Bożena");
    ds.Post();
    EXPECT_EQ(F("IMIE").OldValue().toString(), "Barbara");
    KvnDataSetJournal::Rollback(level);

    ASSERT_TRUE(ds.Locate("NAZWISKO", "Nowak"));
    EXPECT_EQ(F("IMIE").AsString(), "Barbara");
    EXPECT_EQ(F("IMIE").OldValue().toString(), "Anna");
    EXPECT_EQ(ds.UpdateStatus(), KvnUpdateStatus::Modified);
    EXPECT_EQ(ds.ChangeCount(), 1);
}

// A step inside a transaction has a level of its own: its rollback puts back only what the step
// changed, and a committed step leaves its datasets to the transaction's rollback.
TEST_F(DataSetTest, AnInnerJournalLevelPutsBackItsStepAndACommittedOneLeavesItToTheOuter) {
    TestDataSet other;
    FillPatients(other);
    other.Open();
    const int outer = KvnDataSetJournal::Open();
    ds.Edit();
    F("IMIE").SetAsString("Adam"); // the transaction's first step
    ds.Post();

    int inner = KvnDataSetJournal::Open();
    ds.Next();
    ds.Edit();
    F("IMIE").SetAsString("Ewa");
    ds.Post();
    KvnDataSetJournal::Rollback(inner);
    EXPECT_EQ(Column(ds, "IMIE"), QStringList({"Adam", "Anna", "Ignacy", "Jan", "Ewa"}));
    EXPECT_EQ(ds.ChangeCount(), 1);

    inner = KvnDataSetJournal::Open();
    ds.Append();
    F("KLUCZ").SetAsInteger(9);
    ds.Post();
    other.Delete(); // first changed by the inner step
    KvnDataSetJournal::Commit(inner);
    EXPECT_EQ(ds.RecordCount(), 6);
    EXPECT_EQ(other.RecordCount(), 4);

    KvnDataSetJournal::Rollback(outer);
    EXPECT_EQ(Column(ds, "IMIE"), QStringList({"Jan", "Anna", "Ignacy", "Jan", "Ewa"}));
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(other.RecordCount(), 5);
    EXPECT_EQ(other.ChangeCount(), 0);
}

// Rows read anew inside the transaction may show what it wrote: after the rollback they are read
// again, and the edit in progress goes on on its row when that row is found unchanged.
TEST_F(DataSetTest, RowsReadAnewInARolledBackJournalAreReadAgain) {
    ds.Next();
    ds.Edit();
    F("IMIE").SetAsString("Barbara");
    const std::vector<QVariantList> stored = ds.Rows;

    const int level = KvnDataSetJournal::Open();
    ds.Cancel();
    ds.Rows.push_back({6, "Wpisany", "Tymczasem", QVariant(), QVariant()}); // the transaction's write
    ds.Refresh();
    EXPECT_EQ(ds.RecordCount(), 6);
    ds.Rows = stored; // the database rolls back
    KvnDataSetJournal::Rollback(level);

    EXPECT_EQ(ds.RecordCount(), 5);
    EXPECT_EQ(ds.State(), KvnDataSetState::Edit);
    EXPECT_EQ(F("NAZWISKO").AsString(), "Nowak");
    EXPECT_EQ(F("IMIE").AsString(), "Barbara");

    // A new row is not put back over rows read anew: they were replaced on purpose.
    ds.Cancel();
    ds.Append();
    F("KLUCZ").SetAsInteger(7);
    const int again = KvnDataSetJournal::Open();
    ds.Close();
    ds.Open();
    KvnDataSetJournal::Rollback(again);
    EXPECT_EQ(ds.State(), KvnDataSetState::Browse);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(DataSetTest, RevertRecordUndoesOnlyTheCurrentRecord) {
    ds.Edit();
    F("IMIE").SetAsString("Janusz");
    ds.Post();
    ds.Next();
    ds.Edit();
    F("IMIE").SetAsString("Anita");
    ds.Post();
    ds.RevertRecord();
    EXPECT_EQ(F("IMIE").AsString(), "Anna");
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.First();
    EXPECT_EQ(F("IMIE").AsString(), "Janusz");
}

TEST_F(DataSetTest, WithoutLogChangesNothingIsLeftToResolve) {
    ds.SetLogChanges(false);
    ds.Edit();
    F("IMIE").SetAsString("Janusz");
    ds.Post();
    ds.Delete();
    EXPECT_EQ(ds.ChangeCount(), 0);
    EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(DataSetTest, InsertGoesBeforeTheCurrentRecordAppendToTheEnd) {
    ds.Next();
    ds.Insert();
    F("KLUCZ").SetAsInteger(10);
    EXPECT_EQ(ds.RecNo(), -1);
    EXPECT_EQ(ds.InsertPosition(), 1);
    EXPECT_EQ(ds.DisplayRecordCount(), 6);
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 2);
    ds.Append();
    F("KLUCZ").SetAsInteger(11);
    ds.Post();
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"1", "10", "2", "3", "4", "5", "11"}));
    EXPECT_EQ(ds.RecNo(), 7);
}

TEST_F(DataSetTest, EditOnAnEmptyDataSetInsertsAndRequiredFieldsAreChecked) {
    ds.EmptyDataSet();
    EXPECT_TRUE(ds.IsEmpty());
    F("NAZWISKO").SetRequired(true);
    F("NAZWISKO").SetDisplayLabel("Nazwisko");
    ds.Edit();
    EXPECT_EQ(ds.State(), KvnDataSetState::Insert);
    EXPECT_EQ(ErrorOf([&] { ds.Post(); }), "Pole 'Nazwisko' jest wymagane");
    EXPECT_EQ(ds.State(), KvnDataSetState::Insert);
    F("NAZWISKO").SetAsString("Nowy");
    ds.Post();
    EXPECT_EQ(ds.RecordCount(), 1);
}

TEST_F(DataSetTest, PolishMessagesForMisuse) {
    EXPECT_EQ(ErrorOf([&] { F("IMIE").SetAsString("x"); }), "Zbiór danych nie jest w trybie edycji");
    EXPECT_EQ(ErrorOf([&] { ds.Post(); }), "Zbiór danych nie jest w trybie edycji");
    ds.Edit();
    EXPECT_EQ(ErrorOf([&] { F("KLUCZ").SetAsString("abc"); }), "'abc' nie jest poprawną liczbą całkowitą");
    EXPECT_EQ(ErrorOf([&] { F("KWOTA").SetAsString("1.5"); }), "'1.5' nie jest poprawną liczbą");
    EXPECT_EQ(ErrorOf([&] { F("DATA").SetAsString("32-13-2020"); }), "'32-13-2020' nie jest poprawną datą");
    EXPECT_EQ(F("KLUCZ").AsInteger(), 1); // a refused value leaves the old one
    ds.Cancel();
    ds.SetReadOnly(true);
    EXPECT_EQ(ErrorOf([&] { ds.Edit(); }), "Nie można modyfikować zbioru danych tylko do odczytu");
    ds.SetReadOnly(false);
    ds.Close();
    EXPECT_EQ(ErrorOf([&] { ds.Next(); }), "Zbiór danych nie jest otwarty");
    EXPECT_TRUE(F("IMIE").IsNull());
    ds.Open();
    ds.EmptyDataSet();
    EXPECT_EQ(ErrorOf([&] { ds.Delete(); }), "Nie można wykonać tej operacji na pustym zbiorze danych");
}

TEST_F(DataSetTest, NullnessOfAPostedRowIsTheStoredValuesOwn) {
    struct Case {
        const char* field;
        std::function<void(KvnField&)> set;
        bool null;
    };
    const std::vector<Case> cases = {
        {"IMIE", [](KvnField& f) { f.SetAsString(""); }, false},
        {"IMIE", [](KvnField& f) { f.SetAsString("Zażółć"); }, false},
        {"IMIE", [](KvnField& f) { f.Clear(); }, true},
        {"DATA", [](KvnField& f) { f.SetAsString(""); }, true},
        {"KWOTA", [](KvnField& f) { f.SetAsString("0"); }, false},
        {"KWOTA", [](KvnField& f) { f.Clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ds.Edit();
        c.set(F(c.field));
        EXPECT_EQ(F(c.field).IsNull(), c.null);
        ds.Post();
        EXPECT_EQ(F(c.field).IsNull(), c.null);
        EXPECT_EQ(F(c.field).IsNull(), !F(c.field).Value().isValid());
    }
    ds.EmptyDataSet();
    EXPECT_TRUE(F("IMIE").IsNull());
}

TEST_F(DataSetTest, TextConversionsFollowTheWorkstationSettings) {
    ds.Edit();
    F("KWOTA").SetAsString("1 234,5");
    EXPECT_EQ(F("KWOTA").AsString(), "1234,5");
    EXPECT_DOUBLE_EQ(F("KWOTA").AsFloat(), 1234.5);
    F("DATA").SetAsString("2024-3-5");
    EXPECT_EQ(F("DATA").AsString(), "2024-03-05");
    F("DATA").SetAsString("");
    EXPECT_TRUE(F("DATA").IsNull());
    F("IMIE").SetAsString("");
    EXPECT_FALSE(F("IMIE").IsNull()); // an empty text stays a text, as the database keeps it
    F("KWOTA").SetDisplayFormat("### ### ##0.00 zł");
    EXPECT_EQ(F("KWOTA").DisplayText(), "1 234,50 zł");
    F("KWOTA").SetDisplayFormat("#,##0.00");
    EXPECT_EQ(F("KWOTA").DisplayText(), QString("1") + QChar(0xA0) + "234,50");
    ds.Cancel();

    const KvnFormatSettingsScope english(KvnFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(F("KWOTA").AsString(), "10.5");
}

TEST_F(DataSetTest, CurrencySumsAreExact) {
    TestDataSet money;
    money.Columns.Add("A", KvnFieldType::Currency);
    money.Columns.Add("B", KvnFieldType::Currency);
    money.Columns.Add("N", KvnFieldType::Bcd, 2);
    money.Open();
    money.Append();
    money.FieldByName("A").SetAsString("0,1");
    money.FieldByName("B").SetAsFloat(0.2);
    money.FieldByName("N").SetAsString("0,305");
    money.Post();
    const KvnCurrency sum = money.FieldByName("A").AsCurrency() + money.FieldByName("B").AsCurrency();
    EXPECT_EQ(sum, *KvnCurrency::Parse(QStringLiteral("0.30")));
    EXPECT_EQ(sum.ToString(QLatin1Char(',')), "0,3");
    EXPECT_NE(0.1 + 0.2, 0.3); // what the doubles would have given
    EXPECT_EQ(money.FieldByName("N").AsString(), "0,31");
    EXPECT_EQ(money.FieldByName("N").AsCurrency().Units(), 3100);
    double total = 0;
    for (int i = 0; i < 10; ++i)
        total += 0.1;
    money.Edit();
    money.FieldByName("A").SetAsFloat(total);
    EXPECT_EQ(money.FieldByName("A").AsCurrency(), KvnCurrency::FromInteger(1));
    money.Cancel();
}

TEST_F(DataSetTest, BookmarksSurviveSortingAndFiltering) {
    ds.Locate("NAZWISKO", "Nowak");
    const KvnBookmark nowak = ds.GetBookmark();
    ds.SetIndexFieldNames("NAZWISKO");
    EXPECT_EQ(F("NAZWISKO").AsString(), "Nowak"); // the cursor stays on its record
    ds.First();
    ASSERT_TRUE(ds.BookmarkValid(nowak));
    ds.GotoBookmark(nowak);
    EXPECT_EQ(F("KLUCZ").AsInteger(), 2);

    ds.OnFilterRecord = [](KvnDataSet& d, bool& accept) {
        accept = d.FieldByName("IMIE").AsString() == "Jan";
    };
    ds.SetFiltered(true);
    EXPECT_FALSE(ds.BookmarkValid(nowak));
    EXPECT_EQ(ErrorOf([&] { ds.GotoBookmark(nowak); }), "Nie znaleziono rekordu");
    ds.SetFiltered(false);
    ds.GotoBookmark(nowak);
    EXPECT_EQ(F("KLUCZ").AsInteger(), 2);

    ds.Close();
    ds.Open();
    EXPECT_FALSE(ds.BookmarkValid(nowak));
}

TEST_F(DataSetTest, LocateIgnoresCaseAndTakesBeginningsOnSeveralFields) {
    const KvnLocateOptions loose = KvnLocateOption::CaseInsensitive | KvnLocateOption::PartialKey;
    EXPECT_TRUE(ds.Locate("NAZWISKO", "KOWALC", loose));
    EXPECT_EQ(F("KLUCZ").AsInteger(), 4);
    EXPECT_TRUE(ds.Locate("nazwisko;imie", QVariantList{"kow", "ja"}, loose));
    EXPECT_EQ(F("KLUCZ").AsInteger(), 1);
    EXPECT_TRUE(ds.Locate("NAZWISKO", "łuk", loose));
    EXPECT_EQ(F("KLUCZ").AsInteger(), 3);
    EXPECT_FALSE(ds.Locate("NAZWISKO", "kowalski"));
    EXPECT_EQ(F("KLUCZ").AsInteger(), 3); // not found: the cursor stays
    EXPECT_TRUE(ds.Locate("NAZWISKO", "kowalski", KvnLocateOption::CaseInsensitive));
    EXPECT_FALSE(ds.Locate("NAZWISKO", "Kow", KvnLocateOption::CaseInsensitive));
    EXPECT_TRUE(ds.Locate("KLUCZ", "5"));
    EXPECT_EQ(F("NAZWISKO").AsString(), "Zieliński");
    EXPECT_FALSE(ds.Locate("KLUCZ", "abc"));
    EXPECT_TRUE(ds.Locate("KWOTA", QVariant()));
    EXPECT_EQ(F("KLUCZ").AsInteger(), 3);
    EXPECT_EQ(ds.Lookup("KLUCZ", 2, "IMIE").toString(), "Anna");
    EXPECT_EQ(ds.Lookup("KLUCZ", 2, "IMIE;NAZWISKO").toList(), QVariantList({"Anna", "Nowak"}));
    EXPECT_FALSE(ds.Lookup("KLUCZ", 99, "IMIE").isValid());
    EXPECT_EQ(F("KLUCZ").AsInteger(), 3); // Lookup never moves
}

TEST(DataSetSearch, SearchOnTheActiveIndexFindsWhatAFullReadFinds) {
    const KvnFormatSettingsScope settings(PolishSettings());
    TestDataSet ds;
    ds.Columns.Add("N", KvnFieldType::String, 20);
    ds.Columns.Add("K", KvnFieldType::Integer);
    // Names over a small alphabet, Polish letters and both cases, so many share beginnings.
    const QString letters = QStringLiteral("aAąĄbłŁlLzźżŻ");
    quint32 seed = 7;
    for (int i = 0; i < 3000; ++i) {
        QString name;
        const int length = 1 + int((seed = seed * 1103515245u + 12345u) >> 16) % 4;
        for (int j = 0; j < length; ++j)
            name += letters[int((seed = seed * 1103515245u + 12345u) >> 16) % letters.size()];
        ds.Rows.push_back({i % 97 == 0 ? QVariant() : QVariant(name), i % 13});
    }
    ds.Open();
    const std::vector<QString> probes = {"a", "Ą", "ł", "Łz", "lL", "ż", "bb", "zŻa", "q"};
    // The first match read record by record in the same order, as a record number (0: none).
    const auto firstByReading = [&](const std::function<bool()>& hit) {
        int recNo = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++recNo;
            if (hit())
                return recNo;
        }
        return 0;
    };
    const auto textHit = [&](const QString& probe, KvnLocateOptions options) {
        const Qt::CaseSensitivity cs =
            options.testFlag(KvnLocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString text = ds.FieldByName("N").AsString();
        return !ds.FieldByName("N").IsNull() &&
               (options.testFlag(KvnLocateOption::PartialKey) ? text.startsWith(probe, cs)
                                                              : text.compare(probe, cs) == 0);
    };
    ds.AddIndex("ND", "N", KvnIndexOption::Descending);
    for (const QString index : {"N", "ND", "N;K"}) {
        if (index == "ND")
            ds.SetIndexName(index);
        else
            ds.SetIndexFieldNames(index);
        for (const QString& probe : probes) {
            for (const KvnLocateOptions options :
                 {KvnLocateOptions(), KvnLocateOptions(KvnLocateOption::CaseInsensitive),
                  KvnLocateOptions(KvnLocateOption::PartialKey),
                  KvnLocateOption::CaseInsensitive | KvnLocateOption::PartialKey}) {
                const int expected = firstByReading([&] { return textHit(probe, options); });
                const bool found = ds.Locate("N", probe, options);
                EXPECT_EQ(found ? ds.RecNo() : 0, expected)
                    << index.toStdString() << " " << probe.toStdString() << " " << int(options);
                const int expectedBoth = firstByReading(
                    [&] { return textHit(probe, options) && ds.FieldByName("K").AsInteger() == 3; });
                const bool foundBoth = ds.Locate("N;K", QVariantList{probe, 3}, options);
                EXPECT_EQ(foundBoth ? ds.RecNo() : 0, expectedBoth)
                    << index.toStdString() << " " << probe.toStdString() << " " << int(options);
            }
        }
    }
    EXPECT_TRUE(ds.Locate("N", QVariant()));
    EXPECT_TRUE(ds.FieldByName("N").IsNull());
}

TEST_F(DataSetTest, IndexesSortStablyWithNullsFirstAndThePolishAlphabet) {
    TestDataSet names;
    names.Columns.Add("N", KvnFieldType::String, 20);
    names.Columns.Add("K", KvnFieldType::Integer);
    names.Rows = {{"Łoś", 1},    {"lis", 2},  {"Żak", 3}, {"Zięba", 4},  {QVariant(), 5},
                  {"ananas", 6}, {"Ąbel", 7}, {"Lis", 8}, {"źrebię", 9}, {"lis", 10}};
    names.Open();
    names.SetIndexFieldNames("N");
    EXPECT_EQ(Column(names, "K"), QStringList({"5", "6", "7", "2", "10", "8", "1", "4", "9", "3"}));
    names.AddIndex("NCI", "N", KvnIndexOption::CaseInsensitive);
    names.SetIndexName("NCI");
    EXPECT_EQ(Column(names, "K"), QStringList({"5", "6", "7", "2", "8", "10", "1", "4", "9", "3"}));
    names.AddIndex("ND", "N", KvnIndexOption::Descending);
    names.SetIndexName("ND");
    EXPECT_EQ(Column(names, "K"), QStringList({"3", "9", "4", "1", "8", "2", "10", "7", "6", "5"}));
    names.AddIndex("NK", "N;K", {}, "K");
    names.SetIndexName("NK");
    EXPECT_EQ(Column(names, "K").mid(3, 3), QStringList({"10", "2", "8"}));
    names.SetIndexName(KvnDefaultOrderIndex());
    EXPECT_EQ(Column(names, "K"), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(ErrorOf([&] { names.SetIndexName("BRAK"); }), "Nie znaleziono indeksu 'BRAK'");
    EXPECT_EQ(names.IndexName(), KvnDefaultOrderIndex());
}

TEST_F(DataSetTest, PostedRecordsTakeTheirPlaceInTheActiveIndex) {
    ds.SetIndexFieldNames("NAZWISKO");
    ds.Append();
    F("KLUCZ").SetAsInteger(6);
    F("NAZWISKO").SetAsString("Mazur");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 4);
    EXPECT_EQ(F("KLUCZ").AsInteger(), 6);
    ds.First();
    ds.Edit();
    F("NAZWISKO").SetAsString("Żuk");
    ds.Post();
    EXPECT_EQ(ds.RecNo(), 6);
    EXPECT_EQ(Column(ds, "NAZWISKO"),
              QStringList({"Kowalski", "Łukasiewicz", "Mazur", "Nowak", "Zieliński", "Żuk"}));
    ds.SetIndexFieldNames("");
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"1", "2", "3", "4", "5", "6"}));
}

TEST_F(DataSetTest, FilterShowsOnlyAcceptedRecords) {
    double limit = 5;
    int calls = 0;
    ds.OnFilterRecord = [&](KvnDataSet& d, bool& accept) {
        ++calls;
        EXPECT_EQ(d.State(), KvnDataSetState::Filter);
        accept = d.FieldByName("KWOTA").AsFloat() > limit;
    };
    ds.Last();
    ds.SetFiltered(true);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(Column(ds, "KLUCZ"), QStringList({"1", "4"}));
    ds.Edit();
    F("KWOTA").SetAsFloat(1);
    ds.Post(); // no longer accepted: it leaves the view
    EXPECT_EQ(ds.RecordCount(), 1);
    limit = 0;
    ds.Refilter();
    EXPECT_EQ(ds.RecordCount(), 4);
    ds.SetFiltered(false);
    EXPECT_EQ(ds.RecordCount(), 5);
}

TEST_F(DataSetTest, CalculatedFieldsAreComputedWhenARecordIsShown) {
    TestDataSet people;
    FillPatients(people);
    people.AddField("OPIS", KvnFieldType::String, 80, KvnFieldKind::Calculated);
    people.AddField("SORT", KvnFieldType::String, 80, KvnFieldKind::InternalCalc);
    int calls = 0;
    people.OnCalcFields = [&](KvnDataSet& d) {
        ++calls;
        EXPECT_EQ(d.State(), KvnDataSetState::CalcFields);
        const QString text = d.FieldByName("IMIE").AsString() + " " + d.FieldByName("NAZWISKO").AsString();
        d.FieldByName("OPIS").SetAsString(text);
        d.FieldByName("SORT").SetAsString(d.FieldByName("IMIE").AsString());
    };
    people.Open();
    EXPECT_EQ(people.FieldCount(), 7); // five columns, then the two calculated fields
    EXPECT_EQ(calls, 5);               // the internally calculated values of every row
    calls = 0;
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "Jan Kowalski");
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "Jan Kowalski");
    EXPECT_EQ(calls, 1);
    people.Next();
    people.Prior();
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "Jan Kowalski");
    EXPECT_EQ(calls, 2); // shown again after moving: computed again
    people.Edit();
    people.FieldByName("IMIE").SetAsString("Adam");
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "Adam Kowalski");
    EXPECT_EQ(people.State(), KvnDataSetState::Edit);
    people.SetAutoCalcFields(false);
    people.FieldByName("IMIE").SetAsString("Piotr");
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "Adam Kowalski");
    people.SetAutoCalcFields(true);
    people.Post();
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "Piotr Kowalski");
    EXPECT_EQ(people.ChangeCount(), 1);
    people.SetIndexFieldNames("SORT;KLUCZ"); // internally calculated values are kept and sort
    EXPECT_EQ(Column(people, "KLUCZ"), QStringList({"2", "5", "3", "4", "1"}));
    EXPECT_THROW(people.SetIndexFieldNames("OPIS"), EKvnError);
    EXPECT_TRUE(people.Locate("OPIS", "Ewa Z", KvnLocateOption::PartialKey));
    EXPECT_EQ(people.FieldByName("KLUCZ").AsInteger(), 5);
}

// A calculated field takes another field's value as it is kept: a date-time read back equal to
// the column's (a null stays null), an amount exact to the fourth place, and where the types
// differ, converted as a value set in code would be; while editing, from the edit buffer.
TEST_F(DataSetTest, CalculatedFieldsTakeValuesOfTheRowAsKept) {
    TestDataSet rows;
    rows.Columns.Add("KLUCZ", KvnFieldType::Integer);
    rows.Columns.Add("DATA", KvnFieldType::DateTime);
    rows.Columns.Add("KWOTA", KvnFieldType::Currency);
    const QDateTime moment(QDate(2026, 3, 28), QTime(14, 30, 15, 250));
    rows.Rows = {{1, moment, QString("12,3456")}, {2, QVariant(), QVariant()}};
    const struct {
        const char* cel;
        KvnFieldType typ;
        const char* zrodlo;
    } pola[] = {{"C_DATA", KvnFieldType::DateTime, "DATA"},
                {"C_KWOTA", KvnFieldType::Currency, "KWOTA"},
                {"C_TEKST", KvnFieldType::String, "KWOTA"},
                {"C_DZIEN", KvnFieldType::Date, "DATA"}};
    for (const auto& p : pola)
        rows.AddField(p.cel, p.typ, p.typ == KvnFieldType::String ? 20 : 0, KvnFieldKind::Calculated);
    rows.OnCalcFields = [&](KvnDataSet& d) {
        for (const auto& p : pola)
            d.FieldByName(p.cel).AssignValue(d.FieldByName(p.zrodlo));
    };
    rows.Open();
    const auto f = [&](const char* name) -> KvnField& { return rows.FieldByName(QString::fromLatin1(name)); };
    EXPECT_EQ(f("C_DATA").AsDateTime(), moment);
    EXPECT_EQ(f("C_DATA").Value(), QVariant(moment));
    EXPECT_FALSE(f("C_DATA").IsNull());
    EXPECT_EQ(f("C_KWOTA").AsCurrency(), KvnCurrency::FromScaled(123456, 4));
    EXPECT_EQ(f("C_TEKST").AsString(), "12,3456");
    EXPECT_EQ(f("C_DZIEN").AsDateTime(), QDate(2026, 3, 28).startOfDay());
    rows.Next();
    for (const auto& p : pola)
        EXPECT_TRUE(f(p.cel).IsNull()) << p.cel;
    EXPECT_FALSE(f("C_DATA").AsDateTime().isValid());
    rows.Edit();
    f("DATA").SetAsDateTime(moment.addDays(1));
    EXPECT_EQ(f("C_DATA").AsDateTime(), moment.addDays(1));
    rows.Cancel();
    EXPECT_TRUE(f("C_DATA").IsNull());
}

// Opened again on the same columns a dataset keeps its fields as they were (a field found once
// stays valid); other columns, or a field given another size, bind the fields anew.
TEST_F(DataSetTest, ReopeningOnTheSameColumnsKeepsTheFields) {
    TestDataSet rows;
    rows.Columns.Add("KLUCZ", KvnFieldType::Integer);
    rows.Columns.Add("NAZWA", KvnFieldType::String, 10);
    rows.Rows = {{1, "Jeden"}};
    rows.Open();
    KvnField* klucz = &rows.FieldByName("KLUCZ");
    const quint64 version = rows.FieldsVersion();
    rows.Close();
    rows.Rows = {{2, "Dwa"}, {3, "Trzy"}};
    rows.Open();
    EXPECT_EQ(&rows.FieldByName("KLUCZ"), klucz);
    EXPECT_EQ(rows.FieldsVersion(), version);
    EXPECT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(klucz->AsInteger(), 2);
    EXPECT_EQ(rows.FieldByName("NAZWA").AsString(), "Dwa");
    rows.Close();
    rows.Columns = {};
    rows.Columns.Add("KLUCZ", KvnFieldType::String, 5);
    rows.Columns.Add("NAZWA", KvnFieldType::String, 10);
    rows.Rows = {{"A1", "Jeden"}};
    rows.Open();
    EXPECT_NE(rows.FieldsVersion(), version);
    EXPECT_EQ(rows.FieldByName("KLUCZ").DataType(), KvnFieldType::String);
    EXPECT_EQ(rows.FieldByName("KLUCZ").AsString(), "A1");

    TestDataSet kwoty;
    kwoty.Columns.Add("KWOTA", KvnFieldType::Bcd, 2);
    kwoty.Rows = {{1.25}};
    KvnField* kwota = kwoty.AddField("KWOTA", KvnFieldType::Bcd, 1);
    kwoty.Open();
    EXPECT_EQ(kwota->AsCurrency(), KvnCurrency::FromScaled(13, 1));
    kwoty.Close();
    kwota->SetSize(3);
    kwoty.Open();
    EXPECT_EQ(kwota->AsCurrency(), KvnCurrency::FromScaled(125, 2));
}

TEST_F(DataSetTest, PeekReadsAnotherRecordWithoutMoving) {
    TestDataSet people;
    FillPatients(people);
    people.AddField("OPIS", KvnFieldType::String, 80, KvnFieldKind::Calculated);
    people.OnCalcFields = [](KvnDataSet& d) {
        d.FieldByName("OPIS").SetAsString(d.FieldByName("NAZWISKO").AsString().toUpper());
    };
    people.Open();
    QStringList log;
    RecordEvents(people, log);
    {
        const KvnRecordPeek peek(people, 2);
        EXPECT_EQ(people.FieldByName("OPIS").AsString(), "ŁUKASIEWICZ");
        EXPECT_THROW(people.FieldByName("IMIE").SetAsString("x"), EKvnError);
    }
    EXPECT_EQ(people.FieldByName("OPIS").AsString(), "KOWALSKI");
    people.Edit();
    people.FieldByName("NAZWISKO").SetAsString("Kos");
    {
        const KvnRecordPeek peek(people, 0);
        EXPECT_EQ(people.FieldByName("OPIS").AsString(), "KOS"); // the record as being edited
    }
    EXPECT_EQ(log, QStringList({"BeforeEdit", "AfterEdit"}));
}

// Under a reuse a row looked at again keeps what its calculation gave; looking at another row,
// any change told by the dataset (a post, a reload) and the end of the reuse compute it anew.
TEST_F(DataSetTest, PeekReuseComputesARowOnceUntilTheDataSetChanges) {
    TestDataSet people;
    FillPatients(people);
    people.AddField("OPIS", KvnFieldType::String, 80, KvnFieldKind::Calculated);
    int runs = 0;
    people.OnCalcFields = [&runs](KvnDataSet& d) {
        ++runs;
        d.FieldByName("OPIS").SetAsString(d.FieldByName("NAZWISKO").AsString().toUpper());
    };
    people.Open();
    const auto opis = [&](int row) {
        const KvnRecordPeek peek(people, row);
        return people.FieldByName("OPIS").AsString();
    };
    {
        const KvnRecordPeek::Reuse reuse(people);
        runs = 0;
        EXPECT_EQ(opis(2), "ŁUKASIEWICZ");
        EXPECT_EQ(opis(2), "ŁUKASIEWICZ");
        EXPECT_EQ(runs, 1) << "the same row again";
        opis(3);
        opis(3);
        EXPECT_EQ(opis(2), "ŁUKASIEWICZ");
        EXPECT_EQ(runs, 3) << "another row between";

        // A change of the row, posted while the reuse lives, shows at the next look.
        people.MoveBy(2 - people.DisplayPosition());
        people.Edit();
        people.FieldByName("NAZWISKO").SetAsString("Kos");
        people.Post();
        people.First();
        EXPECT_EQ(opis(2), "KOS");
        people.MoveBy(2);
        people.Edit();
        people.FieldByName("NAZWISKO").SetAsString("Łukasiewicz");
        people.Post();
        people.First();
        EXPECT_EQ(opis(2), "ŁUKASIEWICZ");
        // Reopened: the rows are new.
        people.Close();
        people.Open();
        runs = 0;
        opis(2);
        EXPECT_EQ(runs, 1);
    }
    runs = 0;
    opis(2);
    opis(2);
    EXPECT_EQ(runs, 2) << "without a reuse every look computes";
}

TEST_F(DataSetTest, LookupFieldsReadAnotherDataSet) {
    TestDataSet wards;
    wards.Columns.Add("KOD", KvnFieldType::Integer);
    wards.Columns.Add("NAZWA", KvnFieldType::String, 30);
    wards.Rows = {{1, "Chirurgia"}, {4, "Pediatria"}};
    wards.Open();
    TestDataSet stays;
    FillPatients(stays);
    KvnField* ward = stays.AddField("ODDZIAL", KvnFieldType::String, 30, KvnFieldKind::Lookup);
    ward->SetLookupDataSet(&wards);
    ward->SetKeyFields("KLUCZ");
    ward->SetLookupKeyFields("KOD");
    ward->SetLookupResultField("NAZWA");
    stays.Open();
    EXPECT_EQ(Column(stays, "ODDZIAL"),
              QStringList({"Chirurgia", "<null>", "<null>", "Pediatria", "<null>"}));
}

TEST(DataSetStructure, CreateDataSetFromPersistentFieldsAndKeepsDynamicFieldsAcrossReopening) {
    KvnDataSet memory;
    memory.AddField("KOD", KvnFieldType::String, 10)->SetDisplayLabel("Kod");
    memory.AddField("ILE", KvnFieldType::Integer);
    memory.CreateDataSet();
    EXPECT_EQ(memory.FieldDefs().Count(), 2);
    memory.Append();
    memory.FieldByName("KOD").SetAsString("A1");
    memory.Post();
    EXPECT_EQ(memory.RecordCount(), 1);
    EXPECT_THROW(memory.AddField("X", KvnFieldType::Integer), EKvnError);

    KvnDataSet defined;
    defined.FieldDefs().Add("KOD", KvnFieldType::String, 10, true);
    defined.CreateDataSet();
    ASSERT_EQ(defined.FieldCount(), 1);
    EXPECT_TRUE(defined.Field(0)->Required());
    EXPECT_TRUE(defined.Field(0)->IsDynamic());

    TestDataSet fetched;
    FillPatients(fetched);
    fetched.Open();
    KvnField* name = &fetched.FieldByName("NAZWISKO");
    fetched.Close();
    fetched.Open();
    EXPECT_EQ(&fetched.FieldByName("NAZWISKO"), name);
    fetched.Close();
    fetched.Columns[1].Size = 60;
    fetched.Open();
    EXPECT_EQ(fetched.FieldByName("NAZWISKO").Size(), 60);
}

namespace {

// A dataset that keeps '#' in the database for 'Ł', to show where the translation step runs.
class TranslatingDataSet : public TestDataSet {
protected:
    bool TranslatesText() const override { return true; }
    void TranslateText(QChar* text, qsizetype length, bool toOem) const override {
        for (qsizetype i = 0; i < length; ++i) {
            if (!toOem && text[i] == QLatin1Char('#'))
                text[i] = QChar(0x141);
            else if (toOem && text[i] == QChar(0x141))
                text[i] = QLatin1Char('#');
        }
    }
};

} // namespace

TEST(DataSetTranslation, TextsAreTranslatedOnLoadingAndForTheDatabaseOnly) {
    TranslatingDataSet ds;
    ds.Columns.Add("N", KvnFieldType::String, 20);
    ds.Rows = {{"#ódź"}};
    ds.Open();
    EXPECT_EQ(ds.FieldByName("N").AsString(), "Łódź");
    ds.Edit();
    ds.FieldByName("N").SetAsString("Łask");
    ds.Post();
    const auto changes = ds.Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(ds.ChangeValue(changes[0].Row, ds.FieldByName("N"), true).toString(), "#ask");
    EXPECT_EQ(ds.ChangeOldValue(changes[0].Row, ds.FieldByName("N"), true).toString(), "#ódź");
    EXPECT_EQ(ds.ChangeValue(changes[0].Row, ds.FieldByName("N")).toString(), "Łask");
}

TEST_F(DataSetTest, ValidateAndChangeHandlersOfFields) {
    QStringList log;
    F("IMIE").OnValidate = [&](KvnField& f) {
        log << "validate " + f.AsString();
        if (f.AsString().isEmpty())
            throw EKvnError("Imię nie może być puste");
    };
    F("IMIE").OnChange = [&](KvnField& f) { log << "change " + f.AsString(); };
    ds.Edit();
    F("IMIE").SetAsString("Olaf");
    EXPECT_THROW(F("IMIE").SetAsString(""), EKvnError);
    EXPECT_EQ(F("IMIE").AsString(), "Olaf");
    EXPECT_EQ(log, QStringList({"validate Olaf", "change Olaf", "validate "}));
}

TEST_F(DataSetTest, ApplyUpdatesWithoutAProviderRefusesToLoseChanges) {
    EXPECT_EQ(ds.ApplyUpdates(0), 0);
    ds.Edit();
    F("IMIE").SetAsString("Olaf");
    EXPECT_THROW(ds.ApplyUpdates(0), EKvnError);
    EXPECT_EQ(ds.ChangeCount(), 1);
    KvnReconcileAction seen = KvnReconcileAction::Skip;
    ds.OnReconcileError = [&](KvnDataSet&, const EKvnError& error, KvnUpdateKind kind,
                              KvnReconcileAction& action) {
        EXPECT_EQ(error.Message(), "konflikt");
        EXPECT_EQ(kind, KvnUpdateKind::Modify);
        action = KvnReconcileAction::Cancel;
        seen = action;
    };
    EXPECT_EQ(ds.ReconcileError(EKvnError("konflikt"), KvnUpdateKind::Modify), KvnReconcileAction::Cancel);
    EXPECT_EQ(seen, KvnReconcileAction::Cancel);
}

// A wide table's columns are found by name without regard to case, the first of a repeated name,
// whether added before or after the first look-up, and none after the definitions are cleared.
TEST(FieldDefs, WideTablesFindColumnsAsNarrowOnesDo) {
    KvnFieldDefs defs;
    for (int i = 0; i < 20; ++i)
        defs.Add(QStringLiteral("Kolumna%1").arg(i), KvnFieldType::Integer);
    defs.Add(QStringLiteral("ŻÓŁW"), KvnFieldType::String, 10);
    defs.Add(QStringLiteral("KOLUMNA3"), KvnFieldType::String, 10);
    const struct {
        const char* name;
        int index;
    } cases[] = {{"KOLUMNA0", 0}, {"kolumna19", 19}, {"Kolumna3", 3}, {"żółw", 20}, {"Brak", -1}, {"", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(defs.IndexOf(QString::fromUtf8(c.name)), c.index) << c.name;
    defs.Add(QStringLiteral("Nowa"), KvnFieldType::Integer);
    EXPECT_EQ(defs.IndexOf(QStringLiteral("NOWA")), 22);
    defs.Add(QStringLiteral("kolumna3"), KvnFieldType::Integer);
    EXPECT_EQ(defs.IndexOf(QStringLiteral("Kolumna3")), 3);
    EXPECT_EQ(defs.Count(), 24);
    defs[22].Name = QStringLiteral("Inna");
    EXPECT_EQ(defs.IndexOf(QStringLiteral("NOWA")), -1);
    EXPECT_EQ(defs.IndexOf(QStringLiteral("inna")), 22);
    defs.Clear();
    EXPECT_EQ(defs.IndexOf(QStringLiteral("Kolumna0")), -1);
    defs.Add(QStringLiteral("Kolumna0"), KvnFieldType::Integer);
    EXPECT_EQ(defs.IndexOf(QStringLiteral("KOLUMNA0")), 0);
}

// A wide dataset finds its fields by a hash of their names: it must find exactly what a walk
// over the names finds, in any letter case, and follow every change of the fields.
TEST(DataSetWideTest, FieldsOfAWideDatasetAreFoundByNameThroughEveryChange) {
    TestDataSet ds;
    for (int i = 0; i < 40; ++i)
        ds.Columns.Add(QStringLiteral("KOLUMNA_%1").arg(i), KvnFieldType::Integer);
    ds.Columns.Add(QStringLiteral("ŻÓŁĆ"), KvnFieldType::String, 10);
    ds.Rows = {QVariantList(41, 7)};
    ds.Rows[0][40] = QStringLiteral("tekst");
    ds.Open();
    ASSERT_EQ(ds.FieldCount(), 41);
    EXPECT_EQ(ds.FindField(QStringLiteral("kolumna_17")), ds.Field(17));
    EXPECT_EQ(ds.FindField(QStringLiteral("Kolumna_39")), ds.Field(39));
    EXPECT_EQ(ds.FindField(QStringLiteral("żółć")), ds.Field(40));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("żÓłĆ")).AsString(), "tekst");
    EXPECT_EQ(ds.FindField(QStringLiteral("KOLUMNA_40")), nullptr);
    EXPECT_EQ(ds.FindField(QStringLiteral("KOLUMNA_1 ")), nullptr);
    EXPECT_EQ(ds.FindField(QString()), nullptr);
    EXPECT_EQ(ds.FieldDefs().IndexOf(QStringLiteral("kolumna_23")), 23);
    EXPECT_EQ(ds.FieldDefs().IndexOf(QStringLiteral("brak")), -1);

    ds.Close();
    KvnField* renamed = ds.Field(5);
    renamed->SetFieldName(QStringLiteral("NOWA_NAZWA"));
    EXPECT_EQ(ds.FindField(QStringLiteral("nowa_nazwa")), renamed);
    EXPECT_EQ(ds.FindField(QStringLiteral("KOLUMNA_5")), nullptr);
    const std::unique_ptr<KvnField> detached = ds.DetachField(ds.Field(10));
    EXPECT_EQ(ds.FindField(QStringLiteral("KOLUMNA_10")), nullptr);
    EXPECT_EQ(ds.FindField(QStringLiteral("KOLUMNA_11")), ds.Field(10));
    KvnField* added =
        ds.AddField(QStringLiteral("Dodane"), KvnFieldType::Integer, 0, KvnFieldKind::Calculated);
    EXPECT_EQ(ds.FindField(QStringLiteral("DODANE")), added);
    ds.ClearFields();
    EXPECT_EQ(ds.FindField(QStringLiteral("KOLUMNA_11")), nullptr);
    ds.FieldDefs().Clear();
    EXPECT_EQ(ds.FieldDefs().IndexOf(QStringLiteral("KOLUMNA_23")), -1);
}
