#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <vector>

// One purchase-invoice line of a chemotherapy service, as the position reports it.
struct TFakturaZakupuChemii {
    QString NipSprzedajacego;
    QString NrFaktury;
    QDateTime DataFaktury;
    int NrPoz = 0;
    // The invoice row's quantity times the product's units, to 4 decimals.
    double IloscSubstCz = 0;
};

// The values of one settlement position of a services report: the service row's, with what its
// look-ups found. Gathered in one go, so that writing a report touches no database.
struct TPozycjaRozliczeniowa {
    QString Instalacja;
    qint64 IdPozRozlicz = 0;
    int NrWersji = 0;
    bool Anulowano = false;

    // From the row.
    QString WersjaGrupera;
    QString Symbol;
    QString KodProd;
    int Wyroznik = 0;
    QString SchemRozlMies;
    QString FlRatujaceZycie;
    QDateTime DataOd;
    QDateTime DataDo;
    double Ilosc = 0;
    double IloscRozl = 0;
    QString SpecRozl;
    double OplataPacjenta = 0;
    double KosztUe = 0;
    QString Modyfikator;
    double ModyfWartosc = 0;
    int SpoBarthel = 0;
    int SpoGlasgow = 0;
    QString TypOddzialu;
    // The ";"-separated lists as numbers; read only where they are written.
    std::vector<int> CechyOaiit;
    QString OcStatus;
    QString OcNrPisma;
    QString ZgodaPlatnika;
    QString ZgodaPlatnikaTyp;
    QString SchematChem;
    double IloscSubstChem = 0;
    QString TypParamChem;
    int DzienPodaniaChem = 0;
    QString GrupaSubstChem;
    double MasaChem = 0;
    double PowierzchniaChem = 0;
    QString FlLekDoDomu;
    int DniLekDoDomu = 0;
    QString DodDokumentacja;
    QString DodDokumentacjaKod;
    QString StomatologiaTyp;
    QString StomatologiaKod;
    QString DializaPacTyp;
    double DializaHemogl = 0;
    QString LekRodzaj;
    QString LekJm;
    double LekIlosc = 0;
    bool MaEfektyProgramu = false;
    std::vector<int> EfektyProgramu;
    QString PozKwalifikacja;
    int PozBarthel = 0;
    QDateTime PozOpiekaDo;
    int TydzCiazy = 0;
    struct Oko {
        bool Zacma = false;
        double Dioptrie = 0;
        QString Pekniecie;
        QString Zapalenie;
    } OkoLewe, OkoPrawe;

    // From the look-ups.
    QString NumerUmowy;
    double Cena = 0;
    int MiesiacPlanu = 0;
    // The points reported: the row's, else its base points, else the service's points of the year.
    double Punkty = 0;
    int Rok = 0;
    int Miesiac = 0;
    QString LekEan;
    bool Psychiatria = false;
    QString PsychiatriaTeryt;
    QString Student;
    std::vector<TFakturaZakupuChemii> Faktury;
    // Written only for a report year before 2013: the service's entitlement or the main one.
    QVariant IdUprawnienia;
};
