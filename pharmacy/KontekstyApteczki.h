#pragma once

#include "ui/forms/KvnArgs.h"

#include <QObject>

class TobjFinanse;
class TobjMagazynu;

// The context of a pharmacy window family opened on one object alone, which the callers of the
// argument order hand in as the parameter object; AOpis names what the window expects.
template <class T, const char* AOpis> struct TKontekstObiektuApteczki {
    static constexpr const char* Opis = AOpis;
    T* Obiekt = nullptr;
    static TKontekstObiektuApteczki ZArgumentow(const TKvnArgs&, QObject* AParam) {
        return {qobject_cast<T*>(AParam)};
    }
};

inline constexpr char kKontekstFinansowy[] = "kontekst finansowy";
inline constexpr char kObiektMagazynu[] = "obiekt magazynu";

// The financial context a window makes its own store object on (none: a window that can make one
// does; the others refuse).
using TKontekstFinansowApteczki = TKontekstObiektuApteczki<TobjFinanse, kKontekstFinansowy>;
// The caller's store object a window works over (the window makes none).
using TKontekstMagazynuApteczki = TKontekstObiektuApteczki<TobjMagazynu, kObiektMagazynu>;
