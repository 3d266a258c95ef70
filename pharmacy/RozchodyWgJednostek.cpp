#include "pharmacy/RozchodyWgJednostek.h"

#include "framework/text/KvnFuncNumbers.h"

#include <cmath>

namespace RozchodyWgJednostek {

TRodzaj RodzajLinii(const QString& ATypDokum) {
    const QString typ = ATypDokum.trimmed().toUpper();
    if (typ == u"RW")
        return rwRW;
    if (typ == u"ZW")
        return rwZW;
    if (typ == u"MM+")
        return rwMMP;
    if (typ == u"MM-")
        return rwMMM;
    return rwInny;
}

TSuma Udzial(const TLinia& ALinia) {
    TSuma u;
    u.Ilosc = RoundValue(ALinia.Ilosc - ALinia.OrygIlosc, 4);
    // A package size of 0 (or none) gives no package count; the quantity and value still count.
    if (ALinia.IloscWOpak != 0) {
        const double iloraz = u.Ilosc / ALinia.IloscWOpak;
        if (std::isfinite(iloraz))
            u.Opakowania = RoundValue(iloraz, 4);
    }
    u.Wartosc = RoundValue(ALinia.Wartosc - ALinia.OrygWartosc, 2);
    return u;
}

void Dolicz(TSuma& ASuma, const TSuma& AUdzial) {
    ASuma.Ilosc = RoundValue(ASuma.Ilosc + AUdzial.Ilosc, 4);
    ASuma.Opakowania = RoundValue(ASuma.Opakowania + AUdzial.Opakowania, 4);
    ASuma.Wartosc = RoundValue(ASuma.Wartosc + AUdzial.Wartosc, 2);
}

bool TSumy::Dodaj(const TLinia& ALinia) {
    const TKlucz klucz{ALinia.Produkt, ALinia.ZakladPrzyj};
    const bool nowy = !m_wiersze.contains(klucz);
    std::array<TSuma, 4>& sumy = m_wiersze[klucz];
    const TRodzaj rodzaj = RodzajLinii(ALinia.TypDokum);
    if (rodzaj != rwInny)
        Dolicz(sumy[static_cast<size_t>(rodzaj)], Udzial(ALinia));
    return nowy;
}

TSuma TSumy::Suma(const TKlucz& AKlucz, TRodzaj ARodzaj) const {
    const auto it = m_wiersze.find(AKlucz);
    if (it == m_wiersze.end() || ARodzaj == rwInny)
        return {};
    return it->second[static_cast<size_t>(ARodzaj)];
}

} // namespace RozchodyWgJednostek
