#pragma once

#include <QMetaType>
#include <QString>
#include <optional>

// An exact NUMERIC or DECIMAL value: units of the last decimal place, so that money is never
// carried through binary floating point. 123.45 is {12345, 2}.
struct FbDecimal {
    qint64 units = 0;
    int decimals = 0;

    double ToDouble() const;
    // With a decimal point, whatever the locale: "-0.05", "12".
    QString ToString() const;
    // Reads "12", "-0.05", "1.50" (a point or a comma); nothing for any other text.
    static std::optional<FbDecimal> FromString(const QString& text);

    friend bool operator==(const FbDecimal& a, const FbDecimal& b) = default;
};

Q_DECLARE_METATYPE(FbDecimal)
