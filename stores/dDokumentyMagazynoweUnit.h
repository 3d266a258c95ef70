#pragma once

#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

class KvnDataSet;
class TKvnFields;
class TKvnParamList;
class TKvnSqlQuery;

// The calculated fields of the stock-document module's datasets: document headers, their lines,
// the turnover list, the document list and the receipt batches of an issue. The module's
// calculated-field events hand the row's field mirror (and, where a routine reads it, the
// dataset's calculation state) over; a field the dataset lacks is left out.

// The look-ups the routines run for every row shown, each a statement kept prepared across rows.
struct TZapytaniaDokumentow {
    TZapytaniaDokumentow();
    ~TZapytaniaDokumentow();
    std::unique_ptr<TKvnSqlQuery> Ident;
    std::unique_ptr<TKvnSqlQuery> Naglowek;
    std::unique_ptr<TKvnSqlQuery> Korekta;
    std::unique_ptr<TKvnSqlQuery> DokumentMM;
    std::unique_ptr<TKvnSqlQuery> Obiekt;
    std::unique_ptr<TKvnSqlQuery> Zamowienie;
    std::unique_ptr<TKvnSqlQuery> Sporzadzenie;
    std::unique_ptr<TKvnSqlQuery> Skladniki;
    std::unique_ptr<TKvnSqlQuery> Oznaczenia;
    std::unique_ptr<TKvnSqlQuery> Indeks;
    std::unique_ptr<TKvnSqlQuery> Partia;
    std::unique_ptr<TKvnSqlQuery> Produkt;
    std::unique_ptr<TKvnSqlQuery> KodPhi;
    std::unique_ptr<TKvnSqlQuery> Faktura;
    std::unique_ptr<TKvnSqlQuery> Historia;
    std::unique_ptr<TKvnSqlQuery> PierwszaPozycja;
    // The turnover list's document numbers and amounts by document, line direction and unit
    // identifier, kept until the list opens again (its working section goes then).
    std::map<std::tuple<int, QString, QString>, std::pair<QString, double>> OpisyDokumentow;
};

// The calculated fields of a document header, added to the header dataset before it opens.
void DodajPolaObrotowMagazynu(KvnDataSet& naglowek);
// The same of the turnover list and of the document list.
void DodajPolaWykazuObrotow(KvnDataSet& wykaz);
void DodajPolaWykazuDokumentowMagazynu(KvnDataSet& wykaz);
// The same of the receipt batches an issue line was taken from.
void DodajPolaWykazuPrzychodowRozchodu(KvnDataSet& wykaz);

// OpisDokumentu (the document's number, with the unit's identifier given or else the row's unit's)
// and Kwota (receipt for "+", issue for "-", receipt less issue otherwise).
void OpisDokumentuIKwotaOblicz(TKvnFields& f, const QString& AIdent, TZapytaniaDokumentow& z);
// A document header: its number and amount, the corrected and correcting documents, the transfer
// counterpart, the persons, units, patient and order it names, what it concerns, and its ZSMOPL and
// NFZ chemotherapy marks.
void ObrotyMagazynuOblicz(TKvnFields& f, TZapytaniaDokumentow& z);
// A row of the document list.
void WykazDokumentowMagazynuOblicz(TKvnFields& f, TZapytaniaDokumentow& z);
// A document line; AStan is the line dataset's calculation state (CALCULATE: TypMaterialu,
// TYP_DOKUM, Produkt, Material).
void PozycjaObrotuOblicz(TKvnFields& f, const TKvnParamList& AStan, TZapytaniaDokumentow& z);
// The product's data of a line from the product query's row.
// ATypMaterialu: the kind whose units of measure name the record-keeping unit.
void DaneProduktuPozycjiOblicz(TKvnFields& f, const TKvnSqlQuery& AProdukt,
                               const QString& ATypMaterialu = QStringLiteral("L"));
// The reports a line's product goes to: "Sprawozdawane do ZSMOPL", "Do chemioterapii" (joined by
// "; "), from the product's DO_ZSMOPL and CHEMIOTERAPIA marks.
QString RaportyProduktu(const QString& ADoZsmopl, const QString& AChemioterapia);
// The invoice a stock-document line was put on: "F-ra : " with its number ("/K" after a
// correction's); empty when none.
QString OpisFakturyPozycji(int APozycja, TZapytaniaDokumentow& z);
// A row of the turnover list; AStan holds the one-document cache (ROBOCZE: KLUCZ, OpisDokumentu,
// kwota) of the list's dataset.
void WykazObrotowOblicz(TKvnFields& f, TKvnParamList& AStan, TZapytaniaDokumentow& z);
// A receipt batch an issue line was taken from.
void WykazPrzychodowRozchoduOblicz(TKvnFields& f, TZapytaniaDokumentow& z);
