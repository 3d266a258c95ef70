#pragma once

#include "p1/P1_ClinicalDocument.h"
#include "p1/P1_DataObject.h"

#include <QDateTime>
#include <QString>

class KvnDataSet;
class TP1_Firma;
class TP1_Pacjent;
class XmlDocument;

// One position of a prescription as its e-prescription document states it: read once from the
// header and position rows and the patient, checked, then only read. Every text is kept as P1
// takes it (an ampersand as a hyphen, no carriage returns), so that what the document holds is
// what the person typed, escaped by the DOM.
class TP1_Recepta : public TP1_DataObject {
public:
    // ANumer: the position's P1 number; empty takes the row's "P1_numer".
    TP1_Recepta(const KvnDataSet& ANaglowek, const KvnDataSet& ARecepta, const TP1_Pacjent& APacjent,
                bool Anulowanie, const QString& ANumer = {});

    QString Numer;
    QString FNrNaglowka;
    QString FNrRecepty;
    QString TypRecepty;
    QString TytulRecepty;
    QString RodzajLeku;
    QString NazwaRodzajuLeku;
    QString TrybWystRec;
    QString NazwaTrybuWystRec;
    QString TrybRealRec;
    QString NazwaTrybuRealRec;
    QString LekNazwa;
    QString LekNazwaNZ;
    QString LekOpak;
    QString LekDawkowanie;
    QString LekOdplatnosc;
    QString LekEAN;
    QString LekCSIOZ;
    QString LekKodOdplat;
    QString LekNazwaOdpl;
    QString LekGotowy;
    QString LekRecepturowy;
    bool NZ = false;
    bool Cito = false;
    bool Senior = false;
    bool Ciaza = false;
    QString LekNazwaHandlowa;
    QString LekDawka;
    QString LekPostac;
    QString LekWOpakowaniu;
    QString LekDawkowanieText;
    QString LekRecepturaText;
    QString Opakowanie;
    double IloscOpak = 1;
    int WOpakowaniu = 0;
    QString WOpakowaniuJM;
    QString Jm;
    QString JmKod;
    QDateTime DataWyst;
    QDateTime DataReal;
    bool R365 = false;
    bool Pelnoplatne = false;
    bool UprDod = false;
    double Subst_Czynna_Ilosc = 0;
    QString Subst_Czynna_Jedn;
    QString Subst_Czynna_nazwa;

    // The patient's payer, entitlements and entitlement document, as the document uses them.
    QString Ubezp;
    QString PacjentUprDod;
    QString NrLeg;

    bool Recepturowy() const { return RodzajLeku == u"R"; }
};

// The e-prescription document of one position.
class TP1_DokumentRecepty : public TP1_ClinicalDocument {
public:
    static inline const QString kWersja = QStringLiteral("1.3.1");

    TP1_DokumentRecepty(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);

    XmlNode Code;
    XmlNode RecordTarget;
    XmlNode Component;
    XmlNode StructuredBody;
    XmlNode Section1;
    XmlNode Section2;

    void CreateComponent();
    void Title(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);
    void OdplatnoscLeku(const TP1_Recepta& ARecepta);
    void SubstanceAdministration(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);
    void Consumable(const TP1_Recepta& ARecepta);
    void DaneLeku(const TP1_Recepta& ARecepta, const TP1_Pacjent& APacjent);
    void Uprawnienia(const TP1_Firma& AFirma, const TP1_Recepta& ARecepta, const TP1_Pacjent& APacjent);

    // The whole document after the constructor, in the order of its elements.
    void Wypelnij(const TP1_Strony& AStrony, const TP1_Recepta& ARecepta);

private:
    XmlNode FSubstanceAdministration;
};

// The document that cancels a registered e-prescription.
class TP1_AnulowanieRecepty : public TP1_ClinicalDocument {
public:
    TP1_AnulowanieRecepty(XmlDocument& ADocument, const TP1_Firma& AFirma, const TP1_Recepta& ARecepta);

    XmlNode Code;
    XmlNode RecordTarget;

    void Wypelnij(const TP1_Strony& AStrony, const TP1_Recepta& ARecepta);
};

namespace P1Recepta {
// One ingredient line of a recipe ("name=quantity=unit"), split as the document writes it.
struct Skladnik {
    QString Nazwa;
    QString Ilosc;
    QString Jednostka;
    double Wartosc = 0;
};
Skladnik PodzielSkladnik(const QString& ALinia);
// "#0.###" with a decimal point.
QString Liczba(double AWartosc);
} // namespace P1Recepta
