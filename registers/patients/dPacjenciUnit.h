#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class KvnDataSet;
class TKvnFields;

// The calculated fields of a patient row: display texts, the insuring and registering patients,
// age, insurance status, primary-care declarations, the patient-portal login and the phones.
// They work on the field mirror, so they run alike wherever the dataset calculates.

// The calculation groups of a patient row and the data fields each is computed from.
QStringList ZaleznosciPacjentow();
// Adds the calculated fields of a patient row to a dataset that is not open yet.
void DodajPolaPacjentow(KvnDataSet& dataSet);
// The calculated fields of one patient row; today is the workstation's date, the reference
// date of declarations the server's.
void PacjenciOblicz(TKvnFields& fields);
// The name with the age of a minor, as prescriptions show it: years below 18, or 18 and no
// months, with the months after the years as twelfths; the plain name for an adult.
QString NazwiskoImieRecepta(const QString& nazwImie, const QDate& urodzony, const QDate& dzis);
// The calculated field of a clinic registration.
void PacjenciPoradniOblicz(TKvnFields& fields);
