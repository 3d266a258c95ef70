#include "pharmacy/accounting/tmpDefinicjeDokKsiegowych.h"

#include "accounting/dDokumentyKsiegowe.h"
#include "accounting/oFinanse.h"
#include "accounting/tmpDokumentyKsiegowe.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSystemData.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/PlanKont.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "pharmacy/accounting/dDefinicjeDokKsiegowych.h"
#include "pharmacy/accounting/pDrukDefinicjiKsiegowych.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/sZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/tmpKvnSeekForm.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QStringList Linie(const QString& tekst) {
    return TextToLines(tekst);
}

} // namespace

TfrmDefinicjeDokKsiegowychTemplate::TfrmDefinicjeDokKsiegowychTemplate(QWidget* parent)
    : TkvnEditForm(parent), m_dokumenty(std::make_unique<TdmDokumentyKsiegowe>()),
      m_definicje(std::make_unique<TdmDefinicjeDokKsiegowych>()) {
    m_definicje->dmDokumentyKsiegowe = m_dokumenty.get();
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=FINANSOWE\nPRAWO=REJESTRY\nRODZAJ=F\nTYPDOTYCZY=\n"));
    BudujOkno();
    BudujAkcje();
}

TfrmDefinicjeDokKsiegowychTemplate::~TfrmDefinicjeDokKsiegowychTemplate() {
    ReleaseForm(m_druk);
    try {
        ZwolnienieZasobow();
    } catch (const std::exception&) {
        // A release that fails leaves names the session clean-up removes.
    }
}

QWidget* TfrmDefinicjeDokKsiegowychTemplate::Etykieta(const QString& nazwa) const {
    return m_etykiety.value(nazwa);
}

void TfrmDefinicjeDokKsiegowychTemplate::BudujOkno() {
    auto* gora = new QHBoxLayout(TopPanel);
    gora->setContentsMargins(4, 2, 4, 2);
    gora->addWidget(new QLabel(QStringLiteral("Rok"), TopPanel));
    ORok = new QComboBox(TopPanel);
    ORok->setObjectName(QStringLiteral("ORok"));
    const int biezacy = KvnClock::Instance().Now().date().year();
    for (int r = biezacy - 5; r <= biezacy + 1; ++r)
        ORok->addItem(QString::number(r), r);
    gora->addWidget(ORok);
    pnlGora = TopPanel;
    gora->addStretch(1);

    auto* tresc = new QWidget(MainPanel);
    auto* uklad = new QVBoxLayout(tresc);
    pnlDefinicji = new QWidget(tresc);
    uklad->addWidget(pnlDefinicji);
    grdPozycji = new TKvnDBGrid(tresc);
    grdPozycji->setObjectName(QStringLiteral("grdPozycji"));
    grdPozycji->SetDataSource(m_definicje->srcPozycje());
    for (const auto& [pole, tytul] : std::initializer_list<std::pair<const char*, const char*>>{
             {"IDENT", "Ident"},
             {"OpisKwoty", "Kwota"},
             {"KontoSzablon", "Konto/szablon"},
             {"OpisStrony", "Strona"},
             {"OpisOperacji", "Operacja"},
             {"NazwaKonta", "Nazwa konta"},
             {"OpisEwidencjiPomocniczej", "Ewidencja"}})
        grdPozycji->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    grdPozycji->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    uklad->addWidget(grdPozycji, 1);

    auto* memo = new KvnDataSource(this);
    memo->SetDataSet(&m_definicje->PozDefinicjiDokKsiegowychMemo);
    pnlEdytora = new QWidget(tresc);
    auto* edytor = new QFormLayout(pnlEdytora);
    const auto wiersz = [this, edytor](const char* etykieta, QWidget* pole) {
        auto* l = new QLabel(QString::fromUtf8(etykieta), pnlEdytora);
        l->setBuddy(pole);
        m_etykiety.insert(QString::fromUtf8(etykieta), l);
        edytor->addRow(l, pole);
    };
    const auto edit = [this](KvnDataSource* ds, const char* pole, const char* nazwa) {
        auto* e = new TKvnDBEdit(pnlEdytora);
        e->setObjectName(QString::fromLatin1(nazwa));
        e->SetDataSource(ds);
        e->SetDataField(QString::fromLatin1(pole));
        return e;
    };
    const auto combo = [this](KvnDataSource* ds, const char* pole, const char* nazwa) {
        auto* c = new TKvnDBComboBox(pnlEdytora);
        c->setObjectName(QString::fromLatin1(nazwa));
        c->SetDataSource(ds);
        c->SetDataField(QString::fromLatin1(pole));
        return c;
    };
    Ident = edit(m_definicje->srcPozycje(), "IDENT", "Ident");
    wiersz("&Identyfikator", Ident);
    auto* kwota = new QWidget(pnlEdytora);
    auto* kwotaUklad = new QHBoxLayout(kwota);
    kwotaUklad->setContentsMargins(0, 0, 0, 0);
    Kwota = combo(memo, "Kwota", "Kwota");
    Znak = new QCheckBox(QStringLiteral("-"), kwota);
    Znak->setObjectName(QStringLiteral("Znak"));
    kwotaUklad->addWidget(Kwota, 1);
    kwotaUklad->addWidget(Znak);
    wiersz("&Kwota", kwota);
    connect(Znak, &QCheckBox::clicked, this,
            [this](bool z) { RunReported([this, z] { ZnakZmieniony(z); }); });
    Procent = edit(memo, "Procent", "Procent");
    wiersz("&Procent", Procent);
    Strona = combo(m_definicje->srcPozycje(), "STRONA", "Strona");
    Strona->SetLocalDictionary({QStringLiteral("W=Winien"), QStringLiteral("M=Ma")});
    Strona->Init = QStringLiteral("W");
    wiersz("&Strona", Strona);
    TypDotyczy = combo(m_definicje->srcPozycje(), "TYPDOTYCZY", "TypDotyczy");
    TypDotyczy->SetLocalDictionary({QStringLiteral("B=Bez dotyczy"), QStringLiteral("K=Kontrahenci"),
                                    QStringLiteral("P=Pracownicy"), QStringLiteral("C=Osoby fizyczne"),
                                    QStringLiteral("M=MPK"), QStringLiteral("R=Środki trwałe")});
    // A read-only field with its choice and clear buttons in one row.
    const auto zWyborem = [this](QWidget* pole, QToolButton*& wybor, QToolButton*& czysc, const char* nazwa) {
        auto* w = new QWidget(pnlEdytora);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        wybor = new QToolButton(w);
        wybor->setObjectName(QStringLiteral("btn%1").arg(QString::fromLatin1(nazwa)));
        wybor->setText(QStringLiteral("..."));
        czysc = new QToolButton(w);
        czysc->setObjectName(QStringLiteral("btnBez%1").arg(QString::fromLatin1(nazwa)));
        czysc->setText(QStringLiteral("X"));
        h->addWidget(pole, 1);
        h->addWidget(wybor);
        h->addWidget(czysc);
        return w;
    };
    OpisDotyczy = edit(m_definicje->srcPozycje(), "OpisDotyczy", "OpisDotyczy");
    OpisDotyczy->SetReadOnly(true);
    auto* dotyczy = new QWidget(pnlEdytora);
    auto* dotyczyUklad = new QHBoxLayout(dotyczy);
    dotyczyUklad->setContentsMargins(0, 0, 0, 0);
    dotyczyUklad->addWidget(TypDotyczy);
    dotyczyUklad->addWidget(zWyborem(OpisDotyczy, btnDotyczy, btnBezDotyczy, "Dotyczy"), 1);
    wiersz("Dotyczy", dotyczy);
    Szablon = edit(m_definicje->srcPozycje(), "SZABLON", "Szablon");
    Szablon->setToolTip(QStringLiteral("Kolejne szablony oddzielamy średnikiem"));
    wiersz("Szablon (-y)", Szablon);
    Konto = edit(m_definicje->srcPozycje(), "Konto", "Konto");
    Konto->SetReadOnly(true);
    wiersz("Konto księgowe", zWyborem(Konto, btnKonto, btnBezKonta, "Konta"));
    btnKonto->setObjectName(QStringLiteral("btnKonto"));
    connect(btnKonto, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzKonto(); }); });
    connect(btnBezKonta, &QToolButton::clicked, this, [this] { RunReported([this] { WyczyscKonto(); }); });
    connect(btnDotyczy, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzDotyczy(); }); });
    connect(btnBezDotyczy, &QToolButton::clicked, this,
            [this] { RunReported([this] { WyczyscDotyczy(); }); });
    Operacja = combo(m_definicje->srcPozycje(), "OPERACJA", "Operacja");
    Operacja->Init = QStringLiteral("Ksg");
    wiersz("&Operacja", Operacja);
    Ewidencja = combo(memo, "EwidencjaPomocnicza", "Ewidencja");
    Ewidencja->SetDictionary(QStringLiteral("EwidencjaPomocnicza"));
    wiersz("&Ewidencja", Ewidencja);
    uklad->addWidget(pnlEdytora);
    static_cast<QBoxLayout*>(MainPanel->layout())->insertWidget(0, tresc, 1);

    auto* pasek = new QStatusBar(this);
    StatusPanel = new QLabel(pasek);
    StatusPanel->setObjectName(QStringLiteral("OpisStatusu"));
    pasek->addWidget(StatusPanel, 1);
    layout()->addWidget(pasek);

    connect(ORok, &QComboBox::currentIndexChanged, this, [this] {
        if (Installed())
            RunReported([this] { ZmianaRoku(); });
    });
}

void TfrmDefinicjeDokKsiegowychTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const char* caption, const char* name, const char* states) {
        auto* a = new TKvnAction(list, QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->SetActionStates(QString::fromLatin1(states));
        return a;
    };
    TdmDefinicjeDokKsiegowych& dm = *m_definicje;
    m_komendyDefinicji = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New =
                [this, &dm] {
                    WyczyscDane();
                    dm.DefinicjeDokKsiegowychAppend();
                },
            .Save = [&dm] { dm.DefinicjeDokKsiegowychZapisz(); },
            .Cancel = [&dm] { dm.DefinicjeDokKsiegowychAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [&dm] { dm.DefinicjeDokKsiegowychUsun(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć definicję ?",
            .Commands = {{{"Nowa", "[FORM]\n!EDIT\n!TYLKODOODCZYTU\n[USER]\nNEW\n"},
                          {.Built = false},
                          {"&Zapisz", "[FORM]\nEDYCJADEFINICJI\n!TYLKODOODCZYTU\n[USER]\nEDIT\n"},
                          {"&Anuluj", "[FORM]\nEDYCJADEFINICJI\n"},
                          {"Usuń", "[FORM]\n!EDIT\nJESTDEFINICJA\n!JESTPOZYCJA\n!TYLKODOODCZYTU\n"
                                   "!SADOKUMENTYDEFINICJI\n[USER]\nNEW\n"},
                          {.Built = false}}},
            .Placed = false});
    actDNowa = m_komendyDefinicji->New;
    actDZapisz = m_komendyDefinicji->Save;
    actDAnuluj = m_komendyDefinicji->Cancel;
    actDUsun = m_komendyDefinicji->Delete;
    m_komendyPozycji = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New =
                [this, &dm] {
                    dm.PozDefinicjiDokKsiegowychAppend();
                    if (Ident->isVisible() && Ident->isEnabled())
                        Ident->setFocus();
                },
            .Save = [&dm] { dm.PozDefinicjiDokKsiegowychZapisz(); },
            .Cancel = [&dm] { dm.PozDefinicjiDokKsiegowychAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [&dm] { dm.PozDefinicjiDokKsiegowychUsun(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć pozycję opisu dekretacj ?",
            .Commands = {{{"&Nowa", "[FORM]\n!EDIT\nJESTDEFINICJA\n!TYLKODOODCZYTU\n[USER]\nEDIT\n"},
                          {.Built = false},
                          {"&Zapisz", "[FORM]\nEDYCJAPOZYCJI\n!TYLKODOODCZYTU\n[USER]\nEDIT\n"},
                          {"&Anuluj", "[FORM]\nEDYCJAPOZYCJI\n"},
                          {"Usuń",
                           "[FORM]\n!EDIT\nJESTDEFINICJA\nJESTPOZYCJA\n!TYLKODOODCZYTU\n[USER]\nEDIT\n"},
                          {.Built = false}}},
            .Placed = false});
    actPNowa = m_komendyPozycji->New;
    actPZapisz = m_komendyPozycji->Save;
    actPAnuluj = m_komendyPozycji->Cancel;
    actPUsun = m_komendyPozycji->Delete;
    const std::pair<TKvnCustomAction*, const char*> nazwy[] = {
        {actDNowa, "actDNowa"},     {actDZapisz, "actDZapisz"}, {actDAnuluj, "actDAnuluj"},
        {actDUsun, "actDUsun"},     {actPNowa, "actPNowa"},     {actPZapisz, "actPZapisz"},
        {actPAnuluj, "actPAnuluj"}, {actPUsun, "actPUsun"}};
    for (const auto& [a, nazwa] : nazwy)
        a->setObjectName(QString::fromLatin1(nazwa));
    actOdswiez = akcja("Odśwież", "actOdswiez", "[FORM]\n!EDIT\nJESTDEFINICJA\nJESTPOZYCJA\n");
    actOdswiez->OnExecute = [&dm](QObject*) {
        const KvnWaitCursor kursor;
        dm.SynchronizujPozDefinicjiDokKsiegowych();
    };
    actDrukuj = akcja("Drukuj", "actDrukuj", "[FORM]\n!EDIT\nJESTDEFINICJA\n");
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };

    auto* kolumna = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    const auto panel = [this, kolumna](const char* tytul, std::initializer_list<TKvnCustomAction*> akcje) {
        auto* box = new QGroupBox(QString::fromUtf8(tytul), TopCategoryPanelGroup);
        auto* v = new QVBoxLayout(box);
        for (TKvnCustomAction* a : akcje) {
            auto* b = new TKvnBitBtn(a->text(), box);
            b->SetKvnAction(a);
            v->addWidget(b);
        }
        kolumna->addWidget(box);
    };
    panel("Dekretacja", {actPNowa, actPZapisz, actPAnuluj, actPUsun, actOdswiez});
    panel("Definicja", {actDNowa, actDZapisz, actDAnuluj, actDUsun, actDrukuj});

    // The pop-up menu names each command with what it works on, as the buttons of the two
    // categories cannot; an item follows its action's availability.
    const auto pozycja = [this](TKvnCustomAction* a, const char* tekst) {
        QAction* p = frmPopupMenu->addAction(QString::fromUtf8(tekst));
        p->setEnabled(a->isEnabled());
        p->setVisible(a->isVisible());
        connect(p, &QAction::triggered, a, &QAction::trigger);
        connect(a, &QAction::changed, p, [a, p] {
            p->setEnabled(a->isEnabled());
            p->setVisible(a->isVisible());
        });
    };
    frmPopupMenu->addSeparator();
    pozycja(actDNowa, "Nowa definicja");
    pozycja(actDZapisz, "&Zapisz zmiany definicji");
    pozycja(actDAnuluj, "&Anuluj zmiany definicji");
    pozycja(actDUsun, "Usuń definicję");
    pozycja(actDrukuj, "Drukuj definicję");
    frmPopupMenu->addSeparator();
    pozycja(actPNowa, "&Nowa pozycja dekretacji");
    pozycja(actPZapisz, "&Zapisz zmiany dekretacji");
    pozycja(actPAnuluj, "&Anuluj zmiany dekretacji");
    pozycja(actPUsun, "Usuń pozycję dekretacji");
}

void TfrmDefinicjeDokKsiegowychTemplate::Install() {
    if (!Installed()) {
        m_objFinanse = Kontekst<TKontekstFinansowApteczki>().Obiekt;
        if (!m_objFinanse) {
            m_wlasnyObjFinanse = std::make_unique<TobjFinanse>(nullptr, nullptr);
            m_objFinanse = m_wlasnyObjFinanse.get();
        }
        m_podmiot = m_objFinanse->Podmiot();
        {
            const QSignalBlocker b(ORok);
            ORok->setCurrentIndex(ORok->findData(KvnClock::Instance().Now().date().year()));
        }
        PierwszaInstalacja();
        ZmianaRoku();
        Operacja->SetLocalDictionary(Linie(m_definicje->SlownikOperacji()));
    }
    TkvnEditForm::Install();
}

void TfrmDefinicjeDokKsiegowychTemplate::CloseTest() {
    TkvnEditForm::CloseTest();
    if (GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(QStringLiteral("Najpierw proszę zakończyć lub anulować edycję"));
}

void TfrmDefinicjeDokKsiegowychTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    WyczyscDane();
    ReleaseForm(m_druk);
}

void TfrmDefinicjeDokKsiegowychTemplate::Drukuj() {
    // An open printout already follows the current definition.
    if (m_druk && m_druk->isVisible())
        return;
    OpenForm(m_druk, {.Args = {ActionList()->Info},
                      .ParamObject = m_definicje.get(),
                      .Kontekst = TKontekstDrukuDefinicji{m_definicje.get()},
                      .MasterForm = this});
}

void TfrmDefinicjeDokKsiegowychTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const TdmDefinicjeDokKsiegowych& dm = *m_definicje;
    const auto edytowany = [](const KvnDataSet* d) { return d && d->Active() && Edytowany(*d); };
    const bool automat = edytowany(dm.AutomatyPK());
    const bool definicja = edytowany(dm.DefinicjeDokKsiegowych());
    const bool pozycja =
        edytowany(dm.PozDefinicjiDokKsiegowych()) ||
        (dm.PozDefinicjiDokKsiegowychMemo.Active() && Edytowany(dm.PozDefinicjiDokKsiegowychMemo));
    SetFormState(QStringLiteral("EDYCJAAUTOMATU"), automat);
    SetFormState(QStringLiteral("EDYCJADEFINICJI"), definicja);
    SetFormState(QStringLiteral("EDYCJAPOZYCJI"), pozycja);
    SetFormState(QStringLiteral("EDIT"), automat || definicja || pozycja);
    SetFormState(QStringLiteral("JESTAUTOMAT"), MaWiersz(dm.AutomatyPK()));
    SetFormState(QStringLiteral("JESTDEFINICJA"), MaWiersz(dm.DefinicjeDokKsiegowych()));
    SetFormState(QStringLiteral("JESTPOZYCJA"), MaWiersz(dm.PozDefinicjiDokKsiegowych()));
    SetFormState(QStringLiteral("SADOKUMENTYDEFINICJI"), dm.SaDokumentyDefinicji);
    SetFormState(QStringLiteral("TYLKODOODCZYTU"), m_tylkoDoOdczytu);
    const bool edytorAktywny = !automat && !definicja && MaWiersz(dm.PozDefinicjiDokKsiegowych()) &&
                               MaWiersz(dm.DefinicjeDokKsiegowych()) && !m_tylkoDoOdczytu;
    pnlEdytora->setEnabled(edytorAktywny);
    const KvnDataSet* poz = dm.PozDefinicjiDokKsiegowych();
    const bool jestPozycja = MaWiersz(poz);
    const bool bezKonta = !jestPozycja || Tekst(*poz, "KLUCZE").isEmpty();
    btnKonto->setVisible(edytorAktywny);
    btnBezKonta->setVisible(edytorAktywny && !bezKonta);
    btnDotyczy->setVisible(edytorAktywny && bezKonta && jestPozycja && !Tekst(*poz, "TYPDOTYCZY").isEmpty());
    btnBezDotyczy->setVisible(edytorAktywny && bezKonta && jestPozycja && Liczba(*poz, "DOTYCZY") > 0);
    TypDotyczy->setEnabled(bezKonta);
    ORok->setEnabled(!(automat || definicja || pozycja));
    grdPozycji->setEnabled(!pozycja);
}

void TfrmDefinicjeDokKsiegowychTemplate::SetTypDefinicji(const QString& value) {
    m_typDefinicji = value;
    m_definicje->Typ = value;
}

void TfrmDefinicjeDokKsiegowychTemplate::SetRok(int value) {
    if (value == m_rok)
        return;
    m_rok = value;
    m_dane = value > 0 ? &m_objFinanse->DaneRoczne(m_podmiot, value) : nullptr;
    m_definicje->SetRoczneDaneFinansowe(m_dane);
    if (m_dane) {
        m_dokumenty->SetRoczneDaneFinansowe(m_dane);
        m_dokumenty->SetMiesiac(1);
    }
}

void TfrmDefinicjeDokKsiegowychTemplate::ZmianaRoku() {
    const int rok = ORok->currentData().toInt();
    if (rok == m_rok)
        return;
    WyczyscDane();
    SetRok(rok);
    OdswiezRezerwacje();
}

void TfrmDefinicjeDokKsiegowychTemplate::WyczyscDane() {
    if (m_definicje->AutomatyPK()->Active())
        m_definicje->AutomatyPKWyczysc();
    else
        m_definicje->DefinicjeDokKsiegowychWyczysc();
}

bool TfrmDefinicjeDokKsiegowychTemplate::OdswiezRezerwacje() {
    return RezerwacjaZasobow(m_rok);
}

QStringList TfrmDefinicjeDokKsiegowychTemplate::ZarezerwowaneZasoby() const {
    if (m_zasobPlanKont.isEmpty() || m_zasobRejestru.isEmpty())
        return {};
    return {m_zasobPlanKont, m_zasobRejestru};
}

bool TfrmDefinicjeDokKsiegowychTemplate::RezerwacjaZasobow(int ARok) {
    bool wynik = true;
    if (!TypZasobu.isEmpty() && !NazwaZasobu.isEmpty() &&
        !(ARok == m_rokZasobow && !m_zasobRejestru.isEmpty())) {
        m_jestPlanKont = m_dane && m_dane->PlanKont().JestDefinicjaPlanuKont(m_typDefinicji == u"E" ||
                                                                             m_typDefinicji == u"M");
        const TKvnProgram& program = TKvnSystemData::Program();
        wynik = false;
        if (ARok >= program.ProcessedYear() && m_jestPlanKont) {
            const QString planKont =
                NazwaZasobuOkresu(QStringLiteral("PLANKONT"), m_podmiot, 0, ARok) + QStringLiteral("=0");
            const QString rejestr = NazwaZasobu + u'.' + QString::number(ARok) + QStringLiteral("=1");
            const QStringList stare = ZarezerwowaneZasoby();
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            wynik = db.ResourceAssign(db.UserKey(), db.ConnectionId(), QStringList{planKont, rejestr},
                                      !stare.isEmpty(), true, TypZasobu, m_objFinanse->Zaklad(),
                                      stare.join(u';'));
            if (wynik) {
                m_rokZasobow = ARok;
                m_zasobPlanKont = planKont;
                m_zasobRejestru = rejestr;
            }
        }
        if (!wynik)
            ZwolnienieZasobow();
    }
    m_tylkoDoOdczytu = !wynik;
    OpisStatusu();
    return wynik;
}

void TfrmDefinicjeDokKsiegowychTemplate::ZwolnienieZasobow() {
    const QStringList zasoby = ZarezerwowaneZasoby();
    if (zasoby.isEmpty())
        return;
    m_zasobPlanKont.clear();
    m_zasobRejestru.clear();
    m_rokZasobow = 0;
    m_tylkoDoOdczytu = true;
    if (TdmDataBase* db = TdmDataBase::Global())
        db->ResourceRelease(db->UserKey(), db->ConnectionId(), zasoby, true, QStringLiteral("G"),
                            m_objFinanse ? m_objFinanse->Zaklad() : 0);
}

void TfrmDefinicjeDokKsiegowychTemplate::OpisStatusu() {
    StatusPanel->setText(m_tylkoDoOdczytu
                             ? QStringLiteral("Tylko do odczytu") +
                                   (m_jestPlanKont ? QString() : QStringLiteral(" (brak planu kont)"))
                             : QStringLiteral("Do odczytu i zapisu"));
}

void TfrmDefinicjeDokKsiegowychTemplate::PrzeladujSlownikKwoty() {
    const QStringList kwoty = Linie(m_definicje->SlownikKwoty());
    Kwota->SetLocalDictionary(kwoty);
    Kwota->Init = kwoty.value(0).section(u'=', 0, 0);
}

void TfrmDefinicjeDokKsiegowychTemplate::ZnakZmieniony(bool zaznaczony) {
    TKvnMemoRecordDataSet& memo = m_definicje->PozDefinicjiDokKsiegowychMemo;
    if (!memo.Active())
        return;
    DoEdycji(memo);
    memo.FieldByName(QStringLiteral("Znak"))
        .SetAsString(zaznaczony ? QStringLiteral("-") : QStringLiteral(" "));
}

namespace {

// The line in edit, for a pick that writes into it.
KvnDataSet& PozycjaDoEdycji(TdmDefinicjeDokKsiegowych& dm) {
    KvnDataSet& d = *dm.PozDefinicjiDokKsiegowych();
    if (!MaWiersz(&d))
        throw EKvnError(QStringLiteral("Brak pozycji dekretacji"));
    if (!Edytowany(d))
        d.Edit();
    return d;
}

} // namespace

void TfrmDefinicjeDokKsiegowychTemplate::WybierzKonto() {
    if (!m_dane)
        throw EKvnError(QStringLiteral("Brak planu kont roku %1").arg(m_rok));
    Konto->setFocus();
    if (!m_objFinanse->WyborKonta(*m_dane, {QString()}))
        return;
    KvnDataSet& d = PozycjaDoEdycji(*m_definicje);
    d.FieldByName(QStringLiteral("DOTYCZY")).Clear();
    d.FieldByName(QStringLiteral("TYPDOTYCZY")).Clear();
    d.FieldByName(QStringLiteral("KLUCZE")).SetAsString(m_dane->KluczeKonta);
    d.FieldByName(QStringLiteral("TYPDOTYCZY")).SetAsString(m_dane->TypObiektu);
    d.FieldByName(QStringLiteral("DOTYCZY")).SetAsInteger(m_dane->DotyczyObiektu);
    KvnTestForm();
}

void TfrmDefinicjeDokKsiegowychTemplate::WyczyscKonto() {
    PozycjaDoEdycji(*m_definicje).FieldByName(QStringLiteral("KLUCZE")).Clear();
    KvnTestForm();
}

void TfrmDefinicjeDokKsiegowychTemplate::WybierzDotyczy() {
    const QString rodzaj = Tekst(*m_definicje->PozDefinicjiDokKsiegowych(), "TYPDOTYCZY");
    TobjFinanse& f = *m_objFinanse;
    SeekResultKey = 0;
    bool ok = false;
    if (rodzaj == u"K")
        ok = OpenForm(f.skFirmy, {.Modal = true});
    else if (rodzaj == u"C")
        ok = OpenForm(f.skPacjenci, {.Modal = true});
    else if (rodzaj == u"P")
        ok = OpenForm(f.skOsoby, {.Modal = true});
    else if (rodzaj == u"M")
        // Only the units of the finance object's entity.
        ok = OpenForm(f.skZaklady, {.Args = {QChar(), false, f.Podmiot(), false}, .Modal = true});
    if (!ok || SeekResultKey <= 0)
        return;
    PozycjaDoEdycji(*m_definicje).FieldByName(QStringLiteral("DOTYCZY")).SetAsInteger(SeekResultKey);
    KvnTestForm();
}

void TfrmDefinicjeDokKsiegowychTemplate::WyczyscDotyczy() {
    PozycjaDoEdycji(*m_definicje).FieldByName(QStringLiteral("DOTYCZY")).Clear();
    KvnTestForm();
}
