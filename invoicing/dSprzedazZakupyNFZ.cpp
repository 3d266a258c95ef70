#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/nfz/FakturaElektronicznaNFZ.h"
#include "invoicing/nfz/RachunekRefNFZ.h"

void TdmSprzedazZakupy::ZapiszFaktureDoXMLNFZ_2_2(const QString& NazwaPliku) {
    TRachunekRefNFZ rachunek(*this);
    TEksportFakturyNFZ::Zapisz(rachunek.Buduj(XMLDoc, false), NazwaPliku);
}

void TdmSprzedazZakupy::ZapiszFaktureDoXMLNFZKorekta_2_2(const QString& NazwaPliku) {
    TRachunekRefNFZ rachunek(*this);
    TEksportFakturyNFZ::Zapisz(rachunek.Buduj(XMLDoc, true), NazwaPliku);
}

namespace {

QString Faktura(TdmSprzedazZakupy& AModul, bool AKorekta, const QString& ANazwaPliku) {
    TFakturaElektronicznaNFZ faktura(AModul);
    const QString tekst = faktura.Buduj(AModul.XMLDoc, AKorekta);
    if (!ANazwaPliku.isEmpty())
        TEksportFakturyNFZ::Zapisz(tekst, ANazwaPliku);
    return tekst;
}

} // namespace

QString TdmSprzedazZakupy::ZapiszFaktureElektrDoXMLNFZ(const QString& NazwaPliku) {
    return Faktura(*this, false, NazwaPliku);
}

QString TdmSprzedazZakupy::ZapiszFaktureElektrDoXMLNFZKorekta(const QString& NazwaPliku) {
    return Faktura(*this, true, NazwaPliku);
}
