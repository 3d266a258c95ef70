#include "framework/text/KvnFuncNumbers.h"

#include "framework/text/KvnLocale.h"
#include "platform/core/KvnNumberReader.h"

#include <algorithm>
#include <cmath>

namespace {

double PowerOfTen(int decimals) {
    return std::pow(10.0, std::max(decimals, 0));
}

} // namespace

// --- Numbers -----------------------------------------------------------------------------------

double TextToFloat(const QString& text, double defaultValue) {
    return KvnNumberReader(KvnLocale::Workstation())
        .SetEitherDecimalMark(true)
        .SetGroupsAllowed(false)
        .Read(text)
        .value_or(defaultValue);
}

QString FloatToPointText(double value) {
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0') && text.at(text.size() - 2) != u'.')
        text.chop(1);
    return text == QStringLiteral("-0.0") ? QStringLiteral("0.0") : text;
}

double RoundValue(double value, int decimals) {
    const double scale = PowerOfTen(decimals);
    const auto round = [scale](double positive) {
        return std::nearbyint((positive + 0.00000001) * scale) / scale;
    };
    const double result = value > 0 ? round(value) : -round(-value);
    return result == 0.0 ? 0.0 : result;
}

double TruncValue(double value, int decimals) {
    const double scale = PowerOfTen(decimals);
    // 2.34 is 2.33999... in binary: a tiny allowance keeps the cut from losing the last digit.
    const double cut = std::trunc(std::fabs(value) * scale + 1e-9) / scale;
    return value < 0 ? -cut : cut;
}

bool ValueBetween(double low, double value, double high) {
    return low <= value && value <= high;
}
