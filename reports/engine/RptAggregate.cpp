#include "reports/engine/RptAggregate.h"

#include "reports/engine/RptExpression.h"

RptAggregate::RptAggregate(Function function, std::unique_ptr<RptExpression> argument,
                           const QString& dataBand, RptComponent* owner)
    : m_function(function), m_argument(std::move(argument)), m_dataBand(dataBand), m_owner(owner) {}

RptAggregate::~RptAggregate() = default;

void RptAggregate::Reset() {
    m_sum = 0;
    m_count = 0;
    m_min = QVariant();
    m_max = QVariant();
}

void RptAggregate::Add(const QVariant& value) {
    if (m_function == Function::Count) {
        ++m_count;
        return;
    }
    if (!value.isValid() || value.isNull())
        return;
    ++m_count;
    if (m_function == Function::Sum || m_function == Function::Avg) {
        m_sum += value.toDouble();
        return;
    }
    if (m_function == Function::Min && (!m_min.isValid() || QVariant::compare(value, m_min) < 0))
        m_min = value;
    if (m_function == Function::Max && (!m_max.isValid() || QVariant::compare(value, m_max) > 0))
        m_max = value;
}

QVariant RptAggregate::Value() const {
    switch (m_function) {
    case Function::Sum:
        return m_sum;
    case Function::Count:
        return m_count;
    case Function::Avg:
        return m_count == 0 ? 0.0 : m_sum / double(m_count);
    case Function::Min:
        return m_min;
    case Function::Max:
        return m_max;
    }
    return {};
}

bool RptAggregate::FromName(const QString& name, Function& function) {
    static const QStringList names = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("AVG"),
                                      QStringLiteral("MIN"), QStringLiteral("MAX")};
    const int index = int(names.indexOf(name.toUpper()));
    if (index < 0)
        return false;
    function = Function(index);
    return true;
}
