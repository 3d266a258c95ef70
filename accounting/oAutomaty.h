#pragma once

#include "framework/program/KvnParamList.h"
#include "platform/core/KvnCurrency.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

class KvnRecordFields;
class TDaneDoKsiegowania;
class TOpisDefDokksiegowego;

// One analytic of an accumulator: what a feeding module put in for one account or object.
struct TPozycjaKsiegowania {
    QString TypDotyczy;
    int Dotyczy = 0;
    QString Klucze;
    int Klasyfikacja1 = 0;
    int Klasyfikacja2 = 0;
    int Klasyfikacja3 = 0;
    // Set by the posting once an account was found for the record.
    bool JestKonto = false;
    // A four-place coefficient, summed as given.
    KvnCurrency Wspolczynnik;
    KvnCurrency Kwota;
    KvnCurrency WltKwota;
    QString WltKraj;
    QString Symbol;
    QString Opis;
    QString Strona;
    QDateTime Data;
};
using TPPozycjaKsiegowania = TPozycjaKsiegowania*;

// One line of a register definition: which amount goes to which account and how.
class TOpisPozDefDokksiegowego {
public:
    // The current row of a query over PozDefinicjiDokKsiegowych.
    explicit TOpisPozDefDokksiegowego(const KvnRecordFields& AQuery);

    int Definicja = 0;
    int Rok = 0;
    int Zaklad = 0;
    int Lp = 0;
    int Podmiot = 0;
    QString Ident;
    QString TypPozycji;
    QString Operacja;
    QString Klucze;
    QString TypDotyczy;
    int Dotyczy = 0;
    QString Szablon;
    QString Strona;
    QString Ewidencja;
    QString SzablonKonta;
    QString StronaKonta;
    QString Znak;
    QString TypKwoty;
    QString TypVatu;
    QString DlaUrzedu;
    QString WierszVat7;
    QString DotyczyVat;
    QString TypRejestruVat;
    int RejestrVat = 0;
    QString DzialanieRejestruVat;
    int PozCennika = 0;
    QString Korekta;
    QString GrupyFirm;
    QString TypPlatnosci;
    QString RodzajFaktury;
    KvnCurrency Procent;
    QString VatKoszty;
    QString GrupaMaterialow;
    QString PodtypyRwZw;
    QString TypWizyty;
    TKvnParamList Dane;
    // A feeding module may switch a line off for one posting.
    bool DoKsiegowania = true;
    // The definition that loaded the line (a cash report loads the lines of its cash documents).
    TOpisDefDokksiegowego* OpisDefDokksiegowego = nullptr;
};

// What is to be posted by one definition line (or one definition), analytic by analytic.
class TDaneDoKsiegowania {
public:
    explicit TDaneDoKsiegowania(TOpisDefDokksiegowego& AOpisDefDokksiegowego);
    explicit TDaneDoKsiegowania(TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego);

    int Definicja = 0;
    int Automat = 0;
    int LpAutomatu = 0;
    int Lp = 0;
    QString Operacja;
    QString Klucze;
    QString TypDotyczy;
    int Dotyczy = 0;
    QString Szablon;
    QString SzablonAnalityk;
    int Klasyfikacja1 = 0;
    int Klasyfikacja2 = 0;
    int Klasyfikacja3 = 0;
    int SrodekTrwaly = 0;
    bool BezWyksiegowania = false;
    // Rounded to 2 places at each addition.
    KvnCurrency Kwota;
    QString Strona;
    KvnCurrency WltKwota;
    QString WltKraj;
    QString Symbol;
    QString Opis;
    QString TypPozycji;
    QDateTime Data;
    std::vector<std::unique_ptr<TPozycjaKsiegowania>> Pozycje;
    TOpisDefDokksiegowego* OpisDefDokksiegowego = nullptr;
    // nullptr for an accumulator of a whole definition.
    TOpisPozDefDokksiegowego* OpisPozDefDokksiegowego = nullptr;

    // The record of one analytic, made when missing. With account keys a record is one per
    // object, keys and side; without them the classifications tell records apart too.
    TPPozycjaKsiegowania PozycjaKsiegowania(const QString& ATypDotyczy, int ADotyczy, const QString& AKlucze,
                                            int AKlas1, int AKlas2, int AKlas3, const QString& AStrona);
    TPPozycjaKsiegowania PozycjaKsiegowania(const QString& ATypDotyczy, int ADotyczy, const QString& AKlucze,
                                            int AKlas1, int AKlas2, int AKlas3, KvnCurrency AWsp,
                                            KvnCurrency AKwota, const QString& ASymbol, const QString& AOpis,
                                            const QDateTime& AData, KvnCurrency AWltKwota,
                                            const QString& AWltKraj, const QString& AStrona);
    TPPozycjaKsiegowania PozycjaKsiegowania(const QString& ATypDotyczy, int ADotyczy, KvnCurrency AWsp,
                                            KvnCurrency AKwota, const QString& ASymbol, const QString& AOpis,
                                            const QDateTime& AData, KvnCurrency AWltKwota,
                                            const QString& AWltKraj, const QString& AStrona);
    int SumaKlasyfikacji() const { return Klasyfikacja1 + 10 * Klasyfikacja2 + 100 * Klasyfikacja3; }
    // Empties the records and amounts; the account, template, symbol and description stay.
    void Wyczysc();
};

// A register definition of one year with its parameters and lines, as the posting reads it.
class TOpisDefDokksiegowego {
public:
    // The row of DefinicjeDokKsiegowych of the key and year; without one the defaults still hold.
    TOpisDefDokksiegowego(int AKlucz, int ARok, const QString& APodTypZewnetrzny);
    // The current row of a query over DefinicjeDokKsiegowych.
    TOpisDefDokksiegowego(const KvnRecordFields& AQuery, const QString& APodTypZewnetrzny);
    ~TOpisDefDokksiegowego();
    TOpisDefDokksiegowego(const TOpisDefDokksiegowego&) = delete;
    TOpisDefDokksiegowego& operator=(const TOpisDefDokksiegowego&) = delete;

    int Klucz = 0;
    int Rok = 0;
    int Zaklad = 0;
    int Podmiot = 0;
    int Automat = 0;
    int Lp = 0;
    QString Typ;
    QString Rodzaj;
    QString PodRodzaj;
    QString Nazwa;
    bool BezWyksiegowania = false;
    bool ZmianaZnaku = false;
    bool WgAnalityk = false;
    bool WgSzablonu = false;
    bool Waluta = false;
    QString DomyslneTypDotyczy;
    QString Klucze;
    QString TypDotyczy;
    int Dotyczy = 0;
    QString Szablon;
    QString Strona;
    QString Klucze_VAT;
    QString TypDotyczy_VAT;
    int Dotyczy_VAT = 0;
    bool Odejmowac_VAT = false;
    bool Czerwony_VAT = false;
    QString Klucze_DRK;
    QString TypDotyczy_DRK;
    int Dotyczy_DRK = 0;
    QString Klucze_URK;
    QString TypDotyczy_URK;
    int Dotyczy_URK = 0;
    int Klasyfikacja1 = 0;
    int Klasyfikacja2 = 0;
    int Klasyfikacja3 = 0;
    bool Wymagane1 = false;
    bool Wymagane2 = false;
    bool Wymagane3 = false;
    QString TypParagonu;
    QString PortParagonu;
    QString ParamParagonu;
    QString RozliczenieVAT;
    QString DomyslnaStawkaVAT;
    QString RodzajFaktury;
    int TerminPlatnosci = 0;
    QString TypPlatnosci;
    QString RodzajeCen;
    QString WartoscPZ;
    QString SymbolDowodu;
    QString KorektyNumeracja;
    QString KorektySymbol;
    bool BlokadaPoDrukowaniu = false;
    bool BlokadaPoprzedniegoKB = false;
    bool NumeracjaRoczna = false;
    bool NumeracjaKpKw = false;
    QString Zaliczki;
    bool Wielodostep = false;
    bool BlokadaBledowDekretacji = false;
    TKvnParamList Dane;
    std::vector<std::unique_ptr<TOpisPozDefDokksiegowego>> Skladniki;
    std::vector<std::unique_ptr<TDaneDoKsiegowania>> DoKsiegowania;

    // The first accumulator of the line, appended when there is none.
    TDaneDoKsiegowania& DaneDoKsiegowania(TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego);
    // Always a new accumulator of the whole definition, appended.
    TDaneDoKsiegowania& DaneDoKsiegowania(TOpisDefDokksiegowego& AOpisDefDokksiegowego);
    void WyczyscKsiegowania(bool Usuwanie);

    bool DotyczyRejestruVat() const;
    bool DotyczySprzedazy() const;
    bool DotyczyZakupu() const;

private:
    void Czytaj(const KvnRecordFields& AQuery);
    void CzytajPozycje(const QString& APodTypZewnetrzny);
};

// A posting automaton of one year with the definitions it runs, in their order.
class TOpisAutomatu {
public:
    TOpisAutomatu(int AKlucz, int ARok);
    ~TOpisAutomatu();
    TOpisAutomatu(const TOpisAutomatu&) = delete;
    TOpisAutomatu& operator=(const TOpisAutomatu&) = delete;

    int Klucz = 0;
    int Rok = 0;
    int Podmiot = 0;
    QString Nazwa;
    std::vector<std::unique_ptr<TOpisDefDokksiegowego>> Skladniki;
    std::vector<std::unique_ptr<TDaneDoKsiegowania>> DoKsiegowania;

    TDaneDoKsiegowania& DaneDoKsiegowania(TOpisDefDokksiegowego& AOpisDefDokksiegowego);
    TDaneDoKsiegowania& DaneDoKsiegowania(TOpisPozDefDokksiegowego& AOpisPozDefDokksiegowego);
    void WyczyscKsiegowania(bool Usuwanie);
};
