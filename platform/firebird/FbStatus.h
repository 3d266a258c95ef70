#pragma once

#include "platform/firebird/FbError.h"
#include "platform/firebird/FbHandles.h"

#include <firebird/Interface.h>

// The status of the client library for the calls of one operation. A failed call becomes an
// FbError carrying the codes of the status.
class FbStatus {
public:
    FbStatus();
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    template <typename Call> auto Run(Call&& call) {
        try {
            return call(&m_wrapper);
        } catch (const Firebird::FbException& e) {
            throw FbError::FromStatus(e.getStatus());
        }
    }

private:
    FbOwned<Firebird::IStatus> m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};
