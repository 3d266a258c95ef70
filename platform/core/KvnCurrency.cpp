#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Products of an amount and a coefficient need more than 64 bits before their division.
__extension__ typedef __int128 Wide;

[[noreturn]] void Overflow() {
    throw EKvnError(QStringLiteral("Przekroczony zakres kwoty"));
}

} // namespace

qint64 KvnPowerOfTen(int exponent) {
    qint64 result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

qint64 KvnDivideRounded(qint64 value, qint64 divisor) {
    const qint64 quotient = value / divisor;
    const qint64 remainder = value % divisor;
    if (std::abs(remainder) * 2 >= divisor)
        return quotient + (value < 0 ? -1 : 1);
    return quotient;
}

KvnCurrency KvnCurrency::FromInteger(qint64 value) {
    qint64 units = 0;
    if (__builtin_mul_overflow(value, UnitsPerOne, &units))
        Overflow();
    return KvnCurrency(units);
}

KvnCurrency KvnCurrency::FromDouble(double value) {
    const double scaled = std::round(value * double(UnitsPerOne));
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18)
        Overflow();
    return KvnCurrency(qint64(scaled));
}

KvnCurrency KvnCurrency::FromScaled(qint64 units, int scale) {
    if (scale == Scale)
        return KvnCurrency(units);
    if (scale > Scale)
        return KvnCurrency(KvnDivideRounded(units, KvnPowerOfTen(scale - Scale)));
    qint64 result = 0;
    if (__builtin_mul_overflow(units, KvnPowerOfTen(Scale - scale), &result))
        Overflow();
    return KvnCurrency(result);
}

std::optional<qint64> KvnParseScaled(QStringView text, int scale, QChar decimalSeparator) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+')) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    qint64 units = 0;
    int fractionDigits = 0;
    bool inFraction = false;
    bool anyDigit = false;
    bool roundUp = false;
    for (const QChar c : text) {
        if (!inFraction && c == decimalSeparator) {
            inFraction = true;
            continue;
        }
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
        anyDigit = true;
        const int digit = c.unicode() - '0';
        if (inFraction && fractionDigits >= scale) {
            if (fractionDigits == scale)
                roundUp = digit >= 5;
            ++fractionDigits;
            continue;
        }
        if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, digit, &units))
            return std::nullopt;
        if (inFraction)
            ++fractionDigits;
    }
    if (!anyDigit)
        return std::nullopt;
    for (int i = std::min(fractionDigits, scale); i < scale; ++i)
        if (__builtin_mul_overflow(units, 10, &units))
            return std::nullopt;
    if (roundUp)
        ++units;
    return negative ? -units : units;
}

std::optional<KvnCurrency> KvnCurrency::Parse(QStringView text, QChar decimalSeparator) {
    const std::optional<qint64> units = KvnParseScaled(text, Scale, decimalSeparator);
    if (!units)
        return std::nullopt;
    return KvnCurrency(*units);
}

qint64 KvnCurrency::ToScaled(int scale) const {
    if (scale == Scale)
        return m_units;
    if (scale < Scale)
        return KvnDivideRounded(m_units, KvnPowerOfTen(Scale - scale));
    qint64 result = 0;
    if (__builtin_mul_overflow(m_units, KvnPowerOfTen(scale - Scale), &result))
        Overflow();
    return result;
}

QString KvnCurrency::ToFixed(int decimals, QChar decimalSeparator) const {
    decimals = std::clamp(decimals, 0, 18);
    const qint64 scaled = decimals <= Scale ? ToScaled(decimals) : m_units;
    const int shown = std::min(decimals, Scale);
    const quint64 magnitude = scaled < 0 ? quint64(0) - quint64(scaled) : quint64(scaled);
    QString digits = QString::number(magnitude);
    if (digits.size() <= shown)
        digits = QString(shown - digits.size() + 1, QLatin1Char('0')) + digits;
    QString result = scaled < 0 ? QStringLiteral("-") : QString();
    result += digits.left(digits.size() - shown);
    if (decimals > 0) {
        result += decimalSeparator;
        result += digits.right(shown);
        result += QString(decimals - shown, QLatin1Char('0'));
    }
    return result;
}

QString KvnCurrency::ToString(QChar decimalSeparator) const {
    QString text = ToFixed(Scale, decimalSeparator);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(decimalSeparator))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

KvnCurrency KvnCurrency::operator+(KvnCurrency other) const {
    qint64 result = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &result))
        Overflow();
    return KvnCurrency(result);
}

KvnCurrency KvnCurrency::operator-(KvnCurrency other) const {
    qint64 result = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &result))
        Overflow();
    return KvnCurrency(result);
}

KvnCurrency KvnCurrency::operator*(qint64 factor) const {
    qint64 result = 0;
    if (__builtin_mul_overflow(m_units, factor, &result))
        Overflow();
    return KvnCurrency(result);
}

KvnCurrency KvnCurrency::Rounded(int decimals) const {
    if (decimals >= Scale)
        return *this;
    const qint64 step = KvnPowerOfTen(Scale - std::max(decimals, 0));
    return KvnCurrency(KvnDivideRounded(m_units, step)) * step;
}

KvnCurrency KvnCurrency::MulDiv(qint64 numerator, qint64 denominator) const {
    if (denominator == 0)
        throw EKvnError(QStringLiteral("Dzielenie kwoty przez zero"));
    const Wide product = static_cast<Wide>(m_units) * numerator;
    Wide quotient = product / denominator;
    const Wide remainder = product % denominator;
    const Wide absRemainder = remainder < 0 ? -remainder : remainder;
    const Wide absDenominator = denominator < 0 ? -static_cast<Wide>(denominator) : denominator;
    if (absRemainder * 2 >= absDenominator)
        quotient += (product < 0) != (denominator < 0) ? -1 : 1;
    if (quotient > std::numeric_limits<qint64>::max() || quotient < std::numeric_limits<qint64>::min())
        Overflow();
    return KvnCurrency(static_cast<qint64>(quotient));
}
