#pragma once

#include <QDate>
#include <QStringView>
#include <optional>

// Reads a date written as numbers in a known order of day, month and year. The workstation's
// texts of values (KvnFormat::TextToDate) and the framework's tolerant date routines
// (TextToDateYMD, TextToDateDMY) both read through it, so that two-digit years, the month coding
// of birth dates and the checking of the date are decided in one place; each caller chooses the
// layout and the century rule its texts were written with.
class KvnDateReader {
public:
    enum class Order { DayMonthYear, MonthDayYear, YearMonthDay, YearDayMonth, DayYearMonth, MonthYearDay };

    enum class Layout {
        // Parts at fixed places, by the length of the text: 6 characters "yymmdd" (or "ddmmyy",
        // "mmddyy"), 8 with a '-', '/' or '.' third character "yy-mm-dd", 8 without it
        // "yyyymmdd" (the year four digits wide wherever it stands), 10 "yyyy-mm-dd". Only
        // the third character of an 8-character text is looked at among the separator places,
        // so a typed "2020x03y05" still reads. In the 6-character year-first form a day of "00"
        // or of non-digits means the whole month, read as its last day.
        Fixed,
        // Three runs of digits between any of "-./ " and nothing else; a four-digit first run is
        // the year whatever the order.
        Separated,
    };

    KvnDateReader(Order order, Layout layout);

    // Years written with one or two digits up to the pivot fall in 2000–2099, later ones in
    // 1900–1999. Without a call the pivot is 49.
    KvnDateReader& SetCenturyPivot(int pivot);
    // Two-digit years with the month coding of birth dates in the national identification
    // number: months 81–92 are 1800–1899, months 21–80 less 20 are 2000–2099.
    KvnDateReader& SetBirthMonthCoding(bool on);

    // No value when the text does not fit the layout or names no day of the calendar; blanks
    // around the text are ignored.
    std::optional<QDate> Read(QStringView text) const;

    // The value of a text of ASCII digits only (0 when too long for an int); none for an empty
    // text or any other character.
    static std::optional<int> DigitsValue(QStringView text);

private:
    struct Fields;

    std::optional<Fields> FixedFields(QStringView text) const;
    std::optional<Fields> SeparatedFields(QStringView text) const;
    std::optional<QDate> Compose(const Fields& fields) const;
    void ResolveShortYear(int& year, int& month) const;

    Order m_order;
    Layout m_layout;
    int m_centuryPivot = 49;
    bool m_birthMonthCoding = false;
};
