#include "framework/dataset/KvnOpenDataField.h"

#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/data/KvnFieldValue.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// The dataset engine's conversions read the value as the type it was stored with.
KvnFieldType TypeOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return KvnFieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return KvnFieldType::Integer;
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return KvnFieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return KvnFieldType::Float;
    case QMetaType::QDate:
        return KvnFieldType::Date;
    case QMetaType::QTime:
        return KvnFieldType::Time;
    case QMetaType::QDateTime:
        return KvnFieldType::DateTime;
    case QMetaType::QByteArray:
        return KvnFieldType::Blob;
    case QMetaType::QString:
        return KvnFieldType::String;
    default:
        return KvnFieldType::Unknown;
    }
}

const QString kName = QStringLiteral("wartość");

QDateTime ZeroDate() {
    return KvnDays::ToDateTime(0);
}

} // namespace

TKvnOpenDataField::~TKvnOpenDataField() {
    // Taken out first, so that a handler that unregisters its control finds nothing to change.
    const auto controls = std::exchange(m_controls, {});
    for (const auto& registration : controls) {
        if (!registration->onUnRegister || registration->Dead())
            continue;
        try {
            registration->onUnRegister(registration->control.data(), this);
        } catch (...) {
            // A control that fails to forget the value must not stop its object from going away.
        }
    }
}

void TKvnOpenDataField::SetAsVariant(const QVariant& value) {
    Store(value);
}

QString TKvnOpenDataField::AsString() const {
    return KvnFieldValue::AsString(TypeOf(m_value), 0, m_value);
}

void TKvnOpenDataField::SetAsString(const QString& value) {
    Store(value);
}

int TKvnOpenDataField::AsInteger() const {
    try {
        const qint64 value = KvnFieldValue::AsLargeInt(TypeOf(m_value), 0, m_value, kName);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return 0;
        return int(value);
    } catch (const EKvnError&) {
        return 0;
    }
}

void TKvnOpenDataField::SetAsInteger(int value) {
    Store(value);
}

double TKvnOpenDataField::AsFloat() const {
    try {
        return KvnFieldValue::AsFloat(TypeOf(m_value), 0, m_value, kName);
    } catch (const EKvnError&) {
        return 0.0;
    }
}

void TKvnOpenDataField::SetAsFloat(double value) {
    Store(value);
}

QDateTime TKvnOpenDataField::AsDateTime() const {
    try {
        const QDateTime value = KvnFieldValue::AsDateTime(TypeOf(m_value), 0, m_value, kName);
        return value.isValid() ? value : ZeroDate();
    } catch (const EKvnError&) {
        return ZeroDate();
    }
}

void TKvnOpenDataField::SetAsDateTime(const QDateTime& value) {
    Store(value);
}

bool TKvnOpenDataField::AsBoolean() const {
    try {
        return KvnFieldValue::AsBoolean(TypeOf(m_value), m_value, kName);
    } catch (const EKvnError&) {
        return false;
    }
}

void TKvnOpenDataField::SetAsBoolean(bool value) {
    Store(value);
}

void TKvnOpenDataField::SetVisible(bool value) {
    m_visible = value;
    DropDead();
    for (const auto& registration : m_controls) {
        for (QObject* object : {registration->control.data(), registration->label.data()}) {
            if (object && object->metaObject()->indexOfProperty("visible") >= 0)
                object->setProperty("visible", value);
        }
    }
}

void TKvnOpenDataField::AddControl(QObject* control, QObject* label, TOnOpenDataChange onChange,
                                   TOnOpenDataUnRegister onUnRegister) {
    auto registration = std::make_shared<Registration>();
    registration->control = control;
    registration->label = label;
    registration->hasControl = control != nullptr;
    registration->onChange = std::move(onChange);
    registration->onUnRegister = std::move(onUnRegister);
    m_controls.push_back(std::move(registration));
}

bool TKvnOpenDataField::RemoveControl(const QObject* control) {
    bool removed = false;
    for (auto i = m_controls.size(); i-- > 0;) {
        if (m_controls[i]->control.data() != control)
            continue;
        m_controls[i]->removed = true;
        m_controls.erase(m_controls.begin() + std::ptrdiff_t(i));
        removed = true;
    }
    return removed;
}

void TKvnOpenDataField::Store(const QVariant& value) {
    m_value = value;
    Notify();
}

void TKvnOpenDataField::Notify() {
    DropDead();
    // Over a copy: a handler may register or unregister controls while we go. A registration
    // added meanwhile waits for the next change; one removed meanwhile is not called.
    const auto controls = m_controls;
    for (const auto& registration : controls) {
        if (!registration->onChange || registration->removed || registration->Dead())
            continue;
        registration->onChange(registration->control.data(), this);
    }
}

void TKvnOpenDataField::DropDead() {
    std::erase_if(m_controls, [](const auto& registration) {
        if (!registration->Dead())
            return false;
        registration->removed = true;
        return true;
    });
}
