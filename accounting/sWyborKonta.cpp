#include "accounting/sWyborKonta.h"

#include "accounting/oFinanse.h"
#include "assets/sSrodki.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/fOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/fZaklady.h"
#include "registers/units/sZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/shell/KvnExceptionHandler.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kPobierz = QStringLiteral("POBIERZ");

// A signal's handler hands its error to the program's handler: nothing may leave a slot.
template <class F> auto Bezpiecznie(F f) {
    return [f = std::move(f)](auto&&... args) {
        try {
            f(std::forward<decltype(args)>(args)...);
        } catch (...) {
            KvnHandleException(std::current_exception());
        }
    };
}

bool PoziomObiektu(const QString& rodzaj) {
    return rodzaj == u"K" || rodzaj == u"M" || rodzaj == u"R" || rodzaj == u"P" || rodzaj == u"C";
}

QString Klucz6(int klucz) {
    return QStringLiteral("%1").arg(klucz, 6, 10, QLatin1Char('0'));
}

} // namespace

// A node owns its description; the tree frees both when it is cleared.
struct TskWyborKonta::TWezel : QTreeWidgetItem {
    TOpisWezla Opis;
};

TOpisWezla& TskWyborKonta::Opis(QTreeWidgetItem* w) {
    return static_cast<TWezel*>(w)->Opis;
}

TKontekstWyboruKonta TKontekstWyboruKonta::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsBoolean(1), AArgs.ArgsAsBoolean(2),
            qobject_cast<TobjFinanse*>(AParam)};
}

TskWyborKonta::TskWyborKonta(QWidget* parent) : TkvnForm(parent) {
    setWindowTitle(QStringLiteral("Wybór konta"));
    auto* uklad = new QVBoxLayout(this);
    auto* gora = new QHBoxLayout();
    RokPlanuKont = new QLabel(this);
    RokPlanuKont->setObjectName(QStringLiteral("RokPlanuKont"));
    PoleKonta = new QLineEdit(this);
    PoleKonta->setObjectName(QStringLiteral("PoleKonta"));
    PoleKonta->installEventFilter(this);
    FPoleOrygColor = PoleKonta->palette().color(QPalette::Text);
    gora->addWidget(RokPlanuKont);
    gora->addWidget(PoleKonta, 1);
    uklad->addLayout(gora);

    auto* obiekt = new QHBoxLayout();
    PoleDotyczy = new QLineEdit(this);
    PoleDotyczy->setReadOnly(true);
    PrzyciskDotyczy = new QToolButton(this);
    PrzyciskDotyczy->setText(QStringLiteral("..."));
    PrzyciskDotyczy->setPopupMode(QToolButton::InstantPopup);
    FMenuDotyczy = new QMenu(this);
    PrzyciskDotyczy->setMenu(FMenuDotyczy);
    PrzyciskWyczyscDotyczy = new QPushButton(QStringLiteral("X"), this);
    obiekt->addWidget(PoleDotyczy, 1);
    obiekt->addWidget(PrzyciskDotyczy);
    obiekt->addWidget(PrzyciskWyczyscDotyczy);
    uklad->addLayout(obiekt);

    OpisKonta = new QLabel(this);
    uklad->addWidget(OpisKonta);
    auto* przyciski = new QHBoxLayout();
    auto* zwin = new QPushButton(QStringLiteral("-"), this);
    auto* rozwin = new QPushButton(QStringLiteral("+"), this);
    PrzyciskDoPliku = new QPushButton(QStringLiteral("Do pliku"), this);
    przyciski->addWidget(zwin);
    przyciski->addWidget(rozwin);
    przyciski->addStretch(1);
    przyciski->addWidget(PrzyciskDoPliku);
    uklad->addLayout(przyciski);

    Drzewo = new QTreeWidget(this);
    Drzewo->setHeaderHidden(true);
    Drzewo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Drzewo->installEventFilter(this);
    uklad->addWidget(Drzewo, 1);
    auto* dol = new QHBoxLayout();
    auto* pobierz = new QPushButton(QStringLiteral("&Pobierz"), this);
    auto* anuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    dol->addStretch(1);
    dol->addWidget(pobierz);
    dol->addWidget(anuluj);
    uklad->addLayout(dol);

    const auto akcja = [this](const QString& tekst, const QString& stany, std::function<void()> wykonaj) {
        auto* a = new TKvnAction(ActionList(), tekst);
        if (!stany.isEmpty())
            a->SetActionStates(stany);
        a->OnExecute = [wykonaj = std::move(wykonaj)](QObject*) { wykonaj(); };
        return a;
    };
    actPobierz =
        akcja(QStringLiteral("&Pobierz"), QStringLiteral("[FORM]\nPOBIERZ\n"), [this] { Pobierz(); });
    actAnuluj = akcja(QStringLiteral("&Anuluj"), {}, [this] { SetModalResult(mrCancel); });
    actWyborObiektu =
        akcja(QStringLiteral("Wybór firmy / osoby / środka trwałego"), {}, [this] { WyborObiektu(); });
    actNowyObiekt = akcja(QStringLiteral("Nowa firma / osoba"), {}, [this] { NowyObiekt(); });
    actWyczyscObiekt = akcja(QStringLiteral("Wyczyść"), {}, [this] { WyczyscObiekt(); });
    actZwin = akcja(QStringLiteral("-"), {}, [this] { Drzewo->collapseAll(); });
    actRozwin = akcja(QStringLiteral("+"), {}, [this] { Drzewo->expandAll(); });
    actDoPliku = akcja(QStringLiteral("Do pliku"), {}, [this] {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("Tekstowe (*.txt)"), QStringLiteral("Wszystkie pliki (*.*)")});
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const bool ok = KvnModal::Run(dialog, [](QWidget& window) {
            return static_cast<QDialog&>(window).exec() == QDialog::Accepted;
        });
        if (!ok || dialog.selectedFiles().isEmpty())
            return;
        const QString plik = dialog.selectedFiles().constFirst();
        if (QFileInfo::exists(plik) && !Question(QStringLiteral("Plik już istnieje, nadpisać go ?")))
            return;
        ZapiszDoPliku(plik);
    });
    FMenuDotyczy->addAction(actWyborObiektu);
    FMenuDotyczy->addAction(actNowyObiekt);
    connect(PrzyciskWyczyscDotyczy, &QPushButton::clicked, actWyczyscObiekt, &QAction::trigger);
    connect(zwin, &QPushButton::clicked, actZwin, &QAction::trigger);
    connect(rozwin, &QPushButton::clicked, actRozwin, &QAction::trigger);
    connect(PrzyciskDoPliku, &QPushButton::clicked, actDoPliku, &QAction::trigger);
    connect(pobierz, &QPushButton::clicked, actPobierz, &QAction::trigger);
    connect(anuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);
    connect(actPobierz, &QAction::changed, pobierz,
            [this, pobierz] { pobierz->setEnabled(actPobierz->isEnabled()); });

    connect(PoleKonta, &QLineEdit::textEdited, this,
            Bezpiecznie([this](const QString&) { ZmianaSymbolu(); }));
    connect(Drzewo, &QTreeWidget::itemExpanded, this, Bezpiecznie([this](QTreeWidgetItem* w) {
                if (!FWCzasieObslugi)
                    DodajPodrzedne(w);
            }));
    connect(Drzewo, &QTreeWidget::currentItemChanged, this,
            Bezpiecznie([this](QTreeWidgetItem*, QTreeWidgetItem*) { Test(); }));
    connect(Drzewo, &QTreeWidget::itemClicked, this, Bezpiecznie([this](QTreeWidgetItem* w, int) {
                if (w->childCount() == 0)
                    DodajPodrzedne(w);
            }));
    connect(Drzewo, &QTreeWidget::itemDoubleClicked, this, Bezpiecznie([this](QTreeWidgetItem*, int) {
                if (GetFormState(kPobierz))
                    Pobierz();
            }));
    ActionList()->OnKvnTestForm = [this] { Test(); };
}

TskWyborKonta::~TskWyborKonta() {
    ReleaseForm(FfrmFirmy);
    ReleaseForm(FfrmZaklady);
    ReleaseForm(FfrmOsoby);
}

// --- Building --------------------------------------------------------------------------------

void TskWyborKonta::Wyczysc() {
    FBiezacyWezel = nullptr;
    FWezelObiektu = nullptr;
    FOpisany = false;
    Drzewo->clear();
}

bool TskWyborKonta::MaPodrzedne(QTreeWidgetItem* w) const {
    const TOpisWezla& o = Opis(w);
    const TOpisDefinicjiKonta* zrodlo = o.WykazSlownikowy ? o.WykazSlownikowy : o.OpisSkladnika;
    return zrodlo && !zrodlo->Podrzedne.empty();
}

void TskWyborKonta::DodajWezly(QTreeWidgetItem* rodzic, const TOpisDefinicjiKonta& skladnik) {
    const auto dodaj = [&](const TOpisDefinicjiKonta* opis, const TOpisDefinicjiKonta* wykaz) {
        auto* w = new TWezel();
        w->Opis.OpisSkladnika = opis;
        w->Opis.WykazSlownikowy = wykaz;
        if (rodzic)
            rodzic->addChild(w);
        else
            Drzewo->addTopLevelItem(w);
        w->Opis.Rozwiniecie = !MaPodrzedne(w);
        w->setChildIndicatorPolicy(w->Opis.Rozwiniecie ? QTreeWidgetItem::DontShowIndicator
                                                       : QTreeWidgetItem::ShowIndicator);
        OdswiezNapis(w);
    };
    if (skladnik.Rodzaj == u"W") {
        // A dictionary list stands for each entry of its dictionary.
        for (const TPodrzednyKonta& s : FPlanKont->Slowniki())
            if (s.Opis->Klucz == skladnik.Dotyczy)
                for (const TPodrzednyKonta& e : s.Opis->Podrzedne)
                    dodaj(e.Opis.get(), &skladnik);
        return;
    }
    dodaj(&skladnik, nullptr);
}

void TskWyborKonta::DodajPodrzedne(QTreeWidgetItem* w) {
    TOpisWezla& o = Opis(w);
    if (o.Rozwiniecie)
        return;
    o.Rozwiniecie = true;
    const TOpisDefinicjiKonta* zrodlo =
        o.WykazSlownikowy && o.OpisSkladnika->Typ == u"S" ? o.WykazSlownikowy : o.OpisSkladnika;
    for (const TPodrzednyKonta& p : zrodlo->Podrzedne)
        DodajWezly(w, *p.Opis);
    OdswiezNapis(w);
}

void TskWyborKonta::Rozwin(QTreeWidgetItem* w) {
    DodajPodrzedne(w);
    w->setExpanded(true);
}

void TskWyborKonta::Buduj() {
    Wyczysc();
    FOstatniOdczytPlanuKont = FPlanKont->OstatniOdczyt();
    if (const TOpisDefinicjiKonta* s = FPlanKont->Syntetyka())
        for (const TPodrzednyKonta& p : s->Podrzedne)
            DodajWezly(nullptr, *p.Opis);
}

void TskWyborKonta::SymbolINazwa(QTreeWidgetItem* w, QString& symbol, QString& nazwa) const {
    const TOpisWezla& o = Opis(w);
    const TOpisDefinicjiKonta& c = *o.OpisSkladnika;
    symbol = c.Symbol;
    nazwa = c.Nazwa;
    if (!PoziomObiektu(c.Rodzaj))
        return;
    if (c.Typ != u"K") {
        nazwa = c.OpisDotyczy;
        return;
    }
    symbol = c.Rodzaj;
    nazwa = !o.OpisDotyczy.isEmpty()
                ? o.OpisDotyczy
                : (TKvnProgram::Current() ? TKvnProgram::Current()->Params.ReadAsString(
                                                QStringLiteral("RodzajeSkladnikowKont"), c.Rodzaj)
                                          : QString());
}

void TskWyborKonta::OdswiezNapis(QTreeWidgetItem* w) {
    QString symbol, nazwa;
    SymbolINazwa(w, symbol, nazwa);
    w->setText(0, symbol + QStringLiteral(" : ") + nazwa);
}

QString TskWyborKonta::Sciezka(QTreeWidgetItem* w) const {
    QStringList symbole;
    for (; w; w = w->parent()) {
        QString symbol, nazwa;
        SymbolINazwa(w, symbol, nazwa);
        symbole.prepend(symbol);
    }
    return symbole.join(u'-');
}

// --- Opening ---------------------------------------------------------------------------------

void TskWyborKonta::Install() {
    TkvnForm::Install();
    if (!FRoczneDaneFinansowe)
        throw EKvnError(QStringLiteral("Brak danych rocznych do wyboru konta"));
    TPlanKont* plan = &FRoczneDaneFinansowe->PlanKont();
    if (plan != FPlanKont) {
        FPlanKont = plan;
        FobjFinanse = qobject_cast<TobjFinanse*>(FRoczneDaneFinansowe->objFinanse);
        Buduj();
    } else if (FPlanKont->OdswiezPlanKont(false) || FPlanKont->OstatniOdczyt() > FOstatniOdczytPlanuKont) {
        Buduj();
    }
    const TKontekstWyboruKonta& kontekst = Kontekst<TKontekstWyboruKonta>();
    if (!FobjFinanse)
        FobjFinanse = kontekst.Finanse;
    RokPlanuKont->setText(QString::number(FPlanKont->Rok()));
    const QString start = kontekst.Symbol.trimmed();
    FTylkoEwidencyjne = kontekst.TylkoEwidencyjne;
    PrzyciskDoPliku->setVisible(kontekst.DoPliku);
    OpisKonta->clear();
    FWCzasieObslugi = true;
    bool znaleziony = false;
    if (!start.isEmpty() && Drzewo->topLevelItemCount() > 0) {
        QString tekst = start;
        znaleziony = Szukaj(Drzewo->topLevelItem(0), tekst, start);
        if (znaleziony)
            PoleKonta->setText(tekst);
    }
    if (!znaleziony && !Drzewo->currentItem() && Drzewo->topLevelItemCount() > 0)
        Drzewo->setCurrentItem(Drzewo->topLevelItem(0));
    FWCzasieObslugi = false;
    FStartowyText = PoleKonta->text().trimmed();
    // With a starting text the field takes the focus and keeps the text.
    FWpisywanie = !start.isEmpty();
    const auto koniec = qScopeGuard([this] { FWpisywanie = false; });
    Test();
    if (!start.isEmpty()) {
        PoleKonta->setFocus();
        PoleKonta->setCursorPosition(int(PoleKonta->text().size()));
    } else {
        Drzewo->setFocus();
    }
}

// --- Search and completion -------------------------------------------------------------------

QTreeWidgetItem* TskWyborKonta::Uzupelnij(QTreeWidgetItem* w, QString& tekst, const QString& poprzedni) {
    for (;;) {
        QString t = tekst;
        while (!t.isEmpty() && (t.endsWith(u'-') || t.endsWith(u' ')))
            t.chop(1);
        if (w->childCount() > 1) {
            // A dash the user has just deleted is not put back.
            tekst = poprzedni == t + u'-' ? t : t + u'-';
            return w;
        }
        if (w->childCount() == 1) {
            w = w->child(0);
            Rozwin(w);
            tekst = Sciezka(w);
            continue;
        }
        tekst = t;
        return w;
    }
}

bool TskWyborKonta::Szukaj(QTreeWidgetItem* w, QString& tekst, const QString& poprzedni) {
    while (w) {
        const QString P = Sciezka(w);
        QString T = tekst;
        while (!T.isEmpty() && (T.endsWith(u'-') || T.endsWith(u' ')))
            T.chop(1);
        if (P == T) {
            Rozwin(w);
            Drzewo->setCurrentItem(Uzupelnij(w, tekst, poprzedni));
            return true;
        }
        if (P.startsWith(tekst.trimmed())) {
            Drzewo->setCurrentItem(w);
            return true;
        }
        if (!T.startsWith(P) || (T.size() > P.size() && T.at(P.size()) != u'-')) {
            if (P < T) {
                QTreeWidgetItem* rodzic = w->parent();
                const int i = rodzic ? rodzic->indexOfChild(w) : Drzewo->indexOfTopLevelItem(w);
                const int ile = rodzic ? rodzic->childCount() : Drzewo->topLevelItemCount();
                w = i + 1 < ile ? (rodzic ? rodzic->child(i + 1) : Drzewo->topLevelItem(i + 1)) : nullptr;
                continue;
            }
            return false;
        }
        Rozwin(w);
        if (w->childCount() == 0)
            return false;
        w = w->child(0);
    }
    return false;
}

void TskWyborKonta::ZmianaSymbolu() {
    if (FWCzasieObslugi)
        return;
    FWCzasieObslugi = true;
    QString tekst = PoleKonta->text();
    const bool znaleziony =
        Drzewo->topLevelItemCount() > 0 && Szukaj(Drzewo->topLevelItem(0), tekst, FStartowyText);
    QPalette paleta = PoleKonta->palette();
    if (znaleziony) {
        paleta.setColor(QPalette::Text, FPoleOrygColor);
        if (PoleKonta->text().trimmed().size() > FStartowyText.size()) {
            PoleKonta->setText(tekst);
            PoleKonta->setCursorPosition(int(tekst.size()));
        }
    } else {
        const TKvnProgram* program = TKvnProgram::Current();
        paleta.setColor(QPalette::Text,
                        program && program->ColorWarning.isValid() ? program->ColorWarning : QColor(Qt::red));
        Drzewo->setCurrentItem(nullptr);
    }
    PoleKonta->setPalette(paleta);
    FStartowyText = PoleKonta->text().trimmed();
    FWCzasieObslugi = false;
    // Typing is done in the field, which keeps its text while the tree follows it.
    FWpisywanie = true;
    const auto koniec = qScopeGuard([this] { FWpisywanie = false; });
    Test();
}

// --- The account and its object --------------------------------------------------------------

void TskWyborKonta::ObiektKonta() {
    FTypObiektu.clear();
    FNazwaObiektu.clear();
    FDotyczyObiektu = 0;
    FWezelObiektu = nullptr;
    for (QTreeWidgetItem* w = Drzewo->currentItem(); w; w = w->parent()) {
        const TOpisWezla& o = Opis(w);
        const TOpisDefinicjiKonta& c = *o.OpisSkladnika;
        if (!PoziomObiektu(c.Rodzaj))
            continue;
        if (FWezelObiektu)
            throw EKvnError(QStringLiteral("Błędny opis struktury konta\n\rza dużo odniesień do\n\r"
                                           "kontrahentów/zakładów/pracowników/środków trwałych"));
        FTypObiektu = c.Rodzaj;
        FNazwaObiektu = o.OpisDotyczy + c.OpisDotyczy;
        FDotyczyObiektu = o.Dotyczy + c.Dotyczy;
        FWezelObiektu = w;
    }
    PoleDotyczy->setText(
        FDotyczyObiektu != 0 ? QStringLiteral("%1 %2").arg(FDotyczyObiektu).arg(FNazwaObiektu) : QString());
}

void TskWyborKonta::OpisKontaWezla() {
    QTreeWidgetItem* biezacy = Drzewo->currentItem();
    if (FOpisany && biezacy == FBiezacyWezel)
        return;
    FBiezacyWezel = biezacy;
    FOpisany = true;
    FSymbolKonta.clear();
    FNazwaKonta.clear();
    FKluczeKonta.clear();
    FTypKsiegowy.clear();
    FEwidencyjne = false;
    if (!biezacy) {
        OpisKonta->clear();
        return;
    }
    SymbolINazwa(biezacy, FSymbolKonta, FNazwaKonta);
    FKluczeKonta = u';' + Klucz6(Opis(biezacy).OpisSkladnika->Klucz) + u';';
    FEwidencyjne = !MaPodrzedne(biezacy);
    QTreeWidgetItem* gora = biezacy;
    for (QTreeWidgetItem* w = biezacy->parent(); w; w = w->parent()) {
        QString symbol, nazwa;
        SymbolINazwa(w, symbol, nazwa);
        FSymbolKonta = symbol + u'-' + FSymbolKonta;
        FNazwaKonta = nazwa + QStringLiteral(", ") + FNazwaKonta;
        FKluczeKonta = u';' + Klucz6(Opis(w).OpisSkladnika->Klucz) + FKluczeKonta;
        gora = w;
    }
    FTypKsiegowy = Opis(gora).OpisSkladnika->Bilans;
    OpisKonta->setText(FSymbolKonta + QStringLiteral(" : ") + FNazwaKonta);
}

void TskWyborKonta::Test() {
    if (FWCzasieObslugi)
        return;
    QTreeWidgetItem* biezacy = Drzewo->currentItem();
    bool pobierz = biezacy != nullptr;
    bool menu = false;
    bool wyczysc = false;
    try {
        ObiektKonta();
        OpisKontaWezla();
        pobierz = pobierz && (!FTylkoEwidencyjne || FEwidencyjne);
        if (FWezelObiektu) {
            const TOpisDefinicjiKonta& c = *Opis(FWezelObiektu).OpisSkladnika;
            menu = c.Dotyczy == 0;
            wyczysc = menu && Opis(FWezelObiektu).Dotyczy != 0;
        }
    } catch (...) {
        SetFormState(kPobierz, false);
        PrzyciskDotyczy->setVisible(false);
        PrzyciskWyczyscDotyczy->setVisible(false);
        throw;
    }
    SetFormState(kPobierz, pobierz);
    actPobierz->setEnabled(pobierz);
    PrzyciskDotyczy->setVisible(menu);
    actWyborObiektu->setEnabled(menu);
    actNowyObiekt->setEnabled(menu && FWezelObiektu &&
                              (Opis(FWezelObiektu).OpisSkladnika->Rodzaj != u"C" || NowyPacjent != nullptr) &&
                              Opis(FWezelObiektu).OpisSkladnika->Rodzaj != u"R");
    PrzyciskWyczyscDotyczy->setVisible(wyczysc);
    actWyczyscObiekt->setEnabled(wyczysc);
    if (!PoleKonta->hasFocus() && !FWpisywanie)
        PoleKonta->setText(FSymbolKonta);
}

bool TskWyborKonta::ObiektNaWezle(int AKlucz) {
    TOpisWezla& o = Opis(FWezelObiektu);
    o.Dotyczy = AKlucz;
    o.OpisDotyczy = OpisObiektu(o.OpisSkladnika->Rodzaj, AKlucz);
    OdswiezNapis(FWezelObiektu);
    FOpisany = false;
    Test();
    return true;
}

bool TskWyborKonta::WyborObiektu() {
    ObiektKonta();
    if (!FWezelObiektu)
        return false;
    if (!FobjFinanse)
        throw EKvnError(QStringLiteral("Brak kontekstu finansowego do wyboru obiektu konta"));
    const QString rodzaj = Opis(FWezelObiektu).OpisSkladnika->Rodzaj;
    bool ok = false;
    if (rodzaj == u"K")
        ok = OpenForm(FobjFinanse->skFirmy, {.Modal = true});
    else if (rodzaj == u"M")
        ok = OpenForm(FobjFinanse->skZaklady,
                      {.Args = {QChar(), false, FobjFinanse->Podmiot(), false}, .Modal = true});
    else if (rodzaj == u"P")
        ok = OpenForm(FobjFinanse->skOsoby, {.Modal = true});
    else if (rodzaj == u"C")
        ok = OpenForm(FobjFinanse->skPacjenci, {.Modal = true});
    else if (rodzaj == u"R")
        // The assets that are not equipment, of any unit.
        ok = OpenForm(FskSrodki, {.Kontekst = TKontekstWyboruSrodka{}, .Modal = true});
    if (!ok || SeekResultKey == 0)
        return false;
    return ObiektNaWezle(SeekResultKey);
}

bool TskWyborKonta::NowyObiekt() {
    ObiektKonta();
    if (!FWezelObiektu)
        return false;
    const QString rodzaj = Opis(FWezelObiektu).OpisSkladnika->Rodzaj;
    int klucz = 0;
    TOpenFormParams params;
    params.Args = {0};
    params.Modal = true;
    params.OnSetResult = [&klucz](QObject*, KvnDataSet* d) {
        if (d && d->FindField(QStringLiteral("KLUCZ")))
            klucz = d->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    };
    bool ok = false;
    const auto wOknieProgramu = [this, &klucz, &ok](TNowyObiekt AOkno) {
        klucz = AOkno(FobjFinanse);
        ok = klucz > 0;
    };
    if (rodzaj == u"K" && NowaFirma)
        wOknieProgramu(NowaFirma);
    else if (rodzaj == u"C" && NowyPacjent)
        wOknieProgramu(NowyPacjent);
    else if (rodzaj == u"K")
        ok = OpenForm(FfrmFirmy, params);
    else if (rodzaj == u"M")
        ok = OpenForm(FfrmZaklady, params);
    else if (rodzaj == u"P")
        ok = OpenForm(FfrmOsoby, params);
    if (!ok || klucz == 0)
        return false;
    return ObiektNaWezle(klucz);
}

void TskWyborKonta::WyczyscObiekt() {
    QTreeWidgetItem* w = Drzewo->currentItem();
    if (!w)
        return;
    Opis(w).Dotyczy = 0;
    Opis(w).OpisDotyczy.clear();
    OdswiezNapis(w);
    FOpisany = false;
    Test();
}

void TskWyborKonta::Pobierz() {
    ObiektKonta();
    if (FWezelObiektu && FDotyczyObiektu == 0 && FTylkoEwidencyjne && !WyborObiektu())
        return;
    FOpisany = false;
    ObiektKonta();
    OpisKontaWezla();
    if (!Drzewo->currentItem() || (FTylkoEwidencyjne && !FEwidencyjne))
        return;
    TRoczneDaneFinansowe& d = *FRoczneDaneFinansowe;
    d.SymbolKonta = FSymbolKonta;
    d.KluczeKonta = FKluczeKonta;
    d.NazwaKonta = FNazwaKonta;
    d.Ewidencyjne = FEwidencyjne;
    d.TypObiektu = FTypObiektu;
    d.NazwaObiektu = FNazwaObiektu;
    d.DotyczyObiektu = FDotyczyObiektu;
    d.TypKsiegowy = FTypKsiegowy;
    SetModalResult(mrOK);
}

// --- Keys and the file -----------------------------------------------------------------------

void TskWyborKonta::EnterWPoluKonta() {
    if (GetFormState(kPobierz)) {
        Pobierz();
        return;
    }
    if (FBiezacyWezel) {
        Rozwin(FBiezacyWezel);
        Drzewo->setFocus();
    }
}

void TskWyborKonta::EnterWDrzewie(bool ACtrl) {
    QTreeWidgetItem* w = Drzewo->currentItem();
    if (!w)
        return;
    if (!ACtrl && !w->isExpanded() && MaPodrzedne(w)) {
        Rozwin(w);
        return;
    }
    if (GetFormState(kPobierz))
        Pobierz();
}

bool TskWyborKonta::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == PoleKonta)
                EnterWPoluKonta();
            else if (watched == Drzewo)
                EnterWDrzewie(k->modifiers().testFlag(Qt::ControlModifier));
            else
                return TkvnForm::eventFilter(watched, event);
            return true;
        }
    } else if (event->type() == QEvent::FocusIn && watched == PoleKonta) {
        FStartowyText = PoleKonta->text().trimmed();
        PoleKonta->setCursorPosition(int(PoleKonta->text().size()));
    }
    return TkvnForm::eventFilter(watched, event);
}

void TskWyborKonta::ZapiszDoPliku(const QString& AFileName) {
    QString tekst;
    const std::function<void(QTreeWidgetItem*, int)> zapisz = [&](QTreeWidgetItem* w, int poziom) {
        tekst += QString(poziom * 2, u' ') + w->text(0) + u'\n';
        for (int i = 0; i < w->childCount(); ++i)
            zapisz(w->child(i), poziom + 1);
    };
    for (int i = 0; i < Drzewo->topLevelItemCount(); ++i)
        zapisz(Drzewo->topLevelItem(i), 0);
    QFile plik(AFileName);
    if (!plik.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
        plik.write(tekst.toUtf8()) < 0 || !plik.flush())
        throw EKvnError(QStringLiteral("Nie można zapisać pliku %1").arg(AFileName));
}
