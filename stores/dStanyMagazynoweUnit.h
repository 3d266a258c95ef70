#pragma once

#include <QString>
#include <memory>

class KvnDataSet;
class TKvnFields;
class TKvnParamList;
class TKvnSqlQuery;

// The calculated fields of a stock record (WMagazynie) and of the stock list (WykazStanow). The
// module's dataset events hand the row's field mirror over; nothing here knows the module.

// What a stock record's calculation reads beside its own row: whether document lines lie on it,
// its patient and its product, each by one statement kept prepared.
struct TZapytaniaStanu {
    TZapytaniaStanu();
    ~TZapytaniaStanu();
    std::unique_ptr<TKvnSqlQuery> Dokumenty;
    std::unique_ptr<TKvnSqlQuery> Pacjent;
    std::unique_ptr<TKvnSqlQuery> Produkt;
    std::unique_ptr<TKvnSqlQuery> Spis;
};

void DodajPolaWMagazynie(KvnDataSet& stan);
void WMagazynieOblicz(TKvnFields& f, TZapytaniaStanu& zapytania);

void DodajPolaWykazuStanow(KvnDataSet& wykaz);
// AStan: the list's calculation state, with the date, period and stocktaking modes of the opening.
void WykazStanowOblicz(TKvnFields& f, const TKvnParamList& AStan, TZapytaniaStanu& z);
// Whether the list's record filter keeps the stock record in the mode of the opening.
bool WykazStanowFiltr(int AKlucz, const TKvnParamList& AStan, TZapytaniaStanu& z);

// The name of a code in a "code=name" dictionary text (lines separated by line feeds).
QString NazwaWSlowniku(const QString& slownik, const QString& kod);
