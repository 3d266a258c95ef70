#include "reports/designer/RptDesignCheck.h"

#include "platform/core/KvnError.h"
#include "reports/engine/RptComponent.h"
#include "reports/engine/RptDataSource.h"
#include "reports/engine/RptEvaluator.h"
#include "reports/engine/RptReport.h"
#include "reports/engine/RptScriptHost.h"
#include "reports/engine/RptTemplateXml.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace RptDesignCheck {
namespace {

// The code is wrapped in a function expression that is made but never called: evaluating it only
// compiles the code, so a check runs nothing the user wrote.
Fault Compile(const QString& prefix, const QString& code, const QString& suffix) {
    int line = 0;
    QString message;
    if (RptScriptHost::Check(prefix + QStringLiteral("\n") + code + suffix, line, message))
        return {};
    Fault fault;
    // An error found only at the end of the code (a missing bracket) is reported on its last line.
    const int lines = int(code.count(u'\n')) + 1;
    fault.line = std::clamp(line - 1, 1, lines);
    fault.message = message;
    return fault;
}

// Every element below the root, depth first in template order.
void Visit(const RptComponent& root, const std::function<void(const RptComponent&)>& visit) {
    for (const auto& child : root.Children()) {
        visit(*child);
        Visit(*child, visit);
    }
}

// The element whose template line is the one the loader named.
const RptComponent* AtLine(const RptComponent& root, int line) {
    const RptComponent* found = nullptr;
    Visit(root, [&](const RptComponent& component) {
        if (component.Line() <= line && component.Line() > 0)
            found = &component;
    });
    return found;
}

} // namespace

QString Fault::Text() const {
    return QStringLiteral("Wiersz %1: %2").arg(line).arg(message);
}

Fault CheckStatements(const QString& code) {
    return Compile(QStringLiteral("(function (Sender) {"), code, QStringLiteral("\n})"));
}

Fault CheckExpression(const QString& expression) {
    return Compile(QStringLiteral("(function () { return ("), expression, QStringLiteral("\n); })"));
}

void Borrow(RptReport& report, const RptReport& from) {
    for (RptDataSource* source : from.DataSources())
        report.AddDataSource(source);
    for (const RptReport::Function& function : from.Functions())
        report.AddFunction(function.declaration, function.category, function.description);
    report.OnUserFunction = from.OnUserFunction;
    report.OnGetValue = from.OnGetValue;
}

Fault CheckExpressionIn(const RptComponent& root, const RptReport& context, const QString& element,
                        const QString& expression) {
    RptReport scratch;
    Borrow(scratch, context);
    try {
        scratch.LoadFromText(RptTemplateXml::Write(root));
    } catch (const EKvnError&) {
        return CheckExpression(expression);
    }
    RptComponent* band = scratch.FindObject(element);
    while (band && band->Element() != QStringLiteral("band"))
        band = band->Parent();
    try {
        scratch.Evaluator().Compile(expression, band);
    } catch (const EKvnError& error) {
        Fault fault = CheckExpression(expression);
        fault.line = qMax(1, fault.line);
        fault.message = error.Message();
        return fault;
    }
    return {};
}

std::vector<Fault> Check(const RptComponent& root, const RptReport& context) {
    std::vector<Fault> faults;
    static const QStringList events = {QStringLiteral("onbeforeprint"), QStringLiteral("onafterdata"),
                                       QStringLiteral("onstart"), QStringLiteral("onstop")};
    const auto visit = [&](const RptComponent& component) {
        if (component.Element() == QStringLiteral("script")) {
            Fault fault = CheckStatements(component.Content());
            if (!fault.message.isEmpty())
                faults.push_back(fault);
            return;
        }
        for (const QString& event : events) {
            if (!RptSchema::FindAttribute(component.Schema(), event) || component.Attr(event).isEmpty())
                continue;
            Fault fault = CheckStatements(component.Attr(event));
            if (fault.message.isEmpty())
                continue;
            fault.component = component.Name();
            fault.attribute = event;
            faults.push_back(fault);
        }
    };
    visit(root);
    Visit(root, visit);
    if (!faults.empty())
        return faults;

    // What only the engine knows how to read (fields with quoted names, aggregates, texts with
    // [expressions]) is checked by its loader on a report of its own.
    const QString text = RptTemplateXml::Write(root);
    try {
        RptReport scratch;
        Borrow(scratch, context);
        scratch.LoadFromText(text);
    } catch (const EKvnError& error) {
        static const QRegularExpression pattern(QStringLiteral("wiersz (\\d+): (.*)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch match = pattern.match(error.Message());
        Fault fault;
        fault.message = match.hasMatch() ? match.captured(2) : error.Message();
        fault.line = 1;
        if (match.hasMatch()) {
            // The same text read again carries the line every element begins on.
            const auto lines = RptTemplateXml::Read(text);
            if (const RptComponent* component = AtLine(*lines, match.captured(1).toInt()))
                fault.component = component->Name();
        }
        faults.push_back(fault);
    }
    return faults;
}

} // namespace RptDesignCheck
