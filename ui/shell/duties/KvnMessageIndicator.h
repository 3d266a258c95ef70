#pragma once

#include <functional>

// The indicator of unread system messages. It leads to the messages window, which is not for the
// middle of an edit; it shows only for a connected program that uses system messages while the
// message thread counts unread ones.
class TKvnMessageIndicator {
public:
    struct State {
        bool connected = false;
        bool usesMessages = false;
        bool editing = false;
    };

    // The indicator after this tick; the count is asked only when the state allows the indicator.
    bool Update(const State& state, const std::function<int()>& unreadCount);
    bool Shown() const { return m_shown; }

private:
    bool m_shown = false;
};
