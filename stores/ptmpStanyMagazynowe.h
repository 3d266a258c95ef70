#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QToolButton;
class TdmDokumentyMagazynowe;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjMagazynu;
class TskFirmy;
class TskZaklady;

// The store object the stock reports work over (the window makes none).
struct TKontekstRaportowMagazynu {
    static constexpr const char* Opis = "obiekt magazynu";
    TobjMagazynu* Magazyn = nullptr;
    // The parameter object is the store object.
    static TKontekstRaportowMagazynu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Raporty dla stanów magazynowych": the documents that moved a product or a stock record over a
// period ("WDP", "WDS") and its stock by batch on a day ("SPP", "SPS"), over the context's store
// object. The four reports share one open-data object in
// the state STANYPRODUKTYMAGAZYNU, read by the stock-document module's turnover list. The product
// reports of a store of unit group "T" cover every store; the stock-record reports their store.
class TprnStanyMagazynoweTemplate : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnStanyMagazynoweTemplate(QWidget* parent = nullptr);
    ~TprnStanyMagazynoweTemplate() override;

    void Install() override;
    // The SQL box is offered although a parameter object is given.
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    // The period and range texts of the current report.
    virtual void UstawWarunkiRaportu();

    TKvnOpenDataObject& Warunki() { return FWarunki; }
    TobjMagazynu* objMagazynu() const { return FobjMagazynu; }
    int Magazyn() const { return FMagazyn; }
    // The unit and the firm the document reports are narrowed to (0: none).
    void UstawZaklad(int AKlucz, const QString& ANazwa);
    void UstawFirme(int AKlucz, const QString& ANazwa);
    // The built-in layout of a report type; a descendant brings its own.
    virtual QString WzorzecRaportu(const QString& AKod) const;

    QComboBox* Typ_dokum = nullptr;
    QDateEdit* OkresOd = nullptr;
    QDateEdit* OkresDo = nullptr;
    QLineEdit* DotZakladu = nullptr;
    QToolButton* btnZaklad = nullptr;
    QToolButton* btnBezZakladu = nullptr;
    QLineEdit* DotFirmy = nullptr;
    QToolButton* btnFirma = nullptr;
    QToolButton* btnBezFirmy = nullptr;
    QDateEdit* StanNa = nullptr;

private:
    TKvnReport* Dodaj(const QString& kod, QWidget* strona);
    void PrzedRaportem(const QString& kod);
    void WybierzZaklad();
    void WybierzFirme();

    TobjMagazynu* FobjMagazynu = nullptr;
    TdmProduktyMagazynu* FdmProdukty = nullptr;
    TdmDokumentyMagazynowe* FdmDokumenty = nullptr;
    TdmStanyMagazynowe* FdmStany = nullptr;
    int FMagazyn = 0;
    int FZaklad = 0;
    int FFirma = 0;
    TKvnOpenDataObject FWarunki;
    QWidget* tsStandard = nullptr;
    QWidget* tsOgolne = nullptr;
    QPointer<TskZaklady> FskZaklady;
    QPointer<TskFirmy> FskFirmy;
};
