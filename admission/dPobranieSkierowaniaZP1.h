#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

class TKvnClientDataSet;

// A unit the downloaded referral can be registered for.
struct TJednostkaSkierowania {
    int Klucz = 0;
    QString Nazwa;
    QString Jednostka;
    QString NrJednostki;
};

// What a registered patient is matched against the referral by.
struct TIdentyfikacjaPacjenta {
    QString Pesel;
    QString TypDowodu;
    QString Dowod;
    int Ubezpieczyciel = 0;
};

// A person of the register as the referring doctor is checked against it.
struct TOsobaSkierowania {
    QString Symbol;
    QString Nazwisko;
    QString Imie;
};

// A firm of the register as the referring provider is checked against it.
struct TFirmaSkierowania {
    QString Regon;
    QString Regon14;
    QString Nazwa;
};

// The reads and writes of the P1 referral download: matching its people and firm in the
// registers, the unit list, and the local record of a decision made before P1 is told.
// A key lookup answers 0 when nothing matches. The writes run inside the caller's transaction.
class TdmPobranieSkierowaniaZP1 {
public:
    // The active units with a unit code of the admission room's groups ('O' for the room itself),
    // by name.
    static std::vector<TJednostkaSkierowania> Jednostki(bool AIzbaPrzyjec);
    static std::optional<TIdentyfikacjaPacjenta> IdentyfikacjaPacjenta(int APacjent);
    // An order of the referral that stops a second registration: any not refused, an
    // unconfirmed one among them.
    static int ZarejestrowaneZlecenie(const QString& AKluczP1);
    static int PacjentPoPeselu(const QString& APesel);
    static int PacjentPoPaszporcie(const QString& ADowod);
    static int OsobaPoSymbolu(const QString& ASymbol);
    static int FirmaPoRegonie14(const QString& ARegon14);
    static int FirmaPoRegonie(const QString& ARegon);
    static int ZakladPoNumerze(const QString& ANrJednostki);
    static std::optional<TOsobaSkierowania> Osoba(int AKlucz);
    static QString SymbolOsoby(int AKlucz);
    static std::optional<TFirmaSkierowania> Firma(int AKlucz);
    // The outside units of the firm, opened in the caller's dataset.
    static void JednostkiFirmyOtworz(TKvnClientDataSet& AJednostki, int AFirma);
    // A planned stay of the patient the decision's order hangs on; its new key.
    static int NowyPobytZamiaru(int APacjent, const QDateTime& AData);
    // Removes an unconfirmed decision: its log, its order (only while P1 has not confirmed it)
    // and its planned stay.
    static void UsunZamiar(int AZlecenie, int APobyt);
};
