#pragma once

#include "platform/dicom/KvnDicomUrzadzenie.h"

#include <QDate>
#include <QString>
#include <QStringList>

// Query and retrieve of one patient's images of one day from a DICOM device: a patient-root
// query at image level, then a retrieve of every study found, by get or by move. Each received
// instance is written as a DICOM file (PS3.10 format) into the folder (readable by its owner only).
// Failures raise EKvnError with the device's or the network's reason; no image raises
// "Brak danych na serwerze".
class KvnDicomPobieranie {
public:
    explicit KvnDicomPobieranie(KvnDicomUrzadzenie urzadzenie) : m_urzadzenie(std::move(urzadzenie)) {}

    // The paths of the files written, in the order they arrived.
    QStringList Pobierz(const QString& patientId, const QDate& day, const QString& folder);

private:
    KvnDicomUrzadzenie m_urzadzenie;
};
