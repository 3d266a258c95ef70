#include "prescriptions/window/fRecepty.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnSekrety.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "orders/prescriptions/dRecepty.h"
#include "p1/P1PodgladDokumentu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/eprescription/dE_recepta.h"
#include "prescriptions/medicines/gPHI_OpisProduktu.h"
#include "prescriptions/medicines/sBazaLekow.h"
#include "prescriptions/medicines/sMZRefundacja.h"
#include "prescriptions/medicines/sPharmindex.h"
#include "prescriptions/medicines/sProduktyLecznicze.h"
#include "prescriptions/printout/pRecepty.h"
#include "prescriptions/window/dReceptyOkna.h"
#include "prescriptions/window/gReceptury.h"
#include "registers/visit/oDaneWizyty.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/actions/KvnPozycjaMenu.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnDate.h"
#include "ui/controls/KvnRadioGroup.h"
#include "ui/dbcontrols/KvnDBButtonedEdit.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/KvnRodzajJednostki.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kSystem = QStringLiteral("[SYSTEM]\nWIZYTADOSTEPNA\n");
const QString kForm = QStringLiteral("[FORM]\n");
// Every action waits while the e-prescription module works.
const QString kWolne = QStringLiteral("!WCZASIEOPERACJI\n");

KvnField& Pole(const KvnDataSet& d, const char* pole) {
    return d.FieldByName(QString::fromLatin1(pole));
}

// The period of the filter misses the day of the stay or visit (or runs backwards).
bool OkresBezDnia(const QDate& od, const QDate& doDnia, const QDate& dzien) {
    return od > dzien || doDnia < dzien || od > doDnia;
}

} // namespace

TfrmRecepty::TfrmRecepty(QWidget* parent)
    : TkvnEditForm(parent), FdmE_recepta(std::make_unique<TdmE_recepta>()),
      FPodglad(std::make_unique<TP1PodgladDokumentu>()) {
    setWindowTitle(QStringLiteral("Recepty"));
    resize(1000, 700);
    srcPacjenci = new KvnDataSource(this);
    srcNaglowek = new KvnDataSource(this);
    srcRecepty = new KvnDataSource(this);
    ActionList()->Params = TKvnParamList(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=GABINETY\nPRAWO=RECEPTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    if (TKvnProgram* program = TKvnProgram::Current()) {
        const QString domyslne = QStringLiteral("Domyslne"), powiadomienia = QStringLiteral("Powiadomienia");
        FTypBazyLekow = program->Variables.ReadAsInteger(domyslne, QStringLiteral("TypBazyLekow"), 0);
        const auto tekst = [&](const char* klucz) {
            return program->Variables.ReadAsString(powiadomienia, QString::fromLatin1(klucz));
        };
        FPowMailHost = tekst("PowMailHost");
        FPowMailAdres = tekst("PowMailAdres");
        FPowMailHaslo = KvnSekrety::OdczytajZapisane(tekst("PowMailHaslo"));
        FPowMailPort = program->Variables.ReadAsInteger(powiadomienia, QStringLiteral("PowMailPort"), 0);
        FPowSMSDostawca = tekst("PowSMSDostawca");
        FPowSMSServiceID = tekst("PowSMSServiceID");
        FPowSMSSSL = program->Variables.ReadAsBoolean(powiadomienia, QStringLiteral("PowSMSSSL"), false);
        FPowSMSNazwa = tekst("PowSMSNazwa");
        FPowSMSUser = tekst("PowSMSUser");
        FPowSMSHaslo = KvnSekrety::OdczytajZapisane(tekst("PowSMSHaslo"));
    }
    FDostepnySMS = !FPowSMSDostawca.trimmed().isEmpty();
    FDostepnyMail = !FPowMailHost.trimmed().isEmpty() && !FPowMailAdres.trimmed().isEmpty();
    BudujOkno();
    BudujAkcje();
    BudujAkcjeP1();
    BudujAkcjeKopii();
    BudujMenu();
}

TfrmRecepty::~TfrmRecepty() {
    // The look-ups read this window's positions; the browser view's files go with the window.
    for (QWidget* w : {static_cast<QWidget*>(skProdukty.data()), static_cast<QWidget*>(skBazaLekow.data()),
                       static_cast<QWidget*>(skMZRefundacja.data()),
                       static_cast<QWidget*>(skPharmindex.data()), static_cast<QWidget*>(skProdLecz.data())})
        delete w;
    FPodglad->Usun();
    if (!Installed() || !FOpenDataObject)
        return;
    // Unregistering leaves the context's values at zero: the filter is written back after it.
    TKvnOpenDataObject& o = *FOpenDataObject;
    const int warunki = WarunkiRecept->ItemIndex();
    const bool tylko = TylkoBiezacyZaklad->isChecked();
    const QDateTime od(Rec_dt_od->date(), QTime(0, 0)), doDnia(Rec_dt_do->date(), QTime(0, 0));
    WarunkiRecept->UnRegisterOpenDataObject(QStringLiteral("OpisWarunkowReceptPacjenta"), &o);
    TylkoBiezacyZaklad->UnRegisterOpenDataObject(QStringLiteral("TylkoReceptyBiezacegoZakladu"), &o);
    Rec_dt_od->UnRegisterOpenDataObject(QStringLiteral("DataOdReceptPacjenta"), &o);
    Rec_dt_do->UnRegisterOpenDataObject(QStringLiteral("DataDoReceptPacjenta"), &o);
    o.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(warunki);
    o.FieldByName(QStringLiteral("TylkoReceptyBiezacegoZakladu"))->SetAsBoolean(tylko);
    o.FieldByName(QStringLiteral("DataOdReceptPacjenta"))->SetAsDateTime(od);
    o.FieldByName(QStringLiteral("DataDoReceptPacjenta"))->SetAsDateTime(doDnia);
}

QString TfrmRecepty::FolderPodgladu() const {
    return FPodglad->Folder();
}

// --- Layout ----------------------------------------------------------------------------------

void TfrmRecepty::BudujOkno() {
    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);

    auto* gora = new QHBoxLayout;
    lPacjent = new QLabel(panel);
    lPacjent->setObjectName(QStringLiteral("lPacjent"));
    lPacjent->setStyleSheet(QStringLiteral("color: navy; font-size: 15px;"));
    lOpisCwu = new QLabel(panel);
    lOpisCwu->setObjectName(QStringLiteral("lOpisCwu"));
    lOpisCwu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    gora->addWidget(lPacjent, 1);
    gora->addWidget(lOpisCwu, 1);
    uklad->addLayout(gora);

    auto* filtr = new QHBoxLayout;
    WarunkiRecept = new TKvnRadioGroup(QStringLiteral("Recepty"), panel);
    WarunkiRecept->setObjectName(QStringLiteral("WarunkiRecept"));
    WarunkiRecept->SetColumns(3);
    WarunkiRecept->SetLocalDictionary(
        {QStringLiteral("0=Bieżące"), QStringLiteral("1=Wszystko"), QStringLiteral("2=Za okres")});
    filtr->addWidget(WarunkiRecept);
    auto* lOd = new QLabel(QStringLiteral("Od"), panel);
    Rec_dt_od = new TKvnDate(panel);
    Rec_dt_od->setObjectName(QStringLiteral("Rec_dt_od"));
    auto* lDo = new QLabel(QStringLiteral("Do"), panel);
    Rec_dt_do = new TKvnDate(panel);
    Rec_dt_do->setObjectName(QStringLiteral("Rec_dt_do"));
    m_okres = {lOd, Rec_dt_od, lDo, Rec_dt_do};
    for (QWidget* w : m_okres)
        filtr->addWidget(w);
    TylkoBiezacyZaklad = new TKvnCheckBox(QStringLiteral("Tylko z bieżącej jednostki"), panel);
    TylkoBiezacyZaklad->setObjectName(QStringLiteral("TylkoBiezacyZaklad"));
    filtr->addWidget(TylkoBiezacyZaklad);
    filtr->addStretch(1);
    uklad->addLayout(filtr);
    WarunkiRecept->OnClick = [this](QWidget*) { WarunkiReceptClick(); };
    for (TKvnDate* d : {Rec_dt_od, Rec_dt_do})
        d->OnChange = [this](QWidget*) { WarunkiReceptClick(); };
    TylkoBiezacyZaklad->OnClick = [this](QWidget*) { WarunkiReceptClick(); };

    auto* podzial = new QSplitter(Qt::Horizontal, panel);
    WykazRecept = new TKvnDBGrid(podzial);
    WykazRecept->setObjectName(QStringLiteral("WykazRecept"));
    WykazRecept->SetDataSource(srcNaglowek);
    WykazRecept->SetReadOnly(true);
    WykazRecept->setSelectionBehavior(QAbstractItemView::SelectRows);
    const std::pair<const char*, const char*> naglowki[] = {
        {"OpisAnulowania1", " "},    {"DATAWYSTAWIENIA", "Data"},   {"LP", "Lp"},      {"Choroba", "Ch.zas"},
        {"OsobyNazwImie", "Lekarz"}, {"NazwaZakladu", "Jednostka"}, {"NUMER", "Numer"}};
    for (const auto& [pole, tytul] : naglowki)
        WykazRecept->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    auto* prawa = new QWidget(podzial);
    auto* p = new QVBoxLayout(prawa);
    p->setContentsMargins(0, 0, 0, 0);
    pcNaglowek = new QTabWidget(prawa);
    pcNaglowek->setObjectName(QStringLiteral("pcNaglowek"));
    pcNaglowek->addTab(BudujNaglowek(pcNaglowek), QStringLiteral("Nagłówek recepty"));
    // A page of its own only while the header holds P1's remarks; off its tab it stays hidden, or
    // it would lie over the header's labels.
    NUwagi = new QWidget(pcNaglowek);
    NUwagi->hide();
    auto* u = new QVBoxLayout(NUwagi);
    auto* uwagi = new TKvnDBMemo(NUwagi);
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcNaglowek);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    uwagi->SetReadOnly(true);
    u->addWidget(uwagi);
    p->addWidget(pcNaglowek);
    WykazPozycji = new TKvnDBGrid(prawa);
    WykazPozycji->setObjectName(QStringLiteral("WykazPozycji"));
    WykazPozycji->SetDataSource(srcRecepty);
    WykazPozycji->SetReadOnly(true);
    WykazPozycji->setSelectionBehavior(QAbstractItemView::SelectRows);
    WykazPozycji->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const std::pair<const char*, const char*> pozycje[] = {
        {"OpisAnulowania1", " "}, {"DATAWYSTAWIENIA", "Data"},
        {"OpisLp", "Lp"},         {"NAZWAIOPIS", "Produkt"},
        {"ILOSC", "Ilość"},       {"JM", "JM"},
        {"ODPLATNOSC", "Odpł."},  {"NZ", "NZ"},
        {"Senior", " "},          {"KOD_KRESKOWY", "Kod kreskowy"}};
    for (const auto& [pole, tytul] : pozycje)
        WykazPozycji->AddColumn(QString::fromLatin1(pole), QString::fromUtf8(tytul));
    p->addWidget(WykazPozycji, 1);
    p->addWidget(BudujPozycje(prawa));
    podzial->addWidget(WykazRecept);
    podzial->addWidget(prawa);
    // The prescriptions' list keeps a third of the width: at its minimum it showed a sliver of
    // its first column.
    podzial->setStretchFactor(0, 1);
    podzial->setStretchFactor(1, 2);
    uklad->addWidget(podzial, 1);

    // The grids lead the synchronisation: the positions follow the header, or the other way.
    connect(WykazRecept, &TKvnDBGrid::clicked, this, [this] {
        if (FdmRecepty)
            FdmRecepty->Synchronizuj(QStringLiteral("N"));
    });
    connect(WykazPozycji, &TKvnDBGrid::clicked, this, [this] {
        if (FdmRecepty)
            FdmRecepty->Synchronizuj(QStringLiteral("P"));
    });
    // A column title opens the column's dialog.
    for (TKvnDBGrid* g : {WykazRecept, WykazPozycji})
        g->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
            RunReported([&] { GridColumnDialog(grid, column); });
        };
    connect(WykazPozycji, &TKvnDBGrid::doubleClicked, this, [this] {
        if (actOpisPharmindex->isEnabled())
            actOpisPharmindex->trigger();
    });
    for (TKvnControl* c : m_naglowek + m_pozycja)
        c->SetReadOnly(true);
}

QWidget* TfrmRecepty::BudujNaglowek(QWidget* parent) {
    auto* strona = new QWidget(parent);
    auto* g = new QGridLayout(strona);
    int wiersz = 0;
    const auto etykieta = [&](const QString& text, int kolumna) {
        g->addWidget(new QLabel(text, strona), wiersz, kolumna);
    };
    const auto edycja = [&](const char* pole, int kolumna, bool doOdczytu) {
        auto* e = new TKvnDBEdit(strona);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcNaglowek);
        e->SetDataField(QString::fromLatin1(pole));
        if (doOdczytu)
            e->SetReadOnly(true);
        else
            m_naglowek << e;
        g->addWidget(e, wiersz, kolumna);
        return e;
    };
    const auto lista = [&](const char* pole, int kolumna, const QString& slownik,
                           const QStringList& lokalny) {
        auto* c = new TKvnDBComboBox(strona);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        if (lokalny.isEmpty())
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(lokalny);
        c->SetDataSource(srcNaglowek);
        c->SetDataField(QString::fromLatin1(pole));
        m_naglowek << c;
        g->addWidget(c, wiersz, kolumna);
        return c;
    };
    etykieta(QStringLiteral("Typ"), 0);
    edycja("OpisTypu", 1, true);
    etykieta(QStringLiteral("Numer"), 2);
    Numer = new TKvnDBButtonedEdit(strona);
    Numer->setObjectName(QStringLiteral("Numer"));
    Numer->SetDataSource(srcNaglowek);
    Numer->SetDataField(QStringLiteral("NUMER"));
    Numer->SetReadOnly(true);
    connect(Numer->LeftButton(), &QAction::triggered, this,
            [this] { RunReported([this] { PobierzNumer(); }); });
    connect(Numer->RightButton(), &QAction::triggered, this,
            [this] { RunReported([this] { UsunNumer(); }); });
    g->addWidget(Numer, wiersz++, 3);
    etykieta(QStringLiteral("Data wyst."), 0);
    edycja("DATAWYSTAWIENIA", 1, false);
    etykieta(QStringLiteral("Uprawnienia"), 2);
    lista("UPRAWNIENIA", 3, QStringLiteral("UprawnieniaRecept"), {});
    ++wiersz;
    etykieta(QStringLiteral("NFZ/płatnik"), 0);
    lista("KASACHORYCH", 1, {}, {QStringLiteral("X=Pełnopłatne")})
        ->setObjectName(QStringLiteral("KasaChorych"));
    etykieta(QStringLiteral("Data real."), 2);
    DataRealizacji = edycja("DATAREALIZACJI", 3, false);
    m_naglowek.removeOne(DataRealizacji);
    ++wiersz;
    etykieta(QStringLiteral("Cito"), 0);
    lista("CITO", 1, QStringLiteral("CitoRecepty"), {});
    auto* koordynacja = new TKvnDBComboBox(strona);
    koordynacja->setObjectName(QStringLiteral("cbKOORDYNACJA"));
    koordynacja->SetLocalDictionary({QStringLiteral("P=Pesel"), QStringLiteral("1=Dowód"),
                                     QStringLiteral("2=Paszport"), QStringLiteral("3=Nr id.koord."),
                                     QStringLiteral("4=Inne")});
    koordynacja->SetDataSource(srcNaglowek);
    koordynacja->SetDataField(QStringLiteral("KOORDYNACJA"));
    koordynacja->SetReadOnly(true);
    g->addWidget(koordynacja, wiersz, 2);
    edycja("DOKUMENT", 3, true);
    ++wiersz;
    etykieta(QStringLiteral("PIN"), 0);
    edycja("P1_PIN", 1, true)->setStyleSheet(QStringLiteral("font-weight: bold;"));
    etykieta(QStringLiteral("Lekarz"), 2);
    edycja("OsobyNazwImie", 3, true);
    ++wiersz;
    etykieta(QStringLiteral("Ch.zas"), 0);
    edycja("Choroba", 1, true);
    edycja("OpisWydrukowania", 2, true);
    edycja("OpisP1", 3, true);
    return strona;
}

QWidget* TfrmRecepty::BudujPozycje(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("sbxPozycja"));
    auto* g = new QGridLayout(box);
    int wiersz = 0;
    const auto etykieta = [&](const QString& text, int kolumna) {
        g->addWidget(new QLabel(text, box), wiersz, kolumna);
    };
    const auto edycja = [&](const char* pole, int kolumna, bool doOdczytu = false) {
        auto* e = new TKvnDBEdit(box);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(srcRecepty);
        e->SetDataField(QString::fromLatin1(pole));
        if (doOdczytu)
            e->SetReadOnly(true);
        else
            m_pozycja << e;
        g->addWidget(e, wiersz, kolumna);
        return e;
    };
    const auto lista = [&](const char* pole, int kolumna, const QString& slownik,
                           const QStringList& lokalny = {}) {
        auto* c = new TKvnDBComboBox(box);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        if (lokalny.isEmpty())
            c->SetDictionary(slownik);
        else
            c->SetLocalDictionary(lokalny);
        c->SetDataSource(srcRecepty);
        c->SetDataField(QString::fromLatin1(pole));
        m_pozycja << c;
        g->addWidget(c, wiersz, kolumna);
        return c;
    };
    const auto znacznik = [&](const char* pole, const QString& tytul, const char* tak, const char* nie,
                              int kolumna) {
        auto* c = new TKvnDBCheckBox(tytul, box);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(pole));
        c->ValueChecked = QString::fromLatin1(tak);
        c->ValueUnchecked = QString::fromLatin1(nie);
        c->SetDataSource(srcRecepty);
        c->SetDataField(QString::fromLatin1(pole));
        m_pozycja << c;
        g->addWidget(c, wiersz, kolumna);
        return c;
    };
    etykieta(QStringLiteral("Produkt"), 0);
    Produkt = new TKvnDBButtonedEdit(box);
    Produkt->setObjectName(QStringLiteral("Produkt"));
    // A drug may be typed by hand: the text is the position's name, not a key's description.
    Produkt->KvnButtonedEditMode = kvnBEdStringEdit;
    Produkt->SetDataSource(srcRecepty);
    Produkt->SetDataField(QStringLiteral("NAZWAIOPIS"));
    Produkt->RightButton()->setVisible(false);
    m_pozycja << Produkt;
    g->addWidget(Produkt, wiersz++, 1, 1, 5);
    etykieta(QStringLiteral("Ilość"), 0);
    edycja("ILOSC", 1);
    lista("JM", 2, QStringLiteral("JednostkiMiaryLekow"));
    etykieta(QStringLiteral("Psychotropy"), 3);
    edycja("OPIS_PSYCHO", 4, true);
    ++wiersz;
    edycja("OpisReceptury", 1, true);
    ++wiersz;
    etykieta(QStringLiteral("Dawkowanie"), 0);
    auto* dawkowanie = new TKvnDBMemo(box);
    dawkowanie->setObjectName(QStringLiteral("mDAWKOWANIE"));
    dawkowanie->SetDataSource(srcRecepty);
    dawkowanie->SetDataField(QStringLiteral("DAWKOWANIE"));
    dawkowanie->setMaximumHeight(60);
    m_pozycja << dawkowanie;
    g->addWidget(dawkowanie, wiersz++, 1, 1, 5);
    etykieta(QStringLiteral("Odpłatność"), 0);
    lista("ODPLATNOSC", 1, QStringLiteral("OdplatnoscRecepty"));
    etykieta(QStringLiteral("Nie zamieniać"), 2);
    lista("NZ", 3, QStringLiteral("NZRecepty"));
    ++wiersz;
    DlaSeniora = znacznik("Senior", QStringLiteral("Dla seniora"), "S", "", 1);
    znacznik("Ciaza", QStringLiteral("Kobieta w ciąży"), "C", "", 2);
    znacznik("R365", QStringLiteral("Realizacja do 365 dni"), "T", "N", 3);
    ++wiersz;
    etykieta(QStringLiteral("Substancji czynnej"), 0);
    edycja("SUBST_CZ_ILOSC", 1);
    lista("SUBST_CZ_JEDN", 2, {}, {QStringLiteral("mg=mg"), QStringLiteral("ml=ml"), QStringLiteral("g=g")});
    edycja("OpisStatusu", 3, true);
    return box;
}

// --- Actions ----------------------------------------------------------------------------------

TKontekstRecept TKontekstRecept::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    TKontekstRecept k;
    const QString znak = AArgs.ArgsAsChar(0);
    k.RodzajJednostki = znak.isEmpty() ? AArgs.ArgsAsString(0) : znak;
    k.Zaklad = AArgs.ArgsAsInteger(1);
    k.NazwaZakladu = AArgs.ArgsAsString(2);
    k.Wizyta = dynamic_cast<TKvnOpenDataObject*>(AParam);
    if (k.Wizyta)
        k.Recepty = k.Wizyta->GetKvnObject<TdmRecepty>(QStringLiteral("dmRecepty"));
    return k;
}

QString TfrmRecepty::RodzajJednostki() const {
    return Kontekst<TKontekstRecept>().RodzajJednostki.left(1).toUpper();
}

QString TfrmRecepty::ZCzekaniem(const QString& AStany) {
    QString stany = AStany;
    const qsizetype forma = stany.indexOf(kForm);
    if (forma < 0)
        return kForm + kWolne + stany;
    return stany.insert(forma + kForm.size(), kWolne);
}

void TfrmRecepty::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, ZCzekaniem(states));
    };
    const auto przelacznik = [list](const QString& states) {
        auto* a = new TKvnCustomAction(list);
        a->SetActionStates(ZCzekaniem(states));
        a->setEnabled(false);
        return a;
    };
    actKoniec->SetActionStates(kForm + QStringLiteral("!EDIT\n") + kWolne);
    const QString nowa = kSystem + kForm + QStringLiteral("!EDIT\n!ANULOWANAWIZYTA\n") + kWolne +
                         QStringLiteral("[USER]\nNEW\n");
    actNowaRecepta = NowaAkcja<TKvnDBAction>(list, QStringLiteral("Nowa Rp"), nowa);
    actNowaRpw = NowaAkcja<TKvnDBAction>(list, QStringLiteral("Nowa Rpw"), nowa);
    for (auto [db, typ] :
         {std::pair{actNowaRecepta, QStringLiteral("8")}, std::pair{actNowaRpw, QStringLiteral("9")}}) {
        db->InsideTransaction = [this, typ](QObject*) { NowaRecepta(typ); };
        db->AfterCommit = [this](QObject*) {
            FdmRecepty->ReceptyAppend();
            QCoreApplication::processEvents();
            if (Produkt->isEnabled() && Produkt->isVisible())
                Produkt->setFocus();
        };
    }
    actReceptaZeZlecen = NowaAkcja<TKvnAction>(list, QStringLiteral("Recepta ze zleceń lekarskich"), nowa);
    actReceptaZeZlecen->setVisible(false);
    actReceptaZeZlecen->AlterVisible = false;

    // The register sets take their conditions as UTF-8 texts; these live through the sets' making.
    const QByteArray zapisNaglowka =
        ZCzekaniem(kForm + QStringLiteral("NAGLOWEKEDIT\n!POZYCJAEDIT\n[USER]\nEDIT\n")).toUtf8();
    const QByteArray anulowanieNaglowka =
        ZCzekaniem(kForm + QStringLiteral("NAGLOWEKEDIT\n!POZYCJAEDIT\n")).toUtf8();
    const QByteArray usuniecieNaglowka =
        ZCzekaniem(kSystem + kForm +
                   QStringLiteral("!EDIT\nBIEZACARECEPTA\n!WYDRUKOWANA\n!SADANERECEPTY\n"
                                  "!ANULOWANAWIZYTA\n!WYSLANADOP1\n[USER]\nNEW\n"))
            .toUtf8();
    m_komendyNaglowka = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{.Save = [this] { FdmRecepty->NaglowekZapisz(); },
                                        .Cancel = [this] { FdmRecepty->NaglowekAnuluj(); },
                                        .CancelEndsModal = [] { return false; },
                                        .BeforeDelete = [this] { OdznaczPozycje(); },
                                        .Delete = [this] { FdmRecepty->NaglowekUsun(); }},
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć receptę ?",
                                     .Commands = {{{.Built = false},
                                                   {.Built = false},
                                                   {"Zapisz", zapisNaglowka.constData()},
                                                   {"Anuluj", anulowanieNaglowka.constData()},
                                                   {.States = usuniecieNaglowka.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actZapiszRecepte = m_komendyNaglowka->Save;
    actAnulujRecepte = m_komendyNaglowka->Cancel;
    actUsunRecepte = m_komendyNaglowka->Delete;

    const QString pozycja =
        QStringLiteral("!EDIT\nBIEZACARECEPTA\n!WYDRUKOWANA\n!ANULOWANA\n!ANULOWANAWIZYTA\n");
    const QByteArray nowaPozycja =
        ZCzekaniem(kSystem + kForm + pozycja + QStringLiteral("!WYSLANADOP1\n[USER]\nNEW\n")).toUtf8();
    const QByteArray zapisPozycji =
        ZCzekaniem(kForm + QStringLiteral("POZYCJAEDIT\n[USER]\nEDIT\n")).toUtf8();
    const QByteArray anulowaniePozycji = ZCzekaniem(kForm + QStringLiteral("POZYCJAEDIT\n")).toUtf8();
    const QByteArray usunieciePozycji =
        ZCzekaniem(kSystem + kForm + pozycja + QStringLiteral("SADANERECEPTY\n!WYSLANADOP1\n[USER]\nNEW\n"))
            .toUtf8();
    m_komendyPozycji = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{.New = [this] { NowaPozycja(); },
                                        .Save =
                                            [this] {
                                                if (Edytowany(*FdmRecepty->NaglowekRecepty()))
                                                    FdmRecepty->NaglowekZapisz();
                                                FdmRecepty->ReceptyZapisz();
                                            },
                                        .AfterSave = [this] { FdmRecepty->NaglowekRecepty()->Refresh(); },
                                        .Cancel =
                                            [this] {
                                                FdmRecepty->NaglowekAnuluj();
                                                FdmRecepty->ReceptyAnuluj();
                                            },
                                        .CancelEndsModal = [] { return false; },
                                        .BeforeDelete = [this] { OdznaczPozycje(); },
                                        .Delete = [this] { FdmRecepty->ReceptyUsun(); }},
        TKvnRegisterActions::Options{.NewCaption = "Nowa",
                                     .DeleteQuestion = "Czy usunąć pozycję recepty ?",
                                     .Commands = {{{.States = nowaPozycja.constData()},
                                                   {.Built = false},
                                                   {"Zapisz", zapisPozycji.constData()},
                                                   {.States = anulowaniePozycji.constData()},
                                                   {.States = usunieciePozycji.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actNowaPozycja = m_komendyPozycji->New;
    actZapiszPozycje = m_komendyPozycji->Save;
    actAnulujPozycje = m_komendyPozycji->Cancel;
    actUsunPozycje = m_komendyPozycji->Delete;
    actDrukuj =
        akcja(QStringLiteral("Drukuj"), kForm + QStringLiteral("!EDIT\nBIEZACARECEPTA\nSADANERECEPTY\n"));
    actDrukuj->OnExecute = [this](QObject*) { Drukuj(); };
    actOdznaczPozycje =
        akcja(QStringLiteral("Usuń zaznaczenie"), kForm + QStringLiteral("ZAZNACZONOPOZYCJE\n"));
    actOdznaczPozycje->OnExecute = [this](QObject*) { OdznaczPozycje(); };

    actGridEnabled = przelacznik(kForm + QStringLiteral("!EDIT\n"));
    const QString edytowalna =
        QStringLiteral("BIEZACARECEPTA\n!WYDRUKOWANA\n!ANULOWANA\n!ANULOWANAWIZYTA\n!WYSLANADOP1\n");
    actNaglowekEditable = przelacznik(kSystem + kForm + edytowalna + QStringLiteral("[USER]\nEDIT\n"));
    actPozycjaEditable =
        przelacznik(kSystem + kForm + edytowalna + QStringLiteral("SADANERECEPTY\n[USER]\nEDIT\n"));
    actDataRealizacji =
        przelacznik(kSystem + kForm + edytowalna + QStringLiteral("!POZYCJAEDIT\n!RPW\n[USER]\nEDIT\n"));
    connect(actGridEnabled, &QAction::changed, this, [this] {
        for (TKvnDBGrid* g : {WykazRecept, WykazPozycji})
            g->setEnabled(actGridEnabled->isEnabled());
    });
    const auto przelacz = [this](TKvnCustomAction* a, const QList<TKvnControl*>& kontrolki) {
        connect(a, &QAction::changed, this, [a, kontrolki] {
            for (TKvnControl* c : kontrolki)
                c->SetReadOnly(!a->isEnabled());
        });
    };
    przelacz(actNaglowekEditable, m_naglowek);
    przelacz(actPozycjaEditable, m_pozycja);
    przelacz(actDataRealizacji, {DataRealizacji});

    // The medicine sources: the look-up alone, or a new position first.
    const std::pair<TKvnAction**, const char*> zrodla[] = {
        {&actZReceptariusza, "Z receptariusza"},
        {&actZBazyLekow, "Z bazy leków BAZYL"},
        {&actMZRefundacja, "Z wykazu leków refundowanych MZ"},
        {&actPharmindex, "Z bazy Pharmindex"},
        {&actProdLecz, "Z bazy produktów leczniczych CSIOZ"}};
    TKvnAction** nowe[] = {&actNZReceptariusza, &actNZBazyLekow, &actNMZRefundacja, &actNPharmindex,
                           &actNProdLecz};
    const QString nowaZeZrodla = kSystem + kForm + pozycja + QStringLiteral("[USER]\nNEW\n");
    for (int i = 0; i < 5; ++i) {
        *zrodla[i].first = akcja(QString::fromUtf8(zrodla[i].second), {});
        (*zrodla[i].first)->OnExecute = [this, i](QObject*) { WybierzZrodlo(i, false); };
        *nowe[i] = akcja(QString::fromUtf8(zrodla[i].second), nowaZeZrodla);
        (*nowe[i])->OnExecute = [this, i](QObject*) { WybierzZrodlo(i, true); };
    }
    actNReceptura = akcja(QStringLiteral("Receptura"), nowaZeZrodla);
    actNReceptura->OnExecute = [this](QObject*) { Receptura(true); };
    actReceptura = akcja(QStringLiteral("Receptura"), kForm + QStringLiteral("RECEPTURA\n"));
    actReceptura->OnExecute = [this](QObject*) { Receptura(false); };
    actOpisPharmindex = akcja(QStringLiteral("Opis produktu z bazy Pharmindex"),
                              kForm + QStringLiteral("!EDIT\nPHARMINDEX\n"));
    actOpisPharmindex->OnExecute = [this](QObject*) {
        PokazOpisProduktuPharmindex(TekstZWiersza(FdmRecepty->Recepty(), "KOD"));
    };

    auto* menuProduktu = new QMenu(Produkt);
    for (TKvnAction* a : {actZReceptariusza, actPharmindex, actZBazyLekow, actMZRefundacja, actProdLecz})
        menuProduktu->addAction(a);
    connect(Produkt->LeftButton(), &QAction::triggered, this,
            [this, menuProduktu] { menuProduktu->exec(Produkt->mapToGlobal(Produkt->rect().bottomLeft())); });
}

void TfrmRecepty::BudujMenu() {
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Recepty"));
    const auto pozycja = [](QMenu* m, QAction* a, const QString& tekst = {}) {
        PozycjaMenuAkcji(*m, *a, tekst.isEmpty() ? a->text() : tekst);
    };
    const auto naglowki = [&](QMenu* m) {
        pozycja(m, actNowaRecepta, QStringLiteral("Nowa recepta Rp"));
        pozycja(m, actNowaRpw, QStringLiteral("Nowa recepta Rpw"));
        pozycja(m, actReceptaZeZlecen);
        pozycja(m, actZapiszRecepte, QStringLiteral("Zapisz receptę"));
        pozycja(m, actAnulujRecepte, QStringLiteral("Anuluj zmiany recepty"));
        pozycja(m, actUsunRecepte, QStringLiteral("Usuń receptę"));
        pozycja(m, actDrukuj, QStringLiteral("Drukuj receptę"));
        m->addSeparator();
        for (TKvnAction* a : {actP1_wyslanieRecepty, actP1_OdczytPoBledzie, actP1_ponowneWyslanie,
                              actP1_odczytStatusow, actP1_RZapisz, actP1_PinDoSMS})
            pozycja(m, a);
    };
    naglowki(menu);
    pozycja(menu, actP1_Historia, QStringLiteral("Historia wystawionych recept"));
    menu->addSeparator();
    pozycja(menu, actAnulowanieRecepty);
    menu->addSeparator();
    pozycja(menu, actNowaPozycja, QStringLiteral("Nowa pozycja recepty"));
    pozycja(menu, actZapiszPozycje, QStringLiteral("Zapisz pozycję recepty"));
    pozycja(menu, actAnulujPozycje, QStringLiteral("Anuluj zmiany pozycji"));
    pozycja(menu, actUsunPozycje, QStringLiteral("Usuń pozycję recepty"));

    auto* menuNaglowkow = new QMenu(WykazRecept);
    naglowki(menuNaglowkow);
    menuNaglowkow->addSeparator();
    pozycja(menuNaglowkow, actAnulowanieRecepty);
    menuNaglowkow->addSeparator();
    for (QAction* a : std::initializer_list<QAction*>{actKopiujRecepte, actKopiujRecepte30,
                                                      actKopiujRecepte60, actKopiujPozycje, actKopiujDoNowej,
                                                      actOdznaczPozycje, actKopiujZamowienie})
        pozycja(menuNaglowkow, a);
    WykazRecept->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WykazRecept, &QWidget::customContextMenuRequested, this,
            [this, menuNaglowkow](const QPoint& at) { menuNaglowkow->exec(WykazRecept->mapToGlobal(at)); });

    auto* menuPozycji = new QMenu(WykazPozycji);
    pozycja(menuPozycji, actDrukuj, QStringLiteral("Drukuj receptę"));
    pozycja(menuPozycji, actAnulowanieRecepty);
    menuPozycji->addSeparator();
    QMenu* nowaPozycja = menuPozycji->addMenu(QStringLiteral("Nowa pozycja recepty"));
    for (TKvnAction* a :
         {actNowaPozycja, actNZReceptariusza, actNPharmindex, actNZBazyLekow, actNMZRefundacja})
        pozycja(nowaPozycja, a);
    pozycja(menuPozycji, actZapiszPozycje, QStringLiteral("Zapisz pozycję recepty"));
    pozycja(menuPozycji, actAnulujPozycje, QStringLiteral("Anuluj zmiany pozycji recepty"));
    pozycja(menuPozycji, actUsunPozycje, QStringLiteral("Usuń pozycję recepty"));
    menuPozycji->addSeparator();
    pozycja(menuPozycji, actReceptura);
    menuPozycji->addSeparator();
    for (TKvnAction* a : {actP1_PokazProg, actP1_PokazPrzegladarka, actP1_Zapisz, actP1_PinDoSMS})
        pozycja(menuPozycji, a);
    menuPozycji->addSeparator();
    pozycja(menuPozycji, actOpisPharmindex);
    menuPozycji->addSeparator();
    pozycja(menuPozycji, actKopiujDoNowej);
    pozycja(menuPozycji, actOdznaczPozycje);
    WykazPozycji->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WykazPozycji, &QWidget::customContextMenuRequested, this,
            [this, menuPozycji](const QPoint& at) { menuPozycji->exec(WykazPozycji->mapToGlobal(at)); });

    // The button panels.
    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    const auto panel = [&](const QString& tytul,
                           std::initializer_list<std::pair<TKvnCustomAction*, const char*>> akcje) {
        layout->addWidget(new QLabel(tytul, TopCategoryPanelGroup));
        for (const auto& [a, nazwa] : akcje) {
            auto* b = new TKvnBitBtn(a->text(), TopCategoryPanelGroup);
            b->setObjectName(QString::fromLatin1(nazwa));
            b->SetKvnAction(a);
            b->setVisible(a->isVisible());
            layout->addWidget(b);
        }
    };
    panel(QStringLiteral("Recepta"), {{actNowaRecepta, "btnNowaRp"},
                                      {actNowaRpw, "btnNowaRpw"},
                                      {actZapiszRecepte, "btnZapiszRecepte"},
                                      {actAnulujRecepte, "btnAnulujRecepte"},
                                      {actUsunRecepte, "btnUsunRecepte"},
                                      {actDrukuj, "btnDrukuj"}});
    panel(QStringLiteral("Pozycja recepty"), {{actNowaPozycja, "btnNowaPozycja"},
                                              {actZapiszPozycje, "btnZapiszPozycje"},
                                              {actAnulujPozycje, "btnAnulujPozycje"},
                                              {actUsunPozycje, "btnUsunPozycje"}});
    panel(QStringLiteral("e-recepta"), {{actP1_wyslanieRecepty, "btnWyslij"},
                                        {actP1_OdczytPoBledzie, "btnPoBledzie"},
                                        {actP1_ponowneWyslanie, "btnPowtorz"},
                                        {actP1_odczytStatusow, "btnStatusy"},
                                        {actP1_Historia, "btnHistoria"}});
    auto* nowaMenu = new QMenu(TopCategoryPanelGroup);
    for (TKvnAction* a : {actNowaPozycja, actNReceptura, actNZReceptariusza, actNPharmindex, actNZBazyLekow,
                          actNMZRefundacja, actNProdLecz})
        pozycja(nowaMenu, a);
    if (auto* b = TopCategoryPanelGroup->findChild<TKvnBitBtn*>(QStringLiteral("btnNowaPozycja")))
        b->setMenu(nowaMenu);
}

void TfrmRecepty::SetUserRights(const QString& AZakladka, const QString& APrawo, const QString& ARodzaj,
                                const QString& ATypDotyczy, int ADotyczy, const QString& APrefix,
                                const QString& ADomyslne) {
    PrawaRodzajuJednostki(ActionList()->Params, RodzajJednostki());
    TkvnEditForm::SetUserRights(AZakladka, APrawo, ARodzaj, ATypDotyczy, ADotyczy, APrefix, ADomyslne);
}

// --- Opening ---------------------------------------------------------------------------------

void TfrmRecepty::Install() {
    if (!Installed()) {
        SetFormState(QStringLiteral("P1"), true);
        SetFormState(QStringLiteral("DOSTEPNYSMS"), FDostepnySMS);
        const TKontekstRecept& kontekst = Kontekst<TKontekstRecept>();
        FOpenDataObject = kontekst.Wizyta;
        if (!FOpenDataObject)
            throw EKvnError(QStringLiteral("Brak danych wizyty pacjenta"));
        TKvnOpenDataObject& o = *FOpenDataObject;
        FdmRecepty = kontekst.Recepty;
        if (!FdmRecepty)
            throw EKvnError(QStringLiteral("Brak modułu recept"));
        FdmE_recepta->dmRecepty = FdmRecepty;
        if (auto* wizyta = dynamic_cast<TobjDaneWizyty*>(FOpenDataObject)) {
            FdmPacjenci = wizyta->dmPacjenci();
            FdmE_recepta->dmPacjenci = FdmPacjenci;
        }
        srcPacjenci->SetDataSet(FdmRecepty->FPacjenci);
        srcNaglowek->SetDataSet(FdmRecepty->NaglowekRecepty());
        srcRecepty->SetDataSet(FdmRecepty->Recepty());
        // Registering writes the control's value into the context: the filter is read first.
        const int warunki = Liczba(o, "WarunkiReceptPacjenta");
        const bool tylko = Logiczne(o, "TylkoReceptyBiezacegoZakladu");
        const QDate dzis = KvnClock::Instance().Now().date();
        const auto dzien = [&](const char* nazwa, const QDate& domyslny) {
            const QDateTime d = Data(o, nazwa);
            return d.isValid() && d.date() > QDate(1899, 12, 30) ? d.date() : domyslny;
        };
        const QDate od = dzien("DataOdReceptPacjenta", dzis.addDays(-180));
        const QDate doDnia = dzien("DataDoReceptPacjenta", dzis);
        WarunkiRecept->RegisterOpenDataObject(QStringLiteral("OpisWarunkowReceptPacjenta"),
                                              QStringLiteral("WarunkiReceptPacjenta"), &o);
        Rec_dt_od->RegisterOpenDataObject(QStringLiteral("DataOdReceptPacjenta"), &o);
        Rec_dt_do->RegisterOpenDataObject(QStringLiteral("DataDoReceptPacjenta"), &o);
        TylkoBiezacyZaklad->RegisterOpenDataObject(QStringLiteral("TylkoReceptyBiezacegoZakladu"), &o);
        o.FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(warunki);
        o.FieldByName(QStringLiteral("DataOdReceptPacjenta"))->SetAsDateTime(QDateTime(od, QTime(0, 0)));
        o.FieldByName(QStringLiteral("DataDoReceptPacjenta"))->SetAsDateTime(QDateTime(doDnia, QTime(0, 0)));
        o.FieldByName(QStringLiteral("TylkoReceptyBiezacegoZakladu"))->SetAsBoolean(tylko);
        // The payers: fully paid, the NFZ branches, the states of foreign insurance.
        if (auto* kasa = findChild<TKvnDBComboBox*>(QStringLiteral("KasaChorych"))) {
            QStringList platnicy{QStringLiteral("X=Pełnopłatne")};
            if (TKvnProgram* program = TKvnProgram::Current())
                for (const char* sekcja : {"OddzialyNFZ", "DokUbezp_Panstwa"})
                    if (program->Params.IsSection(QString::fromLatin1(sekcja)))
                        platnicy << program->Params.GetSection(QString::fromLatin1(sekcja));
            kasa->SetLocalDictionary(platnicy);
            kasa->setMaxVisibleItems(20);
        }
        TylkoBiezacyZaklad->setText(TylkoZBiezacejJednostki(RodzajJednostki()));
        const bool receptariusz = FTypBazyLekow < 2 || FTypBazyLekow == 3;
        const bool bazyl = FTypBazyLekow < 2;
        for (TKvnAction* a : {actZReceptariusza, actNZReceptariusza}) {
            a->setVisible(receptariusz);
            a->AlterVisible = false;
        }
        for (TKvnAction* a : {actZBazyLekow, actNZBazyLekow, actMZRefundacja, actNMZRefundacja}) {
            a->setVisible(bazyl);
            a->AlterVisible = false;
        }
    }
    TkvnEditForm::Install();
    FZaklad = Kontekst<TKontekstRecept>().Zaklad;
    FNazwaZakladu = Kontekst<TKontekstRecept>().NazwaZakladu;
    WarunkiReceptClick();
    ActionList()->UpdateFormState(true, true);
}

void TfrmRecepty::WarunkiReceptClick() {
    if (!Installed() || !FdmRecepty || !FOpenDataObject)
        return;
    OdznaczPozycje();
    FdmRecepty->ReceptyPacjentaOtworz(*FOpenDataObject, true, QStringLiteral("N"), true, false, false);
}

void TfrmRecepty::OdznaczPozycje() {
    if (WykazPozycji->selectionModel())
        WykazPozycji->selectionModel()->clearSelection();
}

// --- States ----------------------------------------------------------------------------------

void TfrmRecepty::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!Installed() || !FdmRecepty)
        return;
    const KvnDataSet* n = FdmRecepty->NaglowekRecepty();
    const KvnDataSet* r = FdmRecepty->Recepty();
    const auto* wizyta = dynamic_cast<const TobjDaneWizyty*>(FOpenDataObject);
    const TKvnProgram* program = TKvnProgram::Current();
    const auto kontekst = [&](const char* nazwa) { return Liczba(*FOpenDataObject, nazwa); };
    const bool biezaca = MaWiersz(n) && LiczbaZWiersza(n, "PACJENT") == kontekst("Pacjent") &&
                         LiczbaZWiersza(n, "POBYT") == kontekst("Pobyt") &&
                         LiczbaZWiersza(n, "ZAKLAD") == kontekst("Zaklad");
    const bool pozycje =
        MaWiersz(n) && MaWiersz(r) && LiczbaZWiersza(r, "RECEPTA") == LiczbaZWiersza(n, "KLUCZ");
    const QString wydrukowana = TekstZWiersza(n, "WYDRUKOWANA");
    const bool wyslano = MaWiersz(n) && !Pole(*n, "P1_WYSLANO").IsNull() &&
                         Pole(*n, "P1_WYSLANO").AsDateTime() > QDateTime(QDate(1899, 12, 30), QTime());
    const bool klucz = !TekstZWiersza(n, "P1_KLUCZ").isEmpty(),
               zadanie = !TekstZWiersza(n, "P1_ID_ZADANIA").isEmpty();
    const bool naglowekEdit = n->Active() && Edytowany(*n);
    const bool pozycjaEdit = r->Active() && Edytowany(*r);
    const int zaznaczone =
        WykazPozycji->selectionModel() ? int(WykazPozycji->selectionModel()->selectedRows().size()) : 0;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    // A patient's order comes through the context from outside; it is read again every time.
    FZamowienieRecepty = FOpenDataObject->FieldByName(QStringLiteral("Recepta_pozycje"))->AsString();
    FPacjentZamowienia = Liczba(*FOpenDataObject, "Recepta_pacjent");
    const std::pair<const char*, bool> stany[] = {
        {"ZAMOWIENIERECEPTY", !FZamowienieRecepty.trimmed().isEmpty() && FPacjentZamowienia > 0 &&
                                  FPacjentZamowienia == LiczbaZWiersza(FdmRecepty->FPacjenci, "KLUCZ")},
        {"ANULOWANAWIZYTA", wizyta && wizyta->WizytaAnulowana},
        {"JESTLEKARZ", FdmRecepty->FLekarz > 0},
        {"LEKARZRECEPTY", MaWiersz(n) && program && LiczbaZWiersza(n, "LEKARZ") == program->UserKey},
        {"BIEZACARECEPTA", biezaca},
        {"SADANERECEPTY", pozycje},
        {"RPW", TekstZWiersza(n, "TYPRECEPTY") == u"9"},
        {"WYDRUKOWANA", wydrukowana == u"T"},
        {"ANULOWANA", wydrukowana == u"A"},
        {"WYSLANADOP1", klucz || zadanie},
        {"OCZEKUJACAWP1", zadanie},
        {"BLEDYP1", wyslano && !klucz && !zadanie},
        {"XML", MaWiersz(r) && !Pole(*r, "XML").IsNull()},
        {"RESPONSE", MaWiersz(n) && !Pole(*n, "P1_RESPONSE").IsNull()},
        {"NAGLOWEKEDIT", naglowekEdit},
        {"POZYCJAEDIT", pozycjaEdit},
        {"EDIT", naglowekEdit || pozycjaEdit},
        {"RECEPTURA", MaWiersz(r)},
        {"ZAZNACZONOPOZYCJE", zaznaczone > 1},
        {"PHARMINDEX", TekstZWiersza(r, "TYPKODU") == u"PHI"},
        {"WCZASIEOPERACJI", FWCzasieOperacji}};
    for (const auto& [stan, wartosc] : stany)
        SetFormState(QString::fromLatin1(stan), wartosc);

    for (QWidget* w : m_okres)
        w->setVisible(WarunkiRecept->ItemIndex() == 2);
    const bool edycja = GetFormState(QStringLiteral("EDIT"));
    const bool numer = !TekstZWiersza(n, "NUMER").isEmpty();
    Numer->LeftButton()->setVisible(actNaglowekEditable->isEnabled() && !numer && !edycja);
    Numer->RightButton()->setVisible(actNaglowekEditable->isEnabled() && numer && !edycja);
    Produkt->LeftButton()->setVisible(actPozycjaEditable->isEnabled());
    DlaSeniora->setEnabled(LiczbaZWiersza(FdmRecepty->FPacjenci, "wiek") > 74);
    const bool uwagi = !TekstZWiersza(n, "UWAGI").isEmpty();
    if (uwagi != FUwagiWidoczne) {
        FUwagiWidoczne = uwagi;
        if (uwagi) {
            pcNaglowek->addTab(NUwagi, QStringLiteral("Błędy i ostrzeżenia systemu P1"));
        } else {
            pcNaglowek->removeTab(pcNaglowek->indexOf(NUwagi));
            NUwagi->hide();
        }
        pcNaglowek->setCurrentIndex(0);
    }
    lPacjent->setText(TekstZWiersza(FdmRecepty->FPacjenci, "NazwiskoImieWiek"));
    const QString cwu = TekstZWiersza(n, "Opis_cwu_rec");
    lOpisCwu->setText(cwu);
    const bool czerwony = cwu.contains(QStringLiteral("BRAK DANYCH UBEZPIECZENIA")) &&
                          TekstZWiersza(n, "KASACHORYCH").toInt() > 0;
    lOpisCwu->setStyleSheet(czerwony ? QStringLiteral("color: red;") : QStringLiteral("color: navy;"));
}

// --- Headers and positions -------------------------------------------------------------------

void TfrmRecepty::KontrolaOkresu() {
    if (WarunkiRecept->ItemIndex() != 2 || !FOpenDataObject)
        return;
    const QDate dzien = Data(*FOpenDataObject, "DataPrzyjecia").date();
    if (!OkresBezDnia(Rec_dt_od->date(), Rec_dt_do->date(), dzien))
        return;
    FOpenDataObject->FieldByName(QStringLiteral("WarunkiReceptPacjenta"))->SetAsInteger(0);
    WarunkiRecept->SetItemIndex(0);
    WarunkiReceptClick();
}

void TfrmRecepty::NowaRecepta(const QString& ATyp) {
    OdznaczPozycje();
    KontrolaOkresu();
    FdmRecepty->NaglowekAppend(*FOpenDataObject, FdmRecepty->FPacjenci, FdmRecepty->FUbezpieczenie, ATyp);
    FdmRecepty->NaglowekZapisz();
}

void TfrmRecepty::NowaPozycja() {
    OdznaczPozycje();
    FdmRecepty->ReceptyAppend();
    if (Produkt->isEnabled() && Produkt->isVisible())
        Produkt->setFocus();
}

void TfrmRecepty::PobierzNumer() {
    if (!Question(QStringLiteral("Czy pobrać numer recepty ?")))
        return;
    TdmDataBase::GlobalRequired().RunTransaction(
        this, [this](QObject* sender) { FdmRecepty->PobierzNumerRecepty(sender); }, {}, {});
    ActionList()->UpdateFormState(true, true);
}

void TfrmRecepty::UsunNumer() {
    if (!Question(QStringLiteral("Czy usunąć numer recepty ?")))
        return;
    TdmDataBase::GlobalRequired().RunTransaction(
        this, [this](QObject* sender) { FdmRecepty->UsunNumerRecepty(sender); }, {}, {});
    ActionList()->UpdateFormState(true, true);
}

// --- Medicine sources ------------------------------------------------------------------------

void TfrmRecepty::WybierzZrodlo(int AZrodlo, bool ANowa) {
    if (ANowa)
        NowaPozycja();
    const TKvnSetResultEvent wybor = [this, AZrodlo](QObject*, KvnDataSet* wiersz) {
        if (wiersz == nullptr || !MaWiersz(wiersz))
            return;
        KvnDataSet& r = *FdmRecepty->Recepty();
        if (!Edytowany(r))
            r.Edit();
        WypelnijZeZrodla(AZrodlo, *wiersz);
        if (Produkt->isEnabled() && Produkt->isVisible())
            Produkt->setFocus();
    };
    TOpenFormParams p{.Modal = true, .MasterForm = this, .OnSetResult = wybor};
    const TKvnProgram* program = TKvnProgram::Current();
    switch (AZrodlo) {
    case 0:
        p.Args = {QStringLiteral("L"), FZaklad, FNazwaZakladu};
        OpenForm(skProdukty, p);
        break;
    case 1:
        p.Kontekst =
            TKontekstBazyLekow{program ? program->Variables.ReadAsInteger(QStringLiteral("Domyslne"),
                                                                          QStringLiteral("TypBazyLekow"), 0)
                                       : 0};
        OpenForm(skBazaLekow, p);
        break;
    case 2:
        OpenForm(skMZRefundacja, p);
        break;
    case 3:
        OpenForm(skPharmindex, p);
        break;
    default:
        OpenForm(skProdLecz, p);
        break;
    }
}

void TfrmRecepty::Drukuj() {
    // One printout of prescriptions per program: an open one is brought forward.
    if (prnRecepty && prnRecepty->isVisible()) {
        prnRecepty->activateWindow();
        prnRecepty->raise();
        return;
    }
    TOpenFormParams p;
    p.Args = {QStringLiteral("RC1;RPC;RP1"), 0, QString()};
    p.Kontekst = TKontekstDrukuRecept::NaWizycie(FOpenDataObject, FdmRecepty);
    p.MasterForm = this;
    p.DeleteAfterClose = true;
    OpenForm(prnRecepty, p);
}

void TfrmRecepty::Receptura(bool ANowa) {
    if (ANowa)
        NowaPozycja();
    ActionList()->UpdateFormState(true, true);
    KvnDataSet& r = *FdmRecepty->Recepty();
    QPointer<TdlgReceptury> dialog;
    if (!ExecuteDialog(dialog, TKontekstReceptury{actPozycjaEditable->isEnabled(), Tekst(r, "RECEPTURA")},
                       true, this))
        return;
    PozycjaZReceptury(r, TdlgReceptury::NazwaWyniku, TdlgReceptury::RecepturaWyniku);
    ActionList()->UpdateFormState(true, true);
}

void TfrmRecepty::PozycjaZReceptury(KvnDataSet& APozycja, const QString& ANazwa, const QString& AReceptura) {
    DoEdycji(APozycja);
    // The bar code's change clears the recipe: the product's columns go first.
    for (const char* pole : {"MATERIAL", "PRODUKT", "TYPKODU", "KOD", "KOD_KRESKOWY", "URPL", "IDPROD",
                             "WIELKOSC", "NAZWA", "OPAK", "DAWKA", "POSTAC", "WOPAKOWANIU"})
        APozycja.FieldByName(QString::fromLatin1(pole)).Clear();
    TdmRecepty::WyczyscPsychotropy(APozycja);
    APozycja.FieldByName(QStringLiteral("NAZWAIOPIS")).SetAsString(ANazwa);
    APozycja.FieldByName(QStringLiteral("RECEPTURA")).SetAsString(AReceptura);
    TKvnParamList p;
    p.ReadFromString(AReceptura, aplmClear);
    for (const QString& linia : p.ReadAsMemo(QStringLiteral("Skladniki")).split(u'\n')) {
        const QStringList czesci = linia.split(u'=');
        const QString nazwa = czesci.value(0).trimmed();
        bool liczba = false;
        double ilosc = czesci.value(1).trimmed().replace(u',', u'.').toDouble(&liczba);
        if (!liczba)
            ilosc = 0;
        const QString jednostka = czesci.value(2).trimmed().toLower();
        if (czesci.value(3).trimmed().toUpper() != u"TAK" || nazwa.isEmpty() || jednostka.isEmpty() ||
            ilosc <= 0)
            continue;
        APozycja.FieldByName(QStringLiteral("NAZWA_PSYCHO")).SetAsString(nazwa);
        APozycja.FieldByName(QStringLiteral("SUBST_CZ_ILOSC")).SetAsFloat(ilosc);
        APozycja.FieldByName(QStringLiteral("SUBST_CZ_JEDN")).SetAsString(jednostka);
    }
}

namespace {

// A + separator + B, the separator only when both are there.
QString Dolacz(const QString& a, const QString& separator, const QString& b) {
    return a.isEmpty() ? b : b.isEmpty() ? a : a + separator + b;
}

QString BezSup(QString text) {
    return text.remove(QStringLiteral("<sup>")).remove(QStringLiteral("</sup>"));
}

} // namespace

void TfrmRecepty::WypelnijZeZrodla(int AZrodlo, KvnDataSet& AWiersz, KvnDataSet* ACel) {
    KvnDataSet& r = ACel ? *ACel : *FdmRecepty->Recepty();
    const KvnDataSet& n = *FdmRecepty->NaglowekRecepty();
    const auto z = [&](const char* pole) { return TekstJesliJest(AWiersz, QString::fromLatin1(pole)); };
    const auto ustaw = [&](const char* pole, const QVariant& wartosc) {
        r.FieldByName(QString::fromLatin1(pole)).SetAsVariant(wartosc);
    };
    const auto domyslne = [&] {
        if (Tekst(r, "ILOSC").isEmpty())
            ustaw("ILOSC", QStringLiteral("1"));
        if (Tekst(r, "JM").isEmpty())
            ustaw("JM", QStringLiteral("Opk"));
    };
    const QString kasa = Tekst(n, "KASACHORYCH");
    bool liczbowa = false;
    const bool kasaNfz = kasa.toInt(&liczbowa) > 0 && liczbowa;
    const auto odplatnosc = [&](const QString& poziom, bool warunek) {
        ustaw("ODPLATNOSC", !poziom.isEmpty() && warunek ? poziom : QStringLiteral("100"));
    };
    const auto opis = [](const QString& nazwa, const QString& postac, const QString& dawka,
                         const QString& opakowanie) {
        QString t = nazwa;
        if (postac != u"-")
            t = Dolacz(t, QStringLiteral(", "), postac);
        if (dawka != u"-")
            t = Dolacz(t, QStringLiteral(", "), dawka);
        return Dolacz(t, QStringLiteral(", opak."), opakowanie);
    };
    switch (AZrodlo) {
    case 0: {
        const int produkt = LiczbaJesliJest(AWiersz, QStringLiteral("klucz"));
        ustaw("MATERIAL", z("Material"));
        ustaw("PRODUKT", produkt);
        const QString phi = TdmReceptyOkna::KodPhiProduktu(produkt);
        QString kreskowy = z("kod_kreskowy");
        if (!phi.isEmpty()) {
            ustaw("TYPKODU", QStringLiteral("PHI"));
            ustaw("KOD", phi);
            if (kreskowy.isEmpty())
                kreskowy = TdmReceptyOkna::KodKreskowyPhi(phi);
        }
        ustaw("KOD_KRESKOWY", kreskowy);
        domyslne();
        ustaw("NAZWAIOPIS", Dolacz(z("Nazwa_handlowa"), QStringLiteral(", "), z("opis_1")));
        ustaw("NAZWA", z("Nazwa_handlowa"));
        ustaw("OPAK", z("opis_1"));
        ustaw("DAWKA", Dolacz(z("ILOSC_J_MIARY"), QStringLiteral(" "), z("JM")));
        ustaw("POSTAC", z("postac"));
        ustaw("WOPAKOWANIU", z("Ilosc_w_opak"));
        odplatnosc(z("Odplatnosc"), kasa != u"X");
        ustaw("Senior", QString());
        TdmRecepty::WyczyscPsychotropy(r);
        break;
    }
    case 1:
    case 2: {
        ustaw("TYPKODU", z("Typ"));
        ustaw("KOD", z("Bazyl"));
        if (z("Typ") == u"MZREF")
            ustaw("KOD_KRESKOWY", z("Bazyl"));
        domyslne();
        ustaw("NAZWAIOPIS", opis(z("Nazwa"), z("postac"), z("dawka"), z("opakowanie")));
        ustaw("NAZWA", z("Nazwa"));
        ustaw("OPAK", z("opakowanie"));
        if (z("dawka") != u"-")
            ustaw("DAWKA", z("dawka"));
        ustaw("POSTAC", z("postac"));
        ustaw("WOPAKOWANIU", z("opakowanie"));
        odplatnosc(z("Odplatnosc"), kasa != u"X");
        ustaw("Senior", QString());
        TdmRecepty::WyczyscPsychotropy(r);
        break;
    }
    case 3: {
        ustaw("KOD_KRESKOWY", z("EAN14").isEmpty() ? z("DRUGEAN") : z("EAN14"));
        ustaw("TYPKODU", QStringLiteral("PHI"));
        ustaw("KOD", z("PACKAGEID"));
        ustaw("TYP_PRODUKTU", z("ereceptatype"));
        domyslne();
        ustaw("NAZWAIOPIS", Dolacz(z("DoReceptyOpis"), QStringLiteral(", opak."), z("DRUGPACKAGE")));
        ustaw("NAZWA", z("DRUGFULLNAME_txt"));
        ustaw("OPAK", z("DRUGPACKAGE"));
        ustaw("DAWKA", BezSup(z("DRUGDOSAGE")));
        ustaw("POSTAC", BezSup(z("DRUGFORM")));
        ustaw("WOPAKOWANIU", z("DRUGPACKAGE"));
        odplatnosc(WybranaOdplatnosc, kasaNfz);
        const bool senior = z("Senior") == u"T" && Liczba(FdmRecepty->FPacjenci, QStringLiteral("wiek")) > 74;
        ustaw("Senior", senior ? QStringLiteral("S") : QString());
        FdmRecepty->PHI_Psychotropy(r);
        break;
    }
    default: {
        ustaw("KOD_KRESKOWY", z("EAN"));
        ustaw("TYPKODU", QStringLiteral("PRL"));
        ustaw("KOD", z("IdOpak"));
        ustaw("IDPROD", z("IDPROD"));
        ustaw("WIELKOSC", z("WIELKOSC"));
        domyslne();
        ustaw("NAZWAIOPIS", opis(z("NazwaProduktu"), z("postac"), z("moc"), z("opakowanie")));
        ustaw("NAZWA", z("Nazwa"));
        ustaw("OPAK", z("opakowanie"));
        ustaw("DAWKA", z("Moc"));
        ustaw("POSTAC", z("POSTAC"));
        ustaw("WOPAKOWANIU", z("Opakowanie"));
        ustaw("ODPLATNOSC", QStringLiteral("100"));
        ustaw("Senior", QString());
        TdmRecepty::WyczyscPsychotropy(r);
        break;
    }
    }
}
