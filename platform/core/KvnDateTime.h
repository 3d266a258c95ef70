#pragma once

#include <QDate>
#include <QDateTime>

// Stored texts (parameter lists, memo records) keep dates and times as a day number counted
// from 30 December 1899, the fraction being the time of day. This is the one place that converts.
namespace KvnDays {

QDate Epoch();
double FromDateTime(const QDateTime& value);
double FromDate(const QDate& value);
// The day numbers a stored date can hold: 1 January 0001 up to the end of 31 December 9999.
constexpr double MinDays = -693593.0;
constexpr double MaxDaysExclusive = 2958466.0;
bool InRange(double days);
// A null or invalid date-time gives 0 (the epoch itself).
// A day number outside InRange (or not a number at all) gives an invalid date-time.
QDateTime ToDateTime(double days);
QDate ToDate(double days);

} // namespace KvnDays
