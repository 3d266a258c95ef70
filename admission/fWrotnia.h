#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QPointer>
#include <memory>

class KvnDataSource;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnControl;
class TKvnDBAction;
class TKvnRegisterActions;
class TKvnDBComboBox;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TobjSzpitala;
class TrmkPodstawaPrzyjecia;
class TtrSeekICD10;

// "Przyjęcie w Izbie Przyjęć": the docked edit window of one admission-room visit, a stay of kind
// 'I' with its examination, movement data and current admission order, all held by the
// hospital-stay object that the main window passes as its context. It edits the arrival and
// the diagnoses and carries the decision of the admission room: to a ward (kind 'S'), refusal or
// advice (kind 'D'), its withdrawal back to 'I', the cancellation of a refused stay and the link
// of a waiting-list order to a stay already on a ward.
class TfrmWrotnia : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmWrotnia(QWidget* parent = nullptr);
    ~TfrmWrotnia() override;

    void Install() override;
    void KvnTestForm() override;
    void FormCleanup() override;

    // The settings of the chosen admission-room unit: the Kod MZ list, the form sets, the archive
    // right and the ICF menu. Run at installation and at every unit choice.
    void UstawieniaJednostki();

    // Some other window of the patient is in edit (set by the main window).
    bool FEdycjaZewnetrzna = false;
    bool FUprawnieniaArchiwum = false;
    // The context's basic data only: the arrival, the basis and the diagnoses, without the decisions, the
    // deletion, the attachments, the unit's form sets and the outside programs.
    bool TylkoPodstawowe() const { return FTylkoPodstawoweDane; }

    void WybierzPrzyjmujacego();
    void WybierzRozpoznanie(const QString& AField);
    void WyczyscRozpoznanie(const QString& AField);
    // The ICF button: its menu of the unit's codes, or the message that the unit has none.
    void KlasyfikacjaICF();
    void DodajKodICF(const QString& ACaption);
    void ZmianaTrybu(const QString& ATryb);

    void actNowaExecute();
    void actAnulujExecute();
    void actNaOddzialExecute();
    void actOdmowaExecute();
    void actKolejkaDoPobytuExecute();
    void actZalacznikiExecute();
    void actPodlaczEWUSExecute();

    TKvnAction* actNowa = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actNaOddzial = nullptr;
    TKvnAction* actDoOczekujacych = nullptr;
    TKvnAction* actOdmowa = nullptr;
    TKvnDBAction* actWycofanieDecyzji = nullptr;
    TKvnAction* actAP_KOLCE = nullptr;
    TKvnDBAction* actAnulowaniePobytu = nullptr;
    TKvnAction* actKolejkaDoPobytu = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actPodlaczEWUS = nullptr;
    TKvnAction* actHistoriaNFZ = nullptr;
    TKvnAction* actCanEdit = nullptr;

    QTabWidget* PageControl = nullptr;
    QWidget* tsDanePrzyjeciowe = nullptr;
    QWidget* tsRozpoznanie = nullptr;
    QWidget* tsInformacjeDodatkowe = nullptr;
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;
    // The status tabs NSPuste, NSOddzial, NSOdmowa, NSOczekiwanie; the one of the stay's kind shows.
    QStackedWidget* StatusPage = nullptr;
    QWidget* NSPuste = nullptr;
    QWidget* NSOddzial = nullptr;
    QWidget* NSOdmowa = nullptr;
    QWidget* NSOczekiwanie = nullptr;
    QLabel* lStatus = nullptr;
    QWidget* pnlZKolejki = nullptr;
    QWidget* pnlDecyzja = nullptr;
    TKvnDBComboBox* cbKodMZ = nullptr;
    QToolButton* btnPrzyjmujacy = nullptr;
    QToolButton* btnKlasyfikacjaICF = nullptr;
    QMenu* mnICF = nullptr;
    TKvnMemoRecordDataSet* PacjentMemoDataSet = nullptr;
    TKvnMemoRecordDataSet* BadanieMemoDataSet = nullptr;
    TKvnMemoEditObject* MemoEditPacjent = nullptr;
    TKvnMemoEditObject* MemoEditBadanie = nullptr;

    QToolButton* PrzyciskWyboru(const QString& AField) const;
    QToolButton* PrzyciskCzyszczenia(const QString& AField) const;

private:
    void BudujStrony();
    void BudujRozpoznanie();
    void BudujStatus();
    void BudujAkcje();
    void BudujEdytory();
    void UstawMenuICF();
    void TylkoPodstawoweDane();
    void WycofanieDecyzjiPytanie();
    TobjSzpitala& Obj() const;
    int Izba() const;
    QString NazwaIzby() const;

    QPointer<TobjSzpitala> FobjSzpitala;
    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcPobytyMemo = nullptr;
    KvnDataSource* srcBadanie = nullptr;
    KvnDataSource* srcZlecenie = nullptr;
    KvnDataSource* srcNumery = nullptr;
    KvnDataSource* srcDane = nullptr;
    KvnDataSource* srcPacjentMemo = nullptr;
    KvnDataSource* srcBadanieMemo = nullptr;
    // The controls that follow the can-edit state.
    QList<TKvnControl*> m_edycje;
    struct TWybor {
        QString pole;
        QToolButton* wybierz = nullptr;
        QToolButton* wyczysc = nullptr;
    };
    QList<TWybor> m_rozpoznania;
    QPointer<TtrSeekICD10> FtrSeekICD10;
    QString m_kolorStatusu;
    bool m_otwartyDialog = false;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    bool FTylkoPodstawoweDane = false;
};
