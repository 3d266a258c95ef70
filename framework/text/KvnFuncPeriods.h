#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Months and accounting periods. A date result that is a null QDate means "no date", the stored
// day number 0.

// --- Months and periods ------------------------------------------------------------------------

QDate FirstDayOfMonth(const QDate& date);
QDate LastDayOfMonth(const QDate& date);
// Month 0 is the opening balance and 13 the closing one: both fall on 31 December.
QDate PeriodFirstDay(int year, int month);
QDate PeriodLastDay(int year, int month);
QString PeriodMonthName(int month);
void IncYearMonth(int& year, int& month, int count);
void DecYearMonth(int& year, int& month, int count);
int MonthsBetween(int year1, int month1, int year2, int month2);
void YearsAndDaysBetween(int& days, int& years, const QDate& from, const QDate& to);
QDateTime TruncMilliseconds(const QDateTime& value);
