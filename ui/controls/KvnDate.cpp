#include "ui/controls/KvnDate.h"

#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnDateTime.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QToolButton>

TKvnDate::TKvnDate(QWidget* parent)
    : TKvnControlOf(parent),
      m_binding(this, [this](TKvnOpenDataField& field) { setDate(field.AsDateTime().date()); }) {
    InitControl();
    setCalendarPopup(true);
    setDisplayFormat(KvnDateDisplay::EditFormat());
    setMinimumDate(KvnDays::Epoch());
    setSpecialValueText(QStringLiteral(" "));
    // The calendar moves by months; the year has a box of its own.
    QCalendarWidget* calendar = calendarWidget();
    if (auto* prior = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_prevmonth")))
        prior->setToolTip(QStringLiteral("Poprzedni miesiąc"));
    if (auto* next = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_nextmonth")))
        next->setToolTip(QStringLiteral("Następny miesiąc"));
    connect(this, &QDateEdit::dateChanged, this, [this] {
        SendToDataOpenObject();
        if (OnChange)
            OnChange(this);
    });
}

TKvnDate::~TKvnDate() {
    DoneControl();
}

void TKvnDate::RegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object, QLabel* label) {
    m_binding.Register(name, {}, object, label);
    SendToDataOpenObject();
}

void TKvnDate::UnRegisterOpenDataObject(const QString& name, TKvnOpenDataObject* object) {
    m_binding.UnRegister(name, object);
}

void TKvnDate::SendToDataOpenObject() {
    m_binding.Send(QDateTime(date(), QTime(0, 0)));
}

void TKvnDate::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    if (!isReadOnly())
        LookActive();
    if (OnEnter)
        OnEnter(this);
}

void TKvnDate::focusOutEvent(QFocusEvent* event) {
    QDateEdit::focusOutEvent(event);
    if (!isReadOnly())
        LookPassive();
    if (OnExit)
        OnExit(this);
}
