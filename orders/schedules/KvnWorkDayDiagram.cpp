#include "orders/schedules/KvnWorkDayDiagram.h"

#include "platform/core/KvnError.h"

#include <cmath>

namespace {

const QDateTime kDzienZero(QDate(1899, 12, 30), QTime(0, 0));

qint64 Minuty(const QDateTime& value) {
    return std::llround(double(kDzienZero.msecsTo(value)) / 60000.0);
}

} // namespace

TDutyData::~TDutyData() = default;

QDateTime TDutyData::EndHour() const {
    return kDzienZero.addMSecs(StartHour.msecsSinceStartOfDay()).addSecs(qint64(MinutesToEnd) * 60);
}

QDateTime TDutyData::StartDateTime() const {
    return kDzienZero.addDays(DayOfWeek).addMSecs(StartHour.msecsSinceStartOfDay());
}

QDateTime TDutyData::EndDateTime() const {
    return EndHour().addDays(DayOfWeek);
}

TColumnData::~TColumnData() = default;

TDutyData& TColumnData::Add(std::unique_ptr<TDutyData> duty) {
    duty->ColumnData = this;
    DutyDataList.push_back(std::move(duty));
    return *DutyDataList.back();
}

void TColumnData::CheckDutyData(int DayOfWeek, const QTime& StartHour, int MinutesToEnd,
                                const TDutyData* DutyData) const {
    constexpr qint64 kTydzien = 7 * 24 * 60;
    const qint64 poczatek =
        qint64(DayOfWeek) * 24 * 60 + std::llround(StartHour.msecsSinceStartOfDay() / 60000.0);
    const qint64 koniec = poczatek + MinutesToEnd;
    const auto zachodzi = [](qint64 s, qint64 e, qint64 ns, qint64 ne) { return s < ne && e > ns; };
    for (const auto& duty : DutyDataList) {
        if (duty.get() == DutyData)
            continue;
        const qint64 s = Minuty(duty->StartDateTime());
        const qint64 e = Minuty(duty->EndDateTime());
        if (zachodzi(s, e, poczatek, koniec) || zachodzi(s, e, poczatek + kTydzien, koniec + kTydzien) ||
            zachodzi(s + kTydzien, e + kTydzien, poczatek, koniec))
            throw EKvnError(QStringLiteral("Dyżur zachodzi na istniejący"));
    }
}
