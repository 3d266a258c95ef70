#include "fiscal/PrDF300.h"
#include "fiscal/tests/FiscalTestBed.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class DF300Test : public FiscalTestBed {
protected:
    void SetUp() override {
        MapPort(0, printer.SlavePath());
        ShortenDelays(driver);
        ASSERT_TRUE(driver.OpenPort()) << driver.GetErrorString().toStdString();
    }

    FakeFiscalPrinter printer;
    TFiscalDF300 driver;
};

QByteArray Framed(const QByteArray& body) {
    return "\x1BP" + body + "\x1B\\";
}

// The receipt number of the printer's status report, -1 when the report fails.
int ReceiptNumber(TFiscalDF300& driver, QDate* date = nullptr) {
    QByteArray unique;
    int receipt = 0;
    QDate day;
    double cash = 0;
    if (!driver.GetPrinterInfo(unique, receipt, day, cash))
        return -1;
    if (date)
        *date = day;
    return receipt;
}

TEST(DF300Frame, CheckByteOfTheBody) {
    EXPECT_EQ(TFiscalDF300::CheckByte("1#e"), "88");
    EXPECT_EQ(TFiscalDF300::CheckByte("0$e"), "8E");
    // One hexadecimal digit is written with its leading zero.
    EXPECT_EQ(TFiscalDF300::CheckByte(QByteArray(1, char(0xF5))), "0A");
}

TEST_F(DF300Test, ItemAndFooterFramesAsSent) {
    ASSERT_TRUE(driver.TranBegin(2, 1, "Paragon", {}, {}));
    ASSERT_TRUE(driver.TranItem(true, 3, "Kawa", 2, "szt", PTU_A, 1.5, 3, 0));
    const QByteArray item = "3;0$lKawa\r2.00\rA/1.50/3.00/";
    EXPECT_EQ(driver.OrderBuffer(), Framed(item + TFiscalDF300::CheckByte(item)));
    ASSERT_TRUE(driver.TranEnd(0, 0, {}, {}, {}, {}, 0, 12.5));
    const QByteArray footer = "1;0$e   \r0.00/12.50/";
    EXPECT_EQ(driver.OrderBuffer(), Framed(footer + TFiscalDF300::CheckByte(footer)));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_NO_ERROR);
    EXPECT_EQ(printer.Receipts(), 1);
}

TEST_F(DF300Test, NoStatusByteIsAReadError) {
    printer.SetSilent(true);
    EXPECT_FALSE(driver.SetErr2App());
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_READ);
    // Ten times fifty polls, one ENQ.
    EXPECT_EQ(printer.Transcript().count(QStringLiteral("> \\x05")), 1);
}

TEST_F(DF300Test, BytesOutsideTheStatusRangeAreSkipped) {
    printer.SetNoise("x\x7F\x10");
    EXPECT_TRUE(driver.SetErr2App());
    EXPECT_EQ(driver.PrinterStatus(), 0x64);
}

TEST_F(DF300Test, RefusalIsExplainedByThePrintersNumber) {
    struct Case {
        QByteArray command;
        int number;
        TPrinterError expected;
    };
    const Case cases[] = {
        {"$l", 18, FP_ERR_PTU},
        {"$e", 27, FP_ERR_TOTAL},
        {"$l", 99, FP_ERR_UNKNOWN_ERR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.toStdString() + " " + std::to_string(c.number));
        ASSERT_TRUE(driver.Cancel());
        ASSERT_TRUE(driver.TranBegin(1, 0, {}, {}, {}));
        printer.Refuse(c.command, c.number);
        const bool done = c.command == "$l" ? driver.TranItem(true, 1, "Kawa", 1, {}, PTU_A, 3, 3, 0)
                                            : driver.TranEnd(0, 0, {}, {}, {}, {}, 0, 3);
        EXPECT_FALSE(done);
        EXPECT_EQ(driver.GetPrinterError(), c.expected);
        EXPECT_EQ(driver.PrinterErrno(), c.number);
        EXPECT_EQ(printer.Orders().constLast(), "#n");
    }
}

TEST_F(DF300Test, ParameterChecksSendNothing) {
    const qsizetype before = printer.Transcript().size();
    EXPECT_FALSE(driver.TranBegin(-1, 0, {}, {}, {}));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ITEM_COUNT);
    EXPECT_FALSE(driver.TranItem(true, 1, "Kawa", 1, {}, PTU_A, -1, 1, 0));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ONE_BRUTTO);
    EXPECT_FALSE(driver.TranEnd(0, 0, "ABCD", {}, {}, {}, 0, 1));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_CODE_TOO_LONG);
    EXPECT_EQ(printer.Transcript().size(), before);
    // Outside a transaction an item is refused before it goes out.
    EXPECT_FALSE(driver.TranItem(true, 1, "Kawa", 1, {}, PTU_A, 1, 1, 0));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_NO_TRAN_MODE);
    EXPECT_TRUE(printer.Orders().isEmpty());
    // Inside one a second header is refused the same way.
    ASSERT_TRUE(driver.TranBegin(1, 0, {}, {}, {}));
    EXPECT_FALSE(driver.TranBegin(1, 0, {}, {}, {}));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_TRAN_MODE);
    EXPECT_EQ(printer.Orders().size(), 1);
}

TEST_F(DF300Test, StatusReportWithFourRates) {
    printer.SetReport(
        "0;1;0;0;0;0;26;1;15/23.00/8.00/5.00/0.00/41/100.00/50,00/20.00/0.00/0.00/170.50/ABC12345678");
    TPrinterInfo info;
    ASSERT_TRUE(driver.ReadInfo(info));
    EXPECT_EQ(info.PTUCount, 4);
    EXPECT_EQ(info.PTU_A, 23);
    EXPECT_EQ(info.PTU_C, 5);
    EXPECT_EQ(info.ParagonNumber, 41);
    EXPECT_DOUBLE_EQ(info.TOT_B, 50);
    EXPECT_DOUBLE_EQ(info.Cash, 170.5);
    EXPECT_EQ(info.UniqueNo, "ABC12345678");
    QDate date;
    EXPECT_EQ(ReceiptNumber(driver, &date), 41);
    EXPECT_EQ(date, QDate(2026, 1, 15));
}

TEST_F(DF300Test, AnswerCutShortFailsWithTheStageReached) {
    printer.CutNextAnswer(8);
    int a = 0, b = 0, c = 0, d = 0;
    EXPECT_FALSE(driver.GetPtu(a, b, c, d));
    EXPECT_EQ(driver.PrinterErrno(), 2);
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_UNKNOWN_READ);
    // An answer whose field is missing stops at the fields.
    printer.SetReport("0;1;0");
    EXPECT_FALSE(driver.GetPtu(a, b, c, d));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
}

// The driver believes no field of the report: each answer below is the printer's wrong answer,
// reported by the call's result, with nothing of it passed on (and nothing thrown).
TEST_F(DF300Test, AStatusReportOutOfRangeIsAWrongAnswer) {
    const QByteArray head = "0;1;0;0;0;0;26;1;15/";
    const QByteArray rates = "23.00/8.00/5.00/0.00/";
    const QByteArray totals = "100.00/50,00/20.00/0.00/0.00/";
    const struct {
        const char* what;
        QByteArray report;
    } cases[] = {
        {"receipt number -5", head + rates + "-5/" + totals + "170.00/ABC12345678"},
        {"receipt number over int", head + rates + "99999999999/" + totals + "170.00/ABC12345678"},
        {"cash NaN", head + rates + "41/" + totals + "nan/ABC12345678"},
        {"cash infinite", head + rates + "41/" + totals + "inf/ABC12345678"},
        {"cash beyond any till", head + rates + "41/" + totals + "1e300/ABC12345678"},
        {"negative total", head + rates + "41/100.00/-50.00/20.00/0.00/0.00/170.00/ABC12345678"},
        {"rate of 250 percent", head + "250.00/8.00/5.00/0.00/41/" + totals + "170.00/ABC12345678"},
        {"month 13", "0;1;0;0;0;0;26;13;15/" + rates + "41/" + totals + "170.00/ABC12345678"},
        {"30 February", "0;1;0;0;0;0;26;2;30/" + rates + "41/" + totals + "170.00/ABC12345678"},
        {"error number no number", "x;1;0;0;0;0;26;1;15/" + rates + "41/" + totals + "170.00/ABC12345678"},
        {"seven rates", head + "23/8/5/0/0/0/0/41/1/1/1/1/1/1/1/0/170.00/ABC12345678"},
        {"unique number with a control byte", head + rates + "41/" + totals +
                                                  "170.00/ABC\x07"
                                                  "123"},
        {"unique number too long", head + rates + "41/" + totals + "170.00/" + QByteArray(33, '7')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        printer.SetReport(c.report);
        QByteArray unique = "przed";
        int receipt = 7;
        QDate day(2000, 1, 1);
        double cash = 3;
        EXPECT_FALSE(driver.GetPrinterInfo(unique, receipt, day, cash));
        EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
        EXPECT_EQ(unique, "przed");
        EXPECT_EQ(receipt, 7);
        EXPECT_EQ(day, QDate(2000, 1, 1));
        EXPECT_DOUBLE_EQ(cash, 3);
    }
    // The other readers of the report say the same.
    printer.SetReport(cases[0].report);
    int count = 0, a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    double ta = 0, tb = 0, tc = 0, td = 0, te = 0, tf = 0, tz = 0;
    EXPECT_FALSE(driver.GetPtuTotalizers(count, a, b, c, d, e, f, ta, tb, tc, td, te, tf, tz));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(driver.GetPtu(a, b, c, d));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    EXPECT_EQ(a, 0);
    QDate last;
    EXPECT_FALSE(driver.GetRAMLastEntry(last));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    EXPECT_FALSE(last.isValid());
    // A sound report is read again; the exempt and unused rates are rates.
    printer.SetReport(head + "23.00/100.00/101.00/0.00/41/" + totals + "-12.50/ABC12345678");
    QByteArray unique;
    int receipt = 0;
    QDate day;
    double cash = 0;
    ASSERT_TRUE(driver.GetPrinterInfo(unique, receipt, day, cash));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_NO_ERROR);
    EXPECT_EQ(unique, "ABC12345678");
    EXPECT_EQ(receipt, 41);
    EXPECT_EQ(day, QDate(2026, 1, 15));
    EXPECT_DOUBLE_EQ(cash, -12.5);

    // A megabyte of unique number is not read to its end.
    printer.SetReport(head + rates + "41/" + totals + "170.00/" + QByteArray(1 << 20, '7'));
    EXPECT_FALSE(driver.GetPrinterInfo(unique, receipt, day, cash));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    EXPECT_EQ(unique, "ABC12345678");
}

TEST_F(DF300Test, WrongClockAndErrorNumberAnswersAreWrongAnswersToo) {
    // A refusal whose error number is no number, and a clock out of its range, are wrong answers.
    printer.Refuse("$e", 0);
    ASSERT_TRUE(driver.TranBegin(1, 0, {}, {}, {}));
    printer.SetErrorAnswer("x");
    EXPECT_FALSE(driver.TranEnd(0, 0, {}, {}, {}, {}, 0, 3));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    printer.SetClock("26;13;15;10;30;");
    QDateTime moment;
    EXPECT_FALSE(driver.GetTime(moment));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    printer.SetClock("26;1;15;24;30;");
    EXPECT_FALSE(driver.GetTime(moment));
    EXPECT_EQ(driver.GetPrinterError(), FP_ERR_ANSWER_ITEM);
    EXPECT_FALSE(moment.isValid());
}

TEST_F(DF300Test, ClockAnswerIsRead) {
    QDateTime moment;
    ASSERT_TRUE(driver.GetTime(moment));
    EXPECT_EQ(moment, QDateTime(QDate(2026, 1, 15), QTime(10, 30)));
}

class DF300PortTest : public FiscalTestBed {};

TEST_F(DF300PortTest, EachDeviceHasItsOwnPort) {
    FakeFiscalPrinter first;
    FakeFiscalPrinter second;
    MapPort(0, first.SlavePath());
    MapPort(9, second.SlavePath());
    TFiscalDF300 one;
    TFiscalDF300 other;
    other.SetPortNr(COM_10);
    for (TFiscalDF300* driver : {&one, &other}) {
        ShortenDelays(*driver);
        ASSERT_TRUE(driver->InitPrinter()) << driver->GetErrorString().toStdString();
    }
    ASSERT_TRUE(one.TranBegin(1, 0, {}, {}, {}));
    EXPECT_EQ(first.Orders().size(), 3);
    EXPECT_EQ(second.Orders().size(), 2);
    // A second object on the first device shares its port.
    TFiscalDF300 again;
    ShortenDelays(again);
    ASSERT_TRUE(again.OpenPort());
    EXPECT_EQ(again.Port(), one.Port());
    EXPECT_NE(one.Port(), other.Port());
}

TEST_F(DF300PortTest, PortThatWillNotOpenSaysWhy) {
    // A folder of this run's own: the port's lock is named after the device.
    QTemporaryDir folder;
    const QString device = folder.filePath(QStringLiteral("ttyFISKAL"));
    MapPort(2, device);
    TFiscalDF300 driver;
    driver.SetPortNr(COM_3);
    EXPECT_FALSE(driver.InitPrinter());
    EXPECT_EQ(driver.GetErrorString(), "Urzadzenie jest niewlasciwe. (" + device.toLocal8Bit() + ")");
    EXPECT_NE(driver.GetErrorCode(), 0u);
}

TEST_F(DF300PortTest, UnsetPortCodesFallBackToTheSerialDevices) {
    TFiscalDF300 driver;
    driver.SetPortNr(COM_13);
    EXPECT_EQ(driver.DevicePath(), "/dev/ttyS12");
}

TEST_F(DF300PortTest, ReceiptMatchesItsTranscript) {
    FakeFiscalPrinter printer;
    MapPort(0, printer.SlavePath());
    TFiscalDF300 driver;
    ShortenDelays(driver);
    ASSERT_TRUE(driver.InitPrinter());
    ASSERT_TRUE(driver.TranBegin(1, 1, "Apteka", {}, {}));
    ASSERT_TRUE(driver.TranItem(true, 1, "Kawa", 2, {}, PTU_A, 1.5, 3, 0));
    ASSERT_TRUE(driver.TranEnd(0, 0, {}, {}, {}, {}, 0, 3));
    EXPECT_EQ(ReceiptNumber(driver), 1);

    QFile file(QStringLiteral(KVN_FISCAL_DATA "/receipt-df300.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList expected;
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            expected << line;
    }
    EXPECT_EQ(printer.Transcript().join(QLatin1Char('\n')).toStdString(),
              expected.join(QLatin1Char('\n')).toStdString());
}

} // namespace
