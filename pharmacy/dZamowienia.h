#pragma once

#include "pharmacy/ModulApteczki.h"

#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class KvnDataSource;
class TKvnClientDataSet;
class TKvnMemoRecordDataSet;
class TKvnOpenDataObject;

// The orders of a ward pharmacy (the ordering store) to the hospital pharmacy or a firm: a header
// with the addressee, ordering person, optional patient and remarks, lines of products in
// evidence units and packages with prices and an estimated value that the header sums. An order
// is executed once a stock document names it in ZAMOWIENIE. The owner sets the store object and
// the order year and runs the writing operations in its transaction (each runs in one of its own
// without it).
class TdmZamowienia : public TdmModulApteczki {
    Q_OBJECT

public:
    explicit TdmZamowienia(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TdmZamowienia() override;

    // The year of new orders.
    int FRok = 0;
    // The default executor: the one active hospital pharmacy (group "T" with its own module), 0
    // when there is none or more than one.
    int FApteka = 0;

    TKvnClientDataSet* Zamowienia() const { return m_zamowienia; }
    TKvnClientDataSet* WykazZamowien() const { return m_wykaz; }
    TKvnClientDataSet* PozycjaZamowienia() const { return m_pozycje; }
    TKvnMemoRecordDataSet* ZamowieniaMemo() const { return m_memo; }
    KvnDataSource* srcZamowienia() const { return m_srcZamowienia; }
    // The first stock document (by key) that carried out an order; none before one did.
    struct TDokumentRealizacji {
        int Klucz = 0;
        int Rok = 0;
        int Miesiac = 0;
    };
    std::optional<TDokumentRealizacji> DokumentRealizacji(int AZamowienie);

    void ZamowieniaOtworz(int AKlucz);
    void ZamowieniaZamknij();
    // A new order of the store and year: next number of the series, dated today within the year,
    // the default executor and the logged-in person as orderer.
    void ZamowieniaAppend(int AKlucz);
    // Posts and applies the header; a new one takes the next number of its series unless a higher
    // one was typed.
    void ZamowieniaZapisz();
    void ZamowieniaAnuluj();
    void ZamowieniaUsun();
    void PozycjaZamowieniaAppend(int ALp);
    void PozycjaZamowieniaZapisz();
    void PozycjaZamowieniaAnuluj();
    void PozycjaZamowieniaUsun();
    // The list by WykazZamowienOrder, WykazZamowienRok, WykazZamowienWykonawca,
    // WykazZamowienZleceniodawca and WykazZamowienWarunki (1 waiting, 2 executed); closed
    // without a condition.
    void WykazZamowienOtworz(TKvnOpenDataObject& AOpenDataObject);

    // A new line of the product: "Wybrany produkt już jest w zamówieniu" when a loaded line has it.
    void DodajProdukt(int AProdukt, int AMaterial, const QString& ANazwa, const QString& AOpis,
                      const QString& AProducent);
    // Fills the line being edited from the product: packages AIlosc (else the formulary's batch
    // for an order without a patient, else 1), the price of the store's usable stock at the order
    // date, else of the executor's.
    void WypelnijPozycje(int AProdukt, int AMaterial, double AIlosc, const QString& AProducent,
                         const QString& AOpis, const QString& ANazwa);
    // The same with the price already known (0 for none).
    void WypelnijPozycje(int AProdukt, int AMaterial, double AIlosc, const QString& AProducent,
                         const QString& AOpis, const QString& ANazwa, double ACena);
    // The usable stock of every product of the unit at the day as StanProduktuNaDzien gives it for
    // one: quantity and value by product.
    static std::map<int, std::pair<double, double>> StanyProduktowNaDzien(int AZaklad, const QDate& ADzien);
    // The order filled from the store's formulary minimums, products by trade name: a line for
    // each product whose stock is below its minimum, in packages covering the deficit, at least the
    // formulary's batch. Every line is checked; a failure stops the whole fill. Gives the lines
    // made ("Brak danych" raised when none).
    int ZamowienieAutomatyczne();

    bool JestZamowienie() const;
    bool Zrealizowane() const;
    bool EdycjaZamowienia() const;
    bool EdycjaPozycji() const;

private:
    void UstawZdarzenia();
    qint64 NajwyzszyNumer(int AMagazyn, int ARok);
    void ZmienWartoscZamowienia(double AZmiana);

    TKvnClientDataSet* m_zamowienia = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_pozycje = nullptr;
    TKvnMemoRecordDataSet* m_memo = nullptr;
    KvnDataSource* m_srcZamowienia = nullptr;
    // Line keys drawn ahead in one step for a fill of many lines.
    int m_kluczeOd = 0;
    int m_kluczeDo = -1;
    double FWartoscPozZamowienia = 0;
    bool m_wyliczanieWartosci = false;
    bool m_wyliczanieOpakowan = false;
};
