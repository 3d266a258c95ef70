#pragma once

#include "fiscal/Serial.h"
#include "fiscal/tests/FakeFiscalPrinter.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"

#include <gtest/gtest.h>

// A program whose settings name the fake printers' devices, and drivers with delays short enough
// for tests (the fakes answer at once).
class FiscalTestBed : public ::testing::Test {
protected:
    void TearDown() override { TSerialPort::CloseAllPorts(); }

    // Port code `number` (0 for COM1) names this device.
    void MapPort(int number, const QString& device) {
        program.IniFile.WriteAsString(QStringLiteral("FISKAL"), QStringLiteral("COM%1").arg(number + 1),
                                      device);
    }

    static void ShortenDelays(TSerialPort& port) {
        port.SetLongDelay(50);
        port.SetShortDelay(5);
        port.SetPollInterval(2);
    }

    TKvnProgram program;
};
