#pragma once

#include "helpers/expressions/WykazWyrazen.h"
#include "helpers/expressions/Wyrazenia.h"
#include "platform/core/KvnCurrency.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnOpenDataObject;
class TKvnSqlQuery;
class TPlanKont;

// Told the expression's name before each value that is computed (not when answered from the
// calculation's memo), so that a window can show progress.
using TKvnCalculateDescription = std::function<void(const QString& nazwa)>;

struct TOPisArgumentu {
    int argument = 0;
    int lp = 0;
    QString znak;
};
using TPOpisArgumentu = TOPisArgumentu*;

// One value of an expression computed for a period within the current calculation.
struct TWartoscZaOkres {
    QDate pocz;
    QDate kon;
    int OdMiesiaca = 0;
    int DoMiesiaca = 0;
    double wartosc = 0;
};

// The parsed form of one expression as the description cache keeps it.
struct TOpisWyrazenia : TWpisWykazu {
    int klucz = 0;
    QString operacja;
    QString ident;
    QString nazwa;
    double wspolczynnik = 0;
    int zaokraglenie = 0;
    QString klucze;
    QString TypDotyczy;
    int dotyczy = 0;
    QString szablon;
    QString strona;
    QString pocz_okresu;
    QString kon_okresu;
    QDate pocz;
    QDate kon;
    int odMiesiaca = 0;
    int doMiesiaca = 0;
    QString ewidencja;
    QString symbolKonta;
    QString opis;
    QString rejestry;
    QString rozl_vat;
    QString rodzaj_vat;
    QString wierszVat7;
    std::vector<std::unique_ptr<TOPisArgumentu>> argumenty;
    std::vector<TWartoscZaOkres> WartosciZaOkres;
    int licznik = 0;
    double wartosc = 0;
};
using TPOpisWyrazenia = TOpisWyrazenia*;

// VAT-register (and rent) sums of one month, as the register operations read them.
struct TDaneRejestrowWyrazenia : TWpisWykazu {
    int rok = 0;
    int miesiac = 0;
    QString rejestry;
    QString rozl_vat;
    QString rodzaj_vat;
    QString wierszVat7;
    int zatwierdzenie = 0;
    KvnCurrency brutto, netto, vat, netto_bv, netto_prop, netto_propA, netto_propB, netto_propC;
    KvnCurrency nettoA, nettoB, nettoC, nettoD, nettoE, nettoF, nettoG, nettoH, nettoZ, nettoX;
    KvnCurrency vatA, vatB, vatC, vatD, vatE, vatF, vatG, vatH;
    KvnCurrency vatOdl, vatOdlA, vatOdlB, vatOdlC, vatKsz;
};
using TPDaneRejestrowWyrazenia = TDaneRejestrowWyrazenia*;
using TPDaneFakturCzynszowych = TDaneRejestrowWyrazenia*;
using TPDaneNaliczenCzynszowych = TDaneRejestrowWyrazenia*;

// One account of an account set with its turnover.
struct TKontoWyrazen {
    QString Klucze;
    QString Symbol;
    QString TypDotyczy;
    int Dotyczy = 0;
    KvnCurrency Winien;
    KvnCurrency Ma;
};

// The accounts of one distinct question of the account operations, with the filter of the
// expression that asked last: questions differing only after the template's fixed part share it.
struct TKontaWyrazen : TWpisWykazu {
    int Obl_mp = 0;
    int Obl_mk = 0;
    QDate Obl_Poczatek;
    QDate Obl_koniec;
    QString Obl_szablon;
    QString Obl_poczSzabl;
    QString Obl_klucze;
    QString Obl_TypDotyczy;
    int Obl_Dotyczy = 0;
    int Zatwierdzenie = -1;
    bool Filtrowane = false;
    std::vector<TKontoWyrazen> Tabela;
    // The row passes the set's filter of the moment.
    bool Widoczne(const TKontoWyrazen& konto) const;
};

// A cached balance of one key path.
struct TDaneSaldaWyrazenia : TWpisWykazu {
    KvnCurrency wn;
    KvnCurrency ma;
    QString klucze;
    QString TypDotyczy;
    int Dotyczy = 0;
    int rok = 0;
    QDate dzien;
    int DoMiesiaca = 0;
    int zatwierdzenie = 0;
    QString opr;
};

// One value column of a report dataset made from an expression.
struct TOpisWyrazeniaRaportu {
    int klucz = 0;
    QString ident;
    QString nazwa;
    QString Mies_Pocz;
    QString Mies_Kon;
    QString UbRok;
    QString pole;
};

// The general ledger's accounting expressions of one year and entity: their definitions
// (Wyrazenia, Argumenty), the cache of their parsed descriptions, their values for a period and
// their descriptions for a user. The yearly data creates it, binds it and frees it; its caches
// live in the yearly data, so that everything working on one entity and year shares them.
class TdmWyrazenia : public QObject, public IWyrazenia {
    Q_OBJECT

public:
    TdmWyrazenia();
    ~TdmWyrazenia() override;
    TdmWyrazenia(const TdmWyrazenia&) = delete;
    TdmWyrazenia& operator=(const TdmWyrazenia&) = delete;

    // Setting it makes the module keep caches of its own instead of the yearly data's.
    bool WlasneWykazyDlaWyrazen = false;
    // The source of the VAT-register sums: 1 the register positions, otherwise the documents.
    int ObliczeniaVAT = 1;
    // Keeps BiezaceWyrazenie in step with the current row of Wyrazenia.
    bool ObslugaBiezacegoWyrazenia = false;

    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* dane) override;
    TRoczneDaneFinansowe* RoczneDaneFinansowe() const { return m_dane; }
    void WyczyscWyrazenia() override;
    void WyczyscWykazKontWyrazen() override;
    void WyczyscWykazSaldWyrazen() override;
    void WyczyscWykazRejestrowWyrazen() override;
    void WyczyscWykazFCZ() override;
    void WyczyscWykazNCZ() override;

    TPlanKont* PlanKont() const { return m_planKont; }
    int Rok() const { return m_rok; }
    int Podmiot() const { return m_podmiot; }
    int LicznikObliczen() const;
    void SetLicznikObliczen(int value);
    TWykazWyrazen* WykazWyrazen() const { return m_wykazWyrazen; }
    TWykazWyrazen* WykazKontWyrazen() const { return m_wykazKont; }
    TWykazWyrazen* WykazSaldWyrazen() const { return m_wykazSald; }
    TWykazWyrazen* WykazRejestrowWyrazen() const { return m_wykazRejestrow; }
    TWykazWyrazen* WykazFCZ() const { return m_wykazFCZ; }
    TWykazWyrazen* WykazNCZ() const { return m_wykazNCZ; }
    TPOpisWyrazenia BiezaceWyrazenie() const { return m_biezace; }

    TKvnClientDataSet* Wyrazenia() {
        Zbiory();
        return m_wyrazenia;
    }
    TKvnClientDataSet* Argumenty() {
        Zbiory();
        return m_argumenty;
    }
    TKvnClientDataSet* WyrazeniaDoOpisu() {
        Zbiory();
        return m_doOpisu;
    }

    // Editing the current expression.
    void WyrazeniaAppend();
    void WyrazeniaZapisz();
    void WyrazeniaAnuluj();
    void WyrazeniaUsun();
    void WyrazeniaWyczysc();
    void UsunSkladnikiWyrazenia();

    // Opening and searching.
    void WyrazeniaOtworz(int AKlucz);
    void WyrazeniaOtworzZaRok(int ARok);
    void WyrazeniaOtworz(const TKvnOpenDataObject& AOpenDataObject);
    void ArgumentyOtworz(int AArgument);
    void ArgumentyOtworzZaRok(int ARok);
    int WyszukajKluczWyrazenia(const QString& id, const QString& opr);

    // The description cache.
    TPOpisWyrazenia WyszukajWyrazenie(int klucz, KvnDataSet* AQuery = nullptr, bool AOdswiez = false);
    void UsunWyrazenieZWykazu(TPOpisWyrazenia ow);
    void OpiszWyrazenie(TOpisWyrazenia& ow, const KvnDataSet& ds);
    void PobierzArgumenty(TOpisWyrazenia& ow);

    // The arguments of the current row's description, kept in step with Argumenty.
    TPOpisArgumentu DolaczArgument(TPOpisWyrazenia ow, int arg, const QString& znak);
    void OdlaczArgument(TPOpisWyrazenia ow, int arg);
    void ZmianaZnakuArgumentu(TPOpisWyrazenia ow, TPOpisArgumentu oa);
    void ZamienArgumenty(TPOpisWyrazenia ow, TPOpisArgumentu oa1, TPOpisArgumentu oa2);

    // Operation classes.
    static bool WyrazenieDotyczyKonta(const QString& opr);
    static bool WyrazenieMaSkladniki(const QString& opr);
    static bool WyrazenieRejestrowe(const QString& opr);
    static bool WyrazenieCzynszoweFaktur(const QString& opr);
    static bool WyrazenieCzynszoweNaliczen(const QString& opr);

    // How deep expressions may be nested: each level is a call of the evaluator (and of the
    // description and filter walks), and the tables are the users' to fill, so a planted chain
    // must end in a message, not in a stack overflow. Real definitions nest a few dozen levels.
    static constexpr int NajwiekszeZagniezdzenie = 256;

    // Evaluation: pocz the first day, kon the day after the last; months 0 (opening) to 13
    // (closing); Zatwierdzenie 0 all documents, 1 approved, 2 not approved. The sums read from
    // the ledger are exact amounts; a value is rounded to the places its expression asks for, so
    // coefficients, quotients and shares keep more places than an amount has.
    // An expression nested deeper than NajwiekszeZagniezdzenie raises.
    double WartoscWyrazenia(int klucz, const QDate& pocz, const QDate& kon, int OdMiesiaca, int DoMiesiaca,
                            const QString& TypDotyczy, int dotyczy, int Zatwierdzenie,
                            const TKvnCalculateDescription& CalcDesc = {});
    void NoweObliczenia();
    void PobierzPoczatekOkresu(const QString& okres, QDate& poczatek, int& mp) const;
    void PobierzKoniecOkresu(const QString& okres, QDate& koniec, int& mk) const;

    // Value sources; what they give stays owned by the caches until the next calculation.
    TKontaWyrazen* PobierzKontaWyrazen(int mp, int mk, const QDate& poczatek, const QDate& koniec,
                                       const QString& szablon, const QString& klucze,
                                       const QString& TypDotyczy, int dotyczy, int Zatwierdzenie);
    static void SumaObrotowKontWyrazen(const TKontaWyrazen& konta, KvnCurrency& wn, KvnCurrency& ma);
    void SumaSaldKontWyrazen(const TKontaWyrazen& konta, KvnCurrency& wn, KvnCurrency& ma, int Zatwierdzenie,
                             const QString& opr, int DoMiesiaca, const QDate& dzien);
    void SaldoKontaWyrazenia(const QString& klucz, const QString& TypDotyczy, int dotyczy, const QDate& dzien,
                             int DoMiesiaca, KvnCurrency& wn, KvnCurrency& ma, const QString& opr,
                             int Zatwierdzenie);
    TPDaneRejestrowWyrazenia RejestrWyrazenia(int miesiac, const QString& rejestry, const QString& rozl_vat,
                                              const QString& rodzaj_vat, const QString& wierszVat7,
                                              int zatwierdzenie, const QString& opis = {});
    TPDaneFakturCzynszowych RejestrFCZ(int miesiac);
    TPDaneNaliczenCzynszowych RejestrNCZ(int miesiac);

    // Descriptions.
    QString OpisWyrazenia(const KvnDataSet& DataSet);
    QString OpisWyrazeniaFinansowego(int klucz, bool skrocone, bool ZNazwami);
    QString PobierzWykazWyrazen();
    void UtworzWyrazeniaRaportu(TKvnClientDataSet& ds, const QString& wykaz, bool ABezNazw);
    static void WyczyscWyrazeniaRaportu(TKvnClientDataSet& ds);

private:
    struct OwnLists;

    void Zbiory();
    void UtworzZbiory();
    void WyczyscWszystkie();
    void UstawZdarzenia();
    void PolaObliczane(KvnDataSet& d);
    void PrzedZapisem(KvnDataSet& d);
    void PrzedUsunieciem(KvnDataSet& d);
    bool FiltrKonta(int klucz, QStringList& sciezka);
    QString WarunekPodmiotu(const QString& alias) const;
    QString Slownik(const QString& sekcja, const QString& kod) const;
    void ZapiszArgument(TKvnClientDataSet& a);

    double Oblicz(TOpisWyrazenia& ow, const QDate& pocz, const QDate& kon, int OdMiesiaca, int DoMiesiaca,
                  const QString& TypDotyczy, int dotyczy, int Zatwierdzenie,
                  const TKvnCalculateDescription& CalcDesc);
    double Zastrzezona(const QString& opr, const QDate& pocz, const QDate& kon, int OdMiesiaca,
                       int DoMiesiaca, const QString& TypDotyczy, int dotyczy, int Zatwierdzenie,
                       const TKvnCalculateDescription& CalcDesc);
    void WypelnijRejestrVatPozycje(TDaneRejestrowWyrazenia& r, const QList<int>& definicje,
                                   const QStringList& rozliczenia, int zatwierdzenie);
    void WypelnijRejestrVatDokumenty(TDaneRejestrowWyrazenia& r, const QList<int>& definicje,
                                     const QStringList& rozliczenia, int zatwierdzenie);
    TDaneRejestrowWyrazenia* RejestrCzynszowy(TWykazWyrazen* wykaz, int miesiac, bool faktury);
    void OpisFinansowy(int klucz, int znakRodzica, bool skrocone, bool ZNazwami, QStringList& sciezka,
                       const QString& prefiks, const QString& znakGalezi, const QString& kontynuacja,
                       QStringList& linie, QString& wynik);

    TRoczneDaneFinansowe* m_dane = nullptr;
    TPlanKont* m_planKont = nullptr;
    int m_rok = 0;
    int m_podmiot = 0;
    int m_wlasnyLicznik = 0;
    QStringList m_zagniezdzenia;
    int m_glebokosc = 0;
    TWykazWyrazen* m_wykazWyrazen = nullptr;
    TWykazWyrazen* m_wykazKont = nullptr;
    TWykazWyrazen* m_wykazSald = nullptr;
    TWykazWyrazen* m_wykazRejestrow = nullptr;
    TWykazWyrazen* m_wykazFCZ = nullptr;
    TWykazWyrazen* m_wykazNCZ = nullptr;
    std::unique_ptr<OwnLists> m_own;
    TPOpisWyrazenia m_biezace = nullptr;

    TKvnClientDataSet* m_wyrazenia = nullptr;
    TKvnClientDataSet* m_argumenty = nullptr;
    TKvnClientDataSet* m_doOpisu = nullptr;
    TKvnDataSetProvider* m_prvWyrazenia = nullptr;
    TKvnDataSetProvider* m_prvArgumenty = nullptr;
    TKvnDataSetProvider* m_prvDoOpisu = nullptr;

    // The account filter of the list.
    bool m_filtrowanieDlaKonta = false;
    bool m_filtrowanieSzablonu = false;
    QString m_kluczeKonta;
    QString m_typDotyczyKonta;
    int m_dotyczyKonta = 0;
    QString m_symbolKonta;
};

// Makes the ledger's module the one every yearly data creates; called at a program's start and
// by the test suites that evaluate expressions.
void RejestrujModulWyrazen();
