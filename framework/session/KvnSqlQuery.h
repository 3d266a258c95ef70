#pragma once

#include "framework/dataset/KvnRecordField.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/session/KvnQuery.h"
#include "framework/session/KvnSqlConnection.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>
#include <vector>

class FbStatement;
struct FbColumn;

// The query every module runs its SQL through: SQL lines with ":name" parameters, and values
// bound by position (the i-th value to the i-th parameter occurrence in the text, whatever its
// name). It runs in the connection's open transaction when one is open, else in one of its own.
// An opened result is read at once, so it stays readable after the transaction ends.
class TKvnSqlQuery : public KvnQuery, public KvnRecordFields {
public:
    explicit TKvnSqlQuery(std::shared_ptr<TKvnSqlConnection> connection);
    ~TKvnSqlQuery() override;
    TKvnSqlQuery(const TKvnSqlQuery&) = delete;
    TKvnSqlQuery& operator=(const TKvnSqlQuery&) = delete;

    QStringList SQL;
    QVariantList Params;

    // Prepares the lines (again only when they changed or the schema did), in the connection's
    // open transaction when there is one; SQL errors raise FbError.
    void Prepare();
    // Runs a SELECT and reads its rows; the first row is current.
    void Open();
    // Runs any other statement.
    void ExecSQL();
    void Close();
    bool Active() const { return m_active; }
    // Asked of the statement only when wanted (a round trip to the server).
    qint64 RowsAffected() const;
    int RecordCount() const { return static_cast<int>(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }

    // For a provider that reads rows straight into a dataset and resolves changes: the prepared
    // statement with Params bound (nothing run yet), the connection, and the transaction the
    // statements of the moment run in (nullptr: each runs in one of its own).
    FbStatement& PreparedStatement();
    TKvnSqlConnection& SqlConnection() const { return *m_connection; }
    FbTransaction* OpenTransaction() const { return m_connection->OpenTransaction(); }

    bool Eof() const override;
    void Next() override;
    void First();
    bool HasField(const QString& name) const override;
    QVariant FieldValue(const QString& name) const override;

    // Raises EKvnError when the result has no such column.
    TKvnRecordField FieldByName(const QString& name) const;
    std::optional<TKvnRecordField> FindField(const QString& name) const;
    TKvnRecordField Fields(int index) const { return TKvnRecordField(*this, index); }

    int FieldCount() const override;
    int FieldIndex(const QString& name) const override;
    QString FieldName(int index) const override;
    TKvnFieldKind FieldKind(int index) const override;
    bool IsDataField(int) const override { return true; }
    QVariant FieldData(int index) const override;

private:
    void Run(bool open);
    void BindParams();

    std::shared_ptr<TKvnSqlConnection> m_connection;
    std::unique_ptr<FbStatement> m_statement;
    QString m_preparedText;
    int m_preparedGeneration = -1;
    std::vector<FbColumn> m_columns;
    QList<QList<QVariant>> m_rows;
    qsizetype m_row = 0;
    bool m_active = false;
    // The statement ran since the last Close, so its count of rows is the one to give.
    bool m_ran = false;
};
