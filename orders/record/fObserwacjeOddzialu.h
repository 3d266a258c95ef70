#pragma once

#include "orders/record/RejestracjaZewnetrzna.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QPointer>
#include <memory>

class KvnDataSource;
class QButtonGroup;
class QLineEdit;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnCheckBox;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnRegisterActions;
class TKvnDBDateTimePicker;
class TKvnDBGrid;
class TKvnDBMemo;
class TKvnDate;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;
class TdmHistoria;
class TobjSzpitala;

// "Obserwacje lekarskie": the physicians' running record of the ward stay the hospital-stay
// object has open. It lists the patient's observation entries by period and ward, adds, edits,
// saves and deletes them through the object, and describes each entry by the form pages of the
// set the ward names in ZESTAWOBS. The nursing record is the same window over the nursing module
// (TfrmRiririvozeduOddzialu). The ward program docks it with the object as parameter object.
class TfrmObserwacjeOddzialu : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmObserwacjeOddzialu(QWidget* parent = nullptr);
    ~TfrmObserwacjeOddzialu() override;

    void Install() override;
    void KvnTestForm() override;
    // The form pages of the ward's set; also run by the main window after a change of ward.
    void UstawieniaOddzialu();
    // Reads the list again under the conditions and makes its last row current.
    void OtworzListe();

    // The extension package's writes and reads: "POLEDANYCH" (source "HISTORIA" the entry, "MEMO"
    // the module's memo record of fixed values) and, for reading, "ZAKLAD".
    int ZapisPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs);
    QVariant OdczytPolaZewnetrzny(const QString& ANazwa, const QVariantList& AArgs);
    // Registered under the ward's set while it has one; the record's event goes before a save.
    void PodlaczZewnetrzne(const QString& AIdent);
    void OdlaczZewnetrzne();
    void PrzedZapisemZewnetrzne();
    const QString& FIdentZewnetrzny() const { return m_zewnetrzne.FIdentZewnetrzny; }
    const QString& FFunkcjeZewnetrzne() const { return m_zewnetrzne.FFunkcjeZewnetrzne; }

    // Pushed by the main window: another window of the stay is editing; the ward movement is
    // cancelled.
    bool FEdycjaZewnetrzna = false;
    bool FBlokadaZewnetrzna = false;

    TdmHistoria* dmHistoria() const { return FdmHistoria; }
    TKvnMemoEditObject* MemoEdit() const { return m_memoEdit.get(); }

    TKvnAction* actNowa = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnCustomAction* actCanEdit = nullptr;
    TKvnCustomAction* actGridEnabled = nullptr;

    TKvnDBGrid* DataList = nullptr;
    QButtonGroup* rgWarunki = nullptr;
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    TKvnCheckBox* cbTylkoOddzial = nullptr;
    TKvnDBDateTimePicker* eData = nullptr;
    TKvnDBDateTimePicker* eGodz = nullptr;
    QLineEdit* eOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    TKvnDBMemo* mUwagi = nullptr;
    QTabWidget* PageControl = nullptr;

protected:
    // What tells the two records apart.
    struct TRodzaj {
        QString tytul;
        QString typ;     // TYP and RODZAJ of the entries
        QString zestaw;  // column of Zaklady naming the ward's set
        QString warunki; // the stay object's fields of the conditions
        QString dataOd;
        QString dataDo;
        QString tylkoOddzial;
        QString nowa;        // caption of actNowa
        QString pytanieUsun; // asked before a deletion
        bool pytanieAnuluj;  // the profile's confirmation of a cancel applies
        QChar grupaOsob;     // staff group of the person look-up
        QString zdarzenie;   // the extension event raised before a save
    };
    TfrmObserwacjeOddzialu(const TRodzaj& ARodzaj, QWidget* parent);

    // The module of the kind from the stay object.
    virtual TdmHistoria* ModulWpisow(TobjSzpitala& AobjSzpitala) const;
    virtual void OtworzWpisy();
    virtual void UtworzWpis();
    virtual void ZapiszWpis();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    KvnDataSource* srcHistoria = nullptr;
    QWidget* pnlEdycja = nullptr;
    const TRodzaj FRodzaj;

private:
    void Buduj();
    void Powiaz();
    void WybierzOsobe();
    void PokazOsobe();
    void ZmianaWarunkow();
    bool Biezaca() const;

    std::unique_ptr<TKvnMemoEditObject> m_memoEdit;
    std::unique_ptr<TKvnRegisterActions> m_komendy;
    TKvnMemoRecordDataSet* m_memoDane = nullptr;
    KvnDataSource* srcMemoDane = nullptr;
    bool m_ustawianie = false;
    TRejestracjaZewnetrzna m_zewnetrzne;
};
