#pragma once

#include "reports/engine/RptAggregate.h"
#include "reports/engine/RptExpression.h"
#include "reports/engine/RptScript.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class RptComponent;
class RptDataSource;
class RptReport;
class RptScriptHost;

// Compiles and evaluates a report's expressions, texts and events against its data sources,
// variables, system values and functions. Made anew with every template loaded, so each
// expression is compiled once per template.
class RptEvaluator {
public:
    // A text split into its fixed pieces and its [expressions].
    struct TextPart {
        QString literal;
        RptExpression* expression = nullptr;
    };

    // Stands in a text for the total page count until the pages are drawn.
    static const QString TotalPagesMarker;

    RptEvaluator(RptReport& report, RptComponent& root, int scriptLimitMs);
    ~RptEvaluator();

    // Compiles the script, the variables and every expression, condition and event of the template.
    // Raises EKvnError "Błąd w definicji raportu, wiersz N: …" at the first that does not compile.
    void CompileTemplate();

    RptExpression* Compile(const QString& text, RptComponent* ownerBand);
    QVariant Evaluate(const RptExpression& expression);
    // Compiles (once) and evaluates.
    QVariant Evaluate(const QString& text, RptComponent* ownerBand);
    // The object's text with every [expression] replaced by its display text (escaped for HTML
    // objects).
    QString ExpandText(RptComponent& object);
    // Runs the statements of the object's event attribute ("onbeforeprint", "onafterdata").
    void RunEvent(RptComponent& object, const QString& attribute);
    // The value's text, through the picture of KvnFormat when one is given.
    static QString Display(const QVariant& value, const QString& picture);

    const std::vector<std::unique_ptr<RptAggregate>>& Aggregates() const { return m_aggregates; }
    RptDataSource* Source(const QString& name) const;

    // System values during a run.
    int Page = 0;
    int TotalPages = 0;
    int Line = 0;

private:
    const std::vector<TextPart>& Parts(RptComponent& object);
    std::vector<TextPart> Split(const QString& content, RptComponent* ownerBand);
    RptExpression* CompileAggregate(const QString& text, RptComponent* ownerBand, bool& whole);
    QString ReplaceAggregates(const QString& text, RptComponent* ownerBand);
    RptScriptName Resolve(const QString& name);
    bool ResolveValue(const QString& name, QVariant& value);
    QVariant Call(const QString& function, const QVariantList& args);
    QVariant Library(const QString& upperName, const QVariantList& args, bool& known);
    QVariant VariableValue(RptComponent& variable);
    void CompileComponent(RptComponent& component);

    RptReport& m_report;
    RptComponent& m_root;
    std::unique_ptr<RptScriptHost> m_host;
    QHash<QString, RptComponent*> m_objects;
    QHash<QString, RptComponent*> m_variables;
    std::vector<std::unique_ptr<RptExpression>> m_expressions;
    QHash<QPair<RptComponent*, QString>, RptExpression*> m_compiled;
    std::vector<std::unique_ptr<RptAggregate>> m_aggregates;
    struct CompiledText {
        QString content;
        std::vector<TextPart> parts;
    };
    QHash<RptComponent*, CompiledText> m_texts;
    QHash<QPair<RptComponent*, QString>, int> m_events;
};
