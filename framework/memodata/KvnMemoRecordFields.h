#pragma once

#include "framework/memodata/KvnMemoRecordField.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class KvnDataSet;

// The bindings of a memo-record dataset, owned; names compare without regard to case.
class TKvnMemoRecordFields {
public:
    // One structure line: name;letter;length;section;key;label;unit;unit description. Nothing for
    // a line without a field name. The label is the field name when the line gives none.
    static std::optional<TKvnMemoRecordField> ParseStructureLine(const QString& line);

    // Binds every structure line whose field exists in the dataset: the field's tag becomes the
    // binding, its change handler is kept in the binding and replaced by changeHandler.
    void CreateFields(KvnDataSet& dataSet, const QStringList& structure,
                      const KvnField::FieldEvent& changeHandler);
    // Gives every bound field its own change handler back and drops the bindings.
    void ClearFields();

    int Count() const { return int(m_fields.size()); }
    // Raises "Brak pola " + name when there is none.
    TKvnMemoRecordField& FieldByName(const QString& name) const;
    TKvnMemoRecordField* FindField(const QString& name) const;
    // Nothing outside the list.
    TKvnMemoRecordField* RField(int index) const;

private:
    std::vector<std::unique_ptr<TKvnMemoRecordField>> m_fields;
};
