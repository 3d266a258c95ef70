#pragma once

#include <QString>
#include <QVariant>

class RptAggregate;

// One compiled expression. Those that run for every row are kept out of the script engine: a
// constant, a field of a source ("Pacjenci.NAZWISKO"), a name (system value, variable or a value of
// the window), an aggregate, and the total page count (filled in when the pages are drawn). Any
// other expression is a function compiled once in the report's script engine.
class RptExpression {
public:
    enum class Kind { Literal, Field, Name, Aggregate, TotalPages, Script };

    explicit RptExpression(const QString& text) : m_text(text) {}

    const QString& Text() const { return m_text; }
    Kind Type() const { return m_kind; }

    void SetLiteral(const QVariant& value) {
        m_kind = Kind::Literal;
        m_literal = value;
    }
    void SetField(const QString& source, const QString& field) {
        m_kind = Kind::Field;
        m_source = source;
        m_field = field;
    }
    void SetName(const QString& name) {
        m_kind = Kind::Name;
        m_name = name;
    }
    void SetAggregate(RptAggregate* aggregate) {
        m_kind = Kind::Aggregate;
        m_aggregate = aggregate;
    }
    void SetTotalPages() { m_kind = Kind::TotalPages; }
    // The number of the function compiled in the report's script engine.
    void SetScript(int function) {
        m_kind = Kind::Script;
        m_function = function;
    }

    const QVariant& Literal() const { return m_literal; }
    const QString& Source() const { return m_source; }
    const QString& Field() const { return m_field; }
    const QString& Name() const { return m_name; }
    RptAggregate* Aggregate() const { return m_aggregate; }
    int Function() const { return m_function; }

private:
    QString m_text;
    Kind m_kind = Kind::Literal;
    QVariant m_literal;
    QString m_source;
    QString m_field;
    QString m_name;
    RptAggregate* m_aggregate = nullptr;
    int m_function = -1;
};
