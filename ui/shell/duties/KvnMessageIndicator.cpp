#include "ui/shell/duties/KvnMessageIndicator.h"

bool TKvnMessageIndicator::Update(const State& state, const std::function<int()>& unreadCount) {
    m_shown = state.connected && state.usesMessages && !state.editing && unreadCount && unreadCount() > 0;
    return m_shown;
}
