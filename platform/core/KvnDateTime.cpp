#include "platform/core/KvnDateTime.h"

#include <cmath>

namespace KvnDays {

QDate Epoch() {
    return QDate(1899, 12, 30);
}

double FromDate(const QDate& value) {
    return value.isValid() ? double(Epoch().daysTo(value)) : 0.0;
}

double FromDateTime(const QDateTime& value) {
    if (!value.isValid())
        return 0.0;
    const double days = FromDate(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction counts away from zero, as the stored format has always done.
    return days < 0 ? days - fraction : days + fraction;
}

bool InRange(double days) {
    // Written so that a NaN fails both comparisons.
    return days >= MinDays && days < MaxDaysExclusive;
}

QDateTime ToDateTime(double days) {
    // Casting a value beyond the integer range is undefined, so refuse it before any cast.
    if (!InRange(days))
        return {};
    const double whole = std::trunc(days);
    const double fraction = std::fabs(days - whole);
    qint64 ms = std::llround(fraction * 86400000.0);
    QDate date = Epoch().addDays(qint64(whole));
    if (ms >= 86400000) {
        ms -= 86400000;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
}

QDate ToDate(double days) {
    if (!InRange(days))
        return {};
    return Epoch().addDays(qint64(std::trunc(days)));
}

} // namespace KvnDays
