#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <QString>

class KvnDataSource;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QToolButton;
class TKvnAction;
class TKvnCheckBox;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBCheckBox;
class TKvnDBComboBox;
class TKvnDBDateTimePicker;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDate;
class TdmHistoria;
class TobjSzpitala;

// "Wykonane procedury": the ward's list of the procedures done for the patient of the
// hospital-stay object, by period, kind and unit. The ward adds a procedure by look-up or by its
// ICD-9 code, edits the short data of the current one, changes its code and deletes it. The list
// is the object's entry module; the ward program docks the window with the object as parameter
// object.
class TfrmProceduryOddzialu : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmProceduryOddzialu(QWidget* parent = nullptr);
    ~TfrmProceduryOddzialu() override;

    void Install() override;
    void KvnTestForm() override;

    // The device definitions of the ward (or of the file the settings name); "DICOM" shows only
    // with the documents database connected.
    void UstawieniaDICOM();
    // The PACS definitions of the workstation, else of the ward; "Zdjęcie" shows when there are any.
    void UstawieniaPACS();
    // Reads the list again under the conditions and makes its last row current.
    void OtworzListe();
    // The list back to the current stay, every kind and the current ward, before an entry is added.
    void UstawWarunkiDomyslne();
    // The quick entry: a new procedure of the active catalogue procedure of that ICD-9 code, saved.
    void SzukajICD9(const QString& AKod);
    // A new procedure of the catalogue procedure, quantity 1, saved in the caller's transaction.
    void NowaProcedura(int AProcedura);
    // The procedure window over the current entry, modal.
    void OpisProcedury();

    bool FEdycjaZewnetrzna = false;
    bool FBlokadaZewnetrzna = false;
    QString FOpisDICOM;
    TKvnParamList twPACS;

    TdmHistoria* dmHistoria() const { return FdmHistoria; }

    TKvnDBAction* actNowaProcedura = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actZmianaProc = nullptr;
    TKvnAction* actOpisProcedury = nullptr;
    TKvnAction* actDICOM = nullptr;
    TKvnAction* actZalaczniki = nullptr;
    TKvnAction* actPACS = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actDoStatystyki = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;

    TKvnDBGrid* DataList = nullptr;
    QButtonGroup* rgWarunki = nullptr;
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    TKvnCheckBox* cbTylkoOddzial = nullptr;
    QComboBox* cbRodzaj = nullptr;
    QLineEdit* eICD9 = nullptr;
    QLineEdit* eOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    QComboBox* TypPacs = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Buduj();
    void Powiaz();
    void ZmianaWarunkow();
    void UstawKontrolki(int AWarunki, int ARodzaj, bool ATylkoOddzial);
    int WybierzProcedure();
    void WybierzOsobe();
    void PokazOsobe();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    KvnDataSource* srcHistoria = nullptr;
    QList<QWidget*> m_edycje;
    QList<QWidget*> m_statystyka;
    // The PACS choice with its entry key and stage.
    QList<QWidget*> m_pacs;
    bool m_ustawianie = false;
};
