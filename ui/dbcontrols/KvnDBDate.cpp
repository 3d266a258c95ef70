#include "ui/dbcontrols/KvnDBDate.h"

#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnDateTime.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "ui/dbcontrols/KvnFieldMenu.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QScopeGuard>

TKvnDBDate::TKvnDBDate(QWidget* parent) : QDateEdit(parent) {
    InitControl();
    setCalendarPopup(true);
    setDisplayFormat(KvnDateDisplay::EditFormat());
    // Date 0 is the empty date: it shows as a blank.
    setMinimumDate(KvnDays::Epoch());
    setSpecialValueText(QStringLiteral(" "));
    calendarWidget()->setWindowTitle(QStringLiteral("Wybierz datę"));
    setDate(KvnDays::Epoch());
    m_link.OnDataChange = [this] { ReadData(); };
    m_link.OnActiveChange = [this] { ReadData(); };
    m_link.OnUpdateData = [this] { WriteData(); };
    connect(this, &QDateEdit::dateChanged, this, [this] { DateChanged(); });
}

TKvnDBDate::~TKvnDBDate() {
    DoneControl();
}

void TKvnDBDate::SetDataSource(KvnDataSource* source) {
    m_link.SetDataSource(source);
    ReadData();
}

void TKvnDBDate::SetDataField(const QString& name) {
    m_link.SetFieldName(name);
    ReadData();
}

void TKvnDBDate::DateChanged() {
    if (m_reading)
        return;
    KvnField* field = m_link.Field();
    if (field && field->DataSet() && field->DataSet()->Active()) {
        m_writing = true;
        const auto done = qScopeGuard([this] { m_writing = false; });
        if (isReadOnly() || m_link.ReadOnly()) {
            ShowField();
        } else {
            m_link.Edit();
            WriteData();
        }
    } else {
        m_reading = true;
        setDate(KvnDays::Epoch());
        m_reading = false;
    }
    if (OnChange)
        OnChange(this);
}

void TKvnDBDate::ReadData() {
    if (!m_writing)
        ShowField();
}

void TKvnDBDate::ShowField() {
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    const KvnField* field = m_link.Field();
    setDate(field && !field->IsNull() ? field->AsDateTime().date() : KvnDays::Epoch());
}

void TKvnDBDate::WriteData() {
    KvnField* field = m_link.Field();
    if (m_link.ReadOnly() || !field || !m_link.DataSource() || !KvnIsEditState(m_link.DataSource()->State()))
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
