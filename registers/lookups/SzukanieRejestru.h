#pragma once

#include "framework/dataset/KvnClientDataSet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <vector>

class QLabel;
class QWidget;
class TKvnCheckBox;
class TKvnComboBox;
class TKvnDBGrid;
class TKvnOpenDataObject;
class TkvnSeekForm;

// The helpers the registers' look-up windows (patients, persons, units, firms) build their seek
// panel and grid from.

// A combo box of the form's seek panel that seeks again when the choice changes; the local lines
// when there are any.
TKvnComboBox* ListaSzukania(TkvnSeekForm& AForm, const QStringList& ALinie = {});
// A check box of the form's seek panel that seeks again when clicked.
TKvnCheckBox* WyborSzukania(TkvnSeekForm& AForm, const QString& ACaption);
// A label of the form's seek panel whose mnemonic moves the focus to the control.
QLabel* EtykietaSzukania(TkvnSeekForm& AForm, const QString& ACaption, QWidget* AControl);

// Shows or hides the columns of these fields that the grid has.
void PokazKolumnyWyboru(TKvnDBGrid& AGrid, std::initializer_list<const char*> APola, bool AWidoczne);

// The seek controls registered in the look-up's open-data object, unregistered in the same order
// when this goes (declare it after the object, so that it goes first).
class TPolaSzukania {
public:
    explicit TPolaSzukania(TKvnOpenDataObject& AObiekt) : m_obiekt(AObiekt) {}
    TPolaSzukania(const TPolaSzukania&) = delete;
    TPolaSzukania& operator=(const TPolaSzukania&) = delete;
    ~TPolaSzukania() {
        for (const auto& wyrejestruj : m_wyrejestruj)
            wyrejestruj();
    }

    // The control's value under the name (a combo box: its description under the name, its key
    // under AKlucz).
    template <class C, class... Klucz>
    void Rejestruj(C* AControl, const QString& ANazwa, const Klucz&... AKlucz) {
        AControl->RegisterOpenDataObject(ANazwa, AKlucz..., &m_obiekt);
        m_wyrejestruj.push_back(
            [this, AControl, ANazwa] { AControl->UnRegisterOpenDataObject(ANazwa, &m_obiekt); });
    }

private:
    TKvnOpenDataObject& m_obiekt;
    std::vector<std::function<void()>> m_wyrejestruj;
};

// Hands the key picked in a look-up to the caller's dataset: when it is the dataset of a module of
// kind Dm, through that module (AOtworz), so that its own state follows; any other dataset is
// reopened on the key (Dm::OtworzWZbiorze).
template <class Dm, class Zbior, class Otworz>
void PrzekazWybor(TKvnClientDataSet* AWywolujacy, int AKlucz, Zbior AZbior, Otworz AOtworz) {
    if (!AWywolujacy)
        return;
    if (auto* dm = qobject_cast<Dm*>(AWywolujacy->parent()); dm && std::invoke(AZbior, *dm) == AWywolujacy)
        std::invoke(AOtworz, *dm, AKlucz);
    else
        Dm::OtworzWZbiorze(*AWywolujacy, AKlucz);
}
