#pragma once

#include "platform/xml/XmlDocument.h"
#include "programs/tmpProgramSzpitala.h"

#include <QPointer>
#include <memory>

class KvnDataSet;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class TKvnAction;
class TKvnDBAction;
class TKvnDate;
class TdmRecepty;
class TfrmRecepty;
class TlstOczekujacySzpital;
class TdmZwolnienia;
class TfrmDokumentyRozne;
class TfrmZwolnienia;
class TfrmFarmakoterapiaWrotnii;
class TfrmProceduryWrotnii;
class TfrmSwiadczeniaWrotnii;
class TfrmHistoriaPacjenta;
class TfrmPacjenci;
class TfrmWrotnia;
class TfrmZleceniaWrotnii;
class TobjSzpitala;
class TprnPacjenciWrotnii;
class TprnKolejkiOczekujacych;
class TprnSzpitalnaHistoriaChoroby;
class TskPobytyWrotnii;
class TskZleceniaIzby;

// The main window of Wrotnia, the hospital admission room's workplace. After the common login it
// makes the hospital-stay object of the admission room and offers the admission-room units the
// user may open; once one is chosen the visit form docks, the working date ("W dniu") and the
// admitting doctor ("przyjmuje") are set, and the patient is found by PESEL, by number or in the
// register. The panel "W Izbie Przyjęć" opens the look-ups of the room's stays and of the orders
// sent from doctors' offices. Near midnight the working date moves to the next day.
class TprgWrotnia : public TprgSzpitalaTemplate {
    Q_OBJECT

public:
    explicit TprgWrotnia(const QStringList& arguments, QWidget* parent = nullptr);
    ~TprgWrotnia() override;

    // The template's login, then the admission room's own objects, rights and unit menu.
    void actLoginExecute() override;
    TobjSzpitala* objSzpitala() const { return FobjSzpitala.get(); }
    TdmRecepty* dmRecepty() const { return FdmRecepty.get(); }
    TdmZwolnienia* dmZwolnienia() const { return FdmZwolnienia.get(); }
    // The chosen admission-room unit, 0 when none.
    int Izba() const;

    // --- Work --------------------------------------------------------------------------------

    void WyborIzby(int AZaklad, const QString& ANazwa);
    // Today as the working date, and the user as the admitting doctor when he is one.
    void UstawDateILekarza();
    void UstawLekarza(int AOsoba, const QString& ANazwa);
    // The pick of the person look-up for "przyjmuje": a doctor, else "Nie wybrano lekarza".
    void LekarzWybrany(const KvnDataSet& AOsoba);
    void WyczyscPacjenta(bool AWylogowanie = false);
    void SzukajWgPesel(const QString& ATekst);
    void SzukajWgNumeru(const QString& ATekst);
    // The stays look-up in its mode (0 previous, 1 waiting for a decision, 2 waiting for
    // admission, 3 archive of the patient).
    void PokazPobyty(int ATryb, int APacjent = 0, const QString& ANazwa = {});
    void PobytWybrany(const KvnDataSet& ARow);
    void ZlecenieWybrane(const KvnDataSet& ARow);
    // One step of the timer: the working date moves to the next day in the last three minutes
    // before midnight, or in the first three after it when that moment was missed.
    void ZmianaDatyPrzyjecia();
    // The form-state test of the main window's actions.
    void TestujStany() override;

    void actOsobaPrzyjmujacaExecute();
    void actArchiwumExecute();
    void actZGabinetuExecute();
    void actPodpisHistoriiChorobyExecute();
    void actUtworzWizyteExecute();
    void actNowyPacjentExecute();
    void actSzukajPacjentaExecute();
    void actOsoboweExecute();
    void actDokumentyExecute();
    void actZwolnieniaExecute();
    void actReceptyExecute();
    void actSwiadczeniaExecute();
    void actFarmakoterapiaExecute();
    void actPacjenciWrotniiExecute();
    // The stay a click in the patients report picked, opened as the current visit.
    void PobytZRaportu(int APacjent, int APobyt);
    void actHistoriaExecute();
    void actDrukHistoriiChorobyExecute();
    void actPacjenciExecute();

    // --- Actions -----------------------------------------------------------------------------

    TKvnAction* actIzba = nullptr;
    TKvnAction* actZmianaHaslaEwus = nullptr;
    TKvnAction* actOsobaPrzyjmujaca = nullptr;
    TKvnAction* actPoprzedniaWizyta = nullptr;
    TKvnAction* actDoDecyzji = nullptr;
    TKvnAction* actOczekujacy = nullptr;
    TKvnAction* actArchiwum = nullptr;
    TKvnAction* actZGabinetu = nullptr;
    TKvnDBAction* actUtworzWizyte = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actNowyPacjent = nullptr;
    TKvnAction* actSzukajPacjenta = nullptr;
    TKvnAction* actOsobowe = nullptr;
    TKvnAction* actDokumenty = nullptr;
    TKvnAction* actHistoria = nullptr;
    TKvnAction* actDrukHistoriiChoroby = nullptr;
    TKvnAction* actHistoriaNFZ = nullptr;
    // Hidden until the windows they open come into the system (each names where it will live).
    TKvnAction* actGrupowyEWUS = nullptr;
    TKvnAction* actAP_KOLCE = nullptr;
    TKvnAction* actSkierowanieZP1 = nullptr;
    TKvnAction* actPodpisHistoriiChoroby = nullptr;
    TKvnAction* actCertyfikat = nullptr;
    TKvnAction* actRecepty = nullptr;
    TKvnAction* actZwolnienia = nullptr;
    TKvnAction* actSwiadczenia = nullptr;
    TKvnAction* actFarmakoterapia = nullptr;
    TKvnAction* actRozliczeniePacjenta = nullptr;
    TKvnAction* actFakturowanie = nullptr;
    TKvnAction* actListaoczekujacych = nullptr;
    TKvnAction* actPacjenciWrotnii = nullptr;
    TKvnAction* actKolejkiSzpitalne = nullptr;
    // "Pacjenci" of the registers menu: the patient register on a module of its own.
    QAction* actPacjenci = nullptr;
    QPointer<TfrmPacjenci> frmPacjenci;

    // --- Windows -------------------------------------------------------------------------------

    QPointer<TfrmWrotnia> FWrotnia;
    QPointer<TfrmFaktury> FFaktury;
    QPointer<TfrmProceduryWrotnii> FProcedury;
    QPointer<TfrmFarmakoterapiaWrotnii> FFarmakoterapia;
    QPointer<TprnPacjenciWrotnii> FprnPacjenciWrotnii;
    QPointer<TprnKolejkiOczekujacych> FprnKolejkiOczekujacych;
    QPointer<TlstOczekujacySzpital> FListaOczekujacych;
    QPointer<TfrmZleceniaWrotnii> FZleceniaWrotnii;
    QPointer<TfrmPacjenci> FPacjenci;
    QPointer<TskPobytyWrotnii> FskPobytyWrotnii;
    QPointer<TskZleceniaIzby> FskZleceniaIzby;
    QPointer<TfrmDokumentyRozne> FDokumentyRozne;
    QPointer<TfrmZwolnienia> FZwolnienia;
    QPointer<TfrmRecepty> FRecepty;
    QPointer<TfrmSwiadczeniaWrotnii> FSwiadczenia;
    QPointer<TfrmHistoriaPacjenta> FfrmHistoriaPacjenta;
    QPointer<TprnSzpitalnaHistoriaChoroby> FprnSzpitalnaHistoriaChoroby;
    // The mode the stays look-up was last opened in.
    int FTrybSzukania = -1;

    QMenu* mnIzby = nullptr;
    QMenu* mnWybierzIzbe = nullptr;
    QMenu* mnDrukowanie = nullptr;
    QPushButton* btnIzba = nullptr;
    QPushButton* btnOsobaPrzyjmujaca = nullptr;
    TKvnDate* DataPrzyjecia = nullptr;
    QLineEdit* Pesel = nullptr;
    QLineEdit* Numer = nullptr;
    QWidget* cpPacjent = nullptr;
    QWidget* cpWIzbie = nullptr;
    QTimer* TimerDaty = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BudujAkcje();
    void BudujPanele();
    void Wylogowanie() override;
    void ZamknijPobytIOkna();
    void ZwolnijOkna();
    void PokazStanPobytu();
    void PokazNaStronie(QWidget* AForm);
    void OtworzPacjenta(int APacjent);
    void Szukaj(const QString& ATekst, bool APesel);
    // The register window, modal, on the patient being made; OK makes him current.
    void NowyPacjent();

    // Refers to the stay object: declared after it, so that it goes first.
    std::unique_ptr<TdmRecepty> FdmRecepty;
    std::unique_ptr<TdmZwolnienia> FdmZwolnienia;
    XmlDocument FXMLDokument;
};
