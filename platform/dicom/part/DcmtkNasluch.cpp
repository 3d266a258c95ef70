#include "platform/dicom/part/DcmtkNasluch.h"

#include "platform/core/KvnError.h"
#include "platform/dicom/part/DcmtkPliki.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcitem.h"
#include "dcmtk/dcmdata/dcsequen.h"
#include "dcmtk/dcmdata/dcuid.h"
#include "dcmtk/dcmnet/diutil.h"
#include "dcmtk/dcmnet/scp.h"

#include <QHostAddress>
#include <QHostInfo>
#include <atomic>
#include <cstring>

namespace {

constexpr const char* kPrefiksStandardu = "1.2.840.10008.";

quint32 Klucz(const DcmTagKey& tag) {
    return (quint32(tag.getGroup()) << 16) | tag.getElement();
}

// The attributes of the answer, in its order; sequences go out empty.
const DcmTagKey kAtrybuty[] = {DCM_AccessionNumber,
                               DCM_InstitutionName,
                               DCM_ReferringPhysicianName,
                               DCM_PatientName,
                               DCM_PatientID,
                               DCM_PatientBirthDate,
                               DCM_PatientSex,
                               DCM_StudyInstanceUID,
                               DCM_RequestingPhysician,
                               DCM_RequestedProcedureDescription,
                               DCM_RequestedProcedureID,
                               DCM_ReferencedStudySequence,
                               DCM_RequestedProcedurePriority,
                               DCM_PatientTransportArrangements,
                               DCM_AdmissionID,
                               DCM_CurrentPatientLocation,
                               DCM_ReferencedPatientSequence,
                               DCM_PatientWeight,
                               DCM_ConfidentialityConstraintOnPatientDataDescription};
const DcmTagKey kPozycja[] = {DCM_ScheduledStationAETitle,          DCM_ScheduledProcedureStepStartDate,
                              DCM_ScheduledProcedureStepStartTime,  DCM_Modality,
                              DCM_ScheduledPerformingPhysicianName, DCM_ScheduledProcedureStepDescription,
                              DCM_ScheduledProcedureStepID,         DCM_ScheduledStationName,
                              DCM_ScheduledProcedureStepLocation};

bool Sekwencja(const DcmTagKey& tag) {
    return tag == DCM_ReferencedStudySequence || tag == DCM_ReferencedPatientSequence;
}

void Wstaw(DcmItem& item, const DcmTagKey& tag, const QHash<quint32, QString>& wartosci) {
    if (Sekwencja(tag)) {
        item.insertEmptyElement(tag);
        return;
    }
    item.putAndInsertString(tag, wartosci.value(Klucz(tag)).toUtf8().constData());
}

// Every address the device's host name stands for, resolved forward: the name is the
// installation's own, so its addresses can be trusted, unlike the name a peer's address maps back to.
QList<QHostAddress> Adresy(const QString& host) {
    const QString nazwa = host.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : host.trimmed();
    if (const QHostAddress adres(nazwa); !adres.isNull())
        return {adres};
    QList<QHostAddress> adresy = QHostInfo::fromName(nazwa).addresses();
    if (nazwa.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        adresy << QHostAddress(QHostAddress::LocalHost) << QHostAddress(QHostAddress::LocalHostIPv6);
    return adresy;
}

// The peer's address as the network layer gives it with host lookup off: the numeric address,
// possibly followed by ":port".
QHostAddress AdresNadawcy(const QString& tekst) {
    const QString t = tekst.trimmed();
    if (const QHostAddress adres(t); !adres.isNull())
        return adres;
    return QHostAddress(t.section(u':', 0, -2));
}

} // namespace

class DcmtkNasluch::Serwer : public DcmSCP {
public:
    Serwer(KvnDicomZdarzenia& owner, const KvnDicomUrzadzenie& u, const KvnDicomWorklista* worklista,
           const QString& folder)
        : m_owner(owner), m_urzadzenie(u), m_folder(folder), m_hosty(Adresy(u.RemoteHost)) {
        if (worklista) {
            m_worklista = *worklista;
            m_zWorklista = true;
        }
        DcmSCPConfig& config = getConfig();
        config.setPort(Uint16(u.LocalPort));
        config.setAETitle(u.LocalAE.toStdString().c_str());
        config.setRespondWithCalledAETitle(OFTrue);
        config.setConnectionBlockingMode(DUL_NOBLOCK);
        config.setConnectionTimeout(1);
        config.setACSETimeout(30);
        config.setDIMSETimeout(60);
        config.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
        // The peer is known by its address alone: the name its address maps back to is whatever
        // the owner of that address's reverse zone says.
        config.setHostLookupEnabled(OFFalse);
        OFList<OFString> skladnie;
        for (const char* uid :
             {UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax,
              UID_BigEndianExplicitTransferSyntax, UID_JPEGProcess1TransferSyntax,
              UID_JPEGProcess14SV1TransferSyntax, UID_JPEGLSLosslessTransferSyntax,
              UID_JPEG2000LosslessOnlyTransferSyntax, UID_JPEG2000TransferSyntax,
              UID_RLELosslessTransferSyntax, UID_DeflatedExplicitVRLittleEndianTransferSyntax,
              UID_MPEG2MainProfileAtMainLevelTransferSyntax, UID_MPEG4HighProfileLevel4_1TransferSyntax})
            skladnie.push_back(uid);
        OFList<OFString> proste;
        proste.push_back(UID_LittleEndianExplicitTransferSyntax);
        proste.push_back(UID_LittleEndianImplicitTransferSyntax);
        config.addPresentationContext(UID_VerificationSOPClass, proste);
        // Other queries are taken too, so that the listener can tell the user what came.
        for (const char* uid :
             {UID_FINDModalityWorklistInformationModel, UID_FINDPatientRootQueryRetrieveInformationModel,
              UID_FINDStudyRootQueryRetrieveInformationModel})
            config.addPresentationContext(uid, proste);
        for (int i = 0; i < numberOfDcmAllStorageSOPClassUIDs; ++i)
            config.addPresentationContext(dcmAllStorageSOPClassUIDs[i], skladnie);
    }

    std::atomic<bool> stop{false};

protected:
    OFBool stopAfterConnectionTimeout() override { return stop.load(); }
    OFBool stopAfterCurrentAssociation() override { return stop.load(); }

    OFBool checkCallingAETitleAccepted(const OFString& callingAE) override {
        return QString::fromLatin1(callingAE.c_str()).trimmed() == m_urzadzenie.RemoteAE.trimmed();
    }

    // The peer's host is checked with the association request, which carries its address.
    bool HostPrzyjety(const QString& nadawca) const {
        const QHostAddress adres = AdresNadawcy(nadawca);
        if (adres.isNull())
            return false;
        for (const QHostAddress& urzadzenie : m_hosty) {
            if (urzadzenie.isEqual(adres, QHostAddress::ConvertV4MappedToIPv4))
                return true;
        }
        return false;
    }

    void notifyAssociationRequest(const T_ASC_Parameters& params, DcmSCPActionType& desiredAction) override {
        DcmSCP::notifyAssociationRequest(params, desiredAction);
        if (!HostPrzyjety(QString::fromLatin1(params.DULparams.callingPresentationAddress))) {
            desiredAction = DCMSCP_ACTION_REFUSE_ASSOCIATION;
            return;
        }
        auto* parametry = const_cast<T_ASC_Parameters*>(&params);
        const int ile = ASC_countPresentationContexts(parametry);
        bool standard = false;
        for (int i = 0; i < ile; ++i) {
            T_ASC_PresentationContext pc;
            if (ASC_getPresentationContext(parametry, i, &pc).good() &&
                std::strncmp(pc.abstractSyntax, kPrefiksStandardu, std::strlen(kPrefiksStandardu)) == 0)
                standard = true;
        }
        if (!standard) {
            desiredAction = DCMSCP_ACTION_REFUSE_ASSOCIATION;
            stop = true;
            m_owner.PytanieNierozpoznane();
        }
    }

    OFCondition handleIncomingCommand(T_DIMSE_Message* msg, const DcmPresentationContextInfo& info) override {
        if (msg->CommandField == DIMSE_C_STORE_RQ)
            return Obraz(msg->msg.CStoreRQ, info.presentationContextID);
        if (msg->CommandField == DIMSE_C_FIND_RQ)
            return Zapytanie(msg->msg.CFindRQ, info.presentationContextID);
        return DcmSCP::handleIncomingCommand(msg, info);
    }

private:
    OFCondition Obraz(T_DIMSE_C_StoreRQ& req, T_ASC_PresentationContextID id) {
        DcmDataset* dataset = nullptr;
        OFCondition c = receiveSTORERequest(req, id, dataset);
        if (c.bad())
            return c;
        std::unique_ptr<DcmDataset> obraz(dataset);
        Uint16 status = STATUS_Success;
        QString plik;
        try {
            plik = DcmtkPliki::Zapisz(*obraz, m_folder);
        } catch (const EKvnError&) {
            status = STATUS_STORE_Refused_OutOfResources;
        }
        c = sendSTOREResponse(id, req, status);
        if (!plik.isEmpty())
            m_owner.ObrazOdebrany(plik);
        return c;
    }

    OFCondition Zapytanie(T_DIMSE_C_FindRQ& req, T_ASC_PresentationContextID id) {
        DcmDataset* dataset = nullptr;
        OFCondition c = receiveFINDRequest(req, id, dataset);
        if (c.bad())
            return c;
        std::unique_ptr<DcmDataset> pytanie(dataset);
        if (!m_zWorklista ||
            std::strcmp(req.AffectedSOPClassUID, UID_FINDModalityWorklistInformationModel) != 0) {
            c = sendFINDResponse(id, req.MessageID, req.AffectedSOPClassUID, nullptr,
                                 STATUS_FIND_Refused_SOPClassNotSupported);
            stop = true;
            m_owner.PytanieNieWorklisty();
            return c;
        }
        DcmDataset odpowiedz;
        for (const DcmTagKey& tag : kAtrybuty) {
            if (pytanie->tagExists(tag))
                Wstaw(odpowiedz, tag, m_worklista.Atrybuty);
        }
        DcmItem* zapytanaPozycja = nullptr;
        pytanie->findAndGetSequenceItem(DCM_ScheduledProcedureStepSequence, zapytanaPozycja, 0);
        auto pozycja = std::make_unique<DcmItem>();
        for (const DcmTagKey& tag : kPozycja) {
            if (zapytanaPozycja && zapytanaPozycja->tagExists(tag))
                Wstaw(*pozycja, tag, m_worklista.Pozycja);
        }
        auto sekwencja = std::make_unique<DcmSequenceOfItems>(DCM_ScheduledProcedureStepSequence);
        sekwencja->append(pozycja.release());
        odpowiedz.insert(sekwencja.release());
        c = sendFINDResponse(id, req.MessageID, req.AffectedSOPClassUID, &odpowiedz, STATUS_Pending);
        if (c.good())
            c = sendFINDResponse(id, req.MessageID, req.AffectedSOPClassUID, nullptr, STATUS_Success);
        if (c.good())
            m_owner.WorklistaWyslana();
        return c;
    }

    KvnDicomZdarzenia& m_owner;
    KvnDicomUrzadzenie m_urzadzenie;
    QString m_folder;
    QList<QHostAddress> m_hosty;
    KvnDicomWorklista m_worklista;
    bool m_zWorklista = false;
};

DcmtkNasluch::DcmtkNasluch() = default;

DcmtkNasluch::~DcmtkNasluch() {
    if (m_serwer)
        m_serwer->stop = true;
    if (m_watek.joinable())
        m_watek.join();
}

std::unique_ptr<DcmtkNasluch> DcmtkNasluch::Uruchom(const KvnDicomUrzadzenie& urzadzenie,
                                                    const KvnDicomWorklista* worklista, const QString& folder,
                                                    KvnDicomZdarzenia& zdarzenia) {
    DcmtkPliki::CichyDziennik();
    auto serwer = std::make_unique<Serwer>(zdarzenia, urzadzenie, worklista, folder);
    const OFCondition c = serwer->openListenPort();
    if (c.bad())
        throw EKvnError(QStringLiteral("Nie można nasłuchiwać na porcie %1: %2")
                            .arg(urzadzenie.LocalPort)
                            .arg(DcmtkPliki::TekstBledu(c.text())));
    std::unique_ptr<DcmtkNasluch> nasluch(new DcmtkNasluch);
    nasluch->m_serwer = std::move(serwer);
    Serwer* s = nasluch->m_serwer.get();
    nasluch->m_watek = std::thread([s] { s->acceptAssociations(); });
    return nasluch;
}
