#pragma once

#include <QString>
#include <array>
#include <map>
#include <utility>

// The sums of the issues by receiving unit: for every product and receiving unit the quantity,
// the packages and the value of its RW, ZW, MM+ and MM- lines. A line of any other type (a
// receipt, a revaluation) adds nothing; a line still equal to its original adds 0.
namespace RozchodyWgJednostek {

// One document line as the turnover list gives it.
struct TLinia {
    int Produkt = 0;
    int ZakladPrzyj = 0;
    QString TypDokum;
    double Ilosc = 0;
    double OrygIlosc = 0;
    double IloscWOpak = 0;
    double Wartosc = 0;
    double OrygWartosc = 0;
};

struct TSuma {
    double Ilosc = 0;
    double Opakowania = 0;
    double Wartosc = 0;
};

enum TRodzaj { rwRW, rwZW, rwMMP, rwMMM, rwInny };

// RW, ZW, MM+ and MM- by the document type; rwInny for every other.
TRodzaj RodzajLinii(const QString& ATypDokum);

// What one line adds: its change against the original, quantity and packages at 4 places, value
// at 2 (no packages where the package size gives none).
TSuma Udzial(const TLinia& ALinia);
// Adds a line's share to a sum, rounding after the addition as the share is rounded.
void Dolicz(TSuma& ASuma, const TSuma& AUdzial);

class TSumy {
public:
    using TKlucz = std::pair<int, int>; // product, receiving unit

    // Adds the line to its key's sums; answers whether the key is new (the caller then takes
    // the row's descriptive fields from this line).
    bool Dodaj(const TLinia& ALinia);
    // The sums of the key; all 0 for a key never added.
    TSuma Suma(const TKlucz& AKlucz, TRodzaj ARodzaj) const;
    const std::map<TKlucz, std::array<TSuma, 4>>& Wiersze() const { return m_wiersze; }

private:
    std::map<TKlucz, std::array<TSuma, 4>> m_wiersze;
};

} // namespace RozchodyWgJednostek
