#pragma once

#include "ui/actions/KvnCustomAction.h"

#include <functional>

// An action that runs its work around one database transaction: the focused control's pending
// text goes to its field, then the checks before the transaction (a "no" stops here), the inside
// step in the transaction of the list's runner, and the after-commit or after-rollback step.
class TKvnDBAction : public TKvnCustomAction {
    Q_OBJECT

public:
    explicit TKvnDBAction(TKvnActionList* list, const QString& text = {});

    using Event = std::function<void(QObject* sender)>;
    Event BeforeTransaction;
    Event InsideTransaction;
    Event AfterCommit;
    Event AfterRollback;

    // Raises what the steps raise (after the rollback); the triggered signal runs it and
    // reports the error.
    void Execute();

private:
    void CommitFocusedControl();
};
