#pragma once

#include "framework/dataset/KvnDataSetData.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnFields.h"
#include "framework/dataset/KvnRecordFields.h"
#include "framework/program/KvnParamList.h"
#include "platform/data/KvnDataSet.h"

#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>

// When 8-bit text is translated between the stored code-page-852 carriers and Polish letters.
enum TKvnTranslateMode { kvntrNone, kvntrDOS852, kvntrAlways };
// Where calculated fields are computed (see KvnCalcMode).
enum TKvnCalcMode { kvncmStandard, kvncmOnDataSet, kvncmOnProvider, kvncmOnBoth };

// The dataset of every data module: fed by a provider from an SQL query, it fills the audit
// columns on post, runs the module's data test before edit, post and delete, computes
// calculated fields on a field mirror with a cache by record key, translates Polish letters of
// "DOS" databases, filters by value combinations, sorts by name, and runs SQL in one call.
//
// The engine's events (BeforeOpen, BeforePost, OnCalcFields, ...) are the module's handlers:
// the dataset calls them from its own hooks at the points its behaviour needs.
class TKvnClientDataSet : public KvnDataSet, public KvnRecordFields {
    Q_OBJECT

public:
    using OwnerDataEvent = std::function<void(TKvnClientDataSet& sender, QVariant& ownerData)>;

    explicit TKvnClientDataSet(QObject* parent = nullptr);
    ~TKvnClientDataSet() override;

    TKvnDataSetProvider* Provider() const { return m_provider; }
    void SetProvider(TKvnDataSetProvider* provider) { m_provider = provider; }

    // --- Properties -----------------------------------------------------------------------------

    TKvnTranslateMode KvnTranslateMode = kvntrDOS852;
    TKvnCalcMode KvnCalcMode = kvncmOnBoth;
    QString KvnKeyCalcFields;
    int KvnRemoteCalcCount = 0;
    bool KvnDeleteToLog = true;
    QStringList& KvnCalcDependency() { return m_calcDependency; }
    void SetKvnCalcDependency(const QStringList& lines) { m_calcDependency = lines; }
    QStringList& KvnDisableFields() { return m_disableFields; }
    void SetKvnDisableFields(const QStringList& lines) { m_disableFields = lines; }
    QStringList& KvnDictionaryList() { return m_dictionaryList; }
    void SetKvnDictionaryList(const QStringList& lines) { m_dictionaryList = lines; }
    TKvnParamList& KvnDataSetCustomState() { return m_customState; }
    void SetKvnDataSetCustomState(const TKvnParamList& state) { m_customState = state; }
    TOnKvnDataSetDataTest OnKvnDataSetDataTest;
    QString WhoCreatedFieldName = QStringLiteral("UTWORZYL");
    QString WhenCreatedFieldName = QStringLiteral("UTWORZONO");
    QString WhoModifiedFieldName = QStringLiteral("ZMIENIAL");
    QString WhenModifiedFieldName = QStringLiteral("ZMIENIANO");
    bool SaveUserDataOnChanges = true;
    bool SavePostDataToLog = false;
    QString PostDataLogKey;
    QString SaveLogWithout;
    // Secrets kept out of the change history and out of the audit row of a deleted record alike
    // (names separated by ";", any case).
    QString NeverLogged;
    QString SectionNotToShow;

    // The module's handlers of the provider exchange.
    OwnerDataEvent BeforeGetRecords, AfterGetRecords, BeforeExecute, AfterExecute;

    // --- State ----------------------------------------------------------------------------------

    TKvnFields& KvnFields() { return m_kvnFields; }
    int KvnCalcDisableCount() const { return m_calcDisableCount; }
    bool KvnWhileOpening() const { return m_whileOpening; }
    // Browse or edit: the calculation uses it, as the engine is in its calculation state then.
    ::KvnDataSetState KvnDataSetState() const { return m_kvnState; }
    using KvnDataSet::ReconcileError;
    bool ReconcileError() const { return m_reconcileError; }
    const QString& TableName() const { return m_tableName; }
    bool KvnIsSort() const { return m_isSort; }
    const QString& KvnSortFieldName() const { return m_sortFieldName; }
    const QString& KvnSortFields() const { return m_sortFields; }
    const QString& KvnSortOrder() const { return m_sortOrder; }
    bool KvnIsFilter() const { return m_isFilter; }
    const QString& KvnFilterDataFields() const { return m_filterDataFields; }
    const QString& KvnFilterFieldName() const { return m_filterFieldName; }
    const QString& KvnFilterDesc() const { return m_filterDesc; }
    const QStringList& KvnFilterValues() const { return m_filterValues; }
    const QString& KvnFilterData() const { return m_filterData; }
    const QStringList& QuerySQL() const { return m_querySQL; }
    QDateTime LastLogTime;

    // --- Operations -----------------------------------------------------------------------------

    bool FieldExists(const QString& sFieldName) const;
    // Every provider of this system is in-process.
    bool KvnIsRemote() const { return false; }
    void KvnProviderCalc(TKvnFields& AFields);
    void KvnDataTest(TKvnDataSetTestMode mode);
    void KvnCalculateDisable(const QString& APole);
    void KvnCalculateEnable(const QString& APole);
    bool CanCalculate(const QString& /*APole*/) const { return true; }
    void ClearCalcData() { m_cache.ClearData(); }

    // Runs the lines: a statement whose text begins with SELECT is opened, anything else is
    // executed. Values bind to the parameters by position. The named result field, or nullptr.
    KvnField* QuickExecSQL(const QStringList& sql, const QVariantList& params = {},
                           const QString& ResultField = {});
    // Each line of values is the text of the parameter at its position.
    KvnField* QuickExecSQLToStrings(const QStringList& sql, const QStringList& values,
                                    const QString& ResultField = {});

    void KvnSort(const QString& ASortFieldName, const QString& ASortFields, const QString& AOrder);
    void KvnUnSort();

    // The combination key of the current record over the ';'-separated fields.
    QString KvnFilterKey(const QString& AFilterFields) const;
    void KvnCreateFilterData(KvnField* AField, const QString& AFilterFields, QStringList& values);
    void KvnApplyFilter(const QString& AFilterFields, const QStringList& AFilterValues,
                        const QString& AFilterData, const QString& AFilterFieldName,
                        const QString& AFilterDesc);
    void KvnCloseFilter();

    void SetVisible(const QString& ANames);
    void SetFieldProperties(KvnField* AField, const QString& AName, const QString& AFieldName,
                            KvnFieldKind AFieldKind, const QString& ADisplayLabel, int ASize);
    KvnField* SetFields(std::unique_ptr<KvnField> AField, const QString& AName, const QString& ADisplayLabel,
                        int Size, KvnFieldKind AFieldKind);

    // --- KvnRecordFields: the record for the SQL builders ---------------------------------------

    int FieldCount() const override { return KvnDataSet::FieldCount(); }
    int FieldIndex(const QString& name) const override;
    QString FieldName(int index) const override;
    TKvnFieldKind FieldKind(int index) const override;
    bool IsDataField(int index) const override;
    QVariant FieldData(int index) const override;
    // A long text (a memo) as the UTF-8 bytes it is stored in.
    QVariant StatementData(int index) const override;

protected:
    void DoBeforeOpen() override;
    void DoBeforeInsert() override;
    void DoBeforeEdit() override;
    void DoBeforePost() override;
    void DoAfterPost() override;
    void DoBeforeCancel() override;
    void DoAfterCancel() override;
    void DoBeforeDelete() override;
    void DoOnCalcFields() override;
    void DoFilterRecord(bool& accept) override;
    void DoReconcileError(const EKvnError& error, KvnUpdateKind kind, KvnReconcileAction& action) override;
    // The mirror holds the fields and has taken their validate handlers over; it gives them back
    // before a field goes and is built again at the next opening.
    void FieldsLeaving() override { m_kvnFields.ClearFields(); }
    void OpenData() override;
    void RefreshData() override;
    int ApplyChanges(int maxErrors) override;
    bool TranslatesText() const override;
    void TranslateText(QChar* text, qsizetype length, bool toOem) const override;

private:
    void CheckProvider() const;
    QVariant FetchRequest();
    void FetchRows();
    void Run(bool query);
    void FillAuditColumns();
    void CalculateRecord();
    bool WantsMirror() const;
    void HookDictionaries();
    void FieldValidated(KvnField& field);

    QPointer<TKvnDataSetProvider> m_provider;
    TKvnFields m_kvnFields;
    TKvnDataSetData m_cache;
    QStringList m_calcDependency;
    QStringList m_disableFields;
    QStringList m_dictionaryList;
    TKvnParamList m_customState;
    QVariantList m_sql;
    QVariant m_parameters;
    QStringList m_querySQL;
    QString m_tableName;
    int m_calcDisableCount = 0;
    bool m_whileOpening = false;
    ::KvnDataSetState m_kvnState = ::KvnDataSetState::Browse;
    bool m_reconcileError = false;
    bool m_dictionariesHooked = false;

    bool m_isSort = false;
    QString m_sortFieldName;
    QString m_sortFields;
    QString m_sortOrder;

    bool m_isFilter = false;
    bool m_previousFiltered = false;
    QString m_filterDataFields;
    QString m_filterFieldName;
    QString m_filterDesc;
    QStringList m_filterValues;
    QString m_filterData;
    QStringList m_filterKeys;
};
