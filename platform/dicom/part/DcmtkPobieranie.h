#pragma once

#include "platform/dicom/KvnDicomUrzadzenie.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The images of a patient's studies of a day from a device, by C-GET or C-MOVE, as files in the
// folder. Raises EKvnError.
class DcmtkPobieranie {
public:
    static QStringList Pobierz(const KvnDicomUrzadzenie& urzadzenie, const QString& patientId,
                               const QDate& day, const QString& folder);
};
