#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;
class TZapytaniaCen;

// The calculated fields of the sales price lists: the current price of an item for a firm and a
// day, the description of firm prices and the status of a patient's package.

void DodajPolaCen(KvnDataSet& dataSet);
QStringList ZaleznosciCen();
// OpisVat and DlaUrzeduOpis always; BiezacaCena and Firmowe when the price is calculable. The
// context (firm, day, margin, package, VAT year) comes from section CALCULATE of the dataset's
// custom state.
// The look-ups run through the prepared statements of zapytania when given.
void CenySprzedazyOblicz(TKvnFields& fields, TZapytaniaCen* zapytania = nullptr);
// The price an item has for firm f on day d (no firm price when f < 1 or d is not valid), with
// the caller's package preferred among several firm prices; *firmowa tells whether a firm price
// applied.
double BiezacaCena(int klucz, double cena, const QString& typ, const QString& rodzaj, int firma,
                   const QDate& data, double marza, const QString& pakiet, bool bezPromocji,
                   bool* firmowa = nullptr, TZapytaniaCen* zapytania = nullptr);
// The firm price of the item in a standing contract of the firm valid on the day; null when there
// is none. Of several, the package's first (when one is given), then the contract that started
// last, then the higher contract and version, so that the same call always gives the same price.
QVariant CenaFirmowa(int klucz, int firma, const QDate& data, const QString& pakiet,
                     TZapytaniaCen* zapytania = nullptr);

// The name and the symbol of a component: a procedure's name with its ICD-9 code (its own symbol
// when it has none), another item's name with its identifier.
void DodajPolaSkladnikowCen(KvnDataSet& dataSet);
void SkladnikiCenOblicz(TKvnFields& fields);

void DodajPolaWykazuCenFirmowych(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuCenFirmowych();
void WykazCenFirmowychOblicz(TKvnFields& fields);

void DodajPolaPakietowPacjentow(KvnDataSet& dataSet);
QStringList ZaleznosciPakietowPacjentow();
void PakietyPacjentowOblicz(TKvnFields& fields);

// The names and the price of a commission position: NazwaCennika, NazwaCeny (the procedure's name
// when the item has none) and CenaCennika (the firm price for the definition's firm today, else
// the list price, else the procedure's price), for a position with a list and an item. The
// package in section CALCULATE of the dataset's custom state is preferred among firm prices.
void DodajPolaPozycjiProwizji(KvnDataSet& dataSet);
void PozycjeProwizjiOblicz(TKvnFields& fields, int firma, TZapytaniaCen* zapytania = nullptr);

// The descriptions of a commission group: for a group of one person ('I') the person's surname
// and first name, for any other the group's name.
void DodajPolaGrupProwizyjnych(KvnDataSet& dataSet);
void GrupyProwizyjneOblicz(TKvnFields& fields);

// The descriptions of a commission definition: its kind, unit, firm, weekdays and visit type.
void DodajPolaProwizji(KvnDataSet& dataSet);
void ProwizjeOblicz(TKvnFields& fields);
