#pragma once

#include "ui/actions/KvnActionList.h"

// The action list of a window or dialog: its states come from the window, and its transactional
// actions run through the window's ActionListRunTransaction.
template <class W> TKvnActionList* KvnWindowActionList(W& window) {
    auto* list = new TKvnActionList(&window);
    list->SetStateSource(&window);
    list->OnRunTransaction = [&window](QObject* sender, const TKvnNotifyEvent& whenTransaction,
                                       const TKvnNotifyEvent& whenCommit,
                                       const TKvnNotifyEvent& whenRollback) {
        window.ActionListRunTransaction(sender, whenTransaction, whenCommit, whenRollback);
    };
    return list;
}
