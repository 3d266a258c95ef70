#include "platform/core/KvnError.h"
#include "reports/engine/RptBarcode.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// Reads an interleaved 2 of 5 symbol along the middle row of the picture: the digits, or an empty
// text when the bars make no valid symbol.
QString DecodeInterleaved(const QImage& image, QRect area = {}) {
    if (area.isNull())
        area = image.rect();
    const int y = area.center().y();
    std::vector<std::pair<bool, int>> runs;
    for (int x = area.left(); x <= area.right(); ++x) {
        const bool dark = Dark(image, x, y);
        if (runs.empty() || runs.back().first != dark)
            runs.push_back({dark, 1});
        else
            ++runs.back().second;
    }
    if (!runs.empty() && !runs.front().first)
        runs.erase(runs.begin());
    if (!runs.empty() && !runs.back().first)
        runs.pop_back();
    if (runs.size() < 7)
        return {};
    int narrow = runs.front().second;
    for (const auto& r : runs)
        narrow = std::min(narrow, r.second);
    const auto wide = [narrow](int width) { return width > narrow * 1.7; };
    // Start: four narrow elements; stop: wide bar, narrow space, narrow bar.
    for (int i = 0; i < 4; ++i)
        if (wide(runs[size_t(i)].second))
            return {};
    const size_t end = runs.size() - 3;
    if (!wide(runs[end].second) || wide(runs[end + 1].second) || wide(runs[end + 2].second))
        return {};
    static const char* const patterns[] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                           "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    const auto digit = [](const QString& pattern) {
        for (int d = 0; d < 10; ++d)
            if (pattern == QLatin1String(patterns[d]))
                return QChar(u'0' + d);
        return QChar();
    };
    QString digits;
    for (size_t i = 4; i + 10 <= end; i += 10) {
        QString bars;
        QString spaces;
        for (size_t k = 0; k < 10; ++k)
            (k % 2 == 0 ? bars : spaces) += wide(runs[i + k].second) ? u'w' : u'n';
        const QChar a = digit(bars);
        const QChar b = digit(spaces);
        if (a.isNull() || b.isNull())
            return {};
        digits += a;
        digits += b;
    }
    return (end - 4) % 10 == 0 ? digits : QString();
}

TEST(RptBarcode, InterleavedTwoOfFiveCarriesItsDigits) {
    const struct {
        const char* data;
        const char* read;
    } cases[] = {
        {"1234567890", "1234567890"},
        // An odd count of digits is led by a 0.
        {"12345", "012345"},
        {"00000000000000000000000000000000000000000042", "00000000000000000000000000000000000000000042"},
    };
    for (const auto& c : cases) {
        const QImage image =
            RptBarcode::Image(QStringLiteral("interleaved2of5"), QString::fromLatin1(c.data));
        ASSERT_FALSE(image.isNull()) << c.data;
        EXPECT_EQ(DecodeInterleaved(image), QString::fromLatin1(c.read)) << c.data;
    }
    try {
        RptBarcode::Image(QStringLiteral("interleaved2of5"), QStringLiteral("12A4"));
        ADD_FAILURE() << "letters in a digits-only code";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(
            e.Message().startsWith(QStringLiteral("Nie można utworzyć kodu kreskowego 2 z 5 przeplatany")))
            << e.Message().toStdString();
    }
    EXPECT_TRUE(RptBarcode::Image(QStringLiteral("interleaved2of5"), QString()).isNull());
    EXPECT_TRUE(RptBarcode::Png(QStringLiteral("datamatrix"), QString()).isEmpty());
}

TEST(RptBarcode, DataMatrixHasItsFinderPatternAndDependsOnTheData) {
    const int ppm = 8;
    const QImage a = RptBarcode::Image(QStringLiteral("datamatrix"), QStringLiteral("7XK2PQ"), ppm);
    const QImage b = RptBarcode::Image(QStringLiteral("datamatrix"), QStringLiteral("7XK2PR"), ppm);
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.width(), a.height()) << "a short text fits a square symbol";
    ASSERT_EQ(a.width() % ppm, 0);
    const int n = a.width() / ppm;
    EXPECT_GE(n, 10);
    const auto module = [&a, ppm](int col, int row) {
        return Dark(a, col * ppm + ppm / 2, row * ppm + ppm / 2);
    };
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // The solid L on the left and at the bottom, the clock track on the top and the right.
        EXPECT_TRUE(module(0, i));
        EXPECT_TRUE(module(i, n - 1));
        EXPECT_EQ(module(i, 0), i % 2 == 0);
        EXPECT_EQ(module(n - 1, i), (n - 1 - i) % 2 == 0);
    }
    EXPECT_NE(a, b);
    // Polish letters go in as UTF-8 rather than failing.
    EXPECT_FALSE(RptBarcode::Image(QStringLiteral("datamatrix"), QStringLiteral("Łódź")).isNull());
}

TEST(RptBarcode, TheTemplateObjectPrintsItsValueOnlyWhenThereIsOne) {
    KvnDataSet orders;
    FillDataSet(orders, {"P1_KLUCZ:s", "P1_KOD_DOSTEPU:s"}, {{"1234567890", "AB12"}, {"", ""}});
    RptDataSource source(QStringLiteral("Zlecenia"), &orders);
    RptReport report;
    report.AddDataSource(&source);
    report.LoadFromText(QStringLiteral(R"X(<report><page>
        <band kind="masterdata" name="MD" source="Zlecenia" height="30">
        <barcode name="Klucz" width="60" height="15" symbology="interleaved2of5" source="Zlecenia" field="P1_KLUCZ"/>
        <barcode name="Kod" left="70" width="20" height="20" symbology="datamatrix">[Zlecenia.P1_KOD_DOSTEPU]</barcode>
        </band></page></report>)X"));
    report.PrepareReport();
    const auto& items = report.PreparedPages().Page(0).items;
    ASSERT_EQ(items.size(), 2u) << "the second order has neither value";
    EXPECT_EQ(items[0].kind, RptDrawItem::Kind::Picture);
    EXPECT_TRUE(items[0].stretch);
    EXPECT_EQ(items[0].text, QStringLiteral("1234567890"));
    EXPECT_FALSE(items[1].stretch) << "the matrix keeps its squares";
    EXPECT_EQ(items[1].text, QStringLiteral("AB12"));
    // Painted on a page the code still reads.
    const double ppmm = 12;
    QImage page(int(210 * ppmm), int(297 * ppmm), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    RptPagePainter(report.PreparedPages()).Paint(painter, 0, ppmm);
    painter.end();
    const QRectF r = items[0].rect;
    const QRect area(int(r.left() * ppmm), int(r.top() * ppmm), int(r.width() * ppmm),
                     int(r.height() * ppmm));
    EXPECT_EQ(DecodeInterleaved(page, area), QStringLiteral("1234567890"));
    // A symbology the engine does not know is refused when the template loads.
    RptReport wrong;
    EXPECT_THROW(
        wrong.LoadFromText(QStringLiteral(
            R"(<report><page><band kind="title" name="T"><barcode name="X" symbology="qr">1</barcode></band></page></report>)")),
        EKvnError);
}

} // namespace
