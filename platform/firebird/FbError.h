#pragma once

#include "platform/core/KvnError.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace Firebird {
class IStatus;
} // namespace Firebird

// A database error. Besides the message it carries the ISC codes of the status vector, so that
// callers tell a lost connection, a lock conflict and a duplicate key apart by code, never by
// the words of the message. Errors raised by our own layer carry no code.
class FbError : public EKvnError {
public:
    explicit FbError(const QString& message);
    FbError(const QString& message, std::vector<intptr_t> codes, int sqlCode, const QString& sqlState);

    static FbError FromStatus(const Firebird::IStatus* status);
    // The server's own refusal of a user name and password, for a check made by our layer where
    // no server checks them (a local file).
    static FbError LoginRefused();
    // The same error with a line naming where it happened in front of the message.
    FbError WithContext(const QString& context) const;

    // The first (primary) gds code, 0 for an error of our own.
    intptr_t Code() const { return m_codes.empty() ? 0 : m_codes.front(); }
    const std::vector<intptr_t>& Codes() const { return m_codes; }
    bool HasCode(intptr_t code) const;
    int SqlCode() const { return m_sqlCode; }
    const QString& SqlState() const { return m_sqlState; }

    // The connection to the database is gone (network failure, server or database shut down).
    bool IsConnectionLost() const;
    // Another transaction holds the row or the lock: a no-wait conflict, a deadlock, an update
    // conflict or a lock wait that timed out.
    bool IsLockConflict() const;
    // The row the statement was changing was deleted by another transaction that committed
    // meanwhile (it met the deletion while waiting, or in the moment between reading the row and
    // changing it): nothing is left to change, and the statement run again sees the row gone.
    bool IsRowGone() const;
    // The server refused the statement for want of a privilege.
    bool IsNoPermission() const;
    // A primary-key, unique-constraint or unique-index violation.
    bool IsUniqueViolation() const;

private:
    bool HasAnyCode(std::initializer_list<intptr_t> codes) const;

    std::vector<intptr_t> m_codes;
    int m_sqlCode = 0;
    QString m_sqlState;
};
