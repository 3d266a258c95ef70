#pragma once

#include <QString>

// Numbers in texts and the rounding of amounts.

// --- Numbers -----------------------------------------------------------------------------------

// Reads a decimal comma and a decimal point alike, in the workstation's locale; group separators
// are refused. For numbers written by the system or typed anywhere (settings, memo records,
// rates in dictionaries). The workstation's own text of a field value ("1 234,5") is read by
// KvnFormat::TextToFloat, which takes only the locale's decimal separator and allows its groups.
double TextToFloat(const QString& text, double defaultValue);
// At least one and at most four decimals, always with a decimal point.
QString FloatToPointText(double value);
// Half away from zero after adding 0.00000001 to the magnitude: the rounding of every amount.
double RoundValue(double value, int decimals);
double TruncValue(double value, int decimals);
bool ValueBetween(double low, double value, double high);
