#include "ui/actions/KvnDBAction.h"

#include "ui/actions/KvnActionList.h"
#include "ui/controls/KvnControl.h"
#include "ui/controls/KvnControlsFunc.h"

#include <QApplication>
#include <QWidget>

TKvnDBAction::TKvnDBAction(TKvnActionList* list, const QString& text) : TKvnCustomAction(list, text) {
    connect(this, &QAction::triggered, this, [this] { RunReported([this] { Execute(); }); });
}

void TKvnDBAction::CommitFocusedControl() {
    // The window's focused control, also when the window itself is not the active one.
    QWidget* focused = QApplication::focusWidget();
    if (TKvnActionList* list = ActionList()) {
        if (auto* window = qobject_cast<QWidget*>(list->parent()))
            focused = window->focusWidget();
    }
    if (!focused)
        return;
    if (auto* control = dynamic_cast<TKvnControl*>(focused))
        control->CommitPending();
    focused->clearFocus();
}

void TKvnDBAction::Execute() {
    CommitFocusedControl();
    if (BeforeTransaction)
        BeforeTransaction(this);
    TKvnActionList* list = ActionList();
    if (!list || !list->OnRunTransaction)
        return;
    list->OnRunTransaction(this, InsideTransaction, AfterCommit, AfterRollback);
}
