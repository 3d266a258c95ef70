#include "reports/engine/RptComponent.h"

#include "platform/core/KvnError.h"

#include <QLocale>
#include <algorithm>

RptComponent::RptComponent(const QString& element) : m_element(element), m_schema(RptSchema::Find(element)) {
    if (!m_schema)
        throw EKvnError(QStringLiteral("Nieznany rodzaj obiektu raportu: %1").arg(element));
}

RptComponent::~RptComponent() = default;

QString RptComponent::Attr(const QString& name) const {
    const auto found = m_attributes.constFind(name);
    if (found != m_attributes.constEnd())
        return found.value();
    const RptSchema::Attribute* attribute = RptSchema::FindAttribute(*m_schema, name);
    return attribute ? attribute->defaultValue : QString();
}

double RptComponent::AttrNumber(const QString& name) const {
    if (const auto found = m_numbers.constFind(name); found != m_numbers.constEnd())
        return found.value();
    const double value = QLocale::c().toDouble(Attr(name));
    m_numbers.insert(name, value);
    return value;
}

bool RptComponent::AttrFlag(const QString& name) const {
    return Attr(name) == QStringLiteral("true");
}

void RptComponent::SetAttr(const QString& name, const QString& value) {
    const RptSchema::Attribute* attribute = RptSchema::FindAttribute(*m_schema, name);
    if (!attribute)
        throw EKvnError(QStringLiteral("Nieznany atrybut \"%1\" elementu \"%2\"").arg(name, m_element));
    QString stored;
    if (!RptSchema::Normalize(*attribute, value, stored))
        throw EKvnError(QStringLiteral("Niepoprawna wartość \"%1\" atrybutu \"%2\"").arg(value, name));
    m_numbers.remove(name);
    if (stored == attribute->defaultValue)
        m_attributes.remove(name);
    else
        m_attributes.insert(name, stored);
}

void RptComponent::SetAttrNumber(const QString& name, double value) {
    SetAttr(name, QString::number(value, 'g', 10));
}

void RptComponent::SetAttrFlag(const QString& name, bool value) {
    SetAttr(name, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool RptComponent::Visible() const {
    return !RptSchema::FindAttribute(*m_schema, QStringLiteral("visible")) ||
           AttrFlag(QStringLiteral("visible"));
}

void RptComponent::SetVisible(bool visible) {
    SetAttrFlag(QStringLiteral("visible"), visible);
}

RptComponent* RptComponent::Add(std::unique_ptr<RptComponent> child) {
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

RptComponent* RptComponent::Insert(int index, std::unique_ptr<RptComponent> child) {
    child->m_parent = this;
    const int at = std::clamp(index, 0, int(m_children.size()));
    return m_children.insert(m_children.begin() + at, std::move(child))->get();
}

std::unique_ptr<RptComponent> RptComponent::Take(const RptComponent& child) {
    const int index = IndexOf(child);
    if (index < 0)
        return nullptr;
    auto taken = std::move(m_children[size_t(index)]);
    m_children.erase(m_children.begin() + index);
    taken->m_parent = nullptr;
    return taken;
}

int RptComponent::IndexOf(const RptComponent& child) const {
    for (size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == &child)
            return int(i);
    return -1;
}

void RptComponent::Walk(const std::function<void(RptComponent&)>& visit) {
    for (const auto& child : m_children) {
        visit(*child);
        child->Walk(visit);
    }
}

void RptComponent::RestoreState(const State& state) {
    m_attributes = state.attributes;
    m_numbers.clear();
    m_content = state.content;
}
