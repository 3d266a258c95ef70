#include "platform/data/KvnRowLoader.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnFieldValue.h"

KvnRowLoader::KvnRowLoader(KvnDataSet& dataSet)
    : m_dataSet(&dataSet), m_store(&dataSet.m_store), m_translate(dataSet.TranslatesText()) {}

int KvnRowLoader::ColumnCount() const {
    return m_store->DataColumnCount();
}

int KvnRowLoader::ColumnOf(const QString& fieldName) const {
    return m_dataSet->FieldDefs().IndexOf(fieldName);
}

KvnFieldType KvnRowLoader::ColumnType(int column) const {
    return m_store->Column(column).Type();
}

int KvnRowLoader::ScaleOf(int column) const {
    return m_dataSet->m_columnScales[size_t(column)];
}

void KvnRowLoader::Reserve(qint64 rows) {
    m_store->Reserve(m_store->RowCount() + rows);
}

void KvnRowLoader::AppendRow() {
    m_row = m_store->AppendRow();
    m_store->Master().push_back(quint32(m_row));
}

void KvnRowLoader::Translate(QChar* text, qsizetype length) const {
    if (m_translate && text && length > 0)
        m_dataSet->TranslateText(text, length, false);
}

void KvnRowLoader::SetNull(int column) {
    m_store->Column(column).Set(m_row, QVariant());
}

void KvnRowLoader::SetValue(int column, const QVariant& value) {
    KvnColumn& target = m_store->Column(column);
    if (KvnIsStringType(target.Type()) && value.typeId() == QMetaType::QString) {
        SetText(column, value.toString());
        return;
    }
    const QString name = m_dataSet->FieldDefs()[column].Name;
    const QVariant stored = KvnFieldValue::ToStored(target.Type(), ScaleOf(column), value, name);
    if (KvnIsStringType(target.Type()) && stored.isValid()) {
        SetText(column, stored.toString());
        return;
    }
    target.Set(m_row, stored);
}

void KvnRowLoader::SetInteger(int column, qint64 value) {
    KvnColumn& target = m_store->Column(column);
    const KvnFieldType type = target.Type();
    const bool fits = type == KvnFieldType::LargeInt ||
                      (type == KvnFieldType::Integer && value >= std::numeric_limits<qint32>::min() &&
                       value <= std::numeric_limits<qint32>::max()) ||
                      (type == KvnFieldType::SmallInt && value >= -32768 && value <= 32767);
    if (fits && target.SetRaw(m_row, value))
        return;
    SetValue(column, QVariant(qlonglong(value)));
}

void KvnRowLoader::SetFloat(int column, double value) {
    KvnColumn& target = m_store->Column(column);
    if (target.Type() == KvnFieldType::Float && target.SetRawFloat(m_row, value))
        return;
    SetValue(column, QVariant(value));
}

void KvnRowLoader::SetScaled(int column, qint64 units, int scale) {
    KvnColumn& target = m_store->Column(column);
    if (target.Type() == KvnFieldType::Currency || target.Type() == KvnFieldType::Bcd) {
        const int columnScale = ScaleOf(column);
        qint64 value = units;
        for (int i = scale; i < columnScale; ++i)
            if (__builtin_mul_overflow(value, 10, &value))
                throw EKvnError(QStringLiteral("Wartość jest poza zakresem pola '%1'")
                                    .arg(m_dataSet->FieldDefs()[column].Name));
        if (scale > columnScale) {
            qint64 divisor = 1;
            for (int i = columnScale; i < scale; ++i)
                divisor *= 10;
            // Half away from zero, as every rounding of amounts in the system.
            const qint64 rest = value % divisor;
            value /= divisor;
            if (std::abs(rest) * 2 >= divisor)
                value += units < 0 ? -1 : 1;
        }
        target.SetRaw(m_row, value);
        return;
    }
    if (scale <= KvnCurrency::Scale) {
        SetValue(column, QVariant::fromValue(KvnCurrency::FromScaled(units, scale)));
        return;
    }
    double value = double(units);
    for (int i = 0; i < scale; ++i)
        value /= 10.0;
    SetValue(column, QVariant(value));
}

void KvnRowLoader::SetBoolean(int column, bool value) {
    KvnColumn& target = m_store->Column(column);
    if (target.Type() == KvnFieldType::Boolean)
        target.Set(m_row, QVariant(value));
    else
        SetValue(column, QVariant(value));
}

void KvnRowLoader::SetDate(int column, const QDate& value) {
    KvnColumn& target = m_store->Column(column);
    if (!value.isValid())
        target.Set(m_row, QVariant());
    else if (target.Type() != KvnFieldType::Date || !target.SetRaw(m_row, value.toJulianDay()))
        SetValue(column, QVariant(value));
}

void KvnRowLoader::SetTime(int column, const QTime& value) {
    KvnColumn& target = m_store->Column(column);
    if (!value.isValid())
        target.Set(m_row, QVariant());
    else if (target.Type() != KvnFieldType::Time || !target.SetRaw(m_row, value.msecsSinceStartOfDay()))
        SetValue(column, QVariant(value));
}

void KvnRowLoader::SetDateTime(int column, const QDateTime& value) {
    if (!value.isValid())
        SetNull(column);
    else
        SetDateTime(column, value.date(), value.time());
}

void KvnRowLoader::SetDateTime(int column, const QDate& date, const QTime& time) {
    KvnColumn& target = m_store->Column(column);
    if (!date.isValid()) {
        target.Set(m_row, QVariant());
        return;
    }
    const int msecs = time.isValid() ? time.msecsSinceStartOfDay() : 0;
    if (target.Type() == KvnFieldType::DateTime &&
        target.SetRaw(m_row, date.toJulianDay() * 86400000 + msecs))
        return;
    if (target.Type() == KvnFieldType::Date) {
        SetDate(column, date);
        return;
    }
    SetValue(column, QVariant(QDateTime(date, QTime::fromMSecsSinceStartOfDay(msecs))));
}

void KvnRowLoader::SetText(int column, QStringView value) {
    KvnColumn& target = m_store->Column(column);
    if (!m_translate && KvnIsStringType(target.Type())) {
        target.SetText(m_row, value);
        return;
    }
    QString text = value.toString();
    Translate(text.data(), text.size());
    if (KvnIsStringType(target.Type()))
        target.SetText(m_row, text);
    else
        SetValue(column, QVariant(text));
}

void KvnRowLoader::SetUtf8(int column, QByteArrayView value) {
    KvnColumn& target = m_store->Column(column);
    // The bytes are kept as they came; only a translated text is decoded here.
    if (!m_translate && KvnIsStringType(target.Type()))
        target.SetUtf8(m_row, value);
    else
        SetText(column, QString::fromUtf8(value));
}

void KvnRowLoader::ShareUtf8(int column, const QByteArray& value) {
    KvnColumn& target = m_store->Column(column);
    if (!m_translate && KvnIsStringType(target.Type()))
        target.ShareUtf8(m_row, value);
    else
        SetText(column, QString::fromUtf8(value));
}

void KvnRowLoader::SetBytes(int column, const QByteArray& value) {
    SetValue(column, QVariant(value));
}
