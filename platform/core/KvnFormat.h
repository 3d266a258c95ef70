#pragma once

#include "platform/core/KvnCurrency.h"
#include "platform/core/KvnFormatSettings.h"

#include <QDateTime>
#include <QString>
#include <optional>

// Number and date pictures as the system's modules write them ("### ### ##0.00", "#0.00##",
// "yyyy-mm-dd hh:nn"), and the workstation's plain texts of values, both ways.
namespace KvnFormat {

// Number pictures: sections "positive;negative;zero"; '0' a digit always shown, '#' a digit shown
// when significant, '.' the decimal separator, ',' anywhere among the integer digits groups them
// by thousands, "E+00"/"E-00" an exponent, quoted text and every other character shown as it is.
// A character between integer digit places is shown only once a digit stood before it, so
// "### ### ##0.00" gives "1 234,50" and "12,50". Rounding is half away from zero.
QString FormatFloat(const QString& picture, double value,
                    const KvnFormatSettings& settings = KvnFormatSettings::Current());
QString FormatCurrency(const QString& picture, KvnCurrency value,
                       const KvnFormatSettings& settings = KvnFormatSettings::Current());

// A plain number picture ("#0.00", "0.0000", "#0.00#": places and zeros only) written as ASCII into
// `out` (kPlainFloatSize bytes), as FormatFloat writes it; false for any other picture, a value that
// is not finite or one too large for it (FormatFloat then writes it).
constexpr int kPlainFloatSize = 72;
bool FormatFloatPlain(const QString& picture, double value, char decimalSeparator, char* out, int& length);

// Date pictures, letters in any case: d dd ddd dddd, m mm mmm mmmm (minutes right after an hour),
// yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p, c (date and time), ddddd (short date), t tt
// (short and long time), '/' the date separator, ':' the time separator, quoted text literal.
QString FormatDateTime(const QString& picture, const QDateTime& value,
                       const KvnFormatSettings& settings = KvnFormatSettings::Current());

// Plain texts: a float with up to 15 significant digits, no grouping; dates in the short date
// format; times in the long time format; a date-time as both, the time left out at midnight.
QString FloatToText(double value, const KvnFormatSettings& settings = KvnFormatSettings::Current());
QString DateToText(const QDate& value, const KvnFormatSettings& settings = KvnFormatSettings::Current());
QString TimeToText(const QTime& value, const KvnFormatSettings& settings = KvnFormatSettings::Current());
QString DateTimeToText(const QDateTime& value,
                       const KvnFormatSettings& settings = KvnFormatSettings::Current());

// Reading texts back; no value when the text is not one. Blanks around the text are ignored.
// These read the workstation's own texts of values (fields, grids, edits): only the locale's
// decimal separator, with its groups (KvnNumberReader), dates in the order of the short date
// format (KvnDateReader's separated layout). Texts written by the system under either locale or
// of a known fixed layout ("20200305", an identification number's "850322") are read by the
// framework's TextToFloat(text, default), TextToDateYMD and TextToDateDMY, which go through the
// same readers with their own rules. The names only look alike: these live in KvnFormat and take
// a QStringView and settings, those are global and take a QString and a default or a mode.
std::optional<qint64> TextToInteger(QStringView text);
std::optional<double> TextToFloat(QStringView text,
                                  const KvnFormatSettings& settings = KvnFormatSettings::Current());
std::optional<KvnCurrency> TextToCurrency(QStringView text,
                                          const KvnFormatSettings& settings = KvnFormatSettings::Current());
// Day, month and year in the order of the short date format, separated by any of "-./ "; a
// four-digit first number is read as the year whatever the order; a one- or two-digit year is
// 20yy below 50 and 19yy from 50 on, a longer one is read as written. A time after the date is
// read as TextToTime reads it.
std::optional<QDateTime> TextToDateTime(QStringView text,
                                        const KvnFormatSettings& settings = KvnFormatSettings::Current());
std::optional<QDate> TextToDate(QStringView text,
                                const KvnFormatSettings& settings = KvnFormatSettings::Current());
// How TextToTime reads a text.
enum class KvnTimeReading {
    // Only the separated form; none for anything else.
    Separated,
    // The separated form, then, for a text it refuses or that reads as midnight, fixed positions
    // as imported files write them: hours in characters 1-2, minutes 4-5, seconds 7-8,
    // milliseconds 10-12 (a part that is no number counts as 0). Never none: a text that is no
    // time gives midnight, so midnight and a failure read alike, as 0.
    FixedPositions,
};
// Hours, minutes, optional seconds and milliseconds: "7:05", "07:05:30", "07:05:30.250".
std::optional<QTime> TextToTime(QStringView text, KvnTimeReading reading = KvnTimeReading::Separated);

} // namespace KvnFormat
