#pragma once

#include "hospital/stay/ObiektSzpitala.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <memory>

class KvnDataSet;
class KvnDataSource;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TKvnComboBox;
class TKvnDBRadioGroup;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnDBGrid;
class TKvnOpenDataObject;
class TdmHistoria;
class TdmPobyty;
class TdmRuchPrzychodni;
class TdmRuchSzpitalny;
class TobjDaneWizyty;

// "Historia pacjenta": the whole medical history of the visit-data object's patient, read-only,
// in three notebooks (procedures and examinations, office visits, ward stays) over lists of its
// own modules. The lists follow one another: a move in the list the user works in moves the
// patient's stay list to the stay of that row. Arguments: 0 a patient-card key (0 none), 1 the
// caption (empty: "Historia pacjenta").
class TfrmHistoriaPacjenta : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmHistoriaPacjenta(QWidget* parent = nullptr);
    ~TfrmHistoriaPacjenta() override;

    void Install() override;
    void KvnTestForm() override;
    // The current entry of the page shown when it has attachments.
    const KvnDataSet* WpisZZalacznikami() const;

    // Which list the user works in: 0 none yet, 1 procedures, 2 office visits, 3 ward stays.
    int AktywnaLista() const { return FAktywnaLista; }
    void UstawAktywnaListe(int ALista);
    // Ticking "Tylko dane bieżącego gabinetu": kept for the next opening, only the office list read
    // again.
    void TylkoBiezacyGabinet(bool AZaznaczony);

    TdmPobyty* dmPobyty() const { return m_dmPobyty.get(); }
    TdmHistoria* dmHistoria() const { return m_dmHistoria.get(); }
    TdmRuchPrzychodni* dmRuchPrzychodni() const { return m_dmRuchPrzychodni.get(); }
    TdmRuchSzpitalny* dmRuchSzpitalny() const { return m_dmRuchSzpitalny.get(); }
    TdmHistoria* dmBadanieGabinetu() const { return m_dmBadanieGabinetu.get(); }
    TdmHistoria* dmBadanieOddzialu() const { return m_dmBadanieOddzialu.get(); }

    QTabWidget* PageControl = nullptr;
    QPushButton* btnZalaczniki = nullptr;
    QWidget* tsProcedury = nullptr;
    QWidget* tsGabinety = nullptr;
    QWidget* tsOddzialy = nullptr;
    QTabWidget* pcGabinet = nullptr;
    QWidget* tsRehabilitacja = nullptr;
    QWidget* tsDlaKierujacego = nullptr;
    QCheckBox* cbTylkoGabinet = nullptr;
    TKvnComboBox* cbRodzaj = nullptr;
    QLabel* lblOpisPobytu = nullptr;
    TKvnDBGrid* grdProcedury = nullptr;
    TKvnDBGrid* grdGabinety = nullptr;
    TKvnDBGrid* grdOddzialy = nullptr;
    TKvnDBGrid* grdPobyty = nullptr;
    TKvnDBRadioGroup* rgDalszeLeczenie = nullptr;
    // The forms of the procedure entry and of the two examinations.
    TKvnMemoEditObject* MemoEditProcedura = nullptr;
    TKvnMemoEditObject* MemoEditBadanieGabinetu = nullptr;
    TKvnMemoEditObject* MemoEditBadanieOddzialu = nullptr;
    // The free-text records of the current office visit and ward stay.
    TKvnMemoRecordDataSet* MemoGabinetu() const { return m_memoGabinetu; }
    TKvnMemoRecordDataSet* MemoOddzialu() const { return m_memoOddzialu; }

private:
    void BudujOkno();
    void OtworzListy(bool AWszystkie);
    void Synchronizuj();
    void PokazWizyte();
    void PokazPobytOddzialu();
    void PokazPobyt();
    static int Badanie(int APacjent, int APobyt, int AWizyta, int AZaklad);

    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TKvnOpenDataObject> FDane;
    std::unique_ptr<TdmPobyty> m_dmPobyty;
    std::unique_ptr<TdmHistoria> m_dmHistoria;
    std::unique_ptr<TdmRuchPrzychodni> m_dmRuchPrzychodni;
    std::unique_ptr<TdmRuchSzpitalny> m_dmRuchSzpitalny;
    std::unique_ptr<TdmHistoria> m_dmBadanieGabinetu;
    std::unique_ptr<TdmHistoria> m_dmBadanieOddzialu;
    KvnDataSource* srcProcedury = nullptr;
    KvnDataSource* srcGabinety = nullptr;
    KvnDataSource* srcOddzialy = nullptr;
    KvnDataSource* srcPobyty = nullptr;
    KvnDataSource* srcMemoGabinetu = nullptr;
    KvnDataSource* srcMemoOddzialu = nullptr;
    TKvnMemoRecordDataSet* m_memoProcedury = nullptr;
    TKvnMemoRecordDataSet* m_memoGabinetu = nullptr;
    TKvnMemoRecordDataSet* m_memoOddzialu = nullptr;
    int FAktywnaLista = 0;
    bool FWCzasieOtwierania = false;
};

// The choice "Tylko dane bieżącego gabinetu" between openings of the window.
extern bool HistoriaPacjentaTylkoGabinet;
