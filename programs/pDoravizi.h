#pragma once

#include "programs/tmpProgramSzpitala.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QPushButton;
class TKvnAction;
class TfrmInwentaryzacja;
class TfrmProduktyFarmakologiczne;
class TfrmPrzeszacowaniaApteki;
class TfrmPrzychodyApteczki;
class TfrmRozchodyApteczki;
class TfrmZamowieniaApteczki;
class TfrmStanyMagazynu;
class TfrmDefinicjeDokAptecznych;
class TprnZestawieniaDokumentowApteczne;
class TprnZestawieniaProduktowApteczne;
class TprnZestawieniaStanowApteczne;
class TobjFinanse;

// The main window of Doravizi, the ward pharmacy. After the common login it makes the finance
// context and offers, one menu per kind of unit, the stores the user may open; choosing one sets
// the context's unit, the program's current unit and the store's rights, after which the stock
// window and the formulary open docked. Closing, logging out and choosing another store wait for
// the edits to end.
class TprgDoravizi : public TprgSzpitalaTemplate {
    Q_OBJECT

public:
    explicit TprgDoravizi(const QStringList& arguments, QWidget* parent = nullptr);
    ~TprgDoravizi() override;

    // The template's login, then the finance context and the store menus.
    void actLoginExecute() override;
    // The store of the item's unit: the windows opened from here close first.
    void WybierzApteczke(int AZaklad);
    void TestujStany() override;
    void Wylogowanie() override;

    TobjFinanse* objFinanse() const { return FobjFinanse.get(); }

    void actStanyMagazynoweExecute();
    void actProduktyFarmakologiczneExecute();
    void actDefinicjeDekretacjiExecute();
    void actDekretacjaDokumentowExecute();
    void actZamkniecieMiesiacaExecute();
    void actZestawieniaDokumentowExecute();
    void actZestawieniaProduktowExecute();
    void actZestawieniaStanowExecute();

    // --- Stocktaking ---------------------------------------------------------------------------
    void actInwentaryzacjaExecute();
    // Opens a stock document the stocktaking window asks for: its direction ("+" a receipt, else
    // an issue), key, year and month. The receipts and issues windows take it from here.
    std::function<void(const QString& AKierunek, int AKlucz, int ARok, int AMiesiac)> OtworzDokumentRoznic;
    QPointer<TfrmInwentaryzacja> FInwentaryzacja;

    // --- Orders to the hospital pharmacy -------------------------------------------------------
    void actZamowieniaZAptekiExecute();
    QPointer<TfrmZamowieniaApteczki> FZamowieniaApteczki;

    // One kind of unit with a store menu.
    struct TRodzajApteczki {
        QString grupa;
        QString zakladka;
        QString nazwa;
        QMenu* menu = nullptr;  // the main menu's group item
        QMenu* popup = nullptr; // the item of the "Doravizi" button's popup
    };
    const std::vector<TRodzajApteczki>& Rodzaje() const { return FRodzaje; }

    // --- Actions -------------------------------------------------------------------------------

    TKvnAction* actDoravizi = nullptr;
    TKvnAction* actStanyMagazynowe = nullptr;
    TKvnAction* actPrzychody = nullptr;
    TKvnAction* actRozchody = nullptr;
    TKvnAction* actPrzeszacowania = nullptr;
    TKvnAction* actInwentaryzacja = nullptr;
    TKvnAction* actZamowieniaZApteki = nullptr;
    TKvnAction* actZestawieniaStanow = nullptr;
    TKvnAction* actZestawieniaDokumentow = nullptr;
    TKvnAction* actZestawieniaProduktow = nullptr;
    TKvnAction* actProduktyFarmakologiczne = nullptr;
    TKvnAction* actSlownikiApteczne = nullptr;
    TKvnAction* actDefinicjeDekretacji = nullptr;
    TKvnAction* actDekretacjaDokumentow = nullptr;
    TKvnAction* actZamkniecieMiesiaca = nullptr;
    TKvnAction* actNaprawaDanych = nullptr;
    TKvnAction* actNMVS = nullptr;

    // --- Windows -------------------------------------------------------------------------------

    QPointer<TfrmProduktyFarmakologiczne> FProduktyFarmakologiczne;
    QPointer<TprnZestawieniaDokumentowApteczne> FZestawieniaDokumentow;
    QPointer<TprnZestawieniaProduktowApteczne> FZestawieniaProduktow;
    QPointer<TprnZestawieniaStanowApteczne> FZestawieniaStanow;
    // Opens a stock document clicked in a summary (direction, type, subtype, year, month, key) in
    // the window of its kind; given by whoever builds the document windows.
    std::function<void(const QString&, const QString&, const QString&, int, int, int)>
        OtworzDokumentMagazynowy;
    QPointer<TfrmStanyMagazynu> FStanyMagazynu;
    QPointer<TfrmDefinicjeDokAptecznych> FDefinicjeDokAptecznych;
    QPointer<TfrmPrzychodyApteczki> FPrzychody;
    QPointer<TfrmRozchodyApteczki> FRozchody;
    QPointer<TfrmPrzeszacowaniaApteki> FPrzeszacowania;

    QMenu* mnApteczki = nullptr;
    QMenu* pmApteczki = nullptr;
    QMenu* mnSlowniki = nullptr;
    QMenu* mnSystem = nullptr;
    QMenu* mnDrukowanie = nullptr;
    QPushButton* btnDoravizi = nullptr;
    QWidget* cpZamowienia = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujAkcje();
    void BudujMenu();
    void BudujPanele();
    void StanyApteczki(int AZaklad);
    void ZwolnijOkna();
    // Shows the window's dock page, or gives the floating window the focus.
    void NaWierzch(QWidget* AOkno);
    // Opens the stock-document window docked, or shows it.
    template <class F> void OtworzDokumenty(QPointer<F>& AOkno);
    // The stock document in the window of its direction ("+" receipts, "-" issues, "/"
    // revaluations), opened or brought to the front, on the document's register and period.
    void PokazDokumentMagazynowy(const QString& AKierunek, const QString& ATyp, const QString& APodtyp,
                                 int ARok, int AMiesiac, int AKlucz);

    std::unique_ptr<TobjFinanse> FobjFinanse;
    std::vector<TRodzajApteczki> FRodzaje;
};
