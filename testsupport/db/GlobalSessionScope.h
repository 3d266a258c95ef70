#pragma once

#include "framework/session/dmDataBase.h"

// Makes a workstation's session module the global one for the life of the scope, as its own
// program would have it, and gives the global back to the one before.
class GlobalSessionScope {
public:
    explicit GlobalSessionScope(TdmDataBase& module) : m_poprzedni(TdmDataBase::Global()) {
        TdmDataBase::SetGlobal(&module);
    }
    ~GlobalSessionScope() { TdmDataBase::SetGlobal(m_poprzedni); }
    GlobalSessionScope(const GlobalSessionScope&) = delete;
    GlobalSessionScope& operator=(const GlobalSessionScope&) = delete;

private:
    TdmDataBase* m_poprzedni;
};
