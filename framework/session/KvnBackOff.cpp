#include "framework/session/KvnBackOff.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>

namespace {

// Long enough for another workstation to finish its own short step, short enough that the
// row is tried again soon after it is free.
constexpr int kLongestPauseMs = 40;

qint64 NowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TKvnBackOff::TKvnBackOff(int limitMs) : m_deadline(NowMs() + limitMs) {}

bool TKvnBackOff::Expired() const {
    return NowMs() >= m_deadline;
}

bool TKvnBackOff::Pause() {
    const qint64 left = m_deadline - NowMs();
    if (left <= 0)
        return false;
    const int pause = 1 + static_cast<int>(QRandomGenerator::global()->bounded(m_longest));
    QThread::msleep(static_cast<unsigned long>(std::min<qint64>(pause, left)));
    m_longest = std::min(m_longest * 2, kLongestPauseMs);
    return true;
}
