#include "platform/dicom/part/DcmtkNasluch.h"
#include "platform/dicom/part/DcmtkObraz.h"
#include "platform/dicom/part/DcmtkPobieranie.h"
#include "platform/dicom/part/DcmtkWysylanie.h"
#include "platform/os/KvnPartCall.h"

// The entry point of the DICOM part (libkvn_dicom.so), which KvnDicomCzesc opens at the first DICOM
// work. What fails in the part comes back as its message: no exception leaves the part.

namespace {

KvnDicomPlik* NowyPlik() {
    return new DcmtkObraz;
}

QString Wyslij(const QString& plik, const QString& host, int port, const QString& callingAE,
               const QString& calledAE, int& status) {
    return KvnPartCall([&] { status = DcmtkWysylanie::Wyslij(plik, host, port, callingAE, calledAE); });
}

QString Pobierz(const KvnDicomUrzadzenie& urzadzenie, const QString& patientId, const QDate& day,
                const QString& folder, QStringList& pliki) {
    return KvnPartCall([&] { pliki = DcmtkPobieranie::Pobierz(urzadzenie, patientId, day, folder); });
}

QString Nasluchuj(const KvnDicomUrzadzenie& urzadzenie, const KvnDicomWorklista* worklista,
                  const QString& folder, KvnDicomZdarzenia& zdarzenia, KvnDicomSerwer*& serwer) {
    return KvnPartCall(
        [&] { serwer = DcmtkNasluch::Uruchom(urzadzenie, worklista, folder, zdarzenia).release(); });
}

} // namespace

extern "C" Q_DECL_EXPORT const KvnDicomFunkcje* KvnDicomPart() {
    static const KvnDicomFunkcje funkcje{&NowyPlik, &Wyslij, &Pobierz, &Nasluchuj};
    return &funkcje;
}
