#pragma once

#include "platform/core/KvnError.h"

#include <QString>
#include <functional>

// The Polish message the work raised, empty when it raised none: a table of cases compares what
// each case was told in one column.
inline QString Blad(const std::function<void()>& work) {
    try {
        work();
    } catch (const EKvnError& e) {
        return e.Message();
    }
    return {};
}
