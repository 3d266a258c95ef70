#pragma once

#include "framework/memodata/KvnMultiRecordFieldDef.h"

#include <memory>
#include <vector>

// The definitions of a multi-record dataset, owned; names compare without regard to case.
class TKvnMultiRecordFields {
public:
    TKvnMultiRecordFieldDef* Add(std::unique_ptr<TKvnMultiRecordFieldDef> definition);
    void DeleteFields() { m_defs.clear(); }
    int Count() const { return int(m_defs.size()); }

    // Every saved value becomes the number 0.
    void ClearFieldsValue();
    // Nothing outside the list.
    TKvnMultiRecordFieldDef* RField(int index) const;
    // Raises "Brak pola " + name when there is none.
    TKvnMultiRecordFieldDef& FieldByName(const QString& name) const;
    TKvnMultiRecordFieldDef* FindField(const QString& name) const;
    // The first definition with that number, or nullptr.
    TKvnMultiRecordFieldDef* FieldByDefinition(int definition) const;

    // The change handler of every field: unless reading, the field's definition hears of it.
    void OnFieldChange(KvnField& field);
    void BeforeEdit();
    void BeforePost();
    void AfterInsertEdit(KvnDataSetState state);
    void ToValue();
    void FromValue();

    bool IsOpened = true;
    bool ReadingData = false;
    bool WritingData = false;

private:
    std::vector<std::unique_ptr<TKvnMultiRecordFieldDef>> m_defs;
};
