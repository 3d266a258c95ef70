#pragma once

#include <QString>
#include <QVariant>
#include <memory>

class RptComponent;
class RptExpression;

// SUM, COUNT, AVG, MIN or MAX of an expression over the rows of a data band. It is fed at every
// row of its data band and reset after the band that shows it is printed (a group or data footer,
// a page footer; a summary never resets).
class RptAggregate {
public:
    enum class Function { Sum, Count, Avg, Min, Max };

    RptAggregate(Function function, std::unique_ptr<RptExpression> argument, const QString& dataBand,
                 RptComponent* owner);
    ~RptAggregate();

    Function Kind() const { return m_function; }
    // The data band named in the template; empty for the one the engine finds for the owner.
    const QString& DataBandName() const { return m_dataBand; }
    // The band whose object shows the value.
    RptComponent* Owner() const { return m_owner; }
    RptExpression* Argument() const { return m_argument.get(); }

    void Reset();
    void Add(const QVariant& value);
    QVariant Value() const;

    static bool FromName(const QString& name, Function& function);

private:
    Function m_function;
    std::unique_ptr<RptExpression> m_argument;
    QString m_dataBand;
    RptComponent* m_owner;
    double m_sum = 0;
    qint64 m_count = 0;
    QVariant m_min;
    QVariant m_max;
};
