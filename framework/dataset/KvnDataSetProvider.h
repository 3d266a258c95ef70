#pragma once

#include "framework/dataset/KvnDataSetData.h"
#include "framework/dataset/KvnFields.h"
#include "framework/program/KvnParamList.h"
#include "platform/data/KvnFieldDefs.h"
#include "platform/firebird/FbColumn.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class FbStatement;
class KvnDataSet;
class KvnFieldDefs;
class KvnRowLoader;
class TKvnSqlQuery;

// The generic provider between a query of the session's connection and a client dataset: the
// client sends its SQL lines and parameter values with every fetch and execute, so one kind of
// provider serves every dataset. It reads the rows straight into the dataset and resolves the
// dataset's change log into statements inside the session's transaction.
//
// Requests travel as variant lists: a fetch or execute request is [SQL lines, values or null]
// (a fetch with provider-side calculation adds key calc fields, field definitions, remote calc
// count, disabled fields and custom state); a data request starts with its code (0 calculate,
// 10 + test mode for a data test, anything else answered with 1).
class TKvnDataSetProvider : public QObject {
    Q_OBJECT

public:
    using RequestEvent = std::function<void(TKvnDataSetProvider& sender, QVariant& ownerData)>;
    using GetDataEvent = std::function<void(TKvnDataSetProvider& sender, KvnDataSet& packet)>;
    using DataRequest = std::function<QVariant(TKvnDataSetProvider& sender, const QVariant& input)>;
    using NotifyEvent = std::function<void(TKvnDataSetProvider& sender)>;
    using CalcEvent = std::function<void(TKvnFields& KvnFields)>;

    explicit TKvnDataSetProvider(std::unique_ptr<TKvnSqlQuery> query, QObject* parent = nullptr);
    ~TKvnDataSetProvider() override;

    TKvnSqlQuery& DataSet() const { return *m_query; }
    TKvnFields& KvnFields() { return m_kvnFields; }

    // The module's handlers replace the provider's own handling of the same step.
    RequestEvent BeforeGetRecords;
    RequestEvent BeforeExecute;
    RequestEvent AfterGetRecords;
    GetDataEvent OnGetData;
    // Kept for modules; the provider's own data-request handling does not consult it.
    DataRequest DataRequestEvent;
    NotifyEvent OnBeforeProviderCalcFields;
    CalcEvent OnProviderCalcFields;
    TOnKvnDataSetDataTest OnKvnDataSetDataTest;

    // --- What the client dataset calls --------------------------------------------------------

    // Runs the fetch request: defs receive the columns, beginLoad gives the loader the rows go
    // into. Returns the owner data of the answer (the cache data when the provider calculated).
    QVariant GetRecords(QVariant ownerData, KvnFieldDefs& defs,
                        const std::function<KvnRowLoader()>& beginLoad,
                        const std::function<KvnDataSet&()>& packet);
    QVariant Execute(QVariant ownerData);
    QVariant DataRequestCall(const QVariant& input);
    // Resolves the dataset's change log into the table: inserts, updates and deletes of the
    // columns that belong to it, found by its primary key and the original values of the changed
    // columns. Runs in the session's open transaction (or one of its own). A statement that
    // touches no row, or that the database refuses, is a reconcile error of the dataset. Written
    // changes leave the log only when their transaction is not going to be rolled back (no
    // error in the unit's error text, or their own transaction committed). The number of errors.
    int ApplyUpdates(KvnDataSet& delta, const QString& tableName, int maxErrors);

    // Where a column of the last fetch comes from: its table and name there (empty for an
    // expression or a column never fetched).
    QString ColumnRelation(const QString& fieldName) const;
    QString ColumnBaseName(const QString& fieldName) const;

private:
    struct Source {
        QString relation;
        QString name;
    };
    struct Resolved;

    void PrepareQuery(const QVariant& request);
    void StoreCalcRequest(const QVariantList& request);
    void LoadRows(FbStatement& statement, KvnFieldDefs& defs, const std::function<KvnRowLoader()>& beginLoad);
    // What the loader needs of a column, settled once before the rows.
    struct LoadPlan {
        FbColumn::Type type;
        int decimals;
        bool octets;
    };
    static void LoadValue(const FbStatement& statement, int i, const LoadPlan& plan, KvnRowLoader& loader);
    void CalculatePacket(KvnDataSet& packet);
    void SetUpMirror(const QVariantList& input);
    void Resolve(Resolved& target, const KvnDataSet& delta, const QString& tableName, const QString& table);
    bool ApplyOne(KvnDataSet& delta, qint64 row, int status, Resolved& target);
    FbStatement& Statement(const QString& sql);

    std::unique_ptr<TKvnSqlQuery> m_query;
    TKvnFields m_kvnFields;
    QStringList m_disableFields;
    TKvnParamList m_customState;
    TKvnDataSetData FKvnDataSetData;
    QVariantList FKvnFieldsDef;
    QString FKvnKeyCalcFields;
    bool FCalculateFields = false;
    int FKvnRemoteCalcCount = 0;
    QString FKvnDisableFields;
    QString FKvnDataSetCustomState;
    QHash<QString, Source> m_sources; // by upper-cased field name
    // The columns and definitions of the last load: a statement opened again with the same
    // columns leaves the dataset's definitions and the sources as they are.
    std::vector<FbColumn> m_loadedColumns;
    KvnFieldDefs m_loadedDefs;
    std::map<QString, std::unique_ptr<FbStatement>> m_statements;
    QHash<QString, QStringList> m_primaryKeys;
    // The table's columns as the last saving resolved them, with their statements' texts: a record
    // saved again and again (one per asset of a document) resolves them once. Kept while the
    // saved dataset, its fields and the columns' sources stay the same.
    std::unique_ptr<Resolved> m_resolved;
    quint64 m_sourcesVersion = 0;
    int m_statementGeneration = -1;
};
