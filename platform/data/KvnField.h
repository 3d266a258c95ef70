#pragma once

#include "platform/core/KvnCurrency.h"
#include "platform/data/KvnDataTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class KvnDataSet;

// One field of a dataset: reads and writes the value of the dataset's current record (or of
// the record the dataset shows at that moment: the one being calculated, filtered or peeked).
// A field made in code and attached before opening is persistent; fields the dataset makes
// from its column definitions are dynamic and kept across reopening while the columns stay.
class KvnField {
public:
    using FieldEvent = std::function<void(KvnField&)>;
    // text holds the field's text; the handler may replace it. displayText is false for the
    // text an edit control shows while editing.
    using GetTextEvent = std::function<void(KvnField&, QString& text, bool displayText)>;

    explicit KvnField(KvnFieldType type, const QString& fieldName = {}, int size = 0,
                      KvnFieldKind kind = KvnFieldKind::Data);
    ~KvnField();
    KvnField(const KvnField&) = delete;
    KvnField& operator=(const KvnField&) = delete;

    KvnDataSet* DataSet() const { return m_dataSet; }

    // The component name (modules name fields "x" + field name and the like).
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    const QString& FieldName() const { return m_fieldName; }
    void SetFieldName(const QString& fieldName);
    KvnFieldType DataType() const { return m_dataType; }
    KvnFieldKind FieldKind() const { return m_kind; }
    void SetFieldKind(KvnFieldKind kind);
    bool IsDataOrInternal() const {
        return m_kind == KvnFieldKind::Data || m_kind == KvnFieldKind::InternalCalc;
    }
    // Position among the dataset's fields.
    int Index() const;
    void SetIndex(int index);
    int Size() const { return m_size; }
    void SetSize(int size);
    int Scale() const;

    const QString& DisplayLabel() const { return m_displayLabel; }
    void SetDisplayLabel(const QString& label);
    // The label, or the field name when there is none.
    QString DisplayName() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    // Controls do not let the person change a read-only field; code may.
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // Post refuses a required data field that is null (unless it is read-only).
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    // Pictures of KvnFormat for numbers and dates: the display text and the text while editing.
    const QString& DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString& format);
    const QString& EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString& format) { m_editFormat = format; }
    void* Tag() const { return m_tag; }
    void SetTag(void* tag) { m_tag = tag; }
    bool IsDynamic() const { return m_dynamic; }
    // A field the person may change now: not read-only, of data kind, dataset modifiable.
    bool CanModify() const;

    // Look-up fields: the value of LookupResultField in the row of LookupDataSet whose
    // LookupKeyFields equal this record's KeyFields (lists separated by ';').
    KvnDataSet* LookupDataSet() const;
    void SetLookupDataSet(KvnDataSet* dataSet);
    const QString& KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString& fields) { m_keyFields = fields; }
    const QString& LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const QString& fields) { m_lookupKeyFields = fields; }
    const QString& LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const QString& field) { m_lookupResultField = field; }

    // Values. Null reads as the empty text, 0, false or an invalid date-time; Value and AsVariant
    // give an invalid QVariant. Currency and Bcd read exactly through AsCurrency and AsString;
    // Value gives them as double. Setting an empty text clears fields other than texts.
    bool IsNull() const;
    void Clear();
    QVariant Value() const;
    void SetValue(const QVariant& value);
    QVariant AsVariant() const { return Value(); }
    void SetAsVariant(const QVariant& value) { SetValue(value); }
    QString AsString() const;
    void SetAsString(const QString& value);
    int AsInteger() const;
    void SetAsInteger(int value);
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value);
    double AsFloat() const;
    void SetAsFloat(double value);
    KvnCurrency AsCurrency() const;
    void SetAsCurrency(KvnCurrency value);
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& value);
    bool AsBoolean() const;
    void SetAsBoolean(bool value);
    QByteArray AsBytes() const;
    void SetAsBytes(const QByteArray& value);
    // The value of another field of the same dataset's record, as it is kept when the two are of
    // one type (an exact decimal stays exact); a calculated field takes a date-time of its row
    // without making the QDateTime until it is read.
    void AssignValue(const KvnField& source);
    // A one-letter code of a text field: its first character after the padding, '\0' when the
    // text is empty or null; read from the kept bytes, no QString made.
    QChar Code() const;
    // The record's value before its first change since it was read (null for a new record).
    QVariant OldValue() const;
    // The value as it is now, in the edit buffer while editing.
    QVariant NewValue() const { return Value(); }

    // The text for display (OnGetText, else DisplayFormat, else AsString) and for editing
    // (OnGetText, else EditFormat for numbers, else AsString); SetText writes as SetAsString.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString& text) { SetAsString(text); }

    // Called after a new value is in the field; an exception puts the old value back.
    FieldEvent OnValidate;
    // Called after a value was accepted.
    FieldEvent OnChange;
    GetTextEvent OnGetText;

private:
    friend class KvnDataSet;

    QVariant Stored() const;
    void Store(const QVariant& stored);
    QString FormattedText(const QString& format, bool display) const;
    void LayoutChanged();

    KvnDataSet* m_dataSet = nullptr;
    QString m_name;
    QString m_fieldName;
    KvnFieldType m_dataType;
    KvnFieldKind m_kind;
    int m_size = 0;
    QString m_displayLabel;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    QString m_displayFormat;
    QString m_editFormat;
    void* m_tag = nullptr;
    bool m_dynamic = false;
    QPointer<KvnDataSet> m_lookupDataSet;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;

    // Where the dataset keeps the value: a column of its rows (data and internally calculated
    // fields) or a place among the calculated values of a record.
    int m_column = -1;
    int m_calcSlot = -1;
};
