#pragma once

#include <QDate>
#include <QString>

// What a procedure or a visit costs and what its performer earns. Keys are integers (0: none),
// only the day of a date counts; 0 means that no price was found. Where several contracts
// qualify the one that started last wins (then the higher key); where several price items
// qualify, the lowest key.

double CenaWgUmowyIPakietu(int umowa, int wersja, int cenaSprzedazy, const QString& pakiet);
double CenaProceduryWgUmowy(int firma, int procedura, const QDate& data);
double CenaProcedury(int wykonawca, int procedura, int zaklad, const QDate& data, const QString& typPlatnika,
                     int firmaPlatnika);
double CenaUmownaProcedury(int wykonawca, int procedura, int zaklad, const QDate& data,
                           const QString& typPlatnika, int firmaPlatnika);
double CenaUslugi(int wykonawca, int zaklad, int firmaPlatnika, const QDate& data, const QString& typWizyty,
                  const QString& typPlatnika);
double CenaUmownaUslugi(int wykonawca, int zaklad, int firmaPlatnika, const QDate& data,
                        const QString& typWizyty, const QString& typPlatnika);
double ProwizjaZaProcedure(int wykonawca, int procedura, int zaklad, const QDate& data,
                           const QString& typWizyty, const QString& typPlatnika, int firmaPlatnika);
double ProwizjaZaUsluge(int wykonawca, int zaklad, int firmaPlatnika, const QDate& data,
                        const QString& typWizyty, const QString& typPlatnika);
// The given price when no promotion applies.
double CenaPromocyjna(int cenaSprzedazy, int firmaPlatnika, const QDate& data, double cena);
