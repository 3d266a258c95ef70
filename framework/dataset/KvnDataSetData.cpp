#include "framework/dataset/KvnDataSetData.h"

void TKvnDataSetData::ClearData() {
    m_keys.clear();
    m_values.clear();
}

void TKvnDataSetData::SetRecordValue(const QString& nm, const QVariant& value) {
    if (nm.isEmpty())
        return;
    const QString key = nm.toUpper();
    if (!m_values.contains(key))
        m_keys << nm;
    m_values.insert(key, value);
}

bool TKvnDataSetData::GetRecordValue(const QString& nm, QVariant& value) const {
    value = QVariant();
    if (nm.isEmpty())
        return false;
    const auto found = m_values.constFind(nm.toUpper());
    if (found == m_values.constEnd())
        return false;
    value = *found;
    return true;
}

void TKvnDataSetData::DeleteRecordValue(const QString& nm) {
    const QString key = nm.toUpper();
    if (m_values.remove(key) == 0)
        return;
    for (qsizetype i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).toUpper() == key) {
            m_keys.removeAt(i);
            break;
        }
    }
}

QVariantList TKvnDataSetData::VariantData() const {
    QVariantList data;
    data << m_keys.join(u'\n');
    for (const QString& key : m_keys)
        data << m_values.value(key.toUpper());
    return data;
}

void TKvnDataSetData::SetVariantData(const QVariantList& data) {
    ClearData();
    if (data.isEmpty())
        return;
    const QStringList keys = data.front().toString().split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < keys.size(); ++i)
        SetRecordValue(keys.at(i), i + 1 < data.size() ? data.at(i + 1) : QVariant());
}
