#pragma once

#include "p1/P1_DokumentSkierowania.h"

// A referral to a specialist clinic.
class TP1_SkierSpecjalistyka : public TP1_DokumentSkierowania {
public:
    TP1_SkierSpecjalistyka(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie)
        : TP1_DokumentSkierowania(ADocument, AFirma, AZlecenie,
                                  QStringLiteral("Skierowanie do poradni specjalistycznej"), kWersja,
                                  Rodzaj::Specjalistyka) {}
};
