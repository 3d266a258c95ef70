#pragma once

#include "platform/firebird/FbColumn.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbDecimal.h"
#include "platform/firebird/FbHandles.h"
#include "platform/firebird/FbMessage.h"

#include <QDateTime>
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

class FbStatus;
class FbTransaction;
struct FbPreparedStatement;

// A statement prepared once and executed as often as needed. SQL text takes ":name" parameters
// (FbSqlTranslator), bound by name to every occurrence or by position. A statement executed
// with no transaction runs in one of its own: committed right after the execution, or for a
// SELECT when its rows are all read or the statement is closed; rolled back on an error.
//
// The server's prepared handle comes from the connection's statement cache when one of the same
// text is idle there, and goes back to it when the statement is destroyed (DDL aside), so code
// that makes a new statement for every call pays the prepare once per connection.
class FbStatement : private FbConnection::Dependent {
public:
    enum class Kind { Select, Insert, Update, Delete, Ddl, Procedure, Other };

    // transaction: the caller's open transaction, which a prepare runs in; without one a prepare
    // runs in a short read-only transaction of its own.
    FbStatement(FbConnection& connection, const QString& sql, FbTransaction* transaction = nullptr);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    const QString& Sql() const { return m_sql; }
    // The text the server got, with "?" for every parameter.
    const QString& PreparedSql() const { return m_preparedSql; }
    Kind StatementKind() const { return m_kind; }
    // Prepared before the schema changed or the connection reopened: a holder that keeps the
    // statement for later makes a new one instead.
    bool IsStale() const;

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
    // Rows inserted, changed or deleted by the last execution. Asked of the server only when
    // wanted, after the statement's own transaction ended or while the caller's is still open:
    // most writes never look, and asking costs them a round trip each.
    qint64 RowsAffected() const;

    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const std::vector<FbColumn>& Columns() const { return m_columns; }
    const FbColumn& Column(int index) const;
    // By the name the result gives the column (any letter case), -1 when there is none.
    int ColumnIndex(const QString& alias) const;

    // Values of the current row; a null is a QVariant of the column's type that isNull(). A
    // value is made only when asked for, once per row.
    QVariant Value(int index) const;
    QVariant Value(const QString& alias) const;
    bool IsNull(int index) const {
        CheckRow(index);
        return m_output.IsNull(static_cast<unsigned>(index));
    }
    // The exact value of a NUMERIC, DECIMAL or integer column (money without rounding).
    std::optional<FbDecimal> Decimal(int index) const;
    std::optional<FbDecimal> Decimal(const QString& alias) const;

    // The current row read straight from the fetched bytes, for loops over many rows. Each reader
    // takes a non-null value of its kind of column (else it gives what Value converts to).
    // SMALLINT, INTEGER, BIGINT; NUMERIC as its units before the scale (see Decimal).
    qint64 AsInteger(int index) const;
    double AsDouble(int index) const;
    QString AsText(int index) const;
    // CHAR, VARCHAR and text blobs: the UTF-8 bytes in the fetched row, valid until the next
    // fetch.
    QByteArrayView AsUtf8(int index) const;
    // A text blob's UTF-8 as the array it was read into, shared rather than copied (null for a
    // null blob).
    QByteArray TextBlobUtf8(int index) const;
    QDate AsDate(int index) const;
    QTime AsTime(int index) const;
    QDateTime AsDateTime(int index) const;
    // DATE and TIMESTAMP: the Julian day; TIME and TIMESTAMP: milliseconds of the day.
    qint64 AsJulianDay(int index) const;
    int AsMilliseconds(int index) const;
    bool AsBoolean(int index) const;
    // The fetched row itself, for a loader that reads every value of every row with no checks of
    // its own (see FbMessage's readers); valid while HasRow().
    const FbMessage& Row() const { return m_output; }

private:
    std::unique_ptr<FbPreparedStatement> Prepare(FbTransaction* transaction);
    void Adopt();
    void Run(FbTransaction& transaction);
    void ConnectionClosing() noexcept override;
    void ReadRow(FbTransaction& transaction);
    QVariant& Converted(int index) const;
    bool IsText(int index) const;
    void FinishCursor(bool commit);
    void FinishOwnTransaction(bool commit);
    int CheckedColumn(const QString& alias) const;
    // Every reader checks; the check is inline because loops call it for every value.
    void CheckRow(int index) const {
        if (index < 0 || index >= ColumnCount() || !m_hasRow) [[unlikely]]
            FailRow(index);
    }
    [[noreturn]] void FailRow(int index) const;

    FbConnection* m_connection;
    QString m_sql;
    QString m_preparedSql;
    Kind m_kind = Kind::Other;
    QStringList m_names;
    QList<QVariant> m_values;
    std::vector<bool> m_bound;
    std::unique_ptr<FbPreparedStatement> m_prepared;
    // The parameters, laid out once and written again for every execution.
    FbMessage m_input;
    FbMessage m_output;
    std::vector<FbColumn> m_columns;
    FbRef<Firebird::IResultSet> m_cursor;
    // One status for all the fetches of the statement, not one per row.
    std::unique_ptr<FbStatus> m_fetchStatus;
    std::unique_ptr<FbTransaction> m_ownTransaction;
    FbTransaction* m_cursorTransaction = nullptr;
    // Blob columns are read as their row arrives, while its transaction is surely open.
    std::vector<unsigned> m_blobColumns;
    // The values asked for in the current row.
    mutable std::vector<QVariant> m_row;
    // A text blob's UTF-8 as it was read: a loader keeps the bytes, so a large text is decoded
    // only when its value is asked for.
    std::vector<QByteArray> m_textBlobs;
    mutable std::vector<quint8> m_converted;
    bool m_hasRow = false;
    // False once a cursor failed to close: the handle is not given back for reuse.
    bool m_reusable = true;
    mutable qint64 m_rowsAffected = -1;
    mutable bool m_rowsAffectedKnown = true;
};
