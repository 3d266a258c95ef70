#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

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
    // The figures of a list's records in its mode, by record, day and kind (stock at the start or
    // the end of the day, turnover of the period, the day's count): the record filter and the
    // calculated fields ask the same ones, and a row is calculated again as the list is walked.
    // The list's opening empties it.
    std::map<std::tuple<int, qint64, int>, std::array<double, 5>> Figury;
    // The days and kinds read for every record of the list's unit at its opening: a record not
    // among them has none (zero stock, no turnover, no count).
    std::set<std::pair<qint64, int>> Pobrane;
    // The turnover of a unit's records over the days, handed over for the next opening in the period
    // mode (by record: receipt quantity and value, withdrawn quantity and value).
    struct TObrotyOkresu {
        int zaklad = 0;
        QDate od;
        QDate doDnia;
        std::map<int, std::array<double, 4>> obroty;
    };
    std::optional<TObrotyOkresu> ObrotyOkresu;
};

void DodajPolaWMagazynie(KvnDataSet& stan);
void WMagazynieOblicz(TKvnFields& f, TZapytaniaStanu& zapytania);

void DodajPolaWykazuStanow(KvnDataSet& wykaz);
// AStan: the list's calculation state, with the date, period and stocktaking modes of the opening.
void WykazStanowOblicz(TKvnFields& f, const TKvnParamList& AStan, TZapytaniaStanu& z);
// At a list's opening in a mode, for a list of one unit: the figures of the mode for every record
// of the unit by one statement each, so that the filter and the rows ask none of their own.
void WykazStanowPobierzFigury(int AZaklad, const TKvnParamList& AStan, TZapytaniaStanu& z);
// Whether the list's record filter keeps the stock record in the mode of the opening.
bool WykazStanowFiltr(int AKlucz, const TKvnParamList& AStan, TZapytaniaStanu& z);

// NazwImie, Adres and NazwImieAdres of a row from its own patient columns, whose letters the
// dataset converted already (the stock list and the document lines share it).
void OpisPacjentaWiersza(TKvnFields& f);
// The name of a code in a "code=name" dictionary text (lines separated by line feeds).
QString NazwaWSlowniku(const QString& slownik, const QString& kod);
