#pragma once

#include "platform/data/KvnDataTypes.h"

#include <QString>
#include <QVariant>

class KvnField;

// One field of a multi-record dataset: the value of the detail row whose definition column holds
// Definition. DataType letters: B Boolean, C text, D date, T date-time, I integer, N number,
// U memo. A module derives definitions to add behaviour through the virtual operations.
class TKvnMultiRecordFieldDef {
public:
    TKvnMultiRecordFieldDef() = default;
    TKvnMultiRecordFieldDef(int definition, const QString& name, QChar dataType, int length = 0,
                            const QString& displayName = {});
    virtual ~TKvnMultiRecordFieldDef() = default;
    TKvnMultiRecordFieldDef(const TKvnMultiRecordFieldDef&) = delete;
    TKvnMultiRecordFieldDef& operator=(const TKvnMultiRecordFieldDef&) = delete;

    // A saved value (ToValue / FromValue).
    QVariant FValue;
    int Definition = 0;
    QString Name;
    QChar DataType = u'C';
    int Length = 0;
    QString DisplayName;
    bool ReadOnly = false;
    // The detail dataset's column that holds this definition's value (set by the module).
    KvnField* DetailField = nullptr;
    // The field of the one record (set when the fields are created).
    KvnField* DataField = nullptr;

    // The saved value; one that does not convert reads as the empty text or 0.
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    QVariant AsVariant() const { return FValue; }

    // Null, an empty text (C, U), date 0 (D, T), 0 (I, N); a false Boolean is a value.
    bool IsNull() const;
    void SetNull();
    void ToValue();
    void FromValue();

    // Copy the detail field into the data field, and back, by the type letter.
    virtual void ReadData();
    virtual void WriteData();
    virtual void AfterFieldCreated() {}
    virtual void BeforeEdit() {}
    virtual void BeforePost() {}
    virtual void AfterInsertEdit(KvnDataSetState /*state*/) {}
    virtual void FieldChange(KvnField& /*sender*/) {}
    virtual bool CalcEnable() { return true; }

    // The field type of the type letter.
    static KvnFieldType FieldTypeOfLetter(QChar letter);

private:
    // The one record exists; a browsing record is put into edit.
    bool EditRecord() const;
};
