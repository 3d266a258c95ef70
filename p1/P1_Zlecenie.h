#pragma once

#include "p1/P1_DataObject.h"

#include <QDateTime>

class KvnDataSet;
class TP1_Pacjent;
class XmlDocument;

// What an e-referral says: gathered from an order row and the visit's or stay's diagnoses to
// write one, or read back from a received referral.
class TP1_Zlecenie : public TP1_DataObject {
public:
    // APacjent is not read.
    TP1_Zlecenie(const KvnDataSet& AZlecenie, const KvnDataSet* ARozpoznania,
                 const TP1_Pacjent* APacjent = nullptr);
    // A received e-referral; a missing element leaves its properties empty.
    explicit TP1_Zlecenie(const XmlDocument& ADocument);

    // "S" and the key left-padded with "0" to 21 digits (a longer key keeps its rightmost 21).
    static QString NumerSkierowaniaZKlucza(qint64 AKlucz);
    static QString NumerAnulowaniaZKlucza(qint64 AKlucz);

    int Klucz = 0;
    QDateTime Data;
    QString NrSkierowania;
    QString NrAnulowaniaSkierowania;
    QString NrSkierowaniaRoot;
    QString Tytul;
    QString RodzajKod;
    QString RodzajOpis;
    QString RodzajOpisVorn;
    QString Zlec, OpisZlec;
    QString Zas1, OpisZas1;
    QString Wsp1, Wsp2, Wsp3, Wsp4, Wsp5;
    QString OpisWsp1, OpisWsp2, OpisWsp3, OpisWsp4, OpisWsp5;
    QString Proc, OpisProc;
    QString VIII_szp, VIII_spec, VIII_diag;
    QString VIII_szp_nazwa, VIII_spec_nazwa, VIII_diag_nazwa;
    QString Opis_szp, Opis_spec, Opis_diag;
    QString Cel_spec, Cel_diag;
    QString Wykonano_spec, Wykonano_diag;
    QString Pilnosc_spec, Pilnosc_diag;
    QString Rozpoznania;
    QString OpisyRozpoznan;
    QString Ubezp;
    bool Pelnoplatne = false;
    QString VIII, VIII_nazwa;
    QString Opis;
    QString CelWykonano;
};
