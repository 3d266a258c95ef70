#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class KvnDataSource;
class QLabel;
class QTabWidget;
class TKvnAction;
class TKvnCheckBox;
class TKvnControl;
class TKvnCustomAction;
class TKvnDBAction;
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

// "Zwolnienia": the sick-leave certificates of the current patient in the ward, admission-room
// or clinic context, written by a doctor and, in the exchange with ZUS, their payers, dispatches
// and documents. The window borrows the storage module "dmZwolnienia" of its parameter object
// (the stay object); arguments: the unit's kind ("G", "O", "Z", "I"), key and name. Only the
// context's own certificate can be edited, deleted or printed; the others are listed.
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
    void KontrolaWarunkow();
    void Nowe();
    void Drukuj();
    void PrzelaczPlatnika(const char* APole);
    // Logs in unless logged in: the declaration signed by the doctor, then the entitlement to
    // write certificates. False when the doctor gave up the signature.
    bool ZalogujZUS();
    void WylogujZUS();
    void WczytajPrzyczynyAnulowania();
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
};
