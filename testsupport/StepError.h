#pragma once

#include "platform/core/KvnError.h"

#include <QString>
#include <functional>

// What a step of a test raised, as the user would see it: the message of an error, "(abort)" for
// the silent abort after a "no", empty when the step went through.
inline QString StepError(const std::function<void()>& step) {
    try {
        step();
    } catch (const EKvnError& e) {
        return e.Message();
    } catch (const EKvnAbort&) {
        return QStringLiteral("(abort)");
    }
    return {};
}
