#include "framework/text/KvnFuncPolish.h"
#include "reports/export/RptDbfExport.h"
#include "reports/export/RptExcelXmlExport.h"
#include "reports/export/RptHtmlExport.h"
#include "reports/export/RptImageExport.h"
#include "reports/export/RptOdsExport.h"
#include "reports/export/RptOdtExport.h"
#include "reports/export/RptRtfExport.h"
#include "reports/export/RptTextGrid.h"
#include "reports/export/RptXlsxExport.h"
#include "reports/export/tests/ExportFixture.h"
#include "testsupport/QtPrinters.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The few lines of a dBase III reader the checks need.
struct Dbf {
    QByteArray bytes;
    int Records() const { return int(qFromLittleEndian<quint32>(bytes.constData() + 4)); }
    int HeaderLength() const { return qFromLittleEndian<quint16>(bytes.constData() + 8); }
    int RecordLength() const { return qFromLittleEndian<quint16>(bytes.constData() + 10); }
    int FieldCount() const { return (HeaderLength() - 33) / 32; }
    QString FieldName(int field) const { return QString::fromLatin1(bytes.constData() + 32 + 32 * field); }
    int FieldLength(int field) const { return quint8(bytes[32 + 32 * field + 16]); }
    QStringList Record(int record) const {
        QStringList values;
        int at = HeaderLength() + record * RecordLength() + 1;
        for (int field = 0; field < FieldCount(); ++field) {
            values << FromAnsi(bytes.mid(at, FieldLength(field))).trimmed();
            at += FieldLength(field);
        }
        return values;
    }
};

QString Export(RptExportFilter& filter, const ExportFixture& fixture, const QString& fileName) {
    filter.FileName = fileName;
    filter.ShowDialog = false;
    EXPECT_TRUE(filter.Export(fixture.Pages()));
    return filter.FileName;
}

} // namespace

TEST(RptDbfExport, ATableOfWindows1250CharacterFieldsOnePerGridColumn) {
    ExportFixture fixture;
    QTemporaryDir dir;
    RptDbfExport dbf;
    const Dbf table{ReadFile(Export(dbf, fixture, dir.filePath(QStringLiteral("eksport.dbf"))))};
    ASSERT_GT(table.bytes.size(), 100);
    EXPECT_EQ(table.bytes[0], char(0x03));
    EXPECT_EQ(table.bytes[29], char(0xC8));
    ASSERT_EQ(table.FieldCount(), 3);
    EXPECT_EQ(table.FieldName(0), QStringLiteral("KOL1"));
    EXPECT_EQ(table.FieldName(2), QStringLiteral("KOL3"));
    // Three page headers and sixty rows; the empty lines are no records.
    EXPECT_EQ(table.Records(), 63);
    EXPECT_EQ(table.Record(0), QStringList({"Strona 1", "", ""}));
    EXPECT_EQ(table.Record(1), QStringList({"Łódź", "", "12,50"}));
    EXPECT_EQ(table.bytes.back(), char(0x1A));
}

TEST(RptOdsExport, OneSheetPerPageWithTheCellsOfItsRows) {
    ExportFixture fixture;
    QTemporaryDir dir;
    RptOdsExport ods;
    const QString file = Export(ods, fixture, dir.filePath(QStringLiteral("eksport")));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".ods")));
    EXPECT_EQ(ZipEntry(file, "mimetype"), QByteArray("application/vnd.oasis.opendocument.spreadsheet"));
    EXPECT_TRUE(WellFormed(ZipEntry(file, "META-INF/manifest.xml")));
    ASSERT_TRUE(WellFormed(ZipEntry(file, "content.xml")));
    const QString content = QString::fromUtf8(ZipEntry(file, "content.xml"));
    EXPECT_EQ(content.count(QStringLiteral("<table:table ")), 3);
    EXPECT_TRUE(content.contains(QStringLiteral("table:name=\"Strona 3\"")));
    const QRegularExpression firstRow(
        QStringLiteral("<table:table-row[^>]*><table:table-cell "
                       "[^>]*number-columns-spanned=\"2\"[^>]*><text:p[^>]*>Strona 1</text:p>"));
    EXPECT_TRUE(firstRow.match(content).hasMatch());
    EXPECT_TRUE(content.contains(QStringLiteral(">Łódź</text:p>")));
    EXPECT_TRUE(content.contains(QStringLiteral("fo:border-left=")));
}

TEST(RptImageExport, EveryPageIsAPictureNamedWithItsNumber) {
    ExportFixture fixture;
    QTemporaryDir dir;
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("tiff"));
    RptImageExport tiff("TIFF", QStringLiteral("tif"), QStringLiteral("Obraz TIFF"));
    Export(tiff, fixture, dir.filePath(QStringLiteral("strona.tif")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"strona_1.tif", "strona_2.tif", "strona_3.tif"}));
    const QImage page(dir.filePath(QStringLiteral("strona_2.tif")));
    EXPECT_EQ(page.size(), QSize(794, 1123));
    EXPECT_FALSE(QImageWriter::supportedImageFormats().contains("gif"));
}

TEST(RptExportFilter, EveryOtherFormatWritesTheWholeReport) {
    ExportFixture fixture;
    QTemporaryDir dir;
    struct Case {
        std::function<std::unique_ptr<RptExportFilter>()> make;
        QString name;
        std::function<QByteArray(const QString&)> read;
        QByteArray expected;
    };
    const auto file = [](const QString& name) { return ReadFile(name); };
    const std::vector<Case> cases = {
        {[] { return std::make_unique<RptHtmlExport>(); }, "e.html", file, "<td colspan=\"2\""},
        {[] { return std::make_unique<RptHtmlExport>(); }, "f.html", file,
         "\xC5\x81\xC3\xB3"
         "d\xC5\xBA</td>"},
        {[] { return std::make_unique<RptExcelXmlExport>(); }, "e.xml", file, "ss:MergeAcross=\"1\""},
        {[] { return std::make_unique<RptExcelXmlExport>(); }, "f.xml", file,
         "<Data ss:Type=\"String\">Strona 3</Data>"},
        {[] { return std::make_unique<RptOdtExport>(); }, "e.odt",
         [](const QString& name) { return ZipEntry(name, "content.xml"); }, "<office:text>"},
        {[] { return std::make_unique<RptRtfExport>(); }, "e.rtf", file, "\\u321?\\u243?d\\u378?}\\cell"},
        {[] { return std::make_unique<RptRtfExport>(); }, "f.rtf", file, "\\page"},
        {[] { return std::make_unique<RptImageExport>("BMP", "bmp", "Obraz BMP"); }, "e.bmp",
         [](const QString& name) { return ReadFile(RptImageExport::PageFileName(name, 3)).left(2); }, "BM"},
        {[] { return std::make_unique<RptImageExport>("JPEG", "jpg", "Obraz JPEG"); }, "e.jpg",
         [](const QString& name) { return ReadFile(RptImageExport::PageFileName(name, 1)).left(2); },
         "\xFF\xD8"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RptExportFilter> filter = c.make();
        const QString name = Export(*filter, fixture, dir.filePath(c.name));
        EXPECT_TRUE(c.read(name).contains(c.expected)) << c.name.toStdString();
        if (c.name.endsWith(QStringLiteral(".xml")) || c.name.endsWith(QStringLiteral(".odt"))) {
            EXPECT_TRUE(WellFormed(c.read(name))) << c.name.toStdString();
        }
    }
}

TEST(RptExportFilter, PicturesTravelAsPngInEveryFormatThatHoldsThem) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    RptReport report;
    report.LoadFromText(QStringLiteral(R"X(<report><page><band kind="title" name="T" height="20">
        <text name="Opis" width="30">Logo</text><picture name="Logo" left="30" width="20" height="20">%1</picture>
        </band></page></report>)X")
                            .arg(QString::fromLatin1(bmp.toBase64())));
    report.PrepareReport();
    QTemporaryDir dir;
    const auto exported = [&](RptExportFilter& filter, const QString& name) {
        filter.FileName = dir.filePath(name);
        filter.ShowDialog = false;
        EXPECT_TRUE(filter.Export(report.PreparedPages()));
        return filter.FileName;
    };
    const QByteArray pngMagic("\x89PNG");
    RptXlsxExport xlsx;
    EXPECT_TRUE(
        ZipEntry(exported(xlsx, QStringLiteral("p.xlsx")), "xl/media/image1.png").startsWith(pngMagic));
    RptOdsExport ods;
    EXPECT_TRUE(ZipEntry(exported(ods, QStringLiteral("p.ods")), "Pictures/obraz1.png").startsWith(pngMagic));
    RptOdtExport odt;
    EXPECT_TRUE(ZipEntry(exported(odt, QStringLiteral("p.odt")), "Pictures/obraz1.png").startsWith(pngMagic));
    RptHtmlExport html;
    EXPECT_TRUE(
        ReadFile(exported(html, QStringLiteral("p.html"))).contains("src=\"data:image/png;base64,iVBOR"));
    RptRtfExport rtf;
    EXPECT_TRUE(ReadFile(exported(rtf, QStringLiteral("p.rtf"))).contains("\\pngblip"));
}
