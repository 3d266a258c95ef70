#pragma once

#include "ui/actions/KvnActionList.h"

#include <QString>

// A new action of the window's list (TKvnAction, TKvnDBAction) with its caption and state lines,
// as the windows build theirs; the list owns it.
template <class A> A* NowaAkcja(TKvnActionList* list, const QString& caption, const QString& states) {
    auto* a = new A(list, caption);
    a->SetActionStates(states);
    return a;
}
