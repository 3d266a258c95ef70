#include "platform/firebird/FbStatement.h"

#include "platform/firebird/FbCounters.h"
#include "platform/firebird/FbSqlTranslator.h"
#include "platform/firebird/FbStatementCache.h"
#include "platform/firebird/FbStatus.h"
#include "platform/firebird/FbTransaction.h"

#include <QHash>
#include <iberror.h>

namespace {

FbStatement::Kind KindOf(unsigned type) {
    switch (type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
        return FbStatement::Kind::Select;
    case isc_info_sql_stmt_insert:
        return FbStatement::Kind::Insert;
    case isc_info_sql_stmt_update:
        return FbStatement::Kind::Update;
    case isc_info_sql_stmt_delete:
        return FbStatement::Kind::Delete;
    case isc_info_sql_stmt_ddl:
        return FbStatement::Kind::Ddl;
    case isc_info_sql_stmt_exec_procedure:
        return FbStatement::Kind::Procedure;
    default:
        return FbStatement::Kind::Other;
    }
}

bool ControlsTransactions(unsigned type) {
    return type == isc_info_sql_stmt_start_trans || type == isc_info_sql_stmt_commit ||
           type == isc_info_sql_stmt_rollback;
}

// The server no longer knows a prepared handle (freed under it, or outdated by a change of the
// objects it uses).
bool IsStaleHandle(const FbError& error) {
    return error.HasCode(isc_bad_stmt_handle) || error.HasCode(isc_unprepared_stmt) ||
           error.HasCode(isc_bad_req_handle);
}

// Translating a text costs more than executing its cached statement. Texts come from the code, so
// the translations of the last few hundred are kept, per thread as connections are.
const FbTranslatedSql& Translated(const QString& sql) {
    constexpr qsizetype kMostKept = 512;
    thread_local QHash<QString, FbTranslatedSql> kept;
    const auto found = kept.constFind(sql);
    if (found != kept.cend())
        return *found;
    if (kept.size() >= kMostKept)
        kept.clear();
    return *kept.insert(sql, FbSqlTranslator::Translate(sql));
}

} // namespace

FbStatement::FbStatement(FbConnection& connection, const QString& sql, FbTransaction* transaction)
    : m_connection(&connection), m_sql(sql) {
    const FbTranslatedSql& translated = Translated(sql);
    m_preparedSql = translated.sql;
    m_names = translated.names;
    m_prepared = connection.StatementCache().Take(m_preparedSql);
    if (!m_prepared)
        m_prepared = Prepare(transaction);
    if (m_prepared->inputCount != static_cast<unsigned>(m_names.size())) {
        const unsigned inputs = m_prepared->inputCount;
        connection.StatementCache().Give(std::move(m_prepared));
        throw FbError(
            QStringLiteral("Niezgodna liczba parametrów polecenia SQL (%1 w tekście, %2 według serwera)")
                .arg(m_names.size())
                .arg(inputs));
    }
    Adopt();
    m_values.resize(m_names.size());
    m_bound.assign(static_cast<size_t>(m_names.size()), false);
    m_connection->AddDependent(this);
}

std::unique_ptr<FbPreparedStatement> FbStatement::Prepare(FbTransaction* transaction) {
    auto prepared = std::make_unique<FbPreparedStatement>();
    prepared->sql = m_preparedSql;
    prepared->generation = m_connection->StatementCache().Generation();
    const QByteArray text = m_preparedSql.toUtf8();
    FbStatus status;
    const auto prepare = [&](FbTransaction& in) {
        prepared->handle.reset(status.Run([&](auto* s) {
            return m_connection->Handle()->prepare(s, in.Handle(), static_cast<unsigned>(text.size()),
                                                   text.constData(),
                                                   static_cast<unsigned>(m_connection->Options().dialect),
                                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        }));
        FbCounters::CountPrepare();
    };
    if (transaction) {
        prepare(*transaction);
    } else {
        // The server reads the metadata for the statement inside a transaction; a short
        // read-only one keeps preparing apart from the work the statement will run in.
        FbTransactionOptions options;
        options.readOnly = true;
        FbTransaction own(*m_connection, options);
        prepare(own);
        own.Commit();
    }
    prepared->type = status.Run([&](auto* s) { return prepared->handle->getType(s); });
    if (ControlsTransactions(prepared->type))
        throw FbError(
            QStringLiteral("Transakcje rozpoczyna się i kończy przez FbTransaction, nie poleceniem SQL"));
    prepared->input.reset(status.Run([&](auto* s) { return prepared->handle->getInputMetadata(s); }));
    prepared->inputTypes = FbMessage::DeclaredTypes(prepared->input.get());
    prepared->inputCount = static_cast<unsigned>(prepared->inputTypes.size());
    prepared->output.reset(status.Run([&](auto* s) { return prepared->handle->getOutputMetadata(s); }));
    prepared->columns = FbMessage::Describe(prepared->output.get());
    return prepared;
}

void FbStatement::Adopt() {
    m_kind = KindOf(m_prepared->type);
    m_columns = m_prepared->columns;
    // Each statement reads its rows into a buffer of its own.
    m_prepared->output->addRef();
    m_output = FbMessage(FbRef<Firebird::IMessageMetadata>(m_prepared->output.get()));
    m_input = FbMessage();
    m_row.assign(m_columns.size(), QVariant());
    m_converted.assign(m_columns.size(), 0);
    m_textBlobs.assign(m_columns.size(), QByteArray());
    m_blobColumns.clear();
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].sqlType == SQL_BLOB)
            m_blobColumns.push_back(static_cast<unsigned>(i));
}

FbStatement::~FbStatement() {
    try {
        Close();
    } catch (const FbError&) {
        // The rows of a statement being destroyed are of no more use.
    }
    if (!m_connection)
        return;
    m_connection->RemoveDependent(this);
    // DDL is prepared anew each time: it is run once, and what it changes outdates it.
    if (m_reusable && m_kind != Kind::Ddl)
        m_connection->StatementCache().Give(std::move(m_prepared));
}

bool FbStatement::IsStale() const {
    return !m_connection || !m_prepared ||
           m_prepared->generation != m_connection->StatementCache().Generation();
}

QStringList FbStatement::ParamNames() const {
    QStringList names;
    for (const QString& name : m_names)
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    return names;
}

bool FbStatement::HasParam(const QString& name) const {
    return m_names.contains(name.trimmed().toUpper());
}

void FbStatement::SetParam(const QString& name, const QVariant& value) {
    const QString key = name.trimmed().toUpper();
    bool found = false;
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == key) {
            m_values[i] = value;
            m_bound[static_cast<size_t>(i)] = true;
            found = true;
        }
    }
    if (!found)
        throw FbError(QStringLiteral("Brak parametru :%1 w poleceniu SQL").arg(name));
}

void FbStatement::SetParam(int position, const QVariant& value) {
    if (position < 0 || position >= m_names.size())
        throw FbError(QStringLiteral("Brak parametru nr %1 w poleceniu SQL").arg(position + 1));
    m_values[position] = value;
    m_bound[static_cast<size_t>(position)] = true;
}

void FbStatement::ClearParams() {
    for (QVariant& value : m_values)
        value = QVariant();
    m_bound.assign(m_bound.size(), false);
}

void FbStatement::Execute(FbTransaction* transaction) {
    Close();
    m_rowsAffected = -1;
    m_rowsAffectedKnown = true;
    for (size_t i = 0; i < m_bound.size(); ++i) {
        if (!m_bound[i]) {
            const QString& name = m_names[static_cast<qsizetype>(i)];
            throw FbError(name.isEmpty() ? QStringLiteral("Brak wartości parametru nr %1").arg(i + 1)
                                         : QStringLiteral("Brak wartości parametru :%1").arg(name));
        }
    }
    if (!m_connection)
        throw FbError(QStringLiteral("Brak połączenia z bazą danych"));
    if (!transaction) {
        m_ownTransaction = std::make_unique<FbTransaction>(*m_connection);
        transaction = m_ownTransaction.get();
    }
    try {
        if (m_kind == Kind::Ddl) {
            // Idle statements may name what this changes; they go before it and once more when
            // its transaction ends, as the change becomes visible.
            m_connection->SchemaChanged();
            transaction->NoteSchemaChange();
        }
        try {
            Run(*transaction);
        } catch (const FbError& error) {
            if (!IsStaleHandle(error))
                throw;
            // The server no longer knows the handle: prepared again, once.
            m_prepared = Prepare(transaction);
            Adopt();
            Run(*transaction);
        }
        if (m_kind == Kind::Select)
            return;
        m_rowsAffectedKnown = false;
        // The count of a statement in a transaction of its own is taken before that one ends.
        if (m_ownTransaction)
            RowsAffected();
        if (!m_columns.empty())
            ReadRow(*transaction);
        FinishOwnTransaction(true);
    } catch (...) {
        m_cursor.reset();
        m_cursorTransaction = nullptr;
        m_hasRow = false;
        try {
            FinishOwnTransaction(false);
        } catch (const FbError&) {
            // The error that stopped the statement is the one to report.
        }
        throw;
    }
}

void FbStatement::Run(FbTransaction& transaction) {
    auto* attachment = m_connection->Handle();
    auto* handle = transaction.Handle();
    Firebird::IStatement* statement = m_prepared->handle.get();
    m_input.Bind(m_prepared->input.get(), m_prepared->inputTypes, m_values, attachment, handle);
    FbMessage& input = m_input;
    FbStatus status;
    if (m_kind == Kind::Select) {
        m_cursor.reset(status.Run([&](auto* s) {
            return statement->openCursor(s, handle, input.Metadata(), input.Data(), m_output.Metadata(), 0);
        }));
        m_cursorTransaction = &transaction;
        return;
    }
    const bool hasOutput = !m_columns.empty();
    status.Run([&](auto* s) {
        return statement->execute(s, handle, input.Metadata(), input.Data(),
                                  hasOutput ? m_output.Metadata() : nullptr,
                                  hasOutput ? m_output.Data() : nullptr);
    });
}

qint64 FbStatement::RowsAffected() const {
    if (!m_rowsAffectedKnown) {
        m_rowsAffectedKnown = true;
        FbStatus status;
        if (!m_prepared)
            throw FbError(QStringLiteral("Brak połączenia z bazą danych"));
        m_rowsAffected = static_cast<qint64>(
            status.Run([&](auto* s) { return m_prepared->handle->getAffectedRecords(s); }));
    }
    return m_rowsAffected;
}

bool FbStatement::Fetch() {
    if (!m_cursor)
        return false;
    try {
        if (!m_fetchStatus)
            m_fetchStatus = std::make_unique<FbStatus>();
        const int result =
            m_fetchStatus->Run([&](auto* s) { return m_cursor->fetchNext(s, m_output.Data()); });
        if (result == Firebird::IStatus::RESULT_NO_DATA) {
            FinishCursor(true);
            return false;
        }
        ReadRow(*m_cursorTransaction);
        return true;
    } catch (...) {
        try {
            FinishCursor(false);
        } catch (const FbError&) {
            // The fetch error is the one to report.
        }
        throw;
    }
}

void FbStatement::Close() {
    m_hasRow = false;
    if (m_cursor)
        FinishCursor(true);
}

void FbStatement::ReadRow(FbTransaction& transaction) {
    std::fill(m_converted.begin(), m_converted.end(), quint8(0));
    if (!m_blobColumns.empty()) {
        auto* attachment = m_connection->Handle();
        auto* handle = transaction.Handle();
        for (const unsigned i : m_blobColumns) {
            if (m_columns[i].type == FbColumn::Type::TextBlob && !m_output.IsNull(i)) {
                m_textBlobs[i] = m_output.BlobBytes(i, attachment, handle);
                continue;
            }
            m_row[i] = m_output.Value(i, attachment, handle);
            m_converted[i] = 1;
        }
    }
    m_hasRow = true;
}

QVariant& FbStatement::Converted(int index) const {
    const auto at = static_cast<size_t>(index);
    if (!m_converted[at]) {
        // Only blobs need the attachment, and they were read with their row.
        if (m_columns[at].type == FbColumn::Type::TextBlob)
            m_row[at] = QString::fromUtf8(m_textBlobs[at]);
        else
            m_row[at] = m_output.Value(static_cast<unsigned>(index), nullptr, nullptr);
        m_converted[at] = 1;
    }
    return m_row[at];
}

void FbStatement::FinishCursor(bool commit) {
    m_hasRow = false;
    m_cursorTransaction = nullptr;
    if (m_cursor) {
        try {
            FbStatus status;
            status.Run([&](auto* s) { m_cursor->close(s); });
            static_cast<void>(m_cursor.release());
        } catch (const FbError&) {
            m_cursor.reset();
            m_reusable = false;
            FinishOwnTransaction(false);
            throw;
        }
    }
    FinishOwnTransaction(commit);
}

void FbStatement::FinishOwnTransaction(bool commit) {
    if (!m_ownTransaction)
        return;
    auto own = std::move(m_ownTransaction);
    if (!own->IsActive())
        return;
    if (commit)
        own->Commit();
    else
        own->Rollback();
}

void FbStatement::ConnectionClosing() noexcept {
    // The connection rolls back and lets go of the transactions itself.
    m_cursor.reset();
    m_ownTransaction.reset();
    m_cursorTransaction = nullptr;
    // The handle goes with the attachment: let go of, not freed.
    if (m_prepared)
        m_prepared->handle.reset();
    m_prepared.reset();
    m_hasRow = false;
    m_connection = nullptr;
}

const FbColumn& FbStatement::Column(int index) const {
    if (index < 0 || index >= ColumnCount())
        throw FbError(QStringLiteral("Brak kolumny nr %1 w wyniku zapytania").arg(index + 1));
    return m_columns[static_cast<size_t>(index)];
}

int FbStatement::ColumnIndex(const QString& alias) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].alias.compare(alias.trimmed(), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

int FbStatement::CheckedColumn(const QString& alias) const {
    const int index = ColumnIndex(alias);
    if (index < 0)
        throw FbError(QStringLiteral("Brak kolumny %1 w wyniku zapytania").arg(alias));
    return index;
}

void FbStatement::FailRow(int index) const {
    Column(index);
    throw FbError(QStringLiteral("Brak bieżącego wiersza wyniku zapytania"));
}

QVariant FbStatement::Value(int index) const {
    CheckRow(index);
    return Converted(index);
}

QVariant FbStatement::Value(const QString& alias) const {
    return Value(CheckedColumn(alias));
}

std::optional<FbDecimal> FbStatement::Decimal(int index) const {
    CheckRow(index);
    return m_output.Decimal(static_cast<unsigned>(index));
}

std::optional<FbDecimal> FbStatement::Decimal(const QString& alias) const {
    return Decimal(CheckedColumn(alias));
}

bool FbStatement::IsText(int index) const {
    const FbColumn::Type type = m_columns[static_cast<size_t>(index)].type;
    return (type == FbColumn::Type::Char || type == FbColumn::Type::VarChar) &&
           !m_output.IsOctets(static_cast<unsigned>(index));
}

qint64 FbStatement::AsInteger(int index) const {
    CheckRow(index);
    switch (m_columns[static_cast<size_t>(index)].type) {
    case FbColumn::Type::SmallInt:
    case FbColumn::Type::Integer:
    case FbColumn::Type::BigInt:
    case FbColumn::Type::Numeric:
        return m_output.Integer(static_cast<unsigned>(index));
    default:
        return Converted(index).toLongLong();
    }
}

double FbStatement::AsDouble(int index) const {
    CheckRow(index);
    const FbColumn::Type type = m_columns[static_cast<size_t>(index)].type;
    if (type == FbColumn::Type::Float || type == FbColumn::Type::Double)
        return m_output.Float(static_cast<unsigned>(index));
    return Converted(index).toDouble();
}

QString FbStatement::AsText(int index) const {
    CheckRow(index);
    if (IsText(index))
        return QString::fromUtf8(m_output.Text(static_cast<unsigned>(index)));
    return Converted(index).toString();
}

QByteArrayView FbStatement::AsUtf8(int index) const {
    CheckRow(index);
    const auto at = static_cast<unsigned>(index);
    if (m_columns[at].type == FbColumn::Type::TextBlob && !m_output.IsNull(at))
        return m_textBlobs[at];
    if (!IsText(index))
        throw FbError(QStringLiteral("Kolumna nr %1 wyniku zapytania nie jest tekstem").arg(index + 1));
    return m_output.Text(at);
}

QByteArray FbStatement::TextBlobUtf8(int index) const {
    CheckRow(index);
    const auto at = static_cast<unsigned>(index);
    if (m_columns[at].type != FbColumn::Type::TextBlob)
        throw FbError(QStringLiteral("Kolumna nr %1 wyniku zapytania nie jest tekstem").arg(index + 1));
    return m_output.IsNull(at) ? QByteArray() : m_textBlobs[at];
}

qint64 FbStatement::AsJulianDay(int index) const {
    CheckRow(index);
    const FbColumn::Type type = m_columns[static_cast<size_t>(index)].type;
    if (type == FbColumn::Type::Date || type == FbColumn::Type::Timestamp)
        return m_output.JulianDay(static_cast<unsigned>(index));
    return Converted(index).toDate().toJulianDay();
}

int FbStatement::AsMilliseconds(int index) const {
    CheckRow(index);
    const FbColumn::Type type = m_columns[static_cast<size_t>(index)].type;
    if (type == FbColumn::Type::Time || type == FbColumn::Type::Timestamp)
        return m_output.Milliseconds(static_cast<unsigned>(index));
    return Converted(index).toTime().msecsSinceStartOfDay();
}

QDate FbStatement::AsDate(int index) const {
    return QDate::fromJulianDay(AsJulianDay(index));
}

QTime FbStatement::AsTime(int index) const {
    return QTime::fromMSecsSinceStartOfDay(AsMilliseconds(index));
}

QDateTime FbStatement::AsDateTime(int index) const {
    CheckRow(index);
    if (m_columns[static_cast<size_t>(index)].type != FbColumn::Type::Timestamp)
        return Converted(index).toDateTime();
    return QDateTime(AsDate(index), AsTime(index));
}

bool FbStatement::AsBoolean(int index) const {
    CheckRow(index);
    if (m_columns[static_cast<size_t>(index)].type == FbColumn::Type::Boolean)
        return m_output.Boolean(static_cast<unsigned>(index));
    return Converted(index).toBool();
}
