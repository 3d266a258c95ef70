#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class KvnDataSet;
class QStatusBar;
class XmlNode;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TobjMagazynu;
struct TZapytaniaProduktow;

// The stores' product catalogue: the material index (Indeks), the products on its entries
// (Produkty), a unit's formulary rows (ZakladyProduktow), the product codes (KodyProduktow) and the
// chemotherapy tariffs (TaryfyProduktow), with the product lists, the checks run before an entry
// or a product is saved and the dose and unit conversions typed into a product.
class TdmProduktyMagazynu : public QObject {
    Q_OBJECT

public:
    explicit TdmProduktyMagazynu(QObject* owner = nullptr);
    ~TdmProduktyMagazynu() override;

    // The store object owning the module, set by it.
    TobjMagazynu* objMagazynu = nullptr;
    // True only inside the chemotherapy import: the index data test and the product checks are
    // left out then.
    bool WCzasieImportu = false;

    // The working lists of the last chemotherapy import: one row per active substance group of
    // the dictionary (with the index entry made for it, 0 until then) and one per pack of the list.
    struct TGrupaSubstancji {
        int Grupa = 0;
        QString Nazwa;
        QString Jednostka;
        int Material = 0;
    };
    struct TLekChemii {
        int NFZ = 0;
        QString EAN, STATUS;
        int SYMBOL = 0;
        QString NAZWA;
        int GRUPA = 0;
        QString NAZWA_GRUPY, POSTAC, DAWKA, OPAKOWANIE, PODMIOT;
        double ILOSC = 0;
        QString JEDNOSTKA;
        double SZTUKI = 0;
    };
    std::vector<TGrupaSubstancji> GrupySubstancji;
    std::vector<TLekChemii> Chemia;

    const QString& TypMaterialu() const { return m_typMaterialu; }
    // Also written into the calculation state (CALCULATE/TYPMATERIALU) of the index, the product
    // and the product list, whose descriptions read it.
    void SetTypMaterialu(const QString& value);

    TKvnClientDataSet* Indeks() const { return m_indeks; }
    TKvnClientDataSet* Produkty() const { return m_produkty; }
    TKvnClientDataSet* ZakladyProduktow() const { return m_zakladyProduktow; }
    TKvnClientDataSet* KodyProduktow() const { return m_kodyProduktow; }
    TKvnClientDataSet* TaryfyProduktow() const { return m_taryfyProduktow; }
    // The product's chemotherapy tariffs by catalogue code and start, into TaryfyProduktow.
    void TaryfyProduktuOtworz(int AProdukt);
    TKvnClientDataSet* WykazProduktow() const { return m_wykaz; }

    // --- The four editable datasets: open, append, save (post and apply), cancel, delete, clear ---

    // Nothing when that entry is open already.
    void IndeksOtworz(int AKlucz);
    // Key AKlucz, or a new one from DAJ_INDEKS when <= 0; the entry's type is the module's.
    void IndeksAppend(int AKlucz);
    void IndeksZapisz();
    // A cancelled insert also closes the entry.
    void IndeksAnuluj();
    void IndeksUsun();
    void IndeksWyczysc();

    // The product, then its index entry.
    void ProduktOtworz(int AKlucz);
    // Key AKlucz, or a new one from DAJ_WMAGAZYNIE when <= 0; VAT "A", one record-keeping unit
    // per statistical unit.
    void ProduktyAppend(int AKlucz);
    void ProduktyZapisz();
    void ProduktyAnuluj();
    // Deletes the product with its tariffs.
    void ProduktyUsun();
    void ProduktyWyczysc();
    // Closes the product and its index entry.
    void ProduktZamknij();

    void ZakladyProduktowOtworz(int AProdukt, int AMagazyn);
    void ZakladyProduktowAppend(int AZaklad, int AProdukt);
    void ZakladyProduktowZapisz();
    void ZakladyProduktowAnuluj();
    void ZakladyProduktowUsun();
    void ZakladyProduktowWyczysc();

    void KodyProduktowOtworz(int AProdukt);
    // A new code row of the product; refused with "Pobrany kod jest już wykorzystany dla innego
    // produktu" when a row of that type and code is there already.
    void KodProduktuUtworz(const QString& ATyp, const QString& AKod, const QString& ABloz7, int AProdukt,
                           int ADostawca);
    void KodProduktuZapisz();
    void KodProduktuAnuluj();
    void KodProduktuUsun();
    void KodProduktuWyczysc();

    // --- Lists and checks --------------------------------------------------------------------------

    // The index list in Indeks, from the named values order, typ, grupa and Nazwa_indeksu; it
    // stays closed without a condition.
    void IndeksOtworz(TKvnOpenDataObject& AWarunki);
    // One product joined with its index entry.
    void WykazProduktowOtworz(int AKlucz);
    // Opens ADane, a dataset of the caller, on the product's own row of Produkty.
    static void ProduktOtworz(TKvnClientDataSet& ADane, int AKlucz);
    // The products with the bar code; a 14-character code beginning with "0" that finds none is
    // looked for again without the "0".
    void WykazProduktowOtworz(const QString& AKodKreskowy);
    // The filtered product list (order, typ, grupa, Nazwa_produktu, Symbol_produktu, Kod_kreskowy,
    // zaklad with WReceptariuszu and NiezeroweStany, RecepturaProduktu, indeks with DlaIndeksu,
    // Dostawca, Sql with SqlParams). The order is taken only as columns of the list with ASC or
    // DESC; a list with the caller's condition is read in a read-only transaction. It stays closed
    // without a condition.
    void WykazProduktowOtworz(TKvnOpenDataObject& AWarunki);
    // The look-up's list: products whose trade name or description holds the text (all with an
    // empty text), of the index when AIndeks is above 0 and ATylkoIndeks; with a unit and AStany
    // each row carries the unit's stock (STAN, and StanBiezacyZakladu of the stock not expired)
    // and its formulary minimum (Minimum).
    void WykazProduktowOtworz(const QString& ATekst, int AZaklad, bool AStany, int AIndeks,
                              bool ATylkoIndeks);

    // The index entry's data test when the entry is being edited, then the product checks when the
    // product is; raises the first failure. Product windows call it before their save.
    void TestProduktuIndeksu();

    // Brings the catalogue in line with the NFZ chemotherapy dictionary (ASlownik) and drug list
    // (APlik), each plain XML or a ZIP of one file: marks, unmarks and creates products, rebuilds
    // their tariffs and adds the missing drug units and the chemotherapy group to the system
    // dictionaries. Runs in the caller's transaction; raises on a wrong file before writing.
    // Progress goes to the status bar when one is given.
    void OdczytChemioterapii(const QString& ASlownik, const QString& APlik, QStatusBar* AStatusBar = nullptr);

private:
    void Utworz();
    void DopiszSlownikiChemii(const std::vector<std::pair<int, QString>>& AJednostki);
    void ProduktyChemii(QStatusBar* AStatusBar);
    void TaryfyChemii(const XmlNode& ALista, QStatusBar* AStatusBar);
    void IndeksPrzedZapisem(KvnDataSet& d);
    void ProduktPrzedZapisem(KvnDataSet& d);
    void NazwaIndeksuZmieniona();
    // The conversion of the field just changed, not entered again from the fields it writes.
    void PrzeliczDawke(const char* APole);
    void IloscWOpakZmieniana();
    void OtworzWykaz(const QStringList& AWarunki, const QVariantList& AParametry, const QString& APorzadek,
                     const QString& ADodatkowy = {}, const QVariantList& ADodatkowe = {});

    QString m_typMaterialu = QStringLiteral("M");
    bool m_przeliczanie = false;
    TKvnClientDataSet* m_indeks = nullptr;
    TKvnClientDataSet* m_produkty = nullptr;
    TKvnClientDataSet* m_zakladyProduktow = nullptr;
    TKvnClientDataSet* m_kodyProduktow = nullptr;
    TKvnClientDataSet* m_taryfyProduktow = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    std::unique_ptr<TZapytaniaProduktow> m_zapytania;
};
