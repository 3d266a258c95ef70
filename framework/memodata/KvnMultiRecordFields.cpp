#include "framework/memodata/KvnMultiRecordFields.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnField.h"

TKvnMultiRecordFieldDef* TKvnMultiRecordFields::Add(std::unique_ptr<TKvnMultiRecordFieldDef> definition) {
    m_defs.push_back(std::move(definition));
    return m_defs.back().get();
}

void TKvnMultiRecordFields::ClearFieldsValue() {
    for (const auto& def : m_defs)
        def->FValue = QVariant(0);
}

TKvnMultiRecordFieldDef* TKvnMultiRecordFields::RField(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return m_defs.at(size_t(index)).get();
}

TKvnMultiRecordFieldDef* TKvnMultiRecordFields::FindField(const QString& name) const {
    for (const auto& def : m_defs) {
        if (def->Name.compare(name, Qt::CaseInsensitive) == 0)
            return def.get();
    }
    return nullptr;
}

TKvnMultiRecordFieldDef& TKvnMultiRecordFields::FieldByName(const QString& name) const {
    TKvnMultiRecordFieldDef* found = FindField(name);
    if (!found)
        throw EKvnError(QStringLiteral("Brak pola ") + name);
    return *found;
}

TKvnMultiRecordFieldDef* TKvnMultiRecordFields::FieldByDefinition(int definition) const {
    for (const auto& def : m_defs) {
        if (def->Definition == definition)
            return def.get();
    }
    return nullptr;
}

void TKvnMultiRecordFields::OnFieldChange(KvnField& field) {
    if (ReadingData)
        return;
    for (const auto& def : m_defs) {
        if (def->DataField == &field) {
            def->FieldChange(field);
            return;
        }
    }
}

void TKvnMultiRecordFields::BeforeEdit() {
    for (const auto& def : m_defs)
        def->BeforeEdit();
}

void TKvnMultiRecordFields::BeforePost() {
    for (const auto& def : m_defs)
        def->BeforePost();
}

void TKvnMultiRecordFields::AfterInsertEdit(KvnDataSetState state) {
    for (const auto& def : m_defs)
        def->AfterInsertEdit(state);
}

void TKvnMultiRecordFields::ToValue() {
    for (const auto& def : m_defs)
        def->ToValue();
}

void TKvnMultiRecordFields::FromValue() {
    for (const auto& def : m_defs)
        def->FromValue();
}
