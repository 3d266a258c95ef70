#pragma once

#include <QString>
#include <memory>

class KvnDataSet;
class TKvnFields;
class TKvnSqlQuery;

// The calculated fields of the product catalogue's datasets (index entry, product, product list,
// formulary row, product code). The module's dataset events hand the row's field mirror and the
// values of its calculation state over; nothing here knows the module.

// The look-ups the calculations run per row, each a statement kept prepared across rows.
struct TZapytaniaProduktow {
    TZapytaniaProduktow();
    ~TZapytaniaProduktow();
    std::unique_ptr<TKvnSqlQuery> Dokumenty;
    std::unique_ptr<TKvnSqlQuery> InnyKod;
    std::unique_ptr<TKvnSqlQuery> StanZakladu;
    std::unique_ptr<TKvnSqlQuery> Receptariusz;
    std::unique_ptr<TKvnSqlQuery> KodBazy;
};

void DodajPolaIndeksu(KvnDataSet& indeks);
void IndeksOblicz(TKvnFields& f);

void DodajPolaProduktu(KvnDataSet& produkty);
void ProduktOblicz(TKvnFields& f, const QString& ATypMaterialu, TZapytaniaProduktow& z);

void DodajPolaWykazuProduktow(KvnDataSet& wykaz);
// AMagazyn above 0: the unit's current stock of each product; AReceptariusz above 0: the minimum
// and batch of that unit's formulary row.
void WykazProduktowOblicz(TKvnFields& f, int AMagazyn, int AReceptariusz, TZapytaniaProduktow& z);

void DodajPolaZakladowProduktow(KvnDataSet& zaklady);
// AProdukt and AIloscWOpak: the open product's key and package size.
void ZakladyProduktowOblicz(TKvnFields& f, int AProdukt, double AIloscWOpak);

void DodajPolaKodowProduktow(KvnDataSet& kody);
void KodyProduktowOblicz(TKvnFields& f, TZapytaniaProduktow& z);

// The product's full description: the trade name, for drugs followed by producer and description.
QString OpisPelnyProduktu(const QString& ANazwa, const QString& AProducent, const QString& AOpis,
                          const QString& ATypMaterialu);
