#pragma once

#include <QDate>
#include <QString>

// Working days between two dates, both counted: weekends and the days of Swieta are off.
int LiczbaDniRoboczych(const QDate& first, const QDate& last);
// Voivodeship, county and commune names of a seven-character territorial code, joined by ", ".
QString OpisKoduTerytorialnego(const QString& code);
void NazwyTerytorialne(const QString& code, QString& voivodeship, QString& county, QString& commune);
// Provider code + " : " + the NFZ branch name.
QString OpisInstalacjiNFZ(int key);
// Surname and first name of the person holding the resource of the line (text before "=").
QString OsobaZasobu(const QString& line);
