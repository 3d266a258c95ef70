#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/net/SmtpClient.h"
#include "platform/os/KvnShell.h"
#include "registers/lookups/tXML.h"
#include "reports/KvnReport.h"
#include "reports/dMailData.h"
#include "reports/documents/dDokumenty.h"
#include "reports/documents/tests/RoboczeFixture.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptPdfExport.h"
#include "reports/fAcrobat.h"
#include "reports/notifications/dmSMSMail.h"
#include "reports/tmpKvnPreviewForm.h"
#include "reports/tmpKvnReportForm.h"
#include "testsupport/SpreadsheetCells.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/net/FakeSmtpServer.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/KvnModal.h"
#include "ui/tests/DialogSteps.h"
#include "ui/viewers/KvnPdfView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QLineEdit>
#include <QMenu>
#include <QPdfDocument>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <map>
#include <zip.h>

namespace {

// The master band shows the name, the password, the amount and a field of a second source.
const QString kZestawienie = QStringLiteral(R"X(<report name="Zestawienie wizyt">
<page><band kind="masterdata" name="MD" source="Dane" height="10">
<text name="T1" source="Dane" field="NAZWISKO" width="40" height="5"/>
<text name="T2" source="Dane" field="HASLO" left="40" width="20" height="5"/>
<text name="T3" source="Dane" field="KWOTA" left="60" width="20" height="5"/>
<text name="T4" source="Inne" field="ODDZIAL" left="80" width="20" height="5"/>
</band></page></report>)X");

const QString kBezBandy = QStringLiteral(R"X(<report name="Bez bandy">
<page><band kind="title" name="TY" height="10"><text name="T" width="40" height="5">Tytuł</text></band></page>
</report>)X");

// Only a password and a memo on the band: nothing a spreadsheet may take.
const QString kBezPol = QStringLiteral(R"X(<report name="Bez pól">
<page><band kind="masterdata" name="MD" source="Dane" height="10">
<text name="T1" source="Dane" field="HASLO" width="40" height="5"/>
<text name="T2" source="Dane" field="UWAGI" left="40" width="40" height="5"/>
</band></page></report>)X");

QString ColumnName(int column) {
    return QString(QChar(u'A' + column));
}

// The cells of a written spreadsheet by their names (A1, B2 ...), read back independently of the
// writers: the first sheet of an .xlsx, the first table of an .ods.
std::map<QString, QString> ReadCells(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".xlsx")) ? spreadsheet_cells::XlsxCells(fileName)
                                                      : spreadsheet_cells::OdsCells(fileName);
}

QStringList PrivateFiles(const QString& pattern) {
    return QDir(KatalogPrzegladarki()).entryList({pattern}, QDir::Files);
}

// The printout window of these tests: one report with its parts and mailing, and two reports a
// spreadsheet cannot be made of.
class TprnEksportowy : public TkvnReportForm {
public:
    TprnEksportowy() {
        ActionList()->Info = QStringLiteral("TEK");
        dane.AddField(QStringLiteral("KLUCZ"), KvnFieldType::Integer, 0);
        dane.AddField(QStringLiteral("NAZWISKO"), KvnFieldType::String, 40);
        dane.AddField(QStringLiteral("HASLO"), KvnFieldType::String, 20);
        dane.AddField(QStringLiteral("KWOTA"), KvnFieldType::Float, 0);
        dane.AddField(QStringLiteral("ZDJECIE"), KvnFieldType::Blob, 0);
        dane.AddField(QStringLiteral("UWAGI"), KvnFieldType::Memo, 0);
        dane.CreateDataSet();
        Wiersz(1, QStringLiteral("Nowak"), 12.5);
        Wiersz(2, QStringLiteral("Kowal"), 3);
        inne.AddField(QStringLiteral("ODDZIAL"), KvnFieldType::String, 20);
        inne.CreateDataSet();
        inne.Append();
        inne.FieldByName(QStringLiteral("ODDZIAL")).SetAsString(QStringLiteral("Chirurgia"));
        inne.Post();
        raport = Dodaj(QStringLiteral("ZE"), kZestawienie);
        raport->SetDividePDF(true);
        raport->SetGroupMail(true);
        raport->OnEOFDividePDF = [this](TKvnReport*, QString& name) {
            if (czesci.isEmpty())
                return true;
            name = czesci.takeFirst();
            return false;
        };
        bezBandy = Dodaj(QStringLiteral("BB"), kBezBandy);
        bezPol = Dodaj(QStringLiteral("BP"), kBezPol);
    }

    void Wiersz(int klucz, const QString& nazwisko, double kwota) {
        dane.Append();
        dane.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(klucz);
        dane.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(nazwisko);
        dane.FieldByName(QStringLiteral("HASLO")).SetAsString(QStringLiteral("tajne"));
        dane.FieldByName(QStringLiteral("KWOTA")).SetAsFloat(kwota);
        dane.FieldByName(QStringLiteral("ZDJECIE")).SetValue(QByteArray("obraz"));
        dane.FieldByName(QStringLiteral("UWAGI")).SetAsString(QStringLiteral("uwagi"));
        dane.Post();
    }

    TKvnReport* Dodaj(const QString& type, const QString& text) {
        auto* engine = new RptReport(this);
        engine->AddDataSource(&zrodlo);
        engine->AddDataSource(&zrodloInne);
        engine->LoadFromText(text);
        auto* report = new TKvnReport(this);
        report->SetReport(engine);
        report->SetReportType(type);
        report->SetMainDataSet(&zrodlo);
        report->SetStandardVisible(true);
        return report;
    }

    void BeforeMail() override {
        ++przedMailem;
        if (PrzedMailem)
            PrzedMailem();
    }
    void SendMail(const QString& fileName) override {
        wyslane << fileName;
        istnialy << QFile::exists(fileName);
        if (Wysylka)
            Wysylka(fileName);
    }
    void AfterGroupMail() override { poGrupowym << GrupowyMail(); }
    void AfterSaveToDocuments() override { ++poZapisie; }

    KvnDataSet dane;
    KvnDataSet inne;
    RptDataSource zrodlo{QStringLiteral("Dane"), &dane};
    RptDataSource zrodloInne{QStringLiteral("Inne"), &inne};
    TKvnReport* raport = nullptr;
    TKvnReport* bezBandy = nullptr;
    TKvnReport* bezPol = nullptr;
    QStringList czesci;
    std::function<void()> PrzedMailem;
    std::function<void(const QString&)> Wysylka;
    int przedMailem = 0;
    QStringList wyslane;
    QList<bool> istnialy;
    QList<bool> poGrupowym;
    int poZapisie = 0;
};

// The desktop's opener replaced: it records what it was asked to open.
class ShellDouble {
public:
    explicit ShellDouble(bool answer = true) {
        KvnShell::Install([this, answer](const QString& path, const QString&) {
            opened << path;
            return answer;
        });
    }
    ~ShellDouble() { KvnShell::Install({}); }
    QStringList opened;
};

// The documents database of the document tests, a patient with a folder, no stored printouts.
class ReportExportTest : public RoboczeTest {
protected:
    static void SetUpTestSuite() {
        RoboczeTest::SetUpTestSuite();
        database->Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (74001, 'Wydrukowa', 'Ewa')");
    }

    void SetUp() override {
        RoboczeTest::SetUp();
        Db().Exec("DELETE FROM WYDRUKI_FR");
    }

    void TearDown() override {
        ReleaseForm(form);
        RoboczeTest::TearDown();
    }

    TprnEksportowy& Open(const QString& type = QStringLiteral("ZE")) {
        ReleaseForm(form);
        EXPECT_TRUE(OpenForm(form));
        EXPECT_TRUE(form->FindReport(type));
        Test();
        return *form;
    }

    void Test() { form->ActionList()->UpdateFormState(true, true); }

    void Run(QAction* action) {
        Test();
        ASSERT_TRUE(action->isVisible()) << action->text().toStdString();
        ASSERT_TRUE(action->isEnabled()) << action->text().toStdString();
        action->trigger();
        Test();
    }

    // The documents module of the patient's folder, as a patient printout window gives it.
    void Documents(TprnEksportowy& f, TdmDokumenty& dm) {
        Otworz(dm, 74001);
        f.SetdmDokumenty(&dm);
        f.SetObslugaDokumentow(true);
        f.SetRaportDoDokumentow(true);
        f.SetOpisTeczki(QStringLiteral("Wydrukowa Ewa"));
    }

    void ExternalPdf(bool on) {
        program->Variables.WriteAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("ZewnetrznyPDF"), on);
    }

    int Printouts() {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE ZAWARTOSC = 'P'"));
    }

    QPointer<TprnEksportowy> form;
};

TEST_F(ReportExportTest, TheDocumentsActionsFollowTheModuleAndTheWindowsSettings) {
    const struct {
        const char* name;
        bool module, obsluga, raport, mail;
        bool doDokumentow, doMaila, doMailaIDokumentow;
    } cases[] = {
        {"nothing set", false, false, false, false, false, false, false},
        {"no module, everything else on", false, true, true, true, false, true, false},
        {"module without the printouts", true, true, false, true, false, true, false},
        {"module and printouts, no mail", true, true, true, false, true, false, false},
        {"everything on", true, true, true, true, true, true, true},
    };
    TdmDokumenty dm;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnEksportowy& f = Open();
        f.SetdmDokumenty(c.module ? &dm : nullptr);
        f.SetObslugaDokumentow(c.obsluga);
        f.SetRaportDoDokumentow(c.raport);
        f.SetWysylkaMaila(c.mail);
        Test();
        EXPECT_EQ(f.actDoDokumentow->isVisible(), c.doDokumentow);
        EXPECT_EQ(f.actDoMaila->isVisible(), c.doMaila);
        EXPECT_EQ(f.actDoMailaIDokumentow->isVisible(), c.doMailaIDokumentow);
    }
}

TEST_F(ReportExportTest, TheMenusHoldTheActionsInTheirOrderWithoutAGifExport) {
    TprnEksportowy& f = Open();
    const auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    EXPECT_EQ(
        captions(f.ExportPopupMenu),
        (QStringList{"Otwórz (jako pdf) i zapamiętaj w dokumentach", "Wyślij mailem (jako pdf)",
                     "Wyślij mailem, otwórz (jako pdf) i zapamiętaj w dokumentach",
                     "Grupowa wysyłka mailem (jako pdf)", "-", "Eksport do Adobe Reader (pdf) ",
                     "Eksport do Adobe Reader (pdf)  w częściach", "Eksport do internetu (html)",
                     "Eksport do Excela (xlsx)", "Eksport do Excela (xml)", "Eksport do Excela (dbf)",
                     "Eksport do Excela (csv)", "Eksport do Worda (rtf)", "Eksport do Notatnika (txt)",
                     "Eksport do Open Office - arkusz (ods)", "Eksport do Open Office - dokument",
                     "Eksport jako obraz (bmp)", "Eksport jako obraz (jpg)", "Eksport jako obraz (tif)"}));
    const QStringList sub = captions(f.ExportSubMenu);
    ASSERT_EQ(sub.size(), 15);
    EXPECT_EQ(sub.at(0), QStringLiteral("Otwórz (jako pdf) i zapamiętaj w dokumentach"));
    EXPECT_EQ(sub.at(1), QStringLiteral("-"));
    EXPECT_FALSE(sub.contains(QStringLiteral("Eksport do Adobe Reader (pdf)  w częściach")));
    EXPECT_EQ(captions(f.SheetPopupMenu),
              (QStringList{"Eksport do Excela widocznych danych z głównej tabeli raportu",
                           "Eksport do Excela widocznych danych z tabel raportu",
                           "Eksport do Excela wszystkich danych z głównej tabeli raportu", "-",
                           "Eksport do OpenOffice widocznych danych z głównej tabeli raportu",
                           "Eksport do OpenOffice widocznych danych z tabel raportu",
                           "Eksport do OpenOffice wszystkich danych z głównej tabeli raportu"}));
    EXPECT_EQ(f.kvnPreviewForm()->btnExportToFiles()->menu(), f.SheetPopupMenu);
    // Parts and group mailing are offered by the report, the mailing also by the window.
    EXPECT_TRUE(f.actDividePDF->isVisible());
    EXPECT_FALSE(f.actGrupowyMail->isVisible());
    f.SetGrupowaWysylkaMaila(true);
    Test();
    EXPECT_TRUE(f.actGrupowyMail->isVisible());
    ASSERT_TRUE(f.FindReport(QStringLiteral("BB")));
    Test();
    EXPECT_FALSE(f.actDividePDF->isVisible());
    EXPECT_FALSE(f.actGrupowyMail->isVisible());
}

TEST_F(ReportExportTest, AFileExportAsksForItsFileAndOnlyThePdfIsOpenedAfterwards) {
    const struct {
        const char* name;
        TKvnAction* TprnEksportowy::*action;
        const char* chosen;
        const char* written;
        bool opened;
    } cases[] = {
        {"csv", &TprnEksportowy::actToCSV, "wydruk.csv", "wydruk.csv", false},
        {"xlsx", &TprnEksportowy::actToXLS, "wydruk.xlsx", "wydruk.xlsx", false},
        {"ods", &TprnEksportowy::actToODS, "wydruk.ods", "wydruk.ods", false},
        {"bmp, a file per page", &TprnEksportowy::actToBMP, "wydruk.bmp", "wydruk_1.bmp", false},
        {"pdf", &TprnEksportowy::actToPDF, "wydruk.pdf", "wydruk.pdf", true},
        {"html", &TprnEksportowy::actToHTML, "wydruk.html", "wydruk.html", false},
        {"xml", &TprnEksportowy::actToXML, "wydruk.xml", "wydruk.xml", false},
        {"dbf", &TprnEksportowy::actToDBF, "wydruk.dbf", "wydruk.dbf", false},
        {"rtf", &TprnEksportowy::actToRTF, "wydruk.rtf", "wydruk.rtf", false},
        {"txt", &TprnEksportowy::actToTXT, "wydruk.txt", "wydruk.txt", false},
        {"odt", &TprnEksportowy::actToODT, "wydruk.odt", "wydruk.odt", false},
        {"jpg", &TprnEksportowy::actToJPEG, "wydruk.jpg", "wydruk_1.jpg", false},
        {"tif", &TprnEksportowy::actToTIFF, "wydruk.tif", "wydruk_1.tif", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (QByteArray(c.name) == "tif" && !QImageWriter::supportedImageFormats().contains("tiff")) {
            ADD_FAILURE() << "Qt's TIFF writer (qt6-image-formats-plugins) is missing";
            continue;
        }
        TprnEksportowy& f = Open();
        // What the documents and e-mail paths leave in the PDF filter does not reach a file export.
        f.Exports.PDFExport->ShowDialog = false;
        f.Exports.PDFExport->OpenAfterExport = false;
        f.Exports.PDFExport->FileName = folder.filePath(QStringLiteral("poprzedni.pdf"));
        QTemporaryDir dir;
        const QString chosen = dir.filePath(QString::fromLatin1(c.chosen));
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& d = dynamic_cast<QFileDialog&>(window);
            EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
            d.selectFile(chosen);
            return true;
        });
        ShellDouble shell;
        KvnInteractionScope interaction;
        Run(f.*(c.action));
        EXPECT_TRUE(interaction.Script().Messages().isEmpty());
        EXPECT_TRUE(modal.AllUsed());
        const QString written = dir.filePath(QString::fromLatin1(c.written));
        EXPECT_TRUE(QFile::exists(written)) << written.toStdString();
        EXPECT_EQ(shell.opened, c.opened ? QStringList{written} : QStringList{});
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("poprzedni.pdf"))));
    }
}

// A home folder of the test's own, with or without its documents folder, for the save dialog.
class HomeScope {
public:
    explicit HomeScope(bool withDocuments)
        : m_home(qgetenv("HOME")), m_config(qgetenv("XDG_CONFIG_HOME")),
          m_hadConfig(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        qputenv("HOME", m_dir.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        if (withDocuments)
            QDir(m_dir.path()).mkdir(QStringLiteral("Documents"));
    }
    ~HomeScope() {
        qputenv("HOME", m_home);
        if (m_hadConfig)
            qputenv("XDG_CONFIG_HOME", m_config);
    }
    QString Path(const QString& name = {}) const {
        return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_home;
    QByteArray m_config;
    bool m_hadConfig;
};

TEST_F(ReportExportTest, TheSaveDialogOffersTheReportsNameInTheDocumentsFolder) {
    const struct {
        const char* name;
        TKvnAction* TprnEksportowy::*action;
        bool documents;
        const char* folder;
        const char* file;
    } cases[] = {
        {"pdf", &TprnEksportowy::actToPDF, true, "Documents", "Zestawienie wizyt.pdf"},
        {"pdf without a documents folder", &TprnEksportowy::actToPDF, false, "", "Zestawienie wizyt.pdf"},
        {"csv", &TprnEksportowy::actToCSV, true, "Documents", "Zestawienie wizyt.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HomeScope home(c.documents);
        TprnEksportowy& f = Open();
        KvnModalScope modal;
        modal.Next([&](QWidget& window) {
            auto& d = dynamic_cast<QFileDialog&>(window);
            const QString folder = home.Path(QString::fromLatin1(c.folder));
            EXPECT_EQ(d.directory().absolutePath(), folder);
            EXPECT_EQ(d.selectedFiles(), QStringList{QDir(folder).filePath(QString::fromUtf8(c.file))});
            return false;
        });
        ShellDouble shell;
        Run(f.*(c.action));
        EXPECT_TRUE(modal.AllUsed());
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

// The report's name may hold signs a file name cannot.
TEST(ExportFileName, TheReportsNameIsMadeFitForAFileName) {
    HomeScope home(true);
    RptPdfExport pdf;
    const struct {
        const char* report;
        const char* file;
    } cases[] = {
        {"Karta informacyjna: wypis 01/2026", "Karta informacyjna_ wypis 01_2026.pdf"},
        {"  Zlecenia \"pilne\"?  ", "Zlecenia _pilne__.pdf"},
        {"", "wydruk.pdf"},
    };
    for (const auto& c : cases) {
        pdf.DocumentName = QString::fromUtf8(c.report);
        EXPECT_EQ(pdf.SuggestedFileName(),
                  home.Path(QStringLiteral("Documents/") + QString::fromUtf8(c.file)))
            << c.report;
    }
}

// With no desktop program for PDF no window opens: the user is told in which file the export
// is, and the file stays where the user saved it.
TEST_F(ReportExportTest, WithoutADesktopProgramTheExportedPdfIsNamedAndStays) {
    TprnEksportowy& f = Open();
    const QString chosen = folder.filePath(QStringLiteral("wypis.pdf"));
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        dynamic_cast<QFileDialog&>(window).selectFile(chosen);
        return true;
    });
    ShellDouble shell(false);
    KvnInteractionScope interaction;
    Run(f.actToPDF);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(shell.opened, QStringList{chosen});
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Zapisano plik PDF : ") + QDir::toNativeSeparators(chosen)});
    EXPECT_FALSE(f.frmAcrobat());
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle().contains(chosen)) << w->windowTitle().toStdString();
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(chosen), QPdfDocument::Error::None);
    EXPECT_GT(pdf.pageCount(), 0);
}

// The road to a PDF without a person: the given file, no dialog, nothing opened.
TEST_F(ReportExportTest, APdfExportToAGivenFileAsksNothingAndOpensNothing) {
    TprnEksportowy& f = Open();
    const QString file = folder.filePath(QStringLiteral("karta.pdf"));
    KvnModalScope modal;
    ShellDouble shell;
    KvnInteractionScope interaction;
    f.ExportToPdf(file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(shell.opened.isEmpty());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    EXPECT_FALSE(f.frmAcrobat());
}

TEST_F(ReportExportTest, APdfInPartsWritesOneFilePerNamedPartAndStopsAtAnEmptyName) {
    const struct {
        const char* name;
        QStringList parts;
        int files;
        QStringList messages;
    } cases[] = {
        {"no parts", {}, 0, {}},
        {"two parts", {"a.pdf", "b.pdf"}, 2, {}},
        {"an empty name", {""}, 0, {"Raport przerwany : Brak nazwy pliku PDF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnEksportowy& f = Open();
        QTemporaryDir dir;
        for (const QString& part : c.parts)
            f.czesci << (part.isEmpty() ? QString() : dir.filePath(part));
        KvnInteractionScope interaction;
        Run(f.actDividePDF);
        EXPECT_EQ(interaction.Script().Messages(), c.messages);
        const QStringList written = QDir(dir.path()).entryList(QDir::Files);
        EXPECT_EQ(written.size(), c.files);
        for (const QString& file : written) {
            QPdfDocument pdf;
            EXPECT_EQ(pdf.load(dir.filePath(file)), QPdfDocument::Error::None) << file.toStdString();
        }
    }
}

TEST_F(ReportExportTest, AGroupMailingSendsEachPartAndAlwaysEndsWithItsHook) {
    const struct {
        const char* name;
        QStringList parts;
        bool sendFails;
        int sent;
        QStringList messages;
    } cases[] = {
        {"two parts", {"a.pdf", "b.pdf"}, false, 2, {}},
        {"the first part fails to send", {"a.pdf", "b.pdf"}, true, 1, {"Raport przerwany : Serwer odrzucił"}},
        {"the first part has no name", {""}, false, 0, {"Raport przerwany : Brak nazwy pliku PDF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnEksportowy& f = Open();
        f.SetGrupowaWysylkaMaila(true);
        QTemporaryDir dir;
        for (const QString& part : c.parts)
            f.czesci << (part.isEmpty() ? QString() : dir.filePath(part));
        if (c.sendFails)
            f.Wysylka = [](const QString&) { throw EKvnError(QStringLiteral("Serwer odrzucił")); };
        KvnInteractionScope interaction;
        Run(f.actGrupowyMail);
        EXPECT_EQ(interaction.Script().Messages(), c.messages);
        EXPECT_EQ(f.przedMailem, 1);
        EXPECT_EQ(f.wyslane.size(), c.sent);
        EXPECT_EQ(f.istnialy, QList<bool>(c.sent, true));
        // The hook ran once while the mailing was still on; it is off afterwards.
        EXPECT_EQ(f.poGrupowym, QList<bool>{true});
        EXPECT_FALSE(f.GrupowyMail());
        // The part files are the window's: the template leaves them.
        for (const QString& file : f.wyslane)
            EXPECT_TRUE(QFile::exists(file));
    }
}

TEST_F(ReportExportTest, AnEmailSendsAWorkingPdfAndDeletesItOrKeepsItForTheDocuments) {
    TdmDokumenty dm;
    const struct {
        const char* name;
        bool documents;
        bool cancel;
        int sent;
        int stored;
    } cases[] = {
        {"mail", false, false, 1, 0},
        {"cancelled in the hook", false, true, 0, 0},
        {"mail and documents", true, false, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnEksportowy& f = Open();
        Documents(f, dm);
        f.SetWysylkaMaila(true);
        if (c.cancel)
            f.PrzedMailem = [] { throw EKvnAbort(); };
        const int before = Printouts();
        KvnInteractionScope interaction;
        Run(c.documents ? f.actDoMailaIDokumentow : f.actDoMaila);
        EXPECT_TRUE(interaction.Script().Messages().isEmpty());
        ASSERT_EQ(f.wyslane.size(), c.sent);
        if (c.sent) {
            EXPECT_TRUE(f.istnialy.first());
        }
        EXPECT_EQ(Printouts() - before, c.stored);
        EXPECT_EQ(f.poZapisie, c.stored);
        if (c.documents) {
            ASSERT_TRUE(f.frmAcrobat());
            EXPECT_EQ(f.frmAcrobat()->FileName(), f.wyslane.first());
            QPointer<TfrmAcrobat> viewer = f.frmAcrobat();
            ReleaseForm(viewer);
            Test();
        }
        for (const QString& file : f.wyslane)
            EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
    }
}

// A patient printout window as the programs make it: the user edits the subject and the body,
// then the PDF goes as an attachment to the mail server.
TEST_F(ReportExportTest, APrintoutGoesToTheMailServerWithTheTextsTheUserLeft) {
    FakeSmtpServer smtp(nullptr);
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "sent");
        TprnEksportowy& f = Open();
        f.SetWysylkaMaila(true);
        QString subject = QStringLiteral("Zestawienie wizyt");
        QString body = QStringLiteral("W zalaczeniu wydruk.");
        f.PrzedMailem = [&] {
            if (!AskMailData(subject, body))
                throw EKvnAbort();
        };
        QString error;
        f.Wysylka = [&](const QString& file) {
            SmtpClient client;
            client.SetHost(QStringLiteral("127.0.0.1"));
            client.SetPort(smtp.Port());
            client.SetAllowPlain(true);
            if (!client.Send(QStringLiteral("szpital@example.org"), {QStringLiteral("pacjent@example.org")},
                             TdmSMSMail::ZbudujMail(QStringLiteral("szpital@example.org"),
                                                    {QStringLiteral("pacjent@example.org")}, subject, body,
                                                    file)))
                throw EKvnError(client.LastError());
        };
        KvnModalScope modal;
        modal.Next(Work<TdlgMailData>([cancel](TdlgMailData& d) {
            d.Temat()->setText(QStringLiteral("Wyniki badan"));
            if (cancel)
                d.acnCancel()->trigger();
            else
                PressOK(d);
        }));
        const qsizetype before = smtp.Sessions().size();
        KvnInteractionScope interaction;
        Run(f.actDoMaila);
        EXPECT_TRUE(interaction.Script().Messages().isEmpty())
            << interaction.Script().Messages().join(u'|').toStdString();
        EXPECT_TRUE(modal.AllUsed());
        if (cancel) {
            EXPECT_TRUE(f.wyslane.isEmpty());
            EXPECT_EQ(smtp.Sessions().size(), before);
            EXPECT_EQ(subject, QStringLiteral("Zestawienie wizyt"));
            continue;
        }
        ASSERT_EQ(f.wyslane.size(), 1);
        // The client first asks for an encrypted connection, then sends over the plain one it may use.
        ASSERT_GT(smtp.Sessions().size(), before);
        const FakeSmtpMessage message = smtp.Sessions().last();
        EXPECT_EQ(message.RcptTo, QStringList{QStringLiteral("pacjent@example.org")});
        // The subject the user left, in the header form the notification service writes.
        const auto subjectLine = [](const QByteArray& data) {
            for (const QByteArray& line : data.split('\n'))
                if (line.startsWith("Subject: "))
                    return line.trimmed();
            return QByteArray();
        };
        const QByteArray expected = TdmSMSMail::ZbudujMail(QStringLiteral("a@b"), {QStringLiteral("c@d")},
                                                           QStringLiteral("Wyniki badan"), {}, {});
        EXPECT_FALSE(subjectLine(expected).isEmpty());
        EXPECT_EQ(subjectLine(message.Data), subjectLine(expected));
        EXPECT_TRUE(message.Data.contains("Content-Disposition: attachment"));
        // The attachment is the PDF: its base64 begins with that of "%PDF".
        EXPECT_TRUE(message.Data.contains("JVBERi"));
        EXPECT_FALSE(QFile::exists(f.wyslane.first()));
    }
}

TEST_F(ReportExportTest, AStoredPrintoutIsShownInTheViewerAndGoneAfterItCloses) {
    TdmDokumenty dm;
    TprnEksportowy& f = Open();
    Documents(f, dm);
    ExternalPdf(false);
    const int before = Printouts();
    Run(f.actDoDokumentow);
    EXPECT_FALSE(f.ZapisDoDokumentow());
    EXPECT_EQ(f.poZapisie, 1);
    ASSERT_EQ(Printouts(), before + 1);
    const int klucz =
        Db().Select(QStringLiteral("SELECT MAX(KLUCZ) FROM Dokumenty_teczki WHERE ZAWARTOSC = 'P'")).toInt();
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT OPIS FROM Dokumenty_teczki WHERE KLUCZ = :k"), {klucz}).toString(),
        QStringLiteral("Zestawienie wizyt"));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT SKAD FROM Dokumenty_teczki WHERE KLUCZ = :k"), {klucz}).toString(),
        QStringLiteral("P"));
    const int dane =
        Db().Select(QStringLiteral("SELECT KLUCZ_DOKUMENTU FROM Dokumenty_teczki WHERE KLUCZ = :k"), {klucz})
            .toInt();
    FbStatement parts(
        documents->Connection(),
        QStringLiteral("SELECT COUNT(*) FROM Dokumenty_teczki WHERE Klucz = :k AND Oryginal = :o"));
    parts.SetParam(0, dane);
    parts.SetParam(1, klucz);
    parts.Execute();
    ASSERT_TRUE(parts.Fetch());
    EXPECT_EQ(parts.Value(0).toInt(), 1);
    parts.Close();

    QPointer<TfrmAcrobat> viewer = f.frmAcrobat();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    const QString file = f.PlikDokumentow();
    EXPECT_EQ(viewer->FileName(), file);
    EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(KatalogPrzegladarki()).absoluteFilePath());
    EXPECT_GT(viewer->Document()->PageCount(), 0);
    // Shown once: further state tests store and open nothing more.
    Test();
    Test();
    EXPECT_EQ(Printouts(), before + 1);
    EXPECT_TRUE(QFile::exists(file));
    ReleaseForm(viewer);
    Test();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(f.PlikDokumentow().isEmpty());
}

TEST_F(ReportExportTest, WithTheExternalViewerTheStoredPrintoutGoesToTheDesktopAndStays) {
    TdmDokumenty dm;
    TprnEksportowy& f = Open();
    Documents(f, dm);
    ExternalPdf(true);
    const auto off = qScopeGuard([this] { ExternalPdf(false); });
    ShellDouble shell;
    Run(f.actDoDokumentow);
    ASSERT_EQ(shell.opened.size(), 1);
    EXPECT_EQ(shell.opened.first(), f.PlikDokumentow());
    EXPECT_FALSE(f.frmAcrobat());
    Test();
    EXPECT_TRUE(QFile::exists(shell.opened.first()));
    EXPECT_EQ(shell.opened.size(), 1);
    QFile::remove(shell.opened.first());
}

TEST_F(ReportExportTest, AFailedStoreIsToldOnceAndNotTriedAgain) {
    TdmDokumenty dm;
    TprnEksportowy& f = Open();
    Documents(f, dm);
    // A name longer than the document's description column.
    f.raport->Report()->SetName(QString(150, u'x'));
    f.raport->SetReportName(QString(150, u'x'));
    const int before = Printouts();
    KvnInteractionScope interaction;
    Run(f.actDoDokumentow);
    ASSERT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_TRUE(interaction.Script().Messages().first().startsWith(
        QStringLiteral("Nie zapisano wydruku w dokumentach : ")))
        << interaction.Script().Messages().first().toStdString();
    EXPECT_FALSE(f.ZapisDoDokumentow());
    EXPECT_TRUE(f.PlikDokumentow().isEmpty());
    EXPECT_FALSE(f.frmAcrobat());
    EXPECT_EQ(f.poZapisie, 0);
    Test();
    Test();
    EXPECT_EQ(interaction.Script().Messages().size(), 1);
    EXPECT_EQ(Printouts(), before);
    EXPECT_TRUE(PrivateFiles(QStringLiteral("*_dokument.pdf")).isEmpty());
}

TEST_F(ReportExportTest, ASpreadsheetStopsBeforeAnyFileWhenItsDataOrColumnsAreMissing) {
    const struct {
        const char* name;
        const char* report;
        bool empty;
        int columns;
        bool office;
        QString message;
    } cases[] = {
        {"empty main dataset", "ZE", true, 0, false, "Brak danych do eksportu"},
        {"empty main dataset, band", "ZE", true, 2, true, "Brak danych do eksportu"},
        {"no master band", "BB", false, 1, true, "Brak w raporcie głównej bandy"},
        {"no fields", "BP", false, 1, false, "Nie znaleziono pól danych na głównej bandzie"},
        {"no fields of any table", "BP", false, 2, true, "Nie znaleziono pól danych na głównej bandzie"},
    };
    ShellDouble shell;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnEksportowy& f = Open(QString::fromLatin1(c.report));
        if (c.empty) {
            f.dane.First();
            while (!f.dane.IsEmpty())
                f.dane.Delete();
        }
        const QStringList before = PrivateFiles(QStringLiteral("eksport_*"));
        try {
            f.ExportToSheet(c.columns, c.office);
            ADD_FAILURE() << "no error";
        } catch (const EKvnError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        EXPECT_EQ(PrivateFiles(QStringLiteral("eksport_*")), before);
        EXPECT_TRUE(shell.opened.isEmpty());
    }
}

TEST_F(ReportExportTest, ASpreadsheetHoldsTheFieldNamesThenTheRowsWithoutPasswordsOrBlobs) {
    const struct {
        const char* name;
        TKvnAction* TprnEksportowy::*action;
        QStringList header;
        QString suffix;
    } cases[] = {
        {"Excel, every field", &TprnEksportowy::actExcelAll, {"KLUCZ", "NAZWISKO", "KWOTA"}, ".xlsx"},
        {"Excel, the band's main fields", &TprnEksportowy::actExcelMaster, {"NAZWISKO", "KWOTA"}, ".xlsx"},
        {"OpenOffice, the band's fields of every table",
         &TprnEksportowy::actOfficeAllMaster,
         {"NAZWISKO", "KWOTA", "ODDZIAL"},
         ".ods"},
        {"OpenOffice, every field", &TprnEksportowy::actOfficeAll, {"KLUCZ", "NAZWISKO", "KWOTA"}, ".ods"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TprnEksportowy& f = Open();
        ShellDouble shell;
        KvnInteractionScope interaction;
        Run(f.*(c.action));
        ASSERT_EQ(shell.opened.size(), 1);
        const QString file = shell.opened.first();
        EXPECT_TRUE(file.endsWith(c.suffix));
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(KatalogPrzegladarki()).absoluteFilePath());
        const std::map<QString, QString> cells = ReadCells(file);
        for (int i = 0; i < c.header.size(); ++i)
            EXPECT_EQ(cells.count(ColumnName(i) + u'1') ? cells.at(ColumnName(i) + u'1') : QString(),
                      c.header.at(i));
        EXPECT_EQ(cells.count(ColumnName(int(c.header.size())) + u'1'), 0u);
        for (const auto& [name, value] : cells) {
            EXPECT_NE(value, QStringLiteral("tajne")) << name.toStdString();
            EXPECT_NE(value, QStringLiteral("obraz")) << name.toStdString();
            EXPECT_NE(value, QStringLiteral("uwagi")) << name.toStdString();
        }
        const int nazwisko = int(c.header.indexOf(QStringLiteral("NAZWISKO")));
        EXPECT_EQ(cells.at(ColumnName(nazwisko) + u'2'), QStringLiteral("Nowak"));
        EXPECT_EQ(cells.at(ColumnName(nazwisko) + u'3'), QStringLiteral("Kowal"));
        if (const int oddzial = int(c.header.indexOf(QStringLiteral("ODDZIAL"))); oddzial >= 0) {
            EXPECT_EQ(cells.at(ColumnName(oddzial) + u'3'), QStringLiteral("Chirurgia"));
        }
        if (const int klucz = int(c.header.indexOf(QStringLiteral("KLUCZ"))); klucz >= 0) {
            EXPECT_EQ(cells.at(ColumnName(klucz) + u'3'), QStringLiteral("2"));
        }
        const bool office = QString::fromUtf8(c.name).startsWith(QStringLiteral("OpenOffice"));
        EXPECT_EQ(interaction.Script().Messages(),
                  QStringList{office ? QStringLiteral("Przepisywanie danych do OpenOffice zakończono")
                                     : QStringLiteral("Przepisywanie danych do Excela zakończono")});
        QFile::remove(file);
    }
}

TEST_F(ReportExportTest, ASpreadsheetNoProgramOpensIsToldByTheOfficeItWasFor) {
    for (const bool office : {false, true}) {
        SCOPED_TRACE(office ? "OpenOffice" : "Excel");
        TprnEksportowy& f = Open();
        ShellDouble shell(false);
        KvnInteractionScope interaction;
        Run(office ? f.actOfficeAll : f.actExcelAll);
        EXPECT_EQ(interaction.Script().Messages(),
                  QStringList{office
                                  ? QStringLiteral("Program nie mógł odnaleźć OpenOffice na tym komputerze !")
                                  : QStringLiteral("Program nie mógł odnaleźć Excela na tym komputerze !")});
        for (const QString& file : shell.opened)
            QFile::remove(file);
    }
}

TEST_F(ReportExportTest, TheViewerTellsWhyADamagedFileCannotBeRead) {
    const QString file = folder.filePath(QStringLiteral("uszkodzony.pdf"));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("%PDF-1.7\nto nie jest dokument");
    damaged.close();
    QPointer<TfrmAcrobat> viewer;
    TOpenFormParams params;
    params.Args = {file};
    try {
        OpenForm(viewer, params);
        ADD_FAILURE() << "the damaged file was read";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Błąd odczytu pliku PDF : ")))
            << e.Message().toStdString();
        EXPECT_GT(e.Message().size(), QStringLiteral("Błąd odczytu pliku PDF : ").size());
    }
    ReleaseForm(viewer);
}

TEST(MailData, TheDialogGivesTheEditedTextsOnlyOnOk) {
    KvnModalScope modal;
    QString subject = QStringLiteral("Zestawienie wizyt");
    QString body = QStringLiteral("W załączeniu wydruk.");
    modal.Next(Work<TdlgMailData>([](TdlgMailData& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Dane do maila"));
        EXPECT_EQ(d.Temat()->text(), QStringLiteral("Zestawienie wizyt"));
        EXPECT_EQ(d.Tresc()->toPlainText(), QStringLiteral("W załączeniu wydruk."));
        d.Temat()->setText(QStringLiteral("inny"));
        d.acnCancel()->trigger();
    }));
    EXPECT_FALSE(AskMailData(subject, body));
    EXPECT_EQ(subject, QStringLiteral("Zestawienie wizyt"));
    EXPECT_EQ(body, QStringLiteral("W załączeniu wydruk."));

    modal.Next(Work<TdlgMailData>([](TdlgMailData& d) {
        d.Temat()->clear();
        d.Tresc()->setPlainText(QStringLiteral("wiersz 1\nwiersz 2"));
        PressOK(d);
    }));
    EXPECT_TRUE(AskMailData(subject, body));
    EXPECT_EQ(subject, QString());
    EXPECT_EQ(body, QStringLiteral("wiersz 1\nwiersz 2"));
}

} // namespace

// The right to export reports as the demo's users hold it: the ward's doctor exports his
// printouts, the nurse, who holds no such right, finds the file exports disabled.
class DemoExportRightTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { demo = std::make_unique<FbTestDatabase>(QStringLiteral("main"), true); }
    static void TearDownTestSuite() { demo.reset(); }

    void TearDown() override {
        ReleaseForm(form);
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    void Zaloguj(const QString& uzytkownik) {
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        LoginRequest request;
        request.user = uzytkownik;
        request.password = QStringLiteral("demo");
        const LoginResult r = Login(*module, demo->Database(), request);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        module->BindProgram(*program);
        TdmDataBase::SetGlobal(module.get());
        program->UserKey = r.userKey;
        program->UserId = uzytkownik;
    }

    static inline std::unique_ptr<FbTestDatabase> demo;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    QPointer<TprnEksportowy> form;
};

TEST_F(DemoExportRightTest, TheDoctorMayExportHisPrintoutsAndTheNurseMayNot) {
    const struct {
        const char* user;
        bool exports;
    } cases[] = {{"TWISNIEWSKI", true}, {"BKACZMAREK", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        Zaloguj(QString::fromLatin1(c.user));
        ASSERT_TRUE(OpenForm(form));
        ASSERT_TRUE(form->FindReport(QStringLiteral("ZE")));
        form->ActionList()->UpdateFormState(true, true);
        for (QAction* a : std::initializer_list<QAction*>{form->actToPDF, form->actToHTML, form->actToCSV,
                                                          form->actExcelAll, form->actOfficeAll})
            EXPECT_EQ(a->isEnabled(), c.exports) << a->text().toStdString();
        ReleaseForm(form);
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }
}
