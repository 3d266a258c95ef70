#pragma once

#include "framework/dataset/KvnRecordFields.h"

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

// One record of named values, as a dataset's current record reads to the NFZ tests.
class NfzRecord : public KvnRecordFields {
public:
    NfzRecord() = default;
    NfzRecord(std::initializer_list<std::pair<QString, QVariant>> values) {
        for (const auto& [name, value] : values)
            Set(name, value);
    }

    NfzRecord& Set(const QString& name, const QVariant& value) {
        const int index = FieldIndex(name);
        if (index >= 0)
            m_fields[static_cast<std::size_t>(index)].second = value;
        else
            m_fields.emplace_back(name, value);
        return *this;
    }
    NfzRecord With(const QString& name, const QVariant& value) const {
        NfzRecord copy = *this;
        copy.Set(name, value);
        return copy;
    }

    int FieldCount() const override { return static_cast<int>(m_fields.size()); }
    int FieldIndex(const QString& name) const override {
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].first.compare(name, Qt::CaseInsensitive) == 0)
                return static_cast<int>(i);
        return -1;
    }
    QString FieldName(int index) const override { return m_fields.at(static_cast<std::size_t>(index)).first; }
    TKvnFieldKind FieldKind(int) const override { return TKvnFieldKind::Other; }
    bool IsDataField(int) const override { return true; }
    QVariant FieldData(int index) const override {
        return m_fields.at(static_cast<std::size_t>(index)).second;
    }

private:
    std::vector<std::pair<QString, QVariant>> m_fields;
};
