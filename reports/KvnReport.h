#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "reports/engine/RptReport.h"

class RptDataSource;
class TKvnOpenDataObject;

// One saved SQL condition of a printout (a row of WARUNKI_FR).
struct TConditionDesc {
    int klucz = 0;
    QString typ;
    QString podTyp;
    QString nazwa;
    QString warunek;
    QString opis;
    QString utworzyl;
    QString zmienial;
    QDateTime utworzono;
    QDateTime zmieniano;
};

// A list of conditions owns its records.
using TConditionList = std::vector<std::unique_ptr<TConditionDesc>>;

class TKvnReport;
using TKvnReportNotifyEvent = std::function<void(TKvnReport* sender)>;
// Answers true when there is no further part; otherwise gives the next part's file name.
using TOnEndOfData = std::function<bool(TKvnReport* sender, QString& fileName)>;

// One report of a printout window: the engine report, its type, data sources and condition
// settings, the stored definition and its additional data, the saved SQL conditions, and the
// derived window's handlers it forwards to. A user report (a copy) reaches the split-PDF
// handlers of its built-in report through MainReport.
class TKvnReport : public QObject {
    Q_OBJECT

public:
    explicit TKvnReport(QObject* owner = nullptr);
    ~TKvnReport() override;

    // --- Set by the derived window ---------------------------------------------------------
    RptReport* Report() const { return FfrxReport.data(); }
    void SetReport(RptReport* report) { FfrxReport = report; }
    const QString& ReportType() const { return FType; }
    void SetReportType(const QString& type) { FType = type; }
    bool ExtraKey() const { return FExtraKey; }
    void SetExtraKey(bool value) { FExtraKey = value; }
    QWidget* ConditionTab() const { return FConditionTab.data(); }
    void SetConditionTab(QWidget* tab) { FConditionTab = tab; }
    RptDataSource* MainDataSet() const { return FMainDataSet; }
    void SetMainDataSet(RptDataSource* source) { FMainDataSet = source; }
    bool StandardVisible() const { return FStandardVisible; }
    void SetStandardVisible(bool value) { FStandardVisible = value; }
    bool SqlVisible() const { return FSqlVisible; }
    void SetSqlVisible(bool value) { FSqlVisible = value; }
    const QString& SqlType() const { return FSqlType; }
    void SetSqlType(const QString& type) { FSqlType = type; }
    bool DividePDF() const { return FDividePDF; }
    void SetDividePDF(bool value) { FDividePDF = value; }
    bool GroupMail() const { return FGroupMail; }
    void SetGroupMail(bool value) { FGroupMail = value; }
    // The initial additional data: reading gives the list, writing copies the given one in.
    const QStringList& ReportAdditionalData() const { return FInitAdditionalData; }
    void SetReportAdditionalData(const QStringList& lines) { FInitAdditionalData = lines; }

    TKvnReportNotifyEvent OnSelect;
    TKvnReportNotifyEvent OnUnSelect;
    TKvnReportNotifyEvent OnBegin;
    TKvnReportNotifyEvent OnEnd;
    TKvnReportNotifyEvent AfterPrint;
    TKvnReportNotifyEvent OnRefreshAdditionalData;
    TKvnReportNotifyEvent OnStartDividePDF;
    TKvnReportNotifyEvent OnNextDividePDF;
    TOnEndOfData OnEOFDividePDF;

    // --- Kept by the window ----------------------------------------------------------------
    bool UserReport() const { return FUserReport; }
    void SetUserReport(bool value) { FUserReport = value; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    int Klucz() const { return FKlucz; }
    void SetKlucz(int value) { FKlucz = value; }
    bool Loaded() const { return FLoaded; }
    void SetLoaded(bool value) { FLoaded = value; }
    const QString& ReportName() const { return FReportName; }
    void SetReportName(const QString& name) { FReportName = name; }
    QStringList& ReportData() { return FReportData; }
    const QStringList& ReportData() const { return FReportData; }
    QStringList& MasterReportData() { return FMasterReportData; }
    const QStringList& MasterReportData() const { return FMasterReportData; }
    const QString& ReportDescription() const { return FReportDescription; }
    void SetReportDescription(const QString& text) { FReportDescription = text; }
    int ReportExtraKey() const { return FReportExtraKey; }
    void SetReportExtraKey(int key) { FReportExtraKey = key; }
    int LastReportExtraKey() const { return FLastReportExtraKey; }
    void SetLastReportExtraKey(int key) { FLastReportExtraKey = key; }
    TKvnOpenDataObject* OpenDataObject() const { return FOpenDataObject; }
    void SetOpenDataObject(TKvnOpenDataObject* object) { FOpenDataObject = object; }
    TKvnReport* MainReport() const { return FMainReport.data(); }
    void SetMainReport(TKvnReport* report) { FMainReport = report; }
    const QString& Utworzyl() const { return FUtworzyl; }
    void SetUtworzyl(const QString& name) { FUtworzyl = name; }
    const QString& Zmienial() const { return FZmienial; }
    void SetZmienial(const QString& name) { FZmienial = name; }
    const QDateTime& Utworzono() const { return FUtworzono; }
    void SetUtworzono(const QDateTime& time) { FUtworzono = time; }
    const QDateTime& Zmieniano() const { return FZmieniano; }
    void SetZmieniano(const QDateTime& time) { FZmieniano = time; }
    // Why the stored definition could not be read; empty when it could. Such a definition is
    // listed all the same, so that it can be deleted.
    const QString& LoadError() const { return FLoadError; }
    void SetLoadError(const QString& error) { FLoadError = error; }

    // --- Conditions ------------------------------------------------------------------------
    TConditionList* CondList() const { return FCondList; }
    TConditionDesc* ConditionDesc() const { return FConditionDesc; }
    void SetConditionDesc(TConditionDesc* desc) { FConditionDesc = desc; }
    bool IsCond() const { return FIsCond; }
    void SetIsCond(bool value) { FIsCond = value; }
    // 0 no list, 1 the list is this report's own, 2 it is shared from another report.
    int CondStatus() const { return FCondStatus; }
    void CreateCondList();
    void SetCondList(TConditionList* list);
    void ClearCondList();
    QString GetSqlType() const;

    // --- Notifications ---------------------------------------------------------------------
    void SelectReport();
    void UnSelectReport();
    void BeginReport();
    void EndReport();
    void StartDividePDF();
    void NextDividePDF();
    bool EOFDividePDF(QString& fileName);

    // --- Additional data -------------------------------------------------------------------
    const QString& AdditionalData() const { return FAdditionalData; }
    // Marks the report modified.
    void SetAdditionalData(const QString& text);
    QString InitAdditionalData() const { return FInitAdditionalData.join(u'\n'); }
    // Sets the text and the initial list; not a modification.
    void SetInitAdditionalData(const QString& text);
    void RefreshAdditionalData(bool callEvent);
    void SaveAdditionalData();
    void ToProgramAdditionalData();
    void FromProgramAdditionalData();

private:
    QPointer<RptReport> FfrxReport;
    QString FType;
    QPointer<QWidget> FConditionTab;
    TKvnOpenDataObject* FOpenDataObject = nullptr;
    RptDataSource* FMainDataSet = nullptr;
    bool FStandardVisible = false;
    bool FSqlVisible = false;
    QString FSqlType;
    bool FExtraKey = false;
    int FReportExtraKey = 0;
    int FLastReportExtraKey = 0;
    bool FUserReport = false;
    int FKlucz = 0;
    bool FLoaded = false;
    QString FReportName;
    QStringList FReportData;
    QStringList FMasterReportData;
    QString FReportDescription;
    bool FModified = false;
    QString FUtworzyl;
    QString FZmienial;
    QDateTime FUtworzono;
    QDateTime FZmieniano;
    QPointer<TKvnReport> FMainReport;
    TConditionList* FCondList = nullptr;
    std::unique_ptr<TConditionList> FOwnCondList;
    TConditionDesc* FConditionDesc = nullptr;
    bool FIsCond = false;
    int FCondStatus = 0;
    bool FDividePDF = false;
    bool FGroupMail = false;
    QString FAdditionalData;
    QStringList FInitAdditionalData;
    QString FProgramAdditionalData;
    QString FLoadError;
};
