#pragma once

#include "accounting/tests/KsiegiTestBed.h"

#include "platform/core/KvnCurrency.h"

#include <QString>
#include <memory>

class TdmWyrazenia;

// One expression row as a test writes it; empty texts and zeros are left NULL.
struct DefWyrazenia {
    QString operacja;
    QString klucze;
    QString szablon;
    QString strona = QStringLiteral("W");
    QString pocz = QStringLiteral("???");
    QString kon = QStringLiteral("???");
    const char* wspolczynnik = "0";
    int zaokraglenie = 2;
    QString typDotyczy;
    int dotyczy = 0;
    QString rejestry;
    QString rozlVat;
    QString rodzajVat;
    QString ident;
    QString ewidencja;
    QString wierszVat7;
};

// The seeded ledger with three months of posting lines over 201-01, 201-02, 202-01, the cash
// account 100 and 999, an opening balance, VAT-register positions of March and a purchase
// invoice of April with a correction line; every test gets the yearly data of the year with the
// ledger's expression module bound to it.
class WyrazeniaKsiegTest : public KsiegiTest {
protected:
    static constexpr int Kasa = 90;
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A new expression row of the year (a key of its own, identifier "W<key>" unless reserved or
    // given); gives its key.
    int Wyrazenie(const DefWyrazenia& def);
    // A constant (CNST) of the value.
    int Stala(const char* wartosc);
    void Argument(int wyrazenie, int argument, const char* znak, int lp);
    // The value for January to March as the automata ask it.
    double Wartosc(int klucz, const QString& typ = {}, int dotyczy = 0);
    // Statements the session has run so far.
    qint64 Polecenia() const;

    std::unique_ptr<TRoczneDaneFinansowe> dane;
    TdmWyrazenia* modul = nullptr;
};
