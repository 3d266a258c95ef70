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
