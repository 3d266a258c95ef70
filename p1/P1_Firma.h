#pragma once

#include "p1/P1_PodmiotObject.h"

class TP1_zaklad;
class XmlDocument;

// The provider company of a P1 document: from the database to write one, or from a received
// document to read one back.
class TP1_Firma : public TP1_PodmiotObject {
public:
    // The firm owning the current organisational unit, else the system's own firm; the argument
    // is not consulted (callers pass 0).
    explicit TP1_Firma(int AOrgUnitOwner);
    // The provider that issued a received document; reports nothing.
    explicit TP1_Firma(const XmlDocument& ADocument);

    int Klucz = 0;
    QString Typ_swd;
    QString Id_podmiot;
    QString Id_podmiotu_root;
    QString Id_podmiotu_ext;
    QString NFZOddzial;
    QString NFZOID;
    QString NFZIdent;
    bool Komorka = false;
    QString Regon9;
    QString Regon14;
    QString Nazwa;
    QString Telefon;

    // Adds extPL:boundedBy to the author's assignedAuthor, or nothing for a fully paid service
    // or without an NFZ branch.
    XmlNode boundedBy(XmlNode ANode, const TP1_zaklad* AZaklad, bool APelnoplatne) const;

    // The OID of the branch's contract register for a provider kind and a branch code.
    static QString OidOddzialu(const QString& ATyp, const QString& AOddzial);
    // A street of the firm's own table with its "ul." or "pl." prefix.
    static QString UlicaZPrzedrostkiem(const QString& AUlica);
};
