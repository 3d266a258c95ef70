#include "framework/memodata/KvnMemoRecordFields.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

std::optional<TKvnMemoRecordField> TKvnMemoRecordFields::ParseStructureLine(const QString& line) {
    const QStringList parts = line.split(u';');
    const auto part = [&parts](int index) {
        return index < parts.size() ? parts.at(index).trimmed() : QString();
    };
    TKvnMemoRecordField field;
    field.FieldName = part(0);
    if (field.FieldName.isEmpty())
        return std::nullopt;
    field.FieldType = part(1);
    field.FieldLength = part(2).toInt();
    field.SectionName = part(3);
    field.KeyName = part(4);
    field.DisplayName = part(5).isEmpty() ? field.FieldName : part(5);
    field.JM = part(6);
    field.OpisJM = part(7);
    return field;
}

void TKvnMemoRecordFields::CreateFields(KvnDataSet& dataSet, const QStringList& structure,
                                        const KvnField::FieldEvent& changeHandler) {
    ClearFields();
    for (const QString& line : structure) {
        std::optional<TKvnMemoRecordField> parsed = ParseStructureLine(line);
        if (!parsed)
            continue;
        KvnField* field = dataSet.FindField(parsed->FieldName);
        if (!field)
            continue;
        auto binding = std::make_unique<TKvnMemoRecordField>(std::move(*parsed));
        binding->Field = field;
        binding->OnChange = field->OnChange;
        field->SetTag(binding.get());
        field->OnChange = changeHandler;
        m_fields.push_back(std::move(binding));
    }
}

void TKvnMemoRecordFields::ClearFields() {
    for (const auto& binding : m_fields) {
        if (!binding->Field || binding->Field->Tag() != binding.get())
            continue;
        binding->Field->SetTag(nullptr);
        binding->Field->OnChange = binding->OnChange;
    }
    m_fields.clear();
}

TKvnMemoRecordField* TKvnMemoRecordFields::FindField(const QString& name) const {
    for (const auto& binding : m_fields) {
        if (binding->FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return binding.get();
    }
    return nullptr;
}

TKvnMemoRecordField& TKvnMemoRecordFields::FieldByName(const QString& name) const {
    TKvnMemoRecordField* found = FindField(name);
    if (!found)
        throw EKvnError(QStringLiteral("Brak pola ") + name);
    return *found;
}

TKvnMemoRecordField* TKvnMemoRecordFields::RField(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return m_fields.at(size_t(index)).get();
}
