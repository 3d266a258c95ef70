#pragma once

#include "platform/core/KvnError.h"

#include <QDate>
#include <QString>

class QObject;
class TDaneLogowania;
class TKvnArgs;
class TdmDokumenty;
class TdmOsoby;
class TdmRuchPrzychodni;
class TobjDaneWizyty;
class TobjPrzychodni;
class TobjSzpitala;

// What the hospital's windows, look-ups, printouts and dialogs are opened on, one struct a window
// family. A ZArgumentow reads the family's documented argument order and parameter object: the
// two shared families' here, the others' beside their window.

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

// The object a window's context carries; raises the window's own message when it carries none.
template <class T> T* WymaganyObiekt(T* AObiekt, const char* ABrak) {
    if (!AObiekt)
        throw EKvnError(QString::fromUtf8(ABrak));
    return AObiekt;
}

// What the miscellaneous documents window is opened on: the visit object whose named values keep
// the filter, the kind of unit ('G', 'O', 'I', 'R'), the unit, the person, the visit and the
// documents' day.
struct TKontekstDokumentowRoznych {
    static constexpr const char* Opis = "dane wizyty i jednostki dokumentów różnych";
    TobjDaneWizyty* Wizyta = nullptr;
    QString RodzajJednostki;
    int Zaklad = 0;
    QString NazwaZakladu;
    int Osoba = 0;
    int KluczWizyty = 0;
    // The documents' day; none: today.
    QDate Dzien;
    // Arguments: 0 the unit kind (a character, or a text whose first letter counts), 1 the unit
    // key, 2 its name, 3 the person key, 4 the visit key, 5 the day number (0 today); the
    // parameter object the visit object.
    static TKontekstDokumentowRoznych ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the patient's history is opened on: the visit-data object whose patient it shows, the
// patient's card key and the window's title (empty: "Historia pacjenta").
struct TKontekstHistoriiPacjenta {
    static constexpr const char* Opis = "dane wizyty pacjenta historii";
    TobjDaneWizyty* Wizyta = nullptr;
    int KartaPacjenta = 0;
    QString Tytul;
    // Arguments: 0 the card key, 1 the title; the parameter object the visit object.
    static TKontekstHistoriiPacjenta ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the entitlements window is opened on: the visit-data object (a clinic's visit also brings
// its visits module, whose visit row the generation reads), whether editing is allowed and the
// first and last day of the period (day numbers).
struct TKontekstUprawnien {
    static constexpr const char* Opis = "dane wizyty i okres uprawnień";
    TobjDaneWizyty* Wizyta = nullptr;
    TdmRuchPrzychodni* RuchPrzychodni = nullptr;
    bool Edycja = false;
    int PierwszyDzien = 0;
    int OstatniDzien = 0;
    // Arguments: 0 edit allowed, 1 and 2 the period's days; the parameter object the visit object.
    static TKontekstUprawnien ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the ward stays look-up is opened on: the hospital-stay object, the ward, the mode, the
// patient of mode 1 with his description, and a doctor (with his name) whose patients the
// "Lekarz" box keeps.
struct TKontekstPobytowOddzialu {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego i tryb wyboru pobytu";
    TobjSzpitala* Szpital = nullptr;
    int Oddzial = 0;
    int Tryb = 0;
    int Pacjent = 0;
    QString OpisPacjenta;
    int Lekarz = 0;
    QString NazwaLekarza;
    // Arguments: 0 the ward, 1 the mode, 2 and 3 the patient and his description, 4 and 5 the
    // doctor and his name; the parameter object the stay object.
    static TKontekstPobytowOddzialu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the beds tree is opened on: the hospital-stay object (none: the one objSzpitala holds)
// and the mode.
struct TKontekstLozek {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego i tryb wyboru łóżka";
    TobjSzpitala* Szpital = nullptr;
    int Tryb = 0;
    // Argument 0 the mode; the parameter object the stay object.
    static TKontekstLozek ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the NFZ message history is opened on: the data kind ('S' a hospital stay, 'D'
// declarations), the patient, the stay, the visit and, for kind 'D', the declaration.
struct TKontekstHistoriiNFZ {
    static constexpr const char* Opis = "rodzaj i klucze danych historii NFZ";
    QString Rodzaj;
    int Pacjent = 0;
    int Pobyt = 0;
    int Wizyta = 0;
    int Deklaracja = 0;
    // Arguments in that order, 0 a character.
    static TKontekstHistoriiNFZ ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the user data dialog is opened on: the mode, the NFZ installation of modes 1 to 3, and
// the persons module (modes 1 to 3) or the credentials object (mode 0) it works on.
struct TKontekstDanychUzytkownika {
    static constexpr const char* Opis = "tryb i dane logowania użytkownika";
    int Tryb = 0;
    int InstalacjaNFZ = 0;
    TdmOsoby* Osoby = nullptr;
    TDaneLogowania* Logowanie = nullptr;
    // Arguments: 0 the mode, 1 the installation; the parameter object the persons module or
    // the credentials object.
    static TKontekstDanychUzytkownika ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the accommodation dialog is opened on: the patient's performance status shown first.
struct TKontekstZakwaterowania {
    static constexpr const char* Opis = "sprawność pacjenta zakwaterowania";
    QString Sprawnosc;
    // Argument 0 the performance status.
    static TKontekstZakwaterowania ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the clinic's history printout is opened on: the clinic object, the office preset in the
// unit choices (with its name) and the order printed.
struct TKontekstHistoriiChoroby {
    static constexpr const char* Opis = "obiekt przychodni i gabinet historii choroby";
    TobjPrzychodni* Przychodnia = nullptr;
    int Gabinet = 0;
    QString NazwaGabinetu;
    int KluczZlecenia = 0;
    // Arguments: 1 the office, 2 its name, 3 the order; the parameter object the clinic object.
    static TKontekstHistoriiChoroby ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the hospital history printout is opened on: the stay object, whether the rights are
// limited to the stay's unit, and the procedure and the order printed.
struct TKontekstSzpitalnejHistoriiChoroby {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego historii choroby";
    TobjSzpitala* Szpital = nullptr;
    int Ograniczenie = 0;
    int KluczProcedury = 0;
    int KluczZlecenia = 0;
    // Arguments: 1 the limit to the unit, 3 the procedure, 4 the order; the parameter object the
    // stay object.
    static TKontekstSzpitalnejHistoriiChoroby ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the ward's register is opened on: the stay object and the ward (with its name) the lists
// keep to; none: the program's wards to choose from.
struct TKontekstPacjentowOddzialu {
    static constexpr const char* Opis = "obiekt pobytu szpitalnego i oddział zestawień";
    TobjSzpitala* Szpital = nullptr;
    int Oddzial = 0;
    QString NazwaOddzialu;
    // Arguments: 1 the ward, 2 its name; the parameter object the stay object.
    static TKontekstPacjentowOddzialu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// What the documents' dialogs (the scan of pages, the picture of a stored document) are opened on:
// the documents module whose files and current document they work with.
struct TKontekstDokumentow {
    static constexpr const char* Opis = "moduł dokumentów";
    TdmDokumenty* Dokumenty = nullptr;
    // The parameter object is the documents module.
    static TKontekstDokumentow ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};
