#pragma once

#include "platform/dicom/KvnDicomCzesc.h"

#include <memory>
#include <thread>

// A DCMTK listener on its own thread for KvnDicomNasluch and the retrieves by move; it stops and
// waits for its thread when destroyed.
class DcmtkNasluch : public KvnDicomSerwer {
public:
    // Listening on the device's local port; raises EKvnError when the port cannot be opened.
    static std::unique_ptr<DcmtkNasluch> Uruchom(const KvnDicomUrzadzenie& urzadzenie,
                                                 const KvnDicomWorklista* worklista, const QString& folder,
                                                 KvnDicomZdarzenia& zdarzenia);
    ~DcmtkNasluch() override;

    class Serwer;

private:
    DcmtkNasluch();

    std::unique_ptr<Serwer> m_serwer;
    std::thread m_watek;
};
