#include "ui/controls/KvnDateTimePicker.h"

#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnDateTime.h"

#include <QLabel>

TKvnDateTimePicker::TKvnDateTimePicker(QWidget* parent)
    : QDateTimeEdit(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { setDateTime(field.AsDateTime()); }) {
    setMinimumDateTime(KvnDays::ToDateTime(0));
    setDisplayFormat(KvnDateDisplay::EditFormat() + QStringLiteral(" HH:mm"));
    // The zero date is no date: it shows as a blank.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        SendToDataOpenObject();
        if (OnChange)
            OnChange(this);
    });
}

void TKvnDateTimePicker::RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object,
                                                QLabel* label) {
    m_binding.Register(name, {}, object, label);
    SendToDataOpenObject();
}

void TKvnDateTimePicker::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}

void TKvnDateTimePicker::SendToDataOpenObject() {
    m_binding.Send(dateTime());
}
