#pragma once

#include "ui/dialogs/KvnDialogs.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;
class TdmCennikiSprzedazy;
class TdmUmowyStale;

// What the contract dialog shows: the firm with its description, the day the contracts are valid
// on, and whether the components page and the price column show.
struct TKontekstUmowyZFirma {
    static constexpr const char* Opis = "firma i dzień umowy";
    int Firma = 0;
    QString OpisFirmy;
    QDate Dzien;
    bool Skladniki = false;
    bool KolumnaCen = false;
    // Arguments: 0 the firm, 1 its description, 2 the day (a day number), 3 and 4 the contract and
    // version (not used), 5 show the components page, 6 show the price column.
    static TKontekstUmowyZFirma ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Umowa z firmą": the firm's standing contracts valid on a day, with the chosen version's fixed
// components, packages and firm prices, opened on the context above.
class TdlgUmowaZFirma : public TdlgDialogs {
    Q_OBJECT

public:
    explicit TdlgUmowaZFirma(QWidget* parent = nullptr);
    ~TdlgUmowaZFirma() override;

    void Install() override;

    TdmUmowyStale* dmUmowyStale() const { return FdmUmowyStale; }
    TdmCennikiSprzedazy* dmCennikiSprzedazy() const { return FdmCennikiSprzedazy; }
    QTableWidget* Umowy() const { return FUmowy; }
    QTableWidget* Skladniki() const { return FSkladniki; }
    QListWidget* Pakiety() const { return FPakiety; }
    QTableWidget* Ceny() const { return FCeny; }
    QTabWidget* Strony() const { return FStrony; }

    // Shows the version of the contract grid's row.
    void PokazUmowe(int wiersz);
    // The firm prices of the ticked packages (all the version's when none is ticked).
    void PokazCeny();

private:
    TdmUmowyStale* FdmUmowyStale = nullptr;
    TdmCennikiSprzedazy* FdmCennikiSprzedazy = nullptr;
    QTableWidget* FUmowy = nullptr;
    QLineEdit* FZDnia = nullptr;
    QLineEdit* FSymbol = nullptr;
    QLineEdit* FPlatnosc = nullptr;
    QLineEdit* FZaDni = nullptr;
    QPlainTextEdit* FUwagi = nullptr;
    QTabWidget* FStrony = nullptr;
    QWidget* FStronaSkladnikow = nullptr;
    QTableWidget* FSkladniki = nullptr;
    QListWidget* FPakiety = nullptr;
    QTableWidget* FCeny = nullptr;
    int FUmowa = 0;
    int FWersja = 0;
};
