#pragma once

#include "reports/KvnReport.h"
#include "reports/KvnReportMaster.h"
#include "reports/engine/RptDataSource.h"
#include "reports/tmpKvnPreviewForm.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>

class FbStatement;
class KvnDataSet;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QScrollArea;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class RptReport;
class TKvnAction;
class TKvnDBAction;
class TKvnParamList;
class TKvnSqlQuery;
class TdmFirmy;

// The template of every printout window. A derived window makes one TKvnReport (a child of the
// window) for each report it offers, sets its action list's Info to the window's code, and fills
// the report's data in the report's begin event. The template lists the reports in a tree, runs,
// previews and prints them, lets authorised users design them, copy them under their own names
// and keep the definitions in WYDRUKI_FR, and hands saved or typed SQL conditions to the report.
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

    // Condition texts a derived window sets in its begin event; they reach the report variables.
    QString WarunekZakresu;
    QString WarunekOkresu;
    QString WarunekInny;

    // --- Report runs and definitions (the actions run these) -------------------------------
    void Podglad();
    void Drukuj();
    void Przerwij();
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
    QPrinter& Printer();
    QDateTime Now() const;
    QVariant QuerySql(const QString& sql, const QString& field);
    QString SaDaneBandy(const QString& band, const QString& source, const QString& excluded) const;
    QString UtworzylZmienial(int key);
    QString ReadPersonName(int key);
    void ReadExportRight();

    QPointer<TkvnPreviewForm> FkvnPreviewForm;
    QPointer<TKvnReport> FKvnReport;
    TdmFirmy* FRepdmFirmy = nullptr;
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

    // UtworzylZmienial: one prepared query for persons and one for patients.
    std::unique_ptr<TKvnSqlQuery> m_osoby;
    std::unique_ptr<TKvnSqlQuery> m_pacjenci;
    // QuerySql: one prepared statement per SQL text (the most recent ones), and the last row read.
    std::map<QString, std::unique_ptr<FbStatement>> m_queryStatements;
    struct QueryRow {
        bool open = false;
        QStringList names;
        QStringList origins;
        QVariantList values;
    } m_queryRow;
    QHash<QString, QueryRow> m_queryCache;
    QHash<int, QString> m_namesCache;

    QTabWidget* m_mainPageControl = nullptr;
    std::unique_ptr<KvnDataSet> m_grafika;
    RptDataSource m_wlasciciel;
    RptDataSource m_rysunki;
    QList<QAction*> m_conditionItems;
    QHash<QAction*, TConditionDesc*> m_conditionOf;
    int m_lastPage = 0;
    std::unique_ptr<QPrinter> m_printer;
};
