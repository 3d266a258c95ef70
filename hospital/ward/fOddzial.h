#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QHash>
#include <QList>
#include <QPointer>

class KvnDataSource;
class QLabel;
class QMenu;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnControl;
class TdmHistoria;
class TdmPacjenci;
class TdmPobyty;
class TdmRuchSzpitalny;
class TdmZlecenia;
class TobjSzpitala;
class TrmkPodstawaPrzyjecia;
class TtrSeekICD10;
class TtrSeekLozka;
class TfrmPrzepustkiOddzialu;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TfrmUprawnieniaDodatkowe;

// "Na oddziale": the record of the ward stay the hospital-stay object has open: the admission and
// discharge with the book numbers, attending doctor, bed, admission basis and the discharge
// modes, the ward card after a transfer, the information card, the statistical card, the other
// clinical data and the waiting-list entry. It edits the rows the object holds and saves them
// through it. The ward program docks it with the object as parameter object and the ward as unit.
class TfrmOddzial : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmOddzial(QWidget* parent = nullptr);
    ~TfrmOddzial() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    // The ward's settings: the lists and pages its type and settings call for, the archive right
    // and the ICF menu; also run by the main window after a change of ward.
    void UstawieniaOddzialu();
    bool TylkoPodstawoweDane() const { return FTylkoPodstawoweDane; }
    void SetTylkoPodstawoweDane(bool value);
    // Set by the main window while another of its windows edits the patient.
    bool FEdycjaZewnetrzna = false;
    bool UprawnieniaArchiwum() const { return FUprawnieniaArchiwum; }
    TobjSzpitala* objSzpitala() const;

    // --- The actions' work ---------------------------------------------------------------------

    // Inside the transaction of "Wycofanie wypisu": both movements reopened and saved, the
    // stay's discharge orders removed.
    void WycofanieWypisu();
    void PoprzedniaStatystyka();
    void PoprzedniaKartaInf();
    void BledyPortaluNFZ();
    // An ICF menu item: its code as a new line of the stay's ICF_ZAK.
    void DodajKodICF(const QString& ACaption);
    // The laboratory results composed in their dialog, as a new line of the information card's
    // test results.
    void WynikiLabDoKarty();

    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actWypisCanEdit = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actWycofanieDecyzji = nullptr;
    TKvnDBAction* kvnDoStatystyki = nullptr;
    TKvnAction* actBledyPortalu = nullptr;
    TKvnAction* actNaLozko = nullptr;
    TKvnAction* actZLozka = nullptr;
    TKvnAction* actPoprzedniaStatystyka = nullptr;
    TKvnAction* actPoprzedniaKartaInf = nullptr;
    TKvnAction* actWypis = nullptr;
    TKvnAction* kvnWynikiLabDoKarty = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actNaOddzial = nullptr;
    TKvnAction* actPrzepustki = nullptr;
    // The stay's entitlements and NFZ messages.
    TKvnAction* actUprawnienia = nullptr;
    TKvnAction* actHistoriaNFZ = nullptr;
    QPointer<TfrmUprawnieniaDodatkowe> FfrmUprawnienia;

    QTabWidget* PageControl = nullptr;
    QWidget* NPrzyjeciowe = nullptr;
    QWidget* NKartaOddzialu = nullptr;
    QWidget* NKartaInformacyjna = nullptr;
    QWidget* NKartaStatystyczna = nullptr;
    QWidget* NUwagi = nullptr;
    QWidget* NKolejki = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    QToolButton* btnKlasyfikacjaICF = nullptr;
    QMenu* mnICF = nullptr;
    QLabel* lblPacjent = nullptr;
    QLabel* lblPesel = nullptr;

    // The page is one of the control's pages now.
    bool StronaWidoczna(QWidget* APage) const;

    // --- The type pages, the choices and the memo-form pages ----------------------------------------

    // The pages the ward's memo forms lay out over the patient's and the examination's DANE.
    TKvnMemoRecordDataSet* PacjenciMemoDataSet = nullptr;
    TKvnMemoRecordDataSet* BadanieMemoDataSet = nullptr;
    TKvnMemoEditObject* MemoEditPacjent = nullptr;
    TKvnMemoEditObject* MemoEditBadanie = nullptr;
    TKvnAction* actInitBadanie = nullptr;
    TKvnAction* actInitPacjent = nullptr;
    TKvnAction* actPoprzednieBadanie = nullptr;
    TKvnAction* kvnReceptaDoKarty = nullptr;
    TKvnAction* kvnLekiDoKarty = nullptr;
    QWidget* NPoloznictwo = nullptr;
    QWidget* NNoworodek = nullptr;
    QWidget* NRehabilitacja = nullptr;
    // The captions of the eleven disorders of the rehabilitation page, rows A to K.
    QList<QLabel*> lblDysfunkcje;

    // The choice (left) and clearing (right) buttons of a field, by the field's name.
    QToolButton* PrzyciskWyboru(const QString& AField) const;
    QToolButton* PrzyciskCzyszczenia(const QString& AField) const;
    void Wybierz(const QString& AField);
    void Wyczysc(const QString& AField);
    void PoprzednieBadanie();
    void ReceptaDoKarty();
    // The drugs given on this ward, summed by drug under their groups, appended to the
    // information card's treatment.
    void LekiDoKarty();
    // The disorder captions for an adult or a child.
    static QStringList OpisyDysfunkcji(bool ADziecko);

private:
    // The bed tree stays between uses, with the beds it read.
    QPointer<TtrSeekLozka> FtrSeekLozka;
    QPointer<TfrmPrzepustkiOddzialu> FfrmPrzepustki;
    void BudujAkcjePrzeniesienia();
    void BudujStrony();
    void BudujAkcje();
    void BudujAkcjeNFZ();
    void Powiaz();
    void UstawStrone(QWidget* APage, const QString& ACaption, bool AVisible);
    void UlozStrony();
    void UstawEdycje(bool ACanEdit, bool AWypis);
    void Naglowek();
    bool StanWizyty(bool& ABiezaca) const;

    QWidget* Edycja(QWidget* APage, class QFormLayout* ALayout, const QString& ACaption,
                    KvnDataSource* ASource, const QString& AField, const QString& ADictionary = {},
                    bool AReadOnly = false);
    QWidget* Notatka(QWidget* APage, class QFormLayout* ALayout, const QString& ACaption,
                     KvnDataSource* ASource, const QString& AField);

    // The stay object belongs to the program and may go before this window.
    QPointer<TobjSzpitala> FobjSzpitala;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmPobyty* FdmPobyty = nullptr;
    TdmHistoria* FdmBadanie = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    bool FNoworodki = false;
    bool FPoloznictwo = false;
    bool FRehabilitacja = false;
    bool FUprawnieniaArchiwum = false;
    bool FTylkoPodstawoweDane = false;
    bool m_bledyZaplanowane = false;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcPobytyMemo = nullptr;
    KvnDataSource* srcNumeryRuchu = nullptr;
    KvnDataSource* srcDaneRuchu = nullptr;
    KvnDataSource* srcDaneRuchuMemo = nullptr;
    KvnDataSource* srcOddzial = nullptr;
    KvnDataSource* srcOddzialMemo = nullptr;
    KvnDataSource* srcBadanie = nullptr;

    // The bound controls editable with actCanEdit, and the discharge mode with actWypisCanEdit.
    QList<TKvnControl*> m_edycje;
    QList<TKvnControl*> m_tylkoDoOdczytu;
    TKvnControl* m_trybWypisu = nullptr;
    QHash<QWidget*, QString> m_tytulyStron;

    // --- The type pages, the choices and the memo-form pages ----------------------------------------
    struct TWybor {
        QString pole;
        KvnDataSource* zrodlo = nullptr;
        // 'I' an ICD-10 code, 'P' a procedure's ICD-9 code, 'L' the attending doctor, 'Z' the
        // waiting list's unit, 'K' the waiting list's procedure.
        char rodzaj = 'I';
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    QList<TWybor> m_wybory;
    // The ICD-10 tree reads its dictionary once and stays between uses.
    QPointer<TtrSeekICD10> FtrSeekICD10;
    KvnDataSource* srcBadanieStandard = nullptr;
    KvnDataSource* srcPacjenciMemo = nullptr;
    KvnDataSource* srcBadanieMemo = nullptr;
    QWidget* m_kwalifProcedura = nullptr;
    QWidget* m_kwalifPrzyczyna = nullptr;
    QList<QWidget*> m_dysfunkcjaK;
    void BudujStronyTypu();
    void BudujWybory();
    void DodajWybor(const QString& AWidget, KvnDataSource* ASource, const QString& AField, char AKind,
                    const QString& ADescription = {});
    void BudujAkcjeKarty();
    void PowiazEdytory();
    void UstawZestawyStron();
    void UstawStronyTypu();
    void StanyWyborow(bool ACanEdit);
    KvnDataSet& ZbiorWyboru(const TWybor& AWybor) const;
};
