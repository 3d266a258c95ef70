#pragma once

#include <QString>

class KvnDataSet;
class KvnField;

// The PESEL routines over the fields of a register's dataset.

// Writes the sex agreed by the first name and the PESEL into an empty sex field.
void UstalPlec(KvnField& firstName, KvnField& pesel, KvnField& sex);
// Writes the birth date coded in the PESEL into a null (or day 0) birth-date field, or clears
// the field when the code is no date.
void UzupelnijDateUrodzenia(KvnField& pesel, KvnField& birthDate);
// The PESEL of the fields pesel, plec and DataUrodzenia of the current record.
bool SprawdzPesel(KvnDataSet& dataset, QString& message);
