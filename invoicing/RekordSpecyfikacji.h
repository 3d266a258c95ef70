#pragma once

#include "platform/core/KvnCurrency.h"

#include <QString>

// One invoice line as it stood before a change (or the header's customs and payment amounts):
// what the header and the postings take their differences against. A new record is all zeros
// and empty texts.
class TRekordSpecyfikacji {
public:
    KvnCurrency Netto;
    KvnCurrency Vat;
    KvnCurrency VatKoszty;
    KvnCurrency Brutto;
    double Bonifikata = 0;
    double Ilosc_ewid = 0;
    KvnCurrency WartoscWZ;
    KvnCurrency WltNetto;
    KvnCurrency WltPLN;
    QString TypVat;
    QString RozliczenieVat;
    QString DlaUrzedu;
    QString WierszVat7;
    QString ZdjetoZeStanu;
    int Zaklad = 0;
    int Cennik = 0;
    int PozCennika = 0;
    int Klasyfikacja1 = 0;
    int Klasyfikacja2 = 0;
    int Klasyfikacja3 = 0;
    KvnCurrency UC_PVAT;
    KvnCurrency UC_VAT;
    KvnCurrency Zaplata;
    KvnCurrency EZaplata;

    void Wyczysc() { *this = TRekordSpecyfikacji(); }
};
