#pragma once

#include "reports/engine/RptReport.h"
#include "ui/actions/KvnAction.h"
#include "ui/forms/tmpKvnForm.h"

#include <QPointer>

class IKvnReportMaster;
class QComboBox;
class QLineEdit;
class QMenu;
class QToolButton;
class RptPreview;

// The preview window of the printout windows: docked as a page of its report window, it shows the
// prepared report, pages and zooms through it, finds, prints, saves and loads prepared pages,
// expands and collapses drill-down groups, and floats free and docks back.
class TkvnPreviewForm : public TkvnForm {
    Q_OBJECT

public:
    explicit TkvnPreviewForm(QWidget* parent = nullptr);

    RptReport* Report() const { return FfrxReport.data(); }
    // Set by the report window before each preview.
    void SetReport(RptReport* report);
    bool Zamykanie() const { return FZamykanie; }
    void SetZamykanie(bool zamykanie) { FZamykanie = zamykanie; }

    RptPreview* Preview() const { return m_preview; }
    QLineEdit* Strona() const { return m_strona; }
    QComboBox* Powiekszenie() const { return m_powiekszenie; }
    // The report window sets its spreadsheet-export menu on it.
    QToolButton* btnExportToFiles() const { return m_btnExportToFiles; }
    QMenu* PopupMenu() const { return m_popup; }

    void Install() override;
    void KvnTestForm() override;
    void PreviewSetFocus();

    TKvnAction* actDokowanie;
    TKvnAction* actPoczatek;
    TKvnAction* actLewo;
    TKvnAction* actPrawo;
    TKvnAction* actKoniec;
    TKvnAction* actStrona;
    TKvnAction* actPowiekszenie;
    TKvnAction* actZwieksz;
    TKvnAction* actZmniejsz;
    TKvnAction* actWidokStron;
    TKvnAction* actZakladki;
    TKvnAction* actDrukuj;
    TKvnAction* actZapisz;
    TKvnAction* actPobierz;
    TKvnAction* actRozwin;
    TKvnAction* actZwin;
    TKvnAction* actWyszukaj;
    TKvnAction* actNastepny;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    TKvnAction* MakeAction(const QString& caption, const QString& states, const QString& hint,
                           std::function<void()> execute);
    void MakeToolBar();
    void MakePopupMenu();
    IKvnReportMaster* ReportMaster() const;
    void StronaChange(const QString& text);
    void PowiekszenieChange(int index);
    void Dokuj();
    void Drukuj();
    void Zapisz();
    void Pobierz();

    bool FZamykanie = true;
    QPointer<RptReport> FfrxReport;
    bool FRaportRozwijany = false;

    RptPreview* m_preview = nullptr;
    QLineEdit* m_strona = nullptr;
    QComboBox* m_powiekszenie = nullptr;
    QToolButton* m_btnExportToFiles = nullptr;
    QMenu* m_popup = nullptr;
};
