#pragma once

#include "platform/dicom/KvnDicomUrzadzenie.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <thread>

// The modality-worklist answer, prepared before listening: the values of the attributes by tag
// (group << 16 | element), those of the scheduled procedure step item apart. An attribute goes
// into the answer only when the query asks for it; the step sequence always does.
struct KvnDicomWorklista {
    QHash<quint32, QString> Atrybuty;
    QHash<quint32, QString> Pozycja;
};

// Listens on a port for one device: answers its worklist query and receives the images it
// sends. Only the device itself is accepted (its calling title from its host); presentation
// contexts outside the DICOM standard's UIDs are refused. The network runs in one worker thread
// that touches no database and no window; what happens reaches the owner's thread as queued
// signals. Files are written into the folder as DICOM files (PS3.10 format) readable by their owner only.
class KvnDicomNasluch : public QObject {
    Q_OBJECT

public:
    explicit KvnDicomNasluch(QObject* parent = nullptr);
    ~KvnDicomNasluch() override;

    // Raises EKvnError when the port cannot be opened.
    void Start(const KvnDicomUrzadzenie& urzadzenie, const KvnDicomWorklista* worklista,
               const QString& folder);
    // Returns once the worker has ended.
    void Stop();
    bool Dziala() const { return m_watek.joinable(); }

signals:
    void ObrazOdebrany(const QString& plik);
    void WorklistaWyslana();
    // The listening ended by itself: a query about something else, or a peer speaking nothing
    // this listener knows.
    void PytanieNieWorklisty();
    void PytanieNierozpoznane();

public:
    class Serwer;

private:
    std::unique_ptr<Serwer> m_serwer;
    std::thread m_watek;
};
