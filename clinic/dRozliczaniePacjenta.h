#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>

class TKvnClientDataSet;
class TKvnFields;
class TKvnOpenDataObject;
class TKvnSqlQuery;

// Performed medical products (WYKONANIA_PROD_MED in WykonaniaProdMed): what a patient is sold as a
// whole under a price item, ordered in a stay ('Z'), settled in a later one ('W'), possibly tied to
// an invoice line and corrected; and their components (SKL_WYK_PROD_MED in SklWykProdMed), the
// procedures, services, visits, ward stays and drugs the product is made of. The calculated fields
// price both: the price item's kind says what the quantity is, its settlement mode whether the
// product is worth its price as a whole. The module raises nothing of its own: database errors
// reach the caller's transaction.
class TdmRozliczaniePacjenta : public QObject {
    Q_OBJECT

public:
    explicit TdmRozliczaniePacjenta(QObject* owner = nullptr);
    ~TdmRozliczaniePacjenta() override;

    TKvnClientDataSet* WykonaniaProdMed() const { return m_produkty; }
    TKvnClientDataSet* SklWykProdMed() const { return m_skladniki; }

    // When on, moving to another product opens its components.
    bool SynchronizacjaSkladnikow = false;
    // The order of the products' list (an ORDER BY list of alias WP).
    QString WykonaniaProdMedOrder = QStringLiteral("WP.Data");

    // By the object's conditions; with none the products stay closed.
    void WykonaniaProdMedOtworz(TKvnOpenDataObject& AOpenDataObject);
    // The products of a contract version and price item; AWar (a condition of alias WP written by
    // the caller's code, never by a user) is added by AND when given.
    void WykonaniaProdMedOtworz(int AUmowa, int AWersja, int ACena, const QString& AWar);
    void SklWykProdMedOtworz(int AWykProdMed);

    void NoweWykonaniaProdMed();
    void WykonaniaProdMedZapisz();
    void WykonaniaProdMedAnuluj();
    void WykonaniaProdMedUsun();
    void WykonaniaProdMedWyczysc();
    // An ordered product becomes settled in that stay on that day; any other is left alone.
    void ZamkniecieWykProdMed(int APobyt, const QDateTime& AData);
    // A settled correction of the current product with copies of its components, marked 'K'; tied
    // to the correcting invoice when one is given.
    void KorektaWykProdMed(int APobyt, const QDateTime& AData, int AFakturaKor);

    void NowySklWykProdMed();
    void SklWykProdMedZapisz();
    void SklWykProdMedAnuluj();
    void SklWykProdMedUsun();
    void SklWykProdMedWyczysc();

private:
    struct Zapytania;

    void OtworzProdukty(const QStringList& warunki, const QVariantList& params);
    void ObliczProdukt(TKvnFields& f);
    void ObliczSkladnik(TKvnFields& f);

    TKvnClientDataSet* m_produkty = nullptr;
    TKvnClientDataSet* m_skladniki = nullptr;
    // The look-ups of the calculated fields, each prepared once for the module's life.
    std::unique_ptr<Zapytania> m_q;
};
