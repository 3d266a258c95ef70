#pragma once

#include "p1/P1_PodmiotObject.h"

#include <QDateTime>

class KvnDataSet;
class TP1_Firma;
class XmlDocument;

// The patient of a P1 document, with the guardian who stands for a patient without identifier.
class TP1_Pacjent : public TP1_PodmiotObject {
public:
    // From the patient's row, the patient's memo row and an optional prescription header;
    // ARecepta is not read.
    TP1_Pacjent(const KvnDataSet& APacjenci, const KvnDataSet* APacMemo, const KvnDataSet* ANaglowek,
                const KvnDataSet* ARecepta = nullptr);
    // The patient of a received document; reports nothing.
    explicit TP1_Pacjent(const XmlDocument& ADocument);

    int Klucz = 0;
    QString TypIdent;
    QString Ident;
    QString Panstwo;
    QString PanstwoKod;
    QString Root;
    QString Extension;
    QString Ubezp;
    QString UprDod;
    QString NrLeg;
    QString Nazwisko;
    QString Imie1;
    QString Imie2;
    QDateTime DataUr;
    QString Plec;
    QString OpNazwisko;
    QString OpImie1;
    QString OpImie2;
    QString OpTypIdent;
    QString OpIdent;
    QString OpPanstwo;
    QString OpPanstwoKod;

    XmlNode Osoba(XmlNode ANode) const;
    XmlNode Opiekun(XmlNode ANode) const;
    XmlNode PatientRole(XmlNode ANode, const TP1_Firma& AFirma) const;

    // The identifier's OID root for its kind and country ("P" PESEL, "2" passport, "3" EU
    // coordination identifier); empty when no rule holds.
    static QString RootIdentyfikatora(const QString& ATyp, const QString& AIdent, const QString& APanstwo);
};
