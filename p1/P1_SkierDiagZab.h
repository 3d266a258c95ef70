#pragma once

#include "p1/P1_DokumentSkierowania.h"

// A referral to a diagnostic examination or a procedure; the caller gives the title.
class TP1_SkierDiagZab : public TP1_DokumentSkierowania {
public:
    static inline const QString kTytulBadanie = QStringLiteral("Skierowanie na badanie diagnostyczne");
    static inline const QString kTytulZabieg = QStringLiteral("Skierowanie na zabieg");

    TP1_SkierDiagZab(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie,
                     const QString& ATitle)
        : TP1_DokumentSkierowania(ADocument, AFirma, AZlecenie, ATitle, kWersja, Rodzaj::DiagZab) {}
};
