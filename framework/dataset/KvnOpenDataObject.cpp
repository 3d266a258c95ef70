#include "framework/dataset/KvnOpenDataObject.h"

#include <utility>

TKvnOpenDataObject::~TKvnOpenDataObject() {
    ClearFields();
}

TKvnOpenDataField* TKvnOpenDataObject::RegisterControl(const QString& name, QObject* control,
                                                       QObject* controlLabel,
                                                       TOnOpenDataChange onOpenDataChange,
                                                       TOnOpenDataUnRegister onOpenDataUnRegister) {
    TKvnOpenDataField* const field = FieldByName(name);
    field->AddControl(control, controlLabel, std::move(onOpenDataChange), std::move(onOpenDataUnRegister));
    return field;
}

void TKvnOpenDataObject::UnRegisterControl(const QString& name, const QObject* control) {
    TKvnOpenDataField* const field = FindField(name);
    if (!field)
        return;
    if (field->RemoveControl(control) && field->ControlCount() == 0)
        field->SetValueQuietly(0);
}

TKvnOpenDataField* TKvnOpenDataObject::FieldByName(const QString& name) {
    if (TKvnOpenDataField* const field = FindField(name))
        return field;
    m_fields.push_back({name, std::make_unique<TKvnOpenDataField>()});
    return m_fields.back().field.get();
}

TKvnOpenDataField* TKvnOpenDataObject::FindField(const QString& name) const {
    const int index = IndexOf(name);
    return index < 0 ? nullptr : m_fields[std::size_t(index)].field.get();
}

TKvnOpenDataField* TKvnOpenDataObject::GetField(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return m_fields[std::size_t(index)].field.get();
}

QString TKvnOpenDataObject::FieldName(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return m_fields[std::size_t(index)].name;
}

void TKvnOpenDataObject::Copy(const TKvnOpenDataObject& org) {
    if (&org == this)
        return;
    for (int i = 0; i < org.Count(); ++i) {
        // Read on each step: a control told of a change may add values to either object.
        const QString name = org.FieldName(i);
        const QVariant value = org.GetField(i)->AsVariant();
        FieldByName(name)->SetAsVariant(value);
    }
    m_state = org.m_state;
}

void TKvnOpenDataObject::ClearFields() {
    // Emptied before the fields go, so that a control told of the loss finds no stale value.
    auto fields = std::exchange(m_fields, {});
    for (Entry& entry : fields)
        entry.field.reset();
}

void TKvnOpenDataObject::SetFieldVisible(const QString& name, bool visible) {
    if (TKvnOpenDataField* const field = FindField(name))
        field->SetVisible(visible);
}

bool TKvnOpenDataObject::GetFieldVisible(const QString& name) const {
    const TKvnOpenDataField* const field = FindField(name);
    return field && field->Visible();
}

void TKvnOpenDataObject::SetAllVisible(bool visible) {
    for (const Entry& entry : m_fields)
        entry.field->SetVisible(visible);
}

void TKvnOpenDataObject::SetKvnObject(const QString& name, QObject* object) {
    SetReference(name, object, {});
}

QObject* TKvnOpenDataObject::GetKvnObject(const QString& name) const {
    const Reference* const reference = FindReference(name);
    return reference ? reference->object.data() : nullptr;
}

int TKvnOpenDataObject::IndexOf(const QString& name) const {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

void TKvnOpenDataObject::SetReference(const QString& name, QObject* object, std::any plain) {
    const auto same = [&name](const Reference& reference) {
        return reference.name.compare(name, Qt::CaseInsensitive) == 0;
    };
    std::erase_if(m_objects, same);
    if (object || plain.has_value())
        m_objects.push_back({name, object, std::move(plain)});
}

const TKvnOpenDataObject::Reference* TKvnOpenDataObject::FindReference(const QString& name) const {
    for (const Reference& reference : m_objects) {
        if (reference.name.compare(name, Qt::CaseInsensitive) == 0)
            return &reference;
    }
    return nullptr;
}
