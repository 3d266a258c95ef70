#include "framework/program/KvnInteraction.h"
#include "reports/KvnReportMaster.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "reports/preview/RptPreview.h"
#include "reports/tmpKvnPreviewForm.h"
#include "testsupport/QtPrinters.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/KvnModal.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A printout window as far as the preview sees one.
class TestMaster : public TkvnForm, public IKvnReportMaster {
public:
    TestMaster() {
        auto* layout = new QVBoxLayout(this);
        m_pages = new QTabWidget(this);
        layout->addWidget(m_pages);
    }
    void AfterPrint() override { ++AfterPrints; }
    QTabWidget* MainPageControl() const override { return m_pages; }
    int AfterPrints = 0;

private:
    QTabWidget* m_pages;
};

const QString Grouped = QStringLiteral(R"X(<report name="Grupy"><page>
    <band kind="groupheader" name="G" condition="Wiersze.GRUPA" %1><text name="GT">Grupa [Wiersze.GRUPA]</text></band>
    <band kind="masterdata" name="MD" source="Wiersze" height="20"><text name="N">[Wiersze.NAZWA]</text></band>
    <band kind="groupfooter" name="GF"><text name="GS">Razem [COUNT()]</text></band>
    </page></report>)X");

struct Fixture {
    KvnDataSet dataSet;
    RptDataSource source{QStringLiteral("Wiersze"), &dataSet};
    RptReport report;
    TestMaster master;
    TkvnPreviewForm* form = new TkvnPreviewForm();
    // 30 rows of 20 mm in two groups: three pages expanded.
    explicit Fixture(const QString& groupAttributes = {}) {
        std::vector<QVariantList> data;
        for (int i = 1; i <= 30; ++i)
            data.push_back({i <= 15 ? "A" : "B", QStringLiteral("Wiersz %1").arg(i)});
        FillDataSet(dataSet, {"GRUPA:s", "NAZWA:s"}, data);
        report.AddDataSource(&source);
        report.LoadFromText(Grouped.arg(groupAttributes));
        form->MasterForm = &master;
        form->Install();
        form->Dock(*master.MainPageControl());
        master.show();
        form->SetReport(&report);
        form->Preview()->Prepare();
        Test();
    }
    ~Fixture() { form->SetZamykanie(true); }
    void Test() { form->ActionList()->UpdateFormState(true, true); }
    void Run(TKvnAction* action) {
        Test();
        ASSERT_TRUE(action->isEnabled()) << action->toolTip().toStdString();
        action->trigger();
    }
};

QStringList MenuTexts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

TEST(TkvnPreviewForm, InstallsAsTheReportWindowsPreviewThatCannotCloseByItself) {
    Fixture f;
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("Podgląd wydruku"));
    EXPECT_TRUE(f.form->GetUserState(QStringLiteral("SEEK")));
    EXPECT_FALSE(f.form->Zamykanie());
    EXPECT_FALSE(f.form->close());
    EXPECT_FALSE(f.form->Preview()->ThumbnailsVisible());
    EXPECT_TRUE(f.form->Preview()->OutlineVisible());
    EXPECT_EQ(f.form->Powiekszenie()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(f.form->Powiekszenie()->count(), 8);
    EXPECT_TRUE(f.form->GetFormState(QStringLiteral("ISREPORT")));
    EXPECT_TRUE(f.form->GetFormState(QStringLiteral("MASTERFORMISREPORT")));
    EXPECT_FALSE(f.form->GetFormState(QStringLiteral("FLOATING")));
    EXPECT_FALSE(f.form->actDokowanie->isVisible());
    EXPECT_EQ(MenuTexts(*f.form->PopupMenu()),
              QStringList({"Znajdź", "Znajdź następny", "-", "Rozwiń wszystko", "Zwiń wszystko (tylko sumy)",
                           "-", "Początek raportu", "Poprzednia strona", "Następna strona", "Ostatnia strona",
                           "-", "Powiększenie", "Zmniejszenie", "-", "Drukuj z podglądu", "-",
                           "Dokuj na formie raportu"}));

    // Floating, it offers to dock back into its report window.
    FloatForm(*f.form, QRect(10, 10, 600, 400));
    f.Test();
    EXPECT_TRUE(f.form->actDokowanie->isVisible());
    f.Run(f.form->actDokowanie);
    EXPECT_EQ(PageControlOf(*f.form), f.master.MainPageControl());
}

TEST(TkvnPreviewForm, ThePageEditPutsTheCurrentPageBackForAnythingOutsideTheReport) {
    Fixture f(QStringLiteral("drilldown=\"true\" expanddrilldown=\"true\""));
    ASSERT_EQ(f.form->Preview()->PageCount(), 3);
    EXPECT_EQ(f.form->Strona()->text(), QStringLiteral("1"));
    for (const char* text : {"0", "x", "4"}) {
        f.form->Strona()->setText(QString::fromLatin1(text));
        EXPECT_EQ(f.form->Strona()->text(), QStringLiteral("1")) << text;
        EXPECT_EQ(f.form->Preview()->PageNo(), 1);
    }
    f.form->Strona()->setText(QStringLiteral("2"));
    EXPECT_EQ(f.form->Preview()->PageNo(), 2);
    f.Run(f.form->actKoniec);
    EXPECT_EQ(f.form->Strona()->text(), QStringLiteral("3"));
    f.Run(f.form->actLewo);
    f.Run(f.form->actPoczatek);
    f.Run(f.form->actPrawo);
    EXPECT_EQ(f.form->Preview()->PageNo(), 2);
}

TEST(TkvnPreviewForm, ZoomEntriesSetWholePagePageWidthAndFactors) {
    Fixture f;
    const auto choose = [&](const QString& key) {
        f.form->Powiekszenie()->setCurrentIndex(f.form->Powiekszenie()->findData(key));
    };
    choose(QStringLiteral("PG"));
    EXPECT_EQ(f.form->Preview()->Mode(), RptPreview::ZoomMode::WholePage);
    choose(QStringLiteral("WD"));
    EXPECT_EQ(f.form->Preview()->Mode(), RptPreview::ZoomMode::PageWidth);
    choose(QStringLiteral("150"));
    EXPECT_EQ(f.form->Preview()->Mode(), RptPreview::ZoomMode::Default);
    EXPECT_DOUBLE_EQ(f.form->Preview()->Zoom(), 1.5);
    f.Run(f.form->actZwieksz);
    EXPECT_DOUBLE_EQ(f.form->Preview()->Zoom(), 2.0);
    f.Run(f.form->actZmniejsz);
    f.Run(f.form->actZmniejsz);
    EXPECT_DOUBLE_EQ(f.form->Preview()->Zoom(), 1.0);
    f.Run(f.form->actWidokStron);
    EXPECT_TRUE(f.form->Preview()->ThumbnailsVisible());
    f.Run(f.form->actZakladki);
    EXPECT_FALSE(f.form->Preview()->OutlineVisible());
}

TEST(TkvnPreviewForm, DrillDownActionsShowOnlyForADrillDownGroupAndExpandPreparesAgain) {
    Fixture plain;
    EXPECT_FALSE(plain.form->actRozwin->isVisible());
    EXPECT_FALSE(plain.form->actZwin->isVisible());

    Fixture f(QStringLiteral("drilldown=\"true\""));
    EXPECT_TRUE(f.form->actRozwin->isVisible());
    EXPECT_FALSE(AllTexts(f.report.PreparedPages()).contains(QStringLiteral("Wiersz 1")));
    f.Run(f.form->actRozwin);
    EXPECT_TRUE(AllTexts(f.report.PreparedPages()).contains(QStringLiteral("Wiersz 1")));
    EXPECT_EQ(f.form->Preview()->PageCount(), 3);
    f.Run(f.form->actZwin);
    EXPECT_EQ(f.form->Preview()->PageCount(), 1);

    f.form->SetFormState(QStringLiteral("INPROGRESS"), true);
    f.Test();
    EXPECT_FALSE(f.form->actRozwin->isEnabled());
    EXPECT_FALSE(f.form->actDrukuj->isEnabled());
    EXPECT_TRUE(f.form->actPrawo->isEnabled());
}

TEST(TkvnPreviewForm, PrintingFromThePreviewCallsTheMastersAfterPrintOnce) {
    Fixture f;
    QTemporaryDir dir;
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        dynamic_cast<QPrintDialog&>(window).printer()->setOutputFileName(
            dir.filePath(QStringLiteral("p.pdf")));
        return true;
    });
    f.Run(f.form->actDrukuj);
    EXPECT_EQ(f.master.AfterPrints, 1);
    modal.Next([](QWidget&) { return false; });
    f.Run(f.form->actDrukuj);
    EXPECT_EQ(f.master.AfterPrints, 1);
}

TEST(TkvnPreviewForm, SavedPagesLoadBackAndSavingNeedsTheExportRight) {
    KvnInteractionScope interaction;
    Fixture f(QStringLiteral("drilldown=\"true\" expanddrilldown=\"true\""));
    f.Test();
    EXPECT_FALSE(f.form->actZapisz->isEnabled());
    EXPECT_TRUE(f.form->actPobierz->isEnabled());
    f.master.SetUserState(QStringLiteral("EXPORTRAPORT"), true);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("raport"));
    KvnModalScope modal;
    const auto choose = [&](const QString& name) {
        modal.Next([name](QWidget& window) {
            auto& dialog = dynamic_cast<QFileDialog&>(window);
            EXPECT_EQ(dialog.nameFilters().constFirst(), QStringLiteral("Przygotowane wydruki (*.wydruk)"));
            dialog.selectFile(name);
            return true;
        });
    };
    choose(file);
    f.Run(f.form->actZapisz);
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".wydruk")));
    const QStringList saved = AllTexts(f.report.PreparedPages());

    // An existing file is overwritten only after a yes.
    choose(file + QStringLiteral(".wydruk"));
    interaction.Script().AnswerNext(false);
    f.Run(f.form->actZapisz);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{QStringLiteral("Plik już istnieje\n\rzapisać na jego miejsce ?")});

    f.Run(f.form->actZwin);
    ASSERT_NE(AllTexts(f.report.PreparedPages()), saved);
    choose(file + QStringLiteral(".wydruk"));
    f.Run(f.form->actPobierz);
    EXPECT_EQ(AllTexts(f.report.PreparedPages()), saved);
    EXPECT_EQ(f.form->Preview()->PageCount(), 3);
    EXPECT_TRUE(modal.AllUsed());
}
