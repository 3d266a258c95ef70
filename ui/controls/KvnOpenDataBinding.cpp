#include "ui/controls/KvnOpenDataBinding.h"

#include <exception>

namespace {

struct BusyGuard {
    explicit BusyGuard(bool& flag) : m_flag(flag), m_old(flag) { flag = true; }
    ~BusyGuard() { m_flag = m_old; }
    bool& m_flag;
    bool m_old;
};

} // namespace

TKvnOpenDataBinding::~TKvnOpenDataBinding() {
    try {
        for (const TKvnOpenDataControlRecord& record : m_records) {
            record.OpenDataObject->UnRegisterControl(record.Name, m_control);
            if (!record.KeyName.isEmpty())
                record.OpenDataObject->UnRegisterControl(record.KeyName, m_control);
        }
    } catch (const std::exception&) {
        // The first failure ends the clean-up; the fields drop dead controls themselves.
    }
}

void TKvnOpenDataBinding::Register(const QString& name, const QString& keyName, TKvnOpenDataObject* object,
                                   QObject* label) {
    if (!object)
        return;
    BusyGuard guard(m_busy);
    const auto onChange = [this](QObject* control, TKvnOpenDataField* sender) {
        if (m_busy || control != m_control)
            return;
        BusyGuard inner(m_busy);
        try {
            m_read(*sender);
        } catch (const std::exception&) {
            // A value the control cannot take does not reach it.
        }
    };
    const auto onDrop = [this](QObject*, TKvnOpenDataField* sender) { Dropped(sender); };
    TKvnOpenDataControlRecord record;
    record.Name = name;
    record.OpenDataObject = object;
    record.KeyName = keyName;
    if (keyName.isEmpty()) {
        record.OpenDataField = object->RegisterControl(name, m_control, label, onChange, onDrop);
    } else {
        record.OpenDataField = object->RegisterControl(name, m_control, label, nullptr, onDrop);
        record.KeyOpenDataField = object->RegisterControl(keyName, m_control, label, onChange, onDrop);
    }
    m_records.push_back(record);
}

void TKvnOpenDataBinding::UnRegister(const QString& name, TKvnOpenDataObject* object, bool matchKey) {
    BusyGuard guard(m_busy);
    std::erase_if(m_records, [&](const TKvnOpenDataControlRecord& r) {
        const bool match =
            r.OpenDataObject == object && (r.Name.compare(name, Qt::CaseInsensitive) == 0 ||
                                           (matchKey && r.KeyName.compare(name, Qt::CaseInsensitive) == 0));
        if (!match)
            return false;
        object->UnRegisterControl(r.Name, m_control);
        if (!r.KeyName.isEmpty())
            object->UnRegisterControl(r.KeyName, m_control);
        return true;
    });
}

void TKvnOpenDataBinding::Send(const QVariant& value, const QVariant& key) {
    if (m_busy)
        return;
    BusyGuard guard(m_busy);
    for (const TKvnOpenDataControlRecord& record : m_records) {
        if (record.OpenDataField)
            record.OpenDataField->SetAsVariant(value);
        if (record.KeyOpenDataField)
            record.KeyOpenDataField->SetAsVariant(key);
    }
}

void TKvnOpenDataBinding::Dropped(TKvnOpenDataField* field) {
    BusyGuard guard(m_busy);
    std::erase_if(m_records, [field](const TKvnOpenDataControlRecord& r) {
        return r.OpenDataField == field || r.KeyOpenDataField == field;
    });
}
