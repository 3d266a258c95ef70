#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

class KvnDataSource;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnDBAction;
class TKvnDBEdit;
class TKvnDBMemo;
class TKvnRegisterActions;
class TdmZlecenia;
class TobjDaneWizyty;
class TprnHistoriaChoroby;
class TskOsoby;
enum class KvnDataSetState;

// What an order window is opened on: the visit context whose orders module it works on (a stay, a
// clinic visit; with none the window keeps an orders module of its own), whether the order is only
// shown, and whether the order's printout is offered.
struct TKontekstZlecenia {
    static constexpr const char* Opis = "dane wizyty pacjenta zlecenia";
    TobjDaneWizyty* Wizyta = nullptr;
    bool Blokada = false;
    bool Drukuj = false;
    // The order windows' arguments: 0 only shown, 1 the printout offered; the parameter object
    // the visit context.
    static TKontekstZlecenia ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The edit window of one order (a row of Zlecenia of an orders module): the header with who
// ordered what for whom and when, the remarks page, saving, cancelling, deleting and the rules
// for closing. The order windows of the ward, the clinic and the referrals derive from it: they
// set FdmZlecenia (borrowed or their own) and open or append the order before its Install, and
// add their own pages and actions.
class TprnSzpitalnaHistoriaChoroby;

class TfrmZleceniaTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmZleceniaTemplate(QWidget* parent = nullptr);
    ~TfrmZleceniaTemplate() override;

    void Install() override;
    void CloseTest() override;
    void FormCleanup() override;
    void KvnTestForm() override;
    // The window's own rights, unless its visit object works in a workstation whose rights
    // PrawaWizyty names.
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;

    // The module holding the order. With AZewnetrzne the window borrows it; otherwise it owns it.
    void UstawZlecenia(TdmZlecenia* AZlecenia, bool AZewnetrzne);
    void UstawWlasneZlecenia(std::unique_ptr<TdmZlecenia> AZlecenia);
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia; }

    void actZamknijExecute();
    // The order done ('W') and saved in the caller's transaction; with AWykonanie it takes now as
    // its execution time.
    void ZamknijZlecenie(bool AWykonanie);
    // "Drukuj": the medical-history printout of this order in the context the window works in.
    void Drukuj();

    // --- Printing in a hospital context ---------------------------------------------------
    // The window works over a hospital stay, whose printout window prints the order.
    bool DrukSzpitalny() const;
    // The visit context the window was opened on; none for a window over its own module.
    TobjDaneWizyty* WizytaZlecenia() const { return Kontekst<TKontekstZlecenia>().Wizyta; }
    // The report codes the printout offers for the current order: its order sheet, a referral's
    // forms, an enteral order's feeding plan.
    QString KodyDrukuSzpitalnego() const;
    void DrukujWSzpitalu();
    QPointer<TprnSzpitalnaHistoriaChoroby> FprnSzpitalnaHistoriaChoroby;

    void Do_kogoLeftButtonClick();
    void Do_kogoRightButtonClick();

    bool FZleceniaZewnetrzne = false;
    KvnDataSetState FZleceniaState;
    bool FZamknieciePoAnulowaniu = false;

    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actDrukuj = nullptr;

    KvnDataSource* srcZlecenia = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsOpisZlecenia = nullptr;
    QWidget* tsUwagi = nullptr;
    TKvnDBEdit* NazwImieAdres = nullptr;
    TKvnDBEdit* OpisStanu = nullptr;
    TKvnDBEdit* Data = nullptr;
    TKvnDBEdit* zlc_zaklad = nullptr;
    TKvnDBEdit* zlc_osoba = nullptr;
    QLabel* lNa_kiedy = nullptr;
    TKvnDBEdit* Na_kiedy = nullptr;
    QLabel* lWyk_zaklad = nullptr;
    TKvnDBEdit* Wyk_zaklad = nullptr;
    QWidget* pDo_kogo = nullptr;
    QLabel* lDo_kogo = nullptr;
    TKvnDBEdit* Do_kogo = nullptr;
    QToolButton* btnDo_kogo = nullptr;
    QToolButton* btnDo_kogoCzysc = nullptr;
    TKvnDBMemo* Uwagi = nullptr;
    // The general page's form, where descendants add their rows.
    QWidget* OpisPanel = nullptr;
    // The popup menu of the order's commands.
    QMenu* mnZlecenie = nullptr;

    // The outpatient printout of this order, opened by "Drukuj" when the window's parameter object
    // is a clinic context (visit-data object of kind 'P'); false without that context.
    bool DrukujWPrzychodni();

protected:
    // At the first opening: the visit's orders module, borrowed, when the window was opened on a
    // visit (FobjDaneWizyty); otherwise a module of the window's own.
    void PodlaczZleceniaWizyty();
    // Hides the due date, the executing unit and its person, which the window does not show.
    void UkryjWykonanie();
    // A read-only field of the order in the parent, named as its field.
    TKvnDBEdit* PoleTylkoDoOdczytu(QWidget* AParent, const QString& APole);
    // Read-only fields of the order under their titles (UTF-8), one row of the form each.
    void WierszeTylkoDoOdczytu(QFormLayout& AForm, QWidget* AParent,
                               std::initializer_list<std::pair<const char*, const char*>> APola);
    // A "..." and an "x" button at the end of a row, choosing and clearing what the row shows; their
    // errors are reported.
    void PrzyciskiWyboru(QHBoxLayout* AWiersz, QToolButton*& AWybierz, QToolButton*& AWyczysc,
                         const std::function<void()>& AWybor, const std::function<void()>& ACzysc);
    // Adds a button of the side panel and an item of the order's menu for the action.
    void DodajPrzycisk(QAction* AAkcja, const QString& AMenu = {});
    // The person picked in the persons look-up among the staff of the executing unit, of the
    // medical-staff group when one is given; 0 when none was picked.
    int WybierzOsobeWykonujacego(const QString& AGrupa);
    // The rights' tab and "concerns" type of the workstation the visit object works in; false
    // keeps the window's own.
    virtual bool PrawaWizyty(const TobjDaneWizyty& AWizyta, QString& AZakladka, QString& ATypDotyczy) const;

    // The window's parameter object, when it is a visit's.
    TobjDaneWizyty* FobjDaneWizyty = nullptr;

private:
    void BudujOkno();
    void BudujAkcje();

    TdmZlecenia* FdmZlecenia = nullptr;
    std::unique_ptr<TdmZlecenia> m_wlasne;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    QPointer<TskOsoby> FskOsoby;
    QPointer<TprnHistoriaChoroby> FprnHistoriaChoroby;
};
