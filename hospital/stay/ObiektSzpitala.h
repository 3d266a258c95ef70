#pragma once

class QObject;
class TKvnArgs;
class TobjSzpitala;

// What the ward's windows over the hospital stay are opened on: the stay object.
struct TKontekstSzpitala {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego";
    TobjSzpitala* Szpital = nullptr;
    // The parameter object is the stay object.
    static TKontekstSzpitala ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the records of a stay (the ward's, the admission room's and the room's procedures) are
// opened on: the stay object, and whether only the basic data are shown.
struct TKontekstRekorduPobytu {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego rekordu";
    TobjSzpitala* Szpital = nullptr;
    bool TylkoPodstawoweDane = false;
    // Argument 0 only the basic data; the parameter object the stay object.
    static TKontekstRekorduPobytu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The hospital-stay object a window or dialog was given as its parameter object; raises
// "Brak obiektu pobytu szpitalnego" when it was given none.
TobjSzpitala& ObiektSzpitala(QObject* AParamObject);
