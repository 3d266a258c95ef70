#include "platform/firebird/FbDecimal.h"

#include "platform/core/KvnCurrency.h"

#include <QRegularExpression>
#include <cmath>

double FbDecimal::ToDouble() const {
    // Dividing the exact integer gives the double nearest to the decimal value.
    return static_cast<double>(units) / static_cast<double>(KvnPowerOfTen(decimals));
}

QString FbDecimal::ToString() const {
    if (decimals <= 0)
        return QString::number(units);
    const qint64 scale = KvnPowerOfTen(decimals);
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    const QString whole = QString::number(magnitude / static_cast<quint64>(scale));
    const QString fraction =
        QStringLiteral("%1").arg(magnitude % static_cast<quint64>(scale), decimals, 10, QLatin1Char('0'));
    return (units < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

std::optional<FbDecimal> FbDecimal::FromString(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?)(\\d+)(?:[.,](\\d+))?\\s*$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured(2) + match.captured(3);
    if (digits.size() > 18)
        return std::nullopt;
    FbDecimal value;
    value.decimals = static_cast<int>(match.captured(3).size());
    value.units = digits.toLongLong();
    if (match.captured(1) == QLatin1String("-"))
        value.units = -value.units;
    return value;
}
