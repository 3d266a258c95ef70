#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QStringList>

class QWidget;
class TKvnBitBtn;
class TKvnCheckListBox;
class TKvnComboBox;
class TKvnEdit;

// The last results of the check-list dialog: the ticked keys (each followed by ';'), and in sets
// mode the set values and names, one a line.
inline QString WybranePozycjeListy;
inline QString WartosciZestawow;
inline QString NazwyZestawow;

// What the check-list dialog is opened on: the dictionary lines (key=description), the caption
// (empty keeps the default one), and either the ticked keys (plain mode) or the named sets of
// ticks (sets mode: names and values, one a line).
struct TKontekstListyWyboru {
    static constexpr const char* Opis = "słownik pozycji listy";
    bool Zestawy = false;
    QString Slownik;
    QString Zaznaczone;
    QString NazwyZestawow;
    QString WartosciZestawow;
    QString Tytul;
    // Arguments: [0] sets mode; [1] the dictionary lines; plain mode: [2] ticked keys, [3] caption;
    // sets mode: [2] set names, [3] set values, [4] caption.
    static TKontekstListyWyboru ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór pozycji listy": ticks entries of a dictionary, opened on the context above.
class TdlgCheckList : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgCheckList(QWidget* parent = nullptr);

    void Install() override;

    // Selecting a set shows its ticks and name.
    void WybierzZestaw(int index);
    void DodajZestaw();
    void UsunZestaw();

    TKvnCheckListBox* Wykaz = nullptr;
    TKvnBitBtn* btnMinus = nullptr;
    TKvnBitBtn* btnPlus = nullptr;
    QWidget* pnlZestawy = nullptr;
    TKvnComboBox* Lista = nullptr;
    TKvnEdit* PozycjaListy = nullptr;
    TKvnBitBtn* btnDodaj = nullptr;
    TKvnBitBtn* btnUsun = nullptr;

    const QStringList& NameList() const { return FNameList; }
    const QStringList& ValueList() const { return FValueList; }

protected:
    void OkExecute() override;

private:
    void OdswiezListe(int wybrany);
    void Zaznaczono();
    void StanPrzyciskow();
    int Biezacy() const;

    bool FZLista = false;
    QStringList FNameList;
    QStringList FValueList;
    bool FOdczyt = false;
};

// Runs the dialog in plain mode over the dictionary lines with the keys ticked; true after OK,
// with the ticked keys in WybranePozycjeListy.
bool WyborPozycjiListy(const QStringList& ASlownik, const QString& AWybrane, const QString& ACaption);
