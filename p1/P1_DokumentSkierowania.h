#pragma once

#include "p1/P1_ClinicalDocument.h"

class TP1_Zlecenie;

// An e-referral CDA document; its three kinds choose the title and what the where-to section
// holds.
class TP1_DokumentSkierowania : public TP1_ClinicalDocument {
public:
    enum class Rodzaj { Specjalistyka, DiagZab, Szpital };

    static inline const QString kWersja = QStringLiteral("1.3.1");

    XmlNode FCode;
    XmlNode FRecordTarget;
    XmlNode FComponent;
    XmlNode FStructuredBody;
    XmlNode FSection1;
    XmlNode FSection2;
    XmlNode FSection3;

    void CreateComponent();
    void Rozpoznanie(const TP1_Zlecenie& AZlecenie);
    void GdzieOpis(const QString& AGdzieKod, const QString& AGdzieNazwa, const QString& AOpis,
                   const QString& AProc, const QString& AOpisProc, const QString& ACel,
                   const QString& AWykonano);

    // The rest of the document after the constructor, in the order of its elements: the
    // header of the parties, the body with the diagnoses and the where-to section of the kind.
    void Wypelnij(const TP1_Strony& AStrony);

protected:
    TP1_DokumentSkierowania(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie,
                            const QString& ATitle, const QString& AWersja, Rodzaj ARodzaj);

private:
    const TP1_Zlecenie& m_zlecenie;
    Rodzaj m_rodzaj;
};
