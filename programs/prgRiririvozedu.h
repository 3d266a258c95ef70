#pragma once

#include "platform/xml/XmlDocument.h"
#include "programs/tmpProgramSzpitala.h"

#include <QPointer>
#include <memory>

class KvnDataSet;
class QLabel;
class QMenu;
class QPushButton;
class TKvnAction;
class TfrmPacjenci;
class TfrmFarmakoterapiaPielegniarki;
class TfrmProceduryPielegniarki;
class TfrmRiririvozedu;
class TfrmRiririvozeduOddzialu;
class TfrmZleceniaLekarskie;
class TobjSzpitala;
class TprnSzpitalnaHistoriaChoroby;
class TprnZleceniaSzpitalne;
class TskPobytyOddzialu;
class TtrSeekLozka;

// The main window of Riririvozedu, the ward nurse's workstation. After the common login it makes
// the nurse's hospital-stay object and offers the wards the user may open; once one is chosen the
// stay view, the nursing record, the orders and procedures and the patient window dock. A stay is
// taken from the ward's list, from a bed or from a row of the hospital-orders printout, and every
// docked window shows it.
class TprgRiririvozedu : public TprgSzpitalaTemplate {
    Q_OBJECT

public:
    explicit TprgRiririvozedu(const QStringList& arguments, QWidget* parent = nullptr);
    ~TprgRiririvozedu() override;

    // The template's login, then the nurse's stay object, rights and ward menus.
    void actLoginExecute() override;
    TobjSzpitala* objSzpitala() const { return FobjSzpitala.get(); }
    // The chosen ward, 0 when none.
    int Oddzial() const;

    // --- Work --------------------------------------------------------------------------------

    void WybierzOddzial(int AZaklad, const QString& ANazwa);
    void OtworzPobytPielegniarki(int APacjent, int APobyt, int AWizyta, int AZaklad);
    // The patient of the bed the tree gave: his open movement on the ward is opened.
    void LozkoWybrane(int APacjent);
    // The row of the hospital-orders printout: that stay on this ward, visit 0 its latest.
    void PobytZWydruku(int APacjent, int APobyt, int AWizyta);
    void ZamknijPacjenta(bool AZWydrukiemZlecen, bool ATylkoPobyt);
    void UstawStanyEwus();
    // Refused while something is edited; then the stay and its windows close before the template's
    // logout.
    void Wylogowanie() override;
    // The form-state test of the main window's actions, the docked windows and the status bar.
    void TestujStany() override;

    void actPobierzPobytExecute();
    void actPobierzZLozkaExecute();
    void actOsoboweExecute();
    void actZlLekarskieExecute();
    void actDrukujExecute();
    void actZleceniaSzpitalneExecute();
    void actPodpisHistoriiChorobyExecute();

    // --- Actions -----------------------------------------------------------------------------

    TKvnAction* actOddzial = nullptr;
    TKvnAction* actZmianaHaslaEwus = nullptr;
    TKvnAction* actGrupowyEWUS = nullptr;
    TKvnAction* actPobierzPobyt = nullptr;
    TKvnAction* actPobierzZLozka = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actOsobowe = nullptr;
    TKvnAction* actFarmakoterapia = nullptr;
    TKvnAction* actRiririvozedu = nullptr;
    TKvnAction* actProcedury = nullptr;
    TKvnAction* actZlLekarskie = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnAction* actZleceniaSzpitalne = nullptr;
    TKvnAction* actPharmindex = nullptr;
    TKvnAction* actPodpisHistoriiChoroby = nullptr;
    TKvnAction* actCertyfikat = nullptr;

    // --- Windows -------------------------------------------------------------------------------

    QPointer<TfrmRiririvozedu> FRiririvozedu;
    QPointer<TfrmRiririvozeduOddzialu> FRiririvozeduOddzialu;
    QPointer<TfrmProceduryPielegniarki> FProceduryPielegniarki;
    QPointer<TfrmFarmakoterapiaPielegniarki> FFarmakoterapiaPielegniarki;
    QPointer<TfrmPacjenci> FPacjenci;
    QPointer<TfrmZleceniaLekarskie> FZleceniaLekarskie;
    QPointer<TprnSzpitalnaHistoriaChoroby> FprnSzpitalnaHistoriaChoroby;
    QPointer<TprnZleceniaSzpitalne> FprnZleceniaSzpitalne;
    QPointer<TskPobytyOddzialu> FskPobytyOddzialu;
    QPointer<TtrSeekLozka> FtrSeekLozka;

    QMenu* mnOddzialy = nullptr;
    QMenu* mnWybierzOddzial = nullptr;
    QMenu* mnDrukowanie = nullptr;
    QPushButton* btnOddzial = nullptr;
    QWidget* cpPacjent = nullptr;
    QWidget* cpNaOddziale = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BudujAkcje();
    void BudujPanele();
    void ZwolnijOkna();
    void NaWierzch(QWidget* AOkno);
    void PokazStanPobytu();

    // The document the ward stay is signed in.
    XmlDocument FXMLDokument;
    bool m_wylogowanie = false;
};
