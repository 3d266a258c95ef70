#include "framework/program/KvnInteraction.h"
#include "reports/designer/RptDataTree.h"
#include "reports/designer/RptDesignCanvas.h"
#include "reports/designer/RptDesignDocument.h"
#include "reports/designer/RptDesigner.h"
#include "reports/designer/RptPropertyGrid.h"
#include "reports/designer/RptVariablesDialog.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/tests/ReportFixture.h"
#include "reports/preview/RptPreview.h"
#include "ui/forms/KvnModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>
#include <QUndoStack>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A printout as a window builds it in: a title, the patients' rows, a page footer with the page
// number, a variable of the conditions and a function of the window.
const QString Patients = QStringLiteral(R"X(<report name="Lista pacjentów" description="Pacjenci oddziału">
  <variable name="Oddzial" category="WarunkiRaportu" expression="'Interna'"/>
  <page name="Page1">
    <band kind="title" name="Title1" height="10">
      <text name="Tytul" width="120" height="8" size="14" bold="true">Lista pacjentów</text>
    </band>
    <band kind="masterdata" name="MasterData1" source="Pacjent" height="6">
      <text name="Nazwisko" width="60" source="Pacjent" field="NAZWISKO"/>
      <text name="Imie" left="62" width="40">[Pacjent.IMIE]</text>
    </band>
    <band kind="pagefooter" name="PageFooter1" height="6">
      <text name="Strona" left="150" width="40" halign="right">Strona [Page]</text>
    </band>
  </page>
</report>)X");

struct Fixture {
    KvnDataSet dataSet;
    RptDataSource source{QStringLiteral("Pacjent"), &dataSet};
    RptReport report;
    Fixture() {
        FillDataSet(dataSet, {"NAZWISKO:s", "IMIE:s", "KWOTA:f"},
                    {{"Kowalski", "Jan", 10.5}, {"Nowak", "Anna", 20}, {"Wiśniewska", "Ewa", 0.25}});
        report.AddDataSource(&source);
        report.AddFunction(QStringLiteral("function Slownie(wartosc: double): string"),
                           QStringLiteral("VornFunc"), QStringLiteral("kwota słownie"));
        report.AddFunction(QStringLiteral("function Wiek(pesel: string): integer"),
                           QStringLiteral("VornFunc"));
        report.OnUserFunction = [](const QString&, const QVariantList&) {
            return QVariant(QStringLiteral("x"));
        };
        report.LoadFromText(Patients);
    }
};

// Runs the designer through KvnModal, shown as a user sees it, and works it in one step.
bool Design(RptReport& report, const std::function<void(RptDesigner&)>& work, KvnModalScope& modal) {
    modal.Next([work](QWidget& window) {
        auto& designer = dynamic_cast<RptDesigner&>(window);
        designer.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&designer));
        work(designer);
        QApplication::processEvents();
        return designer.result() == QDialog::Accepted;
    });
    return RptDesigner::Edit(report);
}

QPoint CentreOf(RptDesigner& designer, const QString& name) {
    const RptComponent* component = designer.Document().Find(name);
    return component ? designer.Canvas().RectOf(*component).center().toPoint() : QPoint();
}

void ClickOn(RptDesigner& designer, const QString& name) {
    QTest::mouseClick(&designer.Canvas(), Qt::LeftButton, Qt::NoModifier, CentreOf(designer, name));
    QApplication::processEvents();
}

QStringList DifferentLines(const QString& before, const QString& after) {
    const QStringList a = before.split(u'\n');
    const QStringList b = after.split(u'\n');
    QStringList lines;
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            lines << a.value(i) + QStringLiteral(" => ") + b.value(i);
    return lines;
}

} // namespace

TEST(RptDesigner, CancelLeavesTheReportAsItWasAskingOnlyWhenSomethingChanged) {
    struct Case {
        const char* name;
        bool change;
        std::vector<bool> answers; // to "Czy porzucić zmiany w projekcie raportu ?"
        bool closed;
    };
    const std::vector<Case> cases = {
        {"unchanged", false, {}, true},
        {"changed, discard", true, {true}, true},
        {"changed, keep designing, then discard", true, {false, true}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KvnInteractionScope interaction;
        for (bool answer : test.answers)
            interaction.Script().AnswerNext(answer);
        Fixture fixture;
        const QString before = fixture.report.SaveToText();
        KvnModalScope modal;
        const bool ok = Design(
            fixture.report,
            [&](RptDesigner& designer) {
                if (test.change) {
                    ClickOn(designer, QStringLiteral("Imie"));
                    QTest::keyClick(&designer.Canvas(), Qt::Key_Right);
                    QTest::keyClick(&designer.Canvas(), Qt::Key_Down, Qt::ShiftModifier);
                }
                designer.reject();
                if (test.answers.size() > 1) {
                    EXPECT_TRUE(designer.isVisible());
                    designer.reject();
                }
                EXPECT_FALSE(designer.isVisible());
            },
            modal);
        EXPECT_FALSE(ok);
        EXPECT_EQ(fixture.report.SaveToText(), before);
        EXPECT_EQ(interaction.Script().Questions(),
                  QStringList(qsizetype(test.answers.size()),
                              QStringLiteral("Czy porzucić zmiany w projekcie raportu ?")));
    }
}

// The designer's design size is larger than a workstation screen: it opens within the screen.
TEST(RptDesigner, OpensWithinTheScreen) {
    Fixture fixture;
    KvnModalScope modal;
    Design(
        fixture.report,
        [](RptDesigner& designer) {
            EXPECT_TRUE(designer.screen()->availableGeometry().contains(designer.frameGeometry()))
                << designer.width() << "x" << designer.height();
            designer.reject();
        },
        modal);
}

TEST(RptDesigner, ACaptionChangedThroughThePropertiesDiffersInThatTextOnly) {
    KvnInteractionScope interaction;
    Fixture fixture;
    const QString before = fixture.report.SaveToText();
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            ClickOn(designer, QStringLiteral("Tytul"));
            ASSERT_EQ(designer.Properties().ComponentName(), QStringLiteral("Tytul"));
            auto* edit =
                designer.Properties().Editor(QString())->findChild<QLineEdit*>(QStringLiteral("edit"));
            ASSERT_NE(edit, nullptr);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("Pacjenci - oddzial B"));
            QTest::keyClick(edit, Qt::Key_Return);
            // Enter finishes the edit, not the design.
            EXPECT_TRUE(designer.isVisible());
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fixture.report.FindObject(QStringLiteral("Tytul"))->Content(),
              QStringLiteral("Pacjenci - oddzial B"));
    const QStringList changed = DifferentLines(before, fixture.report.SaveToText());
    ASSERT_EQ(changed.size(), 1);
    QString expected = changed.first().section(QStringLiteral(" => "), 0, 0);
    expected.replace(QStringLiteral(">Lista pacjentów<"), QStringLiteral(">Pacjenci - oddzial B<"));
    EXPECT_EQ(changed.first().section(QStringLiteral(" => "), 1), expected);
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());
}

TEST(RptDesigner, AFieldDroppedOnTheMasterBandBecomesATextBoundToIt) {
    KvnInteractionScope interaction;
    Fixture fixture;
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            QTreeWidgetItem* source = RptDataTree::Child(designer.DataTree().Branch(QStringLiteral("Dane")),
                                                         QStringLiteral("Pacjent"));
            QTreeWidgetItem* field = RptDataTree::Child(source, QStringLiteral("NAZWISKO"));
            ASSERT_NE(field, nullptr);
            const QModelIndex index = designer.DataTree().indexFromItem(field);
            std::unique_ptr<QMimeData> mime(designer.DataTree().model()->mimeData({index}));
            ASSERT_NE(mime, nullptr);
            const RptComponent* band = designer.Document().Find(QStringLiteral("MasterData1"));
            const QRectF body = designer.Canvas().RectOf(*band);
            const QPointF at(body.left() + 120 * designer.Canvas().PixelsPerMm(), body.top() + 2);
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&designer.Canvas(), &enter);
            ASSERT_TRUE(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&designer.Canvas(), &drop);
            ASSERT_EQ(designer.Canvas().Selection().size(), 1);
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    const std::vector<RptComponent*> objects =
        fixture.report.Objects(*fixture.report.FindObject(QStringLiteral("MasterData1")));
    ASSERT_EQ(objects.size(), 3u);
    const RptComponent& made = *objects.back();
    EXPECT_EQ(made.Element(), QStringLiteral("text"));
    EXPECT_EQ(made.Attr(QStringLiteral("source")), QStringLiteral("Pacjent"));
    EXPECT_EQ(made.Attr(QStringLiteral("field")), QStringLiteral("NAZWISKO"));
    EXPECT_DOUBLE_EQ(made.Left(), 120);
    fixture.report.PrepareReport(false);
    EXPECT_EQ(AllTexts(fixture.report.PreparedPages()).count(QStringLiteral("Nowak")), 2);
}

TEST(RptDesigner, ANewReportIsA4PortraitWithMarginsOf10mmAndArial10) {
    KvnInteractionScope interaction;
    Fixture fixture;
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            designer.NewReport();
            ASSERT_FALSE(designer.AddBand(QStringLiteral("masterdata")).isEmpty());
            ASSERT_FALSE(designer.AddObject(QStringLiteral("text")).isEmpty());
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    ASSERT_EQ(fixture.report.Pages().size(), 1u);
    const RptComponent& page = *fixture.report.Pages().front();
    EXPECT_EQ(page.Attr(QStringLiteral("paper")), QStringLiteral("A4"));
    EXPECT_EQ(page.Attr(QStringLiteral("orientation")), QStringLiteral("portrait"));
    for (const char* margin : {"leftmargin", "topmargin", "rightmargin", "bottommargin"})
        EXPECT_DOUBLE_EQ(page.AttrNumber(QString::fromLatin1(margin)), 10) << margin;
    const RptComponent* band = fixture.report.FirstMasterData();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->Attr(QStringLiteral("source")), QStringLiteral("Pacjent"));
    const RptComponent& text = *fixture.report.Objects(*band).front();
    EXPECT_EQ(text.Attr(QStringLiteral("font")), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(text.AttrNumber(QStringLiteral("size")), 10);
    EXPECT_TRUE(fixture.report.Variables().isEmpty());
}

TEST(RptDesigner, AMoveByMouseIsUndoneAndRedone) {
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(true);
    Fixture fixture;
    KvnModalScope modal;
    Design(
        fixture.report,
        [](RptDesigner& designer) {
            RptDesignCanvas& canvas = designer.Canvas();
            const QPoint from = CentreOf(designer, QStringLiteral("Imie"));
            const double ppm = canvas.PixelsPerMm();
            const QPoint to = from + QPoint(int(std::lround(20 * ppm)), int(std::lround(1 * ppm)));
            QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
            QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&canvas, &move);
            QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, to);
            QApplication::processEvents();
            const auto place = [&] {
                const RptComponent* imie = designer.Document().Find(QStringLiteral("Imie"));
                return QPointF(imie->Left(), imie->Top());
            };
            // The grid of 1 mm takes the move to whole millimetres.
            EXPECT_EQ(place(), QPointF(82, 1));
            EXPECT_EQ(designer.Document().UndoStack().count(), 1);
            designer.ActionUndo()->trigger();
            EXPECT_EQ(place(), QPointF(62, 0));
            designer.ActionRedo()->trigger();
            EXPECT_EQ(place(), QPointF(82, 1));
            // Keys move in grid steps; without the grid in tenths of a millimetre.
            ClickOn(designer, QStringLiteral("Imie"));
            QTest::keyClick(&canvas, Qt::Key_Left);
            EXPECT_EQ(place(), QPointF(81, 1));
            designer.ActionSnap()->trigger();
            QTest::keyClick(&canvas, Qt::Key_Up);
            EXPECT_EQ(place(), QPointF(81, 0.9));
            designer.ActionUndo()->trigger();
            designer.ActionUndo()->trigger();
            EXPECT_EQ(place(), QPointF(82, 1));
            designer.reject();
        },
        modal);
}

TEST(RptDesigner, AScriptThatDoesNotCompileIsMarkedAtItsLineAndOKAsksFirst) {
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(false);
    Fixture fixture;
    const QString before = fixture.report.SaveToText();
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            designer.ScriptEditor().setFocus();
            designer.ScriptEditor().setPlainText(QStringLiteral(
                "function Podwoj(x) {\n  return x * 2;\n}\nfunction Zle() {\n  var a = ;\n}\n"));
            designer.accept();
            EXPECT_TRUE(designer.isVisible());
            EXPECT_NE(designer.result(), QDialog::Accepted);
            EXPECT_TRUE(designer.StatusLine().text().contains(QStringLiteral("Wiersz 5")))
                << designer.StatusLine().text().toStdString();
            const QList<QTextEdit::ExtraSelection> marks = designer.ScriptEditor().extraSelections();
            ASSERT_EQ(marks.size(), 1);
            EXPECT_EQ(marks.first().cursor.block().blockNumber(), 4);

            // Mended, the design is taken.
            designer.ScriptEditor().setPlainText(
                QStringLiteral("function Podwoj(x) {\n  return x * 2;\n}\n"));
            designer.accept();
        },
        modal);
    EXPECT_EQ(interaction.Script().Questions(),
              QStringList{QStringLiteral("Raport zawiera błędy. Czy mimo to zakończyć projektowanie ?")});
    ASSERT_TRUE(ok);
    EXPECT_NE(fixture.report.SaveToText(), before);
    EXPECT_EQ(fixture.report.Evaluator().Evaluate(QStringLiteral("Podwoj(21)"), nullptr).toInt(), 42);
}

TEST(RptDesigner, AnExpressionOrEventThatDoesNotCompileIsMarkedOnItsObject) {
    struct Case {
        const char* name;
        QString attribute;
        QString value;
        QString status;
    };
    const std::vector<Case> cases = {
        {"text", QString(), QStringLiteral("Strona [Page +]"), QStringLiteral("Strona")},
        {"event", QStringLiteral("onbeforeprint"), QStringLiteral("if (Sender.Visible {"),
         QStringLiteral("Strona.onbeforeprint, Wiersz 1")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        KvnInteractionScope interaction;
        interaction.Script().AnswerNext(false);
        interaction.Script().AnswerNext(true);
        Fixture fixture;
        KvnModalScope modal;
        Design(
            fixture.report,
            [&](RptDesigner& designer) {
                ClickOn(designer, QStringLiteral("Strona"));
                designer.Properties().Apply(test.attribute, test.value);
                designer.accept();
                EXPECT_TRUE(designer.isVisible());
                EXPECT_TRUE(designer.StatusLine().text().startsWith(test.status))
                    << designer.StatusLine().text().toStdString();
                const QList<QTreeWidgetItem*> items =
                    designer.ObjectTree().findItems(QStringLiteral("Strona (text)"), Qt::MatchRecursive);
                ASSERT_EQ(items.size(), 1);
                EXPECT_EQ(items.first()->foreground(0).color(), QColor(Qt::red));
                designer.reject();
            },
            modal);
    }
}

TEST(RptDesigner, AVariableAddedInItsCategoryIsListedByTheReport) {
    KvnInteractionScope interaction;
    Fixture fixture;
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [&modal](RptDesigner& designer) {
            modal.Next([](QWidget& window) {
                auto& dialog = dynamic_cast<RptVariablesDialog&>(window);
                EXPECT_EQ(dialog.Table()->rowCount(), 1);
                dialog.Table()->item(0, 0)->setText(QStringLiteral("OddzialWybrany"));
                dialog.AddRow({QStringLiteral("DoUsuniecia"), QString(), QStringLiteral("1")});
                dialog.Table()->setCurrentCell(1, 0);
                dialog.RemoveCurrentRow();
                dialog.AddRow({QStringLiteral("DataOd"), QStringLiteral("WarunkiRaportu"),
                               QStringLiteral("'2026-01-01'")});
                dialog.AddRow({QStringLiteral("Tytul2"), QString(), QStringLiteral("'Zestawienie'")});
                dialog.accept();
                return dialog.result() == QDialog::Accepted;
            });
            ASSERT_TRUE(designer.EditVariables());
            QApplication::processEvents();
            QTreeWidgetItem* category = RptDataTree::Child(
                designer.DataTree().Branch(QStringLiteral("Zmienne")), QStringLiteral("WarunkiRaportu"));
            ASSERT_NE(category, nullptr);
            EXPECT_NE(RptDataTree::Child(category, QStringLiteral("DataOd")), nullptr);
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    EXPECT_EQ(fixture.report.Variables(QStringLiteral("WarunkiRaportu")),
              (QStringList{QStringLiteral("OddzialWybrany"), QStringLiteral("DataOd")}));
    EXPECT_EQ(fixture.report.VariableValue(QStringLiteral("OddzialWybrany")).toString(),
              QStringLiteral("Interna"));
    EXPECT_FALSE(fixture.report.HasVariable(QStringLiteral("DoUsuniecia")));
    EXPECT_EQ(fixture.report.VariableValue(QStringLiteral("DataOd")).toString(),
              QStringLiteral("2026-01-01"));
    EXPECT_TRUE(fixture.report.HasVariable(QStringLiteral("Tytul2")));
}

TEST(RptDesigner, TheFunctionTreeShowsTheWindowsFunctionsByCategoryWithTheirDeclarations) {
    KvnInteractionScope interaction;
    Fixture fixture;
    RptDesigner designer(fixture.report);
    QTreeWidgetItem* category =
        RptDataTree::Child(designer.DataTree().Branch(QStringLiteral("Funkcje")), QStringLiteral("VornFunc"));
    ASSERT_NE(category, nullptr);
    QStringList declarations;
    for (int i = 0; i < category->childCount(); ++i)
        declarations << category->child(i)->text(0);
    EXPECT_EQ(declarations, (QStringList{QStringLiteral("function Slownie(wartosc: double): string"),
                                         QStringLiteral("function Wiek(pesel: string): integer")}));
    EXPECT_EQ(category->child(0)->text(1), QStringLiteral("kwota słownie"));
    QTreeWidgetItem* system = designer.DataTree().Branch(QStringLiteral("Wartości systemowe"));
    ASSERT_NE(system, nullptr);
    EXPECT_NE(RptDataTree::Child(system, QStringLiteral("TotalPages")), nullptr);
    EXPECT_NE(
        RptDataTree::Child(designer.DataTree().Branch(QStringLiteral("Dane")), QStringLiteral("Pacjent")),
        nullptr);
}

TEST(RptDesigner, ThePreviewPreparesTheDesignWithTheWindowsDataAndKeepsTheDesignerOpen) {
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(true);
    Fixture fixture;
    const QString before = fixture.report.SaveToText();
    KvnModalScope modal;
    QStringList texts;
    Design(
        fixture.report,
        [&](RptDesigner& designer) {
            ClickOn(designer, QStringLiteral("Tytul"));
            designer.Properties().Apply(QString(), QStringLiteral("Projekt w toku"));
            modal.Next([&](QWidget& window) {
                auto* preview = window.findChild<RptPreview*>();
                EXPECT_NE(preview, nullptr);
                if (preview && preview->Report()) {
                    EXPECT_EQ(preview->PageCount(), 1);
                    texts = AllTexts(preview->Report()->PreparedPages());
                }
                return false;
            });
            designer.Preview();
            EXPECT_TRUE(designer.isVisible());
            designer.reject();
        },
        modal);
    EXPECT_EQ(texts,
              (QStringList{QStringLiteral("Projekt w toku"), QStringLiteral("Kowalski"),
                           QStringLiteral("Jan"), QStringLiteral("Nowak"), QStringLiteral("Anna"),
                           QStringLiteral("Wiśniewska"), QStringLiteral("Ewa"), QStringLiteral("Strona 1")}));
    EXPECT_EQ(fixture.report.SaveToText(), before);
    EXPECT_EQ(fixture.report.PreparedPages().Count(), 0);
}

TEST(RptDesigner, ATemplateFileIsSavedAndOpenedAndAnythingElseIsRefusedWithTheLoadersMessage) {
    KvnInteractionScope interaction;
    Fixture fixture;
    QTemporaryDir dir;
    RptDesigner designer(fixture.report);
    const QString path = dir.filePath(QStringLiteral("lista"));
    ASSERT_TRUE(designer.SaveTemplate(path));
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".xml")));

    QFile other(dir.filePath(QStringLiteral("inny.xml")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<html><body>nie raport</body></html>");
    other.close();
    designer.NewReport();
    const QString empty = designer.Document().Text();
    EXPECT_FALSE(designer.OpenTemplate(other.fileName()));
    EXPECT_EQ(designer.Document().Text(), empty);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().first().startsWith(
        QStringLiteral("Błąd w definicji raportu, wiersz 1:")))
        << interaction.Script().Messages().first().toStdString();

    ASSERT_TRUE(designer.OpenTemplate(path + QStringLiteral(".xml")));
    EXPECT_EQ(designer.Document().Text(), fixture.report.SaveToText());
    designer.ActionUndo()->trigger();
    EXPECT_EQ(designer.Document().Text(), empty);
}

TEST(RptDesigner, ObjectsAreCopiedPastedAlignedAndDeletedAndBandsAddedAndReordered) {
    KvnInteractionScope interaction;
    Fixture fixture;
    RptDesigner designer(fixture.report);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    ClickOn(designer, QStringLiteral("Nazwisko"));
    QTest::mouseClick(&designer.Canvas(), Qt::LeftButton, Qt::ShiftModifier,
                      CentreOf(designer, QStringLiteral("Imie")));
    ASSERT_EQ(designer.Canvas().Selection(),
              (QStringList{QStringLiteral("Nazwisko"), QStringLiteral("Imie")}));
    designer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&designer));
    QTest::keyClick(&designer.Canvas(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&designer.Canvas(), Qt::Key_V, Qt::ControlModifier);
    const QStringList pasted = designer.Canvas().Selection();
    ASSERT_EQ(pasted.size(), 2);
    const RptComponent* band = designer.Document().Find(QStringLiteral("MasterData1"));
    EXPECT_EQ(band->Children().size(), 4u);
    EXPECT_EQ(designer.Document().Find(pasted.first())->Attr(QStringLiteral("field")),
              QStringLiteral("NAZWISKO"));

    // Choices are offered in Polish and stored in the format's words.
    designer.Canvas().SetSelection({QStringLiteral("Imie")});
    auto* halign = qobject_cast<QComboBox*>(designer.Properties().Editor(QStringLiteral("halign")));
    ASSERT_NE(halign, nullptr);
    EXPECT_EQ(halign->currentText(), QStringLiteral("do lewej"));
    QTest::keyClick(halign, Qt::Key_Down);
    QTest::keyClick(halign, Qt::Key_Down);
    EXPECT_EQ(designer.Document().Find(QStringLiteral("Imie"))->Attr(QStringLiteral("halign")),
              QStringLiteral("right"));

    designer.Canvas().SetSelection({QStringLiteral("Nazwisko"), QStringLiteral("Imie")});
    designer.AlignSelection(RptDesigner::Align::SameWidth);
    EXPECT_DOUBLE_EQ(designer.Document().Find(QStringLiteral("Imie"))->Width(), 60);

    designer.Canvas().SetSelection(pasted);
    QTest::keyClick(&designer.Canvas(), Qt::Key_Delete);
    EXPECT_EQ(designer.Document().Find(QStringLiteral("MasterData1"))->Children().size(), 2u);

    const QString header = designer.AddBand(QStringLiteral("pageheader"));
    const auto kinds = [&] {
        QStringList list;
        for (const auto& child : designer.Canvas().Page()->Children())
            list << child->Attr(QStringLiteral("kind"));
        return list;
    };
    EXPECT_EQ(kinds(), (QStringList{"title", "pageheader", "masterdata", "pagefooter"}));
    designer.MoveBand(1);
    EXPECT_EQ(kinds(), (QStringList{"title", "masterdata", "pageheader", "pagefooter"}));
    const QString group = designer.AddBand(QStringLiteral("groupheader"));
    designer.Properties().Apply(QStringLiteral("condition"), QStringLiteral("Pacjent.NAZWISKO"));
    // The check reads an expression as the engine does, quoted field names included.
    QWidget* condition = designer.Properties().Editor(QStringLiteral("condition"));
    ASSERT_NE(condition, nullptr);
    auto* conditionEdit = condition->findChild<QLineEdit*>(QStringLiteral("edit"));
    auto* check = condition->findChild<QAbstractButton*>(QStringLiteral("check"));
    conditionEdit->setText(QStringLiteral("Pacjent.\"NAZWISKO\""));
    check->click();
    conditionEdit->setText(QStringLiteral("Pacjent.NAZWISKO +"));
    check->click();
    ASSERT_EQ(interaction.Script().Messages().size(), 2);
    EXPECT_EQ(interaction.Script().Messages().first(), QStringLiteral("Nie znaleziono błędów"));
    EXPECT_TRUE(interaction.Script().Messages().last().startsWith(QStringLiteral("Wiersz 1: ")))
        << interaction.Script().Messages().last().toStdString();
    EXPECT_FALSE(conditionEdit->toolTip().isEmpty());
    interaction.Script().Clear();
    auto* drill = designer.Properties().Editor(QStringLiteral("drilldown"));
    ASSERT_NE(drill, nullptr);
    qobject_cast<QAbstractButton*>(drill)->click();
    EXPECT_TRUE(RptReport::DrillDown(*designer.Document().Find(group)));
    designer.DeleteSelection();
    EXPECT_EQ(designer.Document().Find(group), nullptr);
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST(RptDesigner, ObjectsOfEveryKindAndDialogPagesAreKeptByTheReport) {
    KvnInteractionScope interaction;
    Fixture fixture;
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(png));
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [&](RptDesigner& designer) {
            ClickOn(designer, QStringLiteral("Tytul"));
            for (const char* kind : {"text", "line", "rect", "richtext", "crosstab", "picture"})
                EXPECT_FALSE(designer.AddObject(QString::fromLatin1(kind)).isEmpty()) << kind;
            EXPECT_TRUE(designer.LoadPicture(png));
            EXPECT_FALSE(designer.LoadPicture(dir.filePath(QStringLiteral("brak.png"))));
            const QString page = designer.AddDialogPage();
            EXPECT_FALSE(designer.AddControl(QStringLiteral("edit")).isEmpty());
            EXPECT_FALSE(designer.AddControl(QStringLiteral("button")).isEmpty());
            EXPECT_FALSE(designer.AddPage().isEmpty());
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    QStringList elements;
    for (const RptComponent* object :
         fixture.report.Objects(*fixture.report.FindObject(QStringLiteral("Title1"))))
        elements << object->Element();
    EXPECT_EQ(elements, (QStringList{"text", "text", "line", "rect", "richtext", "crosstab", "picture"}));
    const RptComponent* picture = fixture.report.FindObject(QStringLiteral("Picture1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(picture->Content().toLatin1())).size(), QSize(8, 4));
    ASSERT_EQ(fixture.report.DialogPages().size(), 1u);
    EXPECT_EQ(fixture.report.DialogPages().front()->Children().size(), 2u);
    EXPECT_EQ(fixture.report.Pages().size(), 2u);
    EXPECT_EQ(interaction.Script().Messages(), QStringList{QStringLiteral("Nie można otworzyć pliku ") +
                                                           dir.filePath(QStringLiteral("brak.png"))});
}

TEST(RptDesigner, TheMouseMovesObjectsAcrossBandsSetsBandHeightsAndADoubleClickEditsTheText) {
    KvnInteractionScope interaction;
    Fixture fixture;
    RptDesigner designer(fixture.report);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    RptDesignCanvas& canvas = designer.Canvas();
    const double ppm = canvas.PixelsPerMm();
    const auto drag = [&](const QPoint& from, const QPoint& to) {
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, to);
        QApplication::processEvents();
    };

    // The title band's bottom edge dragged 5 mm down.
    const QRectF title = canvas.RectOf(*designer.Document().Find(QStringLiteral("Title1")));
    const QPoint edge(int(title.left() + 150 * ppm), int(std::lround(title.bottom())));
    drag(edge, edge + QPoint(0, int(std::lround(5 * ppm))));
    EXPECT_DOUBLE_EQ(designer.Document().Find(QStringLiteral("Title1"))->Height(), 15);

    // The page number dragged from the page footer onto the master band.
    const QPoint from = CentreOf(designer, QStringLiteral("Strona"));
    const QRectF master = canvas.RectOf(*designer.Document().Find(QStringLiteral("MasterData1")));
    drag(from, QPoint(from.x(), int(master.top() + ppm)));
    const RptComponent* strona = designer.Document().Find(QStringLiteral("Strona"));
    EXPECT_EQ(strona->Parent()->Name(), QStringLiteral("MasterData1"));
    designer.ActionUndo()->trigger();
    EXPECT_EQ(designer.Document().Find(QStringLiteral("Strona"))->Parent()->Name(),
              QStringLiteral("PageFooter1"));

    QTest::mouseDClick(&canvas, Qt::LeftButton, Qt::NoModifier, CentreOf(designer, QStringLiteral("Imie")));
    auto* edit = designer.Properties().Editor(QString())->findChild<QLineEdit*>(QStringLiteral("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("[Pacjent.IMIE] [Pacjent.NAZWISKO]"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(designer.Document().Find(QStringLiteral("Imie"))->Content(),
              QStringLiteral("[Pacjent.IMIE] [Pacjent.NAZWISKO]"));

    // A new name follows the object in every view.
    designer.Properties().Apply(QStringLiteral("name"), QStringLiteral("ImieNazwisko"));
    QApplication::processEvents();
    EXPECT_EQ(canvas.Selection(), QStringList{QStringLiteral("ImieNazwisko")});
    EXPECT_EQ(designer.Properties().ComponentName(), QStringLiteral("ImieNazwisko"));
    designer.Properties().Apply(QStringLiteral("name"), QStringLiteral("Tytul"));
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Nazwa \"Tytul\" jest już użyta w raporcie")});
}

TEST(RptDesigner, FinishingWithErrorsLeavesTheReportWithItsLastSoundDesign) {
    KvnInteractionScope interaction;
    interaction.Script().AnswerNext(true);
    Fixture fixture;
    const QString before = fixture.report.SaveToText();
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            designer.ScriptEditor().setPlainText(QStringLiteral("function () {"));
            designer.accept();
            EXPECT_FALSE(designer.isVisible());
        },
        modal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(fixture.report.SaveToText(), before);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().first().startsWith(
        QStringLiteral("Zmiany w projekcie raportu nie zostały przyjęte: Skrypt raportu, Wiersz 1: ")))
        << interaction.Script().Messages().first().toStdString();
}

TEST(RptDesigner, ZoomScalesTheSheetAndTheObjectsOnIt) {
    KvnInteractionScope interaction;
    Fixture fixture;
    RptDesigner designer(fixture.report);
    RptDesignCanvas& canvas = designer.Canvas();
    const QRectF before = canvas.RectOf(*designer.Document().Find(QStringLiteral("Tytul")));
    const QSize sheet = canvas.size();
    canvas.SetZoom(2);
    const QRectF after = canvas.RectOf(*designer.Document().Find(QStringLiteral("Tytul")));
    EXPECT_NEAR(after.width(), 2 * before.width(), 0.01);
    EXPECT_GT(canvas.width(), sheet.width() * 19 / 10);
    EXPECT_EQ(canvas.BandAt(after.center()), designer.Document().Find(QStringLiteral("Title1")));
}

TEST(RptDesigner, AnObjectWithoutANameIsNamedSoThatItCanBeSelectedAndMoved) {
    KvnInteractionScope interaction;
    RptReport report;
    report.LoadFromText(QStringLiteral(
        R"(<report><page><band kind="title" height="10"><text width="50">Bez nazwy</text></band></page></report>)"));
    const QString before = report.SaveToText();
    KvnModalScope modal;
    const bool ok = Design(
        report,
        [](RptDesigner& designer) {
            EXPECT_FALSE(designer.Document().Modified());
            ClickOn(designer, QStringLiteral("Memo1"));
            ASSERT_EQ(designer.Canvas().Selection(), QStringList{QStringLiteral("Memo1")});
            QTest::keyClick(&designer.Canvas(), Qt::Key_Right);
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    EXPECT_NE(report.SaveToText(), before);
    ASSERT_NE(report.FindObject(QStringLiteral("Memo1")), nullptr);
    EXPECT_DOUBLE_EQ(report.FindObject(QStringLiteral("Memo1"))->Left(), 1);
    EXPECT_EQ(report.Bands().front()->Name(), QStringLiteral("ReportTitle1"));
}

TEST(RptDesigner, ADialogPageIsShownWithItsControlsWhichTheMouseMovesInPixels) {
    KvnInteractionScope interaction;
    RptReport report;
    report.LoadFromText(QStringLiteral(R"(<report><page name="Page1"/>
        <dialogpage name="Warunki" caption="Warunki wydruku" width="300" height="120">
          <control kind="label" name="Etykieta" left="8" top="8" caption="Od dnia"/>
          <control kind="date" name="DataOd" left="80" top="8" value="2026-01-01"/>
        </dialogpage></report>)"));
    RptDesigner designer(report);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    const QList<QTreeWidgetItem*> items =
        designer.ObjectTree().findItems(QStringLiteral("Warunki (dialogpage)"), Qt::MatchRecursive);
    ASSERT_EQ(items.size(), 1);
    designer.ObjectTree().setCurrentItem(items.first());
    RptDesignCanvas& canvas = designer.Canvas();
    ASSERT_TRUE(canvas.IsDialog());
    EXPECT_EQ(canvas.Step(), 4);
    const QPoint from = CentreOf(designer, QStringLiteral("DataOd"));
    ASSERT_FALSE(from.isNull());
    const QPoint to = from + QPoint(21, 9);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, to);
    const RptComponent* control = designer.Document().Find(QStringLiteral("DataOd"));
    EXPECT_EQ(QPointF(control->Left(), control->Top()), QPointF(100, 16));
    EXPECT_EQ(designer.Properties().ComponentName(), QStringLiteral("DataOd"));
    auto* left = qobject_cast<QDoubleSpinBox*>(designer.Properties().Editor(QStringLiteral("left")));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->suffix(), QStringLiteral(" px"));
}

TEST(RptDesigner, AMultiLineTextIsEditedInAWindowOfItsOwnAndKeepsItsLineBreaks) {
    KvnInteractionScope interaction;
    Fixture fixture;
    RptDesigner designer(fixture.report);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    ClickOn(designer, QStringLiteral("Tytul"));
    designer.Properties().Apply(QString(), QStringLiteral("Lista\npacjentów"));
    QApplication::processEvents();
    auto* edit = designer.Properties().Editor(QString())->findChild<QLineEdit*>(QStringLiteral("edit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    KvnModalScope modal;
    modal.Next([](QWidget& window) {
        auto* text = window.findChild<QPlainTextEdit*>();
        EXPECT_EQ(text->toPlainText(), QStringLiteral("Lista\npacjentów"));
        text->setPlainText(QStringLiteral("Lista\npacjentów\noddziału"));
        return true;
    });
    QTest::mouseDClick(&designer.Canvas(), Qt::LeftButton, Qt::NoModifier,
                       CentreOf(designer, QStringLiteral("Tytul")));
    EXPECT_EQ(designer.Document().Find(QStringLiteral("Tytul"))->Content(),
              QStringLiteral("Lista\npacjentów\noddziału"));
    EXPECT_TRUE(modal.AllUsed());
}

TEST(RptDesigner, TheToolBarSavesAndOpensTemplateFilesThroughTheFileDialog) {
    KvnInteractionScope interaction;
    Fixture fixture;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("szablon.xml"));
    RptDesigner designer(fixture.report);
    const auto action = [&](const QString& text) {
        for (QAction* candidate : designer.actions())
            if (candidate->text() == text)
                return candidate;
        return static_cast<QAction*>(nullptr);
    };
    KvnModalScope modal;
    const auto choose = [&](QWidget& window) {
        auto& dialog = dynamic_cast<QFileDialog&>(window);
        dialog.selectFile(path);
        QMetaObject::invokeMethod(&dialog, "accept");
        return dialog.result() == QDialog::Accepted;
    };
    modal.Next(choose);
    ASSERT_NE(action(QStringLiteral("Zapisz do pliku")), nullptr);
    action(QStringLiteral("Zapisz do pliku"))->trigger();
    ASSERT_TRUE(QFile::exists(path));
    action(QStringLiteral("Nowy"))->trigger();
    EXPECT_TRUE(designer.Document().Modified());
    modal.Next(choose);
    action(QStringLiteral("Otwórz z pliku"))->trigger();
    EXPECT_FALSE(designer.Document().Modified());
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST(RptDesigner, TheCheckKnowsTheFunctionsTheWindowRegistered) {
    KvnInteractionScope interaction;
    Fixture fixture;
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            designer.ScriptEditor().setPlainText(
                QStringLiteral("var napis = Slownie(5);\nfunction Napis() { return napis; }\n"));
            EXPECT_TRUE(designer.CheckDesign().empty()) << designer.StatusLine().text().toStdString();
            designer.accept();
        },
        modal);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(interaction.Script().Questions().isEmpty());
    EXPECT_EQ(fixture.report.Evaluator().Evaluate(QStringLiteral("Napis()"), nullptr).toString(),
              QStringLiteral("x"));
}

TEST(RptDesigner, ASumOfTheSelectedFieldGoesIntoTheSummary) {
    KvnInteractionScope interaction;
    Fixture fixture;
    KvnModalScope modal;
    const bool ok = Design(
        fixture.report,
        [](RptDesigner& designer) {
            EXPECT_TRUE(designer.AddSum().isEmpty());
            ClickOn(designer, QStringLiteral("Nazwisko"));
            designer.Properties().Apply(QStringLiteral("field"), QStringLiteral("KWOTA"));
            designer.Properties().Apply(QStringLiteral("format"), QStringLiteral("0.00"));
            EXPECT_FALSE(designer.AddSum().isEmpty());
            designer.accept();
        },
        modal);
    ASSERT_TRUE(ok);
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Wybierz pole danych, które ma być sumowane")});
    const RptComponent* summary = fixture.report.Bands().back();
    EXPECT_EQ(summary->Attr(QStringLiteral("kind")), QStringLiteral("summary"));
    fixture.report.PrepareReport(false);
    EXPECT_EQ(AllTexts(fixture.report.PreparedPages()).mid(7, 1), QStringList{QStringLiteral("30,75")})
        << AllTexts(fixture.report.PreparedPages()).join(u'|').toStdString();
}
