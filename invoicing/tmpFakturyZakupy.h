#pragma once

#include "accounting/tmpDokumentyKsiegowe.h"
#include "invoicing/RekordSpecyfikacji.h"
#include "invoicing/nfz/gFakturyNFZ.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <map>
#include <memory>
#include <utility>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class QMenu;
class QGroupBox;
class QTabWidget;
class QToolButton;
class QWidget;
class TKvnComboBox;
class TKvnCustomAction;
class TKvnDBButtonedEdit;
class TKvnDBCheckListBox;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnGridColumn;
class TKvnRegisterActions;
class TKvnSqlQuery;
class TSkWyborCeny;
class TfrmProduktyMagazynu;
class TfrmStanyMagazynu;
class TskProdukty;
class TskStanyMagazynowe;
class TskZaklady;
class TdmCennikiSprzedazy;
class TdmSprzedazZakupy;
class TobjMagazynu;
class TrmkPolecenieKsiegowania;

// The template of the registers of sales and purchase invoices, on the accounting register
// window: the invoice lines with their posting into the ledger as each is saved or deleted, the
// register's price lists, the party with its payment defaults from the firm or its standing
// contract, and the choice of the invoice a correction corrects. Descendants add the controls and
// put the operations on their actions. The NFZ invoice dialog works on the window's own modules.
class TfrmFakturyZakupyTemplate : public TfrmDokumentyKsiegoweTemplate, public IOknoFakturNFZ {
    Q_OBJECT

public:
    explicit TfrmFakturyZakupyTemplate(QWidget* parent = nullptr);
    ~TfrmFakturyZakupyTemplate() override;

    TdmSprzedazZakupy* dmSprzedazZakupy() const { return m_dmSprzedazZakupy.get(); }
    TdmCennikiSprzedazy* dmCennikiSprzedazy() const { return m_dmCennikiSprzedazy.get(); }
    TobjMagazynu* objMagazynu() const { return m_objMagazynu.get(); }
    TrmkPolecenieKsiegowania* rmkPolecenieKsiegowania() const { return m_rmkPolecenieKsiegowania; }
    TdmDokumentyKsiegowe* dmDokumentyKsiegoweOkna() const override { return dmDokumentyKsiegowe(); }
    TdmSprzedazZakupy* dmSprzedazZakupyOkna() const override { return dmSprzedazZakupy(); }

    // Arguments 5-8 (register, year, month, document) open that document.
    void Install() override;
    void KvnTestForm() override;
    void PierwszaInstalacja() override;
    // Reserves the register's resources for the year, month and document, or releases them
    // without a year or register kind.
    void OdswiezRezerwacje() override;
    // The document chosen in the look-up: its year, register and month become the window's.
    void DokumentWybrany(KvnDataSet* ADataSet) override;
    // True while an invoice line is being edited or inserted.
    bool EdycjaZewnetrzna() override;
    void PoZmianieDokumentu() override;
    void PoWyczyszczeniuDanych() override;
    // Applies the register chosen: its definition, the price lists of its lines, the posting view.
    virtual void PoZmianieRejestru();
    // Called for each line just before it is deleted together with the invoice.
    virtual void PrzedUsunieciemPozycji() {}

    // The registers of the year into the register list, the default register when it is in the
    // list, else the first one; 0 keeps the year shown.
    void ZmianaRoku(int ARok);
    // The month shown (a positive AMiesiac first written into it) becomes the window's month.
    void ZmianaMiesiaca(int AMiesiac);
    // With all four above 0: the year, month and register, then the document.
    void OtwarcieDokumentu(int ADef, int ARok, int AMiesiac, int ADok);
    // "key=name" lines of the register list; the register chosen in it.
    const QStringList& SlownikRejestru() const { return m_slownikRejestru; }
    int Rejestr() const { return m_rejestr; }
    // The register chosen in the list, without applying it.
    void SetRejestr(int value);

    // Price lists of the register: "key=name" lines in the list's order, with the register's
    // special lines in front (advances, import costs) unless only the basic lists are asked for.
    QString SlownikCennikow(bool ATylkoPodstawowe) const;
    bool SaCennikiPodstawowe() const;
    // "key=name" lines of the units of the register's store price lists.
    QString SlownikMagazynow() const;
    // The register's first store price list of the unit; 0 when none.
    int CennikDlaMagazynu(int AMag) const;
    // What the register gives the line editor: the dictionaries of the line classifications
    // (1..3, empty without a definition) and the default VAT rate.
    QString SlownikKlasyfikacji(int ANumer) const;
    QString DomyslnaStawkaVAT() const;
    // Whether the user may see the posting of the register's documents.
    bool WidokDekretacjiDozwolony() const { return m_widokDekretacji; }
    // The posting view for a register right: any whole level of "SEEK;EDIT;NEW", unless blocked.
    static bool WidokDekretacji(bool ABlokada, const QString& APrawo);
    bool BlokadaDekretacji = false;

    // The document's party becomes the finance context's firm and patient; while the header is
    // edited, the firm's payment data come with it.
    void PodlaczDaneKontrahenta() override;
    // The payment kind, term, split payment and price kinds of the document's firm, the price
    // kinds else from the firm's standing contract valid in the window's period.
    void PobierzDaneKontrahenta();
    // The party chosen in a look-up: the document's firm (kind "K") or person; a firm with exactly
    // one standing contract on the issue date gives a sales invoice that contract's payment.
    void WybranoKontrahenta(int AKlucz);
    // Refuses a header without the party of its kind.
    void TestKontrahenta() const;
    // The invoice a correction corrects, chosen in the document look-up.
    void WybranoDokumentKorygowany(int AKlucz);
    // The lines of an invoice chosen for a copy onto the current one, then posting.
    void KopiaFaktury(int AZrodlo);
    // The firm or person look-up by the document's party kind, then the chosen party.
    void WyborKontrahenta();
    // The document look-up on a copy of the accounting module over the party's documents of the
    // register and period; the chosen key, 0 when cancelled. AZaliczkowe offers only the advance
    // registers, the party being the firm when there is one; AOpis gets the chosen description.
    int WyborDokumentu(bool AZaliczkowe = false, QString* AOpis = nullptr);
    void WyborDokumentuKorygowanego();
    // The lines of the corrected invoice (only its repeated lines with ATylkoBylo), then posting.
    void UtworzKorekte(bool ATylkoBylo);
    // The document's VAT register and per-rate VAT rebuilt from its lines.
    void AktualizacjaRejestruVAT();
    // Lines of a stock document of the register's store not yet invoiced, then posting.
    void PobierzDokumentMagazynowy(int ADokument, int AMagazyn);
    // The stock-document look-up over the register's stores: the chosen document and its store.
    std::pair<int, int> WyborDokumentuMagazynowego();
    // The invoice's cost lines spread onto its receipt lines by their value; removed again.
    void UtworzNarzutyDoPZ();
    void UsunNarzutyDoPZ();
    // Shares of AKoszty by the bases (line number -> base), each rounded to the grosz, the
    // remainder on the line of the largest absolute base.
    static std::map<int, KvnCurrency> PodzialNarzutow(const std::map<int, KvnCurrency>& ABazy,
                                                      KvnCurrency AKoszty);
    // The requests of the extension package; an unknown one answers false.
    bool WywolanieZewnetrzne(const QString& AName, const QVariantList& AValues);
    // "name=caption" lines of the package's events for this window.
    const QStringList& ExtEventList() const { return FExtEventList; }
    QList<QAction*> MenuZdarzen() const { return m_menuZdarzen; }

    // Posting of the whole invoice: the header and every line into the accumulators, then the
    // definition's postings made anew.
    void DekretacjaDokumentu() override;
    // A new line with the register's defaults.
    void NowaPozycja();
    // Saving or deleting the current line with its posting, in the caller's transaction.
    void ZapiszPozycje();
    void UsunPozycje();
    // Every line of the invoice goes before the header; in the caller's transaction.
    void UsunFakture();

    TKvnAction* actSpcNowa = nullptr;
    TKvnDBAction* actSpcZapisz = nullptr;
    TKvnAction* actSpcAnuluj = nullptr;
    TKvnDBAction* actSpcUsun = nullptr;
    TKvnDBAction* actDekretacjaDokumentu = nullptr;

    TKvnDBAction* actUtworzKorekteBylo = nullptr;
    TKvnDBAction* actPrzenumerowanieSpecyfikacji = nullptr;
    TKvnAction* actWyborKontrahenta = nullptr;
    TKvnAction* actEdycjaKontrahenta = nullptr;
    TKvnAction* actNowyKontrahent = nullptr;
    TKvnAction* actSaldaKontrahenta = nullptr;
    TKvnDBAction* actUzgodnienieSpecyfikacji = nullptr;
    TKvnDBAction* actAktualizacjaRejestruVAT = nullptr;
    TKvnAction* actAktualizacjaCalegoRejestruVAT = nullptr;
    TKvnDBAction* actPrzeksiegowanieVat = nullptr;
    TKvnDBAction* actPobierzWZ = nullptr;
    TKvnDBAction* actUtworzNarzutyDoPZ = nullptr;
    TKvnDBAction* actUsunNarzutyDoPz = nullptr;
    TKvnDBAction* actKopiaFaktury = nullptr;
    TKvnCustomAction* actEdycjaDokumentuDlaParagonu = nullptr;
    TKvnCustomAction* actEdycjaRokuStawekDostepna = nullptr;
    TKvnCustomAction* actEdycjaWalutyDostepna = nullptr;

    int OstatniCennik() const { return FOstatniCennik; }
    int OstatniaPozycjaCennika() const { return FOstatniaPozycjaCennika; }

    // Set by the invoicing window while a fiscal receipt is printed.
    bool DrukowanieParagonu = false;
    // A bulk change of the lines (correction, copy, stock-document lines, costs) is running.
    bool Kopiowanie() const { return FKopiowanie; }
    // Set while a document chosen in the look-up is opened.
    bool BezTestowDlaSprzedazy() const { return FBezTestowDlaSprzedazy; }

    // --- Controls ------------------------------------------------------------------------------
    TKvnComboBox* ORok = nullptr;
    TKvnComboBox* OMiesiac = nullptr;
    TKvnComboBox* cbRejestr = nullptr;
    // The header pages, the pages of the lines (grid, posting) and of the line (editor, remarks).
    QTabWidget* pcNaglowek = nullptr;
    QTabWidget* pcDane = nullptr;
    QTabWidget* pcSpecyfikacja = nullptr;
    QWidget* tsWalutowe = nullptr;
    QWidget* tsKlasyfikacjaDodatkowa = nullptr;
    QWidget* tsSpecyfikacja = nullptr;
    QWidget* tsDekretacja = nullptr;
    // The line editor's page "Dane ogólne specyfikacji", filled by the line editor.
    QWidget* tsDaneSpecyfikacji = nullptr;
    QGroupBox* pnlPozycjePK = nullptr;
    KvnDataSource* dsSpecyfikacja = nullptr;
    KvnDataSource* dsPozycjeRejestruVAT = nullptr;
    TKvnDBGrid* grdSpecyfikacja = nullptr;
    TKvnDBGrid* grdRejestrVAT = nullptr;
    TKvnDBButtonedEdit* eOpisKontrahenta = nullptr;
    TKvnDBButtonedEdit* eZaklad = nullptr;
    TKvnDBButtonedEdit* eVatOrygSymbol = nullptr;
    TKvnDBComboBox* Klasyfikacja1 = nullptr;
    TKvnDBComboBox* Klasyfikacja2 = nullptr;
    TKvnDBComboBox* Klasyfikacja3 = nullptr;
    TKvnDBComboBox* RodzajDok = nullptr;
    QLabel* lblWinien = nullptr;
    QLabel* lblMa = nullptr;
    QWidget* eWinien = nullptr;
    QWidget* eMa = nullptr;
    QLabel* lblLp = nullptr;
    TKvnGridColumn* colLpOryginalu = nullptr;
    QMenu* pmKontrahent = nullptr;
    QMenu* pmVat = nullptr;

private:
    void BudujKontrolki();
    void BudujAkcjeDodatkowe();
    void BudujPrzyciski();
    void UstawStanyAkcji();
    void UstawKontrolki();
    // The name the window registers under with the extension package.
    QString IdentZewnetrzny() const;
    // The VAT rates of the line's year, as the line's rate combo offers them.
    QString SlownikStawekLinii() const;
    void WykonajZdarzenie(int AIndeks);
    void PodlaczRozszerzenie();
    void ZdarzenieRozszerzenia(const QString& ANazwa, const QVariantList& AWartosci);
    void UtworzPozycjeZewnetrzna(const QVariantList& v);
    // The current line posted to the database; its posting: the old snapshot taken back, the new
    // one added, the definition's postings made without clearing.
    void ZapiszLinie();
    void DekretujPozycje(bool APrzenumeruj);
    void UstawNarzuty(const std::map<int, KvnCurrency>& AUdzialy);
    void StatusKopiowania(const QString& ATekst);
    int LiczbaZCombo(const TKvnComboBox* ACombo) const;
    // The year shown in ORok, added to its list when the list lacks it.
    void PokazRok(int ARok);
    void WyborZakladu();
    void NowyKontrahent();
    void EdycjaKontrahenta();
    void SaldaKontrahenta();

    QColor FOrygColorWnMa;
    bool FKopiowanie = false;
    bool FBezTestowDlaSprzedazy = false;
    bool FZainstalowanyZewnetrznie = false;
    QStringList FExtEventList;
    QList<QAction*> m_menuZdarzen;
    QString m_slownikKlasyfikacji[3];
    QString m_domyslnaStawka;
    QString m_slownikCennikowLinii;
    QList<QWidget*> m_poleCla;
    TKvnDBCheckListBox* m_klasyfikacjaDodatkowa = nullptr;
    QLabel* m_statusPracy = nullptr;
    void BudujAkcjeFaktur();
    void UsunPozycjeFaktury();
    KvnDataSet& Naglowek() const;
    void EdycjaNaglowka() const;
    QStringList LinieSlownikaCennikow() const;

    std::unique_ptr<TobjMagazynu> m_objMagazynu;
    std::unique_ptr<TdmSprzedazZakupy> m_dmSprzedazZakupy;
    std::unique_ptr<TdmCennikiSprzedazy> m_dmCennikiSprzedazy;
    std::unique_ptr<TKvnRegisterActions> m_komendySpecyfikacji;
    TrmkPolecenieKsiegowania* m_rmkPolecenieKsiegowania = nullptr;
    TRekordSpecyfikacji FRekordNaglowka;
    QStringList m_slownikRejestru;
    int m_rejestr = 0;
    bool m_widokDekretacji = false;
    bool FZmianyRokuMiesiaca = false;
    int FOstatniCennik = 0;
    int FOstatniaPozycjaCennika = 0;

    // --- The line editor (invoicing/tmpFakturyZakupySpecyfikacja.cpp) ---------------------------
public:
    // Builds the line editor's controls and its enabling actions; the constructor calls it once.
    void BudujEdytorSpecyfikacji();
    // The editor's buttons, labels, dictionaries and the price-list context, as each refresh of
    // the form states leaves them.
    void DostosujEdytorSpecyfikacji();
    // The unit, its name, kind and material type of the current line's price list, recomputed
    // when the line's list is not the one they were computed for.
    void UstawDaneCennika();
    // The year whose VAT rates the line's rate box offers: the line's, else the header's.
    void UstawRokStawekVat();
    // The margin of the document's price kind, in percent (0 without one).
    double MarzaDokumentu() const;
    // The margin in hundredths of a percent, as the price picker takes it: halves to even.
    static int MarzaDlaWyboruCeny(double AMarza);
    // The price-position button: procedures, the store's stock or the price picker, by the kind of
    // the line's price list.
    void WyborPozycjiCennika();
    // The line filled from the price module's current position, a procedure, a stock record or a
    // product (rows of the look-ups).
    void WybranaCena();
    void WybranaProcedura(int AKlucz, const QString& ANazwa, double ACena);
    void WybranyStan(const KvnDataSet& AWiersz);
    void WybranyProdukt(const KvnDataSet& AWiersz);
    // Goods from a stock record (AProdukt false) or a product: AZeStanu "T" takes them off (or
    // into) the store, "N" only refers to them.
    void PobierzTowar(const KvnDataSet& AWiersz, const QString& AZeStanu, bool AProdukt);
    void PobierzTowar(const TKvnSqlQuery& AWiersz, const QString& AZeStanu, bool AProdukt);
    // The store commands of a purchase register: a product chosen in the product look-up, or one
    // made on the product card.
    void NowyTowarDlaProduktu();
    void NowyTowar();
    // A new line from the position of the last saved line, when the price module still shows it.
    void PoprzedniaCena();
    // The stock window of the current line's stock record.
    void PokazStanMagazynu();

    int FCennik = 0;
    int FZakladCennika = 0;
    QString FNazwaZakladuCennika;
    QString FTypCennika;
    QString FTypMaterialu;
    int FRokVAT = 0;

    QWidget* pnlEdycjaSpecyfikacji = nullptr;
    TKvnDBEdit* Lp = nullptr;
    TKvnDBEdit* LpOryg = nullptr;
    TKvnDBComboBox* SCennik = nullptr;
    TKvnDBButtonedEdit* SPozycjaCennika = nullptr;
    TKvnDBEdit* SIlosc = nullptr;
    TKvnDBComboBox* SJM = nullptr;
    TKvnDBEdit* SIlosc_ewid = nullptr;
    TKvnDBComboBox* SJMEwid = nullptr;
    TKvnDBEdit* SOpis = nullptr;
    TKvnDBEdit* SCena = nullptr;
    TKvnDBComboBox* STypceny = nullptr;
    TKvnDBEdit* SWCena = nullptr;
    TKvnDBEdit* SWNetto = nullptr;
    TKvnDBEdit* SNetto = nullptr;
    TKvnDBComboBox* SStawkaVAT = nullptr;
    TKvnDBEdit* SVat = nullptr;
    TKvnDBEdit* SBrutto = nullptr;
    TKvnDBButtonedEdit* SZaklad = nullptr;
    TKvnDBComboBox* SKlasyfikacja1 = nullptr;
    TKvnDBComboBox* SKlasyfikacja2 = nullptr;
    TKvnDBComboBox* SKlasyfikacja3 = nullptr;
    TKvnDBEdit* SAutomat = nullptr;
    TKvnDBEdit* SOpisKorekty = nullptr;
    TKvnDBMemo* SDane = nullptr;
    QLabel* lSIlosc = nullptr;
    QLabel* lSJM = nullptr;
    QLabel* lWaluta = nullptr;
    QToolButton* sbPoprzedniaCena = nullptr;
    // The store commands the price-position button offers on a purchase register.
    QMenu* pmPozycjaMagazynu = nullptr;

    TKvnCustomAction* actEdycjaSpecyfikacjiDostepna = nullptr;
    TKvnCustomAction* actEdycjaCennikaDostepna = nullptr;
    TKvnCustomAction* actEdycjaTypuCenyDostepna = nullptr;
    TKvnCustomAction* actEdycjaLpOrygDostepna = nullptr;
    TKvnCustomAction* actStawkaVatDostepna = nullptr;
    TKvnAction* actPoprzedniaCena = nullptr;

    // The secondary windows of the editor, made on first use and released with the window.
    QPointer<TSkWyborCeny> skWyborCeny;
    QPointer<TskStanyMagazynowe> skStanyMagazynowe;
    QPointer<TskProdukty> skProdukty;
    QPointer<TfrmProduktyMagazynu> frmProduktyMagazynu;
    QPointer<TfrmStanyMagazynu> frmStanyMagazynu;
    QPointer<TskZaklady> skZakladySpecyfikacji;

    // The register's price lists into the line's price-list box; the price picker of the previous
    // register goes.
    void SlownikiEdytoraSpecyfikacji();
    // The editor's windows and its binding go before the modules they show.
    void ZwolnijOknaSpecyfikacji();

private:
    struct WierszTowaru;
    void PobierzTowar(const WierszTowaru& AWiersz, const QString& AZeStanu, bool AProdukt);
    void EdycjaLinii();
    // --- end of the line editor --------------------------------------------------------------
};
