#include "platform/core/KvnCancelPoint.h"

#include <utility>

namespace {

thread_local KvnCancelPoint* g_current = nullptr;

} // namespace

KvnCancelPoint::Scope::Scope(KvnCancelPoint& point) : m_previous(g_current) {
    g_current = &point;
}

KvnCancelPoint::Scope::~Scope() {
    g_current = m_previous;
}

KvnCancelPoint::Action::Action(std::function<void()> stop) : m_point(g_current) {
    if (!m_point)
        return;
    std::lock_guard lock(m_point->m_mutex);
    m_previous = std::exchange(m_point->m_stop, std::move(stop));
}

KvnCancelPoint::Action::~Action() {
    if (!m_point)
        return;
    std::lock_guard lock(m_point->m_mutex);
    m_point->m_stop = std::move(m_previous);
}

void KvnCancelPoint::Fire() {
    std::lock_guard lock(m_mutex);
    if (m_stop)
        m_stop();
}
