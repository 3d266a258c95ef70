#include "framework/text/KvnFuncPeriods.h"

#include <QStringList>
#include <cmath>

namespace {

QDate MakeDate(int year, int month, int day) {
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

QDate LastDayOf(int year, int month) {
    const QDate first(year, month, 1);
    return first.isValid() ? QDate(year, month, first.daysInMonth()) : QDate();
}

} // namespace

// --- Months and periods ------------------------------------------------------------------------

QDate FirstDayOfMonth(const QDate& date) {
    return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

QDate LastDayOfMonth(const QDate& date) {
    return date.isValid() ? LastDayOf(date.year(), date.month()) : QDate();
}

QDate PeriodFirstDay(int year, int month) {
    if (month == 0)
        return MakeDate(year - 1, 12, 31);
    if (month == 13)
        return MakeDate(year, 12, 31);
    return MakeDate(year, month, 1);
}

QDate PeriodLastDay(int year, int month) {
    if (month == 0)
        return MakeDate(year - 1, 12, 31);
    if (month == 13)
        return MakeDate(year, 12, 31);
    return LastDayOf(year, month);
}

QString PeriodMonthName(int month) {
    static const QStringList names = {
        QStringLiteral("Bilans otwarcia"), QStringLiteral("Styczeń"),          QStringLiteral("Luty"),
        QStringLiteral("Marzec"),          QStringLiteral("Kwiecień"),         QStringLiteral("Maj"),
        QStringLiteral("Czerwiec"),        QStringLiteral("Lipiec"),           QStringLiteral("Sierpień"),
        QStringLiteral("Wrzesień"),        QStringLiteral("Październik"),      QStringLiteral("Listopad"),
        QStringLiteral("Grudzień"),        QStringLiteral("Bilans zamknięcia")};
    return month >= 0 && month < names.size() ? names.at(month) : QString();
}

void IncYearMonth(int& year, int& month, int count) {
    month += count;
    while (month > 12) {
        month -= 12;
        ++year;
    }
}

void DecYearMonth(int& year, int& month, int count) {
    while (month - count <= 0) {
        --year;
        count -= 12;
    }
    month -= count;
}

int MonthsBetween(int year1, int month1, int year2, int month2) {
    return (year2 * 12 + month2) - (year1 * 12 + month1);
}

void YearsAndDaysBetween(int& days, int& years, const QDate& from, const QDate& to) {
    const qint64 between = from.daysTo(to);
    days = int(between + 1);
    years = int(std::trunc(double(between) / 365.25));
}

QDateTime TruncMilliseconds(const QDateTime& value) {
    if (!value.isValid())
        return value;
    QDateTime result = value;
    const QTime t = value.time();
    result.setTime(QTime(t.hour(), t.minute(), t.second()));
    return result;
}
