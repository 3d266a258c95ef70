#pragma once

#include "reports/KvnReport.h"
#include "reports/KvnReportMaster.h"
#include "reports/engine/RptDataSource.h"
#include "reports/export/RptExportFilters.h"
#include "reports/fAcrobat.h"
#include "reports/tmpKvnPreviewForm.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

class KvnDataSet;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class KvnPrinter;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RptReport;
class TKvnAction;
class TKvnDBAction;
class TKvnParamList;
class TdmDokumenty;
class TdmFirmy;
class TdmWydruki;
class RptExportFilter;
class TKvnOpenDataObject;

// What every printout window is opened with: the reports offered (empty: all), the extra key the
// reports are limited to with its name, and the data object or dataset the reports read. The
// printouts of one family add their own context beside it, so the template reads this one from
// its arguments at each opening rather than as the window's context.
struct TArgumentyRaportow {
    QString DostepneRaporty;
    int KluczDodatkowy = 0;
    QString NazwaKlucza;
    bool ZParametrem = false;
    TKvnOpenDataObject* Obiekt = nullptr;
    KvnDataSet* Zbior = nullptr;
    // Argument 0 the reports offered, 1 the extra key, 2 its name; the parameter object the data
    // object or the dataset.
    static TArgumentyRaportow ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of every printout window. A derived window makes one TKvnReport (a child of the
// window) for each report it offers, sets its action list's Info to the window's code, and fills
// the report's data in the report's begin event. The template lists the reports in a tree, runs,
// previews and prints them, lets authorised users design them, copy them under their own names
// and keep the definitions in WYDRUKI_FR, and hands saved or typed SQL conditions to the report.
// The server lets a non-administrator keep a window's definitions only under a right the window's
// code has in WYDRUKI_FR_PRAWA: a new window's rights go there too.
// The current report is exported to files, written into a spreadsheet as a table of its data,
// stored as a PDF in the document folders, or sent by e-mail as a PDF; a derived window switches
// the documents and e-mail paths on and does the sending in its hooks.
class TkvnReportForm : public TkvnEditForm, public IKvnReportMaster {
    Q_OBJECT

public:
    explicit TkvnReportForm(QWidget* parent = nullptr);
    ~TkvnReportForm() override;

    // --- Virtual operations ----------------------------------------------------------------
    virtual void ChangeReport();
    virtual void AfterChangeReport() {}
    // Whether the report panel and the SQL conditions are offered for the kind of parameter object.
    virtual bool SqlAllowed(int paramObjectType) { return paramObjectType == 0; }
    // Prepares the current report for one run: 0 a whole report, 1 the start and 2 each next part
    // of a run in parts.
    virtual void RunReport(int mode);
    virtual void ReportUserFunction(const QString& name, const QVariantList& args, QVariant& result);
    virtual void AddReportFunctions(TKvnReport* report);
    virtual void DanePolaMemo(const QString& tabela, const QString& pole, QString& result);
    virtual void SlownikPolaMemo(const QString& tabela, const QString& pole, const QString& wartosc,
                                 QString& result);
    virtual void GetReportValue(const QString& name, QVariant& value);
    virtual void AfterSaveToDocuments() {}
    virtual void BeforeMail() {}
    virtual void SendMail(const QString& /*fileName*/) {}
    virtual void AfterGroupMail() {}

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void KvnTestForm() override;

    // --- The preview's master --------------------------------------------------------------
    void AfterPrint() override;
    QTabWidget* MainPageControl() const override { return m_mainPageControl; }

    // --- Public methods --------------------------------------------------------------------
    bool FindReport(const QString& type);
    int FirmaPodmiotuWydruku();
    QString GetReportType() const;
    void SetReportVariable(const QString& name, const QVariant& value);
    TKvnReport* MainReport() const;

    int ExtraKey() const { return FExtraKey; }
    void SetExtraKey(int key) { FExtraKey = key; }
    const QString& ExtraKeyName() const { return FExtraKeyName; }
    void SetExtraKeyName(const QString& name) { FExtraKeyName = name; }
    TkvnPreviewForm* kvnPreviewForm() const { return FkvnPreviewForm.data(); }
    TKvnReport* KvnReport() const { return FKvnReport.data(); }
    bool InProgress() const { return FInProgress; }
    bool InOpening() const { return FInOpening; }
    TdmFirmy* dmFirmy() const { return FRepdmFirmy; }
    TdmWydruki* dmWydruki() const { return FdmWydruki; }
    int ParamObjectType() const { return FParamObjectType; }
    int PodmiotDlaWydruku() const;
    void SetPodmiotDlaWydruku(int entity);
    std::function<void(QObject*)> OnNewLine;
    bool SledzenieRaportu() const { return FSledzenieRaportu; }
    void SetSledzenieRaportu(bool value) { FSledzenieRaportu = value; }
    bool ExportToFiles() const { return FExportToFiles; }
    // The window's file dialog for opening an existing file, PDF files offered first; the chosen
    // file, or an empty text when the user cancels.
    QString OpenDialog();

    // --- Documents and e-mail (set by the derived window) ------------------------------------
    TdmDokumenty* dmDokumenty() const { return FdmDokumenty; }
    void SetdmDokumenty(TdmDokumenty* module) { FdmDokumenty = module; }
    bool ObslugaDokumentow() const { return FObslugaDokumentow; }
    void SetObslugaDokumentow(bool value) { FObslugaDokumentow = value; }
    bool WysylkaMaila() const { return FWysylkaMaila; }
    void SetWysylkaMaila(bool value) { FWysylkaMaila = value; }
    bool GrupowaWysylkaMaila() const { return FGrupowaWysylkaMaila; }
    void SetGrupowaWysylkaMaila(bool value) { FGrupowaWysylkaMaila = value; }
    bool GrupowyMail() const { return FGrupowyMail; }
    bool RaportDoDokumentow() const { return FRaportDoDokumentow; }
    void SetRaportDoDokumentow(bool value) { FRaportDoDokumentow = value; }
    const QString& TypTeczek() const { return FTypTeczek; }
    void SetTypTeczek(const QString& value) { FTypTeczek = value; }
    const QString& OpisTeczki() const { return FOpisTeczki; }
    void SetOpisTeczki(const QString& value) { FOpisTeczki = value; }
    const QString& TypDotyczyDokumentow() const { return FTypDotyczyDokumentow; }
    void SetTypDotyczyDokumentow(const QString& value) { FTypDotyczyDokumentow = value; }
    int DotyczyDokumentow() const { return FDotyczyDokumentow; }
    void SetDotyczyDokumentow(int value) { FDotyczyDokumentow = value; }
    // The printout waiting to be stored, its working file, and the viewer showing it.
    bool ZapisDoDokumentow() const { return FZapisDoDokumentow; }
    const QString& PlikDokumentow() const { return FPlikDokumentow; }
    TfrmAcrobat* frmAcrobat() const { return FfrmAcrobat.data(); }

    // --- Exports (the actions run these) ------------------------------------------------------
    void ExportTo(RptExportFilter& filter);
    // The PDF export of the file action into the given file: no dialog, nothing opened.
    void ExportToPdf(const QString& fileName);
    void DividePDF();
    void DoDokumentow();
    void DoMaila(bool andDocuments);
    void WyslijGrupowo();
    // The pending document step: stores a printout waiting for it, shows it, deletes it after.
    void ZapiszDoDokumentow();
    // The spreadsheet of the main data: columns 0 every field of the main dataset, 1 the fields
    // shown on the master band from the main dataset, 2 the fields shown there from any source.
    void ExportToSheet(int columns, bool openOffice);
    // Writes that spreadsheet into the file (.xlsx, or .ods for OpenOffice) without opening it.
    void WriteSheet(int columns, bool openOffice, const QString& fileName);

    // Condition texts a derived window sets in its begin event; they reach the report variables.
    QString WarunekZakresu;
    QString WarunekOkresu;
    QString WarunekInny;

    // --- Report runs and definitions (the actions run these) -------------------------------
    void Podglad();
    void Drukuj();
    void Przerwij();
    // The user interrupted the run in progress; long preparations check it as they go.
    bool Przerwano() const { return FPrzerwanie; }
    void Edytuj();
    void Kopiuj();
    void Anuluj();
    void KtoRaport();
    // Loads the report's engine report from its template text when it is not loaded yet.
    void LoadReport(TKvnReport* report);
    QTreeWidgetItem* NodeOf(const TKvnReport* report) const;
    TKvnReport* ReportOf(const QTreeWidgetItem* node) const;

    // --- SQL conditions --------------------------------------------------------------------
    void ChooseCondition(TConditionDesc* desc);
    void SqlClear();
    void KtoWarunek();
    bool IsSql() const;
    bool SqlModified() const;
    // The condition menu's items, in order.
    QList<QAction*> ConditionItems() const { return m_conditionItems; }

    // --- Components ------------------------------------------------------------------------
    QTreeWidget* ReportsTree = nullptr;
    QLabel* LReportName = nullptr;
    QPlainTextEdit* ReportDescription = nullptr;
    QTabWidget* ConditionPageControl = nullptr;
    QWidget* NStandardTab = nullptr;
    QScrollArea* scbStandard = nullptr;
    QWidget* NSql = nullptr;
    QLineEdit* sqlNazwa = nullptr;
    QPlainTextEdit* SqlMemo = nullptr;
    QPlainTextEdit* sqlOpis = nullptr;
    QWidget* pnlExtraKey = nullptr;
    QCheckBox* ExtraKeyBox = nullptr;
    QWidget* NReportsList = nullptr;
    QWidget* ReportPanel = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QWidget* catDrukowanie = nullptr;
    QWidget* catProjekt = nullptr;
    QWidget* catWarunekSql = nullptr;
    QMenu* ReportPopupMenu = nullptr;
    QMenu* SqlPopupMenu = nullptr;
    // The menu of the "Eksportuj" button, the submenu "Eksportuj" of the pop-up menu, and the
    // spreadsheet menu of the preview's export button.
    QMenu* ExportPopupMenu = nullptr;
    QMenu* ExportSubMenu = nullptr;
    QMenu* SheetPopupMenu = nullptr;

    // The filters the export actions write through.
    RptExportFilters Exports;

    TKvnAction* actPrinter = nullptr;
    TKvnAction* actPreview = nullptr;
    TKvnAction* actPrint = nullptr;
    TKvnAction* actPrzerwanie = nullptr;
    TKvnAction* actEdit = nullptr;
    TKvnAction* actCopy = nullptr;
    TKvnDBAction* actSave = nullptr;
    TKvnAction* actCancel = nullptr;
    TKvnDBAction* actDelete = nullptr;
    TKvnAction* actUserDescription = nullptr;
    TKvnAction* actExport = nullptr;
    TKvnAction* actWskaznikZwiniecia = nullptr;
    TKvnDBAction* actSqlSave = nullptr;
    TKvnDBAction* actSqlSaveAs = nullptr;
    TKvnDBAction* actSqlDelete = nullptr;
    TKvnAction* actSqlClear = nullptr;
    TKvnAction* actSqlUserDescription = nullptr;

    TKvnAction* actDoDokumentow = nullptr;
    TKvnAction* actDoMaila = nullptr;
    TKvnAction* actDoMailaIDokumentow = nullptr;
    TKvnAction* actGrupowyMail = nullptr;
    TKvnAction* actToPDF = nullptr;
    TKvnAction* actDividePDF = nullptr;
    TKvnAction* actToHTML = nullptr;
    TKvnAction* actToXLS = nullptr;
    TKvnAction* actToXML = nullptr;
    TKvnAction* actToDBF = nullptr;
    TKvnAction* actToCSV = nullptr;
    TKvnAction* actToRTF = nullptr;
    TKvnAction* actToTXT = nullptr;
    TKvnAction* actToODS = nullptr;
    TKvnAction* actToODT = nullptr;
    TKvnAction* actToBMP = nullptr;
    TKvnAction* actToJPEG = nullptr;
    TKvnAction* actToTIFF = nullptr;
    TKvnAction* actExcelAll = nullptr;
    TKvnAction* actExcelMaster = nullptr;
    TKvnAction* actExceAlllMaster = nullptr;
    TKvnAction* actOfficeAll = nullptr;
    TKvnAction* actOfficeMaster = nullptr;
    TKvnAction* actOfficeAllMaster = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Shows an error of a run: nothing after an interruption, else "Raport przerwany : " + text.
    void ShowReportError(const QString& text);
    // Runs a printing step and shows its error as ShowReportError does.
    void Guarded(const std::function<void()>& work);
    // Ends and shows the time trace this window started for a run, once.
    void EndReportTrace();

private:
    void BuildWindow();
    void BuildActions();
    void BuildExportActions();
    // Prepares the current report's pages and writes them through the PDF filter into the file,
    // with no dialog and nothing opened.
    void ExportPdfFile(const QString& fileName);
    // Deletes the working file of a shown printout: a few tries, then it is left to the clean-up
    // of the private folder.
    void UsunPlikDokumentow();
    QWidget* AddCategory(const QString& caption, const QList<QAction*>& actions, bool folded);
    void BuildReportTree();
    void AttachCondList(TKvnReport* report);
    void LoadConditions(TConditionList& list, const QString& sqlType);
    TKvnReport* AddUserReport(QTreeWidgetItem* node, bool modified, int klucz, const QString& type,
                              const QString& name, const QString& description, const QString& data,
                              bool select);
    void StoreReportData(TKvnReport* report);
    void LoadPictures();
    void OpenPrintingFirm();
    void HandOverCondition(QStringList& values, QStringList& sqlLines, bool& handedOver);
    void SetConditionVariables(const QStringList& values, const QStringList& sqlLines);
    void ShowConditions();
    void TestExtraKey();
    void TestDrillDown();
    void ExtraKeyBoxClick();
    void CollapseClick();
    void SaveBefore();
    void SaveInside();
    void SaveAfter();
    void DeleteBefore();
    void DeleteInside();
    void DeleteAfter();
    void SqlSave(bool asNew);
    void SqlDelete();
    void RefreshReportNode(TKvnReport* report);
    QString UserFullName() const;
    KvnPrinter& Printer();
    QDateTime Now() const;
    QString SaDaneBandy(const QString& band, const QString& source, const QString& excluded) const;
    void ReadExportRight();

    QPointer<TkvnPreviewForm> FkvnPreviewForm;
    QPointer<TKvnReport> FKvnReport;
    TdmFirmy* FRepdmFirmy = nullptr;
    TdmWydruki* FdmWydruki = nullptr;
    bool FStart = false;
    int FStrona = 0;
    bool FInProgress = false;
    bool FInOpening = false;
    bool FPrzerwanie = false;
    bool FFloating = false;
    bool FInCopying = false;
    // SQL type -> the list of the first report of that type, which owns it.
    std::map<QString, TConditionList*> FReportsCondLists;
    QString FAccesibleReports;
    int FParamObjectType = 0;
    int FExtraKey = 0;
    QString FExtraKeyName;
    bool FIsExtraKey = false;
    bool FExtraKeyBoxChanges = false;
    QStringList frxVarList;
    bool FRaportRozwijany = false;
    bool FRaportRozwiniety = false;
    QDateTime FStartedTime;
    std::unique_ptr<TKvnParamList> FKvnParams;
    bool FExportToFiles = false;
    bool FSledzenieRaportu = false;
    bool FTraceOpen = false;
    bool FJestPodmiotDlaWydruku = false;
    int FPodmiotDlaWydruku = 0;
    int FLinia = 0;
    // The SQL of a condition handed over in this run, so the begin event reads through it only.
    bool FConditionHandedOver = false;

    TdmDokumenty* FdmDokumenty = nullptr;
    bool FObslugaDokumentow = false;
    bool FWysylkaMaila = false;
    bool FGrupowaWysylkaMaila = false;
    bool FGrupowyMail = false;
    bool FRaportDoDokumentow = false;
    QString FTypTeczek;
    QString FOpisTeczki;
    QString FTypDotyczyDokumentow;
    int FDotyczyDokumentow = 0;
    bool FZapisDoDokumentow = false;
    QString FPlikDokumentow;
    bool FObslugaDoDokumentow = false;
    bool FZapisanoDokument = false;
    bool FWyswietlonoDokument = false;
    QPointer<TfrmAcrobat> FfrmAcrobat;

    QTabWidget* m_mainPageControl = nullptr;
    std::unique_ptr<KvnDataSet> m_grafika;
    RptDataSource m_wlasciciel;
    RptDataSource m_rysunki;
    QList<QAction*> m_conditionItems;
    QHash<QAction*, TConditionDesc*> m_conditionOf;
    int m_lastPage = 0;
    std::unique_ptr<KvnPrinter> m_printer;
};
