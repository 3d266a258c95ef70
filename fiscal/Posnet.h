#pragma once

#include <QByteArray>
#include <QString>

// The POSNET online printers through the maker's command library (loaded by name at the first
// open, [FISKAL] BibliotekaPosnet, and bound once for the run). Every failure raises with the
// library's Polish text.
struct TKvnPosnetLibrary;

class TKvnPosnet {
public:
    TKvnPosnet();
    ~TKvnPosnet();
    TKvnPosnet(const TKvnPosnet&) = delete;
    TKvnPosnet& operator=(const TKvnPosnet&) = delete;

    bool Opened() const { return FOpened; }

    // ATyp: "USB", "ETH" or a serial port name such as "COM1"; AParam: the serial number, "ip:port"
    // or the line settings. Nothing when already open.
    void Open(const QByteArray& ATyp, const QByteArray& AParam, const QByteArray& ADebugFile);
    // With ABlad also when not marked open (cleaning up after a failed open).
    void Close(bool ABlad);
    void NewRequest(const QByteArray& ACommand);
    void RequestParam(const QByteArray& AParam, const QByteArray& AValue);
    // Posts the current request, waits for it and checks it; the request is destroyed in any case.
    void SendRequest();
    void SendRequestEx(const QByteArray& ACommand, const QByteArray& AParams);
    void SendTrInit();
    void SendNIP(const QByteArray& ANip);
    void SendTrCancel();
    int GetParagonNr();
    // The printer's service order; its two codes are protected settings ([FISKAL] PrzegladTe and
    // PrzegladDa, sealed), without which it refuses.
    void Przeglad();

private:
    const TKvnPosnetLibrary& Lib() const;
    // With receiptNumber, also reads the response value "bt" before the request goes.
    void Send(void* request, QByteArray* receiptNumber = nullptr);
    [[noreturn]] void DeviceError(void* handle);

    const TKvnPosnetLibrary* m_library = nullptr;
    QByteArray FTyp;
    bool FOpened = false;
    bool FWinSockOpened = false;
    void* hGlobalDevice = nullptr;
    void* hLocalDevice = nullptr;
    int globalStatus = -1;
    int printerStatus = -1;
    void* hRequestTemp = nullptr;
};
