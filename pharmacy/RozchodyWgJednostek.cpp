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

bool TSumy::Dodaj(const TLinia& ALinia) {
    const TKlucz klucz{ALinia.Produkt, ALinia.ZakladPrzyj};
    const bool nowy = !m_wiersze.contains(klucz);
    std::array<TSuma, 4>& sumy = m_wiersze[klucz];
    const TRodzaj rodzaj = RodzajLinii(ALinia.TypDokum);
    if (rodzaj == rwInny)
        return nowy;
    const double ilosc = RoundValue(ALinia.Ilosc - ALinia.OrygIlosc, 4);
    // A package size of 0 (or none) gives no package count; the quantity and value still count.
    double opakowania = 0;
    if (ALinia.IloscWOpak != 0) {
        const double iloraz = ilosc / ALinia.IloscWOpak;
        if (std::isfinite(iloraz))
            opakowania = RoundValue(iloraz, 4);
    }
    const double wartosc = RoundValue(ALinia.Wartosc - ALinia.OrygWartosc, 2);
    TSuma& s = sumy[static_cast<size_t>(rodzaj)];
    s.Ilosc = RoundValue(s.Ilosc + ilosc, 4);
    s.Opakowania = RoundValue(s.Opakowania + opakowania, 4);
    s.Wartosc = RoundValue(s.Wartosc + wartosc, 2);
    return nowy;
}

TSuma TSumy::Suma(const TKlucz& AKlucz, TRodzaj ARodzaj) const {
    const auto it = m_wiersze.find(AKlucz);
    if (it == m_wiersze.end() || ARodzaj == rwInny)
        return {};
    return it->second[static_cast<size_t>(ARodzaj)];
}

} // namespace RozchodyWgJednostek
