#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QPointer>

class KvnDataSource;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnControl;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TdmHistoria;
class TdmPacjenci;
class TdmPobyty;
class TdmRuchSzpitalny;
class TfrmPrzepustkiOddzialu;
class TobjSzpitala;
class TrmkPodstawaPrzyjecia;
class TtrSeekLozka;

// "Na oddziale" of the nurse station: the ward stay the main window has open in its hospital-stay
// object, read-only but for the ward data a nurse keeps: the bed, the attending physician, the
// passes, the care category, the allergies and the nursing card, with the examination and patient
// form pages of the ward's sets. It owns no data: every row is the stay object's.
class TfrmRiririvozedu : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmRiririvozedu(QWidget* parent = nullptr);
    ~TfrmRiririvozedu() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    // The ward's settings: the archive right and the page sets of the ward; run again by the main
    // window after a change of ward.
    void UstawieniaOddzialu();
    // The result of the person look-up of "Lek.prowadzący".
    void PoWyborzeLekarza(int AOsoba);
    void WybierzLekarza();

    // Set by the main window while another of its windows edits the patient.
    bool FEdycjaZewnetrzna = false;
    bool UprawnieniaArchiwum() const { return FUprawnieniaArchiwum; }

    TKvnCustomAction* actCanEdit = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actNaLozko = nullptr;
    TKvnAction* actZLozka = nullptr;
    TKvnAction* actPrzepustki = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget* NPrzyjecieIWypis = nullptr;
    QWidget* NKartaPielegnacji = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    QToolButton* btnLekarz = nullptr;
    QToolButton* btnLozko = nullptr;
    TKvnMemoRecordDataSet* PacjenciMemoDataSet = nullptr;
    TKvnMemoRecordDataSet* BadanieMemoDataSet = nullptr;
    TKvnMemoEditObject* MemoEditPacjent = nullptr;
    TKvnMemoEditObject* MemoEditBadanie = nullptr;

private:
    void BudujStrony();
    void BudujAkcje();
    void Powiaz();
    QWidget* Pole(QWidget* APage, class QFormLayout* ALayout, const QString& ACaption, KvnDataSource* ASource,
                  const QString& AField, const QString& ADictionary = {}, bool AEdycja = false);
    QWidget* Notatka(QWidget* APage, class QVBoxLayout* ALayout, const QString& ACaption,
                     KvnDataSource* ASource, const QString& AField);
    bool BiezacaWizyta() const;

    QPointer<TobjSzpitala> FobjSzpitala;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmPobyty* FdmPobyty = nullptr;
    TdmHistoria* FdmBadanie = nullptr;
    bool FUprawnieniaArchiwum = false;
    QPointer<TtrSeekLozka> FtrSeekLozka;
    QPointer<TfrmPrzepustkiOddzialu> FfrmPrzepustki;

    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcPobytyMemo = nullptr;
    KvnDataSource* srcBadanie = nullptr;
    KvnDataSource* srcBadanieMemo = nullptr;
    KvnDataSource* srcNumeryRuchu = nullptr;
    KvnDataSource* srcDaneRuchu = nullptr;
    KvnDataSource* srcDaneRuchuMemo = nullptr;
    KvnDataSource* srcOddzial = nullptr;
    KvnDataSource* srcOddzialMemo = nullptr;
    KvnDataSource* srcPacjenciMemo = nullptr;
    KvnDataSource* srcBadanieStron = nullptr;
    // The controls that follow actCanEdit.
    QList<TKvnControl*> m_edycje;
};
