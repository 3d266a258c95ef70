#pragma once

#include "p1/P1_DataObject.h"
#include "platform/xml/XmlNode.h"

// A party with an address: the provider, its unit, the patient.
class TP1_PodmiotObject : public TP1_DataObject {
public:
    QString Kraj;
    QString Poczta;
    QString KodPoczt;
    QString Miejscowosc;
    QString Ulica;
    QString Dom;
    QString Lokal;
    QString Teryt;

    // Adds and returns the addr element; raises at once when the address is only partly known.
    XmlNode Adress(XmlNode ANode) const;
    // Fills the address from a received addr element (none: nothing is read).
    void GetAdress(const XmlNode& ANode);
};
