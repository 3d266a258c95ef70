#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDateTime>

class QLabel;
class QTimer;

// The countdown before an idle program closes: it closes with OK by itself 100 seconds after it
// was made; Cancel keeps the program running.
class TdlgZamkniecie : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgZamkniecie(QWidget* parent = nullptr);

    // One second of the countdown (run by the dialog's timer; tests call it with a manual clock).
    void TimerTimer();
    QString Komunikat() const;

private:
    QLabel* m_komunikat;
    QTimer* m_timer;
    QDateTime m_start;
};
