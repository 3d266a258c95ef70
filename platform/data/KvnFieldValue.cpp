#include "platform/data/KvnFieldValue.h"

#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/core/KvnVariant.h"

#include <cmath>
#include <limits>
#include <optional>

namespace KvnFieldValue {

namespace {

QString Quoted(const QString& text) {
    return QStringLiteral("'%1'").arg(text);
}

[[noreturn]] void NotValid(KvnFieldType type, const QString& text) {
    switch (type) {
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną liczbą całkowitą").arg(Quoted(text)));
    case KvnFieldType::Float:
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną liczbą").arg(Quoted(text)));
    case KvnFieldType::Date:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną datą").arg(Quoted(text)));
    case KvnFieldType::Time:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną godziną").arg(Quoted(text)));
    case KvnFieldType::DateTime:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną datą i godziną").arg(Quoted(text)));
    case KvnFieldType::Boolean:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną wartością logiczną").arg(Quoted(text)));
    default:
        throw EKvnError(QStringLiteral("%1 nie jest poprawną wartością").arg(Quoted(text)));
    }
}

// A value kept as text read as another type: a blank text reads as the type's empty value, any
// other text must convert.
template <class Parse> auto ReadStoredText(const QVariant& stored, KvnFieldType target, Parse parse) {
    const QString text = stored.toString();
    using Value = typename decltype(parse(text))::value_type;
    if (text.trimmed().isEmpty())
        return Value{};
    const auto value = parse(text);
    if (!value)
        NotValid(target, text);
    return *value;
}

[[noreturn]] void OutOfRange(const QString& value, const QString& fieldName) {
    throw EKvnError(QStringLiteral("Wartość %1 jest poza zakresem pola '%2'").arg(value, fieldName));
}

[[noreturn]] void CannotStore(const QVariant& value, const QString& fieldName) {
    throw EKvnError(QStringLiteral("Nie można zapisać wartości typu %1 w polu '%2'")
                        .arg(QString::fromLatin1(value.typeName()), fieldName));
}

[[noreturn]] void CannotRead(const QString& fieldName, const char* asWhat) {
    throw EKvnError(
        QStringLiteral("Nie można odczytać pola '%1' jako %2").arg(fieldName, QString::fromUtf8(asWhat)));
}

bool IsCurrencyVariant(const QVariant& value) {
    return value.metaType() == QMetaType::fromType<KvnCurrency>();
}

bool IsIntegerVariant(const QVariant& value) {
    return KvnIsIntegerVariant(value);
}

bool IsFloatVariant(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// Half away from zero.
qint64 RoundToInteger(double value, const QString& fieldName) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18)
        OutOfRange(KvnFormat::FloatToText(value), fieldName);
    return qint64(rounded);
}

std::optional<qint64> ParseScaled(QStringView text, int scale, const KvnFormatSettings& settings) {
    QString plain = text.trimmed().toString();
    const QString group = settings.Locale().groupSeparator();
    if (group.size() == 1 && group.front().isSpace())
        plain.removeIf([](QChar c) { return c.isSpace(); });
    if (!group.isEmpty() && group != QString(settings.DecimalSeparator()))
        plain.remove(group);
    return KvnParseScaled(plain, scale, settings.DecimalSeparator());
}

qint64 CheckRange(KvnFieldType type, qint64 value, const QString& fieldName) {
    if (type == KvnFieldType::SmallInt && (value < -32768 || value > 32767))
        OutOfRange(QString::number(value), fieldName);
    if (type == KvnFieldType::Integer &&
        (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()))
        OutOfRange(QString::number(value), fieldName);
    return value;
}

QVariant IntegerStored(KvnFieldType type, qint64 value, const QString& fieldName) {
    CheckRange(type, value, fieldName);
    return type == KvnFieldType::LargeInt ? QVariant(qlonglong(value)) : QVariant(int(value));
}

std::optional<bool> TextToBoolean(const QString& text) {
    const QString upper = text.trimmed().toUpper();
    static const QStringList yes = {QStringLiteral("TRUE"), QStringLiteral("T"),   QStringLiteral("TAK"),
                                    QStringLiteral("Y"),    QStringLiteral("YES"), QStringLiteral("1")};
    static const QStringList no = {QStringLiteral("FALSE"), QStringLiteral("F"),  QStringLiteral("NIE"),
                                   QStringLiteral("N"),     QStringLiteral("NO"), QStringLiteral("0")};
    if (yes.contains(upper))
        return true;
    if (no.contains(upper))
        return false;
    return std::nullopt;
}

QDateTime EpochTime(const QTime& time) {
    return QDateTime(KvnDays::Epoch(), time);
}

} // namespace

int Scale(KvnFieldType type, int size) {
    if (type == KvnFieldType::Currency)
        return KvnCurrency::Scale;
    if (type == KvnFieldType::Bcd)
        return std::clamp(size, 0, 18);
    return 0;
}

QString ScaledToText(qint64 units, int scale, QChar decimalSeparator) {
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString digits = QString::number(magnitude);
    if (scale > 0 && digits.size() <= scale)
        digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
    QString whole = digits.left(digits.size() - scale);
    QString fraction = digits.right(scale);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    QString text = units < 0 ? QStringLiteral("-") : QString();
    text += whole;
    if (!fraction.isEmpty())
        text += decimalSeparator + fraction;
    return text;
}

QVariant TextToStored(KvnFieldType type, int scale, const QString& text, const QString& fieldName) {
    if (KvnIsStringType(type) || type == KvnFieldType::Unknown)
        return QVariant(text);
    if (type == KvnFieldType::Blob)
        return QVariant(text.toUtf8());
    if (text.trimmed().isEmpty())
        return {};
    const KvnFormatSettings& settings = KvnFormatSettings::Current();
    switch (type) {
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt: {
        const auto value = KvnFormat::TextToInteger(text);
        if (!value)
            NotValid(type, text);
        return IntegerStored(type, *value, fieldName);
    }
    case KvnFieldType::Float: {
        const auto value = KvnFormat::TextToFloat(text, settings);
        if (!value)
            NotValid(type, text);
        return QVariant(*value);
    }
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd: {
        const auto value = ParseScaled(text, scale, settings);
        if (!value)
            NotValid(type, text);
        return QVariant(qlonglong(*value));
    }
    case KvnFieldType::Boolean: {
        const auto value = TextToBoolean(text);
        if (!value)
            NotValid(type, text);
        return QVariant(*value);
    }
    case KvnFieldType::Date: {
        const auto value = KvnFormat::TextToDate(text, settings);
        if (!value)
            NotValid(type, text);
        return QVariant(*value);
    }
    case KvnFieldType::Time: {
        auto value = KvnFormat::TextToTime(text);
        if (!value) {
            const auto dateTime = KvnFormat::TextToDateTime(text, settings);
            if (!dateTime)
                NotValid(type, text);
            value = dateTime->time();
        }
        return QVariant(*value);
    }
    case KvnFieldType::DateTime: {
        const auto value = KvnFormat::TextToDateTime(text, settings);
        if (!value)
            NotValid(type, text);
        return QVariant(*value);
    }
    default:
        return QVariant(text);
    }
}

QVariant ToStored(KvnFieldType type, int scale, const QVariant& value, const QString& fieldName) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString)
        return TextToStored(type, scale, value.toString(), fieldName);
    const KvnFormatSettings& settings = KvnFormatSettings::Current();
    const bool currency = IsCurrencyVariant(value);
    switch (type) {
    case KvnFieldType::Unknown:
    case KvnFieldType::String:
    case KvnFieldType::Memo:
        if (currency)
            return QVariant(value.value<KvnCurrency>().ToString(settings.DecimalSeparator()));
        if (IsFloatVariant(value))
            return QVariant(KvnFormat::FloatToText(value.toDouble(), settings));
        if (value.typeId() == QMetaType::Bool)
            return QVariant(value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
        if (value.typeId() == QMetaType::QDate)
            return QVariant(KvnFormat::DateToText(value.toDate(), settings));
        if (value.typeId() == QMetaType::QTime)
            return QVariant(KvnFormat::TimeToText(value.toTime(), settings));
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(KvnFormat::DateTimeToText(value.toDateTime(), settings));
        if (value.typeId() == QMetaType::QByteArray)
            return QVariant(QString::fromUtf8(value.toByteArray()));
        if (value.canConvert<QString>())
            return QVariant(value.toString());
        CannotStore(value, fieldName);
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
        if (IsIntegerVariant(value)) {
            if (value.typeId() == QMetaType::ULongLong &&
                value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                OutOfRange(value.toString(), fieldName);
            return IntegerStored(type, value.toLongLong(), fieldName);
        }
        if (IsFloatVariant(value))
            return IntegerStored(type, RoundToInteger(value.toDouble(), fieldName), fieldName);
        if (value.typeId() == QMetaType::Bool)
            return IntegerStored(type, value.toBool() ? 1 : 0, fieldName);
        if (currency)
            return IntegerStored(type, value.value<KvnCurrency>().ToScaled(0), fieldName);
        CannotStore(value, fieldName);
    case KvnFieldType::Float:
        if (IsIntegerVariant(value) || IsFloatVariant(value) || value.typeId() == QMetaType::Bool)
            return QVariant(value.toDouble());
        if (currency)
            return QVariant(value.value<KvnCurrency>().ToDouble());
        if (value.typeId() == QMetaType::QDate)
            return QVariant(KvnDays::FromDate(value.toDate()));
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(KvnDays::FromDateTime(value.toDateTime()));
        CannotStore(value, fieldName);
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd: {
        if (currency)
            return QVariant(qlonglong(value.value<KvnCurrency>().ToScaled(scale)));
        qint64 units = 0;
        if (IsFloatVariant(value)) {
            const double scaled = std::round(value.toDouble() * double(KvnPowerOfTen(scale)));
            if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
                OutOfRange(KvnFormat::FloatToText(value.toDouble(), settings), fieldName);
            return QVariant(qlonglong(scaled));
        }
        if (IsIntegerVariant(value) || value.typeId() == QMetaType::Bool) {
            if (__builtin_mul_overflow(value.toLongLong(), KvnPowerOfTen(scale), &units))
                OutOfRange(value.toString(), fieldName);
            return QVariant(qlonglong(units));
        }
        CannotStore(value, fieldName);
    }
    case KvnFieldType::Boolean:
        if (value.typeId() == QMetaType::Bool || IsIntegerVariant(value) || IsFloatVariant(value))
            return QVariant(value.toBool());
        CannotStore(value, fieldName);
    case KvnFieldType::Date:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
        if (IsIntegerVariant(value) || IsFloatVariant(value))
            return QVariant(KvnDays::ToDate(value.toDouble()));
        CannotStore(value, fieldName);
    case KvnFieldType::Time:
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().isValid() ? value : QVariant();
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().time()) : QVariant();
        if (IsIntegerVariant(value) || IsFloatVariant(value))
            return QVariant(KvnDays::ToDateTime(value.toDouble()).time());
        CannotStore(value, fieldName);
    case KvnFieldType::DateTime:
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime dateTime = value.toDateTime();
            if (!dateTime.isValid())
                return QVariant();
            // A local time is stored as it is: made again from its date and time it would be
            // the same, at the cost of the time zone's look-ups twice over.
            if (dateTime.timeSpec() == Qt::LocalTime)
                return value;
            return QVariant(QDateTime(dateTime.date(), dateTime.time()));
        }
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(QDateTime(value.toDate(), QTime(0, 0))) : QVariant();
        if (value.typeId() == QMetaType::QTime)
            return value.toTime().isValid() ? QVariant(EpochTime(value.toTime())) : QVariant();
        if (IsIntegerVariant(value) || IsFloatVariant(value))
            return QVariant(KvnDays::ToDateTime(value.toDouble()));
        CannotStore(value, fieldName);
    case KvnFieldType::Blob:
        if (value.typeId() == QMetaType::QByteArray)
            return value.toByteArray().isNull() ? QVariant(QByteArray("")) : value;
        CannotStore(value, fieldName);
    }
    CannotStore(value, fieldName);
}

QVariant ToPublic(KvnFieldType type, int scale, const QVariant& stored) {
    if (!stored.isValid())
        return {};
    if (type == KvnFieldType::Currency || type == KvnFieldType::Bcd)
        return QVariant(double(stored.toLongLong()) / double(KvnPowerOfTen(scale)));
    return stored;
}

QString AsString(KvnFieldType type, int scale, const QVariant& stored) {
    if (!stored.isValid())
        return {};
    const KvnFormatSettings& settings = KvnFormatSettings::Current();
    switch (type) {
    case KvnFieldType::Float:
        return KvnFormat::FloatToText(stored.toDouble(), settings);
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return ScaledToText(stored.toLongLong(), scale, settings.DecimalSeparator());
    case KvnFieldType::Boolean:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case KvnFieldType::Date:
        return KvnFormat::DateToText(stored.toDate(), settings);
    case KvnFieldType::Time:
        return KvnFormat::TimeToText(stored.toTime(), settings);
    case KvnFieldType::DateTime:
        return KvnFormat::DateTimeToText(stored.toDateTime(), settings);
    case KvnFieldType::Blob:
        return QString::fromUtf8(stored.toByteArray());
    default:
        return stored.toString();
    }
}

qint64 AsLargeInt(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName) {
    if (!stored.isValid())
        return 0;
    switch (type) {
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
        return stored.toLongLong();
    case KvnFieldType::Float:
        return RoundToInteger(stored.toDouble(), fieldName);
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return KvnDivideRounded(stored.toLongLong(), KvnPowerOfTen(scale));
    case KvnFieldType::Boolean:
        return stored.toBool() ? 1 : 0;
    case KvnFieldType::Date:
        return qint64(KvnDays::FromDate(stored.toDate()));
    case KvnFieldType::DateTime:
        return qint64(std::trunc(KvnDays::FromDateTime(stored.toDateTime())));
    case KvnFieldType::Time:
        return 0;
    case KvnFieldType::String:
    case KvnFieldType::Memo:
    case KvnFieldType::Unknown: {
        return ReadStoredText(stored, KvnFieldType::Integer,
                              [](const QString& text) { return KvnFormat::TextToInteger(text); });
    }
    case KvnFieldType::Blob:
        break;
    }
    CannotRead(fieldName, "liczbę całkowitą");
}

double AsFloat(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName) {
    if (!stored.isValid())
        return 0.0;
    switch (type) {
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
    case KvnFieldType::Float:
    case KvnFieldType::Boolean:
        return stored.toDouble();
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return double(stored.toLongLong()) / double(KvnPowerOfTen(scale));
    case KvnFieldType::Date:
        return KvnDays::FromDate(stored.toDate());
    case KvnFieldType::Time:
        return KvnDays::FromDateTime(EpochTime(stored.toTime()));
    case KvnFieldType::DateTime:
        return KvnDays::FromDateTime(stored.toDateTime());
    case KvnFieldType::String:
    case KvnFieldType::Memo:
    case KvnFieldType::Unknown: {
        return ReadStoredText(stored, KvnFieldType::Float,
                              [](const QString& text) { return KvnFormat::TextToFloat(text); });
    }
    case KvnFieldType::Blob:
        break;
    }
    CannotRead(fieldName, "liczbę");
}

KvnCurrency AsCurrency(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName) {
    if (!stored.isValid())
        return {};
    switch (type) {
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return KvnCurrency::FromScaled(stored.toLongLong(), scale);
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
        return KvnCurrency::FromInteger(stored.toLongLong());
    case KvnFieldType::Boolean:
        return KvnCurrency::FromInteger(stored.toBool() ? 1 : 0);
    case KvnFieldType::String:
    case KvnFieldType::Memo:
    case KvnFieldType::Unknown: {
        return ReadStoredText(stored, KvnFieldType::Currency,
                              [](const QString& text) { return KvnFormat::TextToCurrency(text); });
    }
    default:
        return KvnCurrency::FromDouble(AsFloat(type, scale, stored, fieldName));
    }
}

QDateTime AsDateTime(KvnFieldType type, int scale, const QVariant& stored, const QString& fieldName) {
    if (!stored.isValid())
        return {};
    switch (type) {
    case KvnFieldType::Date:
        return QDateTime(stored.toDate(), QTime(0, 0));
    case KvnFieldType::Time:
        return EpochTime(stored.toTime());
    case KvnFieldType::DateTime:
        return stored.toDateTime();
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
    case KvnFieldType::Float:
        return KvnDays::ToDateTime(stored.toDouble());
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return KvnDays::ToDateTime(AsFloat(type, scale, stored, fieldName));
    case KvnFieldType::String:
    case KvnFieldType::Memo:
    case KvnFieldType::Unknown: {
        return ReadStoredText(stored, KvnFieldType::DateTime,
                              [](const QString& text) { return KvnFormat::TextToDateTime(text); });
    }
    default:
        break;
    }
    CannotRead(fieldName, "datę");
}

bool AsBoolean(KvnFieldType type, const QVariant& stored, const QString& fieldName) {
    if (!stored.isValid())
        return false;
    switch (type) {
    case KvnFieldType::Boolean:
        return stored.toBool();
    case KvnFieldType::SmallInt:
    case KvnFieldType::Integer:
    case KvnFieldType::LargeInt:
    case KvnFieldType::Currency:
    case KvnFieldType::Bcd:
        return stored.toLongLong() != 0;
    case KvnFieldType::Float:
        return stored.toDouble() != 0.0;
    case KvnFieldType::String:
    case KvnFieldType::Memo:
    case KvnFieldType::Unknown: {
        return ReadStoredText(stored, KvnFieldType::Boolean,
                              [](const QString& text) { return TextToBoolean(text); });
    }
    default:
        break;
    }
    CannotRead(fieldName, "wartość logiczną");
}

QByteArray AsBytes(KvnFieldType type, int scale, const QVariant& stored) {
    if (!stored.isValid())
        return {};
    if (type == KvnFieldType::Blob)
        return stored.toByteArray();
    return AsString(type, scale, stored).toUtf8();
}

} // namespace KvnFieldValue
