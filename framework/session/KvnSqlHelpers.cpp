#include "framework/session/KvnSqlHelpers.h"

#include "framework/session/KvnSessionState.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"

#include <QRegularExpression>

namespace {

// Whole names of a key list, whatever separates them.
QStringList KeyNames(const QString& keys) {
    static const QRegularExpression separators(QStringLiteral("[^A-Z0-9_$]+"));
    return keys.toUpper().split(separators, Qt::SkipEmptyParts);
}

bool Skipped(const QString& skipped, const QString& name) {
    return !skipped.isEmpty() && skipped.contains(u';' + name + u';');
}

} // namespace

TKvnSqlHelpers::TKvnSqlHelpers(TKvnSessionState& state)
    : m_state(state), m_query(std::make_unique<TKvnSqlQuery>(state.main)) {}

std::unique_ptr<TKvnSqlQuery> TKvnSqlHelpers::NewQuery(bool ADokumenty) {
    if (ADokumenty)
        m_state.Documents();
    return std::make_unique<TKvnSqlQuery>(ADokumenty ? m_state.documents : m_state.main);
}

std::optional<TKvnRecordField> TKvnSqlHelpers::QuickExecSQL(TKvnSqlQuery& query, const QStringList& sql,
                                                            const QVariantList& params,
                                                            const QString& field) {
    query.Close();
    query.SQL = sql;
    query.Params = params;
    query.Prepare();
    const QString first = sql.isEmpty() ? QString() : sql.first().trimmed().left(6).toUpper();
    if (first != QLatin1String("SELECT")) {
        query.ExecSQL();
        return std::nullopt;
    }
    query.Open();
    if (field.isEmpty())
        return std::nullopt;
    return query.FindField(field);
}

std::optional<TKvnRecordField> TKvnSqlHelpers::QuickExecSQLToStrings(TKvnSqlQuery& query,
                                                                     const QStringList& sql,
                                                                     const QStringList& values,
                                                                     const QString& field) {
    QVariantList params;
    for (const QString& value : values)
        params << value;
    return QuickExecSQL(query, sql, params, field);
}

bool TKvnSqlHelpers::IsRecord(TKvnSqlQuery& query, const QStringList& sql, const QVariantList& params) {
    QuickExecSQL(query, sql, params);
    return query.Active() && !query.Eof();
}

std::unique_ptr<TKvnSqlQuery> TKvnSqlHelpers::Exec(const QStringList& sql, const QVariantList& params) {
    auto query = NewQuery(false);
    QuickExecSQL(*query, sql, params);
    return query;
}

TKvnSqlQuery& TKvnSqlHelpers::ExecPrepared(const QStringList& sql, const QVariantList& params) {
    // Texts come from the code, a few dozen at most; the bound only guards against a caller
    // that builds texts from its data.
    constexpr std::size_t kMostKept = 128;
    const QString text = sql.join(u'\n');
    auto kept = m_prepared.find(text);
    if (kept == m_prepared.end()) {
        if (m_prepared.size() >= kMostKept)
            m_prepared.clear();
        kept = m_prepared.emplace(text, NewQuery(false)).first;
    }
    QuickExecSQL(*kept->second, sql, params);
    return *kept->second;
}

int TKvnSqlHelpers::FetchKey(const QString& procedure, bool ADokumenty) {
    // The name is written into the statement, so it may be nothing but an identifier.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!identifier.match(procedure.trimmed()).hasMatch())
        throw EKvnError(QStringLiteral("Niepoprawna nazwa procedury: %1").arg(procedure));
    if (ADokumenty)
        m_state.Documents();
    TKvnSqlQuery documents(m_state.documents);
    TKvnSqlQuery& query = ADokumenty ? documents : *m_query;
    query.Close();
    query.SQL = {QStringLiteral("EXECUTE PROCEDURE ") + procedure.trimmed()};
    query.Params.clear();
    query.ExecSQL();
    return query.Fields(0).AsInteger();
}

QDateTime TKvnSqlHelpers::ServerTime() {
    if (!m_state.Connected())
        return KvnClock::Instance().Now();
    QuickExecSQL(*m_query, {QStringLiteral("SELECT czas FROM Czas_serwera")}, {});
    return m_query->FieldByName(QStringLiteral("czas")).AsDateTime();
}

TKvnSqlQuery& TKvnSqlHelpers::Target(TKvnSqlQuery* query, std::unique_ptr<TKvnSqlQuery>& own) {
    if (query)
        return *query;
    own = NewQuery(false);
    return *own;
}

void TKvnSqlHelpers::BuildInsertSQL(const QString& table, const KvnRecordFields& dataset, TKvnSqlQuery* query,
                                    const QString& skip) {
    const QString skipped = skip.toUpper();
    std::unique_ptr<TKvnSqlQuery> own;
    TKvnSqlQuery& target = Target(query, own);
    QString names;
    QString values;
    QVariantList params;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        // A calculated field's value is never written: reading it would run the calculation
        // (and copy every field of the row into it) for nothing.
        if (!dataset.IsDataField(i))
            continue;
        const QString name = dataset.FieldName(i).toUpper();
        if (Skipped(skipped, name))
            continue;
        const QVariant value = dataset.StatementData(i);
        if (value.isNull())
            continue;
        AddText(names, QStringLiteral(", "), name);
        AddText(values, QStringLiteral(",  "), QStringLiteral(":P%1").arg(params.size() + 1));
        params << value;
    }
    QuickExecSQL(target,
                 {QStringLiteral("INSERT INTO ") + table + u'(' + names + u')',
                  QStringLiteral("VALUES(") + values + u')'},
                 params);
}

void TKvnSqlHelpers::BuildUpdateSQL(const QString& table, const QString& keys, const KvnRecordFields& dataset,
                                    TKvnSqlQuery* query, const QString& skip) {
    const QStringList keyNames = KeyNames(keys);
    const QString skipped = skip.toUpper();
    std::unique_ptr<TKvnSqlQuery> own;
    TKvnSqlQuery& target = Target(query, own);
    QString assignments;
    QString conditions;
    QVariantList assignmentValues;
    QVariantList conditionValues;
    for (int i = 0; i < dataset.FieldCount(); ++i) {
        const QString name = dataset.FieldName(i).toUpper();
        if (!dataset.IsDataField(i) || Skipped(skipped, name))
            continue;
        const QString parameter =
            QStringLiteral(":P%1").arg(assignmentValues.size() + conditionValues.size() + 1);
        if (keyNames.contains(name)) {
            AddText(conditions, QStringLiteral(" AND "), name + QStringLiteral(" = ") + parameter);
            conditionValues << dataset.FieldData(i);
        } else {
            AddText(assignments, QStringLiteral(",  "), name + QStringLiteral(" = ") + parameter);
            assignmentValues << dataset.StatementData(i);
        }
    }
    QuickExecSQL(target,
                 {QStringLiteral("UPDATE ") + table, QStringLiteral("SET ") + assignments,
                  QStringLiteral("WHERE ") + conditions},
                 assignmentValues + conditionValues);
    if (target.RowsAffected() == 0)
        throw EKvnError(
            QStringLiteral("Nie zmieniono żadnego rekordu tabeli %1: rekord nie istnieje").arg(table));
}

QString TKvnSqlHelpers::AddBaseKind(const QString& text) {
    if (!m_baseKind)
        m_baseKind = Exec({QStringLiteral("SELECT rodzaj FROM Baza")})
                         ->FieldByName(QStringLiteral("rodzaj"))
                         .AsInteger();
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    return QString::number((number ? value : 0) + *m_baseKind);
}

QString TKvnSqlHelpers::FieldToSQLLiteral(const TKvnRecordField& field) {
    if (field.IsNull())
        return QStringLiteral("NULL");
    const auto quoted = [](const QString& text) {
        return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + QStringLiteral("' ");
    };
    switch (field.Kind()) {
    case TKvnFieldKind::String:
    case TKvnFieldKind::Memo:
    case TKvnFieldKind::Blob:
        return quoted(field.AsString());
    case TKvnFieldKind::Integer:
    case TKvnFieldKind::LargeInt:
        return QString::number(field.AsLargeInt());
    case TKvnFieldKind::Float:
        return FloatToPointText(field.AsFloat());
    case TKvnFieldKind::DateTime: {
        // Inside SQL text the server reads the part after the third colon as a fraction of a
        // second, so the milliseconds go with their leading zeros.
        const QDateTime value = field.AsDateTime();
        QString text = DateTimeToSQL(value);
        text.truncate(text.lastIndexOf(u':') + 1);
        return quoted(text + QStringLiteral("%1").arg(value.time().msec(), 3, 10, QChar(u'0')));
    }
    case TKvnFieldKind::Date:
        return quoted(DateToSQL(field.AsDateTime().date()));
    default:
        return {};
    }
}
