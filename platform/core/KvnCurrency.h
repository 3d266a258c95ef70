#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

// Money kept exactly: a count of ten-thousandths in 64 bits, so sums of amounts never pick up
// the binary fractions that doubles carry (0.1 + 0.2 is 0.3 here, and nothing else).
// 10 to the given power (0..18) as an exact whole number.
qint64 KvnPowerOfTen(int exponent);
// Whole-number division rounding half away from zero, as money is rounded everywhere.
qint64 KvnDivideRounded(qint64 value, qint64 divisor);

// Reads a decimal text (optional sign, digits, one decimal separator) as a whole number of
// 10^-scale units, rounding half away from zero past the last place; nullopt for anything else
// or an overflow. Exact money and exact decimal fields both read their texts through it.
std::optional<qint64> KvnParseScaled(QStringView text, int scale, QChar decimalSeparator);

class KvnCurrency {
public:
    static constexpr int Scale = 4;
    static constexpr qint64 UnitsPerOne = 10000;

    constexpr KvnCurrency() = default;
    static constexpr KvnCurrency FromUnits(qint64 units) { return KvnCurrency(units); }
    static KvnCurrency FromInteger(qint64 value);
    // Rounded half away from zero to four places; throws EKvnError for values out of range.
    static KvnCurrency FromDouble(double value);
    // Units of another scale (a NUMERIC(18,2) column gives 2), rounded half away from zero.
    static KvnCurrency FromScaled(qint64 units, int scale);
    // Plain decimal text with the given separator; no value for anything else. Digits past the
    // fourth place round half away from zero.
    static std::optional<KvnCurrency> Parse(QStringView text, QChar decimalSeparator = QLatin1Char('.'));

    constexpr qint64 Units() const { return m_units; }
    double ToDouble() const { return double(m_units) / double(UnitsPerOne); }
    // The value in units of another scale, rounded half away from zero.
    qint64 ToScaled(int scale) const;
    // Shortest exact decimal text ("12.5", "-0.0001", "3"), with the given separator.
    QString ToString(QChar decimalSeparator = QLatin1Char('.')) const;
    // Exactly `decimals` places, rounded half away from zero.
    QString ToFixed(int decimals, QChar decimalSeparator = QLatin1Char('.')) const;

    KvnCurrency operator-() const { return KvnCurrency(-m_units); }
    KvnCurrency operator+(KvnCurrency other) const;
    KvnCurrency operator-(KvnCurrency other) const;
    KvnCurrency& operator+=(KvnCurrency other) { return *this = *this + other; }
    KvnCurrency& operator-=(KvnCurrency other) { return *this = *this - other; }
    // Multiplying by a count of pieces stays exact.
    KvnCurrency operator*(qint64 factor) const;

    // Money's one rounding: to `decimals` places (0 to 4), halves away from zero. Exact values
    // need no nudge: 1.005 is 1.005 here, so it gives 1.01.
    KvnCurrency Rounded(int decimals = 2) const;
    // this * numerator / denominator in whole numbers (128 bits in between), rounded once at the
    // end to four places: shares by coefficients and percentages lose nothing on the way.
    // Throws EKvnError for a zero denominator or a result out of range.
    KvnCurrency MulDiv(qint64 numerator, qint64 denominator) const;

    constexpr auto operator<=>(const KvnCurrency&) const = default;

private:
    constexpr explicit KvnCurrency(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

Q_DECLARE_METATYPE(KvnCurrency)
