#include "platform/core/KvnDateReader.h"

#include <QList>
#include <array>

namespace {

enum class Part { Year, Month, Day };

std::array<Part, 3> PartsIn(KvnDateReader::Order order) {
    using Order = KvnDateReader::Order;
    switch (order) {
    case Order::DayMonthYear:
        return {Part::Day, Part::Month, Part::Year};
    case Order::MonthDayYear:
        return {Part::Month, Part::Day, Part::Year};
    case Order::YearDayMonth:
        return {Part::Year, Part::Day, Part::Month};
    case Order::DayYearMonth:
        return {Part::Day, Part::Year, Part::Month};
    case Order::MonthYearDay:
        return {Part::Month, Part::Year, Part::Day};
    case Order::YearMonthDay:
        break;
    }
    return {Part::Year, Part::Month, Part::Day};
}

bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool IsFixedSeparator(QChar c) {
    return c == u'-' || c == u'/' || c == u'.';
}

bool IsFreeSeparator(QChar c) {
    return IsFixedSeparator(c) || c == u' ';
}

std::optional<QDate> LastDayOf(int year, int month) {
    const QDate first(year, month, 1);
    if (!first.isValid())
        return std::nullopt;
    return QDate(year, month, first.daysInMonth());
}

} // namespace

// The numbers as written, before the century and the month coding are applied; a part that is
// not digits is left empty.
struct KvnDateReader::Fields {
    std::optional<int> year;
    qsizetype yearDigits = 0;
    std::optional<int> month;
    std::optional<int> day;
    bool missingDayIsLastDay = false;

    void Set(Part part, QStringView digits) {
        const std::optional<int> value = DigitsValue(digits);
        switch (part) {
        case Part::Year:
            year = value;
            yearDigits = digits.size();
            break;
        case Part::Month:
            month = value;
            break;
        case Part::Day:
            day = value;
            break;
        }
    }
};

KvnDateReader::KvnDateReader(Order order, Layout layout) : m_order(order), m_layout(layout) {}

KvnDateReader& KvnDateReader::SetCenturyPivot(int pivot) {
    m_centuryPivot = pivot;
    return *this;
}

KvnDateReader& KvnDateReader::SetBirthMonthCoding(bool on) {
    m_birthMonthCoding = on;
    return *this;
}

std::optional<QDate> KvnDateReader::Read(QStringView text) const {
    const QStringView trimmed = text.trimmed();
    const std::optional<Fields> fields =
        m_layout == Layout::Fixed ? FixedFields(trimmed) : SeparatedFields(trimmed);
    return fields ? Compose(*fields) : std::nullopt;
}

std::optional<int> KvnDateReader::DigitsValue(QStringView text) {
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        if (!IsAsciiDigit(c))
            return std::nullopt;
    }
    return text.toInt();
}

std::optional<KvnDateReader::Fields> KvnDateReader::FixedFields(QStringView text) const {
    qsizetype yearWidth = 0;
    qsizetype gap = 0;
    switch (text.size()) {
    case 6:
        yearWidth = 2;
        break;
    case 8:
        yearWidth = IsFixedSeparator(text.at(2)) ? 2 : 4;
        gap = yearWidth == 2 ? 1 : 0;
        break;
    case 10:
        yearWidth = 4;
        gap = 1;
        break;
    default:
        return std::nullopt;
    }
    Fields fields;
    fields.missingDayIsLastDay = m_order == Order::YearMonthDay && text.size() == 6;
    qsizetype at = 0;
    for (const Part part : PartsIn(m_order)) {
        const qsizetype width = part == Part::Year ? yearWidth : 2;
        fields.Set(part, text.mid(at, width));
        at += width + gap;
        // Between the parts only a separator: "2020x03y05" is no date.
        if (gap > 0 && at - 1 < text.size() && !IsFixedSeparator(text.at(at - 1)))
            return std::nullopt;
    }
    return fields;
}

std::optional<KvnDateReader::Fields> KvnDateReader::SeparatedFields(QStringView text) const {
    QList<QStringView> runs;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool digit = i < text.size() && IsAsciiDigit(text.at(i));
        if (digit && start < 0)
            start = i;
        if (!digit && start >= 0) {
            runs << text.mid(start, i - start);
            start = -1;
        }
        if (!digit && i < text.size() && !IsFreeSeparator(text.at(i)))
            return std::nullopt;
    }
    if (runs.size() != 3)
        return std::nullopt;
    const Order order = runs.front().size() == 4 ? Order::YearMonthDay : m_order;
    const std::array<Part, 3> parts = PartsIn(order);
    Fields fields;
    for (std::size_t i = 0; i < parts.size(); ++i)
        fields.Set(parts[i], runs.at(qsizetype(i)));
    return fields;
}

std::optional<QDate> KvnDateReader::Compose(const Fields& fields) const {
    if (!fields.year || !fields.month)
        return std::nullopt;
    int year = *fields.year;
    int month = *fields.month;
    if (fields.yearDigits <= 2)
        ResolveShortYear(year, month);
    if (!fields.day || *fields.day == 0)
        return fields.missingDayIsLastDay ? LastDayOf(year, month) : std::nullopt;
    const QDate date(year, month, *fields.day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

void KvnDateReader::ResolveShortYear(int& year, int& month) const {
    // The month is read before the year so that its birth-date coding can pick the century.
    if (m_birthMonthCoding && month > 80) {
        year += 1800;
        month -= 80;
        return;
    }
    if (m_birthMonthCoding && month >= 21) {
        year += 2000;
        month -= 20;
        return;
    }
    year += year <= m_centuryPivot ? 2000 : 1900;
}
