#pragma once

#include "pharmacy/ptmpZestawieniaMagazynu.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TdmProduktyMagazynu;
class TdmStanyMagazynowe;

// The store's products with their index entries ("WPR") and its current stock by unit ("BSM"),
// over a store object of its own made on the context's financial context.
// A click on a product of the listing hands its key to the caller's OK handler (FProdukt).
class TprnZestawieniaProduktowTemplate : public TprnZestawieniaMagazynuTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaProduktowTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaProduktowTemplate() override;

    void Install() override;
    void KvnTestForm() override;
    void UstawWarunkiRaportu() override;
    QString WzorzecRaportu(const QString& AKod) const override;
    // The tag of a clicked cell: the product key.
    void KlikniecieWRaporcie(const QString& ATag) override;

    void UstawDostawce(int AKlucz, const QString& ANazwa);
    void UstawJednostke(int AKlucz, const QString& ANazwa);

    TdmProduktyMagazynu* dmProdukty() const;
    TdmStanyMagazynowe* dmStany() const;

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

private:
    void PrzedRaportem(const QString& AKod);

    int FDostawca = 0;
    int FJednostka = 0;
};
