#pragma once

#include "invoicing/dSprzedazZakupy.h"
#include "invoicing/tmpFakturyZakupy.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class KvnDataSet;
class KvnFiskal;
class QGroupBox;
class QLabel;
class QMenu;
class TKvnBitBtn;
class TKvnDBButtonedEdit;
class TKvnDBCheckBox;
class TKvnDBCheckListBox;
class TKvnDBComboBox;
class TKvnDBEdit;
class TskProduktyNFZ;
class TskSwiadczeniaNFZ;
class TdlgFakturyNFZ;
class TfrmDrukParagonu;
class TprnFaktury;
class TprnSprzedazZakupy;

// "Wystawianie faktur": the sales invoice window of the ward programs on the invoice window
// template, with the NFZ invoices made from settlement data and their exports to files.
class TfrmFaktury : public TfrmFakturyZakupyTemplate {
    Q_OBJECT

public:
    explicit TfrmFaktury(QWidget* parent = nullptr);
    ~TfrmFaktury() override;

    void Install() override;
    void KvnTestForm() override;
    // Leaving a document asks first whether an incomplete invoice may stay so, unless a document
    // chosen in the look-up is being opened.
    void WyczyscDane() override;
    // The printout window belongs to the document left, so it closes with it.
    void PoWyczyszczeniuDanych() override;
    void FormCleanup() override;
    // The register's receipt controls show with its receipt printer, which is opened then.
    void PoZmianieRejestru() override;
    // The receipt actions shown, and the printer opened, by the register's receipt printer.
    void UstawParagony();

    // The invoice's receipt on the register's fiscal printer: its header, the lines of a non-zero
    // gross, the footer; the receipt number into PARAGON, -1 as soon as the printer took the
    // footer, so a receipt printed is never printed again. Errors are told, not raised.
    void DrukParagonu();
    KvnFiskal* Fiskal() const { return m_fiskal.get(); }
    // The receipt's progress window, shown modally; tests put their own showing here.
    std::function<void(TfrmDrukParagonu& AOkno)> PokazDrukParagonu;
    // The new recipient of a receipt invoice: a firm for a person's invoice ("C"), a person for a
    // firm's ("K"); 0 cancels. Tests put their own choice here; else the look-up opens.
    std::function<int(const QString& ATypDotyczy)> WyborOdbiorcy;
    // Whether the party (a person when given, else the firm) has advance invoices whose gross the
    // settlements referring to them do not balance.
    static bool NierozliczoneZaliczki(int APacjent, int AFirma);
    // After a party chosen on an edited header outside an advance register: the warning of its
    // unsettled advances.
    void OstrzezenieOZaliczkach();
    TKvnAction* actDrukParagonu = nullptr;
    TKvnDBAction* actZmianaOdbiorcy = nullptr;
    TKvnDBAction* actParagonWycofanie = nullptr;

    using TEksportNFZ = TdmSprzedazZakupy::TEksportNFZ;
    // The file an export goes to: the save dialog with the proposed name; empty cancels. Tests
    // put their own choice here.
    std::function<QString(const QString& AProponowana)> WyborPlikuNFZ;
    // The user may change the lines made automatically for the NFZ.
    bool ZmianyFakturNFZ() const { return FZmianyFakturNFZ; }
    // The NFZ right of the user (the NFZ submenu and the NFZ actions).
    bool PrawoNFZ() const { return FPrawoNFZ; }

    TKvnAction* actFakturyNFZ = nullptr;
    TKvnAction* actKorektyFakturNFZ = nullptr;
    TKvnDBAction* actZapiszDoXMLNFZ = nullptr;
    TKvnDBAction* actZapiszDoXMLFaktureNFZ = nullptr;
    TKvnDBAction* actZapiszDoXMLFaktureNFZPodpisana = nullptr;
    TKvnDBAction* actZapiszDoXMLFaktureNFZPodpisanaxAdES = nullptr;
    TKvnDBAction* actWycofanieXML = nullptr;
    TKvnAction* actWykazSwiadczen = nullptr;
    TKvnAction* actWykazSwiadczenProdukt = nullptr;
    TKvnAction* actGenerowanieFaktur = nullptr;
    TKvnAction* actGenerowanieFaktInternet = nullptr;
    TKvnAction* actUmowaZFirma = nullptr;
    TKvnAction* actZestawieniaSprzedazy = nullptr;
    // The printout and listing windows while open (each freed when it closes).
    TprnFaktury* OknoWydruku() const;
    TprnSprzedazZakupy* OknoZestawien() const;
    // A document clicked in the listing opens here, unless the open one is being edited.
    void DokumentZZestawienia();
    QMenu* mnNFZ = nullptr;

    void PierwszaInstalacja() override;

    // --- Advances (invoicing/fFakturyZaliczki.cpp) ---
    using TLiniaZaliczki = TdmSprzedazZakupy::TLiniaZaliczki;
    // Inside the transaction: settlement lines for the open advance lines of FFra_zal while the
    // invoice still has a net, VAT or gross to cover, then the whole invoice posted again.
    void RozliczZaliczke();
    void DodajRozliczenieZaliczki(const TLiniaZaliczki& ALinia);
    // The advance invoice chosen (its key, 0 cancels; its description into AOpis); tests put
    // their own choice here, else the document look-up opens on the advance registers.
    std::function<int(QString& AOpis)> WyborZaliczki;
    int FFra_zal = 0;
    QString FFry_zal_symbol;
    TKvnDBAction* AkcZaliczki = nullptr;

    // --- Portal payments (invoicing/fFakturyEPlatnosci.cpp) ---
    // The chosen portal payment (a row of ERozliczenia) taken into the current line.
    void PobierzEPlatnosc(const KvnDataSet& AWplata);
    bool Portal() const { return FPortal; }
    TKvnAction* actEPobranie = nullptr;
    TKvnAction* actENowe = nullptr;
    TKvnAction* actEUsun = nullptr;
    TKvnAction* actERozliczenie = nullptr;
    QMenu* pmEPlatnosci = nullptr;

    // --- The NFZ fields of the line (invoicing/fFakturyKontrolki.cpp) ---
    void WyborProduktuNFZ();
    void WyborSwiadczeniaNFZ();
    QPointer<TskProduktyNFZ> FskProduktyNFZ;
    QPointer<TskSwiadczeniaNFZ> FskSwiadczeniaNFZ;

    // --- Controls added to the template ---
    TKvnDBEdit* eBonifikata = nullptr;
    TKvnDBComboBox* cRodzajeCen = nullptr;
    QLabel* lblParagon = nullptr;
    QWidget* pnlParagon = nullptr;
    TKvnDBEdit* eParagon = nullptr;
    TKvnBitBtn* btnDrukParagonu = nullptr;
    QGroupBox* pnlZaliczka = nullptr;
    QWidget* tsUmowaNFZ = nullptr;
    TKvnDBComboBox* cUmowaNFZ = nullptr;
    QWidget* tsKlasyfikacjaJPK = nullptr;
    TKvnDBCheckListBox* clKlasJPK = nullptr;
    TKvnDBCheckListBox* clKlasGTU = nullptr;
    TKvnDBComboBox* cKlasExport = nullptr;
    TKvnDBComboBox* cTypDokum = nullptr;
    TKvnDBEdit* SBonifikata = nullptr;
    TKvnDBEdit* SSWW = nullptr;
    TKvnDBComboBox* SDlaUrzedu = nullptr;
    TKvnDBCheckBox* SFraSplitPayment = nullptr;
    TKvnDBCheckBox* SKodGrupy = nullptr;
    QLabel* lSEZaplata = nullptr;
    TKvnDBEdit* SEZaplata = nullptr;
    TKvnDBEdit* SOpisERozliczenia = nullptr;
    QWidget* tsDaneNFZ = nullptr;
    TKvnDBButtonedEdit* SProduktUmowy = nullptr;
    TKvnDBButtonedEdit* SSwiadczenie = nullptr;
    TKvnDBEdit* SWagaNFZ = nullptr;
    TKvnDBEdit* SWyroznikNFZ = nullptr;

private:
    void BudujKontrolkiFaktury();
    void BudujKontrolkiLinii();
    void BudujWyborNFZ();
    void BudujAkcjeZaliczek();
    void BudujAkcjeEPlatnosci();
    // The price kinds of the price-list module into the header's combo.
    void SlownikRodzajowCen();
    // By the register: the receipt field, the advance panel and action, the export or document kind.
    void UstawKontrolkiRejestru();
    // By the form states: the NFZ pages, the contract year and the NFZ fields' buttons.
    void DostosujKontrolkiFaktury();
    void DostosujWyborNFZ();
    int RokNFZ() const;
    // With the portal in use: the e-payment controls, the line popup and the user state.
    void UstawEPlatnosci();
    void EPobranie();
    void ENowe();
    void EUsun();
    bool FPortal = false;

    void BudujAkcjeNFZ();
    // The line editor's and the acceptance's state lines of a sales invoice.
    void UstawStanyEdycji();
    void FakturyNFZ(int ARodzaj);
    // The standing contract of the header's firm valid on the issue date, shown in its dialog.
    void UmowaZFirma();
    void DrukujFakture();
    void ZestawieniaSprzedazy();
    TKvnDBAction* Eksport(const char* ANazwa, const char* ATekst, TEksportNFZ ARodzaj);
    void OznaczWyslanie(bool AWyslano);
    void BudujAkcjeParagonu();
    void DrukujParagon();
    // Before the recipient swap: the question, the look-up and the header's new party in edit.
    void ZmianaOdbiorcy();
    // PARAGON of the header written and saved in a transaction of its own.
    void ZapiszParagon(int ANumer);
    // The invoice of a receipt the printer took marked -1, then with the printer's number when it
    // gave one; what could not be stored, as the user is told it (empty when all was stored).
    QString OznaczParagon(int ANumer);

    std::unique_ptr<KvnFiskal> m_fiskal;

    bool FZmianyFakturNFZ = false;
    bool FPrawoNFZ = false;
    QPointer<TdlgFakturyNFZ> FdlgFakturyNFZ;
    QPointer<TprnFaktury> FprnFaktury;
    QPointer<TprnSprzedazZakupy> FprnSprzedazZakupy;
};
