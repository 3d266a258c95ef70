#include "orders/windows/fZleceniaLekarskie.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/data/KvnDataTypes.h"
#include "platform/os/KvnClock.h"
#include "prescriptions/medicines/gPHI_OpisProduktu.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "signing/gPodpisHistoriiChoroby.h"
#include "stores/sProdukty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBCheckListBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScopeGuard>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

const TKvnProgram& Program() {
    const TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak programu"));
    return *program;
}

QDate Dzisiaj() {
    return KvnClock::Instance().Now().date();
}

QString FormatDaty() {
    return SystemFormats().ReadAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"),
                                        QStringLiteral("dd/mm/yyyy"));
}

// The hours of administration: the non-empty ';'-separated items up to the first empty one, a
// leading ';' ignored.
QStringList Godziny(const QString& AGodziny) {
    QString tekst = AGodziny.trimmed();
    if (tekst.startsWith(u';'))
        tekst.remove(0, 1);
    QStringList wynik;
    for (const QString& g : tekst.split(u';')) {
        if (g.trimmed().isEmpty())
            break;
        wynik << g.trimmed();
    }
    return wynik;
}

// "### ##0.##": thousands apart by a blank, at most two decimals.
QString FormatIlosci(double AIlosc) {
    QString tekst = QString::number(std::abs(AIlosc), 'f', 2);
    QString calosc = tekst.section(u'.', 0, 0);
    QString ulamek = tekst.section(u'.', 1, 1);
    while (ulamek.endsWith(u'0'))
        ulamek.chop(1);
    for (int i = int(calosc.size()) - 3; i > 0; i -= 3)
        calosc.insert(i, u' ');
    return (AIlosc < 0 ? QStringLiteral("-") : QString()) + calosc +
           (ulamek.isEmpty() ? QString() : QStringLiteral(",") + ulamek);
}

// Paints the drug table: the product names in column 0, the order dates in row 0, the dose over
// the time in the data cells; the open order's column stands out.
class TMalowanieTabeli : public QStyledItemDelegate {
public:
    explicit TMalowanieTabeli(TfrmZleceniaLekarskie& AOkno) : QStyledItemDelegate(&AOkno), m_okno(AOkno) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int kolumna = index.column();
        const int wiersz = index.row();
        const bool naglowek = kolumna == 0 || wiersz == 0;
        const bool otwarta = kolumna > 0 && m_okno.KolumnaOtwartego() == kolumna;
        painter->save();
        QRect r = option.rect;
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r, option.palette.highlight());
        else if (naglowek)
            painter->fillRect(r, option.palette.button());
        else if (otwarta)
            painter->fillRect(r, QColor(240, 240, 240));
        QFont font = option.font;
        if (naglowek && otwarta)
            font.setBold(true);
        painter->setFont(font);
        painter->setPen(naglowek ? QColor(0, 0, 128) : QColor(128, 0, 0));
        const int lewo = kolumna == 0 ? 4 : 12;
        const QFontMetrics fm(font);
        for (int linia = 0; linia < 2; ++linia) {
            const QString tekst = m_okno.TekstKomorki(kolumna, wiersz, linia);
            if (!tekst.isEmpty())
                painter->drawText(r.left() + lewo, r.top() + (linia == 0 ? 3 : 19) + fm.ascent(), tekst);
        }
        painter->setPen(option.palette.mid().color());
        painter->drawRect(r.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    TfrmZleceniaLekarskie& m_okno;
};

} // namespace

// --- Cell texts ------------------------------------------------------------------------------------

QString TfrmZleceniaLekarskie::OpisDawki(const TKomorkaTabeli& k) {
    if (k.produkt < 1)
        return QStringLiteral("(---)");
    const QString pora = k.pora_podania.trimmed();
    double mnoznik = 1;
    if (pora == u"O")
        mnoznik = 2;
    else if (pora == u"4")
        mnoznik = 4;
    else if (pora == u"3")
        mnoznik = 3;
    else if (pora == u"2")
        mnoznik = 2;
    else if (pora.isEmpty())
        mnoznik = Godziny(k.godz_podania).size();
    return FormatIlosci(k.ilosc * mnoznik) + u' ' + k.jm.trimmed();
}

QString TfrmZleceniaLekarskie::OpisPodania(const TKomorkaTabeli& k) {
    const TKvnParamList& params = Program().Params;
    const QString pora = k.pora_podania.trimmed();
    const QString tekst =
        pora.isEmpty() ? QString() : params.ReadAsString(QStringLiteral("PoraPodaniaLeku"), pora);
    if (!tekst.isEmpty())
        return tekst;
    QStringList godziny;
    for (const QString& g : Godziny(k.godz_podania))
        godziny << params.ReadAsString(QStringLiteral("GodzPodaniaLekow"), g, g);
    return godziny.join(QStringLiteral(", "));
}

std::pair<QString, QString> TfrmZleceniaLekarskie::PodzialNazwy(const QString& ANazwa) {
    const QString nazwa = ANazwa.trimmed();
    QString pierwsza;
    QString reszta = nazwa;
    // Whole words go to the first line while it stays under 40 characters with the next word.
    while (!reszta.isEmpty()) {
        int spacja = reszta.indexOf(u' ');
        if (spacja < 0)
            spacja = reszta.size();
        if (!pierwsza.isEmpty() && pierwsza.size() + spacja + 1 >= 40)
            break;
        if (pierwsza.isEmpty() && spacja >= 40)
            break;
        pierwsza += (pierwsza.isEmpty() ? QString() : QStringLiteral(" ")) + reszta.left(spacja);
        reszta = reszta.mid(spacja + 1);
    }
    if (pierwsza.isEmpty())
        return {reszta.left(40), reszta.mid(40)};
    return {pierwsza, reszta.trimmed()};
}

// --- Building ----------------------------------------------------------------------------------------

TfrmZleceniaLekarskie::TfrmZleceniaLekarskie(QWidget* parent)
    : TkvnEditForm(parent), FdmZlecenia(std::make_unique<TdmZlecenia>()) {
    setWindowTitle(QStringLiteral("Zlecenia lekarskie"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=ZLECLEK\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    FdmZlecenia->Zlecenia()->KvnDataSetCustomState().WriteAsBoolean(
        QStringLiteral("CALCULATE"), QStringLiteral("ZLECENIALEKARSKIE"), true);
    srcZlecenia = new KvnDataSource(this);
    srcZlecenia->SetDataSet(FdmZlecenia->Zlecenia());
    srcPozycje = new KvnDataSource(this);
    srcPozycje->SetDataSet(FdmZlecenia->Poz_zlec_lekow());
    srcPacjenci = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmZleceniaLekarskie::~TfrmZleceniaLekarskie() {
    srcZlecenia->SetDataSet(nullptr);
    srcPozycje->SetDataSet(nullptr);
    srcPacjenci->SetDataSet(nullptr);
    ReleaseForm(FskOsoby);
    ReleaseForm(FskProdukty);
}

void TfrmZleceniaLekarskie::BudujOkno() {
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(2, 2, 2, 2);
    lPacjent = new QLabel(TopPanel);
    lPacjent->setObjectName(QStringLiteral("lPacjent"));
    top->addWidget(lPacjent, 1);

    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    auto* obszar = new QWidget(MainPanel);
    mainLayout->insertWidget(0, obszar, 1);
    auto* uklad = new QVBoxLayout(obszar);
    uklad->setContentsMargins(0, 0, 0, 0);

    const auto edycja = [](QWidget* parent, KvnDataSource* source, const QString& field, bool tylkoOdczyt) {
        auto* e = new TKvnDBEdit(parent);
        e->setObjectName(field);
        e->SetDataSource(source);
        e->SetDataField(field);
        e->SetReadOnly(tylkoOdczyt);
        return e;
    };
    const auto slownik = [](QWidget* parent, KvnDataSource* source, const QString& field,
                            const QString& dict) {
        auto* c = new TKvnDBComboBox(parent);
        c->setObjectName(field);
        c->SetDataSource(source);
        c->SetDataField(field);
        c->SetDictionary(dict);
        return c;
    };

    // The header of the current order.
    auto* naglowek = new QWidget(obszar);
    auto* n = new QGridLayout(naglowek);
    n->setContentsMargins(0, 0, 0, 0);
    cbBiezacyOddzial = new QCheckBox(QStringLiteral("Bieżący oddział"), naglowek);
    cbBiezacyOddzial->setChecked(true);
    connect(cbBiezacyOddzial, &QCheckBox::toggled, this,
            [this] { RunReported([this] { OtworzZlecenia(); }); });
    n->addWidget(cbBiezacyOddzial, 0, 0);
    auto* data = edycja(naglowek, srcZlecenia, QStringLiteral("DATA"), true);
    auto* wykData = edycja(naglowek, srcZlecenia, QStringLiteral("WYK_DATA"), true);
    n->addWidget(new QLabel(QStringLiteral("Ważne od"), naglowek), 0, 1);
    n->addWidget(data, 0, 2);
    n->addWidget(new QLabel(QStringLiteral("do"), naglowek), 0, 3);
    n->addWidget(wykData, 0, 4);
    n->addWidget(edycja(naglowek, srcZlecenia, QStringLiteral("OpisStanu"), true), 0, 5);
    n->addWidget(new QLabel(QStringLiteral("Lekarz"), naglowek), 1, 0);
    auto* lekarz = edycja(naglowek, srcZlecenia, QStringLiteral("Zlc_OsobyNazwImie"), true);
    n->addWidget(lekarz, 1, 1, 1, 3);
    btnLekarz = new QToolButton(naglowek);
    btnLekarz->setText(QStringLiteral("..."));
    btnLekarz->setObjectName(QStringLiteral("btnLekarz"));
    connect(btnLekarz, &QToolButton::clicked, this, [this] { RunReported([this] { actLekarzExecute(); }); });
    n->addWidget(btnLekarz, 1, 4);
    n->addWidget(edycja(naglowek, srcZlecenia, QStringLiteral("OpisPodpisu"), true), 1, 5);
    n->addWidget(new QLabel(QStringLiteral("Dieta"), naglowek), 2, 0);
    auto* dieta = slownik(naglowek, srcZlecenia, QStringLiteral("DIETA"), QStringLiteral("RodzajeDiet"));
    n->addWidget(dieta, 2, 1, 1, 2);
    n->addWidget(new QLabel(QStringLiteral("Opis diety"), naglowek), 2, 3);
    auto* opisDiety = edycja(naglowek, srcZlecenia, QStringLiteral("OPISDIETY"), false);
    n->addWidget(opisDiety, 2, 4, 1, 2);
    uklad->addWidget(naglowek);

    PageControl = new QTabWidget(obszar);
    uklad->addWidget(PageControl, 1);
    tsWykaz = new QWidget(PageControl);
    PageControl->addTab(tsWykaz, QStringLiteral("Wykaz zleceń"));
    tsTabela = new QWidget(PageControl);
    PageControl->addTab(tsTabela, QStringLiteral("Tabela wg leków"));

    auto* wykaz = new QHBoxLayout(tsWykaz);
    auto* lewy = new QWidget(tsWykaz);
    auto* lewyUklad = new QVBoxLayout(lewy);
    lewyUklad->setContentsMargins(0, 0, 0, 0);
    auto* gZlecenia = new TKvnDBGrid(lewy);
    gZlecenia->setObjectName(QStringLiteral("gZlecenia"));
    gZlecenia->SetDataSource(srcZlecenia);
    gZlecenia->AddColumn(QStringLiteral("DATA"), QStringLiteral("Od"));
    gZlecenia->AddColumn(QStringLiteral("WYK_DATA"), QStringLiteral("Do"));
    gZlecenia->AddColumn(QStringLiteral("Zlc_OsobyNazwImie"), QStringLiteral("Zlecił (-a)"));
    gZlecenia->AddColumn(QStringLiteral("NazwaZakladu"), QStringLiteral("Oddział"));
    lewyUklad->addWidget(gZlecenia, 2);
    auto* uwagi = new TKvnDBMemo(lewy);
    uwagi->setObjectName(QStringLiteral("UWAGI"));
    uwagi->SetDataSource(srcZlecenia);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    lewyUklad->addWidget(uwagi, 1);
    wykaz->addWidget(lewy, 2);
    auto* gPozycje = new TKvnDBGrid(tsWykaz);
    gPozycje->setObjectName(QStringLiteral("gPozycje"));
    gPozycje->SetDataSource(srcPozycje);
    gPozycje->AddColumn(QStringLiteral("OpisDaty"), QStringLiteral("Od"));
    gPozycje->AddColumn(QStringLiteral("NAZWAIOPIS"), QStringLiteral("Opis produktu"));
    gPozycje->AddColumn(QStringLiteral("ILOSC"), QStringLiteral("Ilość"));
    gPozycje->AddColumn(QStringLiteral("JM"), QStringLiteral("JM"));
    gPozycje->AddColumn(QStringLiteral("PoraPodaniaLeku"), QStringLiteral("Pora podania"));
    gPozycje->AddColumn(QStringLiteral("DrogaPodaniaLeku"), QStringLiteral("Droga podania"));
    wykaz->addWidget(gPozycje, 3);
    // Entering a list decides which side drives the other.
    connect(qApp, &QApplication::focusChanged, this, [this, gZlecenia, gPozycje](QWidget*, QWidget* now) {
        if (!now || FWCzasiePracy)
            return;
        if (now == gZlecenia || gZlecenia->isAncestorOf(now))
            FdmZlecenia->Synchronizuj(QStringLiteral("N"));
        else if (now == gPozycje || gPozycje->isAncestorOf(now))
            FdmZlecenia->Synchronizuj(QStringLiteral("P"));
    });

    auto* tabela = new QVBoxLayout(tsTabela);
    Tabela = new QTableWidget(tsTabela);
    Tabela->setObjectName(QStringLiteral("Tabela"));
    Tabela->horizontalHeader()->hide();
    Tabela->verticalHeader()->hide();
    Tabela->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tabela->setSelectionMode(QAbstractItemView::SingleSelection);
    Tabela->setItemDelegate(new TMalowanieTabeli(*this));
    tabela->addWidget(Tabela);
    connect(Tabela, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        if (!FWypelnianie)
            RunReported([this, row, col] { SelectCell(col, row); });
    });
    connect(Tabela, &QTableWidget::cellPressed, this,
            [this](int row, int col) { RunReported([this, row, col] { TabelaMouseDown(col, row); }); });
    connect(Tabela, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int col) { RunReported([this, row, col] { TabelaDblClick(col, row); }); });
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int) {
        if (PageControl->currentWidget() == tsTabela && FStart) {
            FStart = false;
            ZaznaczOstatnia();
        }
    });

    // The current position.
    auto* pozycja = new QWidget(obszar);
    auto* p = new QGridLayout(pozycja);
    p->setContentsMargins(0, 0, 0, 0);
    p->addWidget(new QLabel(QStringLiteral("Produkt"), pozycja), 0, 0);
    p->addWidget(edycja(pozycja, srcPozycje, QStringLiteral("NAZWAIOPIS"), false), 0, 1, 1, 4);
    btnProdukt = new QToolButton(pozycja);
    btnProdukt->setText(QStringLiteral("..."));
    btnProdukt->setObjectName(QStringLiteral("btnProdukt"));
    connect(btnProdukt, &QToolButton::clicked, this,
            [this] { RunReported([this] { actProduktExecute(); }); });
    p->addWidget(btnProdukt, 0, 5);
    auto* lDawka = new QLabel(QStringLiteral("daw&Ka"), pozycja);
    auto* ilosc = edycja(pozycja, srcPozycje, QStringLiteral("ILOSC"), false);
    lDawka->setBuddy(ilosc);
    p->addWidget(lDawka, 1, 0);
    p->addWidget(ilosc, 1, 1);
    p->addWidget(edycja(pozycja, srcPozycje, QStringLiteral("JM"), true), 1, 2);
    p->addWidget(edycja(pozycja, srcPozycje, QStringLiteral("ZUZYCIE"), false), 1, 3);
    p->addWidget(edycja(pozycja, srcPozycje, QStringLiteral("JM_ZUZYCIA"), true), 1, 4);
    p->addWidget(new QLabel(QStringLiteral("Co dni"), pozycja), 2, 0);
    p->addWidget(edycja(pozycja, srcPozycje, QStringLiteral("CO_DNI"), false), 2, 1);
    auto* lPora = new QLabel(QStringLiteral("pora p&Odania"), pozycja);
    auto* pora =
        slownik(pozycja, srcPozycje, QStringLiteral("PORA_PODANIA"), QStringLiteral("PoraPodaniaLeku"));
    lPora->setBuddy(pora);
    p->addWidget(lPora, 2, 2);
    p->addWidget(pora, 2, 3, 1, 2);
    auto* godziny = new TKvnDBCheckListBox(pozycja);
    godziny->setObjectName(QStringLiteral("GODZ_PODANIA"));
    godziny->SetDictionary(QStringLiteral("GodzPodaniaLekow"));
    godziny->setFlow(QListView::LeftToRight);
    godziny->setWrapping(true);
    godziny->SetDataSource(srcPozycje);
    godziny->SetDataField(QStringLiteral("GODZ_PODANIA"));
    p->addWidget(godziny, 3, 1, 1, 4);
    auto* lDroga = new QLabel(QStringLiteral("droga &Podania"), pozycja);
    auto* droga =
        slownik(pozycja, srcPozycje, QStringLiteral("DROGA_PODANIA"), QStringLiteral("DrogaPodaniaLeku"));
    lDroga->setBuddy(droga);
    p->addWidget(lDroga, 4, 0);
    p->addWidget(droga, 4, 1, 1, 2);
    p->addWidget(new QLabel(QStringLiteral("Uwagi"), pozycja), 5, 0);
    auto* dawkowanie = new TKvnDBMemo(pozycja);
    dawkowanie->setObjectName(QStringLiteral("DAWKOWANIE"));
    dawkowanie->SetDataSource(srcPozycje);
    dawkowanie->SetDataField(QStringLiteral("DAWKOWANIE"));
    dawkowanie->setMaximumHeight(60);
    p->addWidget(dawkowanie, 5, 1, 1, 5);
    uklad->addWidget(pozycja);

    StatusLine = new QLabel(StatusBar);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusBar->addWidget(StatusLine, 1);

    // Editability by the steering actions below.
    m_naglowek = {data, wykData, uwagi};
    m_dieta = {dieta, opisDiety};
    m_pozycja = {ilosc,
                 p->itemAtPosition(1, 3)->widget(),
                 p->itemAtPosition(2, 1)->widget(),
                 pora,
                 godziny,
                 droga,
                 dawkowanie,
                 p->itemAtPosition(0, 1)->widget()};
}

void TfrmZleceniaLekarskie::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, states);
    };
    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, states);
    };
    const auto sterowanie = [list](const QString& states, const QList<QWidget*>& controls) {
        auto* a = new TKvnAction(list);
        a->SetActionStates(states);
        a->AlterEnabled = false;
        a->AlterReadOnly = true;
        for (QWidget* c : controls)
            a->RegisterControl(c);
        return a;
    };
    const QString wolne = QStringLiteral("!EDIT\n!EDYCJAODDZIALU\n!BLOKADAODDZIALU\n");
    const QString praca = QStringLiteral("!WCZASIEPRACY\n");
    const QString nowe = QStringLiteral("[USER]\nNEW\n");
    const QString edycja = QStringLiteral("[USER]\nEDIT\n");

    const QByteArray stanyNowego = (kForm + wolne + praca + nowe).toUtf8();
    const QByteArray stanyZapisu = (kForm + QStringLiteral("EDYCJANAGLOWKA\n") + praca + edycja).toUtf8();
    const QByteArray stanyUsuniecia =
        (kForm + wolne + praca +
         QStringLiteral(
             "JESTNAGLOWEK\nPUSTEZLECENIE\n!ZLECENIEPODPISANE\nZLECENIEOTWARTE\nZLECENIEOSTATNIE\n") +
         nowe)
            .toUtf8();
    FKomendyZlecenia = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { NoweZlecenie(); },
            .BeforeSave =
                [this] {
                    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
                    const QDate od = DataJesliJest(z, "DATA").date();
                    const QDate doDnia = DataJesliJest(z, "WYK_DATA").date();
                    if (doDnia.isValid() && od.isValid() && od > doDnia)
                        throw EKvnError(QStringLiteral("Data końca zlecenia wcześniejsza od początku"));
                },
            .Save = [this] { ZapiszZlecenieWTransakcji(); },
            .AfterSave = [this] { PoZapisieZlecenia(); },
            .Cancel =
                [this] {
                    FdmZlecenia->ZleceniaAnuluj();
                    KvnTestForm();
                },
            .CancelEndsModal = [] { return false; },
            .Delete =
                [this] {
                    const int klucz = LiczbaJesliJest(*FdmZlecenia->Zlecenia(), "KLUCZ");
                    if (FZlecenieOtwarte == klucz)
                        FZlecenieOtwarte = 0;
                    if (FZlecenieOstatnie == klucz)
                        FZlecenieOstatnie = 0;
                    FdmZlecenia->ZleceniaUsun();
                },
            .AfterDelete = [this] { OtworzZlecenia(); },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć zlecenie ?",
                                     .Commands = {{{"Nowe", stanyNowego.constData()},
                                                   {.Built = false},
                                                   {.States = stanyZapisu.constData()},
                                                   {.States = "[FORM]\nEDYCJANAGLOWKA\n"},
                                                   {.States = stanyUsuniecia.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actNoweZlecenie = FKomendyZlecenia->New;
    actNaglowekZapisz = FKomendyZlecenia->Save;
    actNaglowekAnuluj = FKomendyZlecenia->Cancel;
    actNaglowekUsun = FKomendyZlecenia->Delete;
    actPodpis =
        akcja(QStringLiteral("Podpis"),
              kForm + QStringLiteral("!EDIT\n!EDYCJAODDZIALU\nJESTNAGLOWEK\nPODPISDOSTEPNY\n") + praca);
    actPodpis->OnExecute = [this](QObject*) { Podpis(); };
    actZamknijZlecenie =
        akcja(QStringLiteral("Zamknij zlecenie"),
              kForm +
                  QStringLiteral("JESTNAGLOWEK\nZLECENIEOTWARTE\n!EDYCJAPOZYCJI\n!EDYCJAODDZIALU\n"
                                 "!BLOKADAODDZIALU\n") +
                  praca + edycja);
    actZamknijZlecenie->OnExecute = [this](QObject*) {
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        DoEdycji(z);
        z.FieldByName(QStringLiteral("WYK_DATA")).SetAsDateTime(QDateTime(Dzisiaj(), QTime(0, 0)));
        KvnTestForm();
    };
    actOtworzZlecenie =
        akcja(QStringLiteral("Otwórz zlecenie"),
              kForm +
                  QStringLiteral("JESTNAGLOWEK\nZLECENIEZAMKNIETE\nZLECENIEOSTATNIE\n!EDYCJAPOZYCJI\n"
                                 "!EDYCJAODDZIALU\n!BLOKADAODDZIALU\n") +
                  praca + edycja);
    actOtworzZlecenie->OnExecute = [this](QObject*) {
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        DoEdycji(z);
        z.FieldByName(QStringLiteral("WYK_DATA")).Clear();
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("D"));
        KvnTestForm();
    };

    const QByteArray stanyNowejPozycji =
        (kForm + wolne + QStringLiteral("JESTNAGLOWEK\nZLECENIEDOSTEPNE\n") + praca + nowe).toUtf8();
    const QByteArray stanyZapisuPozycji =
        (kForm + QStringLiteral("EDYCJAPOZYCJI\n") + praca + edycja).toUtf8();
    const QByteArray stanyUsunieciaPozycji =
        (kForm + wolne + QStringLiteral("JESTNAGLOWEK\nZLECENIEDOSTEPNE\nJESTPOZYCJA\nPOZYCJANAGLOWKA\n") +
         praca + nowe)
            .toUtf8();
    FKomendyPozycji = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New =
                [this] {
                    FdmZlecenia->Poz_zlec_lekowAppend();
                    KvnTestForm();
                    actProduktExecute();
                },
            .Save =
                [this] {
                    KvnWaitCursor kursor;
                    FdmZlecenia->Poz_zlec_lekowZapisz();
                },
            .AfterSave = [this] { PoZmianiePozycji(); },
            .Cancel =
                [this] {
                    FdmZlecenia->Poz_zlec_lekowAnuluj();
                    KvnTestForm();
                },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { UsunPozycjeWTransakcji(); },
            .AfterDelete = [this] { PoZmianiePozycji(); },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć pozycję zlecenia ?",
                                     .Commands = {{{"Nowa", stanyNowejPozycji.constData()},
                                                   {.Built = false},
                                                   {.States = stanyZapisuPozycji.constData()},
                                                   {.States = "[FORM]\nEDYCJAPOZYCJI\n"},
                                                   {.States = stanyUsunieciaPozycji.constData()},
                                                   {.Built = false}}},
                                     .Placed = false});
    actNowaPozycja = FKomendyPozycji->New;
    actZapiszPozycje = FKomendyPozycji->Save;
    actAnulujPozycje = FKomendyPozycji->Cancel;
    actUsunPozycje = FKomendyPozycji->Delete;
    actUsunWszystko = transakcja(
        QStringLiteral("Usuń wszystkie pozycje bieżacego zlecenia"),
        kForm + wolne + QStringLiteral("JESTNAGLOWEK\nZLECENIEOTWARTE\n!PUSTEZLECENIE\n") + praca + nowe);
    actUsunWszystko->BeforeTransaction = [](QObject*) {
        if (!KvnInteraction::Current().AskQuestion(QStringLiteral("Czy usunąć wszystkie pozycje zlecenia ?")))
            throw EKvnAbort();
    };
    actUsunWszystko->InsideTransaction = [this](QObject*) { UsunWszystkieWTransakcji(); };
    actUsunWszystko->AfterCommit = [this](QObject*) { PoZmianiePozycji(); };
    const QString przepisz =
        kForm + wolne +
        QStringLiteral("JESTNAGLOWEK\nJESTPOZYCJA\nPOZYCJANAGLOWKA\n!ZLECENIEOTWARTE\nJESTOTWARTE\n") +
        praca + nowe;
    actPrzepiszPozycje = transakcja(QStringLiteral("Przepisz pozycję do bieżącego zlecenia"), przepisz);
    actPrzepiszPozycje->InsideTransaction = [this](QObject*) { PrzepiszPozycjeWTransakcji(); };
    actPrzepiszPozycje->AfterCommit = [this](QObject*) { PoZmianiePozycji(); };
    actPrzepiszZlecenie =
        transakcja(QStringLiteral("Przepisz wszystkie pozycje zlecenia do bieżącego"), przepisz);
    actPrzepiszZlecenie->BeforeTransaction = [this](QObject*) {
        FPominietoPozycje = false;
        FPrzepisanoPozycje = false;
    };
    actPrzepiszZlecenie->InsideTransaction = [this](QObject*) { PrzepiszZlecenieWTransakcji(); };
    actPrzepiszZlecenie->AfterCommit = [this](QObject*) {
        if (!FPrzepisanoPozycje) {
            ShowMsg(QStringLiteral("Nie przepisano żadnej pozycji zlecenia"));
            return;
        }
        PoZmianiePozycji();
        if (FPominietoPozycje)
            ShowMsg(QStringLiteral("Pominięto część pozycji zlecenia"));
    };
    actPrzepiszZlecenie->AfterRollback = [this](QObject*) { FWCzasiePracy = false; };
    actPharmindex = akcja(QStringLiteral("Opis produktu z bazy Pharmindex"),
                          kForm + QStringLiteral("!EDIT\nPHARMINDEX\n"));
    actPharmindex->OnExecute = [this](QObject*) {
        PokazOpisProduktuPharmindex(TekstJesliJest(*FdmZlecenia->Poz_zlec_lekow(), "PHI_kod"), this);
    };

    actGridEnabled = akcja(QString(), kForm + QStringLiteral("!EDIT\n") + praca);
    actGridEnabled->RegisterControl(Tabela);
    actNaglowekDoEdycji = sterowanie(
        kForm +
            QStringLiteral(
                "JESTNAGLOWEK\nZLECENIEOTWARTE\n!EDYCJAPOZYCJI\n!EDYCJAODDZIALU\n!BLOKADAODDZIALU\n") +
            praca + edycja,
        m_naglowek);
    actDietaDoEdycji = sterowanie(
        kForm +
            QStringLiteral(
                "JESTNAGLOWEK\nZLECENIEDOSTEPNE\n!EDYCJAPOZYCJI\n!EDYCJAODDZIALU\n!BLOKADAODDZIALU\n") +
            praca + edycja,
        m_dieta);
    actPozycjaDoEdycji =
        sterowanie(kForm +
                       QStringLiteral("JESTNAGLOWEK\nJESTPOZYCJA\nZLECENIEDOSTEPNE\nPOZYCJANAGLOWKA\n"
                                      "!EDYCJANAGLOWKA\n!EDYCJAODDZIALU\n!BLOKADAODDZIALU\n") +
                       praca + edycja,
                   m_pozycja);

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    mnPopup = new QMenu(this);
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Zlecenia lekarskie"));
    const auto przycisk = [this, layout, menu](TKvnCustomAction* a, const QString& tekst) {
        if (!tekst.isEmpty()) {
            auto* b = new TKvnBitBtn(tekst, TopCategoryPanelGroup);
            b->SetKvnAction(a);
            layout->addWidget(b);
        }
        menu->addAction(a);
        mnPopup->addAction(a);
    };
    layout->addWidget(new QLabel(QStringLiteral("Zlecenie"), TopCategoryPanelGroup));
    przycisk(actNoweZlecenie, QStringLiteral("Nowe"));
    przycisk(actNaglowekZapisz, QStringLiteral("&Zapisz"));
    przycisk(actNaglowekAnuluj, QStringLiteral("&Anuluj"));
    przycisk(actNaglowekUsun, QStringLiteral("Usuń"));
    przycisk(actZamknijZlecenie, QStringLiteral("Zamknij zlecenie"));
    przycisk(actOtworzZlecenie, QStringLiteral("Otwórz zlecenie"));
    przycisk(actPodpis, QStringLiteral("Podpis"));
    menu->addSeparator();
    mnPopup->addSeparator();
    layout->addWidget(new QLabel(QStringLiteral("Pozycja"), TopCategoryPanelGroup));
    przycisk(actNowaPozycja, QStringLiteral("Nowa"));
    przycisk(actZapiszPozycje, QStringLiteral("&Zapisz"));
    przycisk(actAnulujPozycje, QStringLiteral("&Anuluj"));
    przycisk(actUsunPozycje, QStringLiteral("Usuń"));
    menu->addSeparator();
    mnPopup->addSeparator();
    przycisk(actPrzepiszPozycje, {});
    przycisk(actPrzepiszZlecenie, {});
    przycisk(actUsunWszystko, {});
    przycisk(actPharmindex, {});
    Tabela->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tabela, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnPopup->popup(Tabela->viewport()->mapToGlobal(p)); });
}

// --- Installation and states ---------------------------------------------------------------------

void TfrmZleceniaLekarskie::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FdmZlecenia->objDaneWizyty = FobjSzpitala;
        srcPacjenci->SetDataSet(FobjSzpitala->dmPacjenci()->Pacjenci());
    }
    TkvnEditForm::Install();
    if (FobjSzpitala->State() == u"RIRIRIVOZEDU") {
        SetUserState(QStringLiteral("SEEK"), true);
        SetUserState(QStringLiteral("EDIT"), false);
        SetUserState(QStringLiteral("NEW"), false);
    }
    PageControl->setCurrentWidget(tsWykaz);
    OtworzZlecenia();
    KvnTestForm();
}

void TfrmZleceniaLekarskie::FormCleanup() {
    TkvnEditForm::FormCleanup();
    FdmZlecenia->Synchronizuj(QString());
    FdmZlecenia->Poz_zlec_lekowWyczysc();
    FdmZlecenia->ZleceniaWyczysc();
}

void TfrmZleceniaLekarskie::OtworzZlecenia() {
    if (!FobjSzpitala)
        return;
    FdmZlecenia->ZleceniaLekarskieOtworz(FobjSzpitala->Pacjent(), FobjSzpitala->Pobyt(),
                                         FobjSzpitala->Zaklad(), cbBiezacyOddzial->isChecked(), true,
                                         QString());
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (z.Active()) {
        const QString format = FormatDaty();
        z.FieldByName(QStringLiteral("WYK_DATA")).SetDisplayFormat(format);
    }
    BudujTabele();
    FdmZlecenia->Synchronizuj(QStringLiteral("P"));
    const KvnDataSet& p = *FobjSzpitala->dmPacjenci()->Pacjenci();
    lPacjent->setText(MaWiersz(&p) ? TekstJesliJest(p, "NazwImieAdres") + QStringLiteral("   PESEL: ") +
                                         TekstJesliJest(p, "PESEL")
                                   : QString());
}

bool TfrmZleceniaLekarskie::Lekarz() const {
    return Program().UserGroup.trimmed() == u"L";
}

void TfrmZleceniaLekarskie::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    const bool edycjaNaglowka = z.Active() && Edytowany(z);
    const bool edycjaPozycji = p.Active() && Edytowany(p);
    SetFormState(QStringLiteral("EDYCJANAGLOWKA"), edycjaNaglowka);
    SetFormState(QStringLiteral("EDYCJAPOZYCJI"), edycjaPozycji);
    SetFormState(QStringLiteral("NOWAPOZYCJA"), edycjaPozycji && p.State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("EDIT"), edycjaNaglowka || edycjaPozycji);
    SetFormState(QStringLiteral("EDYCJAODDZIALU"), FobjSzpitala && FobjSzpitala->EdycjaOddzialu());
    SetFormState(QStringLiteral("BLOKADAODDZIALU"), !FobjSzpitala || !FobjSzpitala->FCanEditDaneOddzialu);
    const bool naglowek = MaWiersz(&z);
    const bool pozycja = MaWiersz(&p);
    SetFormState(QStringLiteral("JESTNAGLOWEK"), naglowek);
    SetFormState(QStringLiteral("JESTPOZYCJA"), pozycja);
    SetFormState(QStringLiteral("JESTOTWARTE"), FZlecenieOtwarte > 0);
    SetFormState(QStringLiteral("OTWARTEPODPISANE"), FOtwartePodpisane);
    const QString stan = naglowek ? TekstJesliJest(z, "STAN") : QString();
    const QDate dzis = Dzisiaj();
    const QDate od = naglowek ? DataJesliJest(z, "DATA").date() : QDate();
    const QDate doDnia = naglowek ? DataJesliJest(z, "WYK_DATA").date() : QDate();
    const bool otwarte = naglowek && stan == u"D";
    const bool dostepne =
        naglowek && (otwarte || (od.isValid() && od >= dzis) || (doDnia.isValid() && doDnia >= dzis));
    const bool podpis = naglowek && z.FindField(QStringLiteral("JestPodpis")) &&
                        z.FieldByName(QStringLiteral("JestPodpis")).AsBoolean();
    SetFormState(QStringLiteral("ZLECENIEOTWARTE"), otwarte);
    SetFormState(QStringLiteral("ZLECENIEZAMKNIETE"), naglowek && stan != u"D");
    SetFormState(QStringLiteral("ZLECENIEDOSTEPNE"), dostepne);
    SetFormState(QStringLiteral("ZLECENIEPODPISANE"), podpis);
    SetFormState(QStringLiteral("PODPISDOSTEPNY"), podpis || dostepne);
    const int klucz = naglowek ? LiczbaJesliJest(z, "KLUCZ") : 0;
    SetFormState(QStringLiteral("ZLECENIEOSTATNIE"), naglowek && klucz == FZlecenieOstatnie);
    const bool swoja = pozycja && LiczbaJesliJest(p, "ZLECENIE") == klucz;
    SetFormState(QStringLiteral("POZYCJANAGLOWKA"), naglowek && swoja);
    SetFormState(QStringLiteral("PUSTEZLECENIE"), naglowek && (!pozycja || !swoja));
    SetFormState(QStringLiteral("WCZASIEPRACY"), FWCzasiePracy);
    SetFormState(QStringLiteral("PHARMINDEX"), pozycja && !TekstJesliJest(p, "PHI_kod").isEmpty());
    btnLekarz->setVisible(edycjaNaglowka || GetFormState(QStringLiteral("EDYCJANAGLOWKA")));
    btnProdukt->setVisible(edycjaPozycji);
    const QString opis = naglowek ? TekstJesliJest(z, "OpisZleceniaLekarskiego") : QString();
    StatusLine->setText(opis.isEmpty() ? QString() : QStringLiteral("Zlecenie lekarskie : ") + opis);
}

// --- Orders -------------------------------------------------------------------------------------------

void TfrmZleceniaLekarskie::Podpis() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (!FobjSzpitala || !MaWiersz(&z))
        return;
    const int klucz = LiczbaJesliJest(z, "KLUCZ");
    {
        const KvnWaitCursor kursor;
        FobjSzpitala->UtworzXMLZleceniaLekarskiego(FXMLDokument, klucz);
    }
    const TKvnProgram& program = Program();
    const bool wolno = (program.UserGroup.trimmed() == u"L" ||
                        program.UserId.compare(u"SYSDBA", Qt::CaseInsensitive) == 0) &&
                       !FobjSzpitala->WizytaAnulowana && actNowaPozycja->isEnabled() &&
                       FobjSzpitala->State() == u"ODDZIAL";
    QPointer<TdlgPodpisHistoriiChoroby> dialog;
    if (!ExecuteDialog(
            dialog,
            {QStringLiteral("S"), QStringLiteral("Z"), QStringLiteral("L"), klucz, program.UserName, wolno},
            FobjSzpitala, true, this))
        return;
    // The signature state is a calculated value of the order: read again with the new position.
    z.Refresh();
    if (klucz == FZlecenieOtwarte)
        FOtwartePodpisane = true;
}

void TfrmZleceniaLekarskie::NoweZlecenie() {
    TobjSzpitala& obj = *FobjSzpitala;
    FdmZlecenia->ZleceniaTestNFZiPodpisuBeforeInsert(obj.Pacjent(), obj.Pobyt(), obj.Wizyta());
    const int zaklad = obj.Zaklad();
    QString dieta;
    QString opisDiety;
    FdmZlecenia->DietaOstatniegoZlecenia(obj.Pacjent(), obj.Pobyt(), zaklad, obj.Wizyta(), dieta, opisDiety);
    const TKvnProgram& program = Program();
    int lekarz = program.UserKey;
    if (!Lekarz()) {
        const KvnDataSet& ruch = *obj.dmRuchSzpitalny()->RuchOddzialowy();
        const int prowadzacy = MaWiersz(&ruch) ? LiczbaJesliJest(ruch, "LEKARZ") : 0;
        if (prowadzacy > 0)
            lekarz = prowadzacy;
    }
    FdmZlecenia->Synchronizuj(QString());
    FdmZlecenia->ZleceniaAppend();
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const auto ustaw = [&z](const char* name, const QVariant& value) {
        z.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
    };
    ustaw("PACJENT", obj.Pacjent());
    ustaw("POBYT", obj.Pobyt());
    ustaw("WIZYTA", obj.Wizyta());
    ustaw("ZAKLAD", zaklad);
    ustaw("ZLC_ZAKLAD", zaklad);
    ustaw("DATA", QDateTime(Dzisiaj(), QTime(0, 0)));
    ustaw("TYP", QStringLiteral("F"));
    ustaw("RODZAJ", QStringLiteral("S"));
    ustaw("STAN", QStringLiteral("D"));
    ustaw("PILNOSC", QStringLiteral("R"));
    if (!dieta.isEmpty())
        ustaw("DIETA", dieta);
    if (!opisDiety.isEmpty())
        ustaw("OPISDIETY", opisDiety);
    if (lekarz > 0)
        ustaw("ZLC_OSOBA", lekarz);
    KvnTestForm();
}

void TfrmZleceniaLekarskie::ZapiszZlecenieWTransakcji() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const bool nowe = z.State() == KvnDataSetState::Insert;
    const int klucz = LiczbaJesliJest(z, "KLUCZ");
    const QDate data = DataJesliJest(z, "DATA").date();
    const QDate poprzedniaData =
        FdmZlecenia->PoprzedniaDataZlecenia.isValid() ? FdmZlecenia->PoprzedniaDataZlecenia.date() : QDate();
    if (nowe || data != poprzedniaData) {
        TdmZlecenia::TPoprzednieZlecenie poprzednie;
        if (FdmZlecenia->PoprzednieZlecenieLekarskie(klucz, LiczbaJesliJest(z, "POBYT"), poprzednie)) {
            const QDate od = poprzednie.data.date();
            if (data < od)
                throw EKvnError(QStringLiteral("Poprzednie zlecenie ma późniejszą datę"));
            const QDate koniec = data > od ? data.addDays(-1) : data;
            if (!poprzednie.wykData.isValid() || poprzednie.wykData.date() != koniec ||
                poprzednie.stan == u"D")
                FdmZlecenia->ZamknijZlecenieLekarskie(poprzednie.klucz, koniec);
        }
    }
    if (!nowe)
        FdmZlecenia->DataPozycjiZlecenia(klucz, data);
    if (!z.FieldByName(QStringLiteral("WYK_DATA")).IsNull() && TekstJesliJest(z, "STAN") == u"D")
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("Z"));
    FdmZlecenia->ZleceniaZapisz(true);
    m_zapisane = klucz;
}

// What the new or re-dated order changed in its neighbours and positions is read back whole; the
// table then follows the stored orders.
void TfrmZleceniaLekarskie::PoZapisieZlecenia() {
    const int klucz = m_zapisane;
    OtworzZlecenia();
    FdmZlecenia->Synchronizuj(QString());
    FdmZlecenia->Zlecenia()->Locate(QStringLiteral("KLUCZ"), klucz);
    FdmZlecenia->Synchronizuj(QStringLiteral("N"));
    ZaznaczOstatnia();
    KvnTestForm();
}

void TfrmZleceniaLekarskie::OdswiezZlecenie() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (auto* c = dynamic_cast<TKvnClientDataSet*>(&z))
        c->ClearCalcData();
}

// --- Positions -----------------------------------------------------------------------------------------

void TfrmZleceniaLekarskie::UsunPozycjeWTransakcji() {
    FdmZlecenia->Poz_zlec_lekowUsun();
}

void TfrmZleceniaLekarskie::UsunWszystkieWTransakcji() {
    FWCzasiePracy = true;
    KvnTestForm();
    ActionList()->UpdateFormState(true, true);
    const auto koniec = qScopeGuard([this] { FWCzasiePracy = false; });
    FdmZlecenia->Synchronizuj(QString());
    KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    while (MaWiersz(p) && p.Locate(QStringLiteral("ZLECENIE"), FZlecenieOtwarte))
        FdmZlecenia->Poz_zlec_lekowUsun();
}

TKomorkaTabeli TfrmZleceniaLekarskie::KomorkaBiezacejPozycji() const {
    const KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    TKomorkaTabeli k;
    k.zlecenie = LiczbaJesliJest(p, "ZLECENIE");
    k.pozycja = LiczbaJesliJest(p, "POZYCJA");
    k.material = LiczbaJesliJest(p, "MATERIAL");
    k.produkt = LiczbaJesliJest(p, "PRODUKT");
    k.nazwa = TekstJesliJest(p, "NAZWAIOPIS");
    k.ilosc = p.FieldByName(QStringLiteral("ILOSC")).AsFloat();
    k.jm = TekstJesliJest(p, "JM");
    k.jm_zuzycia = TekstJesliJest(p, "JM_ZUZYCIA");
    k.droga_podania = TekstJesliJest(p, "DROGA_PODANIA");
    k.pora_podania = TekstJesliJest(p, "PORA_PODANIA");
    k.godz_podania = TekstJesliJest(p, "GODZ_PODANIA");
    k.dawkowanie = p.FieldByName(QStringLiteral("DAWKOWANIE")).AsString();
    k.dawka = OpisDawki(k);
    k.poraGodz = OpisPodania(k);
    return k;
}

bool TfrmZleceniaLekarskie::JestWOtwartym(const TKomorkaTabeli& AKomorka) const {
    for (const auto& [miejsce, k] : FWykazKomorek) {
        if (k.zlecenie != FZlecenieOtwarte)
            continue;
        if (AKomorka.produkt >= 1 ? k.produkt == AKomorka.produkt
                                  : k.produkt < 1 && k.nazwa.trimmed() == AKomorka.nazwa.trimmed())
            return true;
    }
    return false;
}

void TfrmZleceniaLekarskie::DodajZKomorki(const TKomorkaTabeli& k) {
    FdmZlecenia->Poz_zlec_lekowAppend();
    KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    const auto ustaw = [&p](const char* name, const QVariant& value) {
        p.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
    };
    if (k.material > 0)
        ustaw("MATERIAL", k.material);
    if (k.produkt > 0)
        ustaw("PRODUKT", k.produkt);
    ustaw("NAZWAIOPIS", k.nazwa);
    ustaw("ILOSC", k.ilosc);
    ustaw("JM", k.jm);
    ustaw("JM_ZUZYCIA", k.jm_zuzycia);
    ustaw("DROGA_PODANIA", k.droga_podania);
    ustaw("PORA_PODANIA", k.pora_podania);
    ustaw("GODZ_PODANIA", k.godz_podania);
    ustaw("DAWKOWANIE", k.dawkowanie);
    FdmZlecenia->Poz_zlec_lekowZapisz();
}

void TfrmZleceniaLekarskie::PrzepiszPozycjeWTransakcji() {
    const TKomorkaTabeli k = KomorkaBiezacejPozycji();
    if (JestWOtwartym(k))
        throw EKvnError(QStringLiteral("Produkt jest już w zleceniu"));
    FdmZlecenia->Synchronizuj(QString());
    FdmZlecenia->Zlecenia()->Locate(QStringLiteral("KLUCZ"), FZlecenieOtwarte);
    DodajZKomorki(k);
    FdmZlecenia->Synchronizuj(QStringLiteral("P"));
}

void TfrmZleceniaLekarskie::PrzepiszZlecenieWTransakcji() {
    FWCzasiePracy = true;
    KvnTestForm();
    ActionList()->UpdateFormState(true, true);
    const auto koniec = qScopeGuard([this] { FWCzasiePracy = false; });
    FdmZlecenia->Synchronizuj(QString());
    const int zlecenie = LiczbaJesliJest(*FdmZlecenia->Zlecenia(), "KLUCZ");
    QList<TKomorkaTabeli> doPrzepisania;
    for (const auto& [miejsce, k] : FWykazKomorek) {
        if (k.zlecenie != zlecenie)
            continue;
        if (JestWOtwartym(k))
            FPominietoPozycje = true;
        else
            doPrzepisania << k;
    }
    FdmZlecenia->Zlecenia()->Locate(QStringLiteral("KLUCZ"), FZlecenieOtwarte);
    for (const TKomorkaTabeli& k : doPrzepisania) {
        DodajZKomorki(k);
        FPrzepisanoPozycje = true;
    }
}

// After a position changed: the table is built again from the loaded positions and the order's
// description read again.
void TfrmZleceniaLekarskie::PoZmianiePozycji() {
    KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    const int zlecenie = MaWiersz(&p) ? LiczbaJesliJest(p, "ZLECENIE") : 0;
    const int pozycja = MaWiersz(&p) ? LiczbaJesliJest(p, "POZYCJA") : 0;
    BudujTabele();
    if (zlecenie > 0)
        p.Locate(QStringLiteral("ZLECENIE;POZYCJA"), QVariantList{zlecenie, pozycja});
    OdswiezZlecenie();
    FdmZlecenia->Synchronizuj(QStringLiteral("P"));
    KvnTestForm();
}

// --- The drug table -------------------------------------------------------------------------------------

int TfrmZleceniaLekarskie::KolumnaZlecenia(int AZlecenie) const {
    for (int i = 0; i < FWykazZlecen.size(); ++i)
        if (FWykazZlecen.at(i).first == AZlecenie)
            return i + 1;
    return 0;
}

void TfrmZleceniaLekarskie::BudujTabele() {
    FWykazKomorek.clear();
    FWykazZlecen.clear();
    FWykazProduktow.clear();
    FZlecenieOtwarte = 0;
    FOtwartePodpisane = false;
    FZlecenieOstatnie = 0;
    TKvnClientDataSet& z = *FdmZlecenia->Zlecenia();
    TKvnClientDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    const QString synchronizacja = FdmZlecenia->SynchronizacjaNaglowka  ? QStringLiteral("N")
                                   : FdmZlecenia->SynchronizacjaPozycji ? QStringLiteral("P")
                                                                        : QString();
    FdmZlecenia->Synchronizuj(QString());
    const QString format = FormatDaty();
    const QDate dzis = Dzisiaj();
    if (MaWiersz(&z)) {
        const KvnBookmark miejsce = z.GetBookmark();
        z.DisableControls();
        for (z.First(); !z.Eof(); z.Next()) {
            const int klucz = LiczbaJesliJest(z, "KLUCZ");
            FWykazZlecen << std::pair{klucz, KvnDateDisplay::Text(format, DataJesliJest(z, "DATA").date())};
            const QDate doDnia = DataJesliJest(z, "WYK_DATA").date();
            if (TekstJesliJest(z, "STAN") != u"D" && doDnia.isValid() && doDnia < dzis) {
                FZlecenieOstatnie = klucz;
            } else {
                FZlecenieOtwarte = klucz;
                FOtwartePodpisane = z.FindField(QStringLiteral("JestPodpis")) &&
                                    z.FieldByName(QStringLiteral("JestPodpis")).AsBoolean();
                FZlecenieOstatnie = klucz;
            }
        }
        z.GotoBookmark(miejsce);
        z.EnableControls();
    }
    if (MaWiersz(&p)) {
        const KvnBookmark miejsce = p.GetBookmark();
        p.DisableControls();
        for (p.First(); !p.Eof(); p.Next()) {
            TKomorkaTabeli k = KomorkaBiezacejPozycji();
            int kolumna = KolumnaZlecenia(k.zlecenie);
            if (kolumna == 0) {
                FWykazZlecen << std::pair{k.zlecenie,
                                          KvnDateDisplay::Text(format, DataJesliJest(p, "DATA_OD").date())};
                kolumna = FWykazZlecen.size();
            }
            const QString klucz = k.produkt >= 1 ? QString::number(k.produkt) : k.nazwa;
            int wiersz = 0;
            for (int i = 0; i < FWykazProduktow.size(); ++i)
                if (FWykazProduktow.at(i).first == klucz) {
                    wiersz = i + 1;
                    break;
                }
            if (wiersz == 0) {
                FWykazProduktow << std::pair{klucz, k.nazwa};
                wiersz = FWykazProduktow.size();
            }
            k.kolumna = kolumna;
            k.wiersz = wiersz;
            FWykazKomorek[{kolumna, wiersz}] = k;
        }
        p.GotoBookmark(miejsce);
        p.EnableControls();
    }
    FdmZlecenia->Synchronizuj(synchronizacja);
    UstawWymiary();
}

void TfrmZleceniaLekarskie::UstawWymiary() {
    FWypelnianie = true;
    const auto koniec = qScopeGuard([this] { FWypelnianie = false; });
    Tabela->setRowCount(Wiersze());
    Tabela->setColumnCount(Kolumny());
    Tabela->setColumnWidth(0, 250);
    for (int c = 1; c < Tabela->columnCount(); ++c)
        Tabela->setColumnWidth(c, 85);
    Tabela->setRowHeight(0, 24);
    for (int r = 1; r < Tabela->rowCount(); ++r)
        Tabela->setRowHeight(r, 36);
    Tabela->viewport()->update();
}

int TfrmZleceniaLekarskie::Kolumny() const {
    return FWykazZlecen.isEmpty() ? 2 : int(FWykazZlecen.size()) + 1;
}

int TfrmZleceniaLekarskie::Wiersze() const {
    return FWykazZlecen.isEmpty() ? 2 : std::max(2, int(FWykazProduktow.size()) + 1);
}

const TKomorkaTabeli* TfrmZleceniaLekarskie::Komorka(int ACol, int ARow) const {
    const auto it = FWykazKomorek.find({ACol, ARow});
    return it == FWykazKomorek.end() ? nullptr : &it->second;
}

QString TfrmZleceniaLekarskie::TekstKomorki(int ACol, int ARow, int ALinia) const {
    if (ACol == 0 && ARow == 0)
        return {};
    if (ACol == 0) {
        if (ARow > FWykazProduktow.size())
            return {};
        const auto [pierwsza, druga] = PodzialNazwy(FWykazProduktow.at(ARow - 1).second);
        return ALinia == 0 ? pierwsza : druga;
    }
    if (ARow == 0)
        return ALinia == 0 && ACol <= FWykazZlecen.size() ? FWykazZlecen.at(ACol - 1).second : QString();
    const TKomorkaTabeli* k = Komorka(ACol, ARow);
    if (!k)
        return {};
    return ALinia == 0 ? k->dawka : k->poraGodz;
}

void TfrmZleceniaLekarskie::ZaznaczOstatnia() {
    const int kolumna = Kolumny() - 1;
    const int wiersz = Wiersze() - 1;
    FWypelnianie = true;
    Tabela->setCurrentCell(wiersz, kolumna);
    FWypelnianie = false;
    SelectCell(kolumna, wiersz);
}

void TfrmZleceniaLekarskie::SelectCell(int ACol, int ARow) {
    if (ACol < 1 || ACol > FWykazZlecen.size())
        return;
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    if (Edytowany(z) || (p.Active() && Edytowany(p)))
        return;
    const TKomorkaTabeli* k = ARow > 0 ? Komorka(ACol, ARow) : nullptr;
    if (k) {
        FdmZlecenia->Synchronizuj(QStringLiteral("P"));
        p.Locate(QStringLiteral("ZLECENIE;POZYCJA"), QVariantList{k->zlecenie, k->pozycja});
    } else {
        FdmZlecenia->Synchronizuj(QStringLiteral("N"));
        z.Locate(QStringLiteral("KLUCZ"), FWykazZlecen.at(ACol - 1).first);
    }
    KvnTestForm();
}

void TfrmZleceniaLekarskie::TabelaMouseDown(int ACol, int ARow) {
    MCol = ACol;
    MRow = ARow;
    FKliknieteZlecenie = ACol >= 1 && ACol <= FWykazZlecen.size() ? FWykazZlecen.at(ACol - 1).first : 0;
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (FKliknieteZlecenie > 0 && MaWiersz(&z) && LiczbaJesliJest(z, "KLUCZ") != FKliknieteZlecenie) {
        SelectCell(ACol, ARow);
        ActionList()->UpdateFormState(true, true);
    }
}

void TfrmZleceniaLekarskie::TabelaDblClick(int ACol, int ARow) {
    if (FWykazKomorek.empty() || ACol < 1)
        return;
    MCol = ACol;
    MRow = ARow;
    const auto dostepna = [this](TKvnCustomAction* a) {
        KvnTestForm();
        ActionList()->UpdateFormState(true, true);
        return a->isEnabled();
    };
    const int ostatnia = Kolumny() - 1;
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    if (ARow == 0) {
        if (ACol == ostatnia && FZlecenieOtwarte > 0) {
            FdmZlecenia->Synchronizuj(QStringLiteral("N"));
            z.Locate(QStringLiteral("KLUCZ"), FZlecenieOtwarte);
            if (dostepna(actUsunWszystko)) {
                actUsunWszystko->Execute();
                return;
            }
        }
        SelectCell(ACol, 0);
        if (FZlecenieOtwarte > 0 && dostepna(actPrzepiszZlecenie)) {
            if (!KvnInteraction::Current().AskQuestion(
                    QStringLiteral("Czy przepisać zlecenie do bieżącego ?")))
                return;
            actPrzepiszZlecenie->Execute();
        }
        return;
    }
    if (!Komorka(ACol, ARow) || FZlecenieOtwarte <= 0)
        return;
    SelectCell(ACol, ARow);
    if (ACol == ostatnia && dostepna(actUsunPozycje))
        actUsunPozycje->Execute();
    else if (dostepna(actPrzepiszPozycje))
        actPrzepiszPozycje->Execute();
}

// --- Pick buttons and signing -------------------------------------------------------------------------

void TfrmZleceniaLekarskie::actLekarzExecute() {
    const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaOddzialuSzpitala"));
    int osoba = 0;
    TOpenFormParams params;
    params.Modal = true;
    params.MasterForm = this;
    params.Args = {
        false, true, QChar(u'L'), QChar(u'Z'), FobjSzpitala->Zaklad(), nazwa ? nazwa->AsString() : QString()};
    params.OnSetResult = [&osoba](QObject*, KvnDataSet* row) {
        if (row)
            osoba = row->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    };
    if (OpenForm(FskOsoby, params) && osoba > 0)
        LekarzWybrany(osoba);
}

void TfrmZleceniaLekarskie::LekarzWybrany(int AOsoba) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    z.FieldByName(QStringLiteral("ZLC_OSOBA")).SetAsInteger(AOsoba);
    KvnTestForm();
}

void TfrmZleceniaLekarskie::actProduktExecute() {
    const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaOddzialuSzpitala"));
    TOpenFormParams params;
    params.MasterForm = this;
    params.Args = {QChar(u'L'), FobjSzpitala->Zaklad(), nazwa ? nazwa->AsString() : QString(), true};
    params.OnSetResult = [this](QObject*, KvnDataSet* row) {
        if (row)
            RunReported([this, row] { ProduktWybrany(*row); });
    };
    SeekForm = nullptr;
    OpenForm(FskProdukty, params);
    SeekForm = FskProdukty.data();
}

void TfrmZleceniaLekarskie::ProduktWybrany(const KvnDataSet& AProdukt) {
    KvnDataSet& p = *FdmZlecenia->Poz_zlec_lekow();
    DoEdycji(p);
    const auto ustaw = [&p](const char* name, const QVariant& value) {
        p.FieldByName(QString::fromLatin1(name)).SetAsVariant(value);
    };
    ustaw("MATERIAL", LiczbaJesliJest(AProdukt, "material"));
    ustaw("PRODUKT", LiczbaJesliJest(AProdukt, "klucz"));
    ustaw("JM", TekstJesliJest(AProdukt, "JM"));
    ustaw("JM_ZUZYCIA", TekstJesliJest(AProdukt, "JM_EWID"));
    ustaw("ILOSC", AProdukt.FieldByName(QStringLiteral("dawka")).AsFloat());
    const QString handlowa = TekstJesliJest(AProdukt, "Nazwa_handlowa");
    const QString opis = TekstJesliJest(AProdukt, "opis_1");
    ustaw("NAZWAIOPIS",
          handlowa + (!handlowa.isEmpty() && !opis.isEmpty() ? QStringLiteral(", ") : QString()) + opis);
    KvnTestForm();
}
