#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>

class QCalendarWidget;
class TKvnOpenDataObject;

// "Wybierz datę": a month calendar over the named values AStart and AMax of an open-data
// object; OK writes the chosen date into its named value Result.
class TdlgGetDate : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgGetDate(QWidget* parent = nullptr);

    TKvnOpenDataObject* Data = nullptr;
    QCalendarWidget* Calendar() const { return m_calendar; }

    void Install() override;

protected:
    void OkExecute() override;

private:
    QCalendarWidget* m_calendar = nullptr;
};

// The chosen date, or a null date when cancelled. A start later than the maximum sets no maximum.
QDate AskForDate(const QDate& AStart, const QDate& AMax);
