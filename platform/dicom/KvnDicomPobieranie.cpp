#include "platform/dicom/KvnDicomPobieranie.h"

#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomCzesc.h"

QStringList KvnDicomPobieranie::Pobierz(const QString& patientId, const QDate& day, const QString& folder) {
    QStringList pliki;
    const QString blad = KvnDicomCzesc().Pobierz(m_urzadzenie, patientId, day, folder, pliki);
    if (!blad.isEmpty())
        throw EKvnError(blad);
    return pliki;
}
