#pragma once

#include <QString>
#include <vector>

// The look-ups of the supplier import: products of the store's catalogue by their codes, materials
// by index symbol and group, and the drug database's codes. All values go as parameters.
struct TProduktDopasowany {
    int produkt = 0;
    int material = 0;
    double iloscWOpak = 0;
};

namespace DopasowanieProduktow {

// The first product whose bar code is the code.
std::vector<TProduktDopasowany> WgKoduKreskowego(const QString& AKod);
// Products having a code of the type (Kody_produktow); with ABloz7 the short BLOZ7 form is compared.
std::vector<TProduktDopasowany> WgKodu(const QString& ATyp, const QString& AKod, bool ABloz7 = false);
// Products of material index entries (type 'M') of the symbol, and of the group when given.
std::vector<TProduktDopasowany> WgSymbolu(const QString& ASymbol, const QString& AGrupa);
// Rows of the drug database with the code of the type.
int WBazieLekow(const QString& ATyp, const QString& AKod);
// The document's lines.
int PozycjeDokumentu(int ADokument);
// Whether the product has a code of the type.
bool KodProduktu(int AProdukt, const QString& ATyp);
// Units per package of a product.
double IloscWOpakowaniu(int AProdukt);

} // namespace DopasowanieProduktow
