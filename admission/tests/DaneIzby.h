#pragma once

#include "testsupport/db/SessionTestBed.h"

#include <QString>

// The rows the admission room's tests start from: the room, its admitting doctor, a patient and
// the doctor's right to the room's visits.

// An admission room (group "I") served by the program and active.
inline void DodajIzbe(SessionDatabase& d, int izba, const QString& nazwa = QStringLiteral("Izba")) {
    d.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) "
                          "VALUES (:k, :n, 'I', 'T', 'T')"),
           {izba, nazwa});
}

// The admitting doctor, Anna Nowak.
inline void DodajLekarza(SessionDatabase& d, int lekarz) {
    d.Exec(
        QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, 'Nowak', 'Anna', 'L')"),
        {lekarz});
}

// The patient, Ewa Sowa.
inline void DodajPacjentke(SessionDatabase& d, int pacjent) {
    d.Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PLEC) VALUES (:k, 'Sowa', 'Ewa', 'K')"),
        {pacjent});
}

// The doctor may enter and change the room's visits.
inline void PrawoDoWizytIzby(SessionDatabase& d, int lekarz, int izba) {
    d.Exec(QStringLiteral(
               "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
               "VALUES (:o, 'O', 'F', 'WROTNII', :z, 'WIZYTY', 'NEW')"),
           {lekarz, izba});
}
