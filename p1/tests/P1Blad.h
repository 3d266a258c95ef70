#pragma once

#include "platform/core/KvnError.h"

#include <string>

// The message a step raises, or "" when it raises nothing.
template <typename Krok> std::string BladKroku(Krok&& krok) {
    try {
        krok();
    } catch (const EKvnError& e) {
        return e.Message().toStdString();
    }
    return {};
}
