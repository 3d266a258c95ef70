#pragma once

#include "invoicing/nfz/EksportFakturyNFZ.h"

class XmlDocument;
namespace rach_ref_2_2 {
class TXMLKomunikatRachunek;
}

// The NFZ bill (REF) of the current NFZ invoice or correction of an invoice-lines module.
class TRachunekRefNFZ : public TEksportFakturyNFZ {
public:
    using TEksportFakturyNFZ::TEksportFakturyNFZ;

    // The bill made anew in ADokument; its finished text.
    QString Buduj(XmlDocument& ADokument, bool AKorekta);

private:
    void PozycjeOryginalu(rach_ref_2_2::TXMLKomunikatRachunek& ARoot);
    void PozycjeKorekty(rach_ref_2_2::TXMLKomunikatRachunek& ARoot);
};
