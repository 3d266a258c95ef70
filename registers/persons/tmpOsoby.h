#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QHash>
#include <QPointer>
#include <memory>

class QFormLayout;
class QTabWidget;
class QWidget;
class TKvnAction;
class TKvnDBAction;
class TKvnDBComboBox;
class TKvnDBDate;
class TKvnDBEdit;
class TKvnRegisterActions;
class TdmOsoby;
class TskOsoby;

// What a person window is opened on: for a modal call the person (0 a new person) and the group
// of a new person, and the caller's persons module to work over (none: the window keeps its own).
struct TKontekstOsoby {
    static constexpr const char* Opis = "osoba i moduł osób";
    int Osoba = 0;
    QString Grupa;
    TdmOsoby* Osoby = nullptr;
    // Arguments 0 the person's key, 1 the group letter; the parameter object the persons module.
    static TKontekstOsoby ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// The template of the person windows ("Kartoteka osobowa"): the page "Dane osobowe" over a
// persons module, own or borrowed from the caller, with new, search, save, cancel, delete and
// clear. Opened modally it shows the context's person or a new one of its group; the key goes to
// the caller (SeekResultKey and its result callback) only once the person is saved.
class TfrmOsobyTemplate : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmOsobyTemplate(QWidget* parent = nullptr);
    ~TfrmOsobyTemplate() override;

    void Install() override;
    void FormCleanup() override;
    void KvnTestForm() override;

    TdmOsoby* dmOsoby() const;
    bool OsobyZewnetrzne() const { return m_osobyZewnetrzne; }
    bool NowaOsoba() const { return m_nowaOsoba; }
    // The edit of a column on the person page; nullptr when the page has none.
    TKvnDBEdit* Edycja(const QString& column) const { return m_edycje.value(column.toUpper()); }
    // The dictionary list of a column on the person page; nullptr when the page has none.
    TKvnDBComboBox* Lista(const QString& column) const { return m_listy.value(column.toUpper()); }

    TKvnAction* actNowy = nullptr;
    TKvnAction* actSzukaj = nullptr;
    TKvnDBAction* actZapisz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnDBAction* actUsun = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnAction* actCanEdit = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* tsDaneOsobowe = nullptr;
    QPointer<TskOsoby> SkOsoby;

protected:
    TKvnDBEdit* DodajEdycje(const QString& caption, const QString& column);
    TKvnDBComboBox* DodajListe(const QString& caption, const QString& column, const QString& dictionary);
    QFormLayout* UkladDanych() const { return m_uklad; }

private:
    void BudujStrone();
    void BudujAkcje();
    void PoZapisie();
    void Zamknij();

    std::unique_ptr<TKvnRegisterActions> m_akcje;
    // A borrowed module belongs to the caller and may go before this window.
    QPointer<TdmOsoby> m_dmOsoby;
    bool m_osobyZewnetrzne = false;
    bool m_nowaOsoba = false;
    bool m_zapisana = false;
    QFormLayout* m_uklad = nullptr;
    TKvnDBDate* m_dataUrodzenia = nullptr;
    QHash<QString, TKvnDBEdit*> m_edycje;
    QHash<QString, TKvnDBComboBox*> m_listy;
};
