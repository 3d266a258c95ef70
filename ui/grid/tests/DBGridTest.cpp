#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnParamList.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/core/KvnPolishLocale.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "ui/grid/KvnDBGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Person {
    qint64 key;
    const char* surname;
    const char* name;
    int count;
    double amount;
};

// A client dataset of a few people with a calculated column that names its sources (PELNE) and
// one that does not (OPIS); the grid shows every field.
class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataSet.KvnCalcMode = kvncmStandard;
        dataSet.AddField("KLUCZ", KvnFieldType::LargeInt);
        dataSet.AddField("NAZWISKO", KvnFieldType::String, 40);
        dataSet.AddField("IMIE", KvnFieldType::String, 30);
        dataSet.AddField("ILOSC", KvnFieldType::Integer);
        dataSet.AddField("KWOTA", KvnFieldType::Float);
        dataSet.AddField("PELNE", KvnFieldType::String, 80, KvnFieldKind::Calculated);
        dataSet.AddField("OPIS", KvnFieldType::String, 80, KvnFieldKind::Calculated);
        dataSet.SetKvnCalcDependency({"PELNE=NAZWISKO;IMIE"});
        dataSet.OnCalcFields = [](KvnDataSet& ds) {
            const QString full =
                ds.FieldByName("NAZWISKO").AsString() + u' ' + ds.FieldByName("IMIE").AsString();
            ds.FieldByName("PELNE").SetAsString(full);
            ds.FieldByName("OPIS").SetAsString(full.toUpper());
        };
        dataSet.CreateDataSet();
        source.SetDataSet(&dataSet);
        grid.SetDataSource(&source);
        grid.resize(600, 300);
    }

    void Load(std::initializer_list<Person> people) {
        for (const Person& p : people) {
            dataSet.Append();
            dataSet.FieldByName("KLUCZ").SetAsLargeInt(p.key);
            dataSet.FieldByName("NAZWISKO").SetAsString(QString::fromUtf8(p.surname));
            dataSet.FieldByName("IMIE").SetAsString(QString::fromUtf8(p.name));
            dataSet.FieldByName("ILOSC").SetAsInteger(p.count);
            dataSet.FieldByName("KWOTA").SetAsFloat(p.amount);
            dataSet.Post();
        }
        dataSet.MergeChangeLog();
        dataSet.First();
    }

    void LoadPeople() {
        Load({{1, "Nowak", "Anna", 2000000000, 1234.5},
              {2, "Kowalski", "Jan", 2000000000, 0.25},
              {3, "Kowalska", "Zofia", 2000000000, 1000000}});
    }

    void ClickTitle(const char* fieldName) {
        QHeaderView* header = grid.horizontalHeader();
        const int logical = grid.ColumnIndex(grid.ColumnByFieldName(fieldName));
        const QPoint point(header->sectionViewportPosition(logical) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, point);
    }

    QStringList Surnames() {
        QStringList names;
        for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
            names << dataSet.FieldByName("NAZWISKO").AsString();
        return names;
    }

    TKvnClientDataSet dataSet;
    KvnDataSource source;
    TKvnDBGrid grid;
};

} // namespace

TEST_F(GridFixture, TitleClicksToggleTheOrderButNotRightAfterADrag) {
    LoadPeople();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_EQ(grid.ColumnCount(), 7);

    // Dragging a title moves the column and does not sort; a click the view might raise at the
    // end of the drag is ignored, and the next click sorts.
    int moves = 0;
    grid.OnColumnMoved = [&](TKvnDBGrid&, int, int) { ++moves; };
    QHeaderView* header = grid.horizontalHeader();
    const int surname = grid.ColumnIndex(grid.ColumnByFieldName("NAZWISKO"));
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(surname) + 5, y));
    for (int x = header->sectionViewportPosition(surname) + 10; x < header->sectionViewportPosition(4) + 20;
         x += 10)
        QTest::mouseMove(header->viewport(), QPoint(x, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(4) + 20, y));
    EXPECT_EQ(moves, 1);
    EXPECT_NE(header->visualIndex(surname), surname);
    EXPECT_FALSE(dataSet.KvnIsSort());
    grid.TitleClick(grid.ColumnByFieldName("NAZWISKO"));
    EXPECT_FALSE(dataSet.KvnIsSort());
    EXPECT_EQ(grid.SortServicedColumn(), nullptr);

    ClickTitle("NAZWISKO");
    EXPECT_EQ(dataSet.KvnSortOrder(), "ASC");
    EXPECT_EQ(grid.SortServicedColumn(), grid.ColumnByFieldName("NAZWISKO"));
    EXPECT_EQ(Surnames(), QStringList({"Kowalska", "Kowalski", "Nowak"}));
    ClickTitle("NAZWISKO");
    EXPECT_EQ(dataSet.KvnSortOrder(), "DESC");
    EXPECT_EQ(Surnames(), QStringList({"Nowak", "Kowalski", "Kowalska"}));
    ClickTitle("NAZWISKO");
    EXPECT_EQ(dataSet.KvnSortOrder(), "ASC");
    EXPECT_EQ(Surnames(), QStringList({"Kowalska", "Kowalski", "Nowak"}));

    // Another column starts ascending; a calculated column with named sources sorts by them.
    ClickTitle("IMIE");
    EXPECT_EQ(dataSet.KvnSortOrder(), "ASC");
    EXPECT_EQ(Surnames(), QStringList({"Nowak", "Kowalski", "Kowalska"}));
    ClickTitle("PELNE");
    EXPECT_EQ(dataSet.KvnSortFields(), "NAZWISKO;IMIE");
    EXPECT_EQ(Surnames(), QStringList({"Kowalska", "Kowalski", "Nowak"}));

    // The window's own handler takes the click instead of the sort.
    TKvnGridColumn* clicked = nullptr;
    grid.OnTitleClick = [&](TKvnDBGrid&, TKvnGridColumn* column) { clicked = column; };
    ClickTitle("KWOTA");
    EXPECT_EQ(clicked, grid.ColumnByFieldName("KWOTA"));
    EXPECT_EQ(dataSet.KvnSortFields(), "NAZWISKO;IMIE");

    grid.UnSort();
    EXPECT_FALSE(dataSet.KvnIsSort());
    EXPECT_EQ(grid.SortServicedColumn(), nullptr);
    EXPECT_EQ(Surnames(), QStringList({"Nowak", "Kowalski", "Kowalska"}));
}

TEST_F(GridFixture, CalculatedColumnWithoutSourcesOffersNothing) {
    LoadPeople();
    TKvnGridColumn* opis = grid.ColumnByFieldName("opis");
    ASSERT_NE(opis, nullptr);
    EXPECT_EQ(grid.ColumnDataFields(opis), "");
    EXPECT_FALSE(grid.CanSort(opis));
    EXPECT_FALSE(grid.CanSeekData(opis));
    EXPECT_FALSE(grid.SeekData(opis, "NOWAK"));
    QStringList values{"x"};
    grid.CreateFilterData(opis, values);
    EXPECT_EQ(values, QStringList({"x"}));
    grid.TitleClick(opis);
    EXPECT_FALSE(dataSet.KvnIsSort());

    // An integer column seeks on its own field only; a float column not at all.
    EXPECT_TRUE(grid.CanSeekData(grid.ColumnByFieldName("KLUCZ")));
    EXPECT_FALSE(grid.CanSeekData(grid.ColumnByFieldName("KWOTA")));
    EXPECT_TRUE(grid.CanSeekData(grid.ColumnByFieldName("PELNE")));
}

TEST_F(GridFixture, SeekTakesOneWordPerFieldAndStopsAtADoubleBlank) {
    LoadPeople();
    TKvnGridColumn* full = grid.ColumnByFieldName("PELNE");
    struct Case {
        const char* text;
        bool found;
        qint64 key;
    };
    const Case cases[] = {
        {"kowals zof", true, 3},    // one word per field, case ignored, prefixes
        {"Kowals  Zofia", true, 2}, // the double blank ends the words: only the surname counts
        {"  nowak  ", true, 1},
        {"nowak jan", false, 1}, // not found: the cursor stays
        {"", false, 1},
    };
    for (const Case& c : cases) {
        dataSet.First();
        EXPECT_EQ(grid.SeekData(full, c.text), c.found) << c.text;
        EXPECT_EQ(dataSet.FieldByName("KLUCZ").AsLargeInt(), c.key) << c.text;
    }
    // Words beyond the fields join the last one.
    Load({{4, "Nowak", "Anna Maria", 1, 1}});
    EXPECT_TRUE(grid.SeekData(full, "nowak anna ma"));
    EXPECT_EQ(dataSet.FieldByName("KLUCZ").AsLargeInt(), 4);
}

TEST_F(GridFixture, SumsOfTextIntegerAndFloatColumns) {
    const KvnFormatSettingsScope polish(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    // An empty dataset sums to zero.
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("ILOSC")), "0  [pozycji : 0]");
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("KWOTA")), "0,00  [pozycji : 0]");
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("NAZWISKO")), "  [pozycji : 0]");

    LoadPeople();
    Load({{5000000000, "Zieliński", "Piotr", 2000000000, 0.0001}});
    dataSet.SetRecNo(2);
    // Four times two milliard is past 32 bits; large keys add up without wrapping as well.
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("ILOSC")), "8000000000  [pozycji : 4]");
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("KLUCZ")), "5000000006  [pozycji : 4]");
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("KWOTA")), "1 001 234,7501  [pozycji : 4]");
    EXPECT_EQ(grid.SumColumn(grid.ColumnByFieldName("NAZWISKO")), "  [pozycji : 4]");
    EXPECT_EQ(dataSet.RecNo(), 2);
}

TEST_F(GridFixture, FilterByDistinctValues) {
    Load({{1, "Nowak", "Anna", 1, 1}, {2, "Kowal", "Jan", 1, 1}, {3, "Nowak", "Ewa", 1, 1}});
    TKvnGridColumn* surname = grid.ColumnByFieldName("NAZWISKO");
    QStringList values;
    grid.CreateFilterData(surname, values);
    ASSERT_EQ(values.size(), 2);
    EXPECT_TRUE(values.at(1).startsWith("|Nowak|")) << values.join(" / ").toStdString();
    grid.ApplyFilterData(surname, values, values.at(1), "Nowak");
    EXPECT_EQ(grid.FilterServicedColumn(), surname);
    EXPECT_EQ(dataSet.RecordCount(), 2);
    EXPECT_EQ(grid.model()->rowCount(), 2);
    EXPECT_EQ(grid.SumColumn(surname), "  [pozycji : 2]");
    grid.CloseFilter();
    EXPECT_EQ(grid.FilterServicedColumn(), nullptr);
    EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST_F(GridFixture, EnterWalksTheCellsAndAppendsAtTheEnd) {
    LoadPeople();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.setFocus();
    dataSet.Last();
    grid.SetSelectedColumn(grid.ColumnByFieldName("OPIS"));
    QTest::keyClick(&grid, Qt::Key_Return);
    // The last column of the last record: a new record, first column.
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Insert);
    EXPECT_EQ(grid.SelectedColumn(), grid.ColumnByFieldName("KLUCZ"));
    EXPECT_EQ(grid.model()->rowCount(), 4);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(grid.SelectedColumn(), grid.ColumnByFieldName("NAZWISKO"));
    dataSet.Cancel();
    EXPECT_EQ(grid.model()->rowCount(), 3);

    // A read-only grid leaves Enter to the view.
    grid.SetReadOnly(true);
    dataSet.Last();
    grid.SetSelectedColumn(grid.ColumnByFieldName("OPIS"));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(dataSet.State(), KvnDataSetState::Browse);
}

TEST_F(GridFixture, ColumnSettingsComeBackPerUser) {
    LoadPeople();
    grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(4), 0);
    grid.horizontalHeader()->resizeSection(1, 150);
    grid.ColumnByFieldName("OPIS")->Visible = false;
    TKvnParamList settings;
    grid.SaveColumnSettings(settings, "Lista:Grid");

    TKvnDBGrid other;
    other.SetDataSource(&source);
    other.LoadColumnSettings(settings, "Lista:Grid");
    const std::vector<TKvnGridColumn*> shown = other.ShownColumns();
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown.front()->FieldName, "KWOTA");
    EXPECT_EQ(other.horizontalHeader()->sectionSize(1), 150);
    EXPECT_FALSE(other.ColumnByFieldName("OPIS")->Visible);
}

// Dates in grid cells show in the program's date picture, the same with or without a display
// format of their own (a design's "yyyy-mm-dd" keeps only its time); no date, whether null or the
// old date type's zero, shows as an empty cell.
TEST(GridDates, CellsShowOneDateFormatAndNothingForNoDate) {
    const KvnFormatSettingsScope polish(KvnPolishLocale::FormatSettings());
    KvnDataSet dataSet;
    dataSet.AddField("DATA", KvnFieldType::Date);
    dataSet.AddField("CZAS", KvnFieldType::DateTime);
    dataSet.AddField("WPIS", KvnFieldType::DateTime);
    dataSet.AddField("WYK", KvnFieldType::DateTime);
    dataSet.CreateDataSet();
    dataSet.FieldByName("CZAS").SetDisplayFormat("dd/mm/yyyy hh:nn");
    dataSet.FieldByName("WYK").SetDisplayFormat("yyyy-mm-dd hh:nn");
    struct Case {
        const char* name;
        QDateTime value;
        const char* data;
        const char* czas;
        const char* wpis;
        const char* wyk;
    };
    const Case cases[] = {
        {"null", QDateTime(), "", "", "", ""},
        {"zero date", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), "", "", "", ""},
        {"a date", QDateTime(QDate(2026, 12, 19), QTime(0, 0)), "19.12.2026", "19.12.2026 00:00",
         "19.12.2026", "19.12.2026 00:00"},
        {"a time", QDateTime(QDate(2026, 12, 19), QTime(8, 5)), "19.12.2026", "19.12.2026 08:05",
         "19.12.2026 08:05:00", "19.12.2026 08:05"},
    };
    for (const Case& c : cases) {
        dataSet.Append();
        for (const char* field : {"DATA", "CZAS", "WPIS", "WYK"})
            if (c.value.isValid())
                dataSet.FieldByName(field).SetAsDateTime(c.value);
        dataSet.Post();
    }
    KvnDataSource source;
    source.SetDataSet(&dataSet);
    TKvnDBGrid grid;
    grid.SetDataSource(&source);
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cell = [&](const char* field) {
            const int column = grid.ColumnIndex(grid.ColumnByFieldName(field));
            return grid.model()->index(row, column).data(Qt::DisplayRole).toString();
        };
        EXPECT_EQ(cell("DATA"), QString::fromUtf8(c.data));
        EXPECT_EQ(cell("CZAS"), QString::fromUtf8(c.czas));
        EXPECT_EQ(cell("WPIS"), QString::fromUtf8(c.wpis));
        EXPECT_EQ(cell("WYK"), QString::fromUtf8(c.wyk));
        ++row;
    }
}

// A logical field reads "Tak" or "Nie" in its cell, never the value's English name; a short value
// (a code, a symbol) widens its column to be read whole, while a long text keeps the width given.
TEST(GridValues, LogicalFieldsReadTakNieAndShortValuesAreNeverCut) {
    KvnDataSet dataSet;
    dataSet.AddField("PODAC", KvnFieldType::Boolean);
    dataSet.AddField("SYMBOL", KvnFieldType::String, 16);
    dataSet.AddField("OPIS", KvnFieldType::String, 200);
    dataSet.CreateDataSet();
    const QString opis =
        QStringLiteral("Świadczenie rozliczane w trybie hospitalizacji planowej na oddziale");
    const struct {
        QVariant podac;
        const char* symbol;
    } rows[] = {{true, "5.51.01.0001005"}, {false, "5.52.01.0001"}, {QVariant(), ""}};
    for (const auto& r : rows) {
        dataSet.Append();
        if (r.podac.isValid())
            dataSet.FieldByName("PODAC").SetAsBoolean(r.podac.toBool());
        dataSet.FieldByName("SYMBOL").SetAsString(QString::fromLatin1(r.symbol));
        dataSet.FieldByName("OPIS").SetAsString(opis);
        dataSet.Post();
    }
    KvnDataSource source;
    source.SetDataSet(&dataSet);
    TKvnDBGrid grid;
    grid.AddColumn("PODAC", "Podać");
    grid.AddColumn("SYMBOL", "Symbol")->Width = 20;
    grid.AddColumn("OPIS", "Opis")->Width = 60;
    grid.ColumnsChanged();
    grid.SetDataSource(&source);
    const QAbstractItemModel& model = *grid.model();
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Tak"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Nie"));
    EXPECT_EQ(model.index(2, 0).data().toString(), QString()) << "no value, no word";
    QHeaderView* header = grid.horizontalHeader();
    EXPECT_GE(header->sectionSize(1),
              grid.fontMetrics().horizontalAdvance(QStringLiteral("5.51.01.0001005")));
    EXPECT_EQ(header->sectionSize(2), std::max(60, header->sectionSizeHint(2))) << "a long text may be cut";
}

// Titles come with the accelerator markers of their designs and widths that were set for
// another font: the grid shows them whole and plain.
TEST_F(GridFixture, TitlesShowWithoutAcceleratorsAndAreNeverCut) {
    const struct {
        const char* field;
        const char* title;
        int width;
        const char* shown;
    } columns[] = {
        {"NAZWISKO", "&Nazwisko", 0, "Nazwisko"},
        {"IMIE", "Imię i drugie imię pacjenta w dokumentach", 20,
         "Imię i drugie imię pacjenta w dokumentach"},
        {"ILOSC", "Ilość && cena", 0, "Ilość & cena"},
        // A column given no title shows none: a field's name is no caption.
        {"KWOTA", "", 300, ""},
    };
    for (const auto& c : columns)
        grid.AddColumn(QString::fromLatin1(c.field), QString::fromUtf8(c.title))->Width = c.width;
    grid.ColumnsChanged();
    QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        SCOPED_TRACE(columns[i].field);
        const QString shown = grid.model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_EQ(shown, QString::fromUtf8(columns[i].shown));
        EXPECT_GE(header->sectionSize(i), header->fontMetrics().horizontalAdvance(shown));
    }
    EXPECT_EQ(header->sectionSize(3), 300) << "a wide enough width stays";
}

// A column's pick list offers its values in the cell's editor, which takes a value not listed
// too; its colour is the background of its cells, and a column without one keeps the grid's.
TEST_F(GridFixture, PickListEditsInAComboBoxAndColourPaintsTheCells) {
    LoadPeople();
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    TKvnGridColumn* imie = grid.ColumnByFieldName("IMIE");
    imie->PickList = {u"Anna"_qs, u"Ewa"_qs};
    imie->Color = QColor(Qt::yellow);
    const int column = grid.ColumnIndex(imie);
    EXPECT_EQ(grid.model()->index(1, column).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(grid.model()->index(1, 0).data(Qt::BackgroundRole).isValid());

    dataSet.First();
    grid.setCurrentIndex(grid.model()->index(0, column));
    grid.edit(grid.currentIndex());
    auto* box = grid.findChild<QComboBox*>(QStringLiteral("PickList"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), u"Ewa");
    EXPECT_EQ(box->currentText(), u"Anna");
    box->setCurrentText(u"Zenon"_qs);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dataSet.FieldByName("IMIE").AsString(), u"Zenon");

    // Without a list the plain editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid.setCurrentIndex(grid.model()->index(0, grid.ColumnIndex(grid.ColumnByFieldName("NAZWISKO"))));
    grid.edit(grid.currentIndex());
    EXPECT_EQ(grid.findChildren<QComboBox*>(QStringLiteral("PickList")).size(), 0);
}
