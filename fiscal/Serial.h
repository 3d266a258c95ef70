#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

class QSerialPort;

// COM1 .. COM13: the port codes "0" .. "12" of the fiscal-printer settings.
enum TPortNr : uint8_t {
    COM_1,
    COM_2,
    COM_3,
    COM_4,
    COM_5,
    COM_6,
    COM_7,
    COM_8,
    COM_9,
    COM_10,
    COM_11,
    COM_12,
    COM_13,
};
enum TBaudRate : uint8_t {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br128000,
    br256000,
};
enum TParityBits : uint8_t { pbNone, pbOdd, pbEven, pbMark, pbSpace };
enum TDataBits : uint8_t { dbFour, dbFive, dbSix, dbSeven, dbEight };
enum TStopBits : uint8_t { sbOne, sbOnePointFive, sbTwo };
enum TFlowControl : uint8_t { fcNone, fcRTSCTS, fcXONXOFF };

// A small synchronous serial port. A port code names a device through the settings file
// ([FISKAL] COM1 .. COM13, by default /dev/ttyS0 .. /dev/ttyS12). Each device is opened once for
// the whole run and shared by every object on that device; objects on other devices open their
// own. Every wait lets the program's pending events run, so windows stay responsive.
class TSerialPort {
public:
    TSerialPort();
    virtual ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    TPortNr PortNr() const { return FPortNr; }
    void SetPortNr(TPortNr value) { FPortNr = value; }
    TBaudRate BaudRate() const { return FBaudRate; }
    void SetBaudRate(TBaudRate value);
    TParityBits ParityBits() const { return FParityBits; }
    void SetParityBits(TParityBits value);
    TDataBits DataBits() const { return FDataBits; }
    void SetDataBits(TDataBits value);
    TStopBits StopBits() const { return FStopBits; }
    void SetStopBits(TStopBits value);
    TFlowControl FlowControl() const { return FFlowControl; }
    void SetFlowControl(TFlowControl value);
    int LongDelay() const { return FLongDelay; }
    void SetLongDelay(int milliseconds) { FLongDelay = milliseconds; }
    int ShortDelay() const { return FShortDelay; }
    void SetShortDelay(int milliseconds) { FShortDelay = milliseconds; }
    // The pause between two status polls (tests shorten it).
    int PollInterval() const { return FPollInterval; }
    void SetPollInterval(int milliseconds) { FPollInterval = milliseconds; }
    bool Opened() const { return FOpened; }
    QSerialPort* Port() const { return FPort; }
    // The device the port code names.
    QString DevicePath() const;
    // The same of any code: [FISKAL] COM1 .. COM13 of the settings file, else /dev/ttyS0 ..
    // /dev/ttyS12.
    static QString PortDevice(TPortNr port);
    // The serial ports this machine has, each by its device path with its description (empty when
    // the system gives none).
    static std::vector<std::pair<QString, QString>> MachinePorts();

    void ClearError();
    uint32_t GetErrorCode() const { return FErrorCode; }
    QByteArray GetErrorString() const { return FErrorString; }

    bool OpenPort();
    // Detaches this object; the device stays open for the others on it.
    bool ClosePort();
    int InQueue();
    bool ReadByte(char& value);
    bool ReadAll(QByteArray& text);
    bool WriteByte(char value);
    bool WriteText(const QByteArray& text);

    // Closes every device the run has opened (at the program's end; tests between cases).
    static void CloseAllPorts();
    // Waits the given time while letting pending events run.
    static void Pause(int milliseconds);

protected:
    void RecordError(int code, const QString& device = {});

private:
    bool ApplySettings();

    QSerialPort* FPort = nullptr;
    TPortNr FPortNr = COM_1;
    TBaudRate FBaudRate = br9600;
    TParityBits FParityBits = pbNone;
    TDataBits FDataBits = dbEight;
    TStopBits FStopBits = sbOne;
    TFlowControl FFlowControl = fcXONXOFF;
    uint32_t FErrorCode = 0;
    int32_t FRuntimeError = 0;
    QByteArray FErrorString;
    bool FOpened = false;
    int FShortDelay = 200;
    int FLongDelay = 500;
    int FPollInterval = 100;
};
