#include "platform/core/KvnFormat.h"

#include "platform/core/KvnDateReader.h"
#include "platform/core/KvnNumberReader.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace KvnFormat {

namespace {

// A number as decimal digits: value = 0.digits × 10^point, digits without leading or trailing
// zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int point = 0;

    bool IsZero() const { return digits.empty(); }

    void Trim() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        size_t leading = 0;
        while (leading < digits.size() && digits[leading] == '0')
            ++leading;
        digits.erase(0, leading);
        point -= int(leading);
        if (digits.empty())
            point = 0;
    }

    // Half away from zero, on the decimal digits.
    void RoundTo(int decimals) {
        const int keep = point + decimals;
        if (int(digits.size()) <= keep)
            return;
        if (keep < 0) {
            digits.clear();
            Trim();
            return;
        }
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
                --i;
            }
            if (i >= 0) {
                ++digits[size_t(i)];
            } else {
                digits.insert(digits.begin(), '1');
                ++point;
            }
        }
        Trim();
    }

    std::string IntegerDigits() const {
        if (point <= 0)
            return {};
        std::string result = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
        result.append(size_t(std::max(0, point - int(digits.size()))), '0');
        return result;
    }

    std::string FractionDigits(int count) const {
        std::string result;
        for (int i = 0; i < count; ++i) {
            const int index = point + i;
            result.push_back(index >= 0 && index < int(digits.size()) ? digits[size_t(index)] : '0');
        }
        return result;
    }
};

Decimal FromDouble(double value) {
    Decimal result;
    result.negative = value < 0;
    if (value == 0 || !std::isfinite(value))
        return result;
    // Fifteen significant digits, the precision a double holds reliably; this is what makes
    // 1.005 round to 1.01 as the person at the workstation expects. The digits are printf's
    // "%.14e" (both round the binary value correctly), without its locale and parsing.
    char buffer[40];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
    const char* e = std::find(buffer, written.ptr, 'e');
    result.digits.reserve(15);
    result.digits.push_back(buffer[0]);
    result.digits.append(buffer + 2, size_t(e - (buffer + 2)));
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), written.ptr, exponent);
    result.point = exponent + 1;
    result.Trim();
    return result;
}

Decimal FromCurrency(KvnCurrency value) {
    Decimal result;
    const qint64 units = value.Units();
    result.negative = units < 0;
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    result.digits = std::to_string(magnitude);
    result.point = int(result.digits.size()) - KvnCurrency::Scale;
    result.Trim();
    return result;
}

QStringList SplitSections(const QString& picture) {
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : picture) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

bool IsPlace(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// What one section of a number picture asks for.
struct NumberPicture {
    int integerPlaces = 0;
    int minIntegerDigits = 0;
    int fractionPlaces = 0;
    int minFractionDigits = 0;
    bool thousands = false;
    bool scientific = false;
    int exponentDigits = 0;

    explicit NumberPicture(const QString& section) {
        QChar quote;
        bool afterPoint = false;
        bool seenZero = false;
        for (int i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < section.size() &&
                       (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
                scientific = true;
                i += 2;
                while (i < section.size() && section[i] == QLatin1Char('0')) {
                    ++exponentDigits;
                    ++i;
                }
                break;
            } else if (c == QLatin1Char('.') && !afterPoint) {
                afterPoint = true;
            } else if (c == QLatin1Char(',') && !afterPoint) {
                thousands = true;
            } else if (IsPlace(c)) {
                if (afterPoint) {
                    ++fractionPlaces;
                    if (c == QLatin1Char('0'))
                        minFractionDigits = fractionPlaces;
                } else {
                    ++integerPlaces;
                    if (c == QLatin1Char('0'))
                        seenZero = true;
                    if (seenZero)
                        ++minIntegerDigits;
                }
            }
        }
    }
};

QString Render(const QString& section, const NumberPicture& picture, const std::string& integerDigits,
               const std::string& fractionDigits, const QString& exponentText,
               const KvnFormatSettings& settings) {
    const QString group = settings.Locale().groupSeparator();
    QString out;
    QChar quote;
    bool afterPoint = false;
    bool digitShown = false;
    bool exponentDone = false;
    int integerPlace = 0;
    int fractionPlace = 0;
    size_t nextDigit = 0;
    const int total = int(integerDigits.size());
    const auto emitDigit = [&]() {
        out += QLatin1Char(integerDigits[nextDigit]);
        ++nextDigit;
        digitShown = true;
        const int remaining = total - int(nextDigit);
        if (picture.thousands && remaining > 0 && remaining % 3 == 0)
            out += group;
    };
    const auto emitIntegerBeforePoint = [&]() {
        while (nextDigit < integerDigits.size())
            emitDigit();
    };
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else if (afterPoint || digitShown || integerPlace == 0)
                out += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (!exponentDone && picture.scientific && (c == QLatin1Char('E') || c == QLatin1Char('e')) &&
            i + 1 < section.size() &&
            (section[i + 1] == QLatin1Char('+') || section[i + 1] == QLatin1Char('-'))) {
            if (!afterPoint)
                emitIntegerBeforePoint();
            out += exponentText;
            exponentDone = true;
            i += 2;
            while (i < section.size() && section[i] == QLatin1Char('0'))
                ++i;
            --i;
            continue;
        }
        if (!afterPoint && c == QLatin1Char('.')) {
            emitIntegerBeforePoint();
            afterPoint = true;
            if (!fractionDigits.empty())
                out += settings.DecimalSeparator();
            continue;
        }
        if (!afterPoint && c == QLatin1Char(','))
            continue;
        if (IsPlace(c)) {
            if (afterPoint) {
                if (fractionPlace < int(fractionDigits.size()))
                    out += QLatin1Char(fractionDigits[size_t(fractionPlace)]);
                ++fractionPlace;
                continue;
            }
            // Digits beyond the places all stand at the first place.
            const int excess = total - picture.integerPlaces;
            if (integerPlace == 0)
                for (int k = 0; k < excess; ++k)
                    emitDigit();
            if (integerPlace - (picture.integerPlaces - total) >= 0 && nextDigit < integerDigits.size())
                emitDigit();
            ++integerPlace;
            continue;
        }
        if (afterPoint || digitShown || integerPlace == 0)
            out += c;
    }
    if (!afterPoint)
        emitIntegerBeforePoint();
    return out;
}

QString FormatDecimal(const QString& picture, Decimal value, const KvnFormatSettings& settings) {
    const QStringList sections = SplitSections(picture);
    QString section = sections.value(0);
    bool showSign = value.negative;
    if (value.negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        section = sections[1];
        showSign = false;
    } else if (value.IsZero() && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
    }
    const NumberPicture parsed(section);
    QString exponentText;
    if (parsed.scientific) {
        const int leading = std::max(1, parsed.integerPlaces);
        const int exponent = value.IsZero() ? 0 : value.point - leading;
        value.point -= exponent;
        const int shownExponent = exponent;
        const QChar sign = shownExponent < 0 ? QLatin1Char('-') : QLatin1Char('+');
        QString digits = QString::number(std::abs(shownExponent));
        digits = digits.rightJustified(std::max(1, parsed.exponentDigits), QLatin1Char('0'));
        exponentText = QStringLiteral("E") + sign + digits;
    }
    value.RoundTo(parsed.fractionPlaces);
    std::string integerDigits = value.IntegerDigits();
    if (int(integerDigits.size()) < parsed.minIntegerDigits)
        integerDigits.insert(0, size_t(parsed.minIntegerDigits - int(integerDigits.size())), '0');
    std::string fractionDigits = value.FractionDigits(parsed.fractionPlaces);
    while (int(fractionDigits.size()) > parsed.minFractionDigits && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    QString text = Render(section, parsed, integerDigits, fractionDigits, exponentText, settings);
    if (showSign && !value.IsZero())
        text.prepend(QLatin1Char('-'));
    return text;
}

QString TwoDigits(int value) {
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

int CountSame(const QString& text, int from, QChar letter) {
    int count = 0;
    while (from + count < text.size() && text[from + count].toLower() == letter)
        ++count;
    return count;
}

bool StartsWithCi(const QString& text, int from, QLatin1String what) {
    return QStringView(text).mid(from).startsWith(what, Qt::CaseInsensitive);
}

// "#…#0…0" with an optional "." and "0…0#…#" after it: places and zeros only, no grouping,
// sections, literals or exponent.
bool PlainPicture(const QString& picture, int& minInteger, int& fractionPlaces, int& minFraction) {
    minInteger = 0;
    fractionPlaces = 0;
    minFraction = 0;
    bool afterPoint = false;
    bool zero = false;
    for (const QChar ch : picture) {
        const char16_t c = ch.unicode();
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                ++fractionPlaces;
                if (c == u'0') {
                    if (minFraction != fractionPlaces - 1)
                        return false;
                    minFraction = fractionPlaces;
                }
            } else if (c == u'0') {
                zero = true;
                ++minInteger;
            } else if (zero) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

bool HasAmPm(const QString& picture) {
    return picture.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
           picture.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
           picture.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

} // namespace

bool FormatFloatPlain(const QString& picture, double value, char decimalSeparator, char* out, int& length) {
    int minInteger = 0;
    int fractionPlaces = 0;
    int minFraction = 0;
    if (!std::isfinite(value) || !PlainPicture(picture, minInteger, fractionPlaces, minFraction) ||
        fractionPlaces > 20 || minInteger > 20)
        return false;
    Decimal d = FromDouble(value);
    d.RoundTo(fractionPlaces);
    // Beyond 10^21 the integer digits would not fit: the general renderer writes those.
    if (d.point > 21)
        return false;
    length = 0;
    if (d.negative && !d.IsZero())
        out[length++] = '-';
    const std::string integer = d.IntegerDigits();
    for (int i = int(integer.size()); i < minInteger; ++i)
        out[length++] = '0';
    for (const char c : integer)
        out[length++] = c;
    std::string fraction = d.FractionDigits(fractionPlaces);
    while (int(fraction.size()) > minFraction && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty()) {
        out[length++] = decimalSeparator;
        for (const char c : fraction)
            out[length++] = c;
    }
    return true;
}

QString FormatFloat(const QString& picture, double value, const KvnFormatSettings& settings) {
    if (!std::isfinite(value))
        return FloatToText(value, settings);
    if (picture.isEmpty())
        return FloatToText(value, settings);
    // The plain pictures ("#0.00", "#0.0000", "0.00#") are most of what is written: their text is
    // the integer digits, then the separator and the fraction, built without the general renderer
    // (which gives the same for them).
    const QChar separator = settings.DecimalSeparator();
    char text[kPlainFloatSize];
    int length = 0;
    if (separator.unicode() < 0x80 &&
        FormatFloatPlain(picture, value, char(separator.unicode()), text, length))
        return QString::fromLatin1(text, length);
    return FormatDecimal(picture, FromDouble(value), settings);
}

QString FormatCurrency(const QString& picture, KvnCurrency value, const KvnFormatSettings& settings) {
    if (picture.isEmpty())
        return value.ToString(settings.DecimalSeparator());
    return FormatDecimal(picture, FromCurrency(value), settings);
}

QString FormatDateTime(const QString& picture, const QDateTime& value, const KvnFormatSettings& settings) {
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    // The date of the XML messages, written for every element of a large report.
    if (date.year() >= 0 && picture == QLatin1String("yyyy-mm-dd")) {
        char text[16];
        const int n =
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year(), date.month(), date.day());
        return QString::fromLatin1(text, n);
    }
    const QTime time = value.time();
    const QLocale& locale = settings.Locale();
    const bool twelveHour = HasAmPm(picture);
    QString out;
    bool afterHour = false;
    for (int i = 0; i < picture.size();) {
        const QChar c = picture[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = picture.indexOf(c, i + 1);
            out += picture.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? int(picture.size()) : end + 1;
            continue;
        }
        if (StartsWithCi(picture, i, QLatin1String("am/pm"))) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (StartsWithCi(picture, i, QLatin1String("a/p"))) {
            out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        if (StartsWithCi(picture, i, QLatin1String("ampm"))) {
            out += time.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const int count = CountSame(picture, i, lower);
        if (lower == QLatin1Char('d')) {
            if (count == 1)
                out += QString::number(date.day());
            else if (count == 2)
                out += TwoDigits(date.day());
            else if (count == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (count == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else
                out += FormatDateTime(settings.ShortDateFormat, value, settings);
            afterHour = false;
            i += count;
        } else if (lower == QLatin1Char('m')) {
            if (afterHour && count <= 2) {
                out += count == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
            } else if (count == 1) {
                out += QString::number(date.month());
            } else if (count == 2) {
                out += TwoDigits(date.month());
            } else if (count == 3) {
                out += locale.standaloneMonthName(date.month(), QLocale::ShortFormat);
            } else {
                out += locale.standaloneMonthName(date.month(), QLocale::LongFormat);
            }
            afterHour = false;
            i += count;
        } else if (lower == QLatin1Char('y')) {
            out += count <= 2 ? TwoDigits(date.year() % 100)
                              : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            afterHour = false;
            i += count;
        } else if (lower == QLatin1Char('h')) {
            int hour = time.hour();
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += count == 1 ? QString::number(hour) : TwoDigits(hour);
            afterHour = true;
            i += std::min(count, 2);
        } else if (lower == QLatin1Char('n')) {
            out += count == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
            i += std::min(count, 2);
        } else if (lower == QLatin1Char('s')) {
            out += count == 1 ? QString::number(time.second()) : TwoDigits(time.second());
            i += std::min(count, 2);
        } else if (lower == QLatin1Char('z')) {
            out += count >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                              : QString::number(time.msec());
            i += count >= 3 ? 3 : 1;
        } else if (lower == QLatin1Char('t')) {
            out += count >= 2 ? FormatDateTime(settings.LongTimeFormat, value, settings)
                              : FormatDateTime(QStringLiteral("hh:nn"), value, settings);
            i += std::min(count, 2);
        } else if (lower == QLatin1Char('c')) {
            out += DateTimeToText(value, settings);
            ++i;
        } else if (c == QLatin1Char('/')) {
            out += settings.DateSeparator;
            ++i;
        } else if (c == QLatin1Char(':')) {
            out += settings.TimeSeparator;
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString FloatToText(double value, const KvnFormatSettings& settings) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    QString text = settings.Locale().toString(value, 'g', 15);
    return text;
}

QString DateToText(const QDate& value, const KvnFormatSettings& settings) {
    return value.isValid() ? FormatDateTime(settings.ShortDateFormat, QDateTime(value, QTime(0, 0)), settings)
                           : QString();
}

QString TimeToText(const QTime& value, const KvnFormatSettings& settings) {
    return value.isValid()
               ? FormatDateTime(settings.LongTimeFormat, QDateTime(QDate(1899, 12, 30), value), settings)
               : QString();
}

QString DateTimeToText(const QDateTime& value, const KvnFormatSettings& settings) {
    if (!value.isValid())
        return {};
    QString text = DateToText(value.date(), settings);
    if (value.time().msecsSinceStartOfDay() != 0)
        text += QLatin1Char(' ') + TimeToText(value.time(), settings);
    return text;
}

std::optional<qint64> TextToInteger(QStringView text) {
    text = text.trimmed();
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> TextToFloat(QStringView text, const KvnFormatSettings& settings) {
    return KvnNumberReader(settings.Locale()).Read(text);
}

std::optional<KvnCurrency> TextToCurrency(QStringView text, const KvnFormatSettings& settings) {
    QString plain = KvnNumberReader(settings.Locale()).Normalized(text);
    const QString group = settings.Locale().groupSeparator();
    if (!group.isEmpty() && group != QString(settings.DecimalSeparator()))
        plain.remove(group);
    return KvnCurrency::Parse(plain, settings.DecimalSeparator());
}

namespace {

// The order of day, month and year in the short date format; year-first when the format lacks
// one of them.
KvnDateReader::Order DateOrder(const QString& format) {
    QString order;
    for (const QChar c : format) {
        const QChar lower = c.toLower();
        if ((lower == QLatin1Char('d') || lower == QLatin1Char('m') || lower == QLatin1Char('y')) &&
            !order.contains(lower))
            order += lower;
    }
    using Order = KvnDateReader::Order;
    static const std::array<std::pair<QLatin1String, Order>, 6> orders = {{
        {QLatin1String("ymd"), Order::YearMonthDay},
        {QLatin1String("dmy"), Order::DayMonthYear},
        {QLatin1String("mdy"), Order::MonthDayYear},
        {QLatin1String("ydm"), Order::YearDayMonth},
        {QLatin1String("dym"), Order::DayYearMonth},
        {QLatin1String("myd"), Order::MonthYearDay},
    }};
    for (const auto& [letters, value] : orders) {
        if (order == letters)
            return value;
    }
    return Order::YearMonthDay;
}

std::optional<QDate> ParseDatePart(QStringView text, const KvnFormatSettings& settings) {
    return KvnDateReader(DateOrder(settings.ShortDateFormat), KvnDateReader::Layout::Separated).Read(text);
}

} // namespace

namespace {

int CzescTekstu(QStringView text, qsizetype from, qsizetype count) {
    bool ok = false;
    const int value = text.mid(from, count).toString().trimmed().toInt(&ok);
    return ok ? value : 0;
}

std::optional<QTime> SeparatedTime(QStringView text);

} // namespace

std::optional<QTime> TextToTime(QStringView text, KvnTimeReading reading) {
    if (reading == KvnTimeReading::Separated)
        return SeparatedTime(text);
    text = text.trimmed();
    const QTime zero(0, 0);
    if (text.isEmpty())
        return zero;
    if (const auto time = SeparatedTime(text); time && *time != zero)
        return time;
    const QTime fixed(CzescTekstu(text, 0, 2), CzescTekstu(text, 3, 2), CzescTekstu(text, 6, 2),
                      CzescTekstu(text, 9, 3));
    return fixed.isValid() ? fixed : zero;
}

namespace {

std::optional<QTime> SeparatedTime(QStringView text) {
    text = text.trimmed();
    const QList<QStringView> parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    bool ok = false;
    const int hour = parts[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int minute = parts[1].toInt(&ok);
    if (!ok)
        return std::nullopt;
    int second = 0;
    int msec = 0;
    if (parts.size() == 3) {
        QStringView seconds = parts[2];
        const qsizetype dot = std::max(seconds.indexOf(QLatin1Char('.')), seconds.indexOf(QLatin1Char(',')));
        if (dot >= 0) {
            const QStringView fraction = seconds.mid(dot + 1);
            msec = QString(fraction.toString() + QStringLiteral("00")).left(3).toInt(&ok);
            if (!ok || fraction.isEmpty())
                return std::nullopt;
            seconds = seconds.left(dot);
        }
        second = seconds.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    const QTime time(hour, minute, second, msec);
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace

std::optional<QDateTime> TextToDateTime(QStringView text, const KvnFormatSettings& settings) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        const auto date = ParseDatePart(text, settings);
        return date ? std::optional<QDateTime>(QDateTime(*date, QTime(0, 0))) : std::nullopt;
    }
    const qsizetype blank = text.left(colon).lastIndexOf(QLatin1Char(' '));
    const auto time = TextToTime(text.mid(blank + 1));
    if (!time)
        return std::nullopt;
    if (blank < 0)
        return QDateTime(QDate(1899, 12, 30), *time);
    const auto date = ParseDatePart(text.left(blank).trimmed(), settings);
    return date ? std::optional<QDateTime>(QDateTime(*date, *time)) : std::nullopt;
}

std::optional<QDate> TextToDate(QStringView text, const KvnFormatSettings& settings) {
    const auto value = TextToDateTime(text, settings);
    return value ? std::optional<QDate>(value->date()) : std::nullopt;
}

} // namespace KvnFormat
