#pragma once

#include "hospital/ward/DaneZakwaterowania.h"
#include "nfz/sSpecRozliczenie.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QDate>
#include <QPointer>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class KvnField;
class QAction;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class TKvnAction;
class TKvnControl;
class TKvnDBAction;
class TKvnRegisterActions;
class TKvnDBComboBox;
class TKvnDBGrid;
class TdmSwiadczeniaPacjenta;
class TdmZaklady;
class TobjDaneWizyty;
class QToolButton;
struct TWybraneSwiadczenie;

// What a services window is opened on: the visit-data object with its services module, the kind
// of installation ('G' clinic office, 'O' ward, 'I' admission room), the unit's key and name and
// the working day.
struct TKontekstSwiadczen {
    static constexpr const char* Opis = "dane wizyty z modułem świadczeń, zakład i dzień";
    TobjDaneWizyty* Wizyta = nullptr;
    TdmSwiadczeniaPacjenta* Swiadczenia = nullptr;
    QString Rodzaj;
    int Zaklad = 0;
    QString NazwaZakladu;
    QDate Dzien;
    // Arguments: 0 the kind, 1 and 2 the unit's key and name, 3 the working day (day number); the
    // parameter object the visit-data object, whose services module is registered in it by name.
    static TKontekstSwiadczen ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wykaz świadczeń pacjenta": the NFZ services of the patient of a visit-data object, as the
// object's services module holds them, opened on the context above. The list's filter lives in the object, so
// the next opening in the same work shows it again. Services are added from the services look-up, saved,
// cancelled and deleted; every change the other windows of the work should see ends with the object's
// Powiadom. A template: its variants fix the rights and add their own states.
class TfrmSwiadczeniaTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmSwiadczeniaTemplate(QWidget* parent = nullptr);
    ~TfrmSwiadczeniaTemplate() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    TobjDaneWizyty* OpenDataObject() const { return FOpenDataObject; }
    TdmSwiadczeniaPacjenta* dmSwiadczeniaPacjenta() const { return FdmSwiadczeniaPacjenta; }
    TdmZaklady* dmZaklady() const { return FdmZaklady; }
    int Zaklad() const { return FZaklad; }
    const QString& NazwaZakladu() const { return FNazwaZakladu; }
    const QDate& BiezacaData() const { return FBiezacaData; }
    // Set by the opener: while either is on, nothing of the services may change.
    bool EdycjaZewnetrzna = false;
    bool BlokadaZewnetrzna = false;

    // Creates and saves a service of the entry, product, contract and points the services look-up
    // handed over.
    virtual void DodajSwiadczenie(const TWybraneSwiadczenie& AWybrane);
    // The NFZ and signature guard of a new service, then DodajSwiadczenie.
    void DodajSwiadczenieZWyboru(const TWybraneSwiadczenie& AWybrane);
    // The chosen entry's data put into the current service, which stays in edit (NFZ lets the
    // service be neither cancelled nor entered again).
    void PodmienDaneZWyboru(const TWybraneSwiadczenie& AWybrane);
    // The list shows the current services of the current unit (the filter set so when needed).
    void UstawBiezaceSwiadczenia();

    // The stay's accommodation periods into FListaZakwaterowan and its fitness assessment; the
    // template has none.
    virtual QString PobierzZakwaterowanie() { return {}; }
    // The edited periods and assessment written back; the template keeps none.
    virtual void ZapiszZakwaterowanie(const QString& /*ASprawnosc*/) {}
    TListaZakwaterowania FListaZakwaterowan;

    // The special settlement code: chosen from the look-up for the service's end and the
    // patient's age, or cleared. Neither saves the service.
    void SpecRozliczWybierz();
    void SpecRozliczWyczysc();
    TskSpecRozliczenie* skSpecRozliczenie() const { return m_skSpecRozliczenie; }

    TKvnDBGrid* WykazSwiadczen() const { return m_wykaz; }
    QTabWidget* PageControl() const { return m_zakladki; }
    QPlainTextEdit* BledyDlaNFZ() const { return m_bledyDlaNFZ; }
    QLabel* OpisStatusuNFZ() const { return m_statusNFZ; }
    QPlainTextEdit* OpisBledu() const { return m_opisBledu; }
    QLineEdit* SzukajSymbol() const { return m_symbol; }
    QButtonGroup* WarunkiSwiadczen() const { return m_warunki; }
    QCheckBox* TylkoBiezacejJednostki() const { return m_tylkoJednostki; }
    TKvnDBComboBox* UmowaNFZ() const { return m_umowa; }
    // Whether the current service's fields may be typed in now.
    bool PolaEdytowalne() const { return m_edytowalne; }

    TKvnAction* actJGP = nullptr;
    TKvnAction* actSzukaj = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actUprawnienia = nullptr;
    TKvnAction* actPodmienJGP = nullptr;
    TKvnAction* actPodmienDaneSwiadczenia = nullptr;
    TKvnDBAction* actAnulowanieSwiadczenia = nullptr;
    TKvnDBAction* actWycofanieAnulowania = nullptr;
    TKvnDBAction* actBlokadaWysylki = nullptr;
    TKvnDBAction* actOdblokowanieWysylki = nullptr;
    TKvnAction* actZakwaterowanie = nullptr;
    TKvnDBAction* actPobierzProdukt = nullptr;
    TKvnDBAction* actUsunProdukt = nullptr;

    QMenu* PopupMenu() const { return m_popup; }
    QWidget* TabChemioterapia() const { return m_tabChemia; }
    QWidget* TabStomatologia() const { return m_tabStomatologia; }
    QWidget* TabPOZ() const { return m_tabPOZ; }
    QWidget* ButtonPanel() const { return m_panelSwiadczenia; }
    QToolButton* SpecRozliczWybor() const { return m_specWybierz; }
    QToolButton* SpecRozliczCzysc() const { return m_specCzysc; }
    QWidget* ModyfikatorJGP() const { return m_modyfikator; }
    QLabel* UwagaDILO() const { return m_uwagaDilo; }

protected:
    // A variant's own states, after the template's and before CANEDIT decides the fields.
    virtual void TestStanuWariantu() {}
    // The services look-up with the search text; the chosen entry goes to DodajSwiadczenieZWyboru.
    void SzukajSwiadczenia(const QString& ASzukaj);

private:
    void BudujOkno();
    void BudujZakladki();
    void BudujAkcje();
    void BudujAkcjeNFZ();
    void OtwarcieSwiadczen();
    // One column of the current service set in edit and saved (the NFZ cancellation and lock).
    void UstawIZapisz(const char* APole, const QVariant& AWartosc);
    void PobierzProdukt();
    void UsunProdukt();
    void Zakwaterowanie();
    void PokazBledyDlaNFZ();
    void UmowyNFZ();
    void WarunkiSwiadczenClick();
    // The filter as the controls show it, into the object's named values.
    void ZapiszWarunki();
    void PoZmianieDanych(KvnField* AField);

    TobjDaneWizyty* FOpenDataObject = nullptr;
    TdmSwiadczeniaPacjenta* FdmSwiadczeniaPacjenta = nullptr;
    TdmZaklady* FdmZaklady = nullptr;
    int FZaklad = 0;
    QString FNazwaZakladu;
    QDate FBiezacaData;
    bool m_edytowalne = false;
    bool m_wczytywanie = false;
    int m_ostatniWiersz = -1;

    KvnDataSource* srcSwiadczenia = nullptr;
    KvnDataSource* srcFaktury = nullptr;
    QLabel* m_pacjent = nullptr;
    QButtonGroup* m_warunki = nullptr;
    QDateEdit* m_od = nullptr;
    QDateEdit* m_do = nullptr;
    QWidget* m_okres = nullptr;
    QCheckBox* m_tylkoJednostki = nullptr;
    QLineEdit* m_symbol = nullptr;
    TKvnDBGrid* m_wykaz = nullptr;
    QTabWidget* m_zakladki = nullptr;
    TKvnDBComboBox* m_umowa = nullptr;
    QList<TKvnControl*> m_pola;
    QPlainTextEdit* m_bledyDlaNFZ = nullptr;
    QPlainTextEdit* m_opisBledu = nullptr;
    QLabel* m_statusNFZ = nullptr;
    QLabel* m_opisSwiadczenia = nullptr;
    QMenu* m_popup = nullptr;
    QWidget* m_panelSwiadczenia = nullptr;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    QWidget* m_tabChemia = nullptr;
    QWidget* m_tabStomatologia = nullptr;
    QWidget* m_tabPOZ = nullptr;
    QToolButton* m_specWybierz = nullptr;
    QToolButton* m_specCzysc = nullptr;
    QLabel* m_opisSpecRozl = nullptr;
    QWidget* m_modyfikator = nullptr;
    QWidget* m_etykietaModyfikatora = nullptr;
    TKvnControl* m_chemia = nullptr;
    QLabel* m_uwagaDilo = nullptr;
    QPointer<TskSpecRozliczenie> m_skSpecRozliczenie;

    QAction* m_separatorPoUsun = nullptr;

protected:
    // The JGP modifier box and its label (shown by the ward window).
    void PokazModyfikator(bool AWidoczny);
    QAction* SeparatorPoUsun() const { return m_separatorPoUsun; }
    // A variant without the dental tab keeps it hidden in dental units too.
    bool BezStomatologii = false;
};
