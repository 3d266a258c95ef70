#pragma once

#include "framework/program/KvnParamList.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnFieldDataLink.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

// A small table kept as delimited text lines, one line per record: in a memo column of another
// dataset (the whole column, or one section of the parameter text in it) or in a text the module
// loads and saves itself. A line holds the values of the data fields in field order, trimmed,
// with DelimiterChar between every two values; a value may not contain the delimiter.
// Every post and delete is written back into the column while the column's dataset is edited.
class TKvnMemoFileDataSet : public KvnDataSet {
    Q_OBJECT

public:
    explicit TKvnMemoFileDataSet(QObject* parent = nullptr);
    ~TKvnMemoFileDataSet() override;

    KvnDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(KvnDataSource* dataSource);
    const QString& DataField() const { return m_dataField; }
    void SetDataField(const QString& dataField);
    // The field whose values must be unique; empty for none.
    const QString& KeyField() const { return m_keyField; }
    void SetKeyField(const QString& fieldName) { m_keyField = fieldName; }
    QChar DelimiterChar() const { return m_delimiter; }
    void SetDelimiterChar(QChar delimiter) { m_delimiter = delimiter; }
    // Empty: the whole column.
    const QString& SectionName() const { return m_sectionName; }
    void SetSectionName(const QString& sectionName) { m_sectionName = sectionName; }

    KvnFieldDataLink& FieldDataLink() const { return *m_link; }
    bool WritingData() const { return m_writingData; }
    void SetWritingData(bool writing) { m_writingData = writing; }
    bool LoadingData() const { return m_loadingData; }
    TKvnParamList& MemoData() { return m_memoData; }

    void LoadFromStrings(const QStringList& lines);
    void LoadFromString(const QString& text);
    QStringList SaveToStrings();
    // Every line followed by a line break.
    QString SaveToString();

    // The link's data-change step (reading the column), its update step (writing the column,
    // also after every post and delete) and its active-change step.
    void ReadData();
    void WriteData();
    void ActiveChange();

    // The first stored line whose value number fieldNumber (from 0, not trimmed) is fieldValue.
    QString RecordForField(int fieldNumber, const QString& fieldValue);
    QString ValueFromRecord(int fieldNumber, const QString& record) const;

    // After a record was inserted, edited or is about to be deleted.
    Event OnDataChange;

protected:
    void DoAfterOpen() override;
    void DoBeforeInsert() override;
    void DoAfterInsert() override;
    void DoAfterEdit() override;
    void DoBeforePost() override;
    void DoAfterPost() override;
    void DoBeforeDelete() override;
    void DoAfterDelete() override;

private:
    bool Silent() const { return m_readingData || m_writingData; }
    KvnDataSet* SourceDataSet() const;
    KvnField* SourceField() const;
    QStringList StoredLines();
    QString RecordLine() const;
    void FillRecord(const QString& line);
    void ChangeNotice();
    void CheckDelimiter() const;
    void CheckKey() const;
    void RememberKey();
    void ForgetKey();
    QString CurrentKeyValue() const;

    QPointer<KvnDataSource> m_dataSource;
    QString m_dataField;
    QString m_keyField;
    QChar m_delimiter = u';';
    QString m_sectionName;
    std::unique_ptr<KvnFieldDataLink> m_link;
    TKvnParamList m_memoData;
    bool m_writingData = false;
    bool m_loadingData = false;
    bool m_dataChanging = false;
    bool m_readingData = false;
    // Lines key value=R<record number> as of the last load or post of that key.
    QStringList m_keyList;
};
