#include "platform/data/KvnField.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnFieldValue.h"

#include <limits>

KvnField::KvnField(KvnFieldType type, const QString& fieldName, int size, KvnFieldKind kind)
    : m_name(fieldName), m_fieldName(fieldName), m_dataType(type), m_kind(kind), m_size(size) {}

KvnField::~KvnField() = default;

void KvnField::SetFieldName(const QString& fieldName) {
    if (m_dataSet)
        m_dataSet->CheckInactive();
    m_fieldName = fieldName;
    if (m_dataSet)
        m_dataSet->FieldNamesChanged();
}

// The kind and the size decide the field's binding: the dataset binds its fields anew.
void KvnField::SetFieldKind(KvnFieldKind kind) {
    if (m_dataSet)
        m_dataSet->CheckInactive();
    m_kind = kind;
    if (m_dataSet)
        m_dataSet->FieldNamesChanged();
}

void KvnField::SetSize(int size) {
    if (m_dataSet)
        m_dataSet->CheckInactive();
    m_size = size;
    if (m_dataSet)
        m_dataSet->FieldNamesChanged();
}

int KvnField::Scale() const {
    return KvnFieldValue::Scale(m_dataType, m_size);
}

int KvnField::Index() const {
    return m_dataSet ? m_dataSet->FieldIndex(this) : -1;
}

void KvnField::SetIndex(int index) {
    if (m_dataSet)
        m_dataSet->MoveField(this, index);
}

void KvnField::SetDisplayLabel(const QString& label) {
    m_displayLabel = label;
    LayoutChanged();
}

void KvnField::SetVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    LayoutChanged();
}

void KvnField::SetDisplayFormat(const QString& format) {
    // The same format again changes nothing shown: the controls do not lay themselves out anew
    // (a data module sets its formats at every opening).
    if (format == m_displayFormat)
        return;
    m_displayFormat = format;
    LayoutChanged();
}

void KvnField::LayoutChanged() {
    if (m_dataSet)
        m_dataSet->FieldLayoutChanged();
}

bool KvnField::CanModify() const {
    return !m_readOnly && m_kind == KvnFieldKind::Data && m_dataSet && m_dataSet->CanModify();
}

KvnDataSet* KvnField::LookupDataSet() const {
    return m_lookupDataSet.data();
}

void KvnField::SetLookupDataSet(KvnDataSet* dataSet) {
    m_lookupDataSet = dataSet;
}

QVariant KvnField::Stored() const {
    return m_dataSet ? m_dataSet->ReadField(*this) : QVariant();
}

void KvnField::Store(const QVariant& stored) {
    if (!m_dataSet)
        throw EKvnError(QStringLiteral("Pole '%1' nie należy do żadnego zbioru danych").arg(m_fieldName));
    m_dataSet->WriteField(*this, stored);
}

bool KvnField::IsNull() const {
    return !m_dataSet || m_dataSet->FieldIsNull(*this);
}

void KvnField::Clear() {
    Store(QVariant());
}

QVariant KvnField::Value() const {
    return KvnFieldValue::ToPublic(m_dataType, Scale(), Stored());
}

void KvnField::SetValue(const QVariant& value) {
    Store(KvnFieldValue::ToStored(m_dataType, Scale(), value, DisplayName()));
}

QString KvnField::AsString() const {
    return KvnFieldValue::AsString(m_dataType, Scale(), Stored());
}

void KvnField::SetAsString(const QString& value) {
    Store(KvnFieldValue::TextToStored(m_dataType, Scale(), value, DisplayName()));
}

int KvnField::AsInteger() const {
    const qint64 value = AsLargeInt();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        throw EKvnError(QStringLiteral("Wartość %1 pola '%2' nie mieści się w liczbie całkowitej")
                            .arg(QString::number(value), DisplayName()));
    return int(value);
}

void KvnField::SetAsInteger(int value) {
    SetValue(QVariant(value));
}

qint64 KvnField::AsLargeInt() const {
    return KvnFieldValue::AsLargeInt(m_dataType, Scale(), Stored(), DisplayName());
}

void KvnField::SetAsLargeInt(qint64 value) {
    SetValue(QVariant(qlonglong(value)));
}

double KvnField::AsFloat() const {
    return KvnFieldValue::AsFloat(m_dataType, Scale(), Stored(), DisplayName());
}

void KvnField::SetAsFloat(double value) {
    SetValue(QVariant(value));
}

KvnCurrency KvnField::AsCurrency() const {
    return KvnFieldValue::AsCurrency(m_dataType, Scale(), Stored(), DisplayName());
}

void KvnField::SetAsCurrency(KvnCurrency value) {
    SetValue(QVariant::fromValue(value));
}

QDateTime KvnField::AsDateTime() const {
    return KvnFieldValue::AsDateTime(m_dataType, Scale(), Stored(), DisplayName());
}

void KvnField::SetAsDateTime(const QDateTime& value) {
    SetValue(value.isValid() ? QVariant(value) : QVariant());
}

bool KvnField::AsBoolean() const {
    return KvnFieldValue::AsBoolean(m_dataType, Stored(), DisplayName());
}

void KvnField::SetAsBoolean(bool value) {
    SetValue(QVariant(value));
}

QByteArray KvnField::AsBytes() const {
    return KvnFieldValue::AsBytes(m_dataType, Scale(), Stored());
}

void KvnField::SetAsBytes(const QByteArray& value) {
    if (m_dataType == KvnFieldType::Blob)
        SetValue(QVariant(value));
    else
        SetAsString(QString::fromUtf8(value));
}

void KvnField::AssignValue(const KvnField& source) {
    if (m_dataSet && source.m_dataSet == m_dataSet && m_dataSet->CopyDateTime(*this, source))
        return;
    if (source.m_dataType == m_dataType && source.Scale() == Scale())
        Store(source.Stored());
    else
        SetValue(source.Value());
}

QChar KvnField::Code() const {
    if (KvnIsStringType(m_dataType) && m_dataSet && m_dataSet->Active() && m_column >= 0 &&
        m_kind == KvnFieldKind::Data && !m_dataSet->m_record->edit) {
        const qint64 row = m_dataSet->m_record->row;
        if (row < 0)
            return {};
        for (const char c : m_dataSet->m_store.Column(m_column).Utf8(row)) {
            if (uchar(c) >= 0x80)
                break; // not a plain letter: decoded below
            if (c != ' ' && (c < '\t' || c > '\r'))
                return QLatin1Char(c);
        }
    }
    const QString text = AsString().trimmed();
    return text.isEmpty() ? QChar() : text.front();
}

QVariant KvnField::OldValue() const {
    return m_dataSet ? KvnFieldValue::ToPublic(m_dataType, Scale(), m_dataSet->ReadOldField(*this))
                     : QVariant();
}

QString KvnField::FormattedText(const QString& format, bool display) const {
    const QVariant stored = Stored();
    // Day 0 of the old date type is no date, shown and edited as an empty text like a null.
    const bool date = m_dataType == KvnFieldType::Date || m_dataType == KvnFieldType::DateTime;
    if (date && stored.isValid() && KvnDateDisplay::IsEmpty(AsDateTime()))
        return {};
    if (!stored.isValid() || format.isEmpty())
        return KvnFieldValue::AsString(m_dataType, Scale(), stored);
    switch (m_dataType) {
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
    case KvnFieldType::Float:
        return KvnFormat::FormatFloat(format, AsFloat());
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return Scale() <= KvnCurrency::Scale ? KvnFormat::FormatCurrency(format, AsCurrency())
                                             : KvnFormat::FormatFloat(format, AsFloat());
    case KvnFieldType::Date:
    case KvnFieldType::Time:
    case KvnFieldType::DateTime:
        return display ? KvnFormat::FormatDateTime(KvnDateDisplay::UserPicture(format), AsDateTime())
                       : KvnFieldValue::AsString(m_dataType, Scale(), stored);
    default:
        return KvnFieldValue::AsString(m_dataType, Scale(), stored);
    }
}

QString KvnField::DisplayText() const {
    QString text = FormattedText(m_displayFormat, true);
    if (OnGetText)
        OnGetText(const_cast<KvnField&>(*this), text, true);
    return text;
}

QString KvnField::Text() const {
    QString text = FormattedText(m_editFormat, false);
    if (OnGetText)
        OnGetText(const_cast<KvnField&>(*this), text, false);
    return text;
}
