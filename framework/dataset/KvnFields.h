#pragma once

#include "platform/data/KvnDataTypes.h"
#include "platform/data/KvnField.h"
#include "platform/data/KvnNameIndex.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class KvnDataSet;
class TKvnFields;
class TKvnParamList;

// The moment of a data test and the module's answer to it.
enum TKvnDataSetTestMode { kvntmBeforeEdit, kvntmBeforePost, kvntmBeforeDelete };
enum TKvnDataSetTestResult { kvntrOK, kvntrConfirm, kvntrAbort };

// The module's data test: it reads the mirror and answers OK, a question (AError is asked) or a
// refusal (AError is raised).
using TOnKvnDataSetDataTest = std::function<void(TKvnFields& KvnFields, TKvnDataSetTestMode mode,
                                                 QString& AError, TKvnDataSetTestResult& result)>;

// One field of the mirror: a value the module's routines read and write without touching the
// dataset, and whether the dataset's field changed since the last calculation.
class TKvnField {
public:
    TKvnField(const QString& fieldName, KvnFieldKind kind, KvnField* field);

    QVariant FValue;
    bool Changed = false;
    KvnField* Field = nullptr;
    QString FieldName;
    KvnFieldKind FieldKind = KvnFieldKind::Data;
    // The bound field's own validate handler, kept while the mirror has taken the event over.
    KvnField::FieldEvent OnValidate;

    // A value that does not convert (null included) reads as empty, 0 or false, never an error.
    QString AsString() const;
    void SetAsString(const QString& value) { FValue = value; }
    int AsInteger() const;
    void SetAsInteger(int value) { FValue = value; }
    double AsFloat() const;
    void SetAsFloat(double value) { FValue = value; }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value) { FValue = value; }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { FValue = value; }
    QVariant AsVariant() const { return FValue; }
    void SetAsVariant(const QVariant& value) { FValue = value; }
    bool IsNull() const { return FValue.isNull(); }
};

// The mirror of a dataset's fields on which the modules compute calculated fields and run their
// data tests; filled from a record, from the values a provider receives, or from definitions.
class TKvnFields {
public:
    TKvnFields() = default;
    ~TKvnFields();
    TKvnFields(const TKvnFields&) = delete;
    TKvnFields& operator=(const TKvnFields&) = delete;

    // The owner's lists, shared (not owned).
    QStringList* KvnCalcDependency = nullptr;
    QStringList* DisableFields = nullptr;
    TKvnParamList* KvnDataSetCustomState = nullptr;

    int Count() const { return int(m_fields.size()); }
    int CalcFieldsCount() const { return m_calcFieldsCount; }

    void CreateFields(KvnDataSet& DataSet, const KvnField::FieldEvent& AOnValidate);
    void ClearFields();
    // Raises "Brak pola " + name.
    TKvnField& FieldByName(const QString& name) const;
    TKvnField* FindField(const QString& name) const;
    TKvnField* RField(int index) const;
    bool CanCalculate(const QString& APole) const;

    QVariantList GetVariantDef() const;
    void SetVariantDef(const QVariantList& value, KvnDataSet* DataSet);
    void DataToKvnFields();
    void DataFromKvnFields();
    void SetAllChanged(bool changed);

    QVariantList CalcVariantData() const;
    void SetCalcVariantData(const QVariantList& values);
    QVariantList AllVariantData() const;
    void SetAllVariantData(const QVariantList& values);

    void WDisableCount(const QString& APole, int ACount);
    int RDisableCount(const QString& APole) const;

private:
    TKvnField& Add(const QString& name, KvnFieldKind kind, KvnField* field);

    std::vector<std::unique_ptr<TKvnField>> m_fields;
    // The mirror let go of by ClearFields, kept with its name index: a dataset reopened on the
    // same columns takes it back instead of building it again.
    std::vector<std::unique_ptr<TKvnField>> m_spare;
    // The modules read the mirror by name for every calculated field of every row.
    KvnNameIndex m_names;
    int m_calcFieldsCount = 0;
};
