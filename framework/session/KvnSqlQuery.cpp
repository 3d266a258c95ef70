#include "framework/session/KvnSqlQuery.h"

#include "framework/session/KvnStatementCount.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbColumn.h"
#include "platform/firebird/FbStatement.h"

#include <atomic>

namespace {

// Workstations of one process (the race tests) prepare statements on several threads at once.
std::atomic<qint64> g_statementCount = 0;

TKvnFieldKind KindOf(const FbColumn& column) {
    switch (column.type) {
    case FbColumn::Type::SmallInt:
    case FbColumn::Type::Integer:
        return TKvnFieldKind::Integer;
    case FbColumn::Type::BigInt:
        return TKvnFieldKind::LargeInt;
    case FbColumn::Type::Numeric:
    case FbColumn::Type::Float:
    case FbColumn::Type::Double:
        return TKvnFieldKind::Float;
    case FbColumn::Type::Char:
    case FbColumn::Type::VarChar:
        return TKvnFieldKind::String;
    case FbColumn::Type::TextBlob:
        return TKvnFieldKind::Memo;
    case FbColumn::Type::Blob:
        return TKvnFieldKind::Blob;
    case FbColumn::Type::Date:
        return TKvnFieldKind::Date;
    case FbColumn::Type::Time:
        return TKvnFieldKind::Time;
    case FbColumn::Type::Timestamp:
        return TKvnFieldKind::DateTime;
    case FbColumn::Type::Boolean:
        return TKvnFieldKind::Boolean;
    default:
        return TKvnFieldKind::Other;
    }
}

} // namespace

TKvnSqlQuery::TKvnSqlQuery(std::shared_ptr<TKvnSqlConnection> connection)
    : m_connection(std::move(connection)) {}

TKvnSqlQuery::~TKvnSqlQuery() = default;

void TKvnSqlQuery::Prepare() {
    const QString text = SQL.join(u'\n');
    if (m_statement && text == m_preparedText && m_preparedGeneration == m_connection->Generation() &&
        !m_statement->IsStale())
        return;
    m_statement.reset();
    m_columns.clear();
    if (!m_connection->IsOpen())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
    m_statement =
        std::make_unique<FbStatement>(m_connection->Connection(), text, m_connection->OpenTransaction());
    m_preparedText = text;
    m_preparedGeneration = m_connection->Generation();
    m_columns = m_statement->Columns();
}

FbStatement& TKvnSqlQuery::PreparedStatement() {
    Close();
    Prepare();
    BindParams();
    ++g_statementCount;
    return *m_statement;
}

void TKvnSqlQuery::BindParams() {
    if (Params.size() > m_statement->ParamCount())
        throw EKvnError(QStringLiteral("Więcej wartości (%1) niż parametrów (%2) polecenia SQL")
                            .arg(Params.size())
                            .arg(m_statement->ParamCount()));
    m_statement->ClearParams();
    for (qsizetype i = 0; i < Params.size(); ++i)
        m_statement->SetParam(static_cast<int>(i), Params.at(i));
}

void TKvnSqlQuery::Run(bool open) {
    Close();
    Prepare();
    BindParams();
    ++g_statementCount;
    m_statement->Execute(m_connection->OpenTransaction());
    m_ran = true;
    if (!open) {
        // A SELECT run as a statement gives nothing back; its rows are let go at once.
        if (m_statement->IsOpen()) {
            m_statement->Close();
            return;
        }
        // A statement that answers (EXECUTE PROCEDURE, RETURNING) gives its one row at once.
        if (m_statement->HasRow()) {
            QList<QVariant> row;
            for (int i = 0; i < m_statement->ColumnCount(); ++i)
                row << m_statement->Value(i);
            m_rows << row;
            m_active = true;
        }
        return;
    }
    while (m_statement->Fetch()) {
        QList<QVariant> row;
        row.reserve(m_statement->ColumnCount());
        for (int i = 0; i < m_statement->ColumnCount(); ++i)
            row << m_statement->Value(i);
        m_rows << row;
    }
    m_active = true;
}

qint64 TKvnSqlQuery::RowsAffected() const {
    return m_ran && m_statement ? m_statement->RowsAffected() : -1;
}

void TKvnSqlQuery::Open() {
    Run(true);
}

void TKvnSqlQuery::ExecSQL() {
    Run(false);
}

void TKvnSqlQuery::Close() {
    if (m_statement && m_statement->IsOpen())
        m_statement->Close();
    m_rows.clear();
    m_row = 0;
    m_active = false;
    m_ran = false;
}

bool TKvnSqlQuery::Eof() const {
    return m_row >= m_rows.size();
}

void TKvnSqlQuery::Next() {
    if (m_row < m_rows.size())
        ++m_row;
}

void TKvnSqlQuery::First() {
    m_row = 0;
}

int TKvnSqlQuery::FieldCount() const {
    return static_cast<int>(m_columns.size());
}

int TKvnSqlQuery::FieldIndex(const QString& name) const {
    const QString wanted = name.trimmed();
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].alias.compare(wanted, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

QString TKvnSqlQuery::FieldName(int index) const {
    return index >= 0 && index < FieldCount() ? m_columns[static_cast<std::size_t>(index)].alias : QString();
}

TKvnFieldKind TKvnSqlQuery::FieldKind(int index) const {
    return index >= 0 && index < FieldCount() ? KindOf(m_columns[static_cast<std::size_t>(index)])
                                              : TKvnFieldKind::Other;
}

QVariant TKvnSqlQuery::FieldData(int index) const {
    if (Eof() || index < 0 || index >= m_rows.at(m_row).size())
        return {};
    return m_rows.at(m_row).at(index);
}

bool TKvnSqlQuery::HasField(const QString& name) const {
    return FieldIndex(name) >= 0;
}

QVariant TKvnSqlQuery::FieldValue(const QString& name) const {
    return FieldData(FieldIndex(name));
}

TKvnRecordField TKvnSqlQuery::FieldByName(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        throw EKvnError(QStringLiteral("Brak pola %1 w wyniku zapytania").arg(name));
    return TKvnRecordField(*this, index);
}

std::optional<TKvnRecordField> TKvnSqlQuery::FindField(const QString& name) const {
    const int index = FieldIndex(name);
    if (index < 0)
        return std::nullopt;
    return TKvnRecordField(*this, index);
}

qint64 KvnStatementCount() {
    return g_statementCount.load();
}
