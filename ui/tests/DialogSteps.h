#pragma once

#include "ui/actions/KvnActionList.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/forms/KvnModal.h"

#include <QAction>
#include <QDialog>
#include <functional>

// A scripted modal step for a dialog of class D: its states are brought up to date, the work
// runs, and the step answers whether the dialog closed with OK.
template <class D> KvnModal::Runner Work(std::function<void(D&)> work) {
    return [work](QWidget& window) {
        auto& dialog = dynamic_cast<D&>(window);
        dialog.ActionList()->UpdateFormState(true, true);
        work(dialog);
        return dialog.result() == QDialog::Accepted;
    };
}

// Runs a command of the dialog the way a click would: after its states are up to date.
inline void Press(TdlgDialogs& dialog, QAction* action) {
    dialog.ActionList()->UpdateFormState(true, true);
    action->trigger();
}

inline void PressOK(TdlgDialogs& dialog) {
    Press(dialog, dialog.acnOK());
}
