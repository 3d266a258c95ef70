#pragma once

#include <QColor>
#include <QDate>
#include <QFont>
#include <QWidget>

#include <array>
#include <functional>

// A month calendar drawn as a 7 x 7 grid: one title row of week-day names and six rows of day
// numbers. Every day cell carries a short data text under its number and a background colour; the
// data and colours belong to cell positions, not to dates, so the owner clears and refills them
// after a month change. The owner tells which days are free (drawn in their own font) through
// `IsDayFree`; without it only Sundays are.
class TKvnCalendar : public QWidget {
    Q_OBJECT

public:
    // 0 Sunday, 1 Monday, ... 6 Saturday.
    using TDayOfWeek = int;
    using TIsDayFree = std::function<void(const QDate& d, bool& free)>;

    explicit TKvnCalendar(QWidget* owner = nullptr);
    ~TKvnCalendar() override;

    virtual int MonthLength(int AMonth, int AYear) const;
    virtual int ShownMonthLength() const;
    virtual bool YearIsLeap(int AYear) const;

    QString GetCellText(int ACol, int ARow) const;
    // 0 (an invalid date) for a cell without a day.
    QDate CellDate(int ACol, int ARow) const;
    bool GetCellDayFree(int ACol, int ARow) const;

    QString GetCellData(int ACol, int ARow) const;
    void SetCellData(int ACol, int ARow, const QString& AText);
    QColor GetCellColor(int ACol, int ARow) const;
    void SetCellColor(int ACol, int ARow, const QColor& AColor);

    // A day of the shown month to its cell; the day is not compared with the month's length.
    void DayToCell(int ADay, int& ARow, int& ACol) const;
    QString GetDayData(int ADay) const;
    void SetDayData(int ADay, const QString& AText);
    QColor GetDayColor(int ADay) const;
    void SetDayColor(int ADay, const QColor& AColor);

    void ClearColor();
    void ClearData();
    void PrevMonth();
    void NextMonth();
    void PrevYear();
    void NextYear();
    void UpdateKvCalendar();

    int Year() const { return FDate.year(); }
    int Month() const { return FDate.month(); }
    int Day() const { return FDate.day(); }
    // A month or year in which the current day does not exist raises an error and keeps the date.
    void SetYear(int AValue) { SetDateElement(1, AValue); }
    void SetMonth(int AValue) { SetDateElement(2, AValue); }
    void SetDay(int AValue) { SetDateElement(3, AValue); }

    QDate KvCalendarDate() const { return FDate; }
    void SetKvCalendarDate(const QDate& AValue);
    bool UseCurrentDate() const { return FUseCurrentDate; }
    void SetUseCurrentDate(bool AValue);
    TDayOfWeek StartOfWeek() const { return FStartOfWeek; }
    void SetStartOfWeek(TDayOfWeek AValue);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool AValue) { FReadOnly = AValue; }
    int GridLineWidth() const { return FGridLineWidth; }
    void SetGridLineWidth(int AValue);
    int MonthOffset() const { return FMonthOffset; }

    const QFont& TitleFont() const { return FTitleFont; }
    const QFont& DaysFont() const { return FDaysFont; }
    const QFont& FreeDaysFont() const { return FFreeDaysFont; }
    const QFont& DataFont() const { return FDataFont; }
    void SetTitleFont(const QFont& AFont);
    void SetDaysFont(const QFont& AFont);
    void SetFreeDaysFont(const QFont& AFont);
    void SetDataFont(const QFont& AFont);
    // The colour of a font is its pen; QFont has none.
    QColor FreeDaysColor = Qt::black;
    QColor DataColor = Qt::black;

    TIsDayFree IsDayFree;
    std::function<void()> OnChange;
    std::function<void()> OnClick;
    std::function<void()> OnDblClick;

    int ActiveX() const { return FActiveX; }
    int ActiveY() const { return FActiveY; }
    int ActiveRow() const { return FActiveRow; }
    int ActiveCol() const { return FActiveCol; }
    int Col() const { return FCol; }
    int Row() const { return FRow; }
    int DefaultColWidth() const { return FColWidth; }
    int DefaultRowHeight() const { return FRowHeight; }
    // The cell under a point of the control (-1, -1 outside the grid).
    void MouseToCell(const QPoint& APoint, int& ACol, int& ARow) const;
    // Selects a cell as a click does (false when it cannot be selected).
    bool SelectCell(int ACol, int ARow);

protected:
    virtual void DateChanged();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void SetDateElement(int AIndex, int AValue);
    bool SelectCellAllowed(int ACol, int ARow) const;
    void Click();
    static bool InDays(int ACol, int ARow) { return ACol >= 0 && ACol <= 6 && ARow >= 1 && ARow <= 6; }

    QDate FDate;
    int FMonthOffset = 0;
    bool FReadOnly = false;
    TDayOfWeek FStartOfWeek = 1;
    bool FUpdating = false;
    bool FUseCurrentDate = true;
    std::array<std::array<QString, 6>, 7> FCellData;
    std::array<std::array<QColor, 6>, 7> FCellColor;
    QFont FTitleFont, FDaysFont, FFreeDaysFont, FDataFont;
    int FActiveX = -1, FActiveY = -1, FActiveRow = -1, FActiveCol = -1;
    int FCol = 0, FRow = 1;
    int FGridLineWidth = 1;
    int FColWidth = 24, FRowHeight = 24;
};
