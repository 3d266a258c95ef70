#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Tolerant date parsers, SQL and ISO 8601 date texts, times of day and durations. A date result
// that is a null QDate (or an invalid QDateTime) means "no date", the stored day number 0.

// --- Parsing dates -----------------------------------------------------------------------------

// Mode 0: the workstation's short date form, else year-first with day-first fallback;
// 1: year-first only; 2: day-first only; others: no date.
QDate TextToDate(const QString& text, int mode);

// TextToDateYMD and TextToDateDMY read texts of a known layout: KvnDateReader's fixed layouts of
// 6, 8 or 10 characters ("yymmdd" to "yyyy-mm-dd", mirrored for day-first), the month coding of
// birth dates in two-digit years, and other two-digit years as this century's up to fifty years
// ahead of the clock's year. They are for identification numbers, codes on packs, file fields and
// dates typed in any locale. The workstation's own text of a date field ("5.3.2024") is read by
// KvnFormat::TextToDate, which splits at separators, follows the short date format and counts
// two-digit years below 50 as this century's whatever the clock says.
QDate TextToDateYMD(const QString& text, bool fallBackToDMY);
QDate TextToDateDMY(const QString& text);

// --- Writing dates and times -------------------------------------------------------------------

// 5-Mar-2020: read by the database in any locale.
QString DateToSQL(const QDate& date);
// 5-Mar-2020 7:5:9:3 (hours, minutes, seconds, milliseconds without leading zeros).
QString DateTimeToSQL(const QDateTime& value);
// The local time as UTC: yyyy-mm-ddThh<sep>nn<sep>ss<sign>00<sep>00.
QString DateTimeToISO(const QString& zoneSign, const QString& separator, const QDateTime& local);
// Local time of an ISO 8601 text (no zone means UTC); the default when it is not a date.
QDateTime ISOToDateTime(const QString& text, const QDateTime& defaultValue);

// --- Times and durations -----------------------------------------------------------------------

// "1 godz 2 min 5 sek"; the hours are not limited to a day.
QString DurationText(qint64 seconds);
QTime HoursToTime(double hours);
QTime HoursToTimeMinutes(double hours);
double TimeToHours(const QTime& time);
