#include "ui/dialogs/dlgZamkniecie.h"

#include "platform/os/KvnClock.h"
#include "ui/controls/KvnBitBtn.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr qint64 kCountdownSeconds = 100;
}

TdlgZamkniecie::TdlgZamkniecie(QWidget* parent)
    : TdlgDialogs(parent), m_komunikat(new QLabel(QStringLiteral("Program zostanie zamknięty za"), this)),
      m_timer(new QTimer(this)), m_start(KvnClock::Instance().Now()) {
    setWindowTitle(QStringLiteral("Zamykanie programu"));
    m_komunikat->setAlignment(Qt::AlignCenter);
    DataLayout()->addWidget(m_komunikat);
    btnOK()->hide();
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TdlgZamkniecie::TimerTimer);
    m_timer->start();
}

void TdlgZamkniecie::TimerTimer() {
    const qint64 passed = m_start.secsTo(KvnClock::Instance().Now());
    if (passed > kCountdownSeconds) {
        m_timer->stop();
        accept();
        return;
    }
    m_komunikat->setText(
        QStringLiteral("Program zostanie zamknięty za %1 sek").arg(kCountdownSeconds - passed));
}

QString TdlgZamkniecie::Komunikat() const {
    return m_komunikat->text();
}
