#pragma once

#include <array>
#include <map>

#include "platform/core/KvnCurrency.h"

#include <QDate>
#include <QString>

class KvnDataSet;
class TKvnFields;
class TdmDataBase;

// The full number of a stock document: the trimmed number, the unit's identifier, the type (for
// drugs a subtype other than "XXX" in its place), the month and the year joined by "/", and "/K"
// after a correction.
QString ZlozNumerDokumentuMagazynowego(const QString& AIdent, const QString& ATyp, const QString& ANumer,
                                       const QString& ATypDokum, const QString& APodtypDokum,
                                       const QString& AMiesiac, const QString& ARok, const QString& AKorekta);
// The same with the identifier of the unit of the key (none below 1).
QString ZlozNumerDokumentuMagazynowegoZakladu(int AZaklad, const QString& ATyp, const QString& ANumer,
                                              const QString& ATypDokum, const QString& APodtypDokum,
                                              const QString& AMiesiac, const QString& ARok,
                                              const QString& AKorekta);
// The number of the document header the dataset stands on (its material kind in TYP);
// with no identifier given, that of the row's unit.
QString NumerDokumentuMagazynowego(const KvnDataSet& ADokument, const QString& AIdent = {});
// The same of a row's field mirror.
QString NumerDokumentuMagazynowego(const TKvnFields& ADokument, const QString& AIdent = {});
// The number of the stock document of the key; an unknown key gives an empty number.
QString NumerObrotuMagazynu(int AKlucz);
// The name of a product group or of a unit of measure in the program's dictionaries: those of
// materials for kind "M", those of drugs otherwise; empty for an unknown code.
QString NazwaGrupyMaterialu(const QString& AGrupa, const QString& ATyp);
QString NazwaJednostkiMiary(const QString& AJednostka, const QString& ATyp);
// The stock of a record from all its lines issued before the day (opening balances of month 0
// left out): receipts less issues, revaluations in the value. Pass the next day for the stock at
// a day's end. Values are summed exactly, then rounded to 2 places; quantities to 4. Read through
// the session given (a module's own), else through the program's.
void StanWMagazynieNaDzien(int AWMagazynie, double& AIlosc, double& AWartosc, const QDate& ADzien);
void StanWMagazynieNaDzien(TdmDataBase& ASesja, int AWMagazynie, double& AIlosc, double& AWartosc,
                           const QDate& ADzien);
// Receipts and issues of a record issued within the days (both counted); a revaluation raises
// the receipt value when positive and the issue value when negative.
void ObrotyWMagazynieWOkresie(int AWMagazynie, double& AIloscPrzychodu, double& AWartoscPrzychodu,
                              const QDate& AOd, const QDate& ADo, double& AIloscRozchodu,
                              double& AWartoscRozchodu);
// The same of every record of the unit at once, by record key (quantity, value; receipt quantity,
// receipt value, issue quantity, issue value): a record without lines is not there. Each figure
// comes out as the one-record routine gives it. Read through the session given (a module's own),
// else through the program's.
std::map<int, std::pair<double, double>> StanyZakladuNaDzien(int AZaklad, const QDate& ADzien);
std::map<int, std::pair<double, double>> StanyZakladuNaDzien(TdmDataBase& ASesja, int AZaklad,
                                                             const QDate& ADzien);
// The stock at the day of the unit's records an order may draw on (current stock above 0, no
// patient's, not expired at the day) summed by product (quantity, value): each record as the
// one-record routine gives it, a record without stock at the day left out. The lines are read
// through those records only, so a unit with few of them reads only theirs.
std::map<int, std::pair<double, double>> StanyProduktowZakladuNaDzien(int AZaklad, const QDate& ADzien);
// The stock of the unit's records on two days by one pass (quantity and value on the first, on
// the second); the first day comes before the second.
std::map<int, std::array<double, 4>> StanyZakladuNaDwaDni(int AZaklad, const QDate& APierwszy,
                                                          const QDate& ADrugi);
std::map<int, std::array<double, 4>> ObrotyZakladuWOkresie(int AZaklad, const QDate& AOd, const QDate& ADo);
// The stock of the unit's records at the start of the first day and their turnover over the days by
// one pass over their lines up to the last day (quantity and value at the start; receipt quantity,
// receipt value, withdrawn quantity, withdrawn value): the figures of the two routines above.
std::map<int, std::array<double, 6>> StanyIObrotyZakladu(int AZaklad, const QDate& AOd, const QDate& ADo);
// The turnover of records over a period summed from their lines one at a time, as a list of the
// period's lines gives them (direction, quantity and value with their originals): each record's
// figures as ObrotyWMagazynieWOkresie gives them (receipt quantity, receipt value, withdrawn
// quantity, withdrawn value). A line of another direction adds nothing; a record without lines is
// not there.
class TObrotyZLinii {
public:
    void Dodaj(int AWMagazynie, const QString& AKierunek, double AIlosc, double AOrygIlosc,
               const KvnCurrency& AWartosc, const KvnCurrency& AOrygWartosc);
    std::map<int, std::array<double, 4>> Wynik() const;

private:
    // The sums of receipts and withdrawals as the grouped statement takes them, and the
    // revaluations each rounded on its own before it joins its side.
    struct Rekord {
        double iloscPrzychodu = 0, orygIloscPrzychodu = 0, iloscRozchodu = 0, orygIloscRozchodu = 0;
        KvnCurrency przychod, rozchod, przecenyWGore, przecenyWDol;
    };
    std::map<int, Rekord> m_rekordy;
};
