#pragma once

#include "framework/dataset/KvnFields.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>

class KvnDataSet;
class TKvnSqlQuery;

// The look-ups of one dataset's calculations and tests: one prepared statement per look-up,
// kept between rows, so that a list of many rows does not prepare a statement per row. Made
// again when the session module changes.
class TZapytaniaRuchu {
public:
    TZapytaniaRuchu();
    ~TZapytaniaRuchu();
    TZapytaniaRuchu(const TZapytaniaRuchu&) = delete;
    TZapytaniaRuchu& operator=(const TZapytaniaRuchu&) = delete;

    // The first row of the statement into the look-up's query; false when there is none.
    bool Czytaj(const char* id, const QStringList& sql, const QVariantList& params);
    // The statement's first column of its first row as a number (0 when there is no row).
    int Liczba(const char* id, const QStringList& sql, const QVariantList& params);
    TKvnSqlQuery& Zapytanie(const char* id);

private:
    const void* m_baza = nullptr;
    std::map<QString, std::unique_ptr<TKvnSqlQuery>> m_zapytania;
};

// The calculated fields of the movement's records and their data tests. The data module calls
// them from its datasets' events; they write the calculated fields of the row by name.

void DodajPolaDanychRuchuSzpitalnego(KvnDataSet& dataSet);
QStringList ZaleznosciDanychRuchuSzpitalnego();
void DodajPolaNumerowRuchuSzpitalnego(KvnDataSet& dataSet);
void DodajPolaRuchuOddzialowego(KvnDataSet& dataSet);
QStringList ZaleznosciRuchuOddzialowego();

void NumeryRuchuSzpitalnegoOblicz(TKvnFields& f, TZapytaniaRuchu& q);
void DaneRuchuSzpitalnegoOblicz(TKvnFields& f, TZapytaniaRuchu& q);
void RuchOddzialowyOblicz(TKvnFields& f, TZapytaniaRuchu& q);

void DaneRuchuSzpitalnegoTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                                    TKvnDataSetTestResult& result, TZapytaniaRuchu& q);
void RuchOddzialowyTestDanych(TKvnFields& f, TKvnDataSetTestMode mode, QString& error,
                              TKvnDataSetTestResult& result, TZapytaniaRuchu& q);
