#pragma once

#include <QString>
#include <QStringList>

struct TOpisDefinicjiKonta;

// The finance routines only the ward pharmacy's accounting calls: the check that an account is
// not posted automatically by a cash or bank register, a chart component by key, the year's VAT
// rates, the list of register definitions of an entity, and the save of the system data.

// Raises "Konto kasy/banku księgowane jest automatycznie ..." when a cash-report or
// bank-statement definition of the entity and year has the accounts text as its account; an
// object of 1 or more clashes only with definitions of that object.
void SprawdzKontoKasyBanku(const QString& AKlucze, int ARok, int APodmiot, int ADotyczy);

// Fills the description from the SKLADNIKIKONT row of the year and key; an empty description
// without such a row.
void PobierzSkladnikKonta(TOpisDefinicjiKonta& AOpis, int ARok, int AKlucz);

// The year's VAT rates as "symbol=rate" lines, the year's parameter group loaded when it is not.
QString ProcentyVatRoku(int ARok);

// "key=description" lines of the entity's register definitions of the years. ATypy lists the
// one-letter types wanted; empty, the all-types flag picks the full list or the invoice and
// register types (with the entity's asset registers that post per object). Every type must be
// one letter: anything else raises, so no text of a caller reaches the statement.
QString WykazDefinicjiDokKsiegowych(const QStringList& ATypy, int APodmiot, int ARokOd, int ARokDo,
                                    bool AWszystkieTypy);

// The program's parameter, variable and format texts written back to the system data; the
// database module's refusal passes on.
void SaveSystemData(const QString& AParams, const QString& AVariables, const QString& AFormats);
