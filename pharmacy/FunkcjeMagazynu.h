#pragma once

#include <QDate>
#include <QString>

class TKvnFields;
class TdmDataBase;
class TKvnSqlQuery;

// The ward pharmacy's routines shared by its windows and modules.

// The name of a stock-document type from the program's parameters: drugs by direction in
// "PrzychodyApteczki" or "RozchodyApteczki" under "type;subtype", materials ("M") in
// "TypyDokumentowPrzychodu" or "TypyDokumentowRozchodu" under the type; a revaluation is
// "Przeszacowanie" and compounding "Sporządzenie leku". Empty when nothing is stored.
QString OpisTypuDokumentu(const QString& APrzych_rozch, const QString& ATyp, const QString& APodtyp,
                          const QString& ATypMaterialu);

// The usable stock of a product in a store at the day: the stock records with stock now, of no
// patient and not expired by the day, in expiry order; their keys joined by ";", their quantity
// before the day (4 places) and value (2 places).
void StanProduktuNaDzien(int AMagazyn, int AProdukt, QString& AKlucze, const QDate& ADzien, double& AIlosc,
                         double& AWartosc);

// The stock record of the store for a receipt of the product: the same batch (without one, no
// batch and the same bar code, or none), the same patient (or none) and, when given, stay type;
// APomin is left out. 0 when there is none. The second form runs on the caller's query.
int SzukajStanuMagazynowego(int AMagazyn, int AProdukt, int APomin, const QString& ASeria,
                            const QString& AKodKreskowy, int APacjent, const QString& ATypWizyty);
int SzukajStanuMagazynowego(TKvnSqlQuery& AQuery, int AMagazyn, int AProdukt, int APomin,
                            const QString& ASeria, const QString& AKodKreskowy, int APacjent,
                            const QString& ATypWizyty);

// The calculated fields of a stocktaking header (or a row of the stocktaking list) from klucz,
// zaklad, Nr_dokum, Miesiac and Rok: OpisInwent "number/unit's IDENT/month/year", and whether
// stock documents were made of it (Przeksiegowany), issues among them (Niedobory) and receipts
// (Nadwyzki). Read through the session given (a module's own), else through the program's.
void InwentaryzacjaOblicz(TKvnFields& AFields);
void InwentaryzacjaOblicz(TKvnFields& AFields, TdmDataBase& ASesja);
void WykazInwentOblicz(TKvnFields& AFields);
// The calculated fields of a stocktaking line: the stock record's product, index entry, batch and
// patient (when its description may be recomputed), the surplus (Ndw*) or shortage (Ndb*) of the
// counted quantity Spisano against the book quantity Ilosc, and their packages. Read through the
// session given (a module's own), else through the program's.
void PozycjaInwentOblicz(TKvnFields& AFields);
void PozycjaInwentOblicz(TKvnFields& AFields, TdmDataBase& ASesja);
