#pragma once

#include "platform/core/KvnError.h"

#include <QString>
#include <exception>

// The entry points of a part hand back what failed as its message, never as an exception: the
// part and the program each hold their own copy of our error types.
template <typename Work> QString KvnPartCall(Work&& work) {
    try {
        work();
    } catch (const EKvnError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return {};
}
