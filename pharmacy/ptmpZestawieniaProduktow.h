#pragma once

#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/KontekstyApteczki.h"
#include "reports/tmpKvnPrintoutForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TskFirmy;
class TskZaklady;

// The store's products with their index entries ("WPR") and its current stock by unit ("BSM"),
// over a store object of its own made on the context's financial context.
// A click on a product of the listing hands its key to the caller's OK handler (FProdukt).
class TprnZestawieniaProduktowTemplate : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZestawieniaProduktowTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaProduktowTemplate() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    // The condition texts printed on the reports.
    virtual void UstawWarunkiRaportu();
    // The built-in layout of a report type.
    virtual QString WzorzecRaportu(const QString& AKod) const;
    // What a click on a cell does with its tag (the product key).
    void KlikniecieWRaporcie(const QString& ATag);

    void UstawDostawce(int AKlucz, const QString& ANazwa);
    void UstawJednostke(int AKlucz, const QString& ANazwa);

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TdmProduktyMagazynu* dmProdukty() const;
    TdmStanyMagazynowe* dmStany() const;
    TKvnOpenDataObject& Warunki() { return FWarunki; }
    int Magazyn() const { return FMagazyn; }

    // The product clicked in the listing.
    int FProdukt = 0;

    QWidget* tsStandard = nullptr;
    QComboBox* Grupa = nullptr;
    QCheckBox* WReceptariuszu = nullptr;
    QLabel* lDostawca = nullptr;
    QLineEdit* Dostawca = nullptr;
    QToolButton* btnDostawca = nullptr;
    QToolButton* btnBezDostawcy = nullptr;
    QCheckBox* TestWaznosci = nullptr;
    QDateEdit* DataWaznosci = nullptr;
    QLabel* lJednostka = nullptr;
    QLineEdit* Jednostka = nullptr;
    QToolButton* btnJednostka = nullptr;
    QToolButton* btnBezJednostki = nullptr;
    QLabel* lSeria = nullptr;
    QLineEdit* Seria = nullptr;

protected:
    // Report-specific conditions a descendant adds before the list opens.
    virtual void UstawWarunkiWykazu() {}
    // The name of the financial context's unit.
    QString NazwaJednostkiKontekstu() const;

private:
    void PrzedRaportem(const QString& AKod);
    void WybierzDostawce();
    void WybierzJednostke();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TKvnOpenDataObject FWarunki;
    int FMagazyn = 0;
    int FDostawca = 0;
    int FJednostka = 0;
    QPointer<TskFirmy> FskFirmy;
    QPointer<TskZaklady> FskZaklady;
};
