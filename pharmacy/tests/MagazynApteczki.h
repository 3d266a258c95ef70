#pragma once

#include "testsupport/db/SessionTestBed.h"

#include <QString>
#include <QVariant>
#include <initializer_list>

// A ward store a test seeds for itself: the stock documents and records of earlier tests gone, one
// drug of 10 units a package ("OP") and its stock records, each of no stock yet.

// Empties the stock documents and records, and drops the drug AProdukt and the units AZaklady.
inline void WyczyscObroty(SessionDatabase& ADb, int AProdukt, std::initializer_list<int> AZaklady) {
    for (const char* t : {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
                          "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
                          "DELETE FROM NUMERY_SERII", "DELETE FROM Zasoby"})
        ADb.Exec(QString::fromLatin1(t));
    ADb.Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ = :k"), {AProdukt});
    for (int zaklad : AZaklady)
        ADb.Exec(QStringLiteral("DELETE FROM Zaklady WHERE KLUCZ = :k"), {zaklad});
}

// The same, and the stocktaking documents first.
inline void WyczyscSpisy(SessionDatabase& ADb, int AProdukt, std::initializer_list<int> AZaklady) {
    ADb.Exec(QStringLiteral("DELETE FROM PozycjaInwent"));
    ADb.Exec(QStringLiteral("DELETE FROM Inwentaryzacja"));
    WyczyscObroty(ADb, AProdukt, AZaklady);
}

inline void DodajKetonal(SessionDatabase& ADb, int AProdukt, int AMaterial) {
    ADb.Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, PRODUCENT, ILOSC_W_OPAK, "
                            "JM_OPAK) VALUES (:k, :m, 'Ketonal', 'Sandoz', 10, 'OP')"),
             {AProdukt, AMaterial});
}

inline void DodajStanPusty(SessionDatabase& ADb, int AStan, int AZaklad, int AProdukt, int AMaterial,
                           const char* ASeria) {
    ADb.Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA, "
                            "SERIA) VALUES (:k, :z, :p, :m, 0, 0, 0, :s)"),
             {AStan, AZaklad, AProdukt, AMaterial, QString::fromLatin1(ASeria)});
}
