#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QHash>
#include <QPointer>
#include <memory>

class QFormLayout;
class QLabel;
class QTabWidget;
class QToolButton;
class TKvnAction;
class TKvnDBAction;
class TKvnDBComboBox;
class TKvnDBEdit;
class TKvnRegisterActions;
class TdmZaklady;
class TskOsoby;
class TskZaklady;

// The key and the identifier of the unit saved in the last modal call of a unit window.
inline int KluczZapisanegoZakladu = 0;
inline QString IdentZapisanegoZakladu;

// What a unit window is opened on: the unit of a modal call (0 a new unit) with the group of a new
// unit, the financial entity, the units of all entities, the cost-centre form of the window, and
// the caller's units module to work over (none: the window keeps its own).
struct TKontekstZakladu {
    static constexpr const char* Opis = "jednostka organizacyjna i moduł jednostek";
    int Zaklad = 0;
    QString Grupa;
    int Podmiot = 0;
    bool WszystkiePodmioty = false;
    bool OsrodkiKosztow = false;
    TdmZaklady* Zaklady = nullptr;
    // Arguments 0 the unit's key, 1 the group letter, 2 the entity, 3 all entities, 4 the
    // cost-centre form; the parameter object the units module.
    static TKontekstZakladu ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of the unit windows ("Jednostka organizacyjna"): the basic data of a unit
// (identifier, names, parent unit, head, phone) over a units module, own or borrowed from the
// caller, as the context above gives them.
class TfrmZakladyTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmZakladyTemplate(QWidget* parent = nullptr);
    ~TfrmZakladyTemplate() override;

    void Install() override;
    void FormCleanup() override;
    void KvnTestForm() override;

    TdmZaklady* dmZaklady() const;
    bool ZakladyZewnetrzne() const { return m_zakladyZewnetrzne; }
    int Podmiot = 0;
    bool WszystkiePodmioty = false;

    // The parent unit and the head chosen through their look-ups, or cleared.
    void WybierzNadrzedny();
    void WyczyscNadrzedny();
    void WybierzSzefa();
    void WyczyscSzefa();

    // The edit of a column on the page; nullptr when the page has none.
    TKvnDBEdit* Edycja(const QString& column) const { return m_edycje.value(column.toUpper()); }

    TKvnAction* actSzukaj = nullptr;
    TKvnAction* actNowy = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actCanEdit = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsDaneOgolne = nullptr;
    QToolButton* btnNadrzedny = nullptr;
    QToolButton* btnNadrzednyUsun = nullptr;
    QToolButton* btnSzef = nullptr;
    QToolButton* btnSzefUsun = nullptr;
    QPointer<TskZaklady> SkZaklady;
    QPointer<TskZaklady> FskZaklady;
    QPointer<TskOsoby> FskOsoby;

protected:
    TKvnDBEdit* DodajEdycje(const QString& caption, const QString& column);
    QFormLayout* UkladDanych() const { return m_uklad; }
    // The row of the head (label and edit with its buttons) and of the phone.
    QWidget* m_wierszSzefa = nullptr;
    QWidget* m_wierszTelefonu = nullptr;
    QHash<QString, TKvnDBComboBox*> m_listy;

private:
    void BudujStrone();
    void BudujAkcje();
    void PoZapisie();
    QWidget* WierszWyboru(const QString& column, QToolButton*& wybierz, QToolButton*& wyczysc);

    std::unique_ptr<TKvnRegisterActions> m_akcje;
    // A borrowed module belongs to the caller and may go before this window.
    QPointer<TdmZaklady> m_dmZaklady;
    bool m_zakladyZewnetrzne = false;
    QFormLayout* m_uklad = nullptr;
    QHash<QString, TKvnDBEdit*> m_edycje;
};
