#pragma once

#include "framework/program/KvnParamList.h"
#include "orders/windows/tmpZlecenia.h"

#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QToolButton;
class TKvnDBComboBox;
class TdmLaboratorium;
class TobjDaneWizyty;

// "Zlecenie do laboratorium": an order of a laboratory's tests, chosen in a check list of the
// tests the laboratory performs (limited by the ordering unit's "BadaniaLaboratorium"), by hand,
// through the search box or from a default set, with urgency, kind, payer and the sample data.
// The chosen tests are kept in the order's DANE: a section per test with "Cale:" and the test's
// identifier for the whole test and a key per chosen result concept. Opened, as every order
// window, on the visit of the orders' family context, with the arguments below.
// The laboratory window's own arguments beside the visit of the order windows' context.
struct TArgumentyZleceniaLaboratorium {
    int Laboratorium = 0;
    bool Probka = false;     // the sample fields shown
    bool Instytucja = false; // the institution shown (the registration desk's rights)
    bool Blokada = false;
    // 0 the laboratory, 1 show the sample fields, 2 show the institution, 3 locked.
    static TArgumentyZleceniaLaboratorium ZArgumentow(const TKvnArgs& AArgs);
};

class TfrmDoLaboratorium : public TfrmZleceniaTemplate {
    Q_OBJECT

public:
    explicit TfrmDoLaboratorium(QWidget* parent = nullptr);
    ~TfrmDoLaboratorium() override;

    void SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                       const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                       const QString& ADomyslne) override;
    void Install() override;
    void KvnTestForm() override;

    // The tests of the laboratory with the order's choice read from DANE.
    void WczytajBadania();
    void actDomyslneExecute();
    void actWyczyscExecute();
    // The sample taker among the executing unit's staff of group 'P', taking the sample now.
    void WybierzPobierajacego();
    // The referring institution from the firms look-up; its payer is then a commercial one.
    void WybierzInstytucje();
    // The first test whose name holds every word of the text (any letter case).
    void Szukaj(const QString& ATekst);
    TdmLaboratorium* dmLaboratorium() const;
    const TKvnParamList& ZleceniaDane() const { return FZleceniaDane; }

    TKvnAction* actDomyslne = nullptr;
    TKvnAction* actWyczysc = nullptr;
    TKvnDBAction* actZamknij = nullptr;
    TKvnDBAction* actWykonane = nullptr;

    TKvnDBComboBox* ePilnosc = nullptr;
    TKvnDBComboBox* eRodzaj = nullptr;
    QLabel* lNaKiedy = nullptr;
    TKvnDBComboBox* ePlatnik = nullptr;
    QWidget* pInstytucja = nullptr;
    QToolButton* btnInstytucja = nullptr;
    QToolButton* btnInstytucjaCzysc = nullptr;
    TKvnDBComboBox* eEksport = nullptr;
    QWidget* pProbka = nullptr;
    QLineEdit* eSzukaj = nullptr;
    QListWidget* lbBadania = nullptr;
    QPlainTextEdit* mWybrano = nullptr;

private:
    bool ZlecaOddzial(const TobjDaneWizyty& AWizyta) const;
    void BudujStrone();
    void BudujAkcjeLaboratorium();
    // Ticks or unticks a whole test with its concepts, in the list of components and in the choice.
    void Zaznacz(QListWidgetItem* AItem);
    void OdswiezWybrane();
    void DoEdycjiZlecenia();

    TKvnParamList FZleceniaDane;
    TobjDaneWizyty* FobjDaneWizyty = nullptr;
    std::unique_ptr<TdmLaboratorium> m_wlasneLaboratorium;
    bool FWskaznikBlokady = false;
    bool m_wczytywanie = false;
};
