#include "ui/dbcontrols/KvnDBDateTimePicker.h"

#include "framework/text/KvnFunc.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QContextMenuEvent>
#include <QScopeGuard>

TKvnDBDateTimePicker::TKvnDBDateTimePicker(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    setMinimumDateTime(KvnDays::ToDateTime(0));
    ApplyFormat();
    setDateTime(KvnDays::ToDateTime(0));
    FollowField(true);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] { ValueChanged(); });
}

TKvnDBDateTimePicker::~TKvnDBDateTimePicker() {
    DoneControl();
}

void TKvnDBDateTimePicker::SetKind(TKvnDateTimeKind kind) {
    m_kind = kind;
    ApplyFormat();
    ReadField();
}

void TKvnDBDateTimePicker::SetFormat(const QString& format) {
    m_format = format;
    ApplyFormat();
    ReadField();
}

void TKvnDBDateTimePicker::ApplyFormat() {
    const bool time = m_kind == TKvnDateTimeKind::Time;
    QString picture = KvnDateDisplay::UserEditPicture(m_format);
    if (FormatFloatToMinute())
        picture = QStringLiteral("HH:mm");
    else if (picture.isEmpty())
        picture = time ? QStringLiteral("HH:mm:ss") : KvnDateDisplay::EditFormat();
    m_reading = true;
    setCalendarPopup(!time);
    setDisplayFormat(picture);
    // The zero date is no date and shows blank; midnight is a time like any other.
    setSpecialValueText(time ? QString() : QStringLiteral(" "));
    m_reading = false;
}

bool TKvnDBDateTimePicker::IsFloatAsTime() const {
    const KvnField* field = m_link.Field();
    return m_kind == TKvnDateTimeKind::Time && field && field->DataType() == KvnFieldType::Float;
}

void TKvnDBDateTimePicker::ValueChanged() {
    if (m_reading)
        return;
    TakeValueChange(
        false, [this] { ShowField(); }, [this] { setDateTime(KvnDays::ToDateTime(0)); });
    if (OnChange)
        OnChange(this);
}

void TKvnDBDateTimePicker::ReadField() {
    if (!m_writing)
        ShowField();
}

void TKvnDBDateTimePicker::ShowField() {
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    const KvnField* field = m_link.Field();
    if (!field) {
        setDateTime(KvnDays::ToDateTime(0));
    } else if (!IsFloatAsTime()) {
        setDateTime(field->IsNull() ? KvnDays::ToDateTime(0) : field->AsDateTime());
    } else {
        const double hours = field->AsFloat();
        setDateTime(QDateTime(KvnDays::Epoch(),
                              FormatFloatToMinute() ? HoursToTimeMinutes(hours) : HoursToTime(hours)));
    }
}

void TKvnDBDateTimePicker::WriteField() {
    KvnField* field = WritableField();
    if (!field)
        return;
    if (IsFloatAsTime()) {
        const double hours = TimeToHours(time());
        if (field->IsNull() || field->AsFloat() != hours)
            field->SetAsFloat(hours);
        return;
    }
    if (field->IsNull() || field->AsDateTime() != dateTime())
        field->SetAsDateTime(dateTime());
}

void TKvnDBDateTimePicker::focusInEvent(QFocusEvent* event) {
    QDateTimeEdit::focusInEvent(event);
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), false);
    LookActive();
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBDateTimePicker::focusOutEvent(QFocusEvent* event) {
    QDateTimeEdit::focusOutEvent(event);
    LookPassive();
    delete m_menu;
    if (OnExit)
        OnExit(this);
}

void TKvnDBDateTimePicker::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
    else
        QDateTimeEdit::contextMenuEvent(event);
}
