#pragma once

#include "registers/firms/tmpFirmy.h"

#include <QPointer>

class QMenu;
class TKvnDBCheckBox;
class TKvnDBGrid;
class TKvnDBMemo;
class TtrSeekKodTeryt;

namespace pharmacy {

// "Dane firmy" of the ward pharmacy: the firm card with its postal details, tax-office code,
// correspondence address, REGON 14, ZSMOPL identifiers, bank accounts with their White List
// checks, head office and branches and notes; the suppliers of the stock documents are made and
// edited here.
class TfrmFirmy : public TfrmFirmyTemplate {
    Q_OBJECT

public:
    explicit TfrmFirmy(QWidget* parent = nullptr);
    ~TfrmFirmy() override;

    void Install() override;
    void KvnTestForm() override;
    // The two submenus of White List account checks, from KONTO and the firm's account list
    // (an account of the same digits only once).
    void OdswiezMenuKont();
    // The digits of an account number in groups of 2 and 6 × 4 separated by blanks.
    static QString FormatKonta(const QString& AKonto);
    // A double click on the head office or on a branch row: while the firm is browsed, the firm
    // of that key (> 0) is shown in the window.
    void PokazPowiazana(int AKlucz);

    TKvnAction* actPodlaczCentrale = nullptr;
    TKvnAction* actUsunCentrale = nullptr;
    TKvnAction* actFirmyDoHistorii = nullptr;
    TKvnAction* actSprawdzNIP = nullptr;
    TKvnAction* actSprawdzNIPNaDzien = nullptr;
    TKvnAction* actHistoriaSprawdzenNIP = nullptr;
    TKvnAction* actSprawdzNipPrzegladarka = nullptr;
    TKvnAction* actDaneRegon = nullptr;
    TKvnAction* actPelnyRegon = nullptr;
    TKvnAction* actPodatnikNIP = nullptr;
    TKvnAction* actPodatnikNIPNaDzien = nullptr;
    TKvnAction* actHistoriaSprawdzenKonta = nullptr;
    TKvnAction* actPowiadomienia = nullptr;
    TKvnAction* actKodTeryt = nullptr;
    TKvnAction* actBezKodTeryt = nullptr;

    QMenu* mnKontaNaDzis = nullptr;
    QMenu* mnKontaNaDzien = nullptr;
    QMenu* mnVorn = nullptr;
    QWidget* tsKorespondencja = nullptr;
    QWidget* tsKonta = nullptr;
    QWidget* tsCentrala = nullptr;
    QWidget* tsUwagi = nullptr;
    QWidget* wKodUS = nullptr;
    TKvnDBCheckBox* Blokada = nullptr;
    TKvnDBEdit* Centrala = nullptr;
    QToolButton* btnCentrala = nullptr;
    QToolButton* btnBezCentrali = nullptr;
    QToolButton* btnKodTeryt = nullptr;
    QToolButton* btnBezKodTeryt = nullptr;
    TKvnDBGrid* KontaBankowe = nullptr;
    TKvnDBGrid* Oddzialy = nullptr;
    TKvnDBMemo* Uwagi = nullptr;

protected:
    bool eventFilter(QObject* AObiekt, QEvent* AZdarzenie) override;

private:
    bool JestFirma() const;
    QString Pole(const char* AKolumna) const;
    void PodlaczCentrale();

    QPointer<TskFirmy> FskCentrala;
    QPointer<TtrSeekKodTeryt> FskKodTeryt;
};

// The firm window, modal, on the firm of the key (a new firm when ANowa): what the stock-document
// windows' "Nowy sprzedawca" and "Dane sprzedawcy" open. The key of the firm shown at the close
// (the new one's after its save), 0 when none.
int PokazFirme(QWidget* AParent, int AFirma, bool ANowa);

} // namespace pharmacy
