#pragma once

#include <QDate>
#include <QString>

// The parts of a declaration's calculated fields that need no database: the patient's age group on
// a reference date, and the PESEL and newborn flags.

// The age-group limits of the list's state: Wiek6 (in years when LWiek6 is "L", in months when "M"),
// Wiek18, Wiek40, Wiek65 (years); 0 means a limit is not used.
struct GraniceWieku {
    int wiek6 = 0, wiek18 = 0, wiek40 = 0, wiek65 = 0;
    QString lWiek6;
};

struct GrupaWiekowaDeklaracji {
    int wiekLata = 0;
    int wiekMiesiace = 0;
    int zakresOd = 0;
    int zakresDo = 0; // -100: no upper bound
    QString nrGrupy;  // "1" to "6"
    QString opis;     // "Od 19 lat", "Do 6 m-cy", "Od 7 lat     do 18 lat"
};

GrupaWiekowaDeklaracji GrupaWiekowa(const QDate& urodzenie, const QDate& stanNaDzien, const GraniceWieku& g);
// True for a PESEL with a good checksum (an empty or all-zero one passes), else when a certified E
// form or an individual insurance contract stands in for it.
bool PoprawnyPeselDeklaracji(const QString& pesel, const QString& poswDrukuE, const QString& umowaUbezpInd);
// Born at most 180 days before today.
bool Noworodek(const QDate& urodzenie, const QDate& dzis);
