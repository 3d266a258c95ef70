#include "ui/dialogs/KvnGetDate.h"

#include "framework/dataset/KvnOpenDataObject.h"
#include "ui/actions/KvnAction.h"

#include <QCalendarWidget>
#include <QVBoxLayout>

TdlgGetDate::TdlgGetDate(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wybierz datę"));
    m_calendar = new QCalendarWidget(this);
    m_calendar->setObjectName(QStringLiteral("Calendar"));
    DataLayout()->addWidget(m_calendar);
    connect(m_calendar, &QCalendarWidget::activated, this, [this] { acnOK()->trigger(); });
}

void TdlgGetDate::Install() {
    TdlgDialogs::Install();
    if (!Data)
        return;
    const QDate start = Data->FieldByName(QStringLiteral("AStart"))->AsDateTime().date();
    const QDate max = Data->FieldByName(QStringLiteral("AMax"))->AsDateTime().date();
    m_calendar->setMaximumDate(QDate(7999, 12, 31));
    if (start.isValid() && max.isValid() && start <= max)
        m_calendar->setMaximumDate(max);
    if (start.isValid())
        m_calendar->setSelectedDate(start);
}

void TdlgGetDate::OkExecute() {
    if (Data)
        Data->FieldByName(QStringLiteral("Result"))->SetAsDateTime(m_calendar->selectedDate().startOfDay());
    TdlgDialogs::OkExecute();
}

QDate AskForDate(const QDate& AStart, const QDate& AMax) {
    TKvnOpenDataObject data;
    data.FieldByName(QStringLiteral("AStart"))->SetAsDateTime(AStart.startOfDay());
    data.FieldByName(QStringLiteral("AMax"))->SetAsDateTime(AMax.startOfDay());
    QPointer<TdlgGetDate> dialog = new TdlgGetDate;
    dialog->Data = &data;
    if (!ExecuteDialog(dialog, {}, nullptr, true))
        return {};
    return data.FieldByName(QStringLiteral("Result"))->AsDateTime().date();
}
