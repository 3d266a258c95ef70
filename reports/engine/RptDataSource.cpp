#include "reports/engine/RptDataSource.h"

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

RptDataSource::RptDataSource(const QString& userName, KvnDataSet* dataSet) : m_userName(userName) {
    SetDataSet(dataSet);
}

void RptDataSource::SetDataSet(KvnDataSet* dataSet) {
    m_dataSet = dataSet;
    m_fields.clear();
}

bool RptDataSource::Active() const {
    return m_dataSet && m_dataSet->Active();
}

bool RptDataSource::HasRows() const {
    return Active() && !m_dataSet->IsEmpty();
}

void RptDataSource::First() {
    if (Active())
        m_dataSet->First();
}

void RptDataSource::Next() {
    if (Active())
        m_dataSet->Next();
}

bool RptDataSource::Eof() const {
    return !Active() || m_dataSet->Eof();
}

KvnField* RptDataSource::Field(const QString& name) const {
    if (!Active())
        return nullptr;
    const QString key = name.toUpper();
    const auto found = m_fields.constFind(key);
    if (found != m_fields.constEnd() && found.value() && found.value()->DataSet() == m_dataSet)
        return found.value();
    KvnField* field = m_dataSet->FindField(name);
    m_fields.insert(key, field);
    return field;
}

// A closed dataset prints as empty: a section whose data the run did not open stays blank, as a
// report over several optional datasets needs. A field missing from an open one is a fault.
QVariant RptDataSource::Value(const QString& name) const {
    if (!Active())
        return {};
    const KvnField* field = Field(name);
    if (!field)
        throw EKvnError(QStringLiteral("Źródło danych \"%1\" nie ma pola \"%2\"").arg(m_userName, name));
    return field->Value();
}

QString RptDataSource::DisplayText(const QString& name) const {
    if (!Active())
        return {};
    const KvnField* field = Field(name);
    if (!field)
        throw EKvnError(QStringLiteral("Źródło danych \"%1\" nie ma pola \"%2\"").arg(m_userName, name));
    return field->DisplayText();
}
