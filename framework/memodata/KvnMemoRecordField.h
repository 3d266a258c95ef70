#pragma once

#include "platform/data/KvnField.h"

#include <QString>

class TKvnParamList;

// The binding of one field of a memo-record dataset to a section and key of the parameter text
// kept in a memo column. The type letter says how the value is stored:
//   I integer, N number, D date-time and T time (day numbers), B "T"/"F", M one line with
//   "<br/>" for line breaks, U the memo section Section.Key ('.'-prefixed lines), V the
//   section Section.Key with the lines as they are, any other letter a plain text.
// An empty or missing key reads as null (U and V as an empty text).
class TKvnMemoRecordField {
public:
    KvnField* Field = nullptr;
    QString FieldName;
    QString FieldType;
    int FieldLength = 0;
    QString SectionName;
    QString KeyName;
    QString DisplayName;
    // The stored text of the value before the last change made through this field.
    QString OldValue;
    QString JM;
    QString OpisJM;
    // The field's own change handler, called after every write-through.
    KvnField::FieldEvent OnChange;
    // Where records of an earlier layout keep the value (not for U and V): read while the value's
    // own place is empty, and taken away at each write, which moves the value to its own place.
    QString FormerSectionName;
    QString FormerKeyName;

    // The section with the group in front ("2020:Ogolne") when there is a group.
    QString StoredSection(const QString& group) const;
    // The text stored for the value now (the memo section's text for U and V).
    QString StoredText(const TKvnParamList& memoData, const QString& group) const;

    // translate: pass texts through the Polish-letter conversion (see KvnMemoText.h).
    void ReadData(const TKvnParamList& memoData, const QString& group, bool translate) const;
    void WriteData(TKvnParamList& memoData, const QString& group, bool translate) const;

    // The field type of a type letter, and the letter's first character in upper case.
    static KvnFieldType FieldTypeOfLetter(const QString& letter);

private:
    QChar Letter() const;
    QString MemoSection(const QString& group) const;
};
