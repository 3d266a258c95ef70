#pragma once

#include "invoicing/nfz/EksportFakturyNFZ.h"

#include <QDate>

class XmlDocument;
namespace fakt_rach_1_0 {
class TXMLKomunikatFaktura;
class TXMLNaglowekdok;
} // namespace fakt_rach_1_0

// The NFZ electronic settlement document (FAKT) of the current NFZ invoice or correction of an
// invoice-lines module: version and namespace by the day of writing (KvnClock).
class TFakturaElektronicznaNFZ : public TEksportFakturyNFZ {
public:
    explicit TFakturaElektronicznaNFZ(TdmSprzedazZakupy& AModul);

    // The document made anew in ADokument; its finished text.
    QString Buduj(XmlDocument& ADokument, bool AKorekta);

    // "naglowek-dok": its attributes, the parties, payment, VAT exemption and template.
    void NaglowekFaktury(fakt_rach_1_0::TXMLNaglowekdok& NodePozycji, bool FKorekta);
    // "podsum-vat" and "podsum-dok" of an original, from every line by VAT symbol.
    void PodsumowanieFaktury(fakt_rach_1_0::TXMLKomunikatFaktura& NodePozycji, bool FKorekta);
    // The same of a correction: current, corrected and correction values of the changed positions.
    void PodsumowanieKorektyFaktury(fakt_rach_1_0::TXMLKomunikatFaktura& NodePozycji, bool FKorekta);

private:
    void PozycjeOryginalu(fakt_rach_1_0::TXMLKomunikatFaktura& ARoot);
    void PozycjeKorekty(fakt_rach_1_0::TXMLKomunikatFaktura& ARoot);
    void PodsumowanieDokumentu(fakt_rach_1_0::TXMLKomunikatFaktura& ARoot, bool FKorekta,
                               const double (&AAkt)[3], const double (&APierw)[3]);

    QDate FDzien;
};
