#include "helpers/medfunc/MedFunc.h"
#include "platform/os/KvnClock.h"
#include "testsupport/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    const char* what;
    const char* code;
    bool complete;
    const char* kind;
    const char* number;
    const char* batch;
    const char* expiry;
    const char* serial;
};

// GTIN of the examples of the GS1 standard.
const Row kRows[] = {
    {"parenthesised, usual order", "(01)09501101530003(17)251231(10)AB-123(21)XYZ987", true, "GTIN",
     "09501101530003", "AB-123", "251231", "XYZ987"},
    {"parenthesised, serial first", "(21)XYZ987(10)AB-123(01)09501101530003(17)251231", true, "GTIN",
     "09501101530003", "AB-123", "251231", "XYZ987"},
    {"parenthesised, expiry first", " (17)251231(21)XYZ987(01)09501101530003(10)AB-123 ", true, "GTIN",
     "09501101530003", "AB-123", "251231", "XYZ987"},
    {"parenthesised, reimbursement number skipped", "(01)09501101530003(712)4567(17)251231(10)AB(21)S1", true,
     "GTIN", "09501101530003", "AB", "251231", "S1"},
    {"parenthesised, identifier not a number", "(01)09501101530003(17)251231(AB)x(10)AB(21)S1", false, "GTIN",
     "09501101530003", "", "251231", ""},
    {"raw, batch ended by ^21", "0109501101530003172512311012345^21XYZ987", true, "GTIN", "09501101530003",
     "12345", "251231", "XYZ987"},
    {"raw, leading separator", "^0109501101530003172512311012345^21XYZ987", true, "GTIN", "09501101530003",
     "12345", "251231", "XYZ987"},
    {"raw, 712 between batch and serial", "0109501101530003172512311012345^7121234567^21XYZ987", true, "GTIN",
     "09501101530003", "12345", "251231", "XYZ987"},
    {"raw, 710 at the end", "0109501101530003172512311012345^21XYZ987^7101234567", true, "GTIN",
     "09501101530003", "12345", "251231", "XYZ987"},
    {"raw, serial before batch", "01095011015300031725123121XYZ987^1012345", true, "GTIN", "09501101530003",
     "12345", "251231", "XYZ987"},
    // The batch ends at the nearest separator, not at the first identifier tried.
    {"raw, expiry last", "01095011015300031012345^21XYZ987^17251231", true, "GTIN", "09501101530003", "12345",
     "251231", "XYZ987"},
    {"raw, day 00 is the month's last day", "0109501101530003172512001012345^21XYZ987", true, "GTIN",
     "09501101530003", "12345", "251200", "XYZ987"},
    {"raw, expiry 991399 refused", "0109501101530003179913991012345^21XYZ987", false, "GTIN",
     "09501101530003", "12345", "", "XYZ987"},
    {"raw, unknown identifier at the start", "991234567890123", false, "", "", "", "", ""},
    {"raw, unknown identifier later", "010950110153000330123", false, "GTIN", "09501101530003", "", "", ""},
    {"IFA", "9N#110375286414#1T#12345ABCD#D#251231#S#12345ABCDEF98765", true, "PPN", "110375286414",
     "12345ABCD", "251231", "12345ABCDEF98765"},
    {"IFA, other identifiers skipped", "9N#110375286414#8P#x#1T#B1#D#251231#S#S1", true, "PPN",
     "110375286414", "B1", "251231", "S1"},
    {"IFA without serial", "9N#110375286414#1T#12345ABCD#D#251231", false, "PPN", "110375286414", "12345ABCD",
     "251231", ""},
    {"IFA, empty value ends", "9N#110375286414##x#1T#B1", false, "PPN", "110375286414", "", "", ""},
    {"empty", "   ", false, "", "", "", "", ""},
};

} // namespace

TEST(PackCode, ThreeFormsAsATable) {
    // Two-digit years of expiry dates are read against the clock.
    KvnClockScope clock(QDateTime(QDate(2024, 6, 1), QTime(12, 0)));
    for (const Row& row : kRows) {
        TKodOpakowania pack;
        pack.Seria = QStringLiteral("left over");
        EXPECT_EQ(RozbierzKodOpakowania(QString::fromLatin1(row.code), pack), row.complete) << row.what;
        EXPECT_EQ(pack.Rodzaj, row.kind) << row.what;
        EXPECT_EQ(pack.Numer, row.number) << row.what;
        EXPECT_EQ(pack.Seria, row.batch) << row.what;
        EXPECT_EQ(pack.DataWaznosci, row.expiry) << row.what;
        EXPECT_EQ(pack.NumerSeryjny, row.serial) << row.what;
    }
}
