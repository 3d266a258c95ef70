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
class TKvnDataSumDataSet;
class TKvnRadioGroup;
class TdmDokumentyMagazynowe;
class TdmStanyMagazynowe;
class TobjFinanse;
class TobjMagazynu;
class TskFirmy;
class TskZaklady;

// The store's stock and turnover: the current stock ("BSM"), the stock on a day ("SND"), the
// turnover of a period without and with its document lines ("OBO", "OBD"), the withdrawals of a
// period by receiving unit ("RWJ") and the stock with the day's stocktaking ("INW"), over a store
// object of its own made on the context's financial context. A click on a
// product of a stock report hands its stock record to the caller's OK handler (FWMagazynie).
class TprnZestawieniaStanowTemplate : public TkvnPrintoutForm {
    Q_OBJECT

public:
    explicit TprnZestawieniaStanowTemplate(QWidget* parent = nullptr);
    ~TprnZestawieniaStanowTemplate() override;

    void Install() override;
    bool SqlAllowed(int) override { return true; }
    void KvnTestForm() override;
    // The condition texts printed on the reports.
    virtual void UstawWarunkiRaportu();
    // The built-in layout of a report type.
    virtual QString WzorzecRaportu(const QString& AKod) const;
    // What a click on a cell does with its tag (the stock record's key first).
    void KlikniecieWRaporcie(const QString& ATag);

    void UstawDostawce(int AKlucz, const QString& ANazwa);
    void UstawZakladPrzyj(int AKlucz, const QString& ANazwa);

    TobjMagazynu* objMagazynu() const { return FobjMagazynu.get(); }
    TdmStanyMagazynowe* dmStany() const;
    TdmDokumentyMagazynowe* dmDokumenty() const;
    TKvnOpenDataObject& Warunki() { return FWarunki; }
    TKvnOpenDataObject& OpenDataObObrotow() { return FOpenDataObObrotow; }
    TKvnDataSumDataSet* RozchodyWgJednostek() const { return FRozchodyWgJednostek; }
    int Magazyn() const { return FMagazyn; }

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

protected:
    // Report-specific conditions a descendant adds before the lists open.
    virtual void UstawWarunkiWykazu() {}
    // The name of the financial context's unit.
    QString NazwaJednostkiKontekstu() const;

private:
    void PrzedRaportem(const QString& AKod);
    void OtworzWykazStanow();
    void OtworzLinieOkresu(bool ARozchodyJednostek, int AZakladPrzyj);
    void PodajObrotyZLinii();
    void WypelnijRozchody();
    void WybierzDostawce();
    void WybierzZakladPrzyj();

    TobjFinanse* FobjFinanse = nullptr;
    std::unique_ptr<TobjMagazynu> FobjMagazynu;
    TKvnOpenDataObject FWarunki;
    TKvnOpenDataObject FOpenDataObObrotow;
    TKvnDataSumDataSet* FRozchodyWgJednostek = nullptr;
    int FMagazyn = 0;
    int FDostawca = 0;
    int FZakladPrzyj = 0;
    QPointer<TskFirmy> FskFirmy;
    QPointer<TskZaklady> FskZaklady;
};
