#include "framework/text/KvnFuncDates.h"

#include "framework/text/KvnFuncText.h"
#include "framework/text/KvnLocale.h"
#include "platform/core/KvnDateReader.h"
#include "platform/core/KvnDateTime.h"
#include "platform/os/KvnClock.h"

#include <algorithm>
#include <array>

namespace {

// Two-digit years up to fifty years ahead of the clock's year are this century's.
int CenturyPivot() {
    return KvnClock::Instance().Now().date().year() - 2000 + 50;
}

QDate ReadFixedLayout(QStringView text, KvnDateReader::Order order) {
    return KvnDateReader(order, KvnDateReader::Layout::Fixed)
        .SetCenturyPivot(CenturyPivot())
        .SetBirthMonthCoding(true)
        .Read(text)
        .value_or(QDate());
}

int MidNumber(QStringView text, qsizetype from, qsizetype length) {
    return KvnDateReader::DigitsValue(text.mid(std::min(from, text.size()), length)).value_or(0);
}

QDate ParseLocaleShortDate(const QString& text) {
    const QLocale locale = KvnLocale::Workstation();
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QDate date = locale.toDate(text, format);
    if (!date.isValid()) {
        // Typed dates often drop the leading zeros of day and month.
        QString relaxed = format;
        relaxed.replace(QStringLiteral("dd"), QStringLiteral("d"))
            .replace(QStringLiteral("MM"), QStringLiteral("M"));
        date = locale.toDate(text, relaxed);
    }
    return date;
}

const std::array<const char*, 12> kMonthAbbreviations = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

// --- Parsing dates -----------------------------------------------------------------------------

QDate TextToDate(const QString& text, int mode) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    switch (mode) {
    case 0: {
        const QDate date = ParseLocaleShortDate(t);
        if (date.isValid() && date != KvnDays::Epoch())
            return date;
        return TextToDateYMD(t, true);
    }
    case 1:
        return TextToDateYMD(t, false);
    case 2:
        return TextToDateDMY(t);
    default:
        return {};
    }
}

QDate TextToDateYMD(const QString& text, bool fallBackToDMY) {
    const QString t = text.trimmed();
    const QDate date = ReadFixedLayout(t, KvnDateReader::Order::YearMonthDay);
    if (date.isValid())
        return date;
    return fallBackToDMY && !t.isEmpty() ? TextToDateDMY(t) : QDate();
}

QDate TextToDateDMY(const QString& text) {
    return ReadFixedLayout(text, KvnDateReader::Order::DayMonthYear);
}

// --- Writing dates and times -------------------------------------------------------------------

QString DateToSQL(const QDate& date) {
    const QDate d = date.isValid() ? date : KvnDays::Epoch();
    return QStringLiteral("%1-%2-%3")
        .arg(d.day())
        .arg(QLatin1String(kMonthAbbreviations[std::size_t(d.month() - 1)]))
        .arg(d.year(), 4, 10, QChar(u'0'));
}

QString DateTimeToSQL(const QDateTime& value) {
    const QDate date = value.isValid() ? value.date() : QDate();
    const QTime time = value.isValid() ? value.time() : QTime(0, 0);
    return DateToSQL(date) + QStringLiteral(" %1:%2:%3:%4")
                                 .arg(time.hour())
                                 .arg(time.minute())
                                 .arg(time.second())
                                 .arg(time.msec());
}

QString DateTimeToISO(const QString& zoneSign, const QString& separator, const QDateTime& local) {
    const QDateTime utc = local.toUTC();
    const QTime t = utc.time();
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); };
    return utc.date().toString(QStringLiteral("yyyy-MM-dd")) + u'T' + two(t.hour()) + separator +
           two(t.minute()) + separator + two(t.second()) + zoneSign + QStringLiteral("00") + separator +
           QStringLiteral("00");
}

QDateTime ISOToDateTime(const QString& text, const QDateTime& defaultValue) {
    QString datePart = text;
    QString timePart;
    QString zonePart;
    int zoneSign = 0;
    const qsizetype t = text.indexOf(u'T');
    if (t >= 0) {
        datePart = text.left(t);
        const QString rest = text.mid(t + 1);
        qsizetype sign = rest.indexOf(u'+');
        zoneSign = 1;
        if (sign < 0) {
            sign = rest.indexOf(u'-');
            zoneSign = -1;
        }
        if (sign < 0) {
            timePart = rest;
            zoneSign = 0;
        } else {
            timePart = rest.left(sign);
            zonePart = rest.mid(sign + 1);
        }
    }
    const QStringView d(datePart);
    const QDate date(MidNumber(d, 0, 4), MidNumber(d, 5, 2), MidNumber(d, 8, 2));
    const QStringView tm(timePart);
    const QTime time(MidNumber(tm, 0, 2), MidNumber(tm, 3, 2), MidNumber(tm, 6, 2), MidNumber(tm, 9, 3));
    if (!date.isValid() || !time.isValid())
        return defaultValue;
    const QStringView z(zonePart);
    const qint64 offset = qint64(MidNumber(z, 0, 2)) * 3600 + qint64(MidNumber(z, 3, 2)) * 60;
    const QDateTime utc = QDateTime(date, time, Qt::UTC).addSecs(-zoneSign * offset);
    return utc.toLocalTime();
}

// --- Times and durations -----------------------------------------------------------------------

QString DurationText(qint64 seconds) {
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    QString text;
    if (hours > 0)
        AddText(text, QStringLiteral(" "), QStringLiteral("%1 godz").arg(hours));
    if (minutes > 0)
        AddText(text, QStringLiteral(" "), QStringLiteral("%1 min").arg(minutes));
    AddText(text, QStringLiteral(" "), QStringLiteral("%1 sek").arg(seconds % 60));
    return text;
}

namespace {

QTime TimeOfDay(qint64 seconds) {
    const qint64 day = 86400;
    return QTime(0, 0).addSecs(int(((seconds % day) + day) % day));
}

qint64 WholeMilliseconds(double hours) {
    return qint64(std::trunc(hours * 3600000.0));
}

} // namespace

QTime HoursToTime(double hours) {
    return TimeOfDay((WholeMilliseconds(hours) + 500) / 1000);
}

QTime HoursToTimeMinutes(double hours) {
    return TimeOfDay((WholeMilliseconds(hours) + 30000) / 60000 * 60);
}

double TimeToHours(const QTime& time) {
    return time.hour() + time.minute() / 60.0 + time.second() / 3600.0;
}
