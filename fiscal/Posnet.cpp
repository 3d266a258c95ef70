#include "fiscal/Posnet.h"

#include "fiscal/PosnetApi.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/text/KvnFuncPolish.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnPackageLibrary.h"

#include <map>
#include <memory>

namespace {

constexpr unsigned kParamSerial = 0x20001;
constexpr unsigned kParamHost = 0x20005;
constexpr unsigned kParamTcpPort = 0x20006;
constexpr unsigned kParamUsbSerial = 0x20007;
constexpr unsigned kParamFive = 0x2000A;
constexpr int kRequestTimeout = 5000;

} // namespace

struct TKvnPosnetLibrary {
#define KVN_POS_ENTRY(name) decltype(&::name) name = nullptr;
    KVN_POS_ENTRY(POS_CreateDeviceHandle)
    KVN_POS_ENTRY(POS_SetDeviceParam)
    KVN_POS_ENTRY(POS_GetError)
    KVN_POS_ENTRY(POS_GetErrorString)
    KVN_POS_ENTRY(POS_OpenDevice)
    KVN_POS_ENTRY(POS_WaitForRequestCompleted)
    KVN_POS_ENTRY(POS_SetDebugLevel)
    KVN_POS_ENTRY(POS_SetDebugFileName)
    KVN_POS_ENTRY(POS_GetPrnDeviceStatus)
    KVN_POS_ENTRY(POS_CreateRequest)
    KVN_POS_ENTRY(POS_CreateRequestEx)
    KVN_POS_ENTRY(POS_DestroyRequest)
    KVN_POS_ENTRY(POS_PushRequestParam)
    KVN_POS_ENTRY(POS_PostRequest)
    KVN_POS_ENTRY(POS_GetRequestStatus)
    KVN_POS_ENTRY(POS_GetResponseValue)
    KVN_POS_ENTRY(POS_CloseDevice)
    KVN_POS_ENTRY(POS_DestroyDeviceHandle)
#undef KVN_POS_ENTRY
    KvnPackageLibrary library;
    bool bound = false;
};

namespace {

using Library = TKvnPosnetLibrary;

template <typename F> void Bind(Library& library, F& target, const char* name, const QString& file) {
    target = reinterpret_cast<F>(library.library.Resolve(name));
    if (!target)
        throw EKvnError(QStringLiteral("Brak funkcji %1 w bibliotece %2").arg(QLatin1String(name), file));
}

// The library the settings name, bound at its first use; it stays loaded for the rest of the run.
Library& BindLibrary() {
    static std::map<QString, std::unique_ptr<Library>> libraries;
    const TKvnProgram* program = TKvnProgram::Current();
    QString file =
        program ? program->IniFile.ReadAsString(QStringLiteral("FISKAL"), QStringLiteral("BibliotekaPosnet"))
                      .trimmed()
                : QString();
    if (file.isEmpty())
        file = QStringLiteral("libposcmbth.so");
    std::unique_ptr<Library>& entry = libraries[file];
    if (!entry)
        entry = std::make_unique<Library>();
    Library& pos = *entry;
    if (pos.bound)
        return pos;
    if (!pos.library.IsLoaded() && !pos.library.Load(file))
        throw EKvnError(QStringLiteral("Brak biblioteki ") + file);
#define KVN_POS_BIND(name) Bind(pos, pos.name, #name, file);
    KVN_POS_BIND(POS_CreateDeviceHandle)
    KVN_POS_BIND(POS_SetDeviceParam)
    KVN_POS_BIND(POS_GetError)
    KVN_POS_BIND(POS_GetErrorString)
    KVN_POS_BIND(POS_OpenDevice)
    KVN_POS_BIND(POS_WaitForRequestCompleted)
    KVN_POS_BIND(POS_SetDebugLevel)
    KVN_POS_BIND(POS_SetDebugFileName)
    KVN_POS_BIND(POS_GetPrnDeviceStatus)
    KVN_POS_BIND(POS_CreateRequest)
    KVN_POS_BIND(POS_CreateRequestEx)
    KVN_POS_BIND(POS_DestroyRequest)
    KVN_POS_BIND(POS_PushRequestParam)
    KVN_POS_BIND(POS_PostRequest)
    KVN_POS_BIND(POS_GetRequestStatus)
    KVN_POS_BIND(POS_GetResponseValue)
    KVN_POS_BIND(POS_CloseDevice)
    KVN_POS_BIND(POS_DestroyDeviceHandle)
#undef KVN_POS_BIND
    pos.bound = true;
    return pos;
}

QString ErrorText(const Library& pos, int number) {
    const char* text = pos.POS_GetErrorString(number, "pl");
    return text ? FromAnsi(QByteArray(text)) : QString();
}

// The request is destroyed however the sending ends.
struct RequestGuard {
    const Library& pos;
    void* request;
    ~RequestGuard() {
        if (request)
            pos.POS_DestroyRequest(request);
    }
};

QString ProtectedSetting(const QString& key) {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        return {};
    return KvnSekrety::OdczytajZapisane(
        program->IniFile.ReadAsString(QStringLiteral("FISKAL"), key).trimmed());
}

} // namespace

TKvnPosnet::TKvnPosnet() = default;

const TKvnPosnetLibrary& TKvnPosnet::Lib() const {
    if (!m_library)
        throw EKvnError(QStringLiteral("Drukarka POSNET nie jest otwarta"));
    return *m_library;
}

TKvnPosnet::~TKvnPosnet() {
    if (FOpened) {
        try {
            Close(false);
        } catch (...) {
            // A printer that fails while its object goes away has nothing left to tell.
        }
    }
}

void TKvnPosnet::DeviceError(void* handle) {
    const int number = Lib().POS_GetError(handle);
    throw EKvnError(QStringLiteral("Błąd drukarki %1 : %2").arg(number).arg(ErrorText(Lib(), number)));
}

void TKvnPosnet::Open(const QByteArray& ATyp, const QByteArray& AParam, const QByteArray& ADebugFile) {
    if (FOpened)
        return;
    m_library = &BindLibrary();
    const Library& pos = Lib();
    hGlobalDevice = nullptr;
    FTyp = ATyp;
    FWinSockOpened = false;
    try {
        const int kind = ATyp == "USB" ? 2 : ATyp == "ETH" ? 3 : 1;
        hGlobalDevice = pos.POS_CreateDeviceHandle(kind);
        if (!hGlobalDevice)
            throw EKvnError(QStringLiteral("Nie można utworzyć opisu urządzenia"));
        if (!ADebugFile.isEmpty()) {
            pos.POS_SetDebugLevel(hGlobalDevice, -2);
            pos.POS_SetDebugFileName(hGlobalDevice, ADebugFile.constData());
        } else {
            pos.POS_SetDebugLevel(hGlobalDevice, 0);
        }
        if (ATyp == "ETH") {
            const qsizetype colon = AParam.indexOf(':');
            const QByteArray host = colon < 0 ? AParam : AParam.left(colon);
            const QByteArray port = colon < 0 ? QByteArray() : AParam.mid(colon + 1);
            if (host.isEmpty() || port.isEmpty())
                throw EKvnError(QStringLiteral("Brak adresu drukarki - ip:port"));
            pos.POS_SetDeviceParam(hGlobalDevice, kParamHost, host.constData());
            pos.POS_SetDeviceParam(hGlobalDevice, kParamTcpPort, port.constData());
        } else if (ATyp == "USB") {
            if (AParam.isEmpty())
                throw EKvnError(QStringLiteral("Brak numeru seryjnego drukarki dla połączenia przez USB"));
            pos.POS_SetDeviceParam(hGlobalDevice, kParamUsbSerial, AParam.constData());
        } else {
            const QByteArray line = ATyp + ',' + (AParam.isEmpty() ? QByteArray("9600,8,N,1,H") : AParam);
            pos.POS_SetDeviceParam(hGlobalDevice, kParamSerial, line.constData());
        }
        const int five = 5;
        pos.POS_SetDeviceParam(hGlobalDevice, kParamFive, &five);
        hLocalDevice = pos.POS_OpenDevice(hGlobalDevice);
        if (!hLocalDevice)
            DeviceError(hGlobalDevice);
        pos.POS_GetPrnDeviceStatus(hLocalDevice, 1, &globalStatus, &printerStatus);
        if (globalStatus != 0)
            throw EKvnError(QStringLiteral("Drukarka nie jest gotowa, status : %1").arg(globalStatus));
    } catch (...) {
        Close(true);
        throw;
    }
    FOpened = true;
}

void TKvnPosnet::Close(bool ABlad) {
    if (!ABlad && !FOpened)
        return;
    const Library& pos = Lib();
    if (hLocalDevice)
        pos.POS_CloseDevice(hLocalDevice);
    if (hGlobalDevice)
        pos.POS_DestroyDeviceHandle(hGlobalDevice);
    hLocalDevice = nullptr;
    hGlobalDevice = nullptr;
    // The socket library needs no start or clean-up here.
    FWinSockOpened = false;
    globalStatus = -1;
    printerStatus = -1;
    FOpened = false;
}

void TKvnPosnet::Send(void* request, QByteArray* receiptNumber) {
    RequestGuard guard{Lib(), request};
    const Library& pos = Lib();
    pos.POS_PostRequest(request, 0);
    pos.POS_WaitForRequestCompleted(request, kRequestTimeout);
    const int status = pos.POS_GetRequestStatus(request);
    if (status != 0)
        throw EKvnError(
            QStringLiteral("Błądny status rozkazu : %1 : %2").arg(status).arg(ErrorText(Lib(), status)));
    if (receiptNumber) {
        char buffer[11] = {};
        pos.POS_GetResponseValue(request, "bt", buffer, 10);
        *receiptNumber = QByteArray(buffer);
    }
}

void TKvnPosnet::NewRequest(const QByteArray& ACommand) {
    hRequestTemp = Lib().POS_CreateRequest(hLocalDevice, ACommand.constData());
    if (!hRequestTemp)
        DeviceError(hLocalDevice);
}

void TKvnPosnet::RequestParam(const QByteArray& AParam, const QByteArray& AValue) {
    Lib().POS_PushRequestParam(hRequestTemp, AParam.constData(), AValue.constData());
}

void TKvnPosnet::SendRequest() {
    void* request = hRequestTemp;
    hRequestTemp = nullptr;
    Send(request);
}

void TKvnPosnet::SendRequestEx(const QByteArray& ACommand, const QByteArray& AParams) {
    void* request = Lib().POS_CreateRequestEx(hLocalDevice, ACommand.constData(), AParams.constData());
    if (!request)
        DeviceError(hLocalDevice);
    Send(request);
}

void TKvnPosnet::SendTrInit() {
    NewRequest("trinit");
    RequestParam("bm", "1");
    SendRequest();
}

void TKvnPosnet::SendNIP(const QByteArray& ANip) {
    NewRequest("trnipset");
    RequestParam("ni", ANip);
    SendRequest();
}

void TKvnPosnet::SendTrCancel() {
    NewRequest("prncancel");
    SendRequest();
}

int TKvnPosnet::GetParagonNr() {
    void* request = Lib().POS_CreateRequest(hLocalDevice, "scnt");
    if (!request)
        DeviceError(hLocalDevice);
    QByteArray number;
    Send(request, &number);
    bool ok = false;
    const int value = number.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TKvnPosnet::Przeglad() {
    const QString te = ProtectedSetting(QStringLiteral("PrzegladTe"));
    const QString da = ProtectedSetting(QStringLiteral("PrzegladDa"));
    if (te.isEmpty() || da.isEmpty())
        throw EKvnError(QStringLiteral(
            "Brak kodów przeglądu drukarki POSNET (ustawienia [FISKAL] PrzegladTe, PrzegladDa)"));
    NewRequest("maintenance");
    RequestParam("te", ToAnsi(te));
    RequestParam("da", ToAnsi(da));
    SendRequest();
}
