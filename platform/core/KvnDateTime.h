#pragma once

#include <QDate>
#include <QDateTime>

// Stored texts (parameter lists, memo records) keep dates and times as a day number counted
// from 30 December 1899, the fraction being the time of day. This is the one place that converts.
namespace KvnDays {

QDate Epoch();
double FromDateTime(const QDateTime& value);
double FromDate(const QDate& value);
// A null or invalid date-time gives 0 (the epoch itself).
QDateTime ToDateTime(double days);
QDate ToDate(double days);

} // namespace KvnDays
