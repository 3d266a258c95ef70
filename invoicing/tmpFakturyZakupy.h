#pragma once

#include "accounting/tmpDokumentyKsiegowe.h"
#include "invoicing/RekordSpecyfikacji.h"
#include "invoicing/nfz/gFakturyNFZ.h"

#include <QPointer>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class QMenu;
class QToolButton;
class TKvnDBButtonedEdit;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnDBMemo;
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

    void PierwszaInstalacja() override;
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
    // "key=name" lines of the register list; the register chosen in it.
    const QStringList& SlownikRejestru() const { return m_slownikRejestru; }
    int Rejestr() const { return m_rejestr; }
    void SetRejestr(int value) { m_rejestr = value; }

    // Price lists of the register: "key=name" lines in the list's order, with the register's
    // special lines in front (advances, import costs) unless only the basic lists are asked for.
    QString SlownikCennikow(bool ATylkoPodstawowe) const;
    bool SaCennikiPodstawowe() const;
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
    // The invoice a correction corrects, chosen in the document look-up.
    void WybranoDokumentKorygowany(int AKlucz);
    // The lines of an invoice chosen for a copy onto the current one, then posting.
    void KopiaFaktury(int AZrodlo);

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

    int OstatniCennik() const { return FOstatniCennik; }
    int OstatniaPozycjaCennika() const { return FOstatniaPozycjaCennika; }

private:
    void BudujAkcjeFaktur();
    void UsunPozycjeFaktury();
    KvnDataSet& Naglowek() const;
    void EdycjaNaglowka() const;
    QStringList LinieSlownikaCennikow() const;

    std::unique_ptr<TobjMagazynu> m_objMagazynu;
    std::unique_ptr<TdmSprzedazZakupy> m_dmSprzedazZakupy;
    std::unique_ptr<TdmCennikiSprzedazy> m_dmCennikiSprzedazy;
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
    // The line states the editor's actions read, then the editor's buttons, labels, dictionaries
    // and the price-list context, as each refresh of the form states leaves them.
    void StanySpecyfikacji();
    void DostosujEdytorSpecyfikacji();
    void KvnTestForm() override;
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

    KvnDataSource* dsEdycjaSpecyfikacji = nullptr;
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
    void EdycjaLinii();
    QString DomyslnaStawka() const;
    // --- end of the line editor --------------------------------------------------------------
};
