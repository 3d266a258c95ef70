#include "framework/dataset/KvnDataSetProvider.h"

#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnFieldDefs.h"
#include "platform/data/KvnRowLoader.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbStatement.h"

#include <QScopeGuard>
#include <algorithm>
#include <exception>

namespace {

// The same columns described alike: a load of them makes the same definitions.
bool SameColumns(const std::vector<FbColumn>& a, const std::vector<FbColumn>& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const FbColumn& x, const FbColumn& y) {
               return x.type == y.type && x.sqlType == y.sqlType && x.subType == y.subType &&
                      x.decimals == y.decimals && x.length == y.length && x.charLength == y.charLength &&
                      x.charset == y.charset && x.alias == y.alias && x.name == y.name &&
                      x.relation == y.relation;
           });
}

KvnFieldType FieldTypeOf(const FbColumn& column) {
    switch (column.type) {
    case FbColumn::Type::SmallInt:
        return KvnFieldType::SmallInt;
    case FbColumn::Type::Integer:
        return KvnFieldType::Integer;
    case FbColumn::Type::BigInt:
        return KvnFieldType::LargeInt;
    case FbColumn::Type::Numeric:
        return KvnFieldType::Bcd;
    case FbColumn::Type::Float:
    case FbColumn::Type::Double:
        return KvnFieldType::Float;
    case FbColumn::Type::Date:
        return KvnFieldType::Date;
    case FbColumn::Type::Time:
        return KvnFieldType::Time;
    case FbColumn::Type::Timestamp:
        return KvnFieldType::DateTime;
    case FbColumn::Type::TextBlob:
        return KvnFieldType::Memo;
    case FbColumn::Type::Blob:
        return KvnFieldType::Blob;
    case FbColumn::Type::Boolean:
        return KvnFieldType::Boolean;
    default:
        return KvnFieldType::String;
    }
}

int SizeOf(const FbColumn& column) {
    if (column.type == FbColumn::Type::Numeric)
        return column.decimals;
    if (column.type == FbColumn::Type::Char || column.type == FbColumn::Type::VarChar)
        return column.charLength;
    return 0;
}

QStringList Lines(const QVariant& value) {
    QStringList lines;
    for (const QVariant& line : value.toList())
        lines << line.toString();
    return lines;
}

bool Comparable(const KvnField& field) {
    return field.DataType() != KvnFieldType::Memo && field.DataType() != KvnFieldType::Blob;
}

// Exact decimals come from the dataset as units of the field's scale.
QVariant ForStatement(const KvnField& field, const QVariant& value) {
    const bool exact = field.DataType() == KvnFieldType::Bcd || field.DataType() == KvnFieldType::Currency;
    if (!exact || value.isNull())
        return value;
    return QVariant::fromValue(FbDecimal{value.toLongLong(), field.Scale()});
}

} // namespace

struct TKvnDataSetProvider::Resolved {
    // What the columns were resolved from.
    QString tableName;
    const KvnDataSet* delta = nullptr;
    quint64 sourcesVersion = 0;
    std::vector<std::pair<const KvnField*, QString>> fields;

    bool Fits(const QString& name, const KvnDataSet& d, quint64 version) const {
        if (delta != &d || sourcesVersion != version || tableName != name)
            return false;
        size_t i = 0;
        for (const KvnField* field : d.Fields()) {
            if (field->FieldKind() != KvnFieldKind::Data)
                continue;
            if (i >= fields.size() || fields[i].first != field || fields[i].second != field->FieldName())
                return false;
            ++i;
        }
        return i == fields.size();
    }

    QString table;
    struct Column {
        KvnField* field;
        QString name;
        bool key;
    };
    std::vector<Column> columns;
    bool hasKey = false;
    // A table with a primary key (a view has none): an INSERT of one row of values that the
    // engine did not refuse wrote exactly that row, so its count need not be asked for.
    bool keyedTable = false;
    // The statements' texts by their shape (see ApplyOne).
    QHash<QByteArray, QString> texts;

    QString Text(const QByteArray& shape) const {
        const size_t count = columns.size();
        QStringList sets;
        QStringList marks;
        QStringList where;
        for (size_t i = 0; i < count; ++i) {
            const QString& name = columns[i].name;
            if (shape[qsizetype(1 + i)] == 'S') {
                sets << (shape[0] == 'I' ? name : name + QStringLiteral(" = ?"));
                marks << QStringLiteral("?");
            }
            const char test = shape[qsizetype(1 + count + i)];
            if (test != '-')
                where << name + (test == 'N' ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        }
        const QString and_ = QStringLiteral(" AND ");
        // Without a key a row is found by all it holds, and a twin holding the same would go with
        // it: one row is changed or deleted, as one row was.
        const QString jeden = hasKey ? QString() : QStringLiteral(" ROWS 1");
        switch (shape[0]) {
        case 'I':
            return sets.isEmpty()
                       ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, sets.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        case 'U':
            return QStringLiteral("UPDATE %1 SET %2 WHERE %3%4")
                .arg(table, sets.join(QStringLiteral(", ")), where.join(and_), jeden);
        default:
            return QStringLiteral("DELETE FROM %1 WHERE %2%3").arg(table, where.join(and_), jeden);
        }
    }
};

TKvnDataSetProvider::TKvnDataSetProvider(std::unique_ptr<TKvnSqlQuery> query, QObject* parent)
    : QObject(parent), m_query(std::move(query)) {
    if (!m_query)
        throw EKvnError(QStringLiteral("Dostawca danych wymaga zapytania"));
    m_kvnFields.DisableFields = &m_disableFields;
    m_kvnFields.KvnDataSetCustomState = &m_customState;
}

TKvnDataSetProvider::~TKvnDataSetProvider() = default;

void TKvnDataSetProvider::PrepareQuery(const QVariant& request) {
    const QVariantList elements = request.toList();
    if (elements.isEmpty())
        throw EKvnError(QStringLiteral("Dostawca danych nie otrzymał polecenia SQL"));
    m_query->SQL = Lines(elements.at(0));
    m_query->Params =
        elements.size() > 1 && !elements.at(1).isNull() ? elements.at(1).toList() : QVariantList();
}

void TKvnDataSetProvider::StoreCalcRequest(const QVariantList& request) {
    FCalculateFields = false;
    if (!OnProviderCalcFields || request.size() <= 3)
        return;
    FKvnKeyCalcFields = request.at(2).toString();
    FKvnFieldsDef = request.at(3).toList();
    FKvnRemoteCalcCount = request.size() > 4 ? request.at(4).toInt() : 0;
    FKvnDisableFields = request.size() > 5 ? request.at(5).toString() : QString();
    FKvnDataSetCustomState = request.size() > 6 ? request.at(6).toString() : QString();
    FCalculateFields = true;
}

QVariant TKvnDataSetProvider::GetRecords(QVariant ownerData, KvnFieldDefs& defs,
                                         const std::function<KvnRowLoader()>& beginLoad,
                                         const std::function<KvnDataSet&()>& packet) {
    if (BeforeGetRecords) {
        BeforeGetRecords(*this, ownerData);
    } else {
        StoreCalcRequest(ownerData.toList());
        PrepareQuery(ownerData);
    }
    FbStatement& statement = m_query->PreparedStatement();
    statement.Execute(m_query->OpenTransaction());
    LoadRows(statement, defs, beginLoad);
    QVariant answer;
    if (OnGetData)
        OnGetData(*this, packet());
    else if (FCalculateFields)
        CalculatePacket(packet());
    if (AfterGetRecords)
        AfterGetRecords(*this, answer);
    else if (FCalculateFields)
        answer = FKvnDataSetData.VariantData();
    return answer;
}

void TKvnDataSetProvider::LoadRows(FbStatement& statement, KvnFieldDefs& defs,
                                   const std::function<KvnRowLoader()>& beginLoad) {
    const std::vector<FbColumn>& columns = statement.Columns();
    if (!SameColumns(columns, m_loadedColumns)) {
        defs.Clear();
        m_sources.clear();
        ++m_sourcesVersion;
        for (const FbColumn& column : columns) {
            QString name = column.alias;
            for (int n = 1; defs.IndexOf(name) >= 0; ++n)
                name = column.alias + u'_' + QString::number(n);
            defs.Add(name, FieldTypeOf(column), SizeOf(column));
            m_sources.insert(name.toUpper(),
                             Source{column.relation.trimmed().toUpper(), column.name.trimmed().toUpper()});
        }
        m_loadedColumns = columns;
        m_loadedDefs = defs;
    } else if (!(defs == m_loadedDefs)) {
        defs = m_loadedDefs;
    }
    std::vector<LoadPlan> plan;
    plan.reserve(columns.size());
    for (const FbColumn& column : columns)
        plan.push_back(
            LoadPlan{column.type, column.decimals, (column.charset & 0xFF) == FbColumn::OctetsCharset});
    KvnRowLoader loader = beginLoad();
    const FbMessage& row = statement.Row();
    const auto count = unsigned(columns.size());
    while (statement.Fetch()) {
        loader.AppendRow();
        for (unsigned i = 0; i < count; ++i)
            if (!row.IsNull(i))
                LoadValue(statement, int(i), plan[i], loader);
    }
}

// Straight from the fetched row into the typed column: no QVariant but for blobs and rare types.
void TKvnDataSetProvider::LoadValue(const FbStatement& statement, int i, const LoadPlan& plan,
                                    KvnRowLoader& loader) {
    const FbMessage& row = statement.Row();
    const auto at = unsigned(i);
    switch (plan.type) {
    case FbColumn::Type::SmallInt:
    case FbColumn::Type::Integer:
    case FbColumn::Type::BigInt:
        loader.SetInteger(i, row.Integer(at));
        return;
    case FbColumn::Type::Numeric:
        loader.SetScaled(i, row.Integer(at), plan.decimals);
        return;
    case FbColumn::Type::Float:
    case FbColumn::Type::Double:
        loader.SetFloat(i, row.Float(at));
        return;
    case FbColumn::Type::Char:
    case FbColumn::Type::VarChar:
        if (plan.octets)
            loader.SetValue(i, statement.Value(i));
        else
            loader.SetUtf8(i, row.Text(at));
        return;
    case FbColumn::Type::TextBlob:
        loader.ShareUtf8(i, statement.TextBlobUtf8(i));
        return;
    case FbColumn::Type::Timestamp:
        loader.SetDateTime(i, QDate::fromJulianDay(row.JulianDay(at)),
                           QTime::fromMSecsSinceStartOfDay(row.Milliseconds(at)));
        return;
    case FbColumn::Type::Date:
        loader.SetDate(i, QDate::fromJulianDay(row.JulianDay(at)));
        return;
    case FbColumn::Type::Time:
        loader.SetTime(i, QTime::fromMSecsSinceStartOfDay(row.Milliseconds(at)));
        return;
    case FbColumn::Type::Boolean:
        loader.SetBoolean(i, row.Boolean(at));
        return;
    case FbColumn::Type::Blob:
        loader.SetBytes(i, statement.Value(i).toByteArray());
        return;
    default:
        loader.SetValue(i, statement.Value(i));
        return;
    }
}

void TKvnDataSetProvider::CalculatePacket(KvnDataSet& packet) {
    m_kvnFields.SetVariantDef(FKvnFieldsDef, &packet);
    m_disableFields = FKvnDisableFields.split(u'\n', Qt::SkipEmptyParts);
    m_customState.SetParamText(FKvnDataSetCustomState);
    FKvnDataSetData.ClearData();
    if (OnBeforeProviderCalcFields)
        OnBeforeProviderCalcFields(*this);
    for (int done = 0; !packet.Eof() && (FKvnRemoteCalcCount < 0 || done < FKvnRemoteCalcCount); ++done) {
        m_kvnFields.DataToKvnFields();
        OnProviderCalcFields(m_kvnFields);
        FKvnDataSetData.SetRecordValue(JoinFieldValues(FKvnKeyCalcFields, packet),
                                       m_kvnFields.CalcVariantData());
        packet.Next();
    }
}

QVariant TKvnDataSetProvider::Execute(QVariant ownerData) {
    if (BeforeExecute)
        BeforeExecute(*this, ownerData);
    else
        PrepareQuery(ownerData);
    m_query->ExecSQL();
    return {};
}

void TKvnDataSetProvider::SetUpMirror(const QVariantList& input) {
    m_kvnFields.SetVariantDef(input.value(1).toList(), nullptr);
    m_kvnFields.SetAllVariantData(input.value(2).toList());
    m_disableFields = input.value(3).toString().split(u'\n', Qt::SkipEmptyParts);
    m_customState.SetParamText(input.value(4).toString());
}

QVariant TKvnDataSetProvider::DataRequestCall(const QVariant& input) {
    const QVariantList elements = input.toList();
    const int code = elements.isEmpty() ? -1 : elements.front().toInt();
    if (code == 0) {
        if (!OnProviderCalcFields)
            throw EKvnError(QStringLiteral("Brak obslugi pól kalkulacyjnych dla KvnProvider-a :") +
                            objectName());
        SetUpMirror(elements);
        if (OnBeforeProviderCalcFields)
            OnBeforeProviderCalcFields(*this);
        OnProviderCalcFields(m_kvnFields);
        return m_kvnFields.CalcVariantData();
    }
    if (code > 9) {
        QString error;
        TKvnDataSetTestResult result = kvntrOK;
        if (OnKvnDataSetDataTest) {
            SetUpMirror(elements);
            OnKvnDataSetDataTest(m_kvnFields, TKvnDataSetTestMode(code - 10), error, result);
        }
        return QVariantList{error, int(result)};
    }
    return 1;
}

QString TKvnDataSetProvider::ColumnRelation(const QString& fieldName) const {
    return m_sources.value(fieldName.toUpper()).relation;
}

QString TKvnDataSetProvider::ColumnBaseName(const QString& fieldName) const {
    return m_sources.value(fieldName.toUpper()).name;
}

FbStatement& TKvnDataSetProvider::Statement(const QString& sql) {
    if (m_statementGeneration != m_query->SqlConnection().Generation()) {
        m_statements.clear();
        m_statementGeneration = m_query->SqlConnection().Generation();
    }
    auto found = m_statements.find(sql);
    if (found != m_statements.end() && found->second->IsStale()) {
        m_statements.erase(found);
        found = m_statements.end();
    }
    if (found == m_statements.end())
        found = m_statements
                    .emplace(sql, std::make_unique<FbStatement>(m_query->SqlConnection().Connection(), sql,
                                                                m_query->OpenTransaction()))
                    .first;
    return *found->second;
}

void TKvnDataSetProvider::Resolve(Resolved& target, const KvnDataSet& delta, const QString& tableName,
                                  const QString& table) {
    TKvnSqlConnection& connection = m_query->SqlConnection();
    target.tableName = tableName;
    target.delta = &delta;
    target.sourcesVersion = m_sourcesVersion;
    target.table = table;
    if (!m_primaryKeys.contains(table))
        m_primaryKeys.insert(table,
                             connection.Connection().PrimaryKeyColumns(table, connection.OpenTransaction()));
    const QStringList keys = m_primaryKeys.value(table);
    target.keyedTable = !keys.isEmpty();
    for (KvnField* field : delta.Fields()) {
        if (field->FieldKind() != KvnFieldKind::Data)
            continue;
        target.fields.emplace_back(field, field->FieldName());
        const auto source = m_sources.constFind(field->FieldName().toUpper());
        QString name = field->FieldName().toUpper();
        if (source != m_sources.constEnd()) {
            // Columns of other tables of a join, and expressions, are not this table's.
            if (source->relation != table || source->name.isEmpty())
                continue;
            name = source->name;
        }
        const bool key = keys.contains(name);
        target.hasKey = target.hasKey || key;
        target.columns.push_back(Resolved::Column{field, name, key});
    }
}

int TKvnDataSetProvider::ApplyUpdates(KvnDataSet& delta, const QString& tableName, int maxErrors) {
    const std::vector<KvnDataSet::Change> changes = delta.Changes();
    if (changes.empty())
        return 0;
    const QString table = tableName.trimmed().toUpper();
    if (table.isEmpty())
        throw EKvnError(QStringLiteral("Nie wiadomo, do której tabeli zapisać zmiany zbioru danych"));
    TKvnSqlConnection& connection = m_query->SqlConnection();
    if (!connection.IsOpen())
        throw EKvnError(QStringLiteral("Brak połączenia z bazą danych"));
    const bool ownTransaction = !connection.InTransaction();
    if (ownTransaction)
        connection.StartTransaction();
    auto rollback = qScopeGuard([&] {
        if (ownTransaction)
            connection.Rollback();
    });

    if (!m_resolved || !m_resolved->Fits(tableName, delta, m_sourcesVersion)) {
        m_resolved = std::make_unique<Resolved>();
        Resolve(*m_resolved, delta, tableName, table);
    }
    Resolved& target = *m_resolved;

    int errors = 0;
    std::vector<qint64> written;
    for (const KvnDataSet::Change& change : changes) {
        if (ApplyOne(delta, change.Row, int(change.Status), target)) {
            written.push_back(change.Row);
            continue;
        }
        ++errors;
        if (maxErrors >= 0 && errors > maxErrors)
            break;
    }
    rollback.dismiss();
    bool kept = true;
    if (ownTransaction) {
        kept = errors == 0;
        if (kept)
            connection.Commit();
        else
            connection.Rollback();
    } else {
        // A reported error rolls the whole unit back: what was written goes with it, so the
        // changes stay in the log to be applied again instead of being taken as saved.
        kept = TransactionErrorText().isEmpty();
    }
    if (kept)
        for (const qint64 row : written)
            delta.AcceptChange(row);
    return errors;
}

bool TKvnDataSetProvider::ApplyOne(KvnDataSet& delta, qint64 row, int status, Resolved& target) {
    const auto kind = KvnUpdateStatus(status);
    QVariantList params;
    params.reserve(qsizetype(target.columns.size()));
    // Which columns the change touched, asked once: the SET list and the WHERE both need it.
    std::vector<bool> modified(target.columns.size(), false);
    if (kind == KvnUpdateStatus::Inserted || kind == KvnUpdateStatus::Modified)
        for (size_t i = 0; i < target.columns.size(); ++i)
            modified[i] = delta.ChangeFieldModified(row, *target.columns[i].field);
    // The statement's shape: per column whether it is set ('S'), compared ('E') or tested for
    // null ('N') in the WHERE. Rows of one shape share one text, built once for the run.
    const size_t count = target.columns.size();
    QByteArray shape(qsizetype(1 + 2 * count), '-');
    const auto addWhere = [&] {
        for (size_t i = 0; i < count; ++i) {
            const Resolved::Column& column = target.columns[i];
            const bool changed = kind == KvnUpdateStatus::Modified && modified[i];
            const bool use = target.hasKey ? column.key || (changed && Comparable(*column.field))
                                           : Comparable(*column.field);
            if (!use)
                continue;
            const QVariant old = ForStatement(*column.field, delta.ChangeOldValue(row, *column.field, true));
            shape[qsizetype(1 + count + i)] = old.isNull() ? 'N' : 'E';
            if (!old.isNull())
                params << old;
        }
    };
    const auto addSet = [&] {
        bool any = false;
        for (size_t i = 0; i < count; ++i) {
            if (!modified[i])
                continue;
            shape[qsizetype(1 + i)] = 'S';
            params << ForStatement(*target.columns[i].field,
                                   delta.ChangeValue(row, *target.columns[i].field, true));
            any = true;
        }
        return any;
    };
    KvnUpdateKind updateKind = KvnUpdateKind::Modify;
    if (kind == KvnUpdateStatus::Inserted) {
        updateKind = KvnUpdateKind::Insert;
        shape[0] = 'I';
        addSet();
    } else if (kind == KvnUpdateStatus::Modified) {
        shape[0] = 'U';
        if (!addSet()) {
            delta.AcceptChange(row);
            return true;
        }
        addWhere();
    } else if (kind == KvnUpdateStatus::Deleted) {
        updateKind = KvnUpdateKind::Delete;
        shape[0] = 'D';
        addWhere();
    } else {
        return true;
    }
    QString& sql = target.texts[shape];
    if (sql.isEmpty())
        sql = target.Text(shape);

    // The handlers see the database's own error (an FbError with its ISC code), so that they
    // can tell a duplicate key from any other refusal.
    std::exception_ptr failure;
    try {
        FbStatement& statement = Statement(sql);
        statement.ClearParams();
        for (qsizetype i = 0; i < params.size(); ++i)
            statement.SetParam(int(i), params.at(i));
        statement.Execute(m_query->OpenTransaction());
        if ((kind == KvnUpdateStatus::Inserted && target.keyedTable) || statement.RowsAffected() > 0)
            return true;
        failure = std::make_exception_ptr(EKvnError(
            QStringLiteral("Rekord tabeli %1 został zmieniony lub usunięty przez innego użytkownika")
                .arg(target.table)));
    } catch (const EKvnError&) {
        failure = std::current_exception();
    } catch (const std::exception& error) {
        failure = std::make_exception_ptr(EKvnError(QString::fromUtf8(error.what())));
    }
    KvnReconcileAction action = KvnReconcileAction::Skip;
    try {
        std::rethrow_exception(failure);
    } catch (const EKvnError& error) {
        action = delta.ReconcileError(error, updateKind);
    }
    if (action == KvnReconcileAction::Cancel)
        delta.RevertChange(row);
    else if (action == KvnReconcileAction::Abort)
        std::rethrow_exception(failure);
    return false;
}
