#pragma once

#include "framework/program/KvnParamList.h"
#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <memory>

class KvnDataSet;
class KvnDataSource;
class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TKvnAction;
class TKvnCheckBox;
class TKvnCustomAction;
class TKvnDBAction;
class TKvnDBEdit;
class TKvnDBGrid;
class TKvnRegisterActions;
class TKvnDate;
class TdmHistoria;
class TobjSzpitala;

// The template of a hospital stay's procedures list, the admission room's and the ward's: the
// entries of the stay object's medical-record module by period, kind and unit, over a panel of the
// current entry's short data. A procedure comes from the unit's catalogue or by its ICD-9 code; the
// current one is saved, cancelled, deleted and opened in its own window, its attachments, DICOM
// images and PACS picture are reached from the list. The window is docked with the hospital-stay
// object as parameter object, which also keeps the list's conditions.
//
// A descendant builds its conditions and the panel's rows of the pieces given here, says how the
// stay makes and saves its procedure, and sets the states its own actions read.
class TfrmProceduryTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    ~TfrmProceduryTemplate() override;

    void KvnTestForm() override;

    // Reads the list again under the conditions and makes its last row current.
    void OtworzListe();
    // The list back to the current stay, every kind and this unit, before an entry is added.
    void UstawWarunkiDomyslne();
    // The quick entry: a new procedure of the active catalogue procedure of that ICD-9 code, saved.
    void SzukajICD9(const QString& AKod);
    // A new entry of the catalogue procedure, quantity 1, saved in the caller's transaction.
    void NowaProcedura(int AProcedura);
    // The procedure window over the current entry, modal.
    virtual void OpisProcedury() = 0;
    // Whatever stops the acquisition is told, not raised: the list stays as it was.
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
    TKvnDate* dOd = nullptr;
    TKvnDate* dDo = nullptr;
    QLineEdit* eICD9 = nullptr;
    QLineEdit* eOsoba = nullptr;
    QToolButton* btnOsoba = nullptr;
    QComboBox* TypPacs = nullptr;

protected:
    // The window of that caption under those user rights.
    TfrmProceduryTemplate(QWidget* parent, const QString& ATytul, const QString& APrawa);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // --- What the descendant says ----------------------------------------------------------------

    // The kind of procedures the conditions show (0: every kind), and setting it.
    virtual int RodzajProcedur() const = 0;
    virtual void UstawRodzaj(int ARodzaj) = 0;
    // The texts of the conditions the stay object keeps beside their values, when there are any.
    virtual void OpisyWarunkow(TobjSzpitala&) {}
    // The stay's new procedure of the catalogue one, quantity 1, and its saving.
    virtual void UtworzProcedure(int AProcedura) = 0;
    virtual void ZapiszProcedure() = 0;
    // What stops a deletion before it is asked about (an error raised).
    virtual void SprawdzUsuniecie() {}

    // What the states of the list show of its current entry.
    struct TStanWpisu {
        const KvnDataSet* Historia = nullptr;
        const KvnDataSet* Pobyty = nullptr;
        bool Wiersz = false;
        bool Wizyta = false;
        bool IsData = false;
        bool AnulowanaProcedura = false;
    };
    // Sets the unit's own states and controls from those of the entry; answers whether the entry
    // may change ("CANEDIT"), which the panel's editable rows and the PACS choice follow.
    virtual bool StanyWpisu(const TStanWpisu& AWpis) = 0;

    // --- The pieces the descendant builds of --------------------------------------------------------

    // The conditions' "Procedury" radio choices into that layout.
    void WyborWarunkow(QBoxLayout* ALayout, std::initializer_list<const char*> AWarunki);
    // The period's dates into that layout, each after its label when one is given.
    void OkresWarunkow(QBoxLayout* ALayout, const QString& AOd, const QString& ADo);
    // "Only this unit's" box, checked, into that layout; its changes read the list again.
    TKvnCheckBox* TylkoBiezace(QBoxLayout* ALayout, const QString& ACaption);
    // "szukaj wg ICD-9" and its code edit of that name into that layout.
    void PoleICD9(QBoxLayout* ALayout, const QString& ANazwa);
    // The conditions changed: stored in the stay object and the list read again.
    void ZmianaWarunkow();
    void UstawKontrolki(int AWarunki, int ARodzaj, bool ATylkoBiezace);

    // The list over the panel of the current entry; the panel's form for its rows.
    QFormLayout* BudujListe();
    // A data edit of the field, read-only unless it may change with the entry.
    TKvnDBEdit* PoleTekstu(QFormLayout* AForm, const QString& ACaption, const char* APole, bool AZmiany);
    // The performer's name with its choice button.
    void WierszOsoby(QFormLayout* AForm, const QString& ACaption);
    // The PACS choice with the entry's key and stage, shown only with PACS served; its label
    // leads the row, or the choice inside it.
    QLabel* WierszPACS(QFormLayout* AForm, bool AEtykietaWiersza);
    void PoleUwag(QFormLayout* AForm);
    // A control that may change with the entry.
    void Edytowalne(QWidget* AControl) { m_edycje << AControl; }

    // The states of the shared actions where the units differ.
    struct TStanyAkcji {
        QString Nowa;
        QString Opis;
        QString Zalaczniki;
        QString Dicom;
        // Asks before the changes go when the program's user wants it so.
        bool PotwierdzAnulowanie = false;
        // The DICOM dialog gets the stay as its parameter object, and the line break of its message.
        bool DicomZPobytem = false;
        QString PrzerwaDICOM;
    };
    void BudujAkcje(const TStanyAkcji& AStany);
    // The actions as buttons of the side panel, items of a main menu of that caption and of the
    // pop-up menu, in that order; the menu for what the descendant adds.
    QMenu* DodajDoMenu(const QString& AMenu, std::initializer_list<TKvnCustomAction*> AAkcje);
    TKvnAction* Akcja(const QString& ACaption, const QString& AStates, const char* AName);

    // Binds the window to the stay object of the parameters, with those columns of the list
    // (field, title), today's period and the default conditions.
    struct TKolumna {
        const char* Pole;
        const char* Tytul;
    };
    void Powiaz(TobjSzpitala* AObiekt, std::initializer_list<TKolumna> AKolumny);

    int WybierzProcedure();
    void Powiadom();

    TobjSzpitala* FobjSzpitala = nullptr;
    TdmHistoria* FdmHistoria = nullptr;
    KvnDataSource* srcHistoria = nullptr;

private:
    void WybierzOsobe();
    void PokazOsobe();

    std::unique_ptr<TKvnRegisterActions> FKomendy;
    TKvnCheckBox* m_tylkoBiezace = nullptr;
    TStanyAkcji m_stanyAkcji;
    QList<QWidget*> m_edycje;
    // The PACS choice with its entry key and stage.
    QList<QWidget*> m_pacs;
    bool m_ustawianie = false;
};
