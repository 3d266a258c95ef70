#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "reports/preview/RptDialogPage.h"
#include "reports/preview/RptFindDialog.h"
#include "reports/preview/RptPreview.h"
#include "testsupport/QtPrinters.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// 60 rows of 10 mm: 28 to an A4 page, so three pages; every row is an outline entry and carries
// its number as the tag.
const QString Rows = QStringLiteral(R"X(<report name="Wiersze"><page>
    <band kind="masterdata" name="MD" source="Wiersze" height="10" outline="Wiersze.NAZWA">
      <text name="N" width="80" tag="Wiersze.NUMER">[Wiersze.NAZWA]</text></band>
    </page></report>)X");

struct Fixture {
    KvnDataSet dataSet;
    RptDataSource source{QStringLiteral("Wiersze"), &dataSet};
    RptReport report;
    explicit Fixture(const QString& text = Rows, int rows = 60) {
        std::vector<QVariantList> data;
        for (int i = 1; i <= rows; ++i)
            data.push_back({i <= rows / 2 ? "A" : "B", i, QStringLiteral("Wiersz %1").arg(i)});
        FillDataSet(dataSet, {"GRUPA:s", "NUMER:i", "NAZWA:s"}, data);
        report.AddDataSource(&source);
        report.LoadFromText(text);
    }
};

} // namespace

TEST(RptPreview, PageOneIsPaintedWhileTheRestIsStillBeingPrepared) {
    Fixture fixture;
    RptPreview preview;
    preview.resize(800, 600);
    preview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
    preview.SetReport(&fixture.report);
    int pagesAtFirstPaint = -1;
    QObject::connect(&preview, &RptPreview::PagePainted, [&](int page) {
        if (pagesAtFirstPaint < 0 && page == 1)
            pagesAtFirstPaint = preview.PageCount();
    });
    ASSERT_TRUE(preview.Prepare());
    EXPECT_EQ(pagesAtFirstPaint, 1);
    EXPECT_EQ(preview.PageCount(), 3);
    EXPECT_EQ(preview.PageNo(), 1);
}

TEST(RptPreview, PagesMoveOnlyWithinTheReportAndEveryMoveIsSignalled) {
    Fixture fixture;
    RptPreview preview;
    preview.SetReport(&fixture.report);
    ASSERT_TRUE(preview.Prepare());
    QSignalSpy changes(&preview, &RptPreview::PageChanged);
    preview.Prior();
    EXPECT_EQ(preview.PageNo(), 1);
    preview.Next();
    preview.Next();
    preview.Next();
    EXPECT_EQ(preview.PageNo(), 3);
    preview.First();
    preview.SetPageNo(0);
    preview.SetPageNo(4);
    EXPECT_EQ(preview.PageNo(), 1);
    preview.Last();
    EXPECT_EQ(preview.PageNo(), 3);
    EXPECT_EQ(changes.count(), 4);
    EXPECT_EQ(changes.last().at(0).toInt(), 3);

    // The wheel goes on to the next page once the page's end is reached.
    preview.First();
    for (int i = 0; i < 200 && preview.PageNo() == 1; ++i)
        preview.ScrollByWheel(-120);
    EXPECT_EQ(preview.PageNo(), 2);
}

TEST(RptPreview, ZoomModesFitThePageIntoTheViewOrItsWidth) {
    Fixture fixture;
    RptPreview preview;
    preview.resize(900, 500);
    preview.SetOutlineVisible(false);
    preview.show();
    preview.SetReport(&fixture.report);
    ASSERT_TRUE(preview.Prepare());
    preview.SetZoom(1.5);
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.5);
    preview.SetZoomMode(RptPreview::ZoomMode::PageWidth);
    const double width = preview.Zoom();
    preview.SetZoomMode(RptPreview::ZoomMode::WholePage);
    const double whole = preview.Zoom();
    // A portrait page in a wide view: the whole page is smaller than the page width.
    EXPECT_LT(whole, width);
    EXPECT_GT(whole, 0.1);
}

TEST(RptPreview, FindShowsAndHighlightsEachHitInTurn) {
    KvnInteractionScope interaction;
    Fixture fixture;
    RptPreview preview;
    preview.SetReport(&fixture.report);
    ASSERT_TRUE(preview.Prepare());

    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto& dialog = dynamic_cast<RptFindDialog&>(window);
        dialog.TextEdit()->setText(QStringLiteral("wiersz 3"));
        return true;
    });
    ASSERT_TRUE(preview.ShowFindDialog());
    EXPECT_EQ(preview.HitPage(), 1);
    const double firstTop = preview.HitRect().top();
    EXPECT_DOUBLE_EQ(firstTop, 30);
    ASSERT_TRUE(preview.FindNext()); // "Wiersz 30", third on page 2
    EXPECT_EQ(preview.HitPage(), 2);
    EXPECT_EQ(preview.PageNo(), 2);
    ASSERT_TRUE(preview.FindNext()); // "Wiersz 31"
    EXPECT_DOUBLE_EQ(preview.HitRect().top(), 40);

    EXPECT_FALSE(preview.Find(QStringLiteral("wiersz 3"), true));
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Nie znaleziono tekstu \"wiersz 3\"")});
}

TEST(RptPreview, OutlineAndThumbnailsFollowThePagesAndAClickTellsTheObject) {
    Fixture fixture;
    RptPreview preview;
    preview.resize(800, 600);
    preview.show();
    preview.SetReport(&fixture.report);
    ASSERT_TRUE(preview.Prepare());
    ASSERT_EQ(preview.OutlineTree()->topLevelItemCount(), 60);
    EXPECT_EQ(preview.OutlineTree()->editTriggers(), QAbstractItemView::NoEditTriggers);
    emit preview.OutlineTree()->itemClicked(preview.OutlineTree()->topLevelItem(45), 0);
    EXPECT_EQ(preview.PageNo(), 2);

    EXPECT_FALSE(preview.ThumbnailsVisible());
    preview.SetThumbnailsVisible(true);
    EXPECT_EQ(preview.Thumbnails()->count(), 3);
    preview.Thumbnails()->setCurrentRow(2);
    EXPECT_EQ(preview.PageNo(), 3);

    QSignalSpy clicks(&preview, &RptPreview::ObjectClicked);
    preview.ClickAt({15, 25}); // second row of the page
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("N"));
    EXPECT_EQ(clicks.at(0).at(1).toString(), QStringLiteral("56"));
    preview.ClickAt({150, 15});
    EXPECT_EQ(clicks.count(), 1);
}

TEST(RptPreview, ExpandAllPreparesTheCollapsedGroupsAgainWithTheirRows) {
    Fixture fixture(QStringLiteral(R"X(<report><page>
        <band kind="groupheader" name="G" condition="Wiersze.GRUPA" drilldown="true"><text name="GT">Grupa [Wiersze.GRUPA]</text></band>
        <band kind="masterdata" name="MD" source="Wiersze"><text name="N">[Wiersze.NAZWA]</text></band>
        <band kind="groupfooter" name="GF"><text name="GS">Razem [COUNT()]</text></band>
        </page></report>)X"),
                    4);
    RptPreview preview;
    preview.SetReport(&fixture.report);
    ASSERT_TRUE(preview.HasDrillDown());
    ASSERT_TRUE(preview.Prepare());
    EXPECT_FALSE(AllTexts(fixture.report.PreparedPages()).contains(QStringLiteral("Wiersz 1")));
    preview.ExpandAll(true);
    EXPECT_TRUE(AllTexts(fixture.report.PreparedPages()).contains(QStringLiteral("Wiersz 1")));
    preview.ExpandAll(false);
    EXPECT_FALSE(AllTexts(fixture.report.PreparedPages()).contains(QStringLiteral("Wiersz 1")));

    Fixture plain;
    preview.SetReport(&plain.report);
    EXPECT_FALSE(preview.HasDrillDown());
}

TEST(RptPreview, PrintingGoesThroughThePrintDialogToTheEngine) {
    Fixture fixture;
    RptPreview preview;
    preview.SetReport(&fixture.report);
    ASSERT_TRUE(preview.Prepare());
    int afterPrint = 0;
    fixture.report.OnAfterPrintReport = [&](RptReport&) { ++afterPrint; };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("wydruk.pdf"));
    KvnModalScope modal;
    modal.Next([](QWidget&) { return false; });
    EXPECT_FALSE(preview.Print());
    modal.Next([&](QWidget& window) {
        dynamic_cast<QPrintDialog&>(window).printer()->setOutputFileName(pdf);
        return true;
    });
    EXPECT_TRUE(preview.Print());
    EXPECT_EQ(afterPrint, 1);
    EXPECT_GT(QFile(pdf).size(), 1000);
}

TEST(RptDialogPage, CancelEndsTheRunSilentlyAndOkHandsTheValuesToTheReport) {
    KvnInteractionScope interaction;
    Fixture fixture(QStringLiteral(R"X(<report><page>
        <band kind="title" name="T"><text name="Tytul">[Od.Text] [Wszyscy.Text] [Oddzial.Text]</text></band>
        </page>
        <dialogpage name="Warunki" caption="Warunki wydruku">
          <control kind="edit" name="Od" value="2026-01-01"/>
          <control kind="checkbox" name="Wszyscy" top="30" caption="Wszyscy"/>
          <control kind="combobox" name="Oddzial" top="60" items="Chirurgia;Interna" value="Interna"/>
        </dialogpage></report>)X"));
    RptPreview preview;
    preview.SetReport(&fixture.report);

    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Warunki wydruku"));
        return false;
    });
    EXPECT_FALSE(preview.Prepare());
    EXPECT_EQ(fixture.report.PreparedPages().Count(), 0);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());

    modal.Next([](QWidget& window) {
        auto& page = dynamic_cast<RptDialogPage&>(window);
        qobject_cast<QLineEdit*>(page.Control(QStringLiteral("od")))->setText(QStringLiteral("2026-02-01"));
        qobject_cast<QCheckBox*>(page.Control(QStringLiteral("Wszyscy")))->setChecked(true);
        return true;
    });
    ASSERT_TRUE(preview.Prepare());
    EXPECT_EQ(PageTexts(fixture.report.PreparedPages(), 0),
              QStringList{QStringLiteral("2026-02-01 true Interna")});
    EXPECT_TRUE(modal.AllUsed());
}
