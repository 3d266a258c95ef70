#include "framework/text/KvnFuncPolish.h"
#include "platform/os/KvnShell.h"
#include "reports/export/RptCsvExport.h"
#include "reports/export/RptPdfExport.h"
#include "reports/export/RptTextGrid.h"
#include "reports/export/RptTxtExport.h"
#include "reports/export/RptXlsxExport.h"
#include "reports/export/tests/ExportFixture.h"
#include "testsupport/PdfText.h"
#include "testsupport/QtPrinters.h"
#include "ui/forms/KvnModal.h"

#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

namespace {

QStringList Lines(const QByteArray& bytes) {
    return FromAnsi(bytes).split(QStringLiteral("\r\n"));
}

// The texts of an XML document at an XPath (namespaces given as prefix, uri pairs).
QStringList XPathTexts(const QByteArray& xml, const char* path,
                       const std::vector<std::pair<const char*, const char*>>& namespaces) {
    QStringList texts;
    xmlDoc* doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (!doc)
        return texts;
    xmlXPathContext* context = xmlXPathNewContext(doc);
    for (const auto& [prefix, uri] : namespaces)
        xmlXPathRegisterNs(context, BAD_CAST prefix, BAD_CAST uri);
    if (xmlXPathObject* result = xmlXPathEvalExpression(BAD_CAST path, context)) {
        for (int i = 0; result->nodesetval && i < result->nodesetval->nodeNr; ++i) {
            xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
            texts << QString::fromUtf8(reinterpret_cast<const char*>(content));
            xmlFree(content);
        }
        xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(context);
    xmlFreeDoc(doc);
    return texts;
}

const char* SheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

} // namespace

TEST(RptTextGrid, ColumnsAndRowsComeFromTheItemEdgesAndSpanningItemsMerge) {
    ExportFixture fixture;
    const RptTextGrid grid(fixture.Pages());
    ASSERT_EQ(grid.PageCount(), 3);
    ASSERT_EQ(grid.ColumnCount(), 3);
    EXPECT_DOUBLE_EQ(grid.ColumnWidth(1), 20);
    EXPECT_EQ(grid.Text(0, 0), QStringLiteral("Strona 1"));
    EXPECT_EQ(grid.CellAt(0, 0)->columnSpan, 2);
    EXPECT_TRUE(grid.RowEmpty(1));
    EXPECT_EQ(grid.Text(2, 0), QStringLiteral("Łódź"));
    EXPECT_EQ(grid.Text(2, 2), QStringLiteral("12,50"));
    EXPECT_TRUE(grid.ColumnEmpty(1));
    EXPECT_EQ(grid.Text(grid.PageStart(1), 0), QStringLiteral("Strona 2"));
    EXPECT_EQ(grid.PageOfRow(grid.PageStart(2)), 2);
}

TEST(RptCsvExport, ColumnsAreSeparatedBySemicolonsInWindows1250) {
    ExportFixture fixture;
    QTemporaryDir dir;
    RptCsvExport csv;
    csv.FileName = dir.filePath(QStringLiteral("eksport"));
    csv.ShowDialog = false;
    int lastDone = 0;
    csv.OnProgress = [&](int done, int total) {
        lastDone = done;
        EXPECT_EQ(total, 3);
    };
    ASSERT_TRUE(csv.Export(fixture.Pages()));
    EXPECT_EQ(lastDone, 3);
    const QByteArray bytes = ReadFile(dir.filePath(QStringLiteral("eksport.csv")));
    EXPECT_TRUE(bytes.contains("\xA3\xF3"
                               "d\x9F;;12,50\r\n"));
    EXPECT_EQ(Lines(bytes).mid(0, 3), QStringList({"Strona 1;;", ";;", "Łódź;;12,50"}));

    const std::vector<std::pair<QString, QString>> cases = {{"zwykły", "zwykły"},
                                                            {"a;b", "\"a;b\""},
                                                            {"cytat \"x\"", "\"cytat \"\"x\"\"\""},
                                                            {"dwa\nwiersze", "\"dwa\nwiersze\""}};
    for (const auto& [value, quoted] : cases)
        EXPECT_EQ(RptCsvExport::Quoted(value), quoted);
}

TEST(RptTxtExport, TextHasNoEmptyLinesNorEmptyColumns) {
    ExportFixture fixture;
    QTemporaryDir dir;
    RptTxtExport txt;
    txt.FileName = dir.filePath(QStringLiteral("eksport.txt"));
    txt.ShowDialog = false;
    ASSERT_TRUE(txt.Export(fixture.Pages()));
    const QByteArray bytes = ReadFile(txt.FileName);
    EXPECT_FALSE(bytes.contains("\r\n\r\n"));
    const QStringList lines = Lines(bytes);
    EXPECT_EQ(lines.at(0), QStringLiteral("Strona 1"));
    // "Miasto 60" sets the first column's width; the empty column between leaves no gap.
    EXPECT_EQ(lines.at(1), QStringLiteral("Łódź").leftJustified(9) + QStringLiteral(" 12,50"));
    EXPECT_EQ(lines.count(QStringLiteral("Strona 3")), 1);
}

TEST(RptXlsxExport, CellsFormatsAndARowBreakPerPageAreWritten) {
    ExportFixture fixture;
    QTemporaryDir dir;
    RptXlsxExport xlsx;
    xlsx.FileName = dir.filePath(QStringLiteral("eksport.xlsx"));
    xlsx.ShowDialog = false;
    ASSERT_TRUE(xlsx.Export(fixture.Pages()));
    const QByteArray sheet = ZipEntry(xlsx.FileName, "xl/worksheets/sheet1.xml");
    const QStringList strings =
        XPathTexts(ZipEntry(xlsx.FileName, "xl/sharedStrings.xml"), "//x:si", {{"x", SheetNs}});
    const QStringList rowOne = XPathTexts(sheet, "//x:row[@r='1']/x:c/x:v", {{"x", SheetNs}});
    ASSERT_EQ(rowOne.size(), 1);
    EXPECT_EQ(strings.value(rowOne[0].toInt()), QStringLiteral("Strona 1"));
    const QStringList rowThree = XPathTexts(sheet, "//x:row[@r='3']/x:c/x:v", {{"x", SheetNs}});
    ASSERT_EQ(rowThree.size(), 2);
    EXPECT_EQ(strings.value(rowThree[0].toInt()), QStringLiteral("Łódź"));
    EXPECT_EQ(XPathTexts(sheet, "//x:mergeCell/@ref", {{"x", SheetNs}}).value(0), QStringLiteral("A1:B1"));
    const QStringList breaks = XPathTexts(sheet, "//x:rowBreaks/x:brk/@id", {{"x", SheetNs}});
    const RptTextGrid grid(fixture.Pages());
    EXPECT_EQ(breaks, QStringList({QString::number(grid.PageStart(1)), QString::number(grid.PageStart(2))}));
}

TEST(RptPdfExport, TheDialogGivesTheNameAndTheFileIsOpenedThroughTheShell) {
    ExportFixture fixture;
    QTemporaryDir dir;
    QStringList opened;
    KvnShell::Install([&](const QString& path, const QString& folder) {
        opened << path << folder;
        return true;
    });
    RptPdfExport pdf;
    pdf.Reset();
    KvnModalScope modal;
    modal.Next([](QWidget&) { return false; });
    EXPECT_FALSE(pdf.Export(fixture.Pages()));
    EXPECT_TRUE(opened.isEmpty());
    modal.Next([&](QWidget& window) {
        dynamic_cast<QFileDialog&>(window).selectFile(dir.filePath(QStringLiteral("raport")));
        return true;
    });
    ASSERT_TRUE(pdf.Export(fixture.Pages()));
    KvnShell::Install(nullptr);
    const QString file = dir.filePath(QStringLiteral("raport.pdf"));
    EXPECT_EQ(opened, QStringList({file, dir.path()}));
    EXPECT_TRUE(KvnPdfText::Read(file).contains(QStringLiteral("Łódź")));

    // Without the dialog and the opening: a part of a split export.
    pdf.FileName = dir.filePath(QStringLiteral("czesc.pdf"));
    pdf.ShowDialog = false;
    pdf.OpenAfterExport = false;
    opened.clear();
    ASSERT_TRUE(pdf.Export(fixture.Pages()));
    EXPECT_TRUE(QFile::exists(pdf.FileName));
    EXPECT_TRUE(opened.isEmpty());
}
