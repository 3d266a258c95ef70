#pragma once

#include <QString>

// The sums of one VAT rate in an NFZ e-settlement document: the document as it stands ("Akt")
// and the corrected document's lines ("Pierw").
class TSumyVATNFZ {
public:
    QString Procent;
    double AktNetto = 0;
    double AktVat = 0;
    double AktBrutto = 0;
    double PierwNetto = 0;
    double PierwVat = 0;
    double PierwBrutto = 0;
};
