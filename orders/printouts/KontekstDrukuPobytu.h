#pragma once

#include <QString>

class QObject;
class TKvnArgs;
class TobjSzpitala;

// What the printouts of a ward or an admission room over the hospital stay are opened on: the
// unit (0: any, chosen in the window) with its name, and the stay object.
struct TKontekstDrukuPobytu {
    static constexpr const char* Opis = "jednostka i obiekt pobytu szpitalnego wydruku";
    int Zaklad = 0;
    QString NazwaZakladu;
    TobjSzpitala* Szpital = nullptr;
    // Arguments 1 the unit and 2 its name, the report windows' extra key (argument 0 is the
    // printouts' own); the parameter object the stay object.
    static TKontekstDrukuPobytu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};
