#pragma once

#include <QString>
#include <vector>

class RptComponent;
class RptReport;

// The check of a design before it is used: the report's script and the events are compiled (never
// run) to find syntax errors with their line inside the code; then the whole template goes through
// the engine's own loader, which also compiles every expression and condition.
namespace RptDesignCheck {

struct Fault {
    // The element at fault ("" for the report's script), the attribute ("" for a script or the
    // text of an object) and the line inside that code (from 1).
    QString component;
    QString attribute;
    int line = 0;
    QString message;
    // "Wiersz 3: …" as the designer shows it.
    QString Text() const;
};

// A syntax error of JavaScript statements (line from 1), or an empty fault when they compile.
Fault CheckStatements(const QString& code);
// A syntax error of one expression.
Fault CheckExpression(const QString& expression);
// The window's data sources, functions and values given to a report made for a check or a preview,
// as the report under design has them.
void Borrow(RptReport& report, const RptReport& from);
// One expression as the engine reads it in the design, for the band of the element named (its
// field forms, aggregates and names); plain syntax when the rest of the design does not load.
Fault CheckExpressionIn(const RptComponent& root, const RptReport& context, const QString& element,
                        const QString& expression);
// Every fault of the design (the engine's loader stops at its first), with what the report under
// design is given by its window.
std::vector<Fault> Check(const RptComponent& root, const RptReport& context);

} // namespace RptDesignCheck
