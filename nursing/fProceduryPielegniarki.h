#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QString>

class KvnDataSource;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBGrid;
class TdmHistoria;
class TdmPacjenci;
class TdmZlecenia;
class TobjSzpitala;

// "Zlecenia i wykonane procedury": the nurse's view of the patient's orders (current, to be done,
// for today, by kind) over the procedures performed during the ward stay. A procedure comes from a
// nurse's order, from the procedure look-up or from its ICD-9 code; the chosen one is edited here,
// with its attachments, DICOM images and, for enteral feeding, the feeding data. It owns no data:
// the orders, history and patients modules are the hospital-stay object's.
class TfrmProceduryPielegniarki : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmProceduryPielegniarki(QWidget* parent = nullptr);
    ~TfrmProceduryPielegniarki() override;

    void Install() override;
    void KvnTestForm() override;

    // Nothing of the ward's settings concerns this window; the main window calls it for each.
    void UstawieniaOddzialu() {}
    // The device definitions of the workstation, else of the ward; "DICOM" shows only with the
    // documents database connected and the system's DICOM mode 1 or 2.
    void UstawieniaDICOM();

    // The orders again under the panel's conditions, the last one current.
    void WarunkiZlecenClick();
    // The procedures again under the kind chosen, the last one current.
    void RodzajProceduryClick();
    // Every kind of procedure in the list, before a new one is made.
    void PokazWszystkieProcedury();
    // The quick entry: a new procedure of the active catalogue procedure of that ICD-9 code.
    void SzukajICD9(const QString& AKod);
    // A new ward procedure of the catalogue procedure, saved in the caller's transaction.
    void NowaProcedura(int AProcedura);
    // The procedure of the current nurse's order, in the caller's transaction.
    void ProceduraZeZlecenia();
    void UsunProcedure();
    void OpisProcedury();
    void OpisZlecenia();
    void WybierzWykonawce();
    // Called by the attachments window when the entry's first attachment is made or its last goes.
    void PoZmianieZalacznikow(int AKlucz);

    // Set by the main window from the ward movement's cancellation.
    bool FBlokadaZewnetrzna = false;
    QString FOpisDICOM;

    TdmHistoria* dmHistoria() const { return FdmHistoria; }
    TdmZlecenia* dmZlecenia() const { return FdmZlecenia; }

    TKvnAction* actOpisProcedury = nullptr;
    TKvnDBAction* actNowaProcedura = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actOpisZlecenia = nullptr;
    TKvnDBAction* actZeZlecenia = nullptr;
    TKvnAction* actDICOM = nullptr;

    QLabel* lblPacjent = nullptr;
    QButtonGroup* rgWarunkiZlecen = nullptr;
    QButtonGroup* rgRodzajZlecen = nullptr;
    QButtonGroup* rgRodzajProcedur = nullptr;
    QTabWidget* pcZlecenia = nullptr;
    QWidget* tsWykazZlecen = nullptr;
    QWidget* tsZywienieZlecenia = nullptr;
    QWidget* tsSzczegolyZlecenia = nullptr;
    QTabWidget* pcProcedura = nullptr;
    QWidget* tsDanePodstawowe = nullptr;
    QWidget* tsZywienieProcedury = nullptr;
    TKvnDBGrid* DataListZlecenia = nullptr;
    TKvnDBGrid* DataListPozycjiZlecenia = nullptr;
    TKvnDBGrid* DataList = nullptr;
    QLineEdit* eICD9 = nullptr;
    QToolButton* btnOsoba = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Buduj();
    void BudujZlecenia(QWidget* AParent);
    void BudujProcedury(QWidget* AParent);
    void BudujAkcje();
    void Powiaz();
    void ZmianaZlecenia();
    void ZmianaProcedury();
    void OtworzZlecenia();
    void OtworzProcedury();
    int WybierzProcedure();
    void Zakladka(QTabWidget* APages, QWidget* APage, const QString& ACaption, bool AVisible);

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmPacjenci* FdmPacjenci = nullptr;
    TdmZlecenia* FdmZlecenia = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    KvnDataSource* srcPacjenci = nullptr;
    KvnDataSource* srcZlecenia = nullptr;
    KvnDataSource* srcPozycjeZlecenia = nullptr;
    KvnDataSource* srcHistoria = nullptr;
    KvnDataSource* srcPozycjeHistorii = nullptr;
    // The controls that follow actCanEdit.
    QList<QWidget*> m_edycje;
    int m_wybranaProcedura = 0;
};
