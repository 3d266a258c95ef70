#include "platform/firebird/FbConnection.h"

#include "platform/firebird/FbClient.h"
#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbTransaction.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace {

QByteArray Utf8(const QString& text) {
    return text.toUtf8();
}

void AddText(FbStatus& status, Firebird::IXpbBuilder* dpb, unsigned char tag, const QString& value) {
    if (!value.isEmpty())
        status.Run([&](auto* s) { dpb->insertString(s, tag, Utf8(value).constData()); });
}

// Statements after which nothing prepared before may be reused. An EXECUTE BLOCK counts, as the
// guarded forms of the schema scripts change tables through EXECUTE STATEMENT inside one.
bool ChangesSchema(const QString& sql) {
    static const QRegularExpression schema(
        QStringLiteral("^(\\s+|--[^\\n]*(\\n|$)|/\\*.*?\\*/)*"
                       "(CREATE|ALTER|RECREATE|DROP|DECLARE|COMMENT|GRANT|REVOKE|SET\\s+GENERATOR|"
                       "EXECUTE\\s+BLOCK)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return schema.match(sql).hasMatch();
}

bool IsIdentifier(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    return pattern.match(name).hasMatch();
}

} // namespace

FbConnection::FbConnection() = default;

FbConnection::~FbConnection() {
    Close();
}

bool FbConnection::IsLocalAddress(const QString& database) {
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon <= 1)
        return true;
    const QString host = database.left(colon);
    return host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('.'));
}

void FbConnection::Open(const FbConnectOptions& options) {
    Attach(options, 0);
}

void FbConnection::Create(const FbConnectOptions& options, int pageSize) {
    Attach(options, pageSize);
}

void FbConnection::Attach(const FbConnectOptions& options, int createPageSize) {
    Close();
    FbStatus status;
    FbOwned<Firebird::IXpbBuilder> dpb(status.Run(
        [](auto* s) { return FbClient::Util()->getXpbBuilder(s, Firebird::IXpbBuilder::DPB, nullptr, 0); }));
    // Every text of the block, the file name included, is UTF-8.
    status.Run([&](auto* s) { dpb->insertTag(s, isc_dpb_utf8_filename); });
    AddText(status, dpb.get(), isc_dpb_user_name, options.user);
    AddText(status, dpb.get(), isc_dpb_password, options.password);
    AddText(status, dpb.get(), isc_dpb_sql_role_name, options.role);
    AddText(status, dpb.get(), isc_dpb_lc_ctype, options.charset);
    status.Run([&](auto* s) { dpb->insertInt(s, isc_dpb_sql_dialect, options.dialect); });
    if (options.forcedWrites)
        status.Run([&](auto* s) { dpb->insertInt(s, isc_dpb_force_write, *options.forcedWrites ? 1 : 0); });
    if (createPageSize > 0) {
        AddText(status, dpb.get(), isc_dpb_set_db_charset, options.charset);
        status.Run([&](auto* s) { dpb->insertInt(s, isc_dpb_page_size, createPageSize); });
    }
    const QByteArray database = Utf8(options.database);
    const auto length = status.Run([&](auto* s) { return dpb->getBufferLength(s); });
    const auto* buffer = status.Run([&](auto* s) { return dpb->getBuffer(s); });
    // The client library takes SIGINT and SIGTERM at its first attachment, even a failed one.
    const auto keepSignals = qScopeGuard([] { FbClient::KeepEndSignals(); });
    m_attachment.reset(status.Run([&](auto* s) {
        auto* provider = FbClient::Provider();
        return createPageSize > 0 ? provider->createDatabase(s, database.constData(), length, buffer)
                                  : provider->attachDatabase(s, database.constData(), length, buffer);
    }));
    FbCounters::CountAttachment();
    m_options = options;
    m_options.forcedWrites.reset();
}

void FbConnection::Close() noexcept {
    ReleaseDependents();
    m_statementCache.Drop();
    if (m_attachment)
        FbStatus().End(m_attachment, [](auto* attachment, auto* s) { attachment->detach(s); });
}

void FbConnection::TakeOver(FbConnection& other) noexcept {
    Close();
    other.ReleaseDependents();
    // What the other one prepared is of the attachment it hands over; it is prepared again here.
    other.m_statementCache.Drop();
    m_attachment = std::move(other.m_attachment);
    m_options = other.m_options;
}

void FbConnection::Drop() {
    ReleaseDependents();
    m_statementCache.Drop();
    FbStatus status;
    status.Run([&](auto* s) { Handle()->dropDatabase(s); });
    static_cast<void>(m_attachment.release());
}

void FbConnection::Ping() {
    FbStatus status;
    status.Run([&](auto* s) { Handle()->ping(s); });
}

void FbConnection::CancelOperation() noexcept {
    Firebird::IAttachment* attachment = m_attachment.get();
    if (!attachment)
        return;
    try {
        FbStatus status;
        status.Run([&](auto* s) { attachment->cancelOperation(s, fb_cancel_raise); });
    } catch (const std::exception&) {
        // Nothing was running, or the attachment is going: there is nothing to stop.
    }
}

Firebird::IAttachment* FbConnection::Handle() const {
    if (!m_attachment)
        throw FbError(QStringLiteral("Brak połączenia z bazą danych"));
    return m_attachment.get();
}

void FbConnection::ReleaseDependents() noexcept {
    // One at a time from the list itself: letting go of one may destroy another (a statement's
    // own transaction), which then leaves the list.
    while (!m_dependents.empty()) {
        Dependent* dependent = m_dependents.back();
        m_dependents.pop_back();
        dependent->ConnectionClosing();
    }
}

void FbConnection::AddDependent(Dependent* dependent) {
    m_dependents.push_back(dependent);
}

void FbConnection::RemoveDependent(Dependent* dependent) {
    std::erase(m_dependents, dependent);
}

void FbConnection::ExecuteImmediate(const QString& sql, FbTransaction* transaction) {
    std::unique_ptr<FbTransaction> own;
    if (!transaction) {
        own = std::make_unique<FbTransaction>(*this);
        transaction = own.get();
    }
    if (ChangesSchema(sql)) {
        SchemaChanged();
        transaction->NoteSchemaChange();
    }
    const QByteArray text = sql.toUtf8();
    FbStatus status;
    status.Run([&](auto* s) {
        return Handle()->execute(s, transaction->Handle(), static_cast<unsigned>(text.size()),
                                 text.constData(), static_cast<unsigned>(m_options.dialect), nullptr, nullptr,
                                 nullptr, nullptr);
    });
    if (own)
        own->Commit();
}

qint64 FbConnection::NextValue(const QString& generator, FbTransaction* transaction) {
    if (!IsIdentifier(generator))
        throw FbError(QStringLiteral("Niepoprawna nazwa generatora: %1").arg(generator));
    FbStatement statement(*this, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator),
                          transaction);
    statement.Execute(transaction);
    statement.Fetch();
    const qint64 value = statement.Value(0).toLongLong();
    statement.Close();
    return value;
}

QStringList FbConnection::PrimaryKeyColumns(const QString& table, FbTransaction* transaction) {
    FbStatement statement(
        *this,
        QStringLiteral("SELECT TRIM(S.RDB$FIELD_NAME)\n"
                       "FROM RDB$RELATION_CONSTRAINTS C\n"
                       "  JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME\n"
                       "WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' AND\n"
                       "  C.RDB$RELATION_NAME = :TABELA\n"
                       "ORDER BY S.RDB$FIELD_POSITION"),
        transaction);
    statement.SetParam(QStringLiteral("TABELA"), table.trimmed().toUpper());
    statement.Execute(transaction);
    QStringList columns;
    while (statement.Fetch())
        columns << statement.Value(0).toString();
    return columns;
}
