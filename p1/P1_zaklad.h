#pragma once

#include "p1/P1_PodmiotObject.h"

class TP1_Firma;
class TP1_LekarzPiel;
class XmlDocument;

// The organisational unit as the place of work of a P1 document and of a P1 call.
class TP1_zaklad : public TP1_PodmiotObject {
public:
    // The current organisational unit; the key argument is not consulted (callers pass 0).
    TP1_zaklad(const TP1_Firma* AFirma, int AOrgUnitKey);
    // The unit that issued a received document; reports nothing.
    TP1_zaklad(const XmlDocument& ADocument, const TP1_Firma* AFirma);

    const TP1_Firma* Firma = nullptr;
    int Klucz = 0;
    QString Id_miejscepracy_root;
    QString Id_miejscepracy_ext;
    QString Id_miejscepracy_root_skr;
    QString Id_miejscepracy_ext_skr;
    QString Id_miejscepracy_V;
    QString Id_miejscepracy_VII;
    QString Id_miejscepracy_VIII;
    QString Nazwa_miejscepracy_VIII;
    QString UmowaNFZ;
    QString Regon14;
    QString Nazwa;
    QString Telefon;
    QString NadrzednaRegon;
    QString NadrzednaNazwa;
    QString Id_nadrzedna_root;
    QString Id_nadrzedna_ext;

    // The call-context place of work of a realising unit: AKody holds parts V and VII by "|".
    void KodyZakladu(const QString& AKody, const TP1_Firma* AFirma);
    XmlNode RepresentedOrganization(XmlNode ANode, const TP1_LekarzPiel* AP1_LekarzPiel) const;
};
