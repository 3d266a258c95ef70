#include "platform/core/KvnNumberReader.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

const QLocale kPolish(QLocale::Polish, QLocale::Poland);
const QLocale kGerman(QLocale::German, QLocale::Germany);

struct Row {
    QLocale locale;
    bool eitherDecimalMark;
    bool groupsAllowed;
    const char* text;
    std::optional<double> expected;
};

} // namespace

// The cases the framework's and the platform's own tests leave open: the other decimal mark under
// the C locale, groups of locales that do not group with a blank, and blanks of every kind.
TEST(KvnNumberReader, DecimalMarksAndGroups) {
    const std::optional<double> none;
    const Row rows[] = {
        {QLocale::c(), true, false, "1,5", 1.5},
        {QLocale::c(), true, false, "1,234.5", none}, // the comma becomes a second point
        {kPolish, true, false, " 2,25\t", 2.25},
        {kPolish, true, false, "1e3", 1000.0},
        {kPolish, true, false, "   ", none},
        {kPolish, false, true, "1\u00a0234\u2009567,5", 1234567.5},
        {kPolish, false, true, "-1 234,5", -1234.5},
        {QLocale::c(), false, true, "1,234.5", 1234.5},
        {QLocale::c(), false, true, "1 234.5", none}, // blanks only go where the locale groups with one
        {QLocale::c(), false, false, "1,234.5", none},
        {kGerman, false, true, "1.234,5", 1234.5},
        {kGerman, false, true, "1.5", none},
        // Plain decimals, read without the locale's machinery, as the locale reads them.
        {kPolish, true, false, "-0,5", -0.5},
        {kPolish, true, false, "0.1", 0.1},
        {kPolish, true, false, "1234567.891", 1234567.891},
        {kPolish, false, true, "0012", 12.0},
        {kPolish, false, false, "12.5", none}, // the other mark only where either stands
        {kPolish, true, false, "1,5,", none},
        {kPolish, true, false, "--1", none},
        {kPolish, true, false, "-", none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const KvnNumberReader reader = KvnNumberReader(row.locale)
                                           .SetEitherDecimalMark(row.eitherDecimalMark)
                                           .SetGroupsAllowed(row.groupsAllowed);
        EXPECT_EQ(reader.Read(QString::fromUtf8(row.text)), row.expected);
    }
}

TEST(KvnNumberReader, NormalizedText) {
    EXPECT_EQ(KvnNumberReader(kPolish).Normalized(u" 1 234,5 "), "1234,5");
    EXPECT_EQ(KvnNumberReader(kPolish).SetGroupsAllowed(false).Normalized(u" 1 234,5 "), "1 234,5");
    EXPECT_EQ(KvnNumberReader(QLocale::c()).SetEitherDecimalMark(true).Normalized(u"1,5"), "1.5");
    EXPECT_EQ(KvnNumberReader(kPolish).SetEitherDecimalMark(true).Normalized(u"1.5"), "1,5");
}
