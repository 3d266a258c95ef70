#pragma once

#include "p1/P1_ClinicalDocument.h"

class TP1_Zlecenie;

// The document that cancels an e-referral.
class TP1_AnulowanieSkierowania : public TP1_ClinicalDocument {
public:
    TP1_AnulowanieSkierowania(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Zlecenie& AZlecenie);

    XmlNode FCode;
    XmlNode FRecordTarget;

    // The rest of the document: the parties, the cancelled referral and the note's body. Hands
    // back the cancelled referral's number.
    void Wypelnij(const TP1_Strony& AStrony, QString& ARoot, QString& AExtension);

private:
    const TP1_Firma& m_firma;
    const TP1_Zlecenie& m_zlecenie;
};
