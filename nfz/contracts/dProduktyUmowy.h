#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <map>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnOpenDataObject;

// The NFZ contract products: the products of a year (PRODUKTY_KONTRAKTU) in Produkty_kontraktu,
// the products of one contract annex summed over its months in OpisProduktowUmowy, their monthly
// rows (PRODUKTY_UMOWY) in ProduktyUmowy and the units carrying out a monthly row
// (KOMORKI_PRODUKTU) in KomorkiProduktu. A dataset whose custom state has "ROZLICZENIA" on in
// section "STAN" also shows the settlement state: what was carried out and settled in the month
// and from January on (TStanRozliczenia).
class TdmProduktyUmowy : public QObject {
    Q_OBJECT

public:
    explicit TdmProduktyUmowy(QObject* owner = nullptr);
    ~TdmProduktyUmowy() override;

    TKvnClientDataSet* Produkty_kontraktu() const { return m_produkty; }
    TKvnClientDataSet* OpisProduktowUmowy() const { return m_opis; }
    TKvnClientDataSet* ProduktyUmowy() const { return m_produktyUmowy; }
    TKvnClientDataSet* KomorkiProduktu() const { return m_komorki; }
    TKvnClientDataSet* Grupy_Limitowania() const { return m_grupy; }
    TKvnClientDataSet* SwiadczeniaProduktu() const { return m_swiadczeniaProduktu; }
    TKvnClientDataSet* SwiadczeniaZakladu() const { return m_swiadczeniaZakladu; }

    // --- Contract products -----------------------------------------------------------------
    // Every product, of that year when above 0, by code and distinguisher.
    void ProduktyKontraktuOtworz(int ARok);
    // By the object's "Aktywne" ("T" active or unmarked, "N" inactive), "Nazwa" and "Symbol"
    // (contained; "%" stands for any text), "Rok" (above 0) and "Order" (by code when empty).
    void ProduktyKontraktuOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The condition that a contract product of the alias is active (STATUS_AKT empty or "A"):
    // every list that offers only active products reads it here.
    static QString WarunekAktywnegoProduktu(const QString& AAlias);
    int KluczProdKontr() const { return m_kluczProdKontr; }
    // Opens the row of that key; 0 takes a new key from GET_UNIQUE_KEY_GEN and appends a row.
    void SetKluczProdKontr(int AKlucz);
    void ProdKontrZapisz();
    void ProdKontrAnuluj();
    void ProdKontrUsun();
    void ProdKontrWyczysc();
    // New contract products may be added.
    bool CanInsertProdukt = true;

    // --- Contract and monthly products -------------------------------------------------------
    void OpisProduktowUmowyOtworz(int AUmowa, int AAneks);
    void OpisProduktowUmowyWyczysc();
    void ProduktyUmowyOtworz(int AUmowa, int AAneks, int AProdukt, int AWyroznik);
    void ProduktyUmowyWyczysc();
    void PodlaczProduktyUmowyDoOpisu();
    int KluczProdUmowy() const { return m_kluczProdUmowy; }
    // As SetKluczProdKontr, with keys from DAJ_PRODUKTY_UMOWY.
    void SetKluczProdUmowy(int AKlucz);
    void KomorkiProduktuOtworz(int AProduktUmowy);
    void KomorkiProduktuWyczysc();
    void PodlaczKomorkiProduktu();
    // The cumulative figures of a month with nothing of its own still count up to the last month
    // with activity.
    bool WyliczNarastajaco = false;

    // Turns the settlement state of a dataset on or off (before it is opened).
    static void UstawStanRozliczenia(TKvnClientDataSet& ADataSet, bool AWlacz);

    // The settlement state of a product of a contract in a year.
    struct TStanRozliczenia {
        double WykonanieIlosc = 0, WykonaniePunkty = 0;
        double RozliczonoIlosc = 0, RozliczonoPunkty = 0;
        double WykonanieIloscNarastajaco = 0, WykonaniePunktyNarastajaco = 0;
        double RozliczonoIloscNarastajaco = 0, RozliczonoPunktyNarastajaco = 0;
        double IloscNarastajaco = 0;
    };
    // Month 0 the whole year; unit 0 every unit; ANarastajaco: the cumulative figures also for a
    // month with nothing of its own, up to the last month with activity.
    static TStanRozliczenia StanRozliczeniaOblicz(int AProdukt, int AUmowa, int AAneks, int ARok,
                                                  int AMiesiac, int AZaklad, bool ANarastajaco);

    // What every month of a product's year holds, read in one grouped statement: the state of any
    // month follows from it without another reading.
    struct TSumy {
        double Punkty = 0, Ilosc = 0;
    };
    struct TStanMiesiecy {
        // By the month of a service's end, of a settlement's month, of a monthly product.
        std::map<int, TSumy> Uslugi, Uproszczone, UproszczoneZRachunkiem, Rozliczenia, Zakontraktowano;
    };
    static TStanMiesiecy StanMiesiecyOblicz(int AProdukt, int AUmowa, int AAneks, int ARok, int AZaklad);
    static TStanRozliczenia StanRozliczenia(const TStanMiesiecy& AStan, int ARok, int AMiesiac,
                                            bool ANarastajaco);

private:
    void ProduktyUmowyOblicz(KvnDataSet& d);
    void KomorkiProduktuOblicz(KvnDataSet& d);
    void OpisProduktowUmowyOblicz(KvnDataSet& d);
    int RokUmowy(int AUmowa);
    // The months of a product read once while its datasets stay open.
    const TStanMiesiecy& StanMiesiecy(int AProdukt, int AUmowa, int AAneks, int ARok, int AZaklad);
    void ZapomnijStan() { m_stany.clear(); }

    TKvnClientDataSet* m_produkty = nullptr;
    TKvnClientDataSet* m_opis = nullptr;
    TKvnClientDataSet* m_produktyUmowy = nullptr;
    TKvnClientDataSet* m_komorki = nullptr;
    TKvnClientDataSet* m_grupy = nullptr;
    TKvnClientDataSet* m_swiadczeniaProduktu = nullptr;
    TKvnClientDataSet* m_swiadczeniaZakladu = nullptr;
    int m_kluczProdKontr = 0;
    int m_kluczProdUmowy = 0;
    std::map<std::array<int, 5>, TStanMiesiecy> m_stany;
    std::map<int, int> m_lataUmow;
};
