#pragma once

#include "ui/forms/tmpKvnForm.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QTreeWidgetItem>
#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class TKvnAction;
class TPlanKont;
class TRoczneDaneFinansowe;
class TfrmFirmy;
class TfrmOsoby;
class TfrmZaklady;
class TskSrodki;
class TobjFinanse;
struct TOpisDefinicjiKonta;

// What one node of the account tree shows: its chart component, for an entry of a dictionary
// list the list component it came from, whether its children were added, and the object chosen
// on it.
struct TOpisWezla {
    const TOpisDefinicjiKonta* OpisSkladnika = nullptr;
    const TOpisDefinicjiKonta* WykazSlownikowy = nullptr;
    bool Rozwiniecie = false;
    int Dotyczy = 0;
    QString OpisDotyczy;
};

// What the account choice is opened on: the starting symbol, only record-level accounts, whether
// "Do pliku" shows, and the finance context (when the yearly data name none).
struct TKontekstWyboruKonta {
    static constexpr const char* Opis = "symbol początkowy i kontekst finansowy";
    QString Symbol;
    bool TylkoEwidencyjne = false;
    bool DoPliku = false;
    TobjFinanse* Finanse = nullptr;
    // Arguments 0 the symbol, 1 record-level only, 2 "Do pliku"; the parameter object the finance
    // context.
    static TKontekstWyboruKonta ZArgumentow(const TKvnArgs& AArgs, QObject* AParam);
};

// "Wybór konta": an account of one year's chart of one financial entity, picked by walking the
// tree of the chart's components (children added when a node is first opened) or by typing its
// symbol, which the form completes as far as the chart allows. An account level of a firm, unit,
// person or patient has its object chosen too. The result goes into the yearly data the window
// works for, on the context below.
class TskWyborKonta : public TkvnForm {
    Q_OBJECT

public:
    explicit TskWyborKonta(QWidget* parent = nullptr);
    ~TskWyborKonta() override;

    // The yearly data to choose in and to receive the result; set before each opening.
    void SetRoczneDaneFinansowe(TRoczneDaneFinansowe* ADane) { FRoczneDaneFinansowe = ADane; }
    void Install() override;

    // A program with firm and person windows of its own makes the new objects of firm ('K') and
    // patient ('C') accounts in them: each opens its window modally on a new object over the
    // finance context and answers the saved object's key, 0 when none was saved. Without one a
    // firm account takes the register's firm card and a patient account offers no new object.
    using TNowyObiekt = int (*)(TobjFinanse*);
    static inline TNowyObiekt NowaFirma = nullptr;
    static inline TNowyObiekt NowyPacjent = nullptr;

    TPlanKont* PlanKont() const { return FPlanKont; }
    const QString& SymbolKonta() const { return FSymbolKonta; }
    const QString& TypKsiegowy() const { return FTypKsiegowy; }
    const QString& KluczeKonta() const { return FKluczeKonta; }
    const QString& NazwaKonta() const { return FNazwaKonta; }
    bool Ewidencyjne() const { return FEwidencyjne; }
    const QString& TypObiektu() const { return FTypObiektu; }
    const QString& NazwaObiektu() const { return FNazwaObiektu; }
    int DotyczyObiektu() const { return FDotyczyObiektu; }

    // The controls, reached by the tests.
    QLabel* RokPlanuKont = nullptr;
    QLineEdit* PoleKonta = nullptr;
    QLineEdit* PoleDotyczy = nullptr;
    QToolButton* PrzyciskDotyczy = nullptr;
    QPushButton* PrzyciskWyczyscDotyczy = nullptr;
    QLabel* OpisKonta = nullptr;
    QTreeWidget* Drzewo = nullptr;
    QPushButton* PrzyciskDoPliku = nullptr;
    TKvnAction* actPobierz = nullptr;
    TKvnAction* actAnuluj = nullptr;
    TKvnAction* actWyborObiektu = nullptr;
    TKvnAction* actNowyObiekt = nullptr;
    TKvnAction* actWyczyscObiekt = nullptr;
    TKvnAction* actZwin = nullptr;
    TKvnAction* actRozwin = nullptr;
    TKvnAction* actDoPliku = nullptr;

    // The symbol field's text changed by the user (typing); also the field's change handler.
    void ZmianaSymbolu();
    // Enter in the symbol field, in the tree (with Ctrl: take without expanding).
    void EnterWPoluKonta();
    void EnterWDrzewie(bool ACtrl);
    // The object of the account's object level, by its look-up; false for Cancel.
    bool WyborObiektu();
    bool NowyObiekt();
    void WyczyscObiekt();
    void Pobierz();
    // The loaded nodes as text, one caption a line, indented by level.
    void ZapiszDoPliku(const QString& AFileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TWezel;
    static TOpisWezla& Opis(QTreeWidgetItem* w);
    void Buduj();
    void Wyczysc();
    void DodajWezly(QTreeWidgetItem* rodzic, const TOpisDefinicjiKonta& skladnik);
    void DodajPodrzedne(QTreeWidgetItem* w);
    void Rozwin(QTreeWidgetItem* w);
    bool MaPodrzedne(QTreeWidgetItem* w) const;
    void SymbolINazwa(QTreeWidgetItem* w, QString& symbol, QString& nazwa) const;
    void OdswiezNapis(QTreeWidgetItem* w);
    QString Sciezka(QTreeWidgetItem* w) const;
    bool Szukaj(QTreeWidgetItem* w, QString& tekst, const QString& poprzedni);
    QTreeWidgetItem* Uzupelnij(QTreeWidgetItem* w, QString& tekst, const QString& poprzedni);
    void ObiektKonta();
    void OpisKontaWezla();
    bool ObiektNaWezle(int AKlucz);
    void Test();

    TRoczneDaneFinansowe* FRoczneDaneFinansowe = nullptr;
    TobjFinanse* FobjFinanse = nullptr;
    TPlanKont* FPlanKont = nullptr;
    QDateTime FOstatniOdczytPlanuKont;
    bool FWCzasieObslugi = false;
    // The symbol field is being typed in (it has the focus then).
    bool FWpisywanie = false;
    bool FTylkoEwidencyjne = false;
    QString FStartowyText;
    QTreeWidgetItem* FBiezacyWezel = nullptr;
    QTreeWidgetItem* FWezelObiektu = nullptr;
    bool FOpisany = false;
    QString FSymbolKonta;
    QString FKluczeKonta;
    QString FNazwaKonta;
    bool FEwidencyjne = false;
    QString FTypObiektu;
    QString FNazwaObiektu;
    int FDotyczyObiektu = 0;
    QString FTypKsiegowy;
    QColor FPoleOrygColor;
    QMenu* FMenuDotyczy = nullptr;
    QPointer<TfrmFirmy> FfrmFirmy;
    QPointer<TfrmZaklady> FfrmZaklady;
    QPointer<TfrmOsoby> FfrmOsoby;
    // The asset look-up of an account level of fixed assets.
    QPointer<TskSrodki> FskSrodki;
};
