#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QPointer>
#include <memory>

class KvnDataSource;
class QTabWidget;
class TKvnAction;
class TKvnControl;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnRegisterActions;
class TdmHistoria;
class TdmPacjenci;
class TdmPobyty;
class TdmRuchSzpitalny;
class TfrmPrzepustkiOddzialu;
class TobjSzpitala;
class TrmkPodstawaPrzyjecia;
class TtrSeekLozka;

// "Na oddziale": a view of the ward stay the hospital-stay object (the parameter object) has open,
// as the ward and the nurse station show it. It owns no data: every row is the stay object's. The
// descendants lay out their pages and actions; the stay's states, the bed actions and the binding
// to the object's modules are the same in both.
class TfrmNaOddzialeTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmNaOddzialeTemplate(QWidget* parent = nullptr);
    ~TfrmNaOddzialeTemplate() override;

    void Install() override;
    // The ward's settings; run again by the main window after a change of ward.
    virtual void UstawieniaOddzialu() = 0;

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
    TrmkPodstawaPrzyjecia* rmkPodstawaPrzyjecia = nullptr;

    // The pages the ward's memo forms lay out over the patient's and the examination's DANE.
    TKvnMemoRecordDataSet* PacjenciMemoDataSet = nullptr;
    TKvnMemoRecordDataSet* BadanieMemoDataSet = nullptr;
    TKvnMemoEditObject* MemoEditPacjent = nullptr;
    TKvnMemoEditObject* MemoEditBadanie = nullptr;

protected:
    // Binds the window to its parameter object; run once, at the first installation.
    virtual void Powiaz() = 0;
    // The stay object the window was opened on, its modules and the record sources over their
    // datasets.
    void PowiazPobyt(TobjSzpitala* ASzpital);
    // The edit right of the stay; "Zapisz" saves the patient and the movement in one transaction;
    // "Anuluj", after the confirmation the program asks for, drops the patient's edit (AZPacjentem:
    // also of the patient's row, else only of his memo record) and the movement's.
    void BudujAkcjeEdycji(bool AZPacjentem);
    // "Na łóżko" and "Z łóżka" of the ward row.
    void BudujAkcjeLozka();
    // The archive right on the unit: a stay discharged long ago stays current with it.
    void UstawUprawnieniaArchiwum(int AZaklad);
    // The stay is on the ward, or discharged within the firm's days of delay, or the user may
    // edit the archive.
    bool BiezacaWizyta() const;
    // The states of the stay, the visit and the edit (AStronyPacjenta: the patient's form pages
    // count as an edit too), and the stay object's edit rights; gives CANEDIT.
    bool StanyPobytu(bool AStronyPacjenta);

    // The stay object belongs to the program and may go before this window.
    QPointer<TobjSzpitala> FobjSzpitala;
    TdmRuchSzpitalny* FdmRuchSzpitalny = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmPobyty* FdmPobyty = nullptr;
    TdmHistoria* FdmBadanie = nullptr;
    bool FUprawnieniaArchiwum = false;
    // The bed tree stays between uses, with the beds it read.
    QPointer<TtrSeekLozka> FtrSeekLozka;
    QPointer<TfrmPrzepustkiOddzialu> FfrmPrzepustki;
    std::unique_ptr<TKvnRegisterActions> FKomendyEdycji;

    // The sources over the patient, the stay and its memo record, the hospital movement (its book
    // numbers, its record and memo), the ward row and its memo, and the examination.
    KvnDataSource *srcPacjenci = nullptr, *srcPobyty = nullptr, *srcPobytyMemo = nullptr;
    KvnDataSource *srcNumeryRuchu = nullptr, *srcDaneRuchu = nullptr, *srcDaneRuchuMemo = nullptr;
    KvnDataSource *srcOddzial = nullptr, *srcOddzialMemo = nullptr, *srcBadanie = nullptr;
    // The bound controls that follow the edit right.
    QList<TKvnControl*> m_edycje;
};
