#pragma once

#include "pharmacy/ptmpZestawieniaMagazynu.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class TKvnDataSumDataSet;
class TKvnRadioGroup;
class TdmDokumentyMagazynowe;
class TdmStanyMagazynowe;

// The store's stock and turnover: the current stock ("BSM"), the stock on a day ("SND"), the
// turnover of a period without and with its document lines ("OBO", "OBD"), the withdrawals of a
// period by receiving unit ("RWJ") and the stock with the day's stocktaking ("INW"), over a store
// object of its own made on the context's financial context. A click on a
// product of a stock report hands its stock record to the caller's OK handler (FWMagazynie).
class TprnZestawieniaStanowTemplate : public TprnZestawieniaMagazynuTemplate {
    Q_OBJECT

public:
    explicit TprnZestawieniaStanowTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaStanowTemplate() override;

    void Install() override;
    void KvnTestForm() override;
    void UstawWarunkiRaportu() override;
    QString WzorzecRaportu(const QString& AKod) const override;
    // The tag of a clicked cell: the stock record's key first.
    void KlikniecieWRaporcie(const QString& ATag) override;

    void UstawDostawce(int AKlucz, const QString& ANazwa);
    void UstawZakladPrzyj(int AKlucz, const QString& ANazwa);

    TdmStanyMagazynowe* dmStany() const;
    TdmDokumentyMagazynowe* dmDokumenty() const;
    TKvnOpenDataObject& OpenDataObObrotow() { return FOpenDataObObrotow; }
    TKvnDataSumDataSet* RozchodyWgJednostek() const { return FRozchodyWgJednostek; }

    // The stock record clicked in a report.
    int FWMagazynie = 0;

    QWidget* tsStandard = nullptr;
    QComboBox* Grupa = nullptr;
    QLineEdit* Symbol = nullptr;
    TKvnRadioGroup* Stany = nullptr;
    TKvnRadioGroup* Wartosci = nullptr;
    QCheckBox* TestWaznosci = nullptr;
    QDateEdit* DataWaznosci = nullptr;
    QLabel* lDataNaDzien = nullptr;
    QDateEdit* DataNaDzien = nullptr;
    QLabel* lDataNaKoniec = nullptr;
    QDateEdit* DataNaKoniec = nullptr;
    QLabel* lDostawca = nullptr;
    QLineEdit* Dostawca = nullptr;
    QToolButton* btnDostawca = nullptr;
    QToolButton* btnBezDostawcy = nullptr;
    QCheckBox* Odchylenia = nullptr;
    QLabel* lWarunekObrotow = nullptr;
    QComboBox* WarunekObrotow = nullptr;
    TKvnRadioGroup* Inwentaryzacja = nullptr;
    QLabel* lZakladPrzyj = nullptr;
    QLineEdit* ZakladPrzyj = nullptr;
    QToolButton* btnZakladPrzyj = nullptr;
    QToolButton* btnBezZakladuPrzyj = nullptr;

private:
    void PrzedRaportem(const QString& AKod);
    void OtworzWykazStanow();
    void OtworzLinieOkresu(bool ARozchodyJednostek, int AZakladPrzyj);
    void PodajObrotyZLinii();
    void WypelnijRozchody();

    TKvnOpenDataObject FOpenDataObObrotow;
    TKvnDataSumDataSet* FRozchodyWgJednostek = nullptr;
    int FDostawca = 0;
    int FZakladPrzyj = 0;
};
