#include "ui/actions/KvnAction.h"

#include "platform/core/KvnError.h"
#include "ui/controls/KvnControlsFunc.h"

#include <exception>

TKvnAction::TKvnAction(TKvnActionList* list, const QString& text) : TKvnCustomAction(list, text) {
    connect(this, &QAction::triggered, this, [this] { RunReported([this] { Execute(); }); });
}

void TKvnAction::Execute() {
    m_lastError.clear();
    if (BeforeExecute)
        BeforeExecute(this);
    try {
        if (OnExecute)
            OnExecute(this);
        if (AfterExecute)
            AfterExecute(this);
    } catch (const EKvnAbort&) {
        throw;
    } catch (const std::exception& error) {
        m_lastError = ErrorText(error);
        if (OnError)
            OnError(this);
        throw;
    }
}
