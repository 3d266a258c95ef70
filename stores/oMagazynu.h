#pragma once

#include "framework/dataset/KvnOpenDataObject.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class KvnDataSet;
class TdmDataBase;
class TdmDokumentyMagazynowe;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;

// The store object: the working context of one store (which unit, material type, year, month and
// stock-document kind a window works on) owning the stores' three modules, and the editing that
// spans several of their datasets: a product card, a stock record with its product, the opening of
// a stock document.
class TobjMagazynu : public QObject, public TKvnOpenDataObject {
    Q_OBJECT

public:
    explicit TobjMagazynu(TdmDataBase* session = nullptr, QObject* parent = nullptr);
    ~TobjMagazynu() override;

    TdmDokumentyMagazynowe* dmDokumentyMagazynowe() const { return m_dokumenty; }
    TdmProduktyMagazynu* dmProduktyMagazynu() const { return m_produkty; }
    TdmStanyMagazynowe* dmStanyMagazynowe() const { return m_stany; }

    // Binds the financial context as the store object is made with one: the context's unit (else
    // the program's current one) selects the modules' store and the material type, and the
    // object's own store is then the context's unit (0 without one).
    void Utworz(TobjFinanse* AObj);

    TobjFinanse* objFinanse() const { return m_objFinanse; }
    // Takes the context's unit (else the program's current one) as the store and derives the
    // material type from the unit's group: "L" for the medical groups, the ward type for a ward
    // group G, "M" for the rest and without a unit.
    void SetobjFinanse(TobjFinanse* value);

    void SetTypMaterialu(const QString& value);
    void SetPrzych_rozch(const QString& value);
    void SetTyp_dokum(const QString& value);
    void SetPodTyp_dokum(const QString& value);
    // Another store is passed to the modules and its keeping by visit type read; the same store
    // changes nothing.
    void SetMagazyn(int value);
    void SetRok(int value);
    void SetMiesiac(int value);

    const QString& TypMaterialu() const { return m_typMaterialu; }
    // The first letter of the material type, "M" when there is none.
    QChar CTypMaterialu() const { return m_typMaterialu.isEmpty() ? QChar(u'M') : m_typMaterialu.at(0); }
    int Magazyn() const { return m_magazyn; }
    int Rok() const { return m_rok; }
    int Miesiac() const { return m_miesiac; }
    bool DoraviziWgTypuWizyty() const { return m_wgTypuWizyty; }

    // The material type of a unit of the group and unit type.
    static QString TypMaterialuZakladu(const QString& AGrupa, const QString& ATypOddzialu);
    // Another store has its group read and its material type taken; the year and month are set.
    void UstawDaneMagazynu(int AMagazyn, int ARok, int AMiesiac);
    // The month of the year is open for changes in the store's period.
    bool MagazynOtwarty() const;

    // A stock document (header or line), the stock record, or a part of the product card (product,
    // index entry, codes, formulary row) is being edited or inserted.
    bool DokumentMagazynuEdit() const;
    bool StanMagazynuEdit() const;
    bool ProduktMagazynuEdit() const;

    // --- Stock documents -------------------------------------------------------------------------
    void OtworzDokumentObrotu(int AKlucz);
    void ZamknijDokumentObrotu();

    // --- Stock records ---------------------------------------------------------------------------
    // The record with its monthly turnover and its product; nothing for a key of 0 or below.
    void OtworzStanMagazynu(int AStan);
    void ZamknijStanMagazynu();
    // Saves the record with its product, in the caller's transaction. A product and a record of
    // different bar codes are refused ("Niezgodność kodów kreskowych produktu i stanu"); a product
    // without a code takes the record's unless another product has it ("Podany kod kreskowy
    // dotyczy innego produktu").
    void ZapiszStanMagazynu();
    void AnulujStanMagazynu();
    // The record's own delete rules hold; nothing more here.
    void TestUsunieciaStanuMagazynu() {}
    void UsuniecieStanuMagazynu() {}

    // --- Products --------------------------------------------------------------------------------
    void OtworzProduktMagazynu(int AKlucz);
    // The product's stock in every unit and, for drugs, its codes and the store's formulary row.
    void DaneProduktuMagazynu(int AKlucz);
    // A new product on index entry AIndeks, or on a new entry of the store's material type when
    // AIndeks <= 0; with AOtworzDane its stock, codes and formulary row are opened too.
    void NowyProduktMagazynu(int AIndeks, bool AOtworzDane);
    // Empty product fields taken from a row of the drug base's product list, or of the drug
    // database browser (Odplatnosc, when given, replaces the product's).
    void OpiszProduktZBazyLekow(const KvnDataSet& ds);
    void OpiszProduktZPharmindex(const KvnDataSet& ds, const QString& Odplatnosc);
    // Saves index entry, product, formulary row and codes in this order, in the caller's
    // transaction, after filling the units one takes from the other.
    void ZapiszProduktMagazynu();
    void AnulujProduktMagazynu();
    // Refused with "Istnieją stany magazynowe produktu" while the product has stock records and,
    // for a drug, with "Produkt jest w receptariuszu innych jednostek" while another unit's
    // formulary holds it.
    void TestUsunieciaProduktuMagazynu();
    // Deletes the product's codes, the store's formulary row and the product (with its tariffs);
    // the index entry stays.
    void UsuniecieProduktuMagazynu();
    void WyczyscProduktMagazynu();
    // Moves the current product to index entry AIndeks, in the caller's transaction: the product,
    // its stock records and every line, turnover, stocktaking, order, prescription and compounding
    // row naming it take the new entry, closed periods too.
    void NowyIndeksProduktu(int AIndeks);

    // The look-ups of persons, firms and units the store's windows open; released with the object.
    QPointer<QWidget> skOsoby;
    QPointer<QWidget> skFirmy;
    QPointer<QWidget> skZaklady;

private:
    TdmDataBase& Session() const;

    TdmDataBase* m_session;
    TdmDokumentyMagazynowe* m_dokumenty;
    TdmProduktyMagazynu* m_produkty;
    TdmStanyMagazynowe* m_stany;
    TobjFinanse* m_objFinanse = nullptr;
    QString m_typMaterialu;
    int m_magazyn = 0;
    int m_rok = 0;
    int m_miesiac = 0;
    bool m_wgTypuWizyty = false;
};
