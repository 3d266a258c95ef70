#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class KvnDataSet;
class TKvnClientDataSet;
class TKvnOpenDataObject;
class TKvnSqlQuery;

// Lines "id=value" of a dictionary, looked up by the id's text.
class TListaSlownika {
public:
    void Clear();
    void Add(const QString& AId, const QString& AWartosc);
    // Empty for an id the list lacks.
    QString Value(const QString& AId) const { return m_wartosci.value(AId); }
    QString Value(int AId) const { return Value(QString::number(AId)); }
    const QStringList& Lines() const { return m_linie; }

private:
    QStringList m_linie;
    QHash<QString, QString> m_wartosci;
};

// The tables of the drug database (PHI_), loaded into the shared database from outside and only
// read here: the dictionaries, the ATC tree and the packages the look-up finds (WykazLekow) with
// what a prescription and the product description show of each, and the drug of the current
// package (PHI_Drugs). One instance per window.
class TdmPharmindex : public QObject {
    Q_OBJECT

public:
    // Needs the global session module.
    explicit TdmPharmindex(QObject* owner = nullptr);
    ~TdmPharmindex() override;

    TKvnClientDataSet* PHI_DiseasePayments() const { return m_payments; }
    TKvnClientDataSet* PHI_Prescriptions() const { return m_prescriptions; }
    TKvnClientDataSet* PHI_Diseases() const { return m_diseases; }
    TKvnClientDataSet* PHI_Atc() const { return m_atc; }
    TKvnClientDataSet* PHI_Drugs() const { return m_drugs; }
    TKvnClientDataSet* PHI_packagesafety() const { return m_safety; }
    TKvnClientDataSet* PHI_pregnancycategory() const { return m_pregnancy; }
    TKvnClientDataSet* PHI_drivingcategory() const { return m_driving; }
    TKvnClientDataSet* PHI_marketstatus() const { return m_market; }
    TKvnClientDataSet* PHI_drugformmarketstatus() const { return m_packageMarket; }
    TKvnClientDataSet* WykazLekow() const { return m_wykaz; }

    // Reads the dictionaries and opens PHI_Atc; once, before the first WykazLekow.
    void OdczytSlownikow();

    // The one package of that identifier.
    void WykazLekowOtworz(const QString& APackageId);
    // The packages of an equivalence group (the substitutes of a package).
    void WykazLekowOtworz(int ARownowazne);
    // The look-up's search by Status_produktu, Nazwa_produktu with TrybSzukania (0 product names,
    // 1 substances, 2 both), ATC_produktu (a code prefix), Refundowane, DlaSeniora and Ciaza.
    // Without any condition WykazLekow stays closed.
    void WykazLekowOtworz(TKvnOpenDataObject& AOpenDataObject);

    // The fields of a reimbursement-rows dataset, for its owner to create it with.
    static void PolaRefundacji(TKvnClientDataSet& ARefundacja);
    // The reimbursement rows of the current package (none when it is not reimbursed), the first
    // row current. The dataset must be open.
    void Refundacja(TKvnClientDataSet& ARefundacja);

    // Each ATC code with its path of names in the tree; a blank line between two codes.
    QString OpisATC(const QStringList& AKody) const;

    TListaSlownika FRefundacjaSkrot;
    TListaSlownika FRefundacjaPelna;
    TListaSlownika FWskazaniaTypuOpis;
    TListaSlownika FTypyRecept;
    TListaSlownika FCiazaOpis;
    TListaSlownika FPojazdy;
    TListaSlownika FDostepnosc;

private:
    void OtworzWykaz(const QStringList& warunki, const QVariantList& params);
    // The search's condition on the package's substances.
    QString WarunekSkladnikow(const QString& ATekst, QVariantList& AParams);
    void WykazLekowAfterScroll(KvnDataSet& d);
    void WykazLekowCalcFields(KvnDataSet& d);
    void ObliczWiersz(KvnDataSet& d);
    void WierszeRefundacji(TKvnClientDataSet& r);

    TKvnClientDataSet* m_payments = nullptr;
    TKvnClientDataSet* m_prescriptions = nullptr;
    TKvnClientDataSet* m_diseases = nullptr;
    TKvnClientDataSet* m_atc = nullptr;
    TKvnClientDataSet* m_drugs = nullptr;
    TKvnClientDataSet* m_safety = nullptr;
    TKvnClientDataSet* m_pregnancy = nullptr;
    TKvnClientDataSet* m_driving = nullptr;
    TKvnClientDataSet* m_market = nullptr;
    TKvnClientDataSet* m_packageMarket = nullptr;
    TKvnClientDataSet* m_wykaz = nullptr;
    // The ATC tree by code (name, parent), taken from PHI_Atc once it is open.
    struct WezelATC {
        QString nazwa;
        QString rodzic;
    };
    QHash<QString, WezelATC> m_drzewoATC;
    // The per-row look-ups of the calculated fields, prepared once for the module's life.
    std::unique_ptr<TKvnSqlQuery> m_skladniki;
    std::unique_ptr<TKvnSqlQuery> m_lekFirma;
    std::unique_ptr<TKvnSqlQuery> m_bezpieczenstwo;
    std::unique_ptr<TKvnSqlQuery> m_choroba;
    std::unique_ptr<TKvnSqlQuery> m_lekiSkladnikow;
};

// Runs the reads in one read-only transaction, or in the caller's open one: the per-row reads of
// calculated fields in transactions of their own would cost a commit apiece.
void WJednejTransakcji(const std::function<void()>& odczyt);

// The text without the HTML marks of the drug database: the XML entities decoded (an "&" left
// becomes "-", so "&#174;" becomes "-#174;"), the marks of superscripts and subscripts, closing and opening
// brackets removed.
QString UsunZnacznikiHTML(const QString& AText);
