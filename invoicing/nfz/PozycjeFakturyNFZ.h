#pragma once

#include "platform/xml/XmlDocument.h"

#include <QList>
#include <QString>
#include <vector>

class TdmSprzedazZakupy;

// What every NFZ line builder is given: the contract and its annex, the settlement period, and
// the unit of measure, classification symbol and VAT rate symbol of every line it makes.
struct TArgumentyPozycjiNFZ {
    int Umowa = 0;
    int Aneks = 0;
    int Miesiac = 0;
    int Rok = 0;
    QString JednMiary;
    QString Pkwiu;
    QString StawkaVat;
};

// One contract limit of a supplementary invoice: the contract's quantity and value of a product
// and what the invoices of the period already billed of it.
struct TLimitProduktu {
    int Produkt = 0;
    int Wyroznik = 0;
    QString Opis;
    double Cena = 0;
    double Ilosc = 0;
    double Wartosc = 0;
    double IloscZFaktur = 0;
    double WartoscZFaktur = 0;
    int Zaklad = 0;
    QString SymbolZakladu;
};

// The automatic lines of an NFZ invoice, made from the settlement data of one contract and
// appended through the invoice's line module to its current document. They run inside the
// caller's transaction and never commit. Every value compared in a query is a bound parameter,
// a list of templates among them, and every grouped read is ordered by its grouping, so that
// the lines and their continuation come out the same on every run.
class TPozycjeFakturyNFZ {
public:
    explicit TPozycjeFakturyNFZ(TdmSprzedazZakupy& ASprzedazZakupy);

    // "120, 131, 140" as numbers; a part that is not a positive number is refused.
    static QList<int> ListaSzablonow(const QString& ALista);

    // Points of the services settled in the templates, priced by the contract ("N" lines).
    void PozycjeZRozliczeniaSwiadczen(const TArgumentyPozycjiNFZ& A, const QList<int>& ASzablony);
    // Numbers of declarations per product, distinguisher and service ("T" lines); a row of a
    // correctness code other than "00" takes its count off.
    void PozycjeZRozliczeniaDeklaracji(const TArgumentyPozycjiNFZ& A, const QList<int>& ASzablony);
    // Numbers of primary-care transports ("P" lines).
    void PozycjeZRozliczeniaTransportu(const TArgumentyPozycjiNFZ& A, const QList<int>& ASzablony);
    // The contract's lump-sum products of the month, per cell, else per product.
    void PozycjeRyczaltowe(const TArgumentyPozycjiNFZ& A);
    // What the contract limits leave after the invoices of the period.
    void PozycjeUzupelniajace(const TArgumentyPozycjiNFZ& A, const std::vector<TLimitProduktu>& ALimity);
    // The texts of the correctness codes of a correction template: kind 'S' services, 'D'
    // declarations; joined by "; ", empty when no code has a text.
    static QString OpisPrzyczynKorekty(int ASzablon, QChar ARodzaj);
    static QString TekstPoprawnosci(const QString& AKod);

    // The declarations the NFZ counted in its declaration-settlement messages: the message of
    // number ANumer (whatever its period), or with 0 every message of the period; only messages
    // of the contract number give lines, one per category. The service weight is looked up in
    // ARokWagi. Gives the number of lines made. A message that is not well-formed raises the
    // parser's error.
    int PozycjeZPlikuRozliczenia(const QString& ANumerUmowy, const TArgumentyPozycjiNFZ& A, int ANumer,
                                 int ARokWagi);

    // The unit of a cell, or when 0 the unit whose symbol the product names (0 when none).
    static int ZakladProduktu(int AZaklad, const QString& ASymbol);
    // product code + " (w. " + distinguisher + "): " + the name as stored.
    static QString OpisProduktu(const QString& AKod, int AWyroznik, const QString& ANazwa);
    // A stored message parsed as outside input: bounded in size, depth and attributes, with no
    // document type, entities or network; a malformed one raises the parser's error.
    static XmlDocument WczytajKomunikat(const QString& ATekst);

private:
    void NowaPozycja(const TArgumentyPozycjiNFZ& A, const QString& AKapitacja, int AProdukt, int AWyroznik,
                     const QString& AOpis, int AZaklad, int ASwiadczenie, bool ZSwiadczeniem);
    void Wartosci(double AIlosc, double ACena, double AWaga, double ADoplata);
    void Deklaracje(const TArgumentyPozycjiNFZ& A, const QList<int>& ASzablony, bool ATransport);

    TdmSprzedazZakupy& dm;
};
