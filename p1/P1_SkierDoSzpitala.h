#pragma once

#include "p1/P1_DokumentSkierowania.h"

// A referral to a hospital: no purpose and no tests done.
class TP1_SkierDoSzpitala : public TP1_DokumentSkierowania {
public:
    TP1_SkierDoSzpitala(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie)
        : TP1_DokumentSkierowania(ADocument, AFirma, AZlecenie, QStringLiteral("Skierowanie do szpitala"),
                                  kWersja, Rodzaj::Szpital) {}
};
