#pragma once

#include "ui/forms/tmpKvnEditForm.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <utility>

class KvnDataSource;
class QComboBox;
class QCheckBox;
class QDateEdit;
class QMenu;
class QToolButton;
class TDyzurLekPiel;
class TKvnAction;
class TKvnDBAction;
class TKvnDBGrid;
class TKvnOpenDataObject;
class TKvnRegisterActions;
class TobjSzpitala;

// "Zlecenia, skierowania": the orders and referrals of the stay the hospital-stay object has open
// that the ward issued or that concern it, by the conditions above the list, and new ones to a
// clinic, a diagnostic or procedure unit and a nurse. A new order is prepared here and completed
// and saved in its own window.
class TfrmZleceniaOddzialu : public TkvnEditForm {
    Q_OBJECT

public:
    explicit TfrmZleceniaOddzialu(QWidget* parent = nullptr);
    ~TfrmZleceniaOddzialu() override;

    void Install() override;
    void KvnTestForm() override;

    // The units of the group ('P', 'D', 'Z', 'L') that the module serves, as the unit menus
    // list them.
    QList<std::pair<int, QString>> Jednostki(const QString& AGrupa) const;
    void OtworzZlecenia();
    // A new order of the kind ('B', 'G', 'A') to the unit: the booking of its first free duty,
    // else the admission order window.
    void ZlecenieDoJednostki(const QString& ATyp, int AZaklad);
    // A new laboratory order of the day to the laboratory, in "Zlecenie do laboratorium".
    void ZlecenieDoLaboratorium(int AZaklad);
    void actDlaPielegniarkiExecute();
    void actSkierowanieExecute();
    void actOpisZleceniaExecute();

    TKvnAction* actDoGabinetu = nullptr;
    TKvnAction* actNaBadanie = nullptr;
    TKvnAction* actNaZabieg = nullptr;
    TKvnAction* actDolaboratorium = nullptr;
    TKvnAction* actSkierowanie = nullptr;
    TKvnAction* actDlaPielegniarki = nullptr;
    TKvnAction* actOpisZlecenia = nullptr;
    TKvnDBAction* actUsun = nullptr;

    QComboBox* cbRodzaj = nullptr;
    QComboBox* cbWarunki = nullptr;
    QDateEdit* eOd = nullptr;
    QDateEdit* eDo = nullptr;
    QCheckBox* cbTylkoBiezacego = nullptr;
    TKvnDBGrid* gZlecenia = nullptr;
    QMenu* mnGabinety = nullptr;
    QMenu* mnBadania = nullptr;
    QMenu* mnZabiegi = nullptr;
    QMenu* mnLaboratoria = nullptr;

protected:
    TobjSzpitala* Obiekt() const { return FobjSzpitala; }
    // The object's visit in edit, and whether its data may change: the ward's here; the admission
    // room's window answers for its own.
    virtual bool EdycjaObiektu() const;
    virtual bool MoznaEdytowac() const;
    // A new order of the stay appended to the object's orders, as every kind starts.
    virtual void NoweZlecenie(const QString& ATyp, bool AZOddzialu);

private:
    void BudujOkno();
    void BudujAkcje();
    void BudujMenu(QMenu* AMenu, const QString& AGrupa, const QString& ATyp, const char* AStan);
    void Warunek(const char* APole, const QVariant& AWartosc);
    void ResetWarunkow();
    QDateTime DataZlecenia() const;

    TobjSzpitala* FobjSzpitala = nullptr;
    KvnDataSource* srcZlecenia = nullptr;
    KvnDataSource* srcPacjenci = nullptr;
    std::unique_ptr<TKvnOpenDataObject> m_warunkiGrafiku;
    std::unique_ptr<TDyzurLekPiel> m_dyzur;
    std::unique_ptr<TKvnRegisterActions> FKomendy;
    bool m_ustawianie = false;
};
