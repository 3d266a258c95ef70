#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class TKvnOpenDataObject;

// "Wybierz okres": two month calendars over the named values AStart and AEnd of an open-data
// object; OK only while the start is not after the end, and it writes both back.
class TdlgGetPeriod : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgGetPeriod(QWidget* parent = nullptr);

    TKvnOpenDataObject* Dane = nullptr;
    QCalendarWidget* Poczatek() const { return m_poczatek; }
    QCalendarWidget* Koniec() const { return m_koniec; }
    QLabel* Okres() const { return m_okres; }

    void Install() override;
    void KvnTestForm() override;

protected:
    void OkExecute() override;

private:
    void PokazOkres();

    QCalendarWidget* m_poczatek = nullptr;
    QCalendarWidget* m_koniec = nullptr;
    QLabel* m_okres = nullptr;
};

// The period dialog over both days; true on OK, the chosen days then in both.
bool WybierzOkres(QDate& APoczatek, QDate& AKoniec);
