#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

class TKvnSqlQuery;

// Working days between two dates, both counted: weekends and the days of Swieta are off.
int LiczbaDniRoboczych(const QDate& first, const QDate& last);
// Whether the day of the date (its time dropped) is a holiday of Swieta. The query given is used
// and left to its owner; without one the routine makes its own for the call.
bool JestSwieto(TKvnSqlQuery* query, const QDateTime& data);
// Voivodeship, county and commune names of a seven-character territorial code, joined by ", ".
QString OpisKoduTerytorialnego(const QString& code);
void NazwyTerytorialne(const QString& code, QString& voivodeship, QString& county, QString& commune);
// Provider code + " : " + the NFZ branch name.
QString OpisInstalacjiNFZ(int key);
// Surname and first name of the person holding the resource of the line (text before "=").
QString OsobaZasobu(const QString& line);
