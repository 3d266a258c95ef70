#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QComboBox;
class QLabel;
class QMenu;
class QTabWidget;
class TKvnAction;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TKvnRegisterActions;
class TdmHistoria;
class TobjSzpitala;
class TprnSzpitalnaHistoriaChoroby;

// The edit window of one medical-record entry: the Historia row with the form pages of the sets
// its ZESTAW names, kept as typed values in DANE, and the display of the entry's picture in a
// PACS. The window borrows the entry module of a workflow object (FHistoriaZewnetrzna) or makes
// its own. Descendants set the module, data source and layout flags before this install runs.
class TKvnClientDataSet;
class TobjDaneWizyty;

class TfrmHistoriaTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmHistoriaTemplate(QWidget* parent = nullptr);
    ~TfrmHistoriaTemplate() override;

    void Install() override;
    void KvnTestForm() override;
    void CloseTest() override;
    void FormCleanup() override;

    // The PACS definitions: the file the settings name under PROGRAM/PACS when it exists, else
    // the DefinicjePACS section of the current unit's settings when the context object is a
    // visit-data object.
    void WczytajDefinicjePACS();
    // Shows the entry's picture by the kind of its PACS definition.
    void PokazZdjecie();
    // The same for any window that shows entries: the definitions of the workstation or of the
    // context object's unit, the choice made of them, the PACS states of the current entry and
    // its picture.
    static TKvnParamList DefinicjePACS(TobjDaneWizyty* AObiekt);
    static void WypelnijTypyPACS(QComboBox& AWybor, const TKvnParamList& APACS);
    static void StanyPACS(TkvnForm& AOkno, const KvnDataSet* AHistoria, const TKvnParamList& APACS);
    static void PokazZdjecie(const KvnDataSet& AHistoria, const TKvnParamList& APACS);
    // The address of a "PIXEL" picture: every \T\ an ampersand, the first "expacs" the
    // definition's Expacs value.
    static QString AdresZdjeciaPixel(const QString& ADane, const QString& AExpacs);
    // The attachments window's answer for the entry: a new group key goes into an empty GRAFIKA,
    // anything else clears it; the entry is saved at once.
    static void PrzypiszZalaczniki(TdmHistoria& AHistoria, TKvnClientDataSet* AZalaczniki);
    // The entry's attachments, modally over the context object; nothing without a current entry.
    static void OtworzZalaczniki(TdmHistoria& AHistoria, TobjDaneWizyty* AObiekt, bool AMozeEdytowac,
                                 const QString& APlikiDICOM, QWidget* AMaster);

    // The choices the entry windows share: a procedure of the catalogue for the unit (with the
    // unit's ProceduryNFZ flag), 0 when none; a doctor of the unit into the entry's field, the
    // entry put in edit first; nothing chosen changes nothing.
    static int WybierzProcedureZakladu(QWidget* AMaster, int AZaklad);
    static void WybierzOsobeWpisu(QWidget* AMaster, KvnDataSet& AHistoria, int AZaklad,
                                  const QString& APole = QStringLiteral("OSOBA"));
    // The DICOM device definitions: the file the settings name under PROGRAM/DICOM when it can be
    // read, else the DefinicjeDICOM section of the unit's settings (character references of Polish
    // letters decoded). DicomWlaczony: the documents database connected, SYSTEMOWE/PRG.DICOM 1 or 2
    // and a description given.
    static QString OpisDICOM(TobjDaneWizyty* AObiekt);
    // The entry printed by the stay's medical-history printout window under the printout's code,
    // the window owned by AMaster.
    static void DrukujWpis(QPointer<TprnSzpitalnaHistoriaChoroby>& AOkno, TkvnForm* AMaster,
                           TobjSzpitala* AObiekt, const KvnDataSet* AHistoria, const QString& AKod);
    static bool DicomWlaczony(const QString& AOpis);

    TdmHistoria* dmHistoria() const { return FdmHistoria; }
    TKvnMemoEditObject* MemoEditProcedura() const { return m_memoEdit.get(); }
    TKvnMemoRecordDataSet* ProceduraMemoDataSet() const { return m_memoDane; }

    bool FHistoriaZewnetrzna = false;
    bool FDrukowanie = false;
    bool FPodpis = false;
    TKvnParamList twPACS;

    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnAction* actPACS = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actInitProcedura = nullptr;

    QTabWidget* PageControl = nullptr;
    QLabel* lblPACS = nullptr;
    QComboBox* TypPacs = nullptr;
    QLabel* lblKlucz = nullptr;
    QLabel* lblEtap = nullptr;
    QWidget* pnlDane = nullptr;
    QMenu* mnProcedura = nullptr;

protected:
    // The visit the window was opened on (told of a saved entry, the attachments' and the PACS
    // pictures' context; none outside a visit), the module and its data source; with AZewnetrzny
    // the module is borrowed.
    void UstawHistorie(TobjDaneWizyty* AWizyta, TdmHistoria* AModul, bool AZewnetrzny);
    TobjDaneWizyty* FobjWizytyHistorii = nullptr;
    // The save inside the transaction; the template posts and applies the entry.
    virtual void ZapiszHistorie();
    KvnDataSource* srcHistoria = nullptr;
    // Controls made read-only while actCanEdit is inactive.
    QList<QWidget*> m_edycje;

private:
    TdmHistoria* FdmHistoria = nullptr;
    std::unique_ptr<TdmHistoria> m_wlasny;
    std::unique_ptr<TKvnMemoEditObject> m_memoEdit;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    TKvnMemoRecordDataSet* m_memoDane = nullptr;
    KvnDataSource* srcMemoDane = nullptr;
};
