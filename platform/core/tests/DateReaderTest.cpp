#include "platform/core/KvnDateReader.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using Order = KvnDateReader::Order;
using Layout = KvnDateReader::Layout;

constexpr Order DMY = Order::DayMonthYear;
constexpr Order YMD = Order::YearMonthDay;
constexpr Order MDY = Order::MonthDayYear;

struct Row {
    Order order;
    Layout layout;
    const char* text;
    std::optional<QDate> expected;
};

} // namespace

// The cases the framework's and the platform's own tests leave open: the orders other than day-first and
// year-first, the separators between the parts, the century pivot given outright and the separated form's
// rules.
TEST(KvnDateReader, LayoutsAndOrders) {
    const std::optional<QDate> none;
    const Row rows[] = {
        {MDY, Layout::Fixed, "030520", QDate(2020, 3, 5)},
        {MDY, Layout::Fixed, "03/05/20", QDate(2020, 3, 5)},
        {MDY, Layout::Fixed, "03052020", QDate(2020, 3, 5)},
        {MDY, Layout::Fixed, "03-05-2020", QDate(2020, 3, 5)},
        {Order::DayYearMonth, Layout::Fixed, "05202003", QDate(2020, 3, 5)},
        {YMD, Layout::Fixed, "2020-03/05", QDate(2020, 3, 5)},
        {YMD, Layout::Fixed, "2020x03y05", none}, // between the parts only separators
        {YMD, Layout::Fixed, "2020-03y05", none},
        {MDY, Layout::Fixed, "03/05x20", none},
        {MDY, Layout::Fixed, "03x05/20", none},
        {YMD, Layout::Fixed, "20 03 05", none}, // a blank is no separator here: "20 0" is no year
        {YMD, Layout::Fixed, " 200305 ", QDate(2020, 3, 5)},
        {YMD, Layout::Fixed, "500305", QDate(1950, 3, 5)},
        {YMD, Layout::Fixed, "0000-01-01", none},
        {YMD, Layout::Fixed, "2003", none},
        {YMD, Layout::Fixed, "052210", none}, // month 22 without the birth-date coding
        {DMY, Layout::Fixed, "000320", none}, // only the compact year-first form reads a missing day
        {DMY, Layout::Fixed, "31022020", none},
        {DMY, Layout::Fixed, "٠٥٠٣٢٠", none}, // digits of other scripts are no digits
        {DMY, Layout::Separated, "2024.3.5", QDate(2024, 3, 5)},
        {MDY, Layout::Separated, "3/5/2024", QDate(2024, 3, 5)},
        {Order::YearDayMonth, Layout::Separated, "24.5.3", QDate(2024, 3, 5)},
        {DMY, Layout::Separated, "1.1.49", QDate(2049, 1, 1)},
        {DMY, Layout::Separated, "1.1.50", QDate(1950, 1, 1)},
        {DMY, Layout::Separated, "1.1.5", QDate(2005, 1, 1)},
        {DMY, Layout::Separated, "5.3.024", QDate(24, 3, 5)},
        {DMY, Layout::Separated, "5 - 3 - 2024", QDate(2024, 3, 5)},
        {DMY, Layout::Separated, "05,03,2024", none},
        {DMY, Layout::Separated, "05.03", none},
        {DMY, Layout::Separated, "05.03.2024.1", none},
        {DMY, Layout::Separated, "0.3.2024", none},
        {DMY, Layout::Separated, "5.3.99999999999", none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KvnDateReader(row.order, row.layout).Read(QString::fromUtf8(row.text)), row.expected);
    }
}

TEST(KvnDateReader, CenturyPivotAndBirthMonthCoding) {
    KvnDateReader reader(YMD, Layout::Fixed);
    EXPECT_EQ(reader.SetCenturyPivot(50).Read(u"500305"), QDate(2050, 3, 5));
    EXPECT_EQ(reader.Read(u"510305"), QDate(1951, 3, 5));
    reader.SetBirthMonthCoding(true);
    EXPECT_EQ(reader.Read(u"992210"), QDate(2099, 2, 10));
    EXPECT_EQ(reader.Read(u"998210"), QDate(1899, 2, 10));
    EXPECT_EQ(reader.Read(u"996210"), std::nullopt);     // month 42 less 20 is no month
    EXPECT_EQ(reader.Read(u"2099-22-10"), std::nullopt); // four-digit years carry no coding
}

TEST(KvnDateReader, DigitsValue) {
    EXPECT_EQ(KvnDateReader::DigitsValue(u"0042"), 42);
    EXPECT_EQ(KvnDateReader::DigitsValue(u""), std::nullopt);
    EXPECT_EQ(KvnDateReader::DigitsValue(u" 42"), std::nullopt);
    EXPECT_EQ(KvnDateReader::DigitsValue(u"4a"), std::nullopt);
    EXPECT_EQ(KvnDateReader::DigitsValue(u"-4"), std::nullopt);
    EXPECT_EQ(KvnDateReader::DigitsValue(u"99999999999"), 0);
}
