#pragma once

#include "framework/dataset/KvnFields.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class KvnDataSet;
class TKvnSqlQuery;

// The calculated fields of drug positions (Poz_zlec_lekow), of the drug list across patients
// (WykazZlecLekow) and of the nurse's drug list (WykazPoz_zlec_lekow), with what they share:
// administrations per day, hour texts and the every-N-days reminder. The module's dataset events
// hand the row's field mirror over; nothing here knows the module.

// What a product gives a drug position.
struct TDaneProduktu {
    double Dawka = 0;
    double IloscJMiary = 0;
    double IloscWOpak = 0;
    QString JmOpak;
    QString PhiKod;
};

// The store data of many positions read at once (while the nurse's list is built), so that each
// position reads the same values without a statement of its own.
struct TDanePozycjiLekow {
    QHash<int, TDaneProduktu> Produkty;
    // The lowest position number of each order.
    QHash<int, int> PierwszePozycje;
};

void DodajPolaPozycjiLekow(KvnDataSet& pozycje);
// A drug position; with dane the product and first-position values come from there.
void PozycjeLekowOblicz(TKvnFields& record, const TDanePozycjiLekow* dane);

// The store's quantity and value of each product of the drug list, read once for an opening of
// the list: its rows are calculated again at every pass over them (the printout passes twice).
struct TStanyWykazuLekow {
    struct Stan {
        double ilosc = 0;
        double wartosc = 0;
    };
    QHash<int, Stan> Produkty;
};

void DodajPolaWykazuZlecLekow(KvnDataSet& wykaz);
// A row of the drug list across patients; the store is CALCULATE/ODDZIAL of the custom state.
// With stany a product's stock is read once and kept there.
void WykazZlecLekowOblicz(TKvnFields& record, TStanyWykazuLekow* stany = nullptr);

// Administrations per day: the hour codes when there are any, else by the time of day (R, P, W,
// 1 once; O, 2 twice; 3; 4; anything else none).
int PodaniaNaDobe(const QString& godziny, const QString& pora);
// The codes of a ';'-list, a leading or doubled ';' giving no empty code.
QStringList KodyListy(const QString& lista);
// The hour codes' texts of dictionary GodzPodaniaLekow joined with ", ".
QString WykazGodzin(const QString& godziny);
// The lines of the every-N-days reminder of a drug given to the stay: the interval, then the last
// and next administration, or that it has not been given yet.
QString OpisCoDni(int coDni, const QDateTime& ostatniePodanie);
// The latest drug administration (medical-record entry of kind L) of the stay whose stock movement
// took the product; invalid when there is none.
QDateTime OstatniePodanie(int pobyt, int produkt);
// A product's data and its PHI code, false when there is no such product.
bool CzytajProdukt(int produkt, TDaneProduktu& dane);

// Runs the statement on the query once per group of keys, its "%1" replaced by "(?, ?, ...)"
// bound to the group's keys after the values before; each row of the result goes to the reader.
// Every group has the same number of places (the last key repeated), so the query prepares the
// statement once however many keys there are.
void CzytajWgKluczy(TKvnSqlQuery& query, const QString& sql, const QVariantList& przed,
                    const QList<int>& klucze, const QVariantList& po,
                    const std::function<void(TKvnSqlQuery&)>& wiersz);
