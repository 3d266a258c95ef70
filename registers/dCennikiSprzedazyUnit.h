#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;

// The calculated fields of the sales price lists: the current price of an item for a firm and a
// day, the description of firm prices and the status of a patient's package.

void DodajPolaCen(KvnDataSet& dataSet);
QStringList ZaleznosciCen();
// OpisVat and DlaUrzeduOpis always; BiezacaCena and Firmowe when the price is calculable. The
// context (firm, day, margin, package, VAT year) comes from section CALCULATE of the dataset's
// custom state.
void CenySprzedazyOblicz(TKvnFields& fields);
// The price an item has for firm f on day d (no firm price when f < 1 or d is not valid), with
// the caller's package preferred among several firm prices; *firmowa tells whether a firm price
// applied.
double BiezacaCena(int klucz, double cena, const QString& typ, const QString& rodzaj, int firma,
                   const QDate& data, double marza, const QString& pakiet, bool bezPromocji,
                   bool* firmowa = nullptr);

void DodajPolaWykazuCenFirmowych(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuCenFirmowych();
void WykazCenFirmowychOblicz(TKvnFields& fields);

void DodajPolaPakietowPacjentow(KvnDataSet& dataSet);
QStringList ZaleznosciPakietowPacjentow();
void PakietyPacjentowOblicz(TKvnFields& fields);
