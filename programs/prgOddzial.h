#pragma once

#include "platform/xml/XmlDocument.h"
#include "programs/tmpProgramSzpitala.h"

#include <QPointer>
#include <memory>

class KvnDataSet;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QWidget;
class TKvnAction;
class TfrmDokumentyRozne;
class TfrmFirmy;
class TfrmNaWrotniu;
class TfrmZwolnienia;
class TfrmFarmakoterapiaOddzialu;
class TfrmObserwacjeOddzialu;
class TfrmOddzial;
class TfrmOsoby;
class TfrmPacjenci;
class TfrmProceduryOddzialu;
class TfrmRiririvozeduOddzialu;
class TfrmUprawnieniaDodatkowe;
class TfrmHistoriaPacjenta;
class TfrmZaklady;
class TfrmSwiadczeniaOddzialu;
class TfrmZleceniaLekarskie;
class TfrmZleceniaOddzialu;
class TprnZleceniaSzpitalne;
class TdmRecepty;
class TfrmNumeryRecept;
class TfrmRecepty;
class TdmZwolnienia;
class TobjSzpitala;
class TprnPacjenciOddzialu;
class TprnSzpitalnaHistoriaChoroby;
class TskPobytyOddzialu;
class TtrSeekLozka;

// The main window of Roduroz, the hospital ward's workplace: after the common login it makes the
// hospital-stay object with its patient-level modules, offers the wards the user may open and,
// once a ward is chosen, docks the ward's windows. From "Na oddziale" the user picks a stay from
// the ward's list or the archive; the stay is opened in the hospital-stay object and every docked
// window shows it. "Pacjent" opens the patient-level windows. The registers of "Kartoteki" open
// here too.
class TprgOddzial : public TprgSzpitalaTemplate {
    Q_OBJECT

public:
    explicit TprgOddzial(const QStringList& arguments, QWidget* parent = nullptr);
    ~TprgOddzial() override;

    // The template's login, then the ward program's own objects, rights and ward menu.
    void actLoginExecute() override;
    TobjSzpitala* objSzpitala() const { return FobjSzpitala.get(); }
    // The prescriptions module of the logged-in session, registered in the stay object as
    // "dmRecepty".
    TdmRecepty* dmRecepty() const { return FdmRecepty.get(); }
    TdmZwolnienia* dmZwolnienia() const { return FdmZwolnienia.get(); }

    // --- Work --------------------------------------------------------------------------------

    void WyborOddzialu(int AZaklad, const QString& ANazwa);
    // The row of the ward-stays look-up (or of the ward list) the user picked.
    void PobytWybrany(KvnDataSet& ARow);
    // The callback of the ward printouts: that patient's stay and visit (0: the latest on the
    // ward) opened on the current ward.
    void OtworzPobyt(int APacjent, int APobyt, int AWizyta);
    void WyczyscPacjenta(bool AWszystkieWydruki, bool ATylkoPobyt);
    void ZamknijFormyPacjenta();
    void PokazPacjenta();
    void UstawNoworodka();
    void UstawPrawaEWUS();
    // The form-state test of the main window's actions.
    void TestujStany() override;

    void actPobierzPobytExecute();
    void actPobierzZLozkaExecute();
    void actNoworodekExecute();
    void actArchiwumBiezacegoExecute();
    void actArchiwumWybranegoExecute();
    void actArchiwumNFZExecute();
    void actNaWrotniuExecute();
    void actZwolnieniaExecute();
    void actReceptyExecute();
    void actDokumentyExecute();
    void actKartotekaFirmExecute();
    void actPacjenciExecute();
    void actKartotekaOsobowaExecute();
    void actJednostkiOrganizacyjneExecute();
    void actZlLekarskieExecute();
    void actZleceniaSzpitalneExecute();
    void actDrukHistoriiChorobyExecute();
    void actPacjenciOddzialuExecute();

    // --- Actions -----------------------------------------------------------------------------

    TKvnAction* actOddzial = nullptr;
    TKvnAction* actPobierzPobyt = nullptr;
    TKvnAction* actPobierzZLozka = nullptr;
    TKvnAction* actArchiwumBiezacego = nullptr;
    TKvnAction* actArchiwumWybranego = nullptr;
    TKvnAction* actArchiwumNFZ = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actNoworodek = nullptr;
    TKvnAction* actOsobowe = nullptr;
    TKvnAction* actNaWrotniu = nullptr;
    TKvnAction* actZwolnienia = nullptr;
    TKvnAction* actRecepty = nullptr;
    // The patient's documents; shown only with the documents database connected.
    TKvnAction* actDokumenty = nullptr;
    // The stay's NFZ entitlements and messages, a stay by its NFZ identifier, the e-WUŚ password.
    TKvnAction* actUprawnienia = nullptr;
    TKvnAction* actHistoriaNFZ = nullptr;
    TKvnAction* actZmianaHaslaEwus = nullptr;
    TKvnAction* actGrupowyEWUS = nullptr;
    TKvnAction* actCertyficat = nullptr;
    TKvnAction* actPharmindex = nullptr;
    TKvnAction* actNumeryRecept = nullptr;
    // The patient's whole history, a window of its own.
    TKvnAction* actHistoria = nullptr;
    // Builds the ward stay's document and signs it in the medical-history signing dialog.
    TKvnAction* actPodpisHistoriiChoroby = nullptr;
    void actPodpisHistoriiChorobyExecute();
    void actUprawnieniaExecute();
    // The patient's P1 access authorisations and consents, over the patients module.
    TKvnAction* actAutoryzacjePacjenta = nullptr;
    TKvnAction* actZgodyNaDostepDoDanych = nullptr;
    TKvnAction* actZlLekarskie = nullptr;
    TKvnAction* actZleceniaSzpitalne = nullptr;
    TKvnAction* actDrukHistoriiChoroby = nullptr;
    TKvnAction* actPacjenciOddzialu = nullptr;

    // The registers of "Kartoteki", each with a module of its own.
    QAction* actKartotekaFirm = nullptr;
    QAction* actPacjenci = nullptr;
    QAction* actKartotekaOsobowa = nullptr;
    QAction* actJednostkiOrganizacyjne = nullptr;
    QPointer<TfrmPacjenci> frmPacjenci;

    // --- Windows of the ward and the stay ------------------------------------------------------

    QPointer<TfrmOddzial> FOddzial;
    QPointer<TfrmPacjenci> FPacjenci;
    QPointer<TskPobytyOddzialu> FskPobytyOddzialu;
    QPointer<TtrSeekLozka> FtrSeekLozka;
    QPointer<TfrmNaWrotniu> FNaWrotniu;
    QPointer<TfrmZwolnienia> FZwolnienia;
    QPointer<TfrmRecepty> FRecepty;
    QPointer<TfrmFaktury> FFaktury;
    QPointer<TfrmNumeryRecept> FNumeryRecept;
    QPointer<TfrmDokumentyRozne> FDokumentyRozne;

    // --- The ward's clinical record ------------------------------------------------------------

    void actRiririvozeduExecute();
    TKvnAction* actRiririvozedu = nullptr;
    QPointer<TfrmObserwacjeOddzialu> FObserwacjeOddzialu;
    QPointer<TfrmRiririvozeduOddzialu> FRiririvozeduOddzialu;
    QPointer<TfrmProceduryOddzialu> FProceduryOddzialu;
    // The drugs given to the patient from the ward stock, docked over the stay's finance object.
    void actFarmakoterapiaExecute();
    TKvnAction* actFarmakoterapia = nullptr;
    QPointer<TfrmFarmakoterapiaOddzialu> FFarmakoterapiaOddzialu;
    // The stay's NFZ services, docked; worked on the working day (today, or the ward discharge
    // when that is past).
    void actSwiadczeniaExecute();
    TKvnAction* actSwiadczenia = nullptr;
    TKvnAction* actFakturowanie = nullptr;
    TKvnAction* actRozliczeniePacjenta = nullptr;
    QPointer<TfrmSwiadczeniaOddzialu> FSwiadczenia;
    QPointer<TfrmUprawnieniaDodatkowe> FfrmUprawnienia;
    QPointer<TfrmHistoriaPacjenta> FfrmHistoriaPacjenta;
    // The document the ward stay is signed in.
    XmlDocument FXMLDokument;
    QPointer<TfrmZleceniaLekarskie> FZleceniaLekarskie;
    QPointer<TfrmZleceniaOddzialu> FZleceniaOddzialu;
    QPointer<TprnZleceniaSzpitalne> FprnZleceniaSzpitalne;
    QPointer<TprnSzpitalnaHistoriaChoroby> FprnSzpitalnaHistoriaChoroby;
    QPointer<TprnPacjenciOddzialu> FprnPacjenciOddzialu;

    QMenu* mnOddzialy = nullptr;
    QMenu* mnWybierzOddzial = nullptr;
    // The printouts of the ward; shown once it holds an entry that may be shown.
    QMenu* mnDrukowanie = nullptr;
    QPushButton* btnOddzial = nullptr;
    QPushButton* btnUprawnienia = nullptr;
    QPushButton* btnOsobowe = nullptr;
    QPushButton* btnWyczysc = nullptr;
    QPushButton* btnNoworodek = nullptr;
    QPushButton* btnDokumenty = nullptr;
    QWidget* cpNaOddziale = nullptr;
    QWidget* cpPacjent = nullptr;
    QStatusBar* StatusBar = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujPanele();
    void BudujAkcje();
    void BudujAkcjeNFZ();
    void Wylogowanie() override;
    void OtworzOkno(const QString& ANazwa);
    void OtworzPobytOddzialu(int APacjent, int APobyt, int AWizyta, int AZaklad);
    void PokazStanPobytu();
    int Oddzial() const;

    // Refers to the stay object: declared after it, so that it goes first.
    std::unique_ptr<TdmRecepty> FdmRecepty;
    std::unique_ptr<TdmZwolnienia> FdmZwolnienia;
    QPointer<TfrmFirmy> m_frmFirmy;
    QPointer<TfrmOsoby> m_frmOsoby;
    QPointer<TfrmZaklady> m_frmZaklady;
    int FbtnWyczyscTop = 0;
    bool m_wylogowanie = false;
    bool m_bledyNFZ = false;
};
