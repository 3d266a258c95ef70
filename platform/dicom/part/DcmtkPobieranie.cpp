#include "platform/dicom/part/DcmtkPobieranie.h"

#include "platform/core/KvnError.h"
#include "platform/dicom/part/DcmtkNasluch.h"
#include "platform/dicom/part/DcmtkPliki.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcuid.h"
#include "dcmtk/dcmnet/diutil.h"
#include "dcmtk/dcmnet/scu.h"

#include <QSet>

namespace {

// The transfer syntaxes offered and taken for images.
OFList<OFString> Skladnie() {
    OFList<OFString> lista;
    for (const char* uid : {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax,
                            UID_BigEndianExplicitTransferSyntax})
        lista.push_back(uid);
    return lista;
}

[[noreturn]] void Blad(const QString& what, const OFCondition& condition) {
    throw EKvnError(what + QStringLiteral(": ") + DcmtkPliki::TekstBledu(condition.text()));
}

// A client that keeps every instance a get brings as a file.
class Klient : public DcmSCU {
public:
    QString folder;
    QStringList pliki;
    QString blad;

protected:
    OFCondition handleSTORERequest(const T_ASC_PresentationContextID, DcmDataset* incomingObject,
                                   OFBool& continueCGETSession, Uint16& cStoreReturnStatus) override {
        continueCGETSession = OFTrue;
        try {
            pliki << DcmtkPliki::Zapisz(*incomingObject, folder);
            cStoreReturnStatus = STATUS_Success;
        } catch (const EKvnError& e) {
            blad = e.Message();
            cStoreReturnStatus = STATUS_STORE_Refused_OutOfResources;
        }
        return EC_Normal;
    }
};

// A device answers only the title it knows itself by, whichever way the images come back.
void Przygotuj(Klient& klient, const KvnDicomUrzadzenie& u) {
    klient.setPeerHostName(u.RemoteHost.toStdString().c_str());
    klient.setPeerPort(Uint16(u.RemotePort));
    klient.setAETitle(u.LocalAE.toStdString().c_str());
    klient.setPeerAETitle(u.RemoteAE.toStdString().c_str());
    klient.setACSETimeout(30);
    klient.setDIMSETimeout(60);
    klient.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    klient.setConnectionTimeout(15);
}

void Polacz(Klient& klient) {
    OFCondition c = klient.initNetwork();
    if (c.bad())
        Blad(QStringLiteral("Błąd sieci DICOM"), c);
    c = klient.negotiateAssociation();
    if (c.bad())
        Blad(QStringLiteral("Urządzenie DICOM odrzuciło połączenie"), c);
}

// The images a move sends to our own listener; reported on the listener's thread, read once it
// stopped.
struct Odebrane : KvnDicomZdarzenia {
    QStringList pliki;
    void ObrazOdebrany(const QString& plik) override { pliki << plik; }
    void WorklistaWyslana() override {}
    void PytanieNieWorklisty() override {}
    void PytanieNierozpoznane() override {}
};

struct Badanie {
    QString study;
};

} // namespace

QStringList DcmtkPobieranie::Pobierz(const KvnDicomUrzadzenie& urzadzenie, const QString& patientId,
                                     const QDate& day, const QString& folder) {
    DcmtkPliki::CichyDziennik();
    const bool przezMove = urzadzenie.RetrieveMethod == 2;
    // 1. The query: patient root, image level, the patient and the day.
    QStringList badania;
    {
        Klient klient;
        Przygotuj(klient, urzadzenie);
        klient.addPresentationContext(UID_FINDPatientRootQueryRetrieveInformationModel, Skladnie());
        Polacz(klient);
        const T_ASC_PresentationContextID id =
            klient.findPresentationContextID(UID_FINDPatientRootQueryRetrieveInformationModel, "");
        if (id == 0)
            throw EKvnError(QStringLiteral("Urządzenie DICOM nie przyjmuje zapytań o pacjenta"));
        DcmDataset klucze;
        const OFString dzien = day.toString(QStringLiteral("yyyyMMdd")).toStdString().c_str();
        klucze.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "IMAGE");
        klucze.putAndInsertOFStringArray(DCM_PatientID, patientId.toStdString().c_str());
        klucze.putAndInsertOFStringArray(DCM_StudyInstanceUID, "");
        klucze.putAndInsertOFStringArray(DCM_SeriesInstanceUID, "");
        klucze.putAndInsertOFStringArray(DCM_SOPInstanceUID, "");
        klucze.putAndInsertOFStringArray(DCM_StudyDate, dzien + "-" + dzien);
        OFList<QRResponse*> odpowiedzi;
        const OFCondition c = klient.sendFINDRequest(id, &klucze, &odpowiedzi);
        QSet<QString> znane;
        for (QRResponse* r : odpowiedzi) {
            if (r->m_dataset) {
                OFString uid;
                OFString data;
                // Not every device matches a study date at image level: the day is checked here too.
                r->m_dataset->findAndGetOFString(DCM_StudyDate, data);
                const bool tenDzien = data.empty() || data == dzien;
                if (tenDzien && r->m_dataset->findAndGetOFString(DCM_StudyInstanceUID, uid).good() &&
                    !uid.empty()) {
                    const QString tekst = QString::fromLatin1(uid.c_str());
                    if (!znane.contains(tekst)) {
                        znane.insert(tekst);
                        badania << tekst;
                    }
                }
            }
            delete r;
        }
        klient.releaseAssociation();
        if (c.bad())
            Blad(QStringLiteral("Błąd zapytania DICOM"), c);
    }
    if (badania.isEmpty())
        throw EKvnError(QStringLiteral("Brak danych na serwerze"));

    // 2. The retrieve of each study found.
    Klient klient;
    klient.folder = folder;
    Przygotuj(klient, urzadzenie);
    const char* model = przezMove ? UID_MOVEPatientRootQueryRetrieveInformationModel
                                  : UID_GETPatientRootQueryRetrieveInformationModel;
    klient.addPresentationContext(model, Skladnie());
    Odebrane odebrane;
    std::unique_ptr<DcmtkNasluch> odbior;
    if (przezMove) {
        odbior = DcmtkNasluch::Uruchom(urzadzenie, nullptr, folder, odebrane);
    } else {
        // A get brings the images back on the same association: the storage classes are offered
        // in the role of their receiver.
        for (int i = 0; i < numberOfDcmLongSCUStorageSOPClassUIDs && i < 120; ++i)
            klient.addPresentationContext(dcmLongSCUStorageSOPClassUIDs[i], Skladnie(), ASC_SC_ROLE_SCP);
    }
    Polacz(klient);
    const T_ASC_PresentationContextID id = klient.findPresentationContextID(model, "");
    if (id == 0)
        throw EKvnError(QStringLiteral("Urządzenie DICOM nie przyjmuje pobierania zdjęć"));
    for (const QString& study : badania) {
        DcmDataset klucze;
        klucze.putAndInsertOFStringArray(DCM_QueryRetrieveLevel, "STUDY");
        klucze.putAndInsertOFStringArray(DCM_PatientID, patientId.toStdString().c_str());
        klucze.putAndInsertOFStringArray(DCM_StudyInstanceUID, study.toStdString().c_str());
        OFList<RetrieveResponse*> odpowiedzi;
        const OFCondition c = przezMove
                                  ? klient.sendMOVERequest(id, urzadzenie.Destination.toStdString().c_str(),
                                                           &klucze, &odpowiedzi)
                                  : klient.sendCGETRequest(id, &klucze, &odpowiedzi);
        for (RetrieveResponse* r : odpowiedzi)
            delete r;
        if (c.bad()) {
            klient.abortAssociation();
            odbior.reset();
            Blad(QStringLiteral("Błąd pobierania zdjęć DICOM"), c);
        }
    }
    klient.releaseAssociation();
    if (przezMove) {
        odbior.reset();
        klient.pliki = odebrane.pliki;
    }
    if (!klient.blad.isEmpty())
        throw EKvnError(klient.blad);
    return klient.pliki;
}
