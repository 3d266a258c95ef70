#pragma once

#include "ui/actions/KvnCustomAction.h"

#include <functional>

// An action with a fixed execution order; an error keeps its message in LastError, goes to
// OnError and is raised again.
class TKvnAction : public TKvnCustomAction {
    Q_OBJECT

public:
    explicit TKvnAction(TKvnActionList* list, const QString& text = {});

    using Event = std::function<void(QObject* sender)>;
    Event BeforeExecute;
    Event OnExecute;
    Event AfterExecute;
    Event OnError;
    const QString& LastError() const { return m_lastError; }

    // Raises what the steps raise; the triggered signal runs it and reports the error.
    void Execute();

private:
    QString m_lastError;
};
