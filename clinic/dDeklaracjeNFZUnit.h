#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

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

class KvnDataSet;
class TKvnFields;
class TZapytaniaRuchu;

// The NFZ verification's problems of a declaration from the verification's XML: "Kod: …",
// "Opis: …" and "Dod.wyj.: …" of each problem element, joined with ", ".
QString ProblemyNFZZXml(const QString& AXml);

// The calculated fields of the list of declarations (WykazDeklaracjiNFZ) and what they depend on.
void DodajPolaWykazuDeklaracji(KvnDataSet& ADataSet);
QStringList ZaleznosciWykazuDeklaracji();

// The fields both declaration datasets calculate; with no look-ups (none given, or ABezOdczytu)
// only those that need no database. Each look-up is one statement prepared for the rows' life.
void DeklaracjaPolaWspolne(TKvnFields& f, TZapytaniaRuchu* AZapytania, bool ABezOdczytu);
// Problem_NFZ of the declaration version from its newest NFZ verification.
void DeklaracjaProblemNFZ(TKvnFields& f, TZapytaniaRuchu& AZapytania);
// The list's calculated fields: names, age group on the list's StanNaDzien, the NFZ error texts and
// the shared fields (without look-ups under STAN/PODSUMOWANIE; Problem_NFZ under
// CALCULATE/PROBLEM_NFZ).
void WykazDeklaracjiOblicz(TKvnFields& f, TZapytaniaRuchu& AZapytania);

// The calculated fields of a declaration (DeklaracjeNFZ) and what they depend on.
void DodajPolaDeklaracji(KvnDataSet& ADataSet);
QStringList ZaleznosciDeklaracji();
// The carer, facility, school, versions, product, NFZ status and problems, the insurer and the
// description; under STAN/BLEDYDEKLARACJI without the look-ups marked so.
void DeklaracjeNFZOblicz(TKvnFields& f, TZapytaniaRuchu& AZapytania);
