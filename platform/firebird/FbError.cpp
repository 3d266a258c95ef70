#include "platform/firebird/FbError.h"

#include "platform/firebird/FbClient.h"

#include <algorithm>
#include <firebird/Interface.h>
#include <ibase.h>
#include <iberror.h>

namespace {

// Walks the error vector: (isc_arg_gds, code) pairs with their arguments between them. Only the
// gds codes are kept; the arguments are already part of the formatted text.
std::vector<intptr_t> GdsCodes(const intptr_t* vector) {
    std::vector<intptr_t> codes;
    for (const intptr_t* p = vector; p && *p != isc_arg_end;) {
        const intptr_t kind = p[0];
        if (kind == isc_arg_gds)
            codes.push_back(p[1]);
        p += kind == isc_arg_cstring ? 3 : 2;
    }
    return codes;
}

QString FormattedText(const Firebird::IStatus* status) {
    QByteArray buffer(4096, '\0');
    const unsigned length = FbClient::Util()->formatStatus(
        buffer.data(), static_cast<unsigned>(buffer.size()), const_cast<Firebird::IStatus*>(status));
    buffer.truncate(static_cast<int>(std::min<unsigned>(length, static_cast<unsigned>(buffer.size()))));
    return QString::fromUtf8(buffer).trimmed();
}

} // namespace

FbError::FbError(const QString& message) : EKvnError(message) {}

FbError::FbError(const QString& message, std::vector<intptr_t> codes, int sqlCode, const QString& sqlState)
    : EKvnError(message), m_codes(std::move(codes)), m_sqlCode(sqlCode), m_sqlState(sqlState) {}

FbError FbError::FromStatus(const Firebird::IStatus* status) {
    const intptr_t* vector = status->getErrors();
    char state[6] = {};
    FbClient::SqlState(state, vector);
    QString text = FormattedText(status);
    if (text.isEmpty())
        text = QStringLiteral("Nieznany błąd bazy danych");
    return FbError(text, GdsCodes(vector), FbClient::SqlCode(vector), QString::fromLatin1(state));
}

FbError FbError::WithContext(const QString& context) const {
    return FbError(context + QLatin1Char('\n') + Message(), m_codes, m_sqlCode, m_sqlState);
}

bool FbError::HasCode(intptr_t code) const {
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool FbError::HasAnyCode(std::initializer_list<intptr_t> codes) const {
    return std::any_of(codes.begin(), codes.end(), [this](intptr_t code) { return HasCode(code); });
}

bool FbError::IsConnectionLost() const {
    return HasAnyCode({isc_network_error, isc_net_read_err, isc_net_write_err, isc_lost_db_connection,
                       isc_conn_lost, isc_shutdown, isc_att_shutdown});
}

bool FbError::IsLockConflict() const {
    return HasAnyCode({isc_lock_conflict, isc_deadlock, isc_update_conflict, isc_lock_timeout});
}

bool FbError::IsRowGone() const {
    // The server has no code of its own for it: a generic one with this message.
    return HasCode(isc_no_cur_rec) ||
           (HasCode(isc_random) && Message().contains(QLatin1String("erased record")));
}

bool FbError::IsUniqueViolation() const {
    return HasAnyCode({isc_unique_key_violation, isc_no_dup});
}

bool FbError::IsNoPermission() const {
    return HasCode(isc_no_priv);
}

FbError FbError::LoginRefused() {
    Firebird::IStatus* status = FbClient::Master()->getStatus();
    const intptr_t vector[] = {isc_arg_gds, isc_login, isc_arg_end};
    status->setErrors(vector);
    FbError error = FromStatus(status);
    status->dispose();
    return error;
}
