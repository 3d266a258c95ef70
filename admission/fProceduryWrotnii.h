#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QString>

class KvnDataSource;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TKvnAction;
class TKvnCheckBox;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnDate;
class TdmHistoria;
class TobjSzpitala;

// "Badania, procedury, zabiegi": the examinations, procedures and operations done for the patient
// in the admission room, as entries of the stay's medical record. A procedure comes by its ICD-9
// code or from the catalogue; the current entry's short data are edited in the panel below, its
// attachments, DICOM images and PACS picture are reached from the list. The main window docks it
// with the hospital-stay object as its context and passes its edit and lock flags.
class TfrmProceduryWrotnii : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmProceduryWrotnii(QWidget* parent = nullptr);
    ~TfrmProceduryWrotnii() override;

    void Install() override;
    void KvnTestForm() override;

    // The unit's DICOM description (the file of PROGRAM/DICOM, else the unit's memo) and the
    // PACS definitions; run at every unit choice.
    void UstawieniaDICOM();
    void UstawieniaPACS();
    void OtworzListe();
    // The list back to "Bieżące", every kind and this admission room before an entry is added.
    void UstawWarunkiDomyslne();
    void SzukajICD9(const QString& AKod);
    // A new entry of the catalogue procedure, quantity 1, saved in the caller's transaction.
    void NowaProcedura(int AProcedura);
    void OpisProcedury();
    void PobierzDICOM();

    // Set by the main window: the stay is in edit elsewhere / the stay is cancelled.
    bool FEdycjaZewnetrzna = false;
    bool FBlokadaZewnetrzna = false;
    QString FOpisDICOM;
    TKvnParamList twPACS;

    TdmHistoria* dmHistoria() const { return FdmHistoria; }

    TKvnAction* actOpisProcedury = nullptr;
    TKvnDBAction* actNowaProcedura = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actPACS = nullptr;
    TKvnAction* actDICOM = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;

    TKvnDBGrid* DataList = nullptr;
    QButtonGroup* rgWarunki = nullptr;
    QButtonGroup* rgRodzaj = nullptr;
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    TKvnCheckBox* cbTylkoIzba = nullptr;
    QLineEdit* eICD9 = nullptr;
    QLineEdit* eOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    QLabel* lblPacs = nullptr;
    QComboBox* TypPacs = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Buduj();
    void Powiaz();
    void ZmianaWarunkow();
    void UstawKontrolki(int AWarunki, int ARodzaj, bool ATylkoIzba);
    int WybierzProcedure();
    void WybierzOsobe();
    void PokazOsobe();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    KvnDataSource* srcHistoria = nullptr;
    QList<QWidget*> m_edycje;
    QList<QWidget*> m_pacs;
    bool m_ustawianie = false;
};
