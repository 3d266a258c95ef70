#pragma once

#include "reports/engine/RptPreparedReport.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class KvnPrinter;
class RptComponent;
class RptDataSource;
class RptEvaluator;

// One report: its template (pages, bands, objects, variables, dialog pages, script), the data
// sources and functions the program gives it, and the pages of its last run. Many reports may
// live in one window, each made from its template text at run time.
class RptReport : public QObject {
    Q_OBJECT

public:
    // A function the program adds to the report's scripts.
    struct Function {
        QString declaration;
        QString name;
        QString category;
        QString description;
    };

    explicit RptReport(QObject* parent = nullptr);
    ~RptReport() override;

    // --- Template -------------------------------------------------------------------------------
    // Replaces the template by the text, compiling its script and expressions. Raises EKvnError
    // "Błąd w definicji raportu, wiersz N: …" and leaves the report as it was when the text is
    // not a sound template.
    void LoadFromText(const QString& text);
    // The template text: the same text for an unchanged report.
    QString SaveToText() const;
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;
    // An empty report with one A4 page.
    void Clear();

    RptComponent& Root() const { return *m_root; }
    // Options Name and Description.
    QString Name() const;
    void SetName(const QString& name);
    QString Description() const;
    void SetDescription(const QString& description);

    // Any element by its name (compared without regard to case); nullptr when there is none.
    RptComponent* FindObject(const QString& name) const;
    std::vector<RptComponent*> Pages() const;
    // Every band of every page, in template order.
    std::vector<RptComponent*> Bands() const;
    std::vector<RptComponent*> GroupHeaders() const;
    RptComponent* FirstMasterData() const;
    // The objects of a band in order.
    std::vector<RptComponent*> Objects(const RptComponent& band) const;
    // Drill-down flags of a group header.
    static bool DrillDown(const RptComponent& groupHeader);
    static bool ExpandDrillDown(const RptComponent& groupHeader);
    static void SetExpandDrillDown(RptComponent& groupHeader, bool expand);

    // --- Variables ------------------------------------------------------------------------------
    // Names of the variables of a category (all when empty), in template order.
    QStringList Variables(const QString& category = {}) const;
    bool HasVariable(const QString& name) const;
    // The variable's expression text ('text' in apostrophes for a text value).
    void SetVariable(const QString& name, const QString& expression);
    void AddVariable(const QString& name, const QString& category, const QString& expression);
    // The variable's current value (its expression evaluated).
    QVariant VariableValue(const QString& name);

    // --- Data and functions ---------------------------------------------------------------------
    // Sources are the program's; the report only refers to them.
    void AddDataSource(RptDataSource* source);
    void RemoveDataSource(RptDataSource* source);
    RptDataSource* DataSource(const QString& userName) const;
    const std::vector<RptDataSource*>& DataSources() const { return m_sources; }

    // declaration: "function Name(a: string): string"; raises EKvnError when no name is in it.
    void AddFunction(const QString& declaration, const QString& category, const QString& description = {});
    const std::vector<Function>& Functions() const { return m_functions; }
    bool HasFunction(const QString& name) const;

    // Every registered function reaches this handler: the name upper-cased and the arguments.
    std::function<QVariant(const QString& name, const QVariantList& args)> OnUserFunction;
    // Asked for a name the report does not know before it is an error; leaving the value invalid
    // means the window does not know it either.
    std::function<void(const QString& name, QVariant& value)> OnGetValue;
    std::function<void(RptReport&)> OnProgressStart;
    std::function<void(RptReport&, int page)> OnProgress;
    std::function<void(RptReport&)> OnProgressStop;
    std::function<void(RptReport&)> OnAfterPrintReport;
    // The preview's click on a drawn object (its object name and tag).
    std::function<void(RptReport&, const RptDrawItem&)> OnClickObject;
    // No messages of the engine's own (kept for the windows that switch it).
    bool SilentMode = false;

    // --- Running --------------------------------------------------------------------------------
    // Makes the pages anew (the last prepared pages go first). The dialog pages are shown first
    // (when asked and a runner is installed); Cancel there ends the run with EKvnAbort before the
    // pages are touched. A Terminate() during the run ends it with EKvnAbort at the next page;
    // errors raise EKvnError with their text.
    void PrepareReport(bool showDialogs = true);
    // The dialog pages of the template, in order.
    std::vector<RptComponent*> DialogPages() const;
    // Shows a report's dialog pages and answers false on Cancel. The engine has no windows: the
    // preview library installs the runner.
    using DialogRunner = std::function<bool(RptReport&)>;
    static void SetDialogRunner(DialogRunner runner);
    void Terminate() { m_terminated = true; }
    bool Terminated() const { return m_terminated; }
    RptPreparedReport& PreparedPages() { return m_prepared; }
    const RptPreparedReport& PreparedPages() const { return m_prepared; }
    // Prints the prepared pages (preparing them first when there are none), then OnAfterPrintReport.
    void Print(KvnPrinter& printer, int copies = 1, int fromPage = 0, int toPage = 0);
    void ExportPdf(const QString& path);

    RptEvaluator& Evaluator() const { return *m_evaluator; }

    // Seconds one script call may take: setting LimitSkryptu of section RAPORTY, default 30.
    static int ScriptTimeLimitSeconds();
    // Megabytes one script call may add to the program's memory: setting LimitPamieciSkryptu of
    // section RAPORTY, default 256.
    static int ScriptMemoryLimitMB();

private:
    void Install(std::unique_ptr<RptComponent> root);

    std::unique_ptr<RptComponent> m_root;
    std::unique_ptr<RptEvaluator> m_evaluator;
    std::vector<RptDataSource*> m_sources;
    std::vector<Function> m_functions;
    RptPreparedReport m_prepared;
    std::atomic<bool> m_terminated{false};
};
