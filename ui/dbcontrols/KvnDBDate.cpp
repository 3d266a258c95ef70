#include "ui/dbcontrols/KvnDBDate.h"

#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QScopeGuard>

TKvnDBDate::TKvnDBDate(QWidget* parent) : TKvnControlOf(parent) {
    InitControl();
    setCalendarPopup(true);
    setDisplayFormat(KvnDateDisplay::EditFormat());
    // Date 0 is the empty date: it shows as a blank.
    setMinimumDate(KvnDays::Epoch());
    setSpecialValueText(QStringLiteral(" "));
    calendarWidget()->setWindowTitle(QStringLiteral("Wybierz datę"));
    setDate(KvnDays::Epoch());
    FollowField(true);
    connect(this, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
}

TKvnDBDate::~TKvnDBDate() {
    DoneControl();
}

void TKvnDBDate::DateChanged() {
    if (m_reading)
        return;
    TakeValueChange(
        isReadOnly(), [this] { ShowField(); }, [this] { setDate(KvnDays::Epoch()); });
    if (OnChange)
        OnChange(this);
}

void TKvnDBDate::ReadField() {
    if (!m_writing)
        ShowField();
}

void TKvnDBDate::ShowField() {
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    const KvnField* field = m_link.Field();
    setDate(field && !field->IsNull() ? field->AsDateTime().date() : KvnDays::Epoch());
}

void TKvnDBDate::WriteField() {
    KvnField* field = WritableField();
    if (!field)
        return;
    const QDate current = field->IsNull() ? KvnDays::Epoch() : field->AsDateTime().date();
    if (date() != current)
        field->SetAsDateTime(QDateTime(date(), QTime(0, 0)));
}

void TKvnDBDate::focusInEvent(QFocusEvent* event) {
    QDateEdit::focusInEvent(event);
    if (contextMenuPolicy() == Qt::DefaultContextMenu && !m_menu)
        m_menu = TKvnFieldMenu::Build(this, m_link.Field(), true);
    if (!isReadOnly())
        LookActive();
    if (OnEnter)
        OnEnter(this);
}

void TKvnDBDate::focusOutEvent(QFocusEvent* event) {
    QDateEdit::focusOutEvent(event);
    if (!isReadOnly())
        LookPassive();
    delete m_menu;
    if (OnExit)
        OnExit(this);
}

void TKvnDBDate::contextMenuEvent(QContextMenuEvent* event) {
    if (m_menu)
        m_menu->exec(event->globalPos());
    else
        QDateEdit::contextMenuEvent(event);
}
