#include "platform/dicom/KvnDicomWysylanie.h"

#include "platform/core/KvnError.h"
#include "platform/dicom/KvnDicomCzesc.h"

int KvnDicomWysylanie::Wyslij(const QString& plik, const QString& host, int port, const QString& callingAE,
                              const QString& calledAE) {
    int status = 0;
    const QString blad = KvnDicomCzesc().Wyslij(plik, host, port, callingAE, calledAE, status);
    if (!blad.isEmpty())
        throw EKvnError(blad);
    return status;
}
