#include "fiscal/PortyCOM.h"
#include "framework/program/KvnProgram.h"

#include <gtest/gtest.h>

namespace {

// The ports offered are the machine's serial ports under the codes the serial driver opens them by
// (the settings file may give a code another device), then the two the printer libraries reach.
TEST(PortyCOMTest, TheMachinesSerialPortsAreOfferedUnderTheCodesThatOpenThem) {
    TKvnProgram program;
    program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("COM3"),
                                  QStringLiteral("/dev/ttyUSB0"));
    const struct {
        const char* what;
        std::vector<std::pair<QString, QString>> ports;
        const char* offered;
    } cases[] = {
        {"no serial port", {}, "ETH=TCP/IP;USB=USB"},
        {"the default device of a code, one the settings name and one no code reaches",
         {{QStringLiteral("/dev/ttyS0"), QString()},
          {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB-Serial Controller")},
          {QStringLiteral("/dev/ttyACM0"), QStringLiteral("Modem")},
          {QStringLiteral("/dev/ttyS12"), QStringLiteral(" ")}},
         "0=COM1 (/dev/ttyS0);2=COM3 (/dev/ttyUSB0, USB-Serial Controller);12=COM13 (/dev/ttyS12);"
         "ETH=TCP/IP;USB=USB"},
        // COM3 now names another device: the default one of its code is no longer reached.
        {"a default device the settings moved away from its code",
         {{QStringLiteral("/dev/ttyS2"), QString()}},
         "ETH=TCP/IP;USB=USB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PortyCOM(c.ports).join(u';'), QString::fromLatin1(c.offered));
    }
}

// The list goes into the built-in parameters every reload of the system data starts from, the
// other lists as they were.
TEST(PortyCOMTest, TheListIsPartOfTheParametersTheProgramStartsFrom) {
    TKvnProgram program;
    program.SetBuiltInParams(
        QStringLiteral("[DrukarkiFiskalne]\r\nDF300=Posnet DF300\r\n[PortyCOM]\r\n[Miesiace]\r\n"
                       "1=Styczeń\r\n"));
    UstawPortyCOM(program);
    const TKvnParamList started(program.StartedParams());
    EXPECT_EQ(started.ReadAsString(QStringLiteral("PortyCOM"), QStringLiteral("ETH")),
              QStringLiteral("TCP/IP"));
    EXPECT_EQ(started.ReadAsString(QStringLiteral("PortyCOM"), QStringLiteral("USB")), QStringLiteral("USB"));
    EXPECT_EQ(program.Params.ReadAsString(QStringLiteral("PortyCOM"), QStringLiteral("ETH")),
              QStringLiteral("TCP/IP"));
    EXPECT_EQ(started.ReadAsString(QStringLiteral("DrukarkiFiskalne"), QStringLiteral("DF300")),
              QStringLiteral("Posnet DF300"));
    EXPECT_EQ(started.ReadAsString(QStringLiteral("Miesiace"), QStringLiteral("1")),
              QStringLiteral("Styczeń"));
}

} // namespace
