#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnPrivateFolder.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/data/KvnDataSource.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/SpreadsheetCells.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/tests/UiTestDatabase.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <zip.h>

namespace {

// The cells of the first sheet by their names (A1, B2 ...), read back independently of the
// writer: shared strings, inline strings and numbers.
std::map<QString, QString> ReadSheet(const QString& fileName) {
    return spreadsheet_cells::XlsxCells(fileName);
}

class GridExportTest : public UiDatabaseTest {
protected:
    void SetUp() override {
        UiDatabaseTest::SetUp();
        program->Connected = true;
        program->UserId = "SYSDBA";
        dataSet.AddField("KLUCZ", KvnFieldType::Integer);
        dataSet.AddField("NAZWISKO", KvnFieldType::String, 40);
        dataSet.AddField("HASLO", KvnFieldType::String, 40);
        dataSet.AddField("KWOTA", KvnFieldType::Float);
        dataSet.AddField("ILOGINHASLO", KvnFieldType::String, 40);
        dataSet.AddField("P1_HASLO", KvnFieldType::String, 40);
        dataSet.AddField("ZDJECIE", KvnFieldType::Blob);
        dataSet.CreateDataSet();
        source.SetDataSet(&dataSet);
        grid.SetDataSource(&source);
        fileName = dir.filePath("lista.xlsx");
    }

    void Load() {
        const struct {
            int key;
            const char* surname;
            double amount;
        } rows[] = {{7, "Nowak", 1234.5}, {8, "Żółkiewska", 0.125}};
        for (const auto& r : rows) {
            dataSet.Append();
            dataSet.FieldByName("KLUCZ").SetAsInteger(r.key);
            dataSet.FieldByName("NAZWISKO").SetAsString(QString::fromUtf8(r.surname));
            dataSet.FieldByName("HASLO").SetAsString("tajne");
            dataSet.FieldByName("KWOTA").SetAsFloat(r.amount);
            dataSet.FieldByName("ILOGINHASLO").SetAsString("sekret");
            dataSet.FieldByName("P1_HASLO").SetAsString("klucz-p1");
            dataSet.Post();
        }
        dataSet.MergeChangeLog();
    }

    TKvnClientDataSet dataSet;
    KvnDataSource source;
    TKvnDBGrid grid;
    QTemporaryDir dir;
    QString fileName;
};

} // namespace

TEST_F(GridExportTest, SheetHoldsFieldNamesAndRowsButNoPasswords) {
    const KvnFormatSettingsScope polish(KvnFormatSettings(QLocale(QLocale::Polish, QLocale::Poland)));
    Load();
    for (const bool allFields : {false, true}) {
        grid.WriteSheet(allFields, fileName);
        const std::map<QString, QString> cells = ReadSheet(fileName);
        const std::map<QString, QString> expected = {{"A1", "KLUCZ"}, {"B1", "NAZWISKO"},   {"C1", "KWOTA"},
                                                     {"A2", "7"},     {"B2", "Nowak"},      {"C2", "1234,50"},
                                                     {"A3", "8"},     {"B3", "Żółkiewska"}, {"C3", "0,125"}};
        EXPECT_EQ(cells, expected) << "all fields: " << allFields;
        for (const auto& [cell, value] : cells) {
            EXPECT_NE(value, "tajne") << cell.toStdString();
            EXPECT_NE(value, "sekret") << cell.toStdString();
            EXPECT_NE(value, "klucz-p1") << cell.toStdString();
        }
    }
    // The export walks to the end and leaves the dataset there.
    EXPECT_EQ(dataSet.RecNo(), 2);

    // The visible columns follow the grid's order and visibility.
    grid.ColumnByFieldName("KLUCZ")->Visible = false;
    grid.ColumnsChanged();
    grid.WriteSheet(false, fileName);
    const std::map<QString, QString> cells = ReadSheet(fileName);
    EXPECT_EQ(cells.at("A1"), "NAZWISKO");
    EXPECT_EQ(cells.at("B1"), "KWOTA");
    EXPECT_EQ(cells.count("C1"), 0u);
}

TEST_F(GridExportTest, EmptyDataSetHasNothingToExport) {
    try {
        grid.WriteSheet(true, fileName);
        FAIL() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Brak danych do eksportu");
    }
    EXPECT_FALSE(QFile::exists(fileName));
}

TEST_F(GridExportTest, RightIsAskedWhenTheExportIsAskedFor) {
    Load();
    // A grid made before the login grants nothing; the user working now decides.
    program->Connected = false;
    EXPECT_FALSE(grid.HasExportRight());
    EXPECT_EQ(grid.ExportMenu(), nullptr);

    program->Connected = true;
    ASSERT_NE(grid.ExportMenu(), nullptr);
    EXPECT_EQ(grid.ExportMenu()->actions().size(), 5);
    EXPECT_EQ(grid.ExportMenu()->findChild<QAction*>("menu1")->text(),
              "Eksport do Excela - widoczne pola tabeli");

    program->UserId = "JAN";
    program->UserKey = 4711;
    EXPECT_FALSE(grid.HasExportRight());
    EXPECT_EQ(grid.ExportMenu(), nullptr);
    EXPECT_THROW(grid.WriteSheet(false, fileName), EKvnError);
    EXPECT_FALSE(QFile::exists(fileName));

    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (4711, 'O', 'ADMINISTRACYJNE', 0, 'EXPORTGRIDA', 'YES')");
    EXPECT_TRUE(grid.HasExportRight());
    EXPECT_NE(grid.ExportMenu(), nullptr);
    grid.WriteSheet(false, fileName);
    EXPECT_EQ(ReadSheet(fileName).at("B2"), "Nowak");
    Db().Exec("DELETE FROM Prawa_uzytkownikow WHERE OSOBA = 4711");
}

TEST_F(GridExportTest, MenuExportWritesOpensAndReports) {
    Load();
    QString written;
    QObject::connect(&grid, &TKvnDBGrid::SheetWritten, [&](const QString& name) { written = name; });
    KvnInteractionScope interaction;
    grid.ExportToSheet(true, true);
    ASSERT_FALSE(written.isEmpty());
    // The rows are patients' data: the sheet goes to the program's private folder, not the shared one.
    EXPECT_EQ(QFileInfo(written).path(), KvnPrivateFolder());
    EXPECT_EQ(ReadSheet(written).at("A1"), "KLUCZ");
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList({"Przepisywanie danych do OpenOffice zakończono"}));
    QFile::remove(written);
}

TEST_F(GridExportTest, CornerShowsTheDiscAndOpensTheMenu) {
    Load();
    grid.resize(400, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto* corner = grid.findChild<QAbstractButton*>();
    ASSERT_NE(corner, nullptr);
    corner->resize(20, 20);
    const QImage image = corner->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.rect().center()), QColor(Qt::black));

    QTest::mousePress(corner, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_NE(grid.ExportMenu(), nullptr);
    EXPECT_TRUE(grid.ExportMenu()->isVisible());
    grid.ExportMenu()->hide();

    // The window's own handler takes the press; the menu stays shut.
    int presses = 0;
    grid.OnMouseDown = [&](TKvnDBGrid&, Qt::MouseButton, const QPoint&) { ++presses; };
    QTest::mousePress(corner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(grid.ExportMenu()->isVisible());
}
