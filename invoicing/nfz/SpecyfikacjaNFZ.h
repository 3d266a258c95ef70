#pragma once

#include <QString>

// One position of an NFZ correction: the correction's own lines ("Akt") beside the repeated lines
// of the corrected document ("Pierw"), added up per side. Unset values are 0 or empty.
class TSpecyfikacjaNFZ {
public:
    QString Produkt;
    QString ProduktNazwa;
    QString Wyroznik;
    QString JM;
    QString SWW;
    QString Swiadczenie;
    QString SwiadczenieNazwa;
    QString AktTypVat;
    QString PierwTypVat;
    int AktLp = 0;
    int PierwLp = 0;
    double AktIlosc = 0;
    double AktCena = 0;
    double AktWartosc = 0;
    double AktNetto = 0;
    double AktVat = 0;
    double AktDoplata = 0;
    double AktWsp_koryg = 0;
    double AktStawkaKapitacyjna = 0;
    double PierwIlosc = 0;
    double PierwCena = 0;
    double PierwWartosc = 0;
    double PierwNetto = 0;
    double PierwVat = 0;
    double PierwDoplata = 0;
    double PierwWsp_koryg = 0;
    double PierwStawkaKapitacyjna = 0;
};
