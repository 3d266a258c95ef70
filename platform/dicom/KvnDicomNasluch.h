#pragma once

#include "platform/dicom/KvnDicomCzesc.h"

#include <QObject>
#include <QString>
#include <memory>

// Listens on a port for one device: answers its worklist query and receives the images it
// sends. Only the device itself is accepted (its calling title from its host); presentation
// contexts outside the DICOM standard's UIDs are refused. The network runs in one worker thread
// that touches no database and no window; what happens reaches the owner's thread as queued
// signals. Files are written into the folder as DICOM files (PS3.10 format) readable by their owner only.
// The listener itself works in the DICOM part.
class KvnDicomNasluch : public QObject {
    Q_OBJECT

public:
    explicit KvnDicomNasluch(QObject* parent = nullptr);
    ~KvnDicomNasluch() override;

    // Raises EKvnError when the port (or the DICOM part) cannot be opened.
    void Start(const KvnDicomUrzadzenie& urzadzenie, const KvnDicomWorklista* worklista,
               const QString& folder);
    // Returns once the worker has ended.
    void Stop();
    bool Dziala() const { return m_serwer != nullptr; }

signals:
    void ObrazOdebrany(const QString& plik);
    void WorklistaWyslana();
    // The listening ended by itself: a query about something else, or a peer speaking nothing
    // this listener knows.
    void PytanieNieWorklisty();
    void PytanieNierozpoznane();

private:
    class Zdarzenia;

    std::unique_ptr<Zdarzenia> m_zdarzenia;
    std::unique_ptr<KvnDicomSerwer> m_serwer;
};
