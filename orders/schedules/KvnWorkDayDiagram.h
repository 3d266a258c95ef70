#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <memory>
#include <vector>

class TColumnData;

// One duty of a weekly work-day diagram. Its times are date-times of the diagram's week: day
// DayOfWeek counted from the day zero of stored dates (30 December 1899), at StartHour.
class TDutyData {
public:
    TDutyData() = default;
    virtual ~TDutyData();
    TDutyData(const TDutyData&) = delete;
    TDutyData& operator=(const TDutyData&) = delete;

    int DayOfWeek = 0;
    QTime StartHour = QTime(0, 0);
    int MinutesToEnd = 0;
    int Top = 0;
    int Height = 0;
    QColor Color = Qt::white;
    bool Enabled = true;
    TColumnData* ColumnData = nullptr;

    // StartHour plus MinutesToEnd minutes, on day zero (a duty past midnight ends on day one).
    QDateTime EndHour() const;
    QDateTime StartDateTime() const;
    QDateTime EndDateTime() const;
};

// One column of the diagram; it owns its duties.
class TColumnData {
public:
    TColumnData() = default;
    ~TColumnData();
    TColumnData(const TColumnData&) = delete;
    TColumnData& operator=(const TColumnData&) = delete;

    QString ColumnName;
    QString ColumnIdent;
    int ColumnIndex = 0;
    std::vector<std::unique_ptr<TDutyData>> DutyDataList;

    // Takes the duty into the column.
    TDutyData& Add(std::unique_ptr<TDutyData> duty);

    // Raises "Dyżur zachodzi na istniejący" when a duty of the given day, start and length would
    // overlap another duty of the column (DutyData itself, the duty being moved, is skipped),
    // also across the end of the week.
    void CheckDutyData(int DayOfWeek, const QTime& StartHour, int MinutesToEnd,
                       const TDutyData* DutyData) const;
};
