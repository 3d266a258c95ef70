#pragma once

#include "testsupport/ErrorText.h"

#include <string>

// The message a step raises, or "" when it raises nothing, as the P1 tables compare it.
template <typename Krok> std::string BladKroku(Krok&& krok) {
    return Blad(std::forward<Krok>(krok)).toStdString();
}
