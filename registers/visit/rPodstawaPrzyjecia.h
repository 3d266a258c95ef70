#pragma once

#include "ui/actions/KvnStateSource.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class KvnDataSet;
class KvnDataSource;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TKvnAction;
class TKvnActionList;
class TKvnDBComboBox;
class TKvnDBDate;
class TKvnDBEdit;
class TdmRuchPrzychodni;
class TobjDaneWizyty;
class TskFirmy;
class TfrmFirmy;

// The basis of an admission or visit and the patient's insurance document for it, edited on the
// datasets of the host window (a ward stay, an admission order, a referral, the clinic's
// admission-order dialog, the waiting-list dialog, additional entitlements), with the patient's
// declarations and insurance shown beside them. The host owns the datasets and saves them.
class TrmkPodstawaPrzyjecia : public QWidget, public TKvnStateSource {
    Q_OBJECT

public:
    explicit TrmkPodstawaPrzyjecia(QWidget* parent = nullptr);
    ~TrmkPodstawaPrzyjecia() override;

    // APodstawa may be nullptr (additional entitlements: only the insurance page is shown).
    void Install(TobjDaneWizyty* AobjDaneWizyty, KvnDataSet* APodstawa, KvnDataSet* AUbezpieczenie,
                 bool AUserEdit, bool APrzychodnia, bool AUprawnieniaDodatkowe);
    void Uprawnienia(bool AUserEdit);
    void ActionListKvnTestForm();
    void KvnTestForm() override { ActionListKvnTestForm(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

    bool Blokada() const { return FBlokada; }
    void SetBlokada(bool value) { FBlokada = value; }
    int SkierowaniaDlaZakladu() const { return FSkierowaniaDlaZakladu; }
    void SetSkierowaniaDlaZakladu(int value) { FSkierowaniaDlaZakladu = value; }

    // A hospital stay's basis: "Typ pobytu" offers the given stay types (code=name lines) instead
    // of the clinic's visit types.
    void UstawTypyPobytow(const QStringList& ASlownik);

    TKvnActionList* ActionList() const { return m_actionList; }
    KvnDataSource* dsPodstawa() const { return m_dsPodstawa; }
    KvnDataSource* dsUbezpieczenie() const { return m_dsUbezpieczenie; }
    KvnDataSource* dsPacjenci() const { return m_dsPacjenci; }

    // --- Choices -----------------------------------------------------------------------------

    // The chosen person as the referring doctor; the basis becomes a referral of today when it
    // has no date.
    void WybranoLekarza(KvnDataSet& AOsoba);
    void WyczyscLekarza();
    // The chosen firm as the referring institution; a firm other than the own one clears the own
    // unit.
    void WybranoFirme(KvnDataSet& AFirma);
    void WyczyscFirme();
    void UstawFirme(int AKlucz, const QString& AKodSwiadczeniodawcy);
    // The chosen unit of the own organisation; without a referring firm the own firm is taken.
    void WybranoZaklad(KvnDataSet& AZaklad);
    void WyczyscZaklad();
    // The code of the provider in a typed text: the middle part of "a/b/c", else the text trimmed.
    static QString KodSwiadczeniodawcy(const QString& ATekst);
    // The firm of the typed provider code as the referring institution; false when none has it.
    bool WpisanoKodSwiadczeniodawcy(const QString& ATekst);
    // The referring unit's button: a unit of the referring firm, or one of the own organisation.
    void WybierzJednostke();
    // Takes over a previous referral of the patient (source 0 the clinic's visits, 1 orders, 2
    // referrals downloaded from the e-health platform).
    void UbiegleSkierowania(int ATryb, bool AIgnorujInformacjeDlaKierujacego);
    // The chosen referral into the basis, and into a separate insurance dataset unless it would
    // replace the host's own document (a referral's e-WUS answer or statement never does).
    void PrzejmijSkierowanie(KvnDataSet& ASkierowanie);
    void WybierzGmine();
    void WyczyscGmine();
    void WybierzUbezpieczycielaUE();
    void SprawdzEWUS();
    // The step of the remarks timer.
    void OdswiezUwagi();

    // The panel of document fields of a kind ('K', 'D', … 'B'); nullptr for an unknown kind.
    QWidget* PanelDokumentu(const QString& ARodzaj) const { return m_panele.value(ARodzaj); }
    // The edit of a column of the basis or insurance page (upper-case name).
    TKvnDBEdit* Edycja(const QString& AKolumna) const { return m_edycje.value(AKolumna.toUpper()); }
    TKvnDBDate* Data(const QString& AKolumna) const { return m_daty.value(AKolumna.toUpper()); }

    TKvnAction* actLekarzSzukaj = nullptr;
    TKvnAction* actLekarzNowy = nullptr;
    TKvnAction* actLekarzEdycja = nullptr;
    TKvnAction* actFirmaSzukaj = nullptr;
    TKvnAction* actFirmaNowa = nullptr;
    TKvnAction* actFirmaEdycja = nullptr;
    TKvnAction* actCanEdit = nullptr;
    TKvnAction* actCanEditDaty = nullptr;
    TKvnAction* actUbSkierowania = nullptr;
    TKvnAction* actUbSkierowania0 = nullptr;
    TKvnAction* actUbSkierowania0a = nullptr;
    TKvnAction* actUbSkierowania2 = nullptr;
    TKvnAction* actJednostka = nullptr;
    TKvnAction* actUbezpieczycielUE = nullptr;
    TKvnAction* actGmina = nullptr;
    TKvnAction* actEWUS = nullptr;
    // The clear buttons of the doctor, firm, unit and commune.
    TKvnAction* actLekarzCzysc = nullptr;
    TKvnAction* actFirmaCzysc = nullptr;
    TKvnAction* actZakladCzysc = nullptr;
    TKvnAction* actGminaCzysc = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget* tsPodstawa = nullptr;
    QWidget* tsUprawnienia = nullptr;
    QWidget* tsPacjent = nullptr;
    QWidget* pnlUwagi = nullptr;
    QLabel* lblUwagi = nullptr;
    QLabel* lblESkierowanie = nullptr;
    QLabel* lblNumerSkierowania = nullptr;
    TKvnDBComboBox* cbTypWizyty = nullptr;
    QLabel* lblTypWizyty = nullptr;
    QPushButton* btnSkierowanieP1 = nullptr;
    QTimer* TimerUwag = nullptr;

private:
    void BudujStrony();
    void BudujAkcje();
    QWidget* StronaPodstawy();
    QWidget* StronaUprawnien();
    QWidget* StronaPacjenta();
    KvnDataSet* Podstawa() const;
    KvnDataSet* Ubezpieczenie() const;
    KvnDataSet* Pacjent() const;
    int WlasnaFirma() const;
    void OdswiezOpisJednostki();

    TKvnActionList* m_actionList = nullptr;
    KvnDataSource* m_dsPodstawa = nullptr;
    KvnDataSource* m_dsUbezpieczenie = nullptr;
    KvnDataSource* m_dsPacjenci = nullptr;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    QPointer<TdmRuchPrzychodni> FdmRuchPrzychodni;
    QPointer<TskFirmy> m_skFirmy;
    QPointer<TfrmFirmy> m_frmFirmy;
    int FSkierowaniaDlaZakladu = 0;
    bool FPrzychodnia = false;
    bool FUprawnieniaDodatkowe = false;
    bool FBlokada = false;
    int FTrybUbSkierowania = 0;
    bool FIgnorujInformacjeDlaKierujacego = false;
    QHash<QString, QWidget*> m_panele;
    QHash<QString, TKvnDBEdit*> m_edycje;
    QHash<QString, TKvnDBDate*> m_daty;
    QList<QWidget*> m_kontrolki;
};
