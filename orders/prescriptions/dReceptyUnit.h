#pragma once

#include "framework/dataset/KvnFields.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <optional>

class KvnDataSet;
class TKvnSqlQuery;

// The calculated fields of the prescriptions module's datasets: the pools of numbers, the headers,
// the positions and the blank prescriptions. The module's dataset events hand the row's field
// mirror over; nothing here knows the module. Every record passes the data tests.

void DodajPolaNumerowRecept(KvnDataSet& numery);
QStringList ZaleznosciNumerowRecept();
void DodajPolaNaglowkaRecepty(KvnDataSet& naglowek);
QStringList ZaleznosciNaglowkaRecepty();
void DodajPolaRecept(KvnDataSet& recepty);
QStringList ZaleznosciRecept();
void DodajPolaPustychRecept(KvnDataSet& puste);
// The P1 number of a position ("P1_numer"): its place, the header's P1 version and the header.
QString NumerP1Recepty(int APozycja, int AWersja, int ARecepta);

struct PolaPuli;

// The statements of the pools' columns, kept prepared by the register from one row to the next.
struct ZapytaniaPul {
    std::unique_ptr<TKvnSqlQuery> liczba;
    std::unique_ptr<TKvnSqlQuery> zakres;
    std::unique_ptr<TKvnSqlQuery> lekarz;
    // The doctors read since the register was opened: their columns, none for one not found.
    QHash<int, QVariantList> lekarze;
    // While the register is being opened, each row brings its pool's stored count in the column
    // kKolumnaWykorzystania (null where the count was taken over another range); a row calculated
    // later reads its count anew.
    bool wOtwarciu = false;
    // The row's fields as the register's opening found them, for every row of that opening.
    std::unique_ptr<PolaPuli> pola;
    ZapytaniaPul();
    ~ZapytaniaPul();
    // The register's opening begins or ends.
    void Otwarcie(bool trwa);
};

// The register's column of the stored counts, joined to the pools as they are read.
extern const char* const kKolumnaWykorzystania;

// A pool: computed only under CALCULATE/NUMERYRECEPT (the register of pools), since each row gives
// its doctor's columns and its count of headers.
void NumeryReceptOblicz(TKvnFields& record, ZapytaniaPul& zapytania);
// A header; CALCULATE/MOBILE leaves out the codes, the diagnosis, the marks and the eWUS status.
void NaglowekReceptyOblicz(TKvnFields& record);
// A position; CALCULATE/MOBILE gives only its number within the header's and the cancelled mark.
void ReceptyOblicz(TKvnFields& record);
void PusteReceptyOblicz(TKvnFields& record);

// The bar codes of the issuer (the firm's 9-character REGON) and of the doctor (the digits of the
// professional number), empty when either is missing or the REGON has another length.
struct KodyWystawcy {
    QString KodWystawcy;
    QString KodWystawcyKrotki;
    QString KodLekarza;
};
KodyWystawcy KodyWystawcyRecepty(const QString& regon, const QString& symbol,
                                 const QDateTime& dataWystawienia);
