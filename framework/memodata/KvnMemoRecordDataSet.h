#pragma once

#include "framework/memodata/KvnMemoRecordFields.h"
#include "framework/program/KvnParamList.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnFieldDataLink.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

// A memo column holding a parameter text, shown as a one-record dataset with typed fields that
// ordinary data-aware controls edit. Every field is bound to a section and key of the text
// (see TKvnMemoRecordField); a change of a field is written through into the column at once.
// The record follows the current row of the column's dataset and closes when it closes.
// Without a data source the text comes and goes through RecordData.
class TKvnMemoRecordDataSet : public KvnDataSet {
    Q_OBJECT

public:
    using GetTextEvent = KvnField::GetTextEvent;

    explicit TKvnMemoRecordDataSet(QObject* parent = nullptr);
    ~TKvnMemoRecordDataSet() override;

    KvnDataSource* DataSource() const { return m_dataSource; }
    void SetDataSource(KvnDataSource* dataSource);
    const QString& DataField() const { return m_dataField; }
    void SetDataField(const QString& dataField);
    const QStringList& KvnMemoStructure() const { return m_structure; }
    void SetKvnMemoStructure(const QStringList& lines) { m_structure = lines; }
    // Lines field name = dictionary section: the field shows the description of its code.
    const QStringList& KvnDictionaryList() const { return m_dictionaryList; }
    void SetKvnDictionaryList(const QStringList& lines) { m_dictionaryList = lines; }

    KvnFieldDataLink& FieldDataLink() const { return *m_link; }
    TKvnMemoRecordFields& KvnRecordFields() { return m_recordFields; }
    const TKvnMemoRecordFields& KvnRecordFields() const { return m_recordFields; }
    TKvnParamList& MemoData() { return m_memoData; }
    const QString& Group() const { return m_group; }
    void SetGroup(const QString& group) { m_group = group; }

    // Reading gives the text with every bound field written into it (entries that no field
    // binds are kept); writing reads every bound field from the given text.
    QString RecordData();
    void SetRecordData(const QString& text);

    // Fields from the structure lines: one per line, "x" + field name as component name; every
    // field shows its text through getText and, when given, calls fieldChange after each change.
    void KvnCreateFieldStructure(const GetTextEvent& getText, const KvnField::FieldEvent& fieldChange);
    void KvnClearFieldStructure();
    void KvnCreateRecordFields();
    // The field's value is also read where records of an earlier layout kept it (see
    // TKvnMemoRecordField); held across rebuilds of the structure.
    void KvnSetFormerPlace(const QString& fieldName, const QString& section, const QString& key);
    // The field bound to the section and key (the group takes no part), or nullptr.
    KvnField* FieldByIdent(const QString& section, const QString& ident) const;
    void KvnSetOnChangeEvent(KvnField& field, const KvnField::FieldEvent& event);
    QString KvnOldValue(const KvnField& field) const;

    void LinkToField();
    void ReadDataFields();
    void WriteDataFields();
    void ClearDataFields();
    // After the column's dataset was opened from outside.
    void ExternalOpen();

protected:
    void DoBeforeEdit() override;

private:
    KvnDataSet* SourceDataSet() const;
    KvnField* SourceField() const;
    bool Translates() const;
    bool HasFields() const { return FieldCount() > 0; }
    bool IsPlaceholder() const;
    void OpenOneRecord();
    void ParseColumn();
    void ReadBoundFields();
    void WriteBoundFields();
    bool InSync() const;
    void RememberSync(const QString& text);
    void ForgetSync();

    void ActiveChange();
    void EditingChange();
    void DataChange();
    void UpdateData();
    void FieldChange(KvnField& field);
    void DictionaryText(KvnField& field, QString& text, bool displayText) const;

    QPointer<KvnDataSource> m_dataSource;
    QString m_dataField;
    QStringList m_structure;
    QStringList m_dictionaryList;
    struct FormerPlace {
        QString field;
        QString section;
        QString key;
    };
    std::vector<FormerPlace> m_formerPlaces;
    std::unique_ptr<KvnFieldDataLink> m_link;
    TKvnMemoRecordFields m_recordFields;
    TKvnParamList m_memoData;
    QString m_group;
    bool m_writingData = false;
    bool m_readingData = false;
    // The column text the bound fields were last read from or written into, with their values
    // then: while both still hold, reading or writing the column again would change nothing.
    bool m_synced = false;
    bool m_syncedTranslate = false;
    QString m_syncedText;
    QString m_syncedGroup;
    std::vector<QVariant> m_syncedValues;
};
