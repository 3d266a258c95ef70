#include "reports/tmpKvnReportForm.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncNumbers.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncSheet.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"
#include "platform/firebird/FbSqlGuard.h"
#include "platform/os/KvnShell.h"
#include "registers/firms/dmFirmy.h"
#include "registers/lookups/tXML.h"
#include "reports/designer/RptDesigner.h"
#include "reports/dmWydruki.h"
#include "reports/documents/dDokumenty.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptReport.h"
#include "reports/export/RptDataSheet.h"
#include "reports/export/RptPdfExport.h"
#include "reports/export/RptZipWriter.h"
#include "reports/fAcrobat.h"
#include "reports/preview/RptPreview.h"
#include "reports/tmpKvnPreviewForm.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/dialogs/KvnSqlParams.h"
#include "ui/forms/KvnDocking.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnSecretFields.h"
#include "ui/grid/KvnSheetWriter.h"
#include "ui/print/KvnPrinter.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

namespace {

const QString kCategory = QStringLiteral("VornFunc");
const QString kWarunki = QStringLiteral("WarunkiRaportu");
const QString kFaulty = QStringLiteral(" (błędna definicja)");

// The script functions every report gets, in the order the designer lists them.
const char* const kFunctions[] = {
    "function Slownik(nazwa: string; wartosc:string): string",
    "function ZmiennaSystemu(sekcja: string; klucz:string): string",
    "function DanePolaMemo(tabela: string; pole: string): string",
    "function SlownikPolaMemo(tabela: string; pole: string; wartosc:string): string",
    "function Slownie(wartosc:double): string",
    "function SlownieWaluta(wartosc:double; waluta : string): string",
    "function UtworzylZmienial(wartosc:integer): string",
    "function OpisOsoby(wartosc:integer): string",
    "function OpisOsobyFizycznej(wartosc:integer): string",
    "function OpisFirmy(wartosc:integer): string",
    "function OpisZakladu(wartosc:integer): string",
    "function SaDaneBandy(ABanda:string; APlik:string; ABezPol: string) : string",
    "function QuerySql(ASql:string; APole:string) : variant",
    "function MemoAsString(AMemo:string; ASekcja:string; AZmienna:string) : string",
    "function MemoAsInteger(AMemo:string; ASekcja:string; AZmienna:string) : integer",
    "function MemoAsFloat(AMemo:string; ASekcja:string; AZmienna:string) : extended",
    "function MemoAsDateTime(AMemo:string; ASekcja:string; AZmienna:string) : TDateTime",
    "function MemoAsMemo(AMemo:string; ASekcja:string) : string",
    "function DateToSql(ASql:TDateTime) : string",
    "function FloatRound(AWartosc:extended; AMiejsca:integer) : extended",
    "function NowaLinia() : integer",
    "function Uzytkownik() : string",
    "function KluczUzytkownika() : integer",
};

QString Arg(const QVariantList& args, int index) {
    return index < args.size() ? args.at(index).toString() : QString();
}

int ArgInt(const QVariantList& args, int index) {
    return index < args.size() ? args.at(index).toInt() : 0;
}

double ArgFloat(const QVariantList& args, int index) {
    return index < args.size() ? args.at(index).toDouble() : 0.0;
}

// A report's audit time in the date-time picture of the program's display formats.
QString AuditText(const QDateTime& time, const QString& who) {
    QString picture = DisplayDateTimeFormat();
    if (picture.isEmpty())
        picture = QStringLiteral("c");
    return KvnFormat::FormatDateTime(picture, time) + QStringLiteral(" przez ") + who;
}

// A condition's audit time in the fixed form of the conditions page.
QString ConditionTime(const QDateTime& time) {
    return KvnFormat::FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), time);
}

TKvnProgram* Program() {
    return TKvnProgram::Current();
}

TdmDataBase* ConnectedModule() {
    TdmDataBase* module = TdmDataBase::Global();
    return module && module->Connected() ? module : nullptr;
}

// Tries to delete a file a few times, letting the program run between the tries (a viewer that
// is closing may still hold it).
bool RemoveWithRetries(const QString& fileName) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!QFile::exists(fileName) || QFile::remove(fileName))
            return true;
        QApplication::processEvents();
    }
    return !QFile::exists(fileName);
}

} // namespace

TkvnReportForm::TkvnReportForm(QWidget* parent)
    : TkvnEditForm(parent), m_wlasciciel(QStringLiteral("Właściciel")), m_rysunki(QStringLiteral("Rysunki")) {
    FRepdmFirmy = new TdmFirmy(this);
    FdmWydruki = new TdmWydruki(this);
    m_wlasciciel.SetDataSet(FRepdmFirmy->Firmy());
    m_grafika = std::make_unique<KvnDataSet>();
    FKvnParams = std::make_unique<TKvnParamList>();
    BuildWindow();
    BuildActions();
    ReadExportRight();
}

TkvnReportForm::~TkvnReportForm() {
    // A printout stored and shown is the viewer's to delete; one not stored goes with the window.
    if (FZapisDoDokumentow && !FPlikDokumentow.isEmpty())
        QFile::remove(FPlikDokumentow);
    if (FkvnPreviewForm)
        FkvnPreviewForm->SetZamykanie(true);
    m_wlasciciel.SetDataSet(nullptr);
    m_rysunki.SetDataSet(nullptr);
}

void TkvnReportForm::ReadExportRight() {
    FExportToFiles = FdmWydruki->PrawoEksportu();
}

// --- Window ---------------------------------------------------------------------------------

QWidget* TkvnReportForm::AddCategory(const QString& caption, const QList<QAction*>& actions, bool folded) {
    auto* panel = new QWidget(TopCategoryPanelGroup);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* header = new QToolButton(panel);
    header->setText(caption);
    header->setCheckable(true);
    header->setChecked(!folded);
    header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(header);
    auto* body = new QWidget(panel);
    body->setObjectName(QStringLiteral("body"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(2);
    for (QAction* action : actions) {
        auto* button = new TKvnBitBtn(action->text(), body);
        button->SetKvnAction(static_cast<TKvnCustomAction*>(action));
        bodyLayout->addWidget(button);
    }
    body->setVisible(!folded);
    layout->addWidget(body);
    connect(header, &QToolButton::toggled, body, &QWidget::setVisible);
    static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout())->addWidget(panel);
    return panel;
}

void TkvnReportForm::BuildWindow() {
    setWindowTitle(QStringLiteral("Wydruki"));
    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    m_mainPageControl = new QTabWidget(MainPanel);
    // In front of the command column, in place of the stretch the template leaves there.
    delete mainLayout->takeAt(0);
    mainLayout->insertWidget(0, m_mainPageControl, 1);

    NReportsList = new QWidget(m_mainPageControl);
    m_mainPageControl->addTab(NReportsList, QStringLiteral("Wykaz raportów i warunki drukowania"));
    auto* listLayout = new QVBoxLayout(NReportsList);
    auto* splitter = new QSplitter(Qt::Horizontal, NReportsList);
    listLayout->addWidget(splitter);

    ReportsTree = new QTreeWidget(splitter);
    ReportsTree->setHeaderHidden(true);
    ReportsTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    ReportsTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReportsTree->setStyleSheet(QStringLiteral("QTreeWidget { background: #fffbf0; }"));
    ReportsTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ReportsTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (FInCopying)
            return;
        ChangeReport();
        // A definition that could not be read says why when the user picks it.
        if (TKvnReport* report = FKvnReport.data(); report && !report->LoadError().isEmpty())
            ShowMsg(QStringLiteral("Nie można odczytać zapisanej definicji raportu \"") +
                    report->ReportName() + QStringLiteral("\" : ") + report->LoadError());
    });

    ReportPanel = new QWidget(splitter);
    auto* reportLayout = new QVBoxLayout(ReportPanel);
    LReportName = new QLabel(ReportPanel);
    LReportName->setStyleSheet(QStringLiteral("font-weight: bold"));
    reportLayout->addWidget(LReportName);
    ReportDescription = new QPlainTextEdit(ReportPanel);
    ReportDescription->setReadOnly(true);
    ReportDescription->setMaximumHeight(80);
    reportLayout->addWidget(ReportDescription);
    pnlExtraKey = new QWidget(ReportPanel);
    auto* extraLayout = new QHBoxLayout(pnlExtraKey);
    extraLayout->setContentsMargins(0, 0, 0, 0);
    ExtraKeyBox = new QCheckBox(pnlExtraKey);
    extraLayout->addWidget(ExtraKeyBox);
    pnlExtraKey->hide();
    connect(ExtraKeyBox, &QCheckBox::clicked, this, [this] { ExtraKeyBoxClick(); });
    reportLayout->addWidget(pnlExtraKey);

    ConditionPageControl = new QTabWidget(ReportPanel);
    NStandardTab = new QWidget(ConditionPageControl);
    auto* standardLayout = new QVBoxLayout(NStandardTab);
    scbStandard = new QScrollArea(NStandardTab);
    scbStandard->setWidgetResizable(true);
    scbStandard->setWidget(new QWidget(scbStandard));
    standardLayout->addWidget(scbStandard);
    ConditionPageControl->addTab(NStandardTab, QStringLiteral("Warunki ogólne"));

    NSql = new QWidget(ConditionPageControl);
    auto* sqlLayout = new QFormLayout(NSql);
    sqlNazwa = new QLineEdit(NSql);
    sqlLayout->addRow(QStringLiteral("Nazwa warunku"), sqlNazwa);
    SqlMemo = new QPlainTextEdit(NSql);
    sqlLayout->addRow(SqlMemo);
    sqlOpis = new QPlainTextEdit(NSql);
    sqlOpis->setMaximumHeight(60);
    sqlLayout->addRow(QStringLiteral("Dodatkowy opis warunku"), sqlOpis);
    ConditionPageControl->addTab(NSql, QStringLiteral("Warunek SQL"));
    NSql->setContextMenuPolicy(Qt::CustomContextMenu);
    reportLayout->addWidget(ConditionPageControl, 1);
    // The list keeps the width of a report's name: at its minimum it cut every one.
    ReportsTree->setMinimumWidth(ReportsTree->fontMetrics().averageCharWidth() * 36);
    splitter->setStretchFactor(1, 1);

    StatusPanel1 = new QLabel(StatusBar);
    StatusPanel1->setFixedWidth(300);
    StatusPanel2 = new QLabel(StatusBar);
    StatusPanel2->setFixedWidth(500);
    StatusBar->addWidget(StatusPanel1);
    StatusBar->addWidget(StatusPanel2);
}

void TkvnReportForm::BuildActions() {
    TKvnActionList* list = ActionList();
    const auto action = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnAction(list, caption);
        a->setProperty("category", QStringLiteral("Vorn"));
        a->SetActionStates(states);
        return a;
    };
    const auto dbAction = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnDBAction(list, caption);
        a->setProperty("category", QStringLiteral("Vorn"));
        a->SetActionStates(states);
        return a;
    };
    actKoniec->SetActionStates(QStringLiteral("[FORM]\n!INPROGRESS\n"));

    actPrinter = action(QStringLiteral("Drukarka"), QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\n"));
    actPrinter->setVisible(false);
    actPrinter->OnExecute = [this](QObject*) {
        const std::unique_ptr<QDialog> dialog = Printer().PrintDialog(this);
        KvnModal::Run(*dialog,
                      [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; });
    };
    actPreview =
        action(QStringLiteral("Podgląd"), QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\n"));
    actPreview->OnExecute = [this](QObject*) { Podglad(); };
    actPrint = action(QStringLiteral("Drukuj"), QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\n"));
    actPrint->OnExecute = [this](QObject*) { Drukuj(); };
    actPrzerwanie = action(QStringLiteral("Przerwij"), QStringLiteral("[FORM]\nISREPORT\nINPROGRESS\n"));
    actPrzerwanie->OnExecute = [this](QObject*) { Przerwij(); };
    actEdit = action(QStringLiteral("Edytuj"),
                     QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\n[USER]\nEDIT\n"));
    actEdit->OnExecute = [this](QObject*) { Edytuj(); };
    actCopy = action(QStringLiteral("Kopiuj"),
                     QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\n[USER]\nEDIT\n"));
    actCopy->OnExecute = [this](QObject*) { Kopiuj(); };
    actSave = dbAction(QStringLiteral("Zapisz"),
                       QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nMODIFIED\nSELECTED\n[USER]\nNEW\n"));
    actSave->BeforeTransaction = [this](QObject*) { SaveBefore(); };
    actSave->InsideTransaction = [this](QObject*) { SaveInside(); };
    actSave->AfterCommit = [this](QObject*) { SaveAfter(); };
    actCancel = action(QStringLiteral("Anuluj"),
                       QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nMODIFIED\nSELECTED\n"));
    actCancel->OnExecute = [this](QObject*) { Anuluj(); };
    actDelete =
        dbAction(QStringLiteral("Usuń"),
                 QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\nSAVEDREPORT\n[USER]\nNEW\n"));
    actDelete->BeforeTransaction = [this](QObject*) { DeleteBefore(); };
    actDelete->InsideTransaction = [this](QObject*) { DeleteInside(); };
    actDelete->AfterCommit = [this](QObject*) { DeleteAfter(); };
    actUserDescription =
        action(QStringLiteral("Kto utworzył/zmieniał raport"),
               QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nUSERREPORT\nSELECTED\nSAVEDREPORT\n"));
    actUserDescription->AlterVisible = true;
    actUserDescription->OnExecute = [this](QObject*) { KtoRaport(); };
    actExport =
        action(QStringLiteral("Eksportuj"), QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\n"));
    actWskaznikZwiniecia = action(QStringLiteral("Raport zwinięty (tylko sumowanie)"), {});
    actWskaznikZwiniecia->setCheckable(true);
    actWskaznikZwiniecia->setVisible(false);
    actWskaznikZwiniecia->OnExecute = [this](QObject*) { CollapseClick(); };

    const QString sqlBase = QStringLiteral("[FORM]\nISREPORT\nISSQL\n!INPROGRESS\n");
    actSqlSave = dbAction(QStringLiteral("Zapisz"),
                          sqlBase + QStringLiteral("SQLMODIFIED\nCONDITIONSVISIBLE\n[USER]\nSQL\n"));
    actSqlSave->InsideTransaction = [this](QObject*) { SqlSave(false); };
    actSqlSave->BeforeTransaction = [this](QObject*) {
        if (MainReport() && MainReport()->IsCond() &&
            !Question(QStringLiteral("Czy zapamiętać zmieniony warunek ?")))
            throw EKvnAbort();
    };
    actSqlSaveAs =
        dbAction(QStringLiteral("Zapisz jako"),
                 sqlBase + QStringLiteral("SQLMODIFIED\nSAVEDSQL\nCONDITIONSVISIBLE\n[USER]\nSQL\n"));
    actSqlSaveAs->BeforeTransaction = [this](QObject*) {
        if (MainReport() && MainReport()->IsCond() &&
            !Question(QStringLiteral("Czy zapamiętać nową wersję warunku ?")))
            throw EKvnAbort();
    };
    actSqlSaveAs->InsideTransaction = [this](QObject*) { SqlSave(true); };
    actSqlDelete = dbAction(QStringLiteral("Usuń"),
                            sqlBase + QStringLiteral("SAVEDSQL\nCONDITIONSVISIBLE\n[USER]\nSQL\n"));
    actSqlDelete->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć opis warunku ?")))
            throw EKvnAbort();
    };
    actSqlDelete->InsideTransaction = [this](QObject*) { SqlDelete(); };
    actSqlClear = action(QStringLiteral("Wyczyść"), sqlBase + QStringLiteral("CONDITIONSVISIBLE\n"));
    actSqlClear->OnExecute = [this](QObject*) { SqlClear(); };
    actSqlUserDescription = action(QStringLiteral("Kto utworzył/zmieniał warunek SQL"),
                                   sqlBase + QStringLiteral("SAVEDSQL\nCONDITIONSVISIBLE\n"));
    actSqlUserDescription->AlterVisible = true;
    actSqlUserDescription->OnExecute = [this](QObject*) { KtoWarunek(); };

    BuildExportActions();
    catDrukowanie =
        AddCategory(QStringLiteral("Drukowanie"),
                    {actPreview, actPrint, actPrzerwanie, actDoDokumentow, actExport, actPrinter}, false);
    for (TKvnBitBtn* button : catDrukowanie->findChildren<TKvnBitBtn*>()) {
        if (button->KvnAction() == actDoDokumentow)
            button->setText(QStringLiteral("Do dokumentów"));
        if (button->KvnAction() == actExport)
            button->SetPopupMenu(ExportPopupMenu);
    }
    catProjekt =
        AddCategory(QStringLiteral("Projekt"), {actEdit, actCopy, actSave, actCancel, actDelete}, true);
    catWarunekSql = AddCategory(QStringLiteral("Warunek sql"),
                                {actSqlSave, actSqlSaveAs, actSqlDelete, actSqlClear}, true);
    catWarunekSql->hide();

    // The pop-up menu of the tree, the description and the pages.
    ReportPopupMenu = frmPopupMenu;
    const QList<QAction*> docking = frmPopupMenu->actions();
    for (QAction* a : docking)
        frmPopupMenu->removeAction(a);
    const auto item = [](QMenu* menu, const QString& caption, QAction* action) {
        QAction* m = menu->addAction(caption);
        QObject::connect(m, &QAction::triggered, action, &QAction::trigger);
        QObject::connect(action, &QAction::changed, m, [m, action] {
            m->setEnabled(action->isEnabled());
            m->setVisible(action->isVisible());
            m->setCheckable(action->isCheckable());
            m->setChecked(action->isChecked());
        });
        return m;
    };
    item(frmPopupMenu, QStringLiteral("Podgląd raportu"), actPreview);
    item(frmPopupMenu, QStringLiteral("Drukuj raport"), actPrint);
    ExportSubMenu = frmPopupMenu->addMenu(QStringLiteral("Eksportuj"));
    ExportSubMenu->addAction(actDoDokumentow);
    ExportSubMenu->addSeparator();
    for (QAction* a :
         {static_cast<QAction*>(actToPDF), static_cast<QAction*>(actToHTML), static_cast<QAction*>(actToXLS),
          static_cast<QAction*>(actToXML), static_cast<QAction*>(actToDBF), static_cast<QAction*>(actToCSV),
          static_cast<QAction*>(actToRTF), static_cast<QAction*>(actToTXT), static_cast<QAction*>(actToODS),
          static_cast<QAction*>(actToODT), static_cast<QAction*>(actToBMP), static_cast<QAction*>(actToJPEG),
          static_cast<QAction*>(actToTIFF)})
        ExportSubMenu->addAction(a);
    frmPopupMenu->addSeparator();
    item(frmPopupMenu, QStringLiteral("Raport zwinięty (tylko sumowanie)"), actWskaznikZwiniecia);
    frmPopupMenu->addSeparator();
    item(frmPopupMenu, QStringLiteral("Edytuj raport"), actEdit);
    item(frmPopupMenu, QStringLiteral("Kopiuj raport"), actCopy);
    item(frmPopupMenu, QStringLiteral("Zapisz zmiany"), actSave);
    item(frmPopupMenu, QStringLiteral("Anuluj zmiany"), actCancel);
    item(frmPopupMenu, QStringLiteral("Usuń raport"), actDelete);
    frmPopupMenu->addSeparator();
    item(frmPopupMenu, QStringLiteral("Kto utworzył/zmieniał raport"), actUserDescription);
    frmPopupMenu->addSeparator();
    for (QAction* a : docking)
        frmPopupMenu->addAction(a);
    connect(ReportsTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { frmPopupMenu->popup(ReportsTree->mapToGlobal(p)); });

    SqlPopupMenu = new QMenu(this);
    item(SqlPopupMenu, QStringLiteral("Zapisz warunek SQL"), actSqlSave);
    item(SqlPopupMenu, QStringLiteral("Zapisz jako nowy warunek SQL"), actSqlSaveAs);
    item(SqlPopupMenu, QStringLiteral("Usuń warunek SQL"), actSqlDelete);
    item(SqlPopupMenu, QStringLiteral("Wyczyść warunek SQL"), actSqlClear);
    SqlPopupMenu->addSeparator();
    item(SqlPopupMenu, QStringLiteral("Kto utworzył/zmieniał warunek SQL"), actSqlUserDescription);
    SqlPopupMenu->addSeparator();
    for (QAction* a : docking)
        SqlPopupMenu->addAction(a);
    SqlPopupMenu->addSeparator();
    connect(NSql, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { SqlPopupMenu->popup(NSql->mapToGlobal(p)); });
}

// --- Installation ---------------------------------------------------------------------------

TArgumentyRaportow TArgumentyRaportow::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {.DostepneRaporty = AArgs.ArgsAsString(0),
            .KluczDodatkowy = AArgs.ArgsAsInteger(1),
            .NazwaKlucza = AArgs.ArgsAsString(2),
            .ZParametrem = AParam != nullptr,
            .Obiekt = dynamic_cast<TKvnOpenDataObject*>(AParam),
            .Zbior = qobject_cast<KvnDataSet*>(AParam)};
}

void TkvnReportForm::Install() {
    const TArgumentyRaportow argumenty = TArgumentyRaportow::ZArgumentow(*this, ParamObject());
    FExtraKey = argumenty.KluczDodatkowy;
    FExtraKeyName = argumenty.NazwaKlucza;
    FIsExtraKey = FExtraKey > 0 && !FExtraKeyName.isEmpty();
    if (FIsExtraKey)
        ExtraKeyBox->setText(QStringLiteral(" Raport tylko dla : ") + FExtraKeyName);
    if (!FkvnPreviewForm) {
        const int active = m_mainPageControl->currentIndex();
        FkvnPreviewForm = new TkvnPreviewForm();
        FkvnPreviewForm->MasterForm = this;
        FkvnPreviewForm->Install();
        FkvnPreviewForm->Dock(*m_mainPageControl);
        FkvnPreviewForm->btnExportToFiles()->setMenu(SheetPopupMenu);
        m_mainPageControl->setCurrentIndex(active < 0 ? 0 : active);
    }
    if (!Installed()) {
        m_mainPageControl->setCurrentWidget(NReportsList);
        for (int i = 0; i < ConditionPageControl->count(); ++i)
            ConditionPageControl->setTabVisible(i, false);
        ConditionPageControl->tabBar()->moveTab(ConditionPageControl->indexOf(NStandardTab), 0);
        ConditionPageControl->tabBar()->moveTab(ConditionPageControl->indexOf(NSql),
                                                ConditionPageControl->count() - 1);
        FAccesibleReports = argumenty.DostepneRaporty;
        if (!argumenty.ZParametrem)
            FParamObjectType = 0;
        else if (argumenty.Obiekt)
            FParamObjectType = 1;
        else if (argumenty.Zbior)
            FParamObjectType = 2;
        else
            FParamObjectType = 3;
        ReportPanel->setVisible(SqlAllowed(FParamObjectType));
        BuildReportTree();
        LoadPictures();
        ReportsTree->expandAll();
        FFloating = IsFloatingForm(*this);
        FStart = true;
    }
    TkvnEditForm::Install();
}

void TkvnReportForm::showEvent(QShowEvent* event) {
    TkvnEditForm::showEvent(event);
    if (FStart) {
        FStart = false;
        if (ReportsTree->topLevelItemCount() > 0)
            ReportsTree->setCurrentItem(ReportsTree->topLevelItem(0));
    }
}

TKvnReport* TkvnReportForm::ReportOf(const QTreeWidgetItem* node) const {
    return node ? qobject_cast<TKvnReport*>(node->data(0, Qt::UserRole).value<QObject*>()) : nullptr;
}

QTreeWidgetItem* TkvnReportForm::NodeOf(const TKvnReport* report) const {
    for (QTreeWidgetItemIterator it(ReportsTree); *it; ++it)
        if (ReportOf(*it) == report)
            return *it;
    return nullptr;
}

void TkvnReportForm::BuildReportTree() {
    const bool connected = TdmWydruki::Polaczony();
    ReportsTree->setUpdatesEnabled(false);
    const auto restore = qScopeGuard([this] { ReportsTree->setUpdatesEnabled(true); });
    const QList<TKvnReport*> reports = findChildren<TKvnReport*>(Qt::FindDirectChildrenOnly);
    const TArgumentyRaportow argumenty = TArgumentyRaportow::ZArgumentow(*this, ParamObject());
    // User templates are checked here, so that one that cannot be read is listed as such.
    RptReport scratch;
    for (TKvnReport* report : reports) {
        if (!report->Report() || report->UserReport())
            continue;
        if (!FAccesibleReports.isEmpty() && !FAccesibleReports.contains(report->ReportType()))
            continue;
        report->SetUserReport(false);
        report->SetModified(false);
        report->SetKlucz(0);
        report->ToProgramAdditionalData();
        report->RefreshAdditionalData(false);
        const QStringList text = report->Report()->SaveToText().split(u'\n');
        report->ReportData() = text;
        report->MasterReportData() = text;
        report->SetLoaded(true);
        AddReportFunctions(report);
        if (FParamObjectType == 1 && !report->OpenDataObject())
            report->SetOpenDataObject(argumenty.Obiekt);
        if (FParamObjectType == 2 && report->MainDataSet())
            report->MainDataSet()->SetDataSet(argumenty.Zbior);

        if (connected) {
            const QString typ = ActionList()->Info;
            const std::optional<int> dotyczy =
                FIsExtraKey && report->ExtraKey() ? std::optional<int>(FExtraKey) : std::nullopt;
            if (const auto stored = FdmWydruki->Wydruki(typ, report->ReportType(), true, dotyczy);
                !stored.empty()) {
                const TWydrukFr& row = stored.front();
                report->SetKlucz(row.klucz);
                try {
                    report->Report()->LoadFromText(row.raport);
                    report->ReportData() = row.raport.split(u'\n');
                } catch (const EKvnError& error) {
                    // The compiled template stays; the stored row can still be deleted.
                    report->SetLoadError(error.Message());
                }
                report->SetReportExtraKey(row.dotyczy);
                report->SetLastReportExtraKey(row.dotyczy);
                report->SetInitAdditionalData(row.dane);
                report->SetUtworzyl(row.utworzyl);
                report->SetZmienial(row.zmienial);
                report->SetUtworzono(row.utworzono);
                report->SetZmieniano(row.zmieniano);
            }
            auto* node = new QTreeWidgetItem(ReportsTree);
            node->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(report));
            report->SetReportName(report->Report()->Name());
            report->SetReportDescription(report->Report()->Description());
            RefreshReportNode(report);

            for (const TWydrukFr& row : FdmWydruki->Wydruki(typ, report->ReportType(), false, dotyczy)) {
                TKvnReport* user = AddUserReport(node, false, row.klucz, report->ReportType(), row.nazwa,
                                                 row.opis, row.raport, false);
                try {
                    scratch.LoadFromText(row.raport);
                } catch (const EKvnError& error) {
                    user->SetLoadError(error.Message());
                    RefreshReportNode(user);
                }
                user->SetInitAdditionalData(row.dane);
                user->SetReportExtraKey(row.dotyczy);
                user->SetLastReportExtraKey(row.dotyczy);
                user->SetUtworzyl(row.utworzyl);
                user->SetZmienial(row.zmienial);
                user->SetUtworzono(row.utworzono);
                user->SetZmieniano(row.zmieniano);
                user->SetMainReport(report);
            }
        } else {
            auto* node = new QTreeWidgetItem(ReportsTree);
            node->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(report));
            report->SetReportName(report->Report()->Name());
            report->SetReportDescription(report->Report()->Description());
            RefreshReportNode(report);
        }
        if (report->SqlVisible())
            AttachCondList(report);
    }
}

void TkvnReportForm::RefreshReportNode(TKvnReport* report) {
    if (QTreeWidgetItem* node = NodeOf(report))
        node->setText(0, report->ReportName() + (report->LoadError().isEmpty() ? QString() : kFaulty));
}

TKvnReport* TkvnReportForm::AddUserReport(QTreeWidgetItem* node, bool modified, int klucz,
                                          const QString& type, const QString& name,
                                          const QString& description, const QString& data, bool select) {
    TKvnReport* source = ReportOf(node);
    auto* report = new TKvnReport(this);
    report->SetUserReport(true);
    report->SetModified(modified);
    report->SetKlucz(klucz);
    report->SetReportType(type);
    report->SetReportName(name);
    report->SetReportDescription(description);
    report->ReportData() = data.split(u'\n');
    report->SetLoaded(false);
    if (source) {
        report->SetOpenDataObject(source->OpenDataObject());
        report->SetConditionTab(source->ConditionTab());
        report->SetMainDataSet(source->MainDataSet());
        report->SetStandardVisible(source->StandardVisible());
        report->SetSqlVisible(source->SqlVisible());
        report->OnSelect = source->OnSelect;
        report->OnBegin = source->OnBegin;
        report->OnEnd = source->OnEnd;
    }
    QTreeWidgetItem* parent = node->parent() ? node->parent() : node;
    auto* child = new QTreeWidgetItem(parent);
    child->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(report));
    child->setText(0, name);
    if (select) {
        ReportsTree->setCurrentItem(child);
        ChangeReport();
    }
    return report;
}

void TkvnReportForm::LoadReport(TKvnReport* report) {
    if (!report || report->Loaded())
        return;
    if (!report->LoadError().isEmpty())
        throw EKvnError(report->LoadError());
    auto engine = std::make_unique<RptReport>(this);
    // A copy reads the data its built-in report is given.
    TKvnReport* main = report->MainReport();
    if (main && main->Report())
        for (RptDataSource* source : main->Report()->DataSources())
            engine->AddDataSource(source);
    engine->LoadFromText(report->ReportData().join(u'\n'));
    engine->SetName(report->ReportName());
    report->SetReport(engine.release());
    AddReportFunctions(report);
    if (report->UserReport() && report->MainReport() && report->MainReport()->Report())
        report->Report()->OnClickObject = report->MainReport()->Report()->OnClickObject;
    report->SetLoaded(true);
}

void TkvnReportForm::StoreReportData(TKvnReport* report) {
    report->ReportData() = report->Report()->SaveToText().split(u'\n');
    report->SetReportName(report->Report()->Name());
    report->SetReportDescription(report->Report()->Description());
}

// --- Pictures and the printing firm ---------------------------------------------------------

void TkvnReportForm::LoadPictures() {
    m_grafika = FdmWydruki->Rysunki();
    m_rysunki.SetDataSet(m_grafika.get());
}

int TkvnReportForm::PodmiotDlaWydruku() const {
    if (FJestPodmiotDlaWydruku)
        return FPodmiotDlaWydruku;
    TKvnProgram* program = Program();
    return program ? program->PodmiotFinansowy() : 0;
}

void TkvnReportForm::SetPodmiotDlaWydruku(int entity) {
    FJestPodmiotDlaWydruku = true;
    FPodmiotDlaWydruku = entity;
    OpenPrintingFirm();
}

int TkvnReportForm::FirmaPodmiotuWydruku() {
    if (const int entity = PodmiotDlaWydruku(); entity > 0)
        return entity;
    TKvnProgram* program = Program();
    if (program && program->OrgUnitOwner() > 0)
        return program->OrgUnitOwner();
    if (!ConnectedModule())
        return 0;
    return PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("Klucz"), 0);
}

void TkvnReportForm::OpenPrintingFirm() {
    if (!ConnectedModule())
        return;
    const int firm = FirmaPodmiotuWydruku();
    if (!FRepdmFirmy->Firmy()->Active() || FRepdmFirmy->KluczFirmy() != firm)
        FRepdmFirmy->FirmyOtworz(firm);
}

// --- Changing the current report ------------------------------------------------------------

void TkvnReportForm::ChangeReport() {
    if (FKvnReport)
        FKvnReport->UnSelectReport();
    FKvnReport = ReportOf(ReportsTree->currentItem());
    QWidget* remembered = ConditionPageControl->currentWidget();
    QWidget* toActivate = NStandardTab;
    ConditionPageControl->setUpdatesEnabled(false);
    for (int i = 0; i < ConditionPageControl->count(); ++i)
        ConditionPageControl->setTabVisible(i, false);
    for (QAction* item : m_conditionItems) {
        SqlPopupMenu->removeAction(item);
        item->deleteLater();
    }
    m_conditionItems.clear();
    m_conditionOf.clear();
    if (TKvnReport* report = FKvnReport.data()) {
        LReportName->setText(report->ReportName());
        ReportDescription->setPlainText(report->ReportDescription());
        if (QWidget* tab = report->ConditionTab()) {
            if (const int index = ConditionPageControl->indexOf(tab); index >= 0)
                ConditionPageControl->setTabVisible(index, true);
            toActivate = report->StandardVisible() ? NStandardTab : tab;
        }
        ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(NStandardTab),
                                            report->StandardVisible());
        ConditionPageControl->setTabVisible(ConditionPageControl->indexOf(NSql), report->SqlVisible());
        const bool sql = report->SqlVisible() && SqlAllowed(FParamObjectType);
        catWarunekSql->setVisible(sql);
        if (sql)
            ShowConditions();
        TestExtraKey();
        report->SelectReport();
    } else {
        LReportName->clear();
        ReportDescription->clear();
    }
    AfterChangeReport();
    const int rememberedIndex = ConditionPageControl->indexOf(remembered);
    if (rememberedIndex >= 0 && ConditionPageControl->isTabVisible(rememberedIndex))
        ConditionPageControl->setCurrentIndex(rememberedIndex);
    else if (const int index = ConditionPageControl->indexOf(toActivate);
             index >= 0 && ConditionPageControl->isTabVisible(index))
        ConditionPageControl->setCurrentIndex(index);
    ConditionPageControl->setUpdatesEnabled(true);
    ReportDescription->setVisible(!ReportDescription->toPlainText().isEmpty());
    ActionList()->UpdateFormState(true, false);
}

bool TkvnReportForm::FindReport(const QString& type) {
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(ReportsTree); *it; ++it)
        if (TKvnReport* report = ReportOf(*it); report && report->ReportType() == type)
            found = *it;
    if (found)
        ReportsTree->setCurrentItem(found);
    return found != nullptr;
}

QString TkvnReportForm::GetReportType() const {
    return FKvnReport ? FKvnReport->ReportType() : QString();
}

TKvnReport* TkvnReportForm::MainReport() const {
    if (!FKvnReport)
        return nullptr;
    return FKvnReport->MainReport() ? FKvnReport->MainReport() : FKvnReport.data();
}

void TkvnReportForm::AfterPrint() {
    if (TKvnReport* report = FKvnReport.data(); report && report->AfterPrint)
        report->AfterPrint(report);
}

// --- Extra key and drill-down ---------------------------------------------------------------

void TkvnReportForm::TestExtraKey() {
    TKvnReport* report = FKvnReport.data();
    if (report && (report->UserReport() || report->Klucz() > 0)) {
        FExtraKeyBoxChanges = true;
        ExtraKeyBox->setChecked(report->ReportExtraKey() > 0);
        FExtraKeyBoxChanges = false;
    }
    const bool visible = report && FIsExtraKey && report->ExtraKey() &&
                         (report->UserReport() || report->Klucz() > 0 || report->Modified()) &&
                         GetUserState(QStringLiteral("NEW"));
    pnlExtraKey->setVisible(visible);
}

void TkvnReportForm::ExtraKeyBoxClick() {
    if (FExtraKeyBoxChanges || !FKvnReport)
        return;
    FKvnReport->SetModified(true);
    FKvnReport->SetReportExtraKey(ExtraKeyBox->isChecked() ? FExtraKey : 0);
    ActionList()->UpdateFormState(true, false);
}

void TkvnReportForm::TestDrillDown() {
    FRaportRozwijany = false;
    FRaportRozwiniety = false;
    if (FKvnReport && FKvnReport->Report()) {
        for (RptComponent* header : FKvnReport->Report()->GroupHeaders()) {
            if (!RptReport::DrillDown(*header))
                continue;
            FRaportRozwijany = true;
            if (RptReport::ExpandDrillDown(*header))
                FRaportRozwiniety = true;
        }
    }
    actWskaznikZwiniecia->setVisible(FRaportRozwijany);
    actWskaznikZwiniecia->setChecked(!FRaportRozwiniety);
}

void TkvnReportForm::CollapseClick() {
    if (!FKvnReport || !FKvnReport->Report())
        return;
    FRaportRozwiniety = !FRaportRozwiniety;
    for (RptComponent* header : FKvnReport->Report()->GroupHeaders())
        if (RptReport::DrillDown(*header))
            RptReport::SetExpandDrillDown(*header, FRaportRozwiniety);
    actWskaznikZwiniecia->setChecked(!FRaportRozwiniety);
}

// --- State test -----------------------------------------------------------------------------

void TkvnReportForm::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || ExternalClosing())
        return;
    const bool floating = IsFloatingForm(*this);
    if (floating != FFloating) {
        FFloating = floating;
        ChangeReport();
    }
    TKvnReport* report = FKvnReport.data();
    SetFormState(QStringLiteral("ISREPORT"), report != nullptr);
    SetFormState(QStringLiteral("ISSQL"), IsSql());
    const bool inProgress = FInProgress || FInOpening;
    SetFormState(QStringLiteral("INPROGRESS"), inProgress);
    if (FkvnPreviewForm)
        FkvnPreviewForm->SetFormState(QStringLiteral("INPROGRESS"), inProgress);
    SetFormState(QStringLiteral("SELECTED"), ReportsTree->currentItem() != nullptr);
    SetFormState(QStringLiteral("USERREPORT"), report && report->UserReport());
    SetFormState(QStringLiteral("SAVEDREPORT"), report && report->Klucz() > 0);
    SetFormState(QStringLiteral("MODIFIED"), report && report->Modified());
    SetFormState(QStringLiteral("SAVEDSQL"), report && MainReport()->IsCond());
    SetFormState(QStringLiteral("SQLMODIFIED"), report && SqlModified());
    SetFormState(QStringLiteral("CONDITIONSVISIBLE"), SqlAllowed(FParamObjectType));
    SetUserState(QStringLiteral("EXPORTRAPORT"), FExportToFiles);
    const bool rows = report && report->MainDataSet() && report->MainDataSet()->HasRows();
    SetFormState(QStringLiteral("KVNEXPORT"), rows);
    const bool documents = FdmDokumenty && FObslugaDokumentow && FRaportDoDokumentow;
    SetFormState(QStringLiteral("DODOKUMENTOW"), documents);
    SetFormState(QStringLiteral("DOMAILAIDOKUMENTOW"), documents && FWysylkaMaila);
    SetFormState(QStringLiteral("DOMAILA"), FWysylkaMaila);
    TKvnReport* main = report ? MainReport() : nullptr;
    actDividePDF->setVisible(report && (report->DividePDF() || (main && main->DividePDF())));
    actGrupowyMail->setVisible(report && FGrupowaWysylkaMaila &&
                               (report->GroupMail() || (main && main->GroupMail())));
    TestExtraKey();
    TestDrillDown();
    if (!inProgress)
        ZapiszDoDokumentow();
}

void TkvnReportForm::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                   const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                   const QString& ADomyslne) {
    TkvnEditForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
    bool sql = false;
    if (ConnectedModule())
        sql = HasUserRight(QStringLiteral("ADMINISTRACYJNE"), QStringLiteral("SQL"), 0, QStringLiteral("SQL"),
                           false, false);
    SetUserState(QStringLiteral("SQL"), sql);
}

// --- Runs -----------------------------------------------------------------------------------

void TkvnReportForm::ShowReportError(const QString& text) {
    if (FPrzerwanie || text.isEmpty())
        return;
    ShowMsg(QStringLiteral("Raport przerwany : ") + text);
}

void TkvnReportForm::Guarded(const std::function<void()>& work) {
    try {
        work();
    } catch (const EKvnError& error) {
        ShowReportError(error.Message());
    } catch (const EKvnAbort&) {
        // A refused question or dialog: its own answer was the message.
    } catch (const std::exception& error) {
        ShowReportError(QString::fromUtf8(error.what()));
    }
    // A run stopped before its pages (no data, an error, a refusal) still ends its trace: a trace
    // left running would make the next run's trace count from this run's start.
    EndReportTrace();
    FInProgress = false;
    FInOpening = false;
    ActionList()->UpdateFormState(true, false);
}

void TkvnReportForm::EndReportTrace() {
    if (!FTraceOpen)
        return;
    FTraceOpen = false;
    EndTrace();
}

void TkvnReportForm::RunReport(int mode) {
    TKvnReport* report = FKvnReport.data();
    if (!report || !report->Report())
        throw EKvnError(QStringLiteral("Brak raportu do drukowania"));
    RptReport& engine = *report->Report();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto done = qScopeGuard([this] {
        frxVarList.clear();
        FInOpening = false;
        QApplication::restoreOverrideCursor();
    });
    FLinia = 0;
    FPrzerwanie = false;
    // Looked-up names and rows are kept for one run only: a run repeats few keys over many rows.
    FdmWydruki->Zapomnij();
    QStringList values;
    QStringList sqlLines;
    frxVarList.clear();
    if (FSledzenieRaportu) {
        StartTrace(QStringLiteral("Początek raportu"));
        FTraceOpen = true;
    }
    engine.SilentMode = false;
    frxVarList = engine.Variables(kWarunki);
    OpenPrintingFirm();

    FInOpening = true;
    bool handedOver = false;
    HandOverCondition(values, sqlLines, handedOver);
    WarunekZakresu.clear();
    WarunekOkresu.clear();
    WarunekInny.clear();
    ActionList()->UpdateFormState(true, false);
    FStartedTime = QDateTime::currentDateTime();
    const auto begin = [&] {
        switch (mode) {
        case 1:
            report->StartDividePDF();
            break;
        case 2:
            report->NextDividePDF();
            break;
        default:
            report->BeginReport();
        }
    };
    TdmDataBase* module = ConnectedModule();
    // A condition's SQL reaches the derived window's query: it may read, never write.
    if (handedOver && module && !module->InTransaction())
        module->RunReadOnly(begin);
    else
        begin();
    if (mode == 0 && report->MainDataSet() && report->MainDataSet()->DataSet() &&
        !report->MainDataSet()->HasRows())
        throw EKvnError(QStringLiteral("Brak danych do drukowania"));
    if (FPrzerwanie)
        throw EKvnAbort();
    if (!frxVarList.isEmpty()) {
        SetConditionVariables(values, sqlLines);
        SetReportVariable(QStringLiteral("WarunekZakresu"), WarunekZakresu);
        SetReportVariable(QStringLiteral("WarunekOkresu"), WarunekOkresu);
        SetReportVariable(QStringLiteral("WarunekInny"), WarunekInny);
        TKvnProgram* program = Program();
        const QString name = program ? program->ProgramName : QString();
        const QString version = program ? program->VersionDesc() : QString();
        const QString author = program ? program->Author : QString();
        const QString warunekProgram = QStringLiteral("S.VORN ") + name + QStringLiteral(", ") + version;
        SetReportVariable(QStringLiteral("WarunekProgram"), warunekProgram);
        SetReportVariable(QStringLiteral("WarunekAutor"), author);
        SetReportVariable(QStringLiteral("WarunekProgramIAutor"), warunekProgram + u' ' + author);
        if (TKvnOpenDataObject* object = report->OpenDataObject())
            for (int i = 0; i < object->Count(); ++i)
                SetReportVariable(object->FieldName(i), object->GetField(i)->AsString());
    }
    TKvnReport* main = report->MainReport() ? report->MainReport() : report;
    engine.OnAfterPrintReport = [main](RptReport&) {
        if (main->AfterPrint)
            main->AfterPrint(main);
    };
    engine.OnProgressStart = [this](RptReport&) {
        StatusPanel1->clear();
        StatusPanel2->clear();
        FStrona = 0;
        FInProgress = true;
        ActionList()->UpdateFormState(true, false);
        QApplication::processEvents();
    };
    engine.OnProgress = [this](RptReport& r, int page) {
        StatusPanel2->setText(QStringLiteral("Strona ") + QString::number(page));
        FStrona = page;
        QApplication::processEvents();
        if (FPrzerwanie) {
            r.SilentMode = true;
            r.Terminate();
        }
    };
    engine.OnProgressStop = [this, report](RptReport&) {
        if (!FInProgress)
            return;
        const qint64 seconds = FStartedTime.secsTo(QDateTime::currentDateTime());
        StatusPanel1->setText(QStringLiteral("Wygenerowano stron ") + QString::number(FStrona) +
                              QStringLiteral(" (") + DurationText(seconds) + u')');
        StatusPanel2->clear();
        EndReportTrace();
        report->EndReport();
        FInProgress = false;
    };
}

void TkvnReportForm::HandOverCondition(QStringList& values, QStringList& sqlLines, bool& handedOver) {
    TKvnReport* report = FKvnReport.data();
    TKvnOpenDataObject* object = report->OpenDataObject();
    FConditionHandedOver = false;
    // A window that offers its SQL page beside a parameter object hands the typed condition to the
    // report's own conditions as a window without one does.
    if (SqlAllowed(FParamObjectType) && object && report->SqlVisible()) {
        const QStringList lines = SqlMemo->toPlainText().split(u'\n');
        QStringList trimmed;
        for (const QString& line : lines)
            trimmed << line.trimmed();
        const QString joined = JoinStrings(trimmed, QStringLiteral(" ")).trimmed();
        if (joined.isEmpty()) {
            object->FieldByName(QStringLiteral("Sql"))->SetAsString({});
            object->FieldByName(QStringLiteral("SqlParams"))->SetAsString({});
            return;
        }
        // A saved condition is SQL as much as a typed one: it runs only for a user who may run his
        // own.
        if (!GetUserState(QStringLiteral("SQL")))
            throw EKvnError(QStringLiteral("Brak uprawnień do wprowadzania warunków SQL."));
        FbSqlGuard::RefuseSequenceUse(joined);
        if (!AskSqlParamsForLines(lines, values))
            throw EKvnAbort();
        object->FieldByName(QStringLiteral("Sql"))->SetAsString(joined);
        object->FieldByName(QStringLiteral("SqlParams"))
            ->SetAsString(values.isEmpty() ? QString() : DatesToSQLText(values));
        handedOver = true;
    } else if (FParamObjectType == 1 && object) {
        sqlLines = object->FieldByName(QStringLiteral("Sql"))->AsString().split(u'\n');
        object->FieldByName(QStringLiteral("SqlParams"))->SetAsString({});
        if (!JoinStrings(sqlLines, QStringLiteral(" ")).trimmed().isEmpty()) {
            FbSqlGuard::RefuseSequenceUse(sqlLines.join(u'\n'));
            if (!AskSqlParamsForLines(sqlLines, values))
                throw EKvnAbort();
            object->FieldByName(QStringLiteral("SqlParams"))
                ->SetAsString(values.isEmpty() ? QString() : DatesToSQLText(values));
            handedOver = true;
        }
    }
    FConditionHandedOver = handedOver;
}

void TkvnReportForm::SetConditionVariables(const QStringList& values, const QStringList& sqlLines) {
    TKvnReport* report = FKvnReport.data();
    if (report->SqlVisible() && SqlAllowed(FParamObjectType)) {
        SetReportVariable(QStringLiteral("Sql"), SqlMemo->toPlainText());
        SetReportVariable(QStringLiteral("SqlNazwa"), sqlNazwa->text());
        SetReportVariable(QStringLiteral("SqlOpis"), sqlOpis->toPlainText());
        SetReportVariable(QStringLiteral("SqlParametry"), values.join(u'\n'));
    } else if (FParamObjectType == 1 && report->OpenDataObject()) {
        SetReportVariable(QStringLiteral("Sql"), sqlLines.join(u'\n'));
        SetReportVariable(QStringLiteral("SqlParametry"), values.join(u'\n'));
    }
}

void TkvnReportForm::SetReportVariable(const QString& name, const QVariant& value) {
    if (!frxVarList.contains(name, Qt::CaseInsensitive) || !FKvnReport || !FKvnReport->Report())
        return;
    QString expression;
    if (value.isNull() || !value.isValid() || value.toString().isEmpty())
        expression = QStringLiteral("''");
    else if (value.typeId() == QMetaType::QString)
        expression = u'\'' + value.toString().replace(u'\'', u'"') + u'\'';
    else
        expression = value.toString();
    FKvnReport->Report()->SetVariable(name, expression);
}

void TkvnReportForm::Podglad() {
    StatusPanel1->clear();
    StatusPanel2->setText(QStringLiteral("Przygotowywanie danych ..."));
    QApplication::processEvents();
    Guarded([this] {
        LoadReport(FKvnReport);
        RunReport(0);
        if (IsFloatingForm(*FkvnPreviewForm))
            FkvnPreviewForm->activateWindow();
        else
            m_mainPageControl->setCurrentWidget(FkvnPreviewForm);
        FkvnPreviewForm->SetReport(FKvnReport->Report());
        FkvnPreviewForm->Preview()->Prepare();
        FkvnPreviewForm->PreviewSetFocus();
    });
}

void TkvnReportForm::Drukuj() {
    StatusPanel1->clear();
    StatusPanel2->setText(QStringLiteral("Przygotowywanie danych ..."));
    QApplication::processEvents();
    Guarded([this] {
        LoadReport(FKvnReport);
        RunReport(0);
        RptReport& engine = *FKvnReport->Report();
        engine.PrepareReport();
        const std::unique_ptr<QDialog> dialog = Printer().PrintDialog(this);
        if (!KvnModal::Run(*dialog,
                           [](QWidget& w) { return static_cast<QDialog&>(w).exec() == QDialog::Accepted; }))
            return;
        engine.Print(Printer());
    });
}

void TkvnReportForm::Przerwij() {
    if (Question(QStringLiteral("Czy przerwać opracowywanie raportu ?")))
        FPrzerwanie = true;
}

// --- Definitions ----------------------------------------------------------------------------

void TkvnReportForm::Edytuj() {
    TKvnReport* report = FKvnReport.data();
    LoadReport(report);
    RptDesigner::Edit(*report->Report(), this);
    const QStringList text = report->Report()->SaveToText().split(u'\n');
    if (text != report->ReportData()) {
        report->SetModified(true);
        report->SetReportName(report->Report()->Name());
        report->SetReportDescription(report->Report()->Description());
        RefreshReportNode(report);
    }
    ChangeReport();
    if (FkvnPreviewForm)
        FkvnPreviewForm->PreviewSetFocus();
}

void TkvnReportForm::Kopiuj() {
    TKvnReport* report = FKvnReport.data();
    FInCopying = true;
    const auto done = qScopeGuard([this] { FInCopying = false; });
    TKvnReport* copy = AddUserReport(NodeOf(report), true, 0, report->ReportType(),
                                     QStringLiteral("KOPIA ") + report->ReportName(),
                                     report->ReportDescription(), report->ReportData().join(u'\n'), false);
    ReportsTree->setCurrentItem(NodeOf(copy));
    copy->SetMainReport(MainReport());
    copy->SetInitAdditionalData(report->AdditionalData());
    copy->SetReportExtraKey(report->ReportExtraKey());
    copy->SetLastReportExtraKey(report->ReportExtraKey());
    copy->OnRefreshAdditionalData = report->OnRefreshAdditionalData;
    FInCopying = false;
    ChangeReport();
}

QString TkvnReportForm::OpenDialog() {
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({QStringLiteral("Adobe Reader (*.pdf)"), QStringLiteral("Wszystkie pliki (*)")});
    const bool ok = KvnModal::Run(
        dialog, [](QWidget& window) { return static_cast<QDialog&>(window).exec() == QDialog::Accepted; });
    return ok && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst() : QString();
}

KvnPrinter& TkvnReportForm::Printer() {
    // One printer for the window, so that "Drukarka" chooses the one "Drukuj" prints on.
    if (!m_printer)
        m_printer = KvnPrinter::Create();
    return *m_printer;
}

QString TkvnReportForm::UserFullName() const {
    TKvnProgram* program = Program();
    return program ? program->UserFirstName + u' ' + program->UserLastName : QString();
}

QDateTime TkvnReportForm::Now() const {
    return ServerTime();
}

void TkvnReportForm::SaveBefore() {}

void TkvnReportForm::SaveInside() {
    TKvnReport* report = FKvnReport.data();
    const QDateTime now = Now();
    if (report->Loaded() && report->Report() && report->LoadError().isEmpty())
        StoreReportData(report);
    const TWydrukFrDane dane{report->ReportName(), report->ReportData().join(u'\n'),
                             report->ReportDescription(), report->AdditionalData(),
                             report->ReportExtraKey() > 0 ? QVariant(report->ReportExtraKey()) : QVariant()};
    if (report->Klucz() > 0) {
        FdmWydruki->ZmienWydruk(report->Klucz(), now, dane);
        report->SetZmienial(UserFullName());
        report->SetZmieniano(now);
    } else {
        report->SetKlucz(FdmWydruki->DodajWydruk(ActionList()->Info, report->ReportType(),
                                                 !report->UserReport(), now, dane));
        report->SetUtworzyl(UserFullName());
        report->SetUtworzono(now);
    }
    report->SaveAdditionalData();
}

void TkvnReportForm::SaveAfter() {
    TKvnReport* report = FKvnReport.data();
    if (!report)
        return;
    report->SetModified(false);
    report->SetLastReportExtraKey(report->ReportExtraKey());
    RefreshReportNode(report);
    ActionList()->UpdateFormState(true, false);
}

void TkvnReportForm::Anuluj() {
    TKvnReport* report = FKvnReport.data();
    if (report->UserReport() && report->Klucz() <= 0) {
        delete NodeOf(report);
        report->deleteLater();
        FKvnReport = nullptr;
        ChangeReport();
        return;
    }
    if (report->Loaded() && report->Report())
        report->Report()->LoadFromText(report->ReportData().join(u'\n'));
    else
        LoadReport(report);
    report->SetModified(false);
    report->SetReportExtraKey(report->LastReportExtraKey());
    report->SetReportName(report->Report()->Name());
    report->SetReportDescription(report->Report()->Description());
    RefreshReportNode(report);
    report->RefreshAdditionalData(true);
    ChangeReport();
    if (FkvnPreviewForm)
        FkvnPreviewForm->PreviewSetFocus();
}

void TkvnReportForm::DeleteBefore() {
    const QString question = FKvnReport->UserReport()
                                 ? QStringLiteral("Czy usunąć definicję raportu ?")
                                 : QStringLiteral("Czy usunąć definicję raportu - przywrócić oryginalną ?");
    if (!Question(question))
        throw EKvnAbort();
}

void TkvnReportForm::DeleteInside() {
    FdmWydruki->UsunWydruk(FKvnReport->Klucz());
}

void TkvnReportForm::DeleteAfter() {
    TKvnReport* report = FKvnReport.data();
    if (report->UserReport()) {
        delete NodeOf(report);
        report->deleteLater();
        FKvnReport = nullptr;
        ChangeReport();
        return;
    }
    report->Report()->LoadFromText(report->MasterReportData().join(u'\n'));
    report->ReportData() = report->MasterReportData();
    report->SetLoadError({});
    report->SetKlucz(0);
    report->SetModified(false);
    report->SetReportExtraKey(0);
    report->SetLastReportExtraKey(0);
    report->FromProgramAdditionalData();
    report->RefreshAdditionalData(true);
    report->SetReportName(report->Report()->Name());
    report->SetReportDescription(report->Report()->Description());
    RefreshReportNode(report);
    ChangeReport();
}

void TkvnReportForm::KtoRaport() {
    TKvnReport* report = FKvnReport.data();
    QString text = QStringLiteral("Utworzono ") + AuditText(report->Utworzono(), report->Utworzyl());
    if (report->Zmieniano().isValid())
        text += QStringLiteral("\n\rZmieniano ") + AuditText(report->Zmieniano(), report->Zmienial());
    ShowMsg(text);
}

// --- SQL conditions -------------------------------------------------------------------------

void TkvnReportForm::AttachCondList(TKvnReport* report) {
    const QString sqlType = report->GetSqlType();
    if (const auto found = FReportsCondLists.find(sqlType); found != FReportsCondLists.end()) {
        report->SetCondList(found->second);
        return;
    }
    report->CreateCondList();
    FReportsCondLists.emplace(sqlType, report->CondList());
    LoadConditions(*report->CondList(), sqlType);
}

void TkvnReportForm::LoadConditions(TConditionList& list, const QString& sqlType) {
    FdmWydruki->Warunki(list, ActionList()->Info, sqlType);
}

void TkvnReportForm::ShowConditions() {
    TKvnReport* main = MainReport();
    if (!main || !main->CondList()) {
        SqlClear();
        return;
    }
    for (const auto& desc : *main->CondList()) {
        QAction* item = SqlPopupMenu->addAction(desc->nazwa);
        item->setObjectName(QStringLiteral("menu") + QString::number(SqlPopupMenu->actions().size()));
        item->setCheckable(true);
        TConditionDesc* record = desc.get();
        connect(item, &QAction::triggered, this, [this, record] { ChooseCondition(record); });
        m_conditionItems << item;
        m_conditionOf.insert(item, record);
    }
    if (main->IsCond() && main->ConditionDesc()) {
        TConditionDesc* desc = main->ConditionDesc();
        sqlNazwa->setText(desc->nazwa);
        SqlMemo->setPlainText(desc->warunek);
        sqlOpis->setPlainText(desc->opis);
        for (QAction* item : m_conditionItems)
            item->setChecked(m_conditionOf.value(item) == desc);
    } else {
        sqlNazwa->clear();
        SqlMemo->clear();
        sqlOpis->clear();
    }
}

void TkvnReportForm::ChooseCondition(TConditionDesc* desc) {
    TKvnReport* main = MainReport();
    if (!main)
        return;
    sqlNazwa->setText(desc->nazwa);
    SqlMemo->setPlainText(desc->warunek);
    sqlOpis->setPlainText(desc->opis);
    main->SetConditionDesc(desc);
    main->SetIsCond(true);
    for (QAction* item : m_conditionItems)
        item->setChecked(m_conditionOf.value(item) == desc);
    ActionList()->UpdateFormState(true, false);
}

void TkvnReportForm::SqlClear() {
    sqlNazwa->clear();
    SqlMemo->clear();
    sqlOpis->clear();
    if (TKvnReport* main = MainReport()) {
        main->SetConditionDesc(nullptr);
        main->SetIsCond(false);
    }
    for (QAction* item : m_conditionItems)
        item->setChecked(false);
}

bool TkvnReportForm::IsSql() const {
    return !SqlMemo->toPlainText().trimmed().isEmpty() && !sqlNazwa->text().trimmed().isEmpty();
}

bool TkvnReportForm::SqlModified() const {
    TKvnReport* main = MainReport();
    if (main && main->IsCond() && main->ConditionDesc()) {
        const TConditionDesc& d = *main->ConditionDesc();
        return sqlNazwa->text() != d.nazwa || SqlMemo->toPlainText() != d.warunek ||
               sqlOpis->toPlainText() != d.opis;
    }
    return IsSql();
}

void TkvnReportForm::SqlSave(bool asNew) {
    TKvnReport* main = MainReport();
    const QDateTime now = Now();
    TConditionDesc* desc = nullptr;
    std::unique_ptr<TConditionDesc> added;
    if (!asNew && main->IsCond() && main->ConditionDesc()) {
        desc = main->ConditionDesc();
        desc->zmienial = UserFullName();
        desc->zmieniano = now;
        FdmWydruki->ZmienWarunek(desc->klucz, sqlNazwa->text(), SqlMemo->toPlainText(),
                                 sqlOpis->toPlainText(), now);
    } else {
        added = std::make_unique<TConditionDesc>();
        desc = added.get();
        desc->typ = ActionList()->Info;
        desc->podTyp = main->GetSqlType();
        desc->utworzyl = UserFullName();
        desc->utworzono = now;
        desc->klucz = FdmWydruki->DodajWarunek(desc->typ, desc->podTyp, sqlNazwa->text(),
                                               SqlMemo->toPlainText(), sqlOpis->toPlainText(), now);
    }
    desc->nazwa = sqlNazwa->text();
    desc->warunek = SqlMemo->toPlainText();
    desc->opis = sqlOpis->toPlainText();
    if (added) {
        if (!main->CondList())
            main->CreateCondList();
        main->CondList()->push_back(std::move(added));
    }
    main->SetConditionDesc(desc);
    main->SetIsCond(true);
    // The menu follows the list at once.
    for (QAction* item : m_conditionItems) {
        SqlPopupMenu->removeAction(item);
        item->deleteLater();
    }
    m_conditionItems.clear();
    m_conditionOf.clear();
    ShowConditions();
}

void TkvnReportForm::SqlDelete() {
    TKvnReport* main = MainReport();
    TConditionDesc* desc = main->ConditionDesc();
    if (!desc)
        return;
    FdmWydruki->UsunWarunek(desc->klucz);
    for (QAction* item : m_conditionItems) {
        if (m_conditionOf.value(item) != desc)
            continue;
        SqlPopupMenu->removeAction(item);
        m_conditionItems.removeOne(item);
        m_conditionOf.remove(item);
        item->deleteLater();
        break;
    }
    main->SetConditionDesc(nullptr);
    main->SetIsCond(false);
    if (TConditionList* list = main->CondList())
        std::erase_if(*list, [desc](const auto& d) { return d.get() == desc; });
    SqlClear();
}

void TkvnReportForm::KtoWarunek() {
    TKvnReport* main = MainReport();
    if (!main || !main->ConditionDesc())
        return;
    const TConditionDesc& d = *main->ConditionDesc();
    QString text =
        QStringLiteral("Utworzono ") + ConditionTime(d.utworzono) + QStringLiteral(" przez ") + d.utworzyl;
    if (d.zmieniano.isValid())
        text += QStringLiteral("\n\rZmieniano ") + ConditionTime(d.zmieniano) + QStringLiteral(" przez ") +
                d.zmienial;
    ShowMsg(text);
}

// --- Script functions -----------------------------------------------------------------------

void TkvnReportForm::AddReportFunctions(TKvnReport* report) {
    RptReport* engine = report ? report->Report() : nullptr;
    if (!engine)
        return;
    for (const char* declaration : kFunctions)
        if (!engine->HasFunction(QString::fromLatin1(declaration).section(u' ', 1).section(u'(', 0, 0)))
            engine->AddFunction(QString::fromLatin1(declaration), kCategory);
    engine->OnUserFunction = [this](const QString& name, const QVariantList& args) {
        QVariant result;
        ReportUserFunction(name, args, result);
        return result;
    };
    engine->OnGetValue = [this](const QString& name, QVariant& value) { GetReportValue(name, value); };
    if (!engine->DataSource(m_wlasciciel.UserName()))
        engine->AddDataSource(&m_wlasciciel);
    if (!engine->DataSource(m_rysunki.UserName()))
        engine->AddDataSource(&m_rysunki);
}

void TkvnReportForm::DanePolaMemo(const QString&, const QString&, QString& result) {
    result.clear();
}

void TkvnReportForm::SlownikPolaMemo(const QString&, const QString&, const QString&, QString& result) {
    result.clear();
}

void TkvnReportForm::GetReportValue(const QString&, QVariant&) {}

void TkvnReportForm::ReportUserFunction(const QString& functionName, const QVariantList& args,
                                        QVariant& result) {
    const QString name = functionName.toUpper();
    result = QStringLiteral("''");
    if (name.startsWith(QStringLiteral("MEMOAS")) && !Arg(args, 0).isEmpty())
        FKvnParams->SetParamText(Arg(args, 0));
    if (name == QStringLiteral("SLOWNIK")) {
        result = PodmiotParams(0).ReadAsString(Arg(args, 0), Arg(args, 1));
    } else if (name == QStringLiteral("ZMIENNASYSTEMU")) {
        result = PodmiotVariables(0).ReadAsString(Arg(args, 0), Arg(args, 1));
    } else if (name == QStringLiteral("DANEPOLAMEMO")) {
        QString text;
        DanePolaMemo(Arg(args, 0), Arg(args, 1), text);
        result = text;
    } else if (name == QStringLiteral("SLOWNIKPOLAMEMO")) {
        QString text;
        SlownikPolaMemo(Arg(args, 0), Arg(args, 1), Arg(args, 2), text);
        result = text;
    } else if (name == QStringLiteral("SLOWNIE")) {
        result = KwotaSlownie(QStringLiteral("zł"), ArgFloat(args, 0));
    } else if (name == QStringLiteral("SLOWNIEWALUTA")) {
        result = KwotaSlownie(Arg(args, 1), ArgFloat(args, 0));
    } else if (name == QStringLiteral("UTWORZYLZMIENIAL")) {
        result = FdmWydruki->UtworzylZmienial(ArgInt(args, 0));
    } else if (name == QStringLiteral("OPISOSOBY") || name == QStringLiteral("OPISOSOBYFIZYCZNEJ") ||
               name == QStringLiteral("OPISFIRMY") || name == QStringLiteral("OPISZAKLADU")) {
        const int key = ArgInt(args, 0);
        const QString kind = name == QStringLiteral("OPISOSOBY")            ? QStringLiteral("P")
                             : name == QStringLiteral("OPISOSOBYFIZYCZNEJ") ? QStringLiteral("C")
                             : name == QStringLiteral("OPISFIRMY")          ? QStringLiteral("K")
                                                                            : QStringLiteral("M");
        result = key > 0 ? OpisObiektu(kind, key) : QString();
    } else if (name == QStringLiteral("SADANEBANDY")) {
        result = SaDaneBandy(Arg(args, 0), Arg(args, 1), Arg(args, 2));
    } else if (name == QStringLiteral("QUERYSQL")) {
        result = FdmWydruki->QuerySql(Arg(args, 0), Arg(args, 1));
    } else if (name == QStringLiteral("MEMOASSTRING")) {
        result = FKvnParams->ReadAsString(Arg(args, 1), Arg(args, 2), {});
    } else if (name == QStringLiteral("MEMOASINTEGER")) {
        result = FKvnParams->ReadAsInteger(Arg(args, 1), Arg(args, 2), 0);
    } else if (name == QStringLiteral("MEMOASFLOAT")) {
        result = FKvnParams->ReadAsFloat(Arg(args, 1), Arg(args, 2), 0);
    } else if (name == QStringLiteral("MEMOASDATETIME")) {
        const QDateTime time = FKvnParams->ReadAsDateTime(Arg(args, 1), Arg(args, 2), {});
        result = time.isValid() ? QVariant(time) : QVariant(0);
    } else if (name == QStringLiteral("MEMOASMEMO")) {
        result = FKvnParams->ReadAsMemo(Arg(args, 1));
    } else if (name == QStringLiteral("DATETOSQL")) {
        result = DateToSQL(args.value(0).toDateTime().date());
    } else if (name == QStringLiteral("FLOATROUND")) {
        result = RoundValue(ArgFloat(args, 0), ArgInt(args, 1));
    } else if (name == QStringLiteral("NOWALINIA")) {
        result = ++FLinia;
        if (OnNewLine)
            OnNewLine(nullptr);
    } else if (name == QStringLiteral("UZYTKOWNIK")) {
        result = UserFullName();
    } else if (name == QStringLiteral("KLUCZUZYTKOWNIKA")) {
        TKvnProgram* program = Program();
        result = program ? program->UserKey : 0;
    }
}

QString TkvnReportForm::SaDaneBandy(const QString& bandName, const QString& source,
                                    const QString& excluded) const {
    RptReport* engine = FKvnReport ? FKvnReport->Report() : nullptr;
    if (!engine)
        return QStringLiteral("false");
    RptComponent* band = engine->FindObject(bandName);
    if (!band || band->Element() != QStringLiteral("band"))
        return QStringLiteral("false");
    const QString skip = excluded.toUpper();
    for (const RptDataSheet::BandField& shown : RptDataSheet::BandFields(*engine, *band)) {
        if (skip.contains(u',' + shown.fieldName.toUpper() + u','))
            continue;
        if (shown.sourceName.toUpper() != source.toUpper())
            continue;
        if (KvnField* f = shown.source->Field(shown.fieldName); f && !f->AsString().isEmpty())
            return QStringLiteral("true");
    }
    return QStringLiteral("false");
}

// --- Exports, documents and e-mail -----------------------------------------------------------

void TkvnReportForm::BuildExportActions() {
    TKvnActionList* list = ActionList();
    const auto action = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnAction(list, caption);
        a->setProperty("category", QStringLiteral("Vorn"));
        a->SetActionStates(states);
        return a;
    };
    const QString exportRight = QStringLiteral("[USER]\nEXPORTRAPORT\n");
    actDoDokumentow = action(QStringLiteral("Otwórz (jako pdf) i zapamiętaj w dokumentach"),
                             QStringLiteral("[FORM]\nDODOKUMENTOW\n"));
    actDoDokumentow->AlterVisible = true;
    actDoDokumentow->OnExecute = [this](QObject*) { DoDokumentow(); };
    actDoMaila = action(QStringLiteral("Wyślij mailem (jako pdf)"), QStringLiteral("[FORM]\nDOMAILA\n"));
    actDoMaila->AlterVisible = true;
    actDoMaila->OnExecute = [this](QObject*) { DoMaila(false); };
    actDoMailaIDokumentow =
        action(QStringLiteral("Wyślij mailem, otwórz (jako pdf) i zapamiętaj w dokumentach"),
               QStringLiteral("[FORM]\nDOMAILAIDOKUMENTOW\n"));
    actDoMailaIDokumentow->AlterVisible = true;
    actDoMailaIDokumentow->OnExecute = [this](QObject*) { DoMaila(true); };
    actGrupowyMail = action(QStringLiteral("Grupowa wysyłka mailem (jako pdf)"), exportRight);
    actGrupowyMail->setVisible(false);
    actGrupowyMail->OnExecute = [this](QObject*) { WyslijGrupowo(); };

    const auto fileExport = [&](const QString& caption, RptExportFilter* filter) {
        TKvnAction* a = action(caption, exportRight);
        a->OnExecute = [this, filter](QObject*) { ExportTo(*filter); };
        return a;
    };
    actToPDF = action(QStringLiteral("Eksport do Adobe Reader (pdf) "), exportRight);
    actToPDF->OnExecute = [this](QObject*) {
        Exports.PDFExport->Reset();
        ExportTo(*Exports.PDFExport);
    };
    actDividePDF = action(QStringLiteral("Eksport do Adobe Reader (pdf)  w częściach"), exportRight);
    actDividePDF->setVisible(false);
    actDividePDF->OnExecute = [this](QObject*) { DividePDF(); };
    actToHTML = fileExport(QStringLiteral("Eksport do internetu (html)"), Exports.HTMLExport.get());
    actToXLS = fileExport(QStringLiteral("Eksport do Excela (xlsx)"), Exports.XLSExport.get());
    actToXML = fileExport(QStringLiteral("Eksport do Excela (xml)"), Exports.XMLExport.get());
    actToDBF = fileExport(QStringLiteral("Eksport do Excela (dbf)"), Exports.DBFExport.get());
    actToCSV = fileExport(QStringLiteral("Eksport do Excela (csv)"), Exports.CSVExport.get());
    actToRTF = fileExport(QStringLiteral("Eksport do Worda (rtf)"), Exports.RTFExport.get());
    actToTXT = fileExport(QStringLiteral("Eksport do Notatnika (txt)"), Exports.TextExport.get());
    actToODS = fileExport(QStringLiteral("Eksport do Open Office - arkusz (ods)"), Exports.ODSExport.get());
    actToODT = fileExport(QStringLiteral("Eksport do Open Office - dokument"), Exports.ODTExport.get());
    actToBMP = fileExport(QStringLiteral("Eksport jako obraz (bmp)"), Exports.BMPExport.get());
    actToJPEG = fileExport(QStringLiteral("Eksport jako obraz (jpg)"), Exports.JPEGExport.get());
    actToTIFF = fileExport(QStringLiteral("Eksport jako obraz (tif)"), Exports.TIFFExport.get());

    const QString sheetStates =
        QStringLiteral("[FORM]\nISREPORT\n!INPROGRESS\nSELECTED\nKVNEXPORT\n") + exportRight;
    const auto sheet = [&](const QString& caption, int columns, bool openOffice) {
        TKvnAction* a = action(caption, sheetStates);
        a->OnExecute = [this, columns, openOffice](QObject*) { ExportToSheet(columns, openOffice); };
        return a;
    };
    actExcelAll =
        sheet(QStringLiteral("Eksport do Excela wszystkich danych z głównej tabeli raportu"), 0, false);
    actExcelMaster =
        sheet(QStringLiteral("Eksport do Excela widocznych danych z głównej tabeli raportu"), 1, false);
    actExceAlllMaster =
        sheet(QStringLiteral("Eksport do Excela widocznych danych z tabel raportu"), 2, false);
    actOfficeAll =
        sheet(QStringLiteral("Eksport do OpenOffice wszystkich danych z głównej tabeli raportu"), 0, true);
    actOfficeMaster =
        sheet(QStringLiteral("Eksport do OpenOffice widocznych danych z głównej tabeli raportu"), 1, true);
    actOfficeAllMaster =
        sheet(QStringLiteral("Eksport do OpenOffice widocznych danych z tabel raportu"), 2, true);

    ExportPopupMenu = new QMenu(this);
    for (QAction* a :
         std::initializer_list<QAction*>{actDoDokumentow, actDoMaila, actDoMailaIDokumentow, actGrupowyMail})
        ExportPopupMenu->addAction(a);
    ExportPopupMenu->addSeparator();
    for (QAction* a : std::initializer_list<QAction*>{actToPDF, actDividePDF, actToHTML, actToXLS, actToXML,
                                                      actToDBF, actToCSV, actToRTF, actToTXT, actToODS,
                                                      actToODT, actToBMP, actToJPEG, actToTIFF})
        ExportPopupMenu->addAction(a);

    SheetPopupMenu = new QMenu(this);
    for (QAction* a : std::initializer_list<QAction*>{actExcelMaster, actExceAlllMaster, actExcelAll})
        SheetPopupMenu->addAction(a);
    SheetPopupMenu->addSeparator();
    for (QAction* a : std::initializer_list<QAction*>{actOfficeMaster, actOfficeAllMaster, actOfficeAll})
        SheetPopupMenu->addAction(a);
}

void TkvnReportForm::ExportTo(RptExportFilter& filter) {
    Guarded([this, &filter] {
        LoadReport(FKvnReport);
        RunReport(0);
        RptReport& engine = *FKvnReport->Report();
        engine.PrepareReport();
        filter.DocumentName = FKvnReport->ReportName();
        filter.Export(engine.PreparedPages());
    });
}

void TkvnReportForm::ExportToPdf(const QString& fileName) {
    Exports.PDFExport->Reset();
    Exports.PDFExport->FileName = fileName;
    Exports.PDFExport->ShowDialog = false;
    Exports.PDFExport->OpenAfterExport = false;
    ExportTo(*Exports.PDFExport);
}

void TkvnReportForm::ExportPdfFile(const QString& fileName) {
    Exports.PDFExport->FileName = fileName;
    Exports.PDFExport->OpenAfterExport = false;
    Exports.PDFExport->ShowDialog = false;
    RptReport& engine = *FKvnReport->Report();
    engine.PrepareReport();
    Exports.PDFExport->Export(engine.PreparedPages());
}

void TkvnReportForm::DividePDF() {
    Guarded([this] {
        LoadReport(FKvnReport);
        RunReport(1);
        QString fileName;
        while (!FKvnReport->EOFDividePDF(fileName)) {
            if (fileName.isEmpty())
                throw EKvnError(QStringLiteral("Brak nazwy pliku PDF"));
            RunReport(2);
            ExportPdfFile(fileName);
        }
    });
}

void TkvnReportForm::DoDokumentow() {
    Guarded([this] {
        LoadReport(FKvnReport);
        RunReport(0);
        const QString fileName = TdmDokumenty::NowyPlikRoboczy(QStringLiteral("P"));
        try {
            ExportPdfFile(fileName);
        } catch (...) {
            QFile::remove(fileName);
            throw;
        }
        FPlikDokumentow = fileName;
        FZapisDoDokumentow = true;
        FWyswietlonoDokument = false;
    });
}

void TkvnReportForm::DoMaila(bool andDocuments) {
    Guarded([this, andDocuments] {
        LoadReport(FKvnReport);
        RunReport(0);
        BeforeMail();
        const QString fileName = TdmDokumenty::NowyPlikRoboczy(QStringLiteral("P"));
        ExportPdfFile(fileName);
        SendMail(fileName);
        if (!andDocuments) {
            QFile::remove(fileName);
            return;
        }
        FPlikDokumentow = fileName;
        FZapisDoDokumentow = true;
        FWyswietlonoDokument = false;
    });
}

void TkvnReportForm::WyslijGrupowo() {
    FGrupowyMail = true;
    Guarded([this] {
        LoadReport(FKvnReport);
        RunReport(1);
        BeforeMail();
        QString fileName;
        while (!FKvnReport->EOFDividePDF(fileName)) {
            if (fileName.isEmpty())
                throw EKvnError(QStringLiteral("Brak nazwy pliku PDF"));
            RunReport(2);
            ExportPdfFile(fileName);
            SendMail(fileName);
        }
    });
    const auto clear = qScopeGuard([this] { FGrupowyMail = false; });
    AfterGroupMail();
}

void TkvnReportForm::ZapiszDoDokumentow() {
    if (FObslugaDoDokumentow)
        return;
    FObslugaDoDokumentow = true;
    const auto done = qScopeGuard([this] { FObslugaDoDokumentow = false; });
    const bool external =
        ConnectedModule() &&
        PodmiotVariables(0).ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("ZewnetrznyPDF"), false);
    bool stored = false;
    if (FZapisDoDokumentow && QFile::exists(FPlikDokumentow)) {
        // Whatever happens the printout waits no longer: a failed store is told once and the user
        // runs the action again, instead of being asked for the document's kind at every test.
        FZapisDoDokumentow = false;
        QString error;
        bool savedRow = false;
        if (FdmDokumenty) {
            TdmDokumenty& dm = *FdmDokumenty;
            try {
                if (dm.TypTeczek == QStringLiteral("M"))
                    dm.UtworzDokumentMedyczny(FOpisTeczki, true);
                else if (dm.TypTeczek == QStringLiteral("S"))
                    dm.UtworzDokumentCzynszowy(true);
                KvnDataSet& d = *dm.Dokumenty_teczki();
                d.FieldByName(QStringLiteral("ZAWARTOSC")).SetAsString(QStringLiteral("P"));
                d.FieldByName(QStringLiteral("OPIS"))
                    .SetAsString(FKvnReport ? FKvnReport->ReportName() : QString());
                const int key =
                    dm.UtworzDaneDokumentu(0, d.FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                                           QStringLiteral("P"), FPlikDokumentow, true, true, false);
                if (key != 0) {
                    d.FieldByName(QStringLiteral("KLUCZ_DOKUMENTU")).SetAsInteger(key);
                    d.FieldByName(QStringLiteral("SKAD")).SetAsString(QStringLiteral("P"));
                    d.FieldByName(QStringLiteral("PLIK")).SetAsString(QString());
                    dm.DokumentyZapisz();
                    savedRow = true;
                }
            } catch (const EKvnAbort&) {
                // The user refused a question or the kind of the document: that was the answer.
            } catch (const EKvnError& e) {
                error = e.Message();
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
            }
            if (!savedRow) {
                try {
                    dm.DokumentyAnuluj();
                } catch (const std::exception&) {
                    // The row was never posted: nothing to cancel.
                }
            }
        }
        if (savedRow) {
            FZapisanoDokument = true;
            FWyswietlonoDokument = false;
            stored = true;
        } else {
            QFile::remove(FPlikDokumentow);
            FPlikDokumentow.clear();
            if (!error.isEmpty())
                ShowMsg(QStringLiteral("Nie zapisano wydruku w dokumentach : ") + error);
        }
    }
    if (FZapisanoDokument && !FWyswietlonoDokument) {
        FWyswietlonoDokument = true;
        FZapisanoDokument = false;
        if (external) {
            KvnShell::Open(FPlikDokumentow, QCoreApplication::applicationDirPath());
        } else {
            CloseFormIfVisible(FfrmAcrobat);
            try {
                TOpenFormParams params;
                params.Kontekst = TKontekstPlikuPdf{FPlikDokumentow};
                OpenForm(FfrmAcrobat, params);
            } catch (const EKvnError& e) {
                ShowMsg(e.Message());
            }
        }
        QApplication::processEvents();
    }
    if (!FZapisDoDokumentow && FWyswietlonoDokument && !IsFormVisible(FfrmAcrobat) && !external &&
        !FPlikDokumentow.isEmpty())
        UsunPlikDokumentow();
    if (stored)
        AfterSaveToDocuments();
}

void TkvnReportForm::UsunPlikDokumentow() {
    // A file that cannot be deleted now stays in the private folder, which is emptied when the
    // program ends.
    RemoveWithRetries(FPlikDokumentow);
    FPlikDokumentow.clear();
}

void TkvnReportForm::WriteSheet(int columns, bool openOffice, const QString& fileName) {
    TKvnReport* report = FKvnReport.data();
    RptDataSource* mainSource = report ? report->MainDataSet() : nullptr;
    KvnDataSet* dataSet = mainSource ? mainSource->DataSet() : nullptr;
    if (!dataSet || !mainSource->HasRows())
        throw EKvnError(QStringLiteral("Brak danych do eksportu"));
    LoadReport(report);
    RptDataSheet::Write(report->Report(), *mainSource, columns, openOffice, fileName);
}

void TkvnReportForm::ExportToSheet(int columns, bool openOffice) {
    // Nothing is written before the data is known to be there.
    TKvnReport* report = FKvnReport.data();
    if (!report || !report->MainDataSet() || !report->MainDataSet()->DataSet() ||
        !report->MainDataSet()->HasRows())
        throw EKvnError(QStringLiteral("Brak danych do eksportu"));
    // Patient data: into the program's private folder, never the shared temporary one.
    QTemporaryFile file(QDir(KatalogPrzegladarki())
                            .filePath(QStringLiteral("eksport_XXXXXX") +
                                      (openOffice ? QStringLiteral(".ods") : QStringLiteral(".xlsx"))));
    file.setAutoRemove(false);
    if (!file.open())
        throw EKvnError(QStringLiteral("Nie można utworzyć pliku eksportu : ") + file.errorString());
    const QString fileName = file.fileName();
    file.close();
    try {
        WriteSheet(columns, openOffice, fileName);
    } catch (...) {
        QFile::remove(fileName);
        throw;
    }
    if (!KvnShell::Open(fileName, QCoreApplication::applicationDirPath()))
        throw EKvnError(openOffice
                            ? QStringLiteral("Program nie mógł odnaleźć OpenOffice na tym komputerze !")
                            : QStringLiteral("Program nie mógł odnaleźć Excela na tym komputerze !"));
    ShowMsg(openOffice ? QStringLiteral("Przepisywanie danych do OpenOffice zakończono")
                       : QStringLiteral("Przepisywanie danych do Excela zakończono"));
}
