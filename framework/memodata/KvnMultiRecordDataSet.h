#pragma once

#include "framework/memodata/KvnMultiRecordFields.h"
#include "platform/data/KvnDataSet.h"

#include <QStringList>
#include <functional>

// The detail rows of one key shown as the fields of a single record: each field stands for a
// definition number and its value lives in the detail row whose definition column holds that
// number. Writing the record inserts, updates or deletes the detail rows and applies them.
class TKvnMultiRecordDataSet : public KvnDataSet {
    Q_OBJECT

public:
    // Fills the detail dataset with the rows the statement lines select (no parameters): the
    // client dataset's QuickExecSQL where the detail is one.
    using DetailQueryEvent = std::function<void(KvnDataSet& detail, const QStringList& sql)>;

    explicit TKvnMultiRecordDataSet(QObject* parent = nullptr);
    ~TKvnMultiRecordDataSet() override;

    // Kept for the module.
    KvnDataSet* MasterDataSet() const { return m_master; }
    void SetMasterDataSet(KvnDataSet* master) { m_master = master; }
    KvnDataSet* DetailDataSet() const { return m_detail; }
    void SetDetailDataSet(KvnDataSet* detail) { m_detail = detail; }
    const QString& DetailTableName() const { return m_detailTableName; }
    void SetDetailTableName(const QString& name) { m_detailTableName = name; }
    // ';'-separated integer key columns of the detail table.
    const QString& DetailKeyFields() const { return m_detailKeyFields; }
    void SetDetailKeyFields(const QString& fields) { m_detailKeyFields = fields; }
    // The column holding the definition number.
    const QString& DetailDefField() const { return m_detailDefField; }
    void SetDetailDefField(const QString& field) { m_detailDefField = field; }
    DetailQueryEvent DetailQuery;

    TKvnMultiRecordFields& KvnMultiRecordFields() { return m_fields; }
    // ';'-separated key values of the open record.
    const QString& DetailKeyValue() const { return m_detailKeyValue; }
    bool IsOpened() const { return m_isOpened; }
    void SetIsOpened(bool on);
    bool ReadingData() const { return m_readingData; }
    void SetReadingData(bool on);
    bool WritingData() const { return m_writingData; }
    void SetWritingData(bool on);

    // One field per definition; the dataset is left open, empty, without a change log.
    void CreateFields();
    void DeleteFields();
    bool IsDefinition() const;
    bool IsDetailData() const;
    void SaveDataToDef() { m_fields.ToValue(); }
    void LoadDataFromDef() { m_fields.FromValue(); }

    void OpenMultiRecord(const QList<int>& keyValues, bool withInit);
    void OpenMultiRecord(const QString& detailKeyValue, bool withInit);
    void WriteMultiRecord();
    void DeleteMultiRecord();
    void CloseMultiRecord();

protected:
    void DoBeforeEdit() override;
    void DoAfterEdit() override;
    void DoBeforePost() override;

private:
    QString DetailCondition() const;
    void ApplyDetail();
    bool LocateDefinition(int definition);
    void AppendDetailRow(int definition);

    KvnDataSet* m_master = nullptr;
    KvnDataSet* m_detail = nullptr;
    QString m_detailTableName;
    QString m_detailKeyFields;
    QString m_detailDefField;
    TKvnMultiRecordFields m_fields;
    QString m_detailKeyValue;
    bool m_isOpened = false;
    bool m_readingData = false;
    bool m_writingData = false;
};
