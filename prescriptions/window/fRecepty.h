#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSet;
class TKvnClientDataSet;
class KvnDataSource;
class QLabel;
class QTabWidget;
class TKvnAction;
class TKvnCheckBox;
class TKvnControl;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBButtonedEdit;
class TKvnDBCheckBox;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDate;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TKvnRegisterActions;
class TP1PodgladDokumentu;
class TdmE_recepta;
class TdmPacjenci;
class TdmRecepty;
class TskBazaLekow;
class TskMZRefundacja;
class TskPharmindex;
class TskProdukty;
class TskProduktyLecznicze;

// What the prescriptions window is opened on: the unit's kind ("G", "O", "Z", "I"; its first
// letter counts), key and name, the visit context (the stay object) and the prescriptions module
// it holds.
struct TKontekstRecept {
    static constexpr const char* Opis = "jednostka, dane wizyty pacjenta i moduł recept";
    QString RodzajJednostki;
    int Zaklad = 0;
    QString NazwaZakladu;
    TKvnOpenDataObject* Wizyta = nullptr;
    TdmRecepty* Recepty = nullptr;
    // Arguments 0 the unit's kind (a character or a text), 1 its key, 2 its name; the parameter
    // object the visit context holding the module "dmRecepty".
    static TKontekstRecept ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Recepty": the prescriptions of the current patient in the ward, admission-room, clinic or
// procedure-room context, their positions and their e-prescriptions in P1. The window borrows the
// prescription module of its context and owns its e-prescription module.
// The P1 actions check and ask first, then the e-prescription module records the intent, calls P1
// outside any transaction and records the outcome in transactions of its own; while it works the
// window is busy: every action waits, the window keeps painting.
class TfrmRecepty : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmRecepty(QWidget* parent = nullptr);
    // Leaves the filter in the context for the next opening.
    ~TfrmRecepty() override;

    void Install() override;
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void KvnTestForm() override;

    // Re-opens the patient's prescriptions by the filter of the context, on the last one.
    void WarunkiReceptClick();

    // The checks of a position before it is sent; raises the first one failing. Public for the
    // window's callers and tests: nothing is written.
    static void SprawdzPozycje(const KvnDataSet& ANaglowek, const KvnDataSet& APozycja);

    TdmRecepty* dmRecepty() const { return FdmRecepty; }
    // The position (put into edit) made the compounded drug of the recipe: the product's columns
    // cleared, the psychotropic ones from the last active substance of the ingredients.
    static void PozycjaZReceptury(KvnDataSet& APozycja, const QString& ANazwa, const QString& AReceptura);
    // The scratch dataset the copies collect positions in.
    TKvnClientDataSet* KopiaRecepty() const { return m_kopia.get(); }
    // The medicine sources in the order of their actions: the unit's formulary, BAZYL, the
    // reimbursement list, Pharmindex, the register of medicinal products.
    enum Zrodlo { zrReceptariusz, zrBazyl, zrRefundacja, zrPharmindex, zrRejestr };
    // The current position (in edit) filled from the row chosen in a source's look-up; with a
    // target, that dataset's row instead.
    void WypelnijZeZrodla(int AZrodlo, KvnDataSet& AWiersz, KvnDataSet* ACel = nullptr);
    TdmE_recepta* dmE_recepta() const { return FdmE_recepta.get(); }
    // The wait between a send P1 took for processing and the one asking for its result.
    int CzasOczekiwaniaMs = 5000;
    // The browser view's private folder (empty until the first showing).
    QString FolderPodgladu() const;

    TKvnDBAction* actNowaRecepta = nullptr;
    TKvnDBAction* actNowaRpw = nullptr;
    TKvnAction* actReceptaZeZlecen = nullptr;
    TKvnDBAction* actZapiszRecepte = nullptr;
    TKvnAction* actAnulujRecepte = nullptr;
    TKvnDBAction* actUsunRecepte = nullptr;
    TKvnAction* actNowaPozycja = nullptr;
    TKvnDBAction* actZapiszPozycje = nullptr;
    TKvnAction* actAnulujPozycje = nullptr;
    TKvnDBAction* actUsunPozycje = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnAction* actOdznaczPozycje = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;
    TKvnCustomAction* actNaglowekEditable = nullptr;
    TKvnCustomAction* actPozycjaEditable = nullptr;
    TKvnCustomAction* actDataRealizacji = nullptr;
    TKvnAction* actZReceptariusza = nullptr;
    TKvnAction* actZBazyLekow = nullptr;
    TKvnAction* actMZRefundacja = nullptr;
    TKvnAction* actPharmindex = nullptr;
    TKvnAction* actProdLecz = nullptr;
    TKvnAction* actNZReceptariusza = nullptr;
    TKvnAction* actNZBazyLekow = nullptr;
    TKvnAction* actNMZRefundacja = nullptr;
    TKvnAction* actNPharmindex = nullptr;
    TKvnAction* actNProdLecz = nullptr;
    TKvnAction* actNReceptura = nullptr;
    TKvnAction* actReceptura = nullptr;
    TKvnAction* actOpisPharmindex = nullptr;

    TKvnDBAction* actKopiujRecepte = nullptr;
    TKvnDBAction* actKopiujRecepte30 = nullptr;
    TKvnDBAction* actKopiujRecepte60 = nullptr;
    TKvnDBAction* actKopiujPozycje = nullptr;
    TKvnDBAction* actKopiujDoNowej = nullptr;
    TKvnDBAction* actKopiujZamowienie = nullptr;

    TKvnAction* actP1_wyslanieRecepty = nullptr;
    TKvnAction* actP1_ponowneWyslanie = nullptr;
    TKvnAction* actP1_OdczytPoBledzie = nullptr;
    TKvnAction* actP1_odczytStatusow = nullptr;
    TKvnAction* actAnulowanieRecepty = nullptr;
    TKvnAction* actP1_PokazProg = nullptr;
    TKvnAction* actP1_PokazPrzegladarka = nullptr;
    TKvnAction* actP1_Zapisz = nullptr;
    TKvnAction* actP1_RZapisz = nullptr;
    TKvnAction* actP1_PinDoSMS = nullptr;
    TKvnAction* actP1_Historia = nullptr;

    TKvnRadioGroup* WarunkiRecept = nullptr;
    TKvnDate* Rec_dt_od = nullptr;
    TKvnDate* Rec_dt_do = nullptr;
    TKvnCheckBox* TylkoBiezacyZaklad = nullptr;
    TKvnDBGrid* WykazRecept = nullptr;
    TKvnDBGrid* WykazPozycji = nullptr;
    TKvnDBButtonedEdit* Numer = nullptr;
    TKvnDBButtonedEdit* Produkt = nullptr;
    TKvnDBEdit* DataRealizacji = nullptr;
    TKvnDBCheckBox* DlaSeniora = nullptr;
    QTabWidget* pcNaglowek = nullptr;
    QWidget* NUwagi = nullptr;
    QLabel* lPacjent = nullptr;
    QLabel* lOpisCwu = nullptr;

private:
    // The action's state lines with the FORM state that makes it wait while P1 works.
    static QString ZCzekaniem(const QString& AStany);
    // Argument 0: a character or a text.
    QString RodzajJednostki() const;
    void BudujOkno();
    QWidget* BudujNaglowek(QWidget* parent);
    QWidget* BudujPozycje(QWidget* parent);
    void BudujAkcje();
    void BudujAkcjeP1();
    void BudujMenu();

    void NowaRecepta(const QString& ATyp);
    void NowaPozycja();
    void KontrolaOkresu();
    void OdznaczPozycje();
    void PobierzNumer();
    void UsunNumer();
    void WybierzZrodlo(int AZrodlo, bool ANowa);
    void Receptura(bool ANowa);
    void Drukuj();

    // --- Copies (fReceptyKopie.cpp) -----------------------------------------------------------
    void BudujAkcjeKopii();
    void ResetKopii();
    void PobierzPozycjeDoKopii();
    void WklejKopie();
    void KopiujRecepte(int ADni);
    void KopiujZaznaczone(bool ADoNowej);
    void KopiujZamowienie();
    // The marked rows of the positions grid, in the grid's order.
    QList<int> ZaznaczonePozycje() const;

    // --- P1 (fReceptyP1.cpp) ------------------------------------------------------------------
    // The window's doctor must be the header's.
    void SprawdzLekarza() const;
    // Every position of the current prescription checked; the positions shown again after it.
    void SprawdzPozycjeRecepty();
    // One call of the e-prescription module with its progress text, the window busy meanwhile.
    bool Wywolanie(const QString& ATekst, const std::function<bool()>& ACall);
    // The pause while P1 processes a package: the window paints, nothing is held open.
    void Czekaj(int AMilisekundy);
    void Wyslij(bool APonownie);
    void KomunikatWysylki();
    void OdczytPoBledzie();
    void OdczytStatusow();
    void Anulowanie();
    void Pokaz(bool AWPrzegladarce);
    void ZapiszDoPliku(bool AOdpowiedz);
    void PinDoSMS();
    void Historia();
    // The datasets read again after the module's own transactions, on the same header.
    void OdswiezPoP1();

    TKvnOpenDataObject* FOpenDataObject = nullptr;
    TdmRecepty* FdmRecepty = nullptr;
    std::unique_ptr<TdmE_recepta> FdmE_recepta;
    TdmPacjenci* FdmPacjenci = nullptr;
    std::unique_ptr<TP1PodgladDokumentu> FPodglad;
    std::unique_ptr<TKvnClientDataSet> m_kopia;
    // The header's save, cancel and delete, and the position's new, save, cancel and delete.
    std::unique_ptr<TKvnRegisterActions> m_komendyNaglowka;
    std::unique_ptr<TKvnRegisterActions> m_komendyPozycji;
    QString FZamowienieRecepty;
    int FPacjentZamowienia = 0;
    QPointer<TskProdukty> skProdukty;
    QPointer<TskBazaLekow> skBazaLekow;
    QPointer<TskMZRefundacja> skMZRefundacja;
    QPointer<TskPharmindex> skPharmindex;
    QPointer<TskProduktyLecznicze> skProdLecz;
    int FZaklad = 0;
    QString FNazwaZakladu;
    bool FWyslanoDoP1 = false;
    bool FOdczytano = false;
    bool FWCzasieOperacji = false;
    int FTypBazyLekow = 0;
    QString FPowMailHost, FPowMailAdres, FPowMailHaslo, FPowSMSDostawca, FPowSMSServiceID, FPowSMSNazwa,
        FPowSMSUser, FPowSMSHaslo;
    int FPowMailPort = 0;
    bool FPowSMSSSL = false;
    bool FDostepnySMS = false;
    bool FDostepnyMail = false;
    bool FUwagiWidoczne = false;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcNaglowek = nullptr;
    KvnDataSource* srcRecepty = nullptr;
    QList<QWidget*> m_okres;
    QList<TKvnControl*> m_naglowek;
    QList<TKvnControl*> m_pozycja;
};
