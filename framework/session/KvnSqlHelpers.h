#pragma once

#include "framework/dataset/KvnRecordField.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/session/KvnSqlQuery.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <optional>

struct TKvnSessionState;

// The SQL helpers of the session module: queries on its connections, statements run in one
// call, keys from procedures, the database's time and the INSERT and UPDATE built from a
// record. Values are always bound to parameters, never written into SQL text.
class TKvnSqlHelpers {
public:
    explicit TKvnSqlHelpers(TKvnSessionState& state);

    std::unique_ptr<TKvnSqlQuery> NewQuery(bool ADokumenty = false);
    // Runs the lines with the values bound by position. A first line beginning with SELECT
    // (leading blanks and letter case aside) is opened and the named field returned (none when
    // the name is empty or the result has no such column); anything else is executed.
    std::optional<TKvnRecordField> QuickExecSQL(TKvnSqlQuery& query, const QStringList& sql,
                                                const QVariantList& params, const QString& field = {});
    // The same with each line of the list as the text value of the parameter at its position.
    std::optional<TKvnRecordField> QuickExecSQLToStrings(TKvnSqlQuery& query, const QStringList& sql,
                                                         const QStringList& values,
                                                         const QString& field = {});
    bool IsRecord(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params);
    // QuickExecSQL on a new query of the main connection, handed back for reading.
    std::unique_ptr<TKvnSqlQuery> Exec(const QStringList& sql, const QVariantList& params = {});
    // The same on a query of the main connection kept for these lines, so that a statement the
    // session runs again and again is prepared once. Its rows must be read before the same lines
    // run again.
    TKvnSqlQuery& ExecPrepared(const QStringList& sql, const QVariantList& params = {});
    int FetchKey(const QString& procedure, bool ADokumenty = false);
    // The database's time; the workstation's while not connected.
    QDateTime ServerTime();

    // An INSERT of the record's data fields that are not null and not in the skip list (written
    // ";NAME;" for every name). query: the query to run it on, nullptr for a new one.
    void BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                        const QString& skip);
    // An UPDATE of the record: fields named in the key list form the condition, the others
    // (nulls included, skipped ones aside) the assignments. Raises EKvnError when no row changed.
    void BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                        TKvnSqlQuery* query, const QString& skip);
    // The number plus the database's kind (Baza.rodzaj, read once).
    QString AddBaseKind(const QString& text);

    // The field's value as SQL literal text: NULL, a quoted text with its quotes doubled, digits, a
    // number with a decimal point, or a quoted date-time; empty for other kinds.
    static QString FieldToSQLLiteral(const TKvnRecordField& field);

private:
    TKvnSqlQuery& Target(TKvnSqlQuery* query, std::unique_ptr<TKvnSqlQuery>& own);

    TKvnSessionState& m_state;
    // The module's own query of the main connection, for keys and the time.
    std::unique_ptr<TKvnSqlQuery> m_query;
    std::optional<int> m_baseKind;
    std::map<QString, std::unique_ptr<TKvnSqlQuery>> m_prepared;
};
