#include "platform/data/KvnDataSet.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptPagePainter.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/RptTextLayout.h"
#include "reports/engine/tests/ReportFixture.h"
#include "testsupport/PdfText.h"
#include "testsupport/QtPrinters.h"

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Plain texts in every alignment, wrapped, cut by their box, with decorations, Polish letters, a
// line break and the page count.
const QString Template = QStringLiteral(R"X(<report name="Układ tekstu"><page>
    <band kind="title" name="B" height="120">
    <text name="Lewy" width="90" height="6">Pacjent: Żółć-Gęślińska Ąnna</text>
    <text name="Kwota" left="100" width="40" height="6" halign="right" bold="true">12 345,67 zł</text>
    <text name="Srodek" top="10" width="120" height="12" halign="center" valign="center" italic="true" underline="true">Oddział Chirurgii Ogólnej</text>
    <text name="Dol" left="130" top="10" width="50" height="12" valign="bottom" size="8">dół ramki</text>
    <text name="Zawijany" top="30" width="45" height="30" wrap="true">Rozpoznanie zasadnicze: zapalenie płuc wywołane przez bakterie, z niewydolnością oddechową</text>
    <text name="Uciety" left="60" top="30" width="40" height="9" wrap="true" valign="center">Zalecenia po wypisie: kontrola w poradni za dwa tygodnie, leki według karty</text>
    <text name="Prawy" left="110" top="30" width="60" height="20" wrap="true" halign="right">Lek. med. Jan Nowak
specjalista chorób wewnętrznych</text>
    <text name="Za szeroki" top="70" width="30" height="6">Tekst dłuższy niż jego pole na stronie</text>
    <text name="Pusty" left="40" top="70" width="30" height="6" frame="ltrb"></text>
    <text name="Strona" top="80" width="190" height="6" halign="center" size="12">Strona [Page] z [TotalPages]</text>
    <text name="Lewy2" top="90" width="90" height="6">Pacjent: Żółć-Gęślińska Ąnna</text>
    </band></page></report>)X");

constexpr double MmPerInch = 25.4;

// What the page painter drew before it kept the prepared glyphs: every text shaped again.
void PaintWithDrawText(QPainter& painter, const RptPreparedReport& pages, double pixelsPerMm) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const RptDrawItem& item : pages.Page(0).items) {
        if (item.kind != RptDrawItem::Kind::Text)
            continue;
        const double pointScale = pixelsPerMm * MmPerInch / painter.device()->logicalDpiY();
        painter.setFont(RptTextLayout::ItemFont(item, pointScale));
        painter.setPen(item.color);
        QString text = item.text;
        text.replace(RptEvaluator::TotalPagesMarker, QString::number(pages.Count()));
        const QRectF& mm = item.rect;
        painter.drawText(QRectF(mm.x() * pixelsPerMm, mm.y() * pixelsPerMm, mm.width() * pixelsPerMm,
                                mm.height() * pixelsPerMm),
                         item.alignment | (item.wrap ? Qt::TextWordWrap : 0), text);
    }
    painter.restore();
}

QImage Page(const std::function<void(QPainter&)>& paint, double pixelsPerMm) {
    QImage image(int(210 * pixelsPerMm), int(130 * pixelsPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// The ink of a region: how dark it is in all and the box its dark pixels fill.
struct Ink {
    double amount = 0;
    QRect box;
};

Ink InkIn(const QImage& image, const QRect& region) {
    Ink ink;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = qMax(0, region.top()); y <= qMin(image.height() - 1, region.bottom()); ++y) {
        for (int x = qMax(0, region.left()); x <= qMin(image.width() - 1, region.right()); ++x) {
            const int dark = 255 - qGray(image.pixel(x, y));
            ink.amount += dark;
            if (dark > 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    if (right >= 0)
        ink.box = QRect(QPoint(left, top), QPoint(right, bottom));
    return ink;
}

class RptTextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        report.LoadFromText(Template);
        report.PrepareReport();
        ASSERT_EQ(report.PreparedPages().Count(), 1);
    }
    const RptDrawItem& Item(const QString& name) const {
        for (const RptDrawItem& item : report.PreparedPages().Page(0).items)
            if (item.objectName == name)
                return item;
        throw std::runtime_error("no item " + name.toStdString());
    }
    RptReport report;
};

TEST_F(RptTextLayoutTest, EveryTextLooksAsDrawTextDrewItOnScreenAndOnPaper) {
    // drawText shaped at each device's size, rounding every advance to its pixels; the glyphs are
    // measured at the preparation's 1200 dpi, so lines may be a pixel or a per cent longer. A text
    // cut by its box or wrapped where a device's rounding would have moved a word is compared in
    // the PDF below; its lines now break where the preparation measured them on every device.
    const QStringList compared = {"Lewy", "Kwota", "Srodek", "Dol", "Zawijany", "Prawy", "Pusty", "Strona"};
    for (const double pixelsPerMm : {4.0, 8.0, 12.0}) {
        const QImage glyphs = Page(
            [&](QPainter& painter) { RptPagePainter(report.PreparedPages()).Paint(painter, 0, pixelsPerMm); },
            pixelsPerMm);
        const QImage drawText =
            Page([&](QPainter& painter) { PaintWithDrawText(painter, report.PreparedPages(), pixelsPerMm); },
                 pixelsPerMm);
        for (const QString& name : compared) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(pixelsPerMm) + " px/mm");
            const QRectF& mm = Item(name).rect;
            const QRect box = QRectF(mm.x() * pixelsPerMm, mm.y() * pixelsPerMm, mm.width() * pixelsPerMm,
                                     mm.height() * pixelsPerMm)
                                  .toAlignedRect();
            // A little beyond the box, so that text reaching out of it would be seen.
            const QRect region = box.adjusted(-3, -3, 3, 3);
            const Ink now = InkIn(glyphs, region);
            const Ink before = InkIn(drawText, region);
            if (Item(name).text.isEmpty()) {
                // Only its frame.
                EXPECT_EQ(before.amount, 0);
                EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(now.box));
                continue;
            }
            ASSERT_GT(before.amount, 0);
            EXPECT_NEAR(now.amount / before.amount, 1.0, 0.05);
            const double across = 2 + 0.015 * before.box.width();
            EXPECT_NEAR(now.box.left(), before.box.left(), across);
            EXPECT_NEAR(now.box.right(), before.box.right(), across);
            EXPECT_NEAR(now.box.top(), before.box.top(), 2);
            EXPECT_NEAR(now.box.bottom(), before.box.bottom(), 2);
        }
    }
}

TEST_F(RptTextLayoutTest, ThePdfReadsBackAsTheOneDrawTextWrote) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir folder;
    const QString glyphs = folder.filePath(QStringLiteral("glifami.pdf"));
    report.ExportPdf(glyphs);
    const QString drawText = folder.filePath(QStringLiteral("drawtext.pdf"));
    {
        QPdfWriter writer(drawText);
        writer.setResolution(600);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        PaintWithDrawText(painter, report.PreparedPages(), 600 / MmPerInch);
    }
    // Word for word and line for line; a word's place differs by less than a point.
    const QString text = KvnPdfText::Read(glyphs);
    EXPECT_EQ(text, KvnPdfText::Read(drawText));
    EXPECT_TRUE(KvnPdfText::InOrder(text, {"Pacjent: Żółć-Gęślińska Ąnna", "12 345,67 zł",
                                           "Oddział Chirurgii Ogólnej", "kontrola w poradni za",
                                           "dwa tygodnie, leki", "Strona 1 z 1"}));
    // The line below the box's height is not laid out, as drawText left it.
    EXPECT_FALSE(text.contains(QStringLiteral("według karty")));
}

TEST_F(RptTextLayoutTest, ATextIsLaidOutWhenItsPageIsFirstPaintedAndKeptForTheNextPaint) {
    for (const RptDrawItem& item : report.PreparedPages().Page(0).items)
        EXPECT_FALSE(item.layout) << item.objectName.toStdString();
    const double pixelsPerMm = 6;
    const auto paint = [&] {
        return Page(
            [&](QPainter& painter) { RptPagePainter(report.PreparedPages()).Paint(painter, 0, pixelsPerMm); },
            pixelsPerMm);
    };
    const QImage first = paint();
    const std::shared_ptr<const RptTextLayout> kept = Item(QStringLiteral("Lewy")).layout;
    ASSERT_TRUE(kept);
    EXPECT_TRUE(Item(QStringLiteral("Kwota")).layout);
    // The number of pages is final only when the preparation is over.
    EXPECT_FALSE(Item(QStringLiteral("Strona")).layout);
    // The lines the preparation measures without keeping them are the ones painted.
    const RptDrawItem& wrapped = Item(QStringLiteral("Zawijany"));
    ASSERT_TRUE(wrapped.layout);
    EXPECT_DOUBLE_EQ(wrapped.layout->Height(), RptPagePainter::TextHeight(wrapped));
    EXPECT_GT(wrapped.layout->Height(), 3 * kept->Height());
    // Painted again from what was kept, alike.
    EXPECT_EQ(paint(), first);
    EXPECT_EQ(Item(QStringLiteral("Lewy")).layout, kept);
}

TEST(RptTextLayouts, AnObjectsRepeatedTextIsSharedAcrossPagesAndATextShownOnceIsNot) {
    KvnDataSet dataSet;
    FillDataSet(dataSet, {"NAZWISKO:s"}, {{"Kowalski"}, {"Nowak"}, {"Nowak"}});
    RptDataSource source(QStringLiteral("Pacjenci"), &dataSet);
    RptReport report;
    report.AddDataSource(&source);
    report.LoadFromText(QStringLiteral(R"(<report><page>
        <band kind="pageheader" name="PH"><text name="Naglowek" width="100">Wykaz pacjentów oddziału</text></band>
        <band kind="masterdata" name="MD" source="Pacjenci" height="10" startnewpage="true">
         <text name="N" width="50" source="Pacjenci" field="NAZWISKO"/></band>
        <band kind="pagefooter" name="PF"><text name="Strona" width="100">Strona [Page] z [TotalPages]</text></band>
        </page></report>)"));
    report.PrepareReport();
    const RptPreparedReport& pages = report.PreparedPages();
    ASSERT_EQ(pages.Count(), 3);
    const auto item = [&](int page, const QString& name) -> const RptDrawItem& {
        for (const RptDrawItem& each : pages.Page(page).items)
            if (each.objectName == name)
                return each;
        throw std::runtime_error("no item " + name.toStdString());
    };
    const auto paint = [&](int page) {
        QImage image(210 * 4, 297 * 4, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        RptPagePainter(pages).Paint(painter, page, 4);
    };
    paint(0);
    ASSERT_TRUE(item(0, QStringLiteral("N")).layout);
    // A page not shown yet is not laid out.
    EXPECT_FALSE(item(1, QStringLiteral("Naglowek")).layout);
    EXPECT_FALSE(item(1, QStringLiteral("N")).layout);
    paint(1);
    paint(2);
    EXPECT_EQ(item(1, QStringLiteral("Naglowek")).layout, item(0, QStringLiteral("Naglowek")).layout);
    EXPECT_EQ(item(2, QStringLiteral("Naglowek")).layout, item(0, QStringLiteral("Naglowek")).layout);
    EXPECT_NE(item(1, QStringLiteral("N")).layout, item(0, QStringLiteral("N")).layout);
    EXPECT_EQ(item(2, QStringLiteral("N")).layout, item(1, QStringLiteral("N")).layout);
    for (int page = 0; page < 3; ++page)
        EXPECT_FALSE(item(page, QStringLiteral("Strona")).layout);
    // Pages prepared again start without layouts.
    report.PrepareReport();
    EXPECT_FALSE(item(0, QStringLiteral("Naglowek")).layout);
}

TEST_F(RptTextLayoutTest, APageLoadedFromAFileIsLaidOutWhenPaintedAndLooksTheSame) {
    RptPreparedReport loaded;
    loaded.Load(report.PreparedPages().Save());
    for (const RptDrawItem& item : loaded.Page(0).items)
        EXPECT_FALSE(item.layout);
    const double pixelsPerMm = 6;
    const QImage prepared = Page(
        [&](QPainter& painter) { RptPagePainter(report.PreparedPages()).Paint(painter, 0, pixelsPerMm); },
        pixelsPerMm);
    const QImage fromFile =
        Page([&](QPainter& painter) { RptPagePainter(loaded).Paint(painter, 0, pixelsPerMm); }, pixelsPerMm);
    EXPECT_EQ(prepared, fromFile);
}

} // namespace
