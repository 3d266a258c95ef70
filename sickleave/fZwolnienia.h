#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace zus_2020 {
struct docTypeRef_Platnik_Ubezpieczonego;
struct docTypeRef_RezultatWalidacji;
} // namespace zus_2020

class KvnDataSource;
class QLabel;
class QTabWidget;
class TKvnAction;
class TKvnCheckBox;
class TKvnControl;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnRegisterActions;
class TKvnDBButtonedEdit;
class TKvnDBComboBox;
class TKvnDBGrid;
class TKvnDBNavigator;
class TKvnDate;
class TKvnOpenDataObject;
class TKvnRadioGroup;
class TdmZUS_2020;
class TdmZwolnienia;
class TprnZwolnienia;
class TskPacjenci;

// What the sick-leave window is opened on: the stay object, the storage module registered in it,
// and the unit.
struct TKontekstZwolnien {
    static constexpr const char* Opis = "dane wizyty pacjenta z modułem zwolnień i jednostka";
    TKvnOpenDataObject* Obiekt = nullptr;
    TdmZwolnienia* Zwolnienia = nullptr;
    QString RodzajJednostki; // "G", "O", "Z", "I"
    int Zaklad = 0;
    QString NazwaZakladu;
    // Arguments: 0 the unit's kind (a letter or a text), 1 its key, 2 its name; the parameter
    // object the stay object with its module "dmZwolnienia".
    static TKontekstZwolnien ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Zwolnienia": the sick-leave certificates of the current patient in the ward, admission-room
// or clinic context, written by a doctor and, in the exchange with ZUS, their payers, dispatches
// and documents. The window borrows the storage module of its context. Only the context's own
// certificate can be edited, deleted or printed; the others are listed.
class TfrmZwolnienia : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmZwolnienia(QWidget* parent = nullptr);
    // Leaves the filter in the context for the next opening.
    ~TfrmZwolnienia() override;

    void Install() override;
    // The unit's kind names the rights' tab; a doctor works by the visits' right.
    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void KvnTestForm() override;
    void FormCleanup() override;

    // Re-opens the certificate list by the filter of the context, on its last certificate.
    void WarunkiZwolnienClick();
    // The running exchange with ZUS in the status bar; while it runs the actions wait.
    void PokazOperacje(const QString& AText);
    // The insured person chosen in the person look-up.
    void WyborUbezpieczonego();

    TdmZwolnienia* dmZwolnienia() const { return FdmZwolnienia; }
    TprnZwolnienia* prnZwolnienia() const;

    TKvnAction* actNowe = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actDrukuj = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;
    TKvnCustomAction* actDokCanEdit = nullptr;
    TKvnCustomAction* actTrybCanEdit = nullptr;
    TKvnCustomAction* actBledyCanEdit = nullptr;
    TKvnDBAction* actAktualnoscPlatnika = nullptr;
    TKvnDBAction* actPowiadamianiePlatnika = nullptr;
    TKvnAction* actPolaczZUS = nullptr;
    TKvnAction* actOdlaczZUS = nullptr;
    TKvnDBAction* actUtworzDaneWysylki = nullptr;
    TKvnDBAction* actPlatnikZeZwolnienia = nullptr;
    TKvnDBAction* actUsunDaneZUS = nullptr;
    TKvnAction* actPobranieNumerow = nullptr;
    TKvnDBAction* actPodpis = nullptr;
    TKvnDBAction* actAnulowanieZLA = nullptr;
    TKvnDBAction* actKorekta = nullptr;
    TKvnAction* actDoBledow = nullptr;
    TKvnAction* actTestuj = nullptr;
    TKvnAction* actWyslij = nullptr;
    TKvnAction* actOryginal = nullptr;
    TKvnAction* actKopia = nullptr;
    TKvnAction* actPOryginal = nullptr;
    TKvnAction* actPKopia = nullptr;
    TKvnAction* actUPP = nullptr;
    TKvnAction* actPokazOBledy = nullptr;
    TKvnAction* actPokazKBledy = nullptr;

    TKvnRadioGroup* rgWarunki = nullptr;
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    TKvnCheckBox* cbTylkoZakladu = nullptr;
    TKvnDBButtonedEdit* eUbezpieczony = nullptr;
    TKvnDBComboBox* cbKodAnulowania = nullptr;
    TKvnDBGrid* gZwolnienia = nullptr;
    TKvnDBGrid* gPlatnicy = nullptr;
    TKvnDBGrid* gWysylki = nullptr;
    TKvnDBGrid* gDokumenty = nullptr;
    TKvnDBNavigator* Nawigator = nullptr;
    QTabWidget* pcStrony = nullptr;
    QTabWidget* pcZwolnienie = nullptr;
    QLabel* lPolaczenie = nullptr;

private:
    void BudujOkno();
    QWidget* BudujPodstawowe(QWidget* parent);
    QWidget* BudujUzupelniajace(QWidget* parent);
    QWidget* BudujBledy(QWidget* parent);
    QWidget* BudujWysylki(QWidget* parent);
    void BudujAkcje();
    void BudujAkcjeWysylek();
    void BudujAkcjeWysylania(const QString& AStany, const QString& ANowe);
    void BudujAkcjeAnulowania(const QString& AStany, const QString& ANowe);
    void KontrolaWarunkow();
    void Nowe();
    void Drukuj();
    void PrzelaczPlatnika(const char* APole);
    // Logs in unless logged in: the declaration signed by the doctor, then the entitlement to
    // write certificates. False when the doctor gave up the signature.
    bool ZalogujZUS();
    void WylogujZUS();
    // The logged-in user's stored signing certificate for the next signature, or the one chosen
    // at it remembered; the caller forgets it after.
    void CertyfikatLekarza();
    void WczytajPrzyczynyAnulowania();

    // --- Preparing the dispatches (fZwolnieniaWysylki.cpp) ---------------------------------
    // The issue date, or the hospital start when the stay began earlier.
    QDateTime DataOdniesienia() const;
    // The certificate starts more than 72 hours before the day of its reference date.
    bool ZwolnienieWsteczne() const;
    bool PrzypadekWsrod(std::initializer_list<int> APrzypadki) const;
    void SprawdzUzasadnienie() const;
    // The payers of the insured person from ZUS, kept for ZapiszPlatnikowZUS; runs only when the
    // certificate has no payers or AZawsze. True when ZUS named at least one.
    bool PobierzPlatnikowZUS(bool AZawsze);
    // Stores the payers PobierzPlatnikowZUS fetched, or the certificate's own payer when ZUS
    // named none; false when it fetched nothing.
    bool ZapiszPlatnikowZUS();
    bool PlatnikZeZwolnienia();
    // The case the certificate's documents take: APrzypadek, or for a new certificate (0) 4 when
    // retroactive up to its reference date, else 1.
    int PrzypadekDokumentow(int APrzypadek) const;
    // The identifiers of the ZLA documents that UtworzDokumentyZLA will build, for the payers it
    // serves (the current one, those fetched, or every current one stored).
    int IdentyfikatorowZLA(int APrzypadek, bool ATylkoBiezacy) const;
    void PobierzIdentyfikatory(int AIlosc);
    QString Identyfikator();
    void UtworzDokumentyZLA(int APrzypadek, bool ATylkoBiezacy);
    void UtworzDokumentyPlatnika(int APrzypadek, int AWlasciwy);
    void DodajDokumentZLA(int APrzypadek, bool AWsteczny, const QDate& AOd, const QDate& ADo);
    // The certificate's field set without the change tests and without marking it changed.
    void ZapiszCicho(const std::function<void()>& AZmiana);
    bool FirmyBezPUE() const;

    // --- Cancellations and corrections ------------------------------------------------------
    // The reasons list loaded and both reason fields filled.
    void SprawdzPrzyczyneAnulowania();
    // The certificate is an erroneous paper one not yet prepared.
    bool ObslugaBledow() const;
    // The accepted certificate documents to cancel; none raises.
    int DokumentowDoAnulowania() const;
    void UtworzDokumentyAnulowania(int APrzypadek);
    void UtworzDokumentyBledow(int APrzypadek);
    // The case of a correction by the current case and retroactivity.
    int PrzypadekKorekty() const;

    // --- Numbering --------------------------------------------------------------------------
    // Series and numbers for the unnumbered ZLA documents of the last dispatches, each answer
    // stored in a transaction of its own. False when a request failed or numbers came back with
    // errors (the lines are shown); in sending, nothing to number is no failure.
    bool PobierzNumery(bool AWWysylce);
    // Signs the documents of the last dispatches in one call with one certificate and stores
    // the signed texts; the number of signed texts.
    int PodpiszDokumenty(bool AWWysylce);
    // The window's payer, dispatch and document rows on the document.
    bool NaDokumencie(int APlatnik, int AWysylka, int ALp);
    void PrzyjetaWysylka();
    // Receipts of the documents sent without an answer, fetched before anything is sent again.
    void UzupelnijNiepotwierdzone();
    // Sends the signed documents; the result lines go to FWynikWysylki.
    // False when nothing signed is left to send.
    bool WyslijDokumenty();
    void Testuj();
    QStringList BledyWalidacji(const zus_2020::docTypeRef_RezultatWalidacji& AWalidacja);
    void NotyfikujAnulowanie();
    // Finds the document of its payer's last dispatch and sets the statuses at once.
    void UstawStatusDokumentu(const QString& ARefLubId, const QString& AStatus, QString& AOpis,
                              bool APoIdentyfikatorze, const QString& ABlad);
    int Kontekst(const char* ANazwa) const;
    // Argument 0: a character or a text.
    QString RodzajJednostki() const;

    TKvnOpenDataObject* FOpenDataObject = nullptr;
    TdmZwolnienia* FdmZwolnienia = nullptr;
    TdmZUS_2020* FdmZUS = nullptr;
    QPointer<TskPacjenci> FskPacjenci;
    QPointer<TprnZwolnienia> FprnZwolnienia;
    int FZaklad = 0;
    QString FNazwaZakladu;
    bool FWCzasieOperacji = false;
    // What the calls before a preparation's transaction fetched for it.
    std::vector<zus_2020::docTypeRef_Platnik_Ubezpieczonego> FPlatnicyZUS;
    bool FPobranoPlatnikow = false;
    bool FPlatnikZeZwolnieniaZapisany = false;
    QStringList FIdentyfikatory;
    QStringList FWynikWysylki;
    int FIloscDoPodpisu = 0;
    bool UbezpieczonyStatusWysylki = false;
    int FIndeksIdentyfikatora = 0;
    bool FBledy = false;
    int FPrzypadekKorekty = 0;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcZwolnienia = nullptr;
    KvnDataSource* srcPlatnicy = nullptr;
    KvnDataSource* srcWysylki = nullptr;
    KvnDataSource* srcDokumenty = nullptr;
    QLabel* lPacjent = nullptr;
    QLabel* lOd = nullptr;
    QLabel* lDo = nullptr;
    QLabel* lOpisZmian = nullptr;
    QLabel* lInformacja = nullptr;
    QList<QWidget*> m_szpital;
    QList<TKvnControl*> m_edycja;
    QList<TKvnControl*> m_tryb;
    QList<TKvnControl*> m_bledy;
    QList<TKvnControl*> m_dokument;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
};
