#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "testsupport/QtPrinters.h"
#include "ui/print/KvnPrinter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Rows of 10 mm under a page header: 27 rows fill the 277 mm of an A4 page's body.
QString Rows(const QString& groupAttributes, const QString& headerAttributes = {}) {
    return QStringLiteral(R"X(<report name="Wiersze"><page>
        <band kind="pageheader" name="PH" height="7"><text name="T">Nagłówek strony</text></band>
        <band kind="header" name="H" %2><text name="HT">Nagłówek danych</text></band>
        <band kind="groupheader" name="G" condition="Wiersze.GRUPA" %1><text name="GT">Grupa [Wiersze.GRUPA]</text></band>
        <band kind="masterdata" name="MD" source="Wiersze" height="10"><text name="N">[Wiersze.NUMER]</text></band>
        <band kind="groupfooter" name="GF"><text name="GS">Koniec [Wiersze.GRUPA]</text></band>
        </page></report>)X")
        .arg(groupAttributes, headerAttributes);
}

struct Lines {
    KvnDataSet dataSet;
    RptDataSource source{QStringLiteral("Wiersze"), &dataSet};
    // Group A of `first` rows, then group B of `second` rows.
    Lines(int first, int second) {
        std::vector<QVariantList> rows;
        for (int i = 1; i <= first + second; ++i)
            rows.push_back({i <= first ? "A" : "B", i});
        FillDataSet(dataSet, {"GRUPA:s", "NUMER:i"}, rows);
    }
};

TEST(RptOutput, AGroupKeptTogetherMovesWholeToTheNextPageAndHeadersAreRepeated) {
    Lines lines(20, 10);
    RptReport report;
    report.AddDataSource(&lines.source);
    report.LoadFromText(Rows(QString()));
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPages().Count(), 2);
    EXPECT_TRUE(PageTexts(report.PreparedPages(), 0).contains(QStringLiteral("Grupa B")));

    report.LoadFromText(Rows(QStringLiteral("keeptogether=\"true\""), QStringLiteral("reprint=\"true\"")));
    report.PrepareReport();
    ASSERT_EQ(report.PreparedPages().Count(), 2);
    const QStringList first = PageTexts(report.PreparedPages(), 0);
    const QStringList second = PageTexts(report.PreparedPages(), 1);
    EXPECT_FALSE(first.contains(QStringLiteral("Grupa B")));
    EXPECT_EQ(second.mid(0, 4), QStringList({"Nagłówek strony", "Nagłówek danych", "Grupa B", "21"}));
    EXPECT_EQ(second.last(), QStringLiteral("Koniec B"));
}

TEST(RptOutput, AGrowingTextMakesItsBandTallerAndPushesTheNextBandDown) {
    RptReport report;
    report.LoadFromText(QStringLiteral(R"X(<report><page topmargin="10">
        <band kind="title" name="T" height="5"><text name="Dlugi" width="30" grow="true" halign="justify">[
        'Pacjent przyjęty w trybie nagłym, skierowany do poradni kardiologicznej na dalsze leczenie']</text></band>
        <band kind="summary" name="S" height="5"><text name="Koniec">koniec</text></band>
        </page></report>)X"));
    report.PrepareReport();
    const auto& items = report.PreparedPages().Page(0).items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_GT(items[0].rect.height(), 10);
    EXPECT_DOUBLE_EQ(items[1].rect.top(), items[0].rect.bottom());
}

TEST(RptOutput, PrintsTheRangeAndCopiesAskedForAndThenTellsTheProgram) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    Lines lines(60, 0);
    RptReport report;
    report.AddDataSource(&lines.source);
    report.LoadFromText(Rows(QString()));
    int afterPrint = 0;
    report.OnAfterPrintReport = [&](RptReport&) { ++afterPrint; };
    QTemporaryDir folder;
    const std::unique_ptr<KvnPrinter> printer = KvnPrinter::Create(true);
    auto& qtPrinter = dynamic_cast<QPrinter&>(printer->Device());
    qtPrinter.setOutputFormat(QPrinter::PdfFormat);
    qtPrinter.setOutputFileName(folder.filePath(QStringLiteral("wydruk.pdf")));
    report.Print(*printer, 2, 2, 3);
    EXPECT_EQ(report.PreparedPages().Count(), 3);
    EXPECT_EQ(afterPrint, 1);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {qtPrinter.outputFileName()});
    info.waitForFinished();
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("Pages:\\s+4\\n"))));
}

TEST(RptOutput, PicturesRichTextAndCrossTabsBecomeDrawingItems) {
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    KvnDataSet pictures;
    pictures.AddField(QStringLiteral("Logo"), KvnFieldType::Blob);
    pictures.CreateDataSet();
    pictures.Append();
    pictures.FieldByName(QStringLiteral("Logo")).SetAsBytes(png);
    pictures.Post();
    RptDataSource pictureSource(QStringLiteral("Rysunki"), &pictures);
    KvnDataSet sales;
    FillDataSet(sales, {"ODDZIAL:s", "MIESIAC:s", "KWOTA:f"},
                {{"A", "01", 1.0}, {"A", "02", 2.0}, {"B", "01", 4.0}, {"A", "01", 8.0}});
    RptDataSource salesSource(QStringLiteral("Sprzedaz"), &sales);
    RptReport report;
    report.AddDataSource(&pictureSource);
    report.AddDataSource(&salesSource);
    report.LoadFromText(QStringLiteral(R"X(<report><page><band kind="title" name="B" height="40">
        <picture name="Logo" width="40" height="20" source="Rysunki" field="Logo"/>
        <picture name="Osadzony" left="50" width="10" height="10">%1</picture>
        <richtext name="Opis" left="70" width="60" grow="true">&lt;b&gt;Pogrubiony&lt;/b&gt; [1 + 2]&lt;img src="file:///etc/hostname"&gt;</richtext>
        <crosstab name="Tabela" top="25" source="Sprzedaz" rowfield="ODDZIAL" columnfield="MIESIAC" cellfield="KWOTA"/>
        </band></page></report>)X")
                            .arg(QString::fromLatin1(png.toBase64())));
    report.PrepareReport();
    const auto& items = report.PreparedPages().Page(0).items;
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].kind, RptDrawItem::Kind::Picture);
    EXPECT_EQ(items[0].image, png);
    EXPECT_EQ(items[1].image, png);
    EXPECT_EQ(items[2].kind, RptDrawItem::Kind::Html);
    EXPECT_TRUE(items[2].text.contains(QStringLiteral("<b>Pogrubiony</b> 3")));
    QStringList cells;
    for (const RptDrawItem& item : items)
        if (item.objectName == QStringLiteral("Tabela"))
            cells << item.text;
    EXPECT_EQ(cells, QStringList({"", "01", "02", "Razem", "A", "9", "2", "11", "B", "4", "", "4", "Razem",
                                  "13", "2", "15"}));
    // The page paints on any device without reaching outside the report.
    QImage page(int(210 * 4), int(297 * 4), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    RptPagePainter(report.PreparedPages()).Paint(painter, 0, 4);
    painter.end();
    EXPECT_EQ(page.pixelColor(40, 40), QColor(Qt::red));
}

} // namespace
