#include "fiscal/Serial.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QThread>
#include <cerrno>
#include <map>
#include <memory>

namespace {

constexpr int kRetries = 500;

// The devices opened in this run, by path: each is opened once and closed at the program's end.
std::map<QString, std::unique_ptr<QSerialPort>>& OpenDevices() {
    static std::map<QString, std::unique_ptr<QSerialPort>> devices;
    return devices;
}

void CloseDevicesAtExit() {
    TSerialPort::CloseAllPorts();
}

const char* TableText(int code) {
    switch (code) {
    case 1:
        return "Przepelnienie bufora wejsciowego.";
    case 2:
        return "Znak zostal nadpisany przed jego odczytaniem.";
    case 4:
        return "Sprzetowo wykryty blad parzystosci.";
    case 8:
        return "Sprzetowo wykryty blad ramki.";
    case 16:
        return "Sprzetowo wykryte przerwanie transmisji.";
    case 256:
        return "Przepelnienie bufora wyjsciowego.";
    case 512:
        return "Przekroczenie czasu oczekiwania podczas transmisji.";
    case 1024:
        return "Blad wejscia/wyjscia podczas transmisji.";
    case 2048:
        return "Urzadzenie podlaczone do portu nie zostalo wybrane.";
    case 4096:
        return "Brak papieru.";
    case 32768:
        return "Wybrany tryb jest niedopuszczalny.";
    case -1:
        return "Urzadzenie jest niewlasciwe.";
    case -2:
        return "Port jest juz otwarty.";
    case -3:
        return "Port nie jest otwarty.";
    case -4:
        return "Nie mozna utworzyc kolejek.";
    case -5:
        return "Bledne parametry poczatkowe.";
    case -10:
        return "Urzadzenie niedostepne (otwarte przez inny program).";
    case -11:
        return "Rozmiar bajtu jest niewlasciwy.";
    case -12:
        return "Szybkosc nie obslugiwana przez urzadzenie.";
    default:
        return nullptr;
    }
}

// The code of the port error table that tells what went wrong with the device.
int TableCode(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return -1;
    case QSerialPort::PermissionError:
        return -10;
    case QSerialPort::OpenError:
        return -2;
    case QSerialPort::NotOpenError:
        return -3;
    case QSerialPort::WriteError:
    case QSerialPort::ReadError:
    case QSerialPort::ResourceError:
        return 1024;
    case QSerialPort::TimeoutError:
        return 512;
    case QSerialPort::UnsupportedOperationError:
        return 32768;
    default:
        return 0;
    }
}

qint32 BaudNumber(TBaudRate rate) {
    static const qint32 numbers[] = {110,   300,   600,   1200,  2400,   4800,  9600,
                                     14400, 19200, 38400, 56000, 128000, 256000};
    return numbers[rate];
}

} // namespace

TSerialPort::TSerialPort() = default;

TSerialPort::~TSerialPort() = default;

QString TSerialPort::DevicePath() const {
    return PortDevice(FPortNr);
}

std::vector<std::pair<QString, QString>> TSerialPort::MachinePorts() {
    std::vector<std::pair<QString, QString>> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.emplace_back(info.systemLocation(), info.description());
    return ports;
}

QString TSerialPort::PortDevice(TPortNr port) {
    const int number = static_cast<int>(port);
    const QString fallback = QStringLiteral("/dev/ttyS%1").arg(number);
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return fallback;
    const QString path =
        program->IniFile.ReadAsString(QStringLiteral("FISKAL"), QStringLiteral("COM%1").arg(number + 1))
            .trimmed();
    return path.isEmpty() ? fallback : path;
}

void TSerialPort::ClearError() {
    FErrorCode = 0;
    FRuntimeError = 0;
    FErrorString.clear();
}

void TSerialPort::RecordError(int code, const QString& device) {
    FErrorCode = static_cast<uint32_t>(errno);
    FRuntimeError = static_cast<int32_t>(FErrorCode | 0x10000);
    const char* text = TableText(code);
    FErrorString = text ? QByteArray(text) : "Generalny blad nr. " + QByteArray::number(FErrorCode);
    if (!device.isEmpty())
        FErrorString += " (" + device.toLocal8Bit() + ")";
}

void TSerialPort::Pause(int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    do {
        QCoreApplication::processEvents();
        const qint64 left = milliseconds - timer.elapsed();
        if (left <= 0)
            break;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(left, 5)));
    } while (true);
}

void TSerialPort::SetBaudRate(TBaudRate value) {
    FBaudRate = value;
    if (FPort)
        FPort->setBaudRate(BaudNumber(value));
}

void TSerialPort::SetParityBits(TParityBits value) {
    FParityBits = value;
    if (!FPort)
        return;
    static const QSerialPort::Parity parities[] = {QSerialPort::NoParity, QSerialPort::OddParity,
                                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                   QSerialPort::SpaceParity};
    FPort->setParity(parities[value]);
}

void TSerialPort::SetDataBits(TDataBits value) {
    FDataBits = value;
    if (FPort && value != dbFour)
        FPort->setDataBits(static_cast<QSerialPort::DataBits>(value + 4));
}

void TSerialPort::SetStopBits(TStopBits value) {
    FStopBits = value;
    if (!FPort)
        return;
    static const QSerialPort::StopBits stops[] = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                                  QSerialPort::TwoStop};
    FPort->setStopBits(stops[value]);
}

void TSerialPort::SetFlowControl(TFlowControl value) {
    FFlowControl = value;
    if (!FPort)
        return;
    static const QSerialPort::FlowControl flows[] = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                                     QSerialPort::SoftwareControl};
    FPort->setFlowControl(flows[value]);
}

bool TSerialPort::ApplySettings() {
    const QSerialPort::SerialPortError before = FPort->error();
    SetBaudRate(FBaudRate);
    SetParityBits(FParityBits);
    SetDataBits(FDataBits);
    SetStopBits(FStopBits);
    SetFlowControl(FFlowControl);
    return FPort->error() == before || FPort->error() == QSerialPort::NoError;
}

bool TSerialPort::OpenPort() {
    if (FPort || FOpened)
        return false;
    const QString device = DevicePath();
    if (FPortNr > COM_13) {
        RecordError(-1, device);
        return false;
    }
    // A device that failed (unplugged, say) is opened again in the same object, which the other
    // drivers on it may still hold.
    std::unique_ptr<QSerialPort>& port = OpenDevices()[device];
    if (!port) {
        static const bool closedAtExit = (qAddPostRoutine(CloseDevicesAtExit), true);
        Q_UNUSED(closedAtExit);
        port = std::make_unique<QSerialPort>();
        port->setPortName(device);
    }
    if (port->isOpen()) {
        FPort = port.get();
        FOpened = true;
        return true;
    }
    if (!port->open(QIODevice::ReadWrite)) {
        RecordError(TableCode(port->error()), device);
        return false;
    }
    FPort = port.get();
    if (!ApplySettings()) {
        RecordError(TableCode(FPort->error()), device);
        return false;
    }
    FOpened = true;
    return true;
}

bool TSerialPort::ClosePort() {
    FPort = nullptr;
    FOpened = false;
    return true;
}

void TSerialPort::CloseAllPorts() {
    OpenDevices().clear();
}

int TSerialPort::InQueue() {
    if (!FPort)
        return 0;
    if (FPort->bytesAvailable() == 0 && FPort->waitForReadyRead(0) == false &&
        FPort->error() == QSerialPort::TimeoutError)
        FPort->clearError();
    return static_cast<int>(FPort->bytesAvailable());
}

bool TSerialPort::ReadByte(char& value) {
    if (!FPort || InQueue() == 0)
        return false;
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        if (attempt > 0)
            Pause(FShortDelay);
        if (FPort->getChar(&value))
            return true;
    }
    RecordError(TableCode(FPort->error()));
    return false;
}

bool TSerialPort::WriteByte(char value) {
    if (!FPort)
        return false;
    for (int attempt = 0; attempt <= kRetries; ++attempt) {
        if (attempt > 0)
            Pause(FShortDelay);
        if (FPort->write(&value, 1) != 1)
            continue;
        if (FPort->bytesToWrite() == 0 || FPort->waitForBytesWritten(std::max(FLongDelay, 1000)))
            return true;
        break;
    }
    RecordError(TableCode(FPort->error()));
    return false;
}

bool TSerialPort::ReadAll(QByteArray& text) {
    text.clear();
    const int waiting = InQueue();
    if (waiting == 0) {
        RecordError(0);
        return false;
    }
    for (int i = 0; i < waiting; ++i) {
        char byte = 0;
        if (!ReadByte(byte))
            return false;
        text.append(byte);
    }
    return true;
}

bool TSerialPort::WriteText(const QByteArray& text) {
    for (const char byte : text) {
        if (!WriteByte(byte))
            return false;
    }
    return true;
}
