#pragma once

#include <QObject>
#include <QString>
#include <memory>

class TKvnClientDataSet;
class TKvnOpenDataObject;
class TKvnSqlQuery;

// The BAZYL medicine base (its three code lists KSBLOZ, BAZYL and MZREF in Bazyl_kody, told apart
// by TYP, with their producers) and the register of medicinal products (Produkty_lecznicze),
// loaded from outside and only read here. WykazLekow and ProdLecz are the results of the
// look-ups. One instance per window.
class TdmBazyLekow : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmBazyLekow(QObject* owner = nullptr);
    ~TdmBazyLekow() override;

    TKvnClientDataSet* Bazyl_kody() const { return m_kody; }
    TKvnClientDataSet* WykazLekow() const { return m_wykaz; }
    TKvnClientDataSet* Bazyl_producenci() const { return m_producenci; }
    TKvnClientDataSet* ProdLecz() const { return m_prodLecz; }

    // The look-up's search by RodzajBazy (0 KSBLOZ, 1 BAZYL, 2 MZREF, any other value every list)
    // and Nazwa_produktu (in the trade or the international name), in the order of "order";
    // without any condition WykazLekow stays closed.
    void WykazLekowOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The rows of one list whose product code or BLOZ7 code is the code.
    void WykazLekowOtworz(const QString& ATypKodu, const QString& AKod);
    // The register by Rodzaj_produktu ("P" when empty) and Nazwa_produktu (in the product's name,
    // the name in use or the active substances), in the order of "order".
    void WykazProdLecz(TKvnOpenDataObject& AOpenDataObject);

private:
    TKvnClientDataSet* m_kody = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    TKvnClientDataSet* m_producenci = nullptr;
    TKvnClientDataSet* m_prodLecz = nullptr;
    // The producer of a row, prepared once for the module's life.
    std::unique_ptr<TKvnSqlQuery> m_producent;
};
