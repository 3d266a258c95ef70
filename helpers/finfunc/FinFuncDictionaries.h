#pragma once

#include <QDate>
#include <QString>

class TKvnParamList;

// Dictionaries (lines key=text) built from tables each time the system data are loaded, and
// those of NFZ contracts and price lists. Texts are converted from the stored encoding.

// Fills the personnel, payroll, auxiliary-register, expression-table, housing and settlement
// dictionaries into the list. entity: 0 every row; above 0 the rows of that financial entity
// (with Banki); below 0 the rows of no community and of cooperative premises.
void WczytajSlownikFinansowy(TKvnParamList& target, int entity);
// The names of the sections WczytajSlownikFinansowy generates (';'-separated).
QString SlownikiFinansowe();
// Republishes the housing, register and bank dictionaries for the program's financial entity.
void UstawSlownikiNieruchomosci();

// The contract dictionaries of a year as a parameter text.
QString SlownikiUmowNFZ(int year);
// The latest annexes of the year's contracts; with a product, only annexes that hold it in the
// month.
QString WykazUmowNFZ(int year, int month, int product);

// types: a ';'-list of price-list types, empty for every type.
QString SlownikCennikow(const QString& types, int entity);
QString SlownikCenCennika(int priceList);
QString SlownikPakietowFirmy(int firmKey, bool withFirm, const QDate& date);
QString SlownikPakietowPacjenta(int patientKey, const QDate& date);

// Hands the generated dictionaries to the session module's system-data load.
void UstawHakiSlownikow();
