#pragma once

#include "platform/firebird/FbError.h"
#include "platform/firebird/FbHandles.h"

#include <firebird/Interface.h>

// The status of the client library for the calls of one operation. A failed call becomes an
// FbError carrying the codes of the status.
class FbStatus {
public:
    FbStatus();
    ~FbStatus();
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;

    template <typename Call> auto Run(Call&& call) {
        try {
            return call(&m_wrapper);
        } catch (const Firebird::FbException& e) {
            throw FbError::FromStatus(e.getStatus());
        }
    }

    // Ends an object with the call that also releases it when it succeeds (free, detach,
    // rollback); one that fails is only let go of, as nothing more can be done with it.
    template <typename T, typename Call> bool End(FbRef<T>& object, Call&& call) {
        try {
            Run([&](auto* s) { call(object.get(), s); });
            static_cast<void>(object.release());
            return true;
        } catch (const FbError&) {
            object.reset();
            return false;
        }
    }

private:
    Firebird::IStatus* m_status;
    Firebird::ThrowStatusWrapper m_wrapper;
};
