#include "platform/firebird/FbSavepoint.h"

#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbTransaction.h"

#include <QRegularExpression>

FbSavepoint::FbSavepoint(FbTransaction& transaction, const QString& name)
    : m_transaction(transaction), m_name(name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]{0,30}$"));
    if (!identifier.match(name).hasMatch())
        throw FbError(QStringLiteral("Niepoprawna nazwa punktu zapisu: %1").arg(name));
    Execute("SAVEPOINT ");
    m_active = true;
}

FbSavepoint::~FbSavepoint() {
    if (!m_active)
        return;
    try {
        Rollback();
    } catch (const FbError&) {
        // The transaction is gone or rolled back: nothing of the step is left to undo.
    }
}

void FbSavepoint::Release() {
    if (!m_active)
        return;
    m_active = false;
    Execute("RELEASE SAVEPOINT ");
}

void FbSavepoint::Rollback() {
    if (!m_active)
        return;
    m_active = false;
    Execute("ROLLBACK TO SAVEPOINT ");
    Execute("RELEASE SAVEPOINT ");
}

void FbSavepoint::Execute(const char* statement) {
    Firebird::ITransaction* handle = m_transaction.Handle();
    const QByteArray sql = QByteArray(statement) + m_name.toLatin1();
    FbStatus status;
    status.Run([&](auto* s) {
        m_transaction.Connection().Handle()->execute(s, handle, 0, sql.constData(), 3, nullptr, nullptr,
                                                     nullptr, nullptr);
    });
}
