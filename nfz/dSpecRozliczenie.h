#pragma once

#include <QDate>
#include <QString>

class TKvnClientDataSet;

// The special settlement codes and their coefficients, read into the datasets of the patient's
// services module for the code look-up.
class TdmSpecRozliczenie {
public:
    // Opens AKody on every special settlement code, by code.
    static void OtworzKody(TKvnClientDataSet& AKody);
    // Reopens AWspolczynniki on the code's coefficients in force on the day, by position; with an
    // age above 0 only those whose age range (either end open) holds it.
    static void OtworzWspolczynniki(TKvnClientDataSet& AWspolczynniki, const QString& AKod,
                                    const QDate& ADzien, int AWiek);
};
