#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// The calculation cache: the calculated values of records kept under a record key (keys compare
// without regard to case; the order of insertion is kept for the provider's packet).
class TKvnDataSetData {
public:
    int Count() const { return int(m_keys.size()); }
    void ClearData();
    void SetRecordValue(const QString& nm, const QVariant& value);
    bool GetRecordValue(const QString& nm, QVariant& value) const;
    void DeleteRecordValue(const QString& nm);

    // Element 0 the keys one per line, then each key's value in the same order.
    QVariantList VariantData() const;
    void SetVariantData(const QVariantList& data);

private:
    QStringList m_keys;
    QHash<QString, QVariant> m_values; // by the upper-cased key
};
