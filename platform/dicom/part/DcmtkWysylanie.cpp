#include "platform/dicom/part/DcmtkWysylanie.h"

#include "platform/core/KvnError.h"
#include "platform/dicom/part/DcmtkPliki.h"

#include "dcmtk/config/osconfig.h"
#include "dcmtk/dcmdata/dcdeftag.h"
#include "dcmtk/dcmdata/dcfilefo.h"
#include "dcmtk/dcmdata/dcuid.h"
#include "dcmtk/dcmnet/scu.h"

#include <QFile>

int DcmtkWysylanie::Wyslij(const QString& plik, const QString& host, int port, const QString& callingAE,
                           const QString& calledAE) {
    DcmtkPliki::CichyDziennik();
    DcmFileFormat file;
    OFCondition c = file.loadFile(QFile::encodeName(plik).constData());
    if (c.bad())
        throw EKvnError(QStringLiteral("Błąd odczytu pliku DICOM: ") + DcmtkPliki::TekstBledu(c.text()));
    OFString sopClass;
    file.getDataset()->findAndGetOFString(DCM_SOPClassUID, sopClass);
    const E_TransferSyntax xfer = file.getDataset()->getOriginalXfer();
    OFList<OFString> skladnie;
    skladnie.push_back(DcmXfer(xfer).getXferID());
    if (xfer != EXS_LittleEndianImplicit)
        skladnie.push_back(UID_LittleEndianImplicitTransferSyntax);
    DcmSCU scu;
    scu.setAETitle(callingAE.toStdString().c_str());
    scu.setPeerAETitle(calledAE.toStdString().c_str());
    scu.setPeerHostName(host.toStdString().c_str());
    scu.setPeerPort(Uint16(port));
    scu.setConnectionTimeout(15);
    scu.setACSETimeout(30);
    scu.setDIMSETimeout(60);
    scu.setDIMSEBlockingMode(DIMSE_NONBLOCKING);
    scu.addPresentationContext(sopClass, skladnie);
    c = scu.initNetwork();
    if (c.good())
        c = scu.negotiateAssociation();
    if (c.bad())
        throw EKvnError(QStringLiteral("Błąd połączenia DICOM: ") + DcmtkPliki::TekstBledu(c.text()));
    const T_ASC_PresentationContextID id = scu.findAnyPresentationContextID(sopClass, "");
    if (id == 0) {
        scu.releaseAssociation();
        throw EKvnError(QStringLiteral("Węzeł DICOM nie przyjmuje tego rodzaju danych"));
    }
    Uint16 status = 0;
    c = scu.sendSTORERequest(id, "", file.getDataset(), status);
    scu.releaseAssociation();
    if (c.bad())
        throw EKvnError(QStringLiteral("Błąd wysyłania DICOM: ") + DcmtkPliki::TekstBledu(c.text()));
    return status;
}
