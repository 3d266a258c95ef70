#include "fiscal/PrConsts.h"
#include "framework/text/KvnLocale.h"

#include <gtest/gtest.h>

namespace {

TEST(PrConsts, DecimalSeparators) {
    const KvnLocaleScope polish{QLocale(QLocale::Polish, QLocale::Poland)};
    struct Case {
        QByteArray text;
        bool ok;
        QByteArray dotted;
        QByteArray fixed;
    };
    const Case cases[] = {
        {"12.50", true, "12.50", "12,50"},  {"12,50", true, "12.50", "12,50"},
        {"1250", true, "1250", "1250"},     {"1.250,00", false, "1.250,00", "1.250,00"},
        {"1.2.3", false, "1.2.3", "1.2.3"},
    };
    for (const Case& c : cases) {
        QByteArray dotted = c.text;
        QByteArray fixed = c.text;
        EXPECT_EQ(DotDecimalSeparator(dotted), c.ok) << c.text.constData();
        EXPECT_EQ(FixDecimalSeparator(fixed), c.ok) << c.text.constData();
        EXPECT_EQ(dotted, c.dotted);
        EXPECT_EQ(fixed, c.fixed);
    }
    EXPECT_EQ(SubstrCount("//", "a///b//"), 2);
}

TEST(PrConsts, ErrorTexts) {
    EXPECT_EQ(PrinterErrorText(FP_ERR_PTU), "Bledne oznaczenie stawki PTU lub stawka nieaktywna");
    EXPECT_EQ(PrinterErrorText(FP_ERR_OPER_RTC), "");
    EXPECT_EQ(PrinterErrorText(FP_ERR_NO_DBCHECK_MODE), "Drukarka jest w trybie kontroli bazy");
    EXPECT_EQ(PrinterErrorText(49), "Brak informacji o tym bledzie");
}

} // namespace
