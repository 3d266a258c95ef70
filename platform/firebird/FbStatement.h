#pragma once

#include "platform/firebird/FbColumn.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbDecimal.h"
#include "platform/firebird/FbHandles.h"
#include "platform/firebird/FbMessage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace Firebird {
class IMessageMetadata;
class IResultSet;
class IStatement;
} // namespace Firebird

class FbTransaction;

// A statement prepared once and executed as often as needed. SQL text takes ":name" parameters
// (FbSqlTranslator), bound by name to every occurrence or by position. A statement executed
// with no transaction runs in one of its own: committed right after the execution, or for a
// SELECT when its rows are all read or the statement is closed; rolled back on an error.
class FbStatement : private FbConnection::Dependent {
public:
    enum class Kind { Select, Insert, Update, Delete, Ddl, Procedure, Other };

    FbStatement(FbConnection& connection, const QString& sql);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    const QString& Sql() const { return m_sql; }
    // The text the server got, with "?" for every parameter.
    const QString& PreparedSql() const { return m_preparedSql; }
    Kind StatementKind() const { return m_kind; }

    int ParamCount() const { return static_cast<int>(m_names.size()); }
    // Each name once, in the order of first occurrence.
    QStringList ParamNames() const;
    bool HasParam(const QString& name) const;
    // Binds every occurrence of :name (any letter case). A null QVariant binds NULL.
    void SetParam(const QString& name, const QVariant& value);
    // Binds the parameter at a position counted from 0 in the order of the text.
    void SetParam(int position, const QVariant& value);
    void ClearParams();

    // Runs the statement. A SELECT (also of a selectable procedure or an EXECUTE BLOCK with
    // SUSPEND) opens its rows for Fetch; EXECUTE PROCEDURE and ... RETURNING give one row at once.
    void Execute(FbTransaction* transaction = nullptr);
    // The next row of an opened SELECT; false after the last one (the rows are then closed).
    bool Fetch();
    bool IsOpen() const { return m_cursor != nullptr; }
    bool HasRow() const { return m_hasRow; }
    // Closes the rows of a SELECT before their end.
    void Close();
    // Rows inserted, changed or deleted by the last execution.
    qint64 RowsAffected() const { return m_rowsAffected; }

    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const std::vector<FbColumn>& Columns() const { return m_columns; }
    const FbColumn& Column(int index) const;
    // By the name the result gives the column (any letter case), -1 when there is none.
    int ColumnIndex(const QString& alias) const;

    // Values of the current row; a null is a QVariant of the column's type that isNull().
    QVariant Value(int index) const;
    QVariant Value(const QString& alias) const;
    bool IsNull(int index) const;
    // The exact value of a NUMERIC, DECIMAL or integer column (money without rounding).
    std::optional<FbDecimal> Decimal(int index) const;
    std::optional<FbDecimal> Decimal(const QString& alias) const;

private:
    void ConnectionClosing() noexcept override;
    void ReadRow(FbTransaction& transaction);
    void FinishCursor(bool commit);
    void FinishOwnTransaction(bool commit);
    int CheckedColumn(const QString& alias) const;
    void CheckRow(int index) const;

    FbConnection* m_connection;
    QString m_sql;
    QString m_preparedSql;
    Kind m_kind = Kind::Other;
    QStringList m_names;
    QList<QVariant> m_values;
    std::vector<bool> m_bound;
    FbRef<Firebird::IStatement> m_statement;
    FbRef<Firebird::IMessageMetadata> m_inputMetadata;
    FbMessage m_output;
    std::vector<FbColumn> m_columns;
    FbRef<Firebird::IResultSet> m_cursor;
    std::unique_ptr<FbTransaction> m_ownTransaction;
    FbTransaction* m_cursorTransaction = nullptr;
    QList<QVariant> m_row;
    bool m_hasRow = false;
    qint64 m_rowsAffected = -1;
};
