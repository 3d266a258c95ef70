#pragma once

#include <QWidget>

class KvnDataSource;
class QLabel;
class TKvnDBButtonedEdit;
class TKvnDBComboBox;
class TKvnDBDate;
class TKvnDBEdit;
class TKvnDBGrid;
class TdmDokumentyKsiegowe;
class TobjFinanse;

// The posting lines of the window's current accounting document: a grid of the lines and the
// edits of the current one. The frame owns no data; it works on the posting lines of the
// accounting module its window hands it, and the window tells it which editors it may offer.
class TrmkPolecenieKsiegowania : public QWidget {
    Q_OBJECT

public:
    explicit TrmkPolecenieKsiegowania(QWidget* parent = nullptr);
    ~TrmkPolecenieKsiegowania() override;

    // Binds the frame to the module's posting lines; once, when the window is installed.
    void Instalacja(TobjFinanse* AobjFinanse, TdmDokumentyKsiegowe* AdmDokumentyKsiegowe);
    // Called whenever the window recomputes its action states.
    void Testowanie(bool AEdycjaPozycjiDostepna, bool AEdycjaAutomatuDostepna,
                    bool AEdycjaNowejPozycjiDostepna, bool ARozrachunkowe);

    // The account pick button: the account choice from the line's account; a confirmed choice is
    // taken into the line.
    void KontoLeftButtonClick();
    // Enter in the account edit, and leaving it with a changed text: a symbol naming one account
    // is taken, anything else opens the choice from the typed text.
    void RozpakujKonto();
    // The balance-symbol pick: the chosen symbol, and for a line not made by a definition the
    // amount left on the chosen balance.
    void SymbolLeftButtonClick();
    // What the balance pick writes into the current line: SYMBOL, and unless the line was made by a
    // definition the open side of the balance (debit ASWinien, credit ASMa, transfer APrzelew).
    void WezSymbolSalda(const QString& ASymbol, double ASWinien, double ASMa, double APrzelew);

    TobjFinanse* objFinanse() const { return FobjFinanse; }
    TdmDokumentyKsiegowe* dmDokumentyKsiegowe() const { return FdmDokumentyKsiegowe; }
    bool Waluta() const { return FWaluta; }
    KvnDataSource* DataSource() const { return m_source; }

    TKvnDBGrid* WykazPK = nullptr;
    TKvnDBEdit* Lp = nullptr;
    QLabel* WskAutomatu = nullptr;
    TKvnDBButtonedEdit* Symbol = nullptr;
    TKvnDBEdit* Opis = nullptr;
    TKvnDBButtonedEdit* Konto = nullptr;
    TKvnDBEdit* NazwaKonta = nullptr;
    TKvnDBEdit* Winien = nullptr;
    TKvnDBEdit* Ma = nullptr;
    TKvnDBComboBox* TypPozycji = nullptr;
    TKvnDBDate* DataWyst = nullptr;
    TKvnDBDate* DataOtrz = nullptr;
    TKvnDBDate* DataPlat = nullptr;
    TKvnDBDate* DataZaplaty = nullptr;
    TKvnDBComboBox* WltKraj = nullptr;
    TKvnDBEdit* WltWn = nullptr;
    TKvnDBEdit* WltMa = nullptr;

private:
    // The chosen account's key path, analytic kind and object into the current line.
    void WezKonto(const QString& AKlucze, const QString& ATypDotyczy, int ADotyczy);
    // The account choice from the text; true when one was confirmed and taken.
    bool WyborKonta(const QString& AOd);

    TobjFinanse* FobjFinanse = nullptr;
    TdmDokumentyKsiegowe* FdmDokumentyKsiegowe = nullptr;
    bool FWaluta = false;
    KvnDataSource* m_source = nullptr;
    // The account edit's text when it was last taken, so that leaving it unchanged does nothing.
    QString m_ostatniTekstKonta;
};
