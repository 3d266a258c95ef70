#pragma once

#include <QDateTime>
#include <QString>

class TKvnSqlQuery;

// Texts of stays and insurance for the ward, admission and clinic windows, the identifiers of an
// NFZ installation and the latest measurements of a patient.

// query: the query to read with, nullptr for one of its own.
QString OpisLozka(TKvnSqlQuery* query, int bedKey);
QString OpisPrzepustki(TKvnSqlQuery* query, int passKey);
// "Kod: ..., Opis: ..." of every problem element of an NFZ answer.
QString OpisProblemowNFZ(const QString& answer);
// code=name of every line of TypyPobytowSzpitalnych in the program's parameters.
QString SlownikTypowPobytow();
// The planned length in days of a stay of that type (the third field of its line); 0 for an empty
// code, one not in the section or one without a length.
int DlugoscTypuPobytu(const QString& code);
QString OpisWiekuZycia(int years, int months, int days);

// Key 0 (or an installation that is not there): the own firm's data.
void DaneInstalacjiNFZ(int installationKey, QString& branch, QString& number, QString& longNumber,
                       QString& providerCode, QString& email);

// The latest values of each kind of measurement; zeros and empty texts where none was taken.
struct TPomiaryPacjenta {
    int Skurczowe = 0;
    int Rozkurczowe = 0;
    int Puls = 0;
    int Cukier = 0;
    int Wzrost = 0;
    double Masa = 0;
    double BMI = 0;
    double Temperatura = 0;
    QString Arytmia;
    QString Tyton;
};
TPomiaryPacjenta PomiaryPacjenta(int stay, int unit, int visit);
