#include "hospital/ward/fPrzepustkiOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/actions/KvnNowaAkcja.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

KvnField& Pole(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

} // namespace

TfrmPrzepustkiOddzialu::TfrmPrzepustkiOddzialu(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Przepustki oddziału szpitalnego"));
    srcPacjenci = new KvnDataSource(this);
    srcPrzepustki = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmPrzepustkiOddzialu::~TfrmPrzepustkiOddzialu() = default;

void TfrmPrzepustkiOddzialu::BudujOkno() {
    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* pacjent = new TKvnDBEdit(panel);
    pacjent->setObjectName(QStringLiteral("eNazwImieAdres"));
    pacjent->SetDataSource(srcPacjenci);
    pacjent->SetDataField(QStringLiteral("NazwImieAdres"));
    pacjent->SetReadOnly(true);
    uklad->addWidget(pacjent);

    gPrzepustki = new TKvnDBGrid(panel);
    gPrzepustki->setObjectName(QStringLiteral("gPrzepustki"));
    gPrzepustki->SetDataSource(srcPrzepustki);
    gPrzepustki->SetReadOnly(true);
    gPrzepustki->setSelectionBehavior(QAbstractItemView::SelectRows);
    gPrzepustki->AddColumn(QStringLiteral("Lp"), QStringLiteral("Lp"));
    gPrzepustki->AddColumn(QStringLiteral("DATA_OD"), QStringLiteral("Wyjście na przepustkę"));
    gPrzepustki->AddColumn(QStringLiteral("DO_KIEDY"), QStringLiteral("Planowany powrót"));
    gPrzepustki->AddColumn(QStringLiteral("DATA_DO"), QStringLiteral("Powrót z przepustki"));
    uklad->addWidget(gPrzepustki, 1);

    auto* edytor = new QWidget(panel);
    uklad->addWidget(edytor);
    auto* f = new QFormLayout(edytor);
    const auto czas = [this, edytor](const char* field, QList<TKvnControl*>& lista) {
        auto* w = new QWidget(edytor);
        auto* u = new QHBoxLayout(w);
        u->setContentsMargins(0, 0, 0, 0);
        for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
            auto* p = new TKvnDBDateTimePicker(w);
            p->setObjectName((rodzaj == TKvnDateTimeKind::Date ? QStringLiteral("d") : QStringLiteral("t")) +
                             QString::fromLatin1(field));
            p->SetKind(rodzaj);
            if (rodzaj == TKvnDateTimeKind::Time)
                p->SetFormat(QStringLiteral("HH:mm"));
            p->SetDataSource(srcPrzepustki);
            p->SetDataField(QString::fromLatin1(field));
            lista << p;
            u->addWidget(p);
        }
        u->addStretch(1);
        return w;
    };
    f->addRow(QStringLiteral("Wyjście na przepustkę"), czas("DATA_OD", m_edycja));
    f->addRow(QStringLiteral("Planowany powrót"), czas("DO_KIEDY", m_edycja));
    f->addRow(QStringLiteral("Powrót z przepustki"), czas("DATA_DO", m_powrot));
    auto* uwagi = new TKvnDBMemo(edytor);
    uwagi->setObjectName(QStringLiteral("mUWAGI"));
    uwagi->SetDataSource(srcPrzepustki);
    uwagi->SetDataField(QStringLiteral("UWAGI"));
    uwagi->setMaximumHeight(80);
    m_edycja << uwagi;
    f->addRow(QStringLiteral("Uwagi"), uwagi);
    for (TKvnControl* c : m_edycja + m_powrot)
        c->SetReadOnly(true);
}

void TfrmPrzepustkiOddzialu::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnAction>(list, caption, kForm + states);
    };
    const auto transakcja = [list](const QString& caption, const QString& states) {
        return NowaAkcja<TKvnDBAction>(list, caption, kForm + states);
    };
    const auto pytanie = [](const QString& text) {
        return [text](QObject*) {
            if (!Question(text))
                throw EKvnAbort();
        };
    };
    actKoniec->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .BeforeNew =
                [nowa = pytanie(QStringLiteral("Czy utworzyć opis nowej przepustki ?"))] { nowa(nullptr); },
            .NewInTransaction = [this] { Nowa(); },
            // A pass already applied went with the rollback: the list is read again.
            .AfterNewRollback =
                [this] {
                    FdmRuchSzpitalny->PrzepustkiOddzialuAnuluj();
                    FdmRuchSzpitalny->RuchOddzialowyAnuluj(false);
                    OtworzPrzepustki();
                },
            .Save = [this] { Zapisz(); },
            .AfterSave = [this] { FdmRuchSzpitalny->RuchOddzialowy()->Refresh(); },
            .Cancel =
                [this] {
                    FdmRuchSzpitalny->PrzepustkiOddzialuAnuluj();
                    FPowrot = false;
                },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { Usun(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć przepustkę ?",
            .Commands = {{{"&Nowa", "[FORM]\nNAODDZIALE\n!EDIT\n!NAPRZEPUSTCE\nCANEDIT\n"},
                          {.Built = false},
                          {.States = "[FORM]\nEDIT\nCANEDIT\n"},
                          {"Anuluj", "[FORM]\nEDIT\n"},
                          {.States = "[FORM]\nCANEDIT\nJESTPRZEPUSTKA\n!ZAMKNIETA\n!EDIT\n"},
                          {.Built = false}}},
            .Placed = false});
    actNowa = m_komendy->DBNew;
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actPowrot =
        akcja(QStringLiteral("Powrót"), QStringLiteral("CANEDIT\nJESTPRZEPUSTKA\n!ZAMKNIETA\n!EDIT\n"));
    actPowrot->OnExecute = [this](QObject*) {
        KvnDataSet& p = *FdmRuchSzpitalny->PrzepustkiOddzialu();
        DoEdycji(p);
        Pole(p, "DATA_DO").SetAsDateTime(KvnClock::Instance().Now());
        FPowrot = true;
    };
    actWycofanie = transakcja(QStringLiteral("Wycofanie"),
                              QStringLiteral("CANEDIT\nJESTPRZEPUSTKA\nZAMKNIETA\nOSTATNIA\n!EDIT\n"));
    actWycofanie->BeforeTransaction =
        pytanie(QStringLiteral("Czy wycofać informację o powrocie z przepustki ?"));
    actWycofanie->InsideTransaction = [this](QObject*) { Wycofanie(); };
    actWycofanie->AfterRollback = [this](QObject*) { FdmRuchSzpitalny->PrzepustkiOddzialuAnuluj(); };
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kForm + QStringLiteral("CANEDIT\nJESTPRZEPUSTKA\n!ZAMKNIETA\n"));
    actPowrotCanEdit = new TKvnCustomAction(list);
    actPowrotCanEdit->SetActionStates(kForm +
                                      QStringLiteral("CANEDIT\nJESTPRZEPUSTKA\n!ZAMKNIETA\nZAMYKANIE\n"));
    actGridEnabled = new TKvnCustomAction(list);
    actGridEnabled->SetActionStates(kForm + QStringLiteral("!EDIT\n"));
    // Off until the first test of the states, so that its outcome always reaches the controls.
    for (TKvnCustomAction* a : {actCanEdit, actPowrotCanEdit, actGridEnabled})
        a->setEnabled(false);
    connect(actCanEdit, &QAction::changed, this, [this] {
        for (TKvnControl* c : m_edycja)
            c->SetReadOnly(!actCanEdit->isEnabled());
    });
    connect(actPowrotCanEdit, &QAction::changed, this, [this] {
        for (TKvnControl* c : m_powrot)
            c->SetReadOnly(!actPowrotCanEdit->isEnabled());
    });
    connect(actGridEnabled, &QAction::changed, this,
            [this] { gPrzepustki->setEnabled(actGridEnabled->isEnabled()); });

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Przepustki"));
    const struct {
        TKvnCustomAction* akcja;
        const char* menu;
    } pozycje[] = {{actNowa, "&Nowa przepustka"},       {actZapisz, "&Zapisz zmiany"},
                   {actAnuluj, "Anuluj zmiany"},        {actPowrot, "Powrót z przepustki"},
                   {actWycofanie, "Wycofanie powrotu"}, {actUsun, "Usuń przepustkę"}};
    for (const auto& p : pozycje) {
        auto* button = new TKvnBitBtn(p.akcja->text(), TopCategoryPanelGroup);
        button->SetKvnAction(p.akcja);
        layout->addWidget(button);
        for (QMenu* m : {menu, frmPopupMenu}) {
            QAction* pozycja = m->addAction(QString::fromUtf8(p.menu));
            connect(pozycja, &QAction::triggered, p.akcja, &QAction::trigger);
            connect(p.akcja, &QAction::changed, pozycja, [pozycja, a = p.akcja] {
                pozycja->setEnabled(a->isEnabled());
                pozycja->setVisible(a->isVisible());
            });
        }
    }
}

TKontekstPrzepustek TKontekstPrzepustek::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {dynamic_cast<TobjSzpitala*>(AParam), AArgs.ArgsAsBoolean(0)};
}

void TfrmPrzepustkiOddzialu::Install() {
    if (!Installed()) {
        FobjSzpitala = Kontekst<TKontekstPrzepustek>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FdmRuchSzpitalny = FobjSzpitala->dmRuchSzpitalny();
        srcPacjenci->SetDataSet(FobjSzpitala->dmPacjenci()->Pacjenci());
        srcPrzepustki->SetDataSet(FdmRuchSzpitalny->PrzepustkiOddzialu());
    }
    FCanEdit = Kontekst<TKontekstPrzepustek>().CanEdit;
    FPowrot = false;
    OtworzPrzepustki();
    TkvnEditForm::Install();
}

void TfrmPrzepustkiOddzialu::OtworzPrzepustki() {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    if (MaWiersz(&ruch))
        FdmRuchSzpitalny->PrzepustkiOddzialuOtwarcie(Pole(ruch, "POBYT").AsInteger(),
                                                     Pole(ruch, "ZAKLAD").AsInteger(),
                                                     Pole(ruch, "WIZYTA").AsInteger(), true);
}

void TfrmPrzepustkiOddzialu::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (FdmRuchSzpitalny)
        FdmRuchSzpitalny->PrzepustkiOddzialuWyczysc();
}

void TfrmPrzepustkiOddzialu::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    if (!FdmRuchSzpitalny)
        return;
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    const KvnDataSet& p = *FdmRuchSzpitalny->PrzepustkiOddzialu();
    const bool jestRuch = MaWiersz(&ruch);
    const bool edycja = p.Active() && Edytowany(p);
    const bool jest = MaWiersz(&p);
    SetFormState(QStringLiteral("NAODDZIALE"), jestRuch && Pole(ruch, "STAN").AsString().trimmed() == u"O");
    SetFormState(QStringLiteral("EDIT"), edycja);
    SetFormState(QStringLiteral("NAPRZEPUSTCE"), jestRuch && Pole(ruch, "PRZEPUSTKA").AsInteger() > 0);
    SetFormState(QStringLiteral("CANEDIT"), FCanEdit);
    SetFormState(QStringLiteral("JESTPRZEPUSTKA"), jest);
    SetFormState(QStringLiteral("OSTATNIA"), !edycja && jest && Pole(p, "Ostatnia").AsBoolean());
    SetFormState(QStringLiteral("ZAMKNIETA"), jest && !edycja && !Pole(p, "DATA_DO").IsNull());
    SetFormState(QStringLiteral("ZAMYKANIE"), FPowrot);
}

// --- The actions' work ------------------------------------------------------------------------

void TfrmPrzepustkiOddzialu::ZnacznikPrzepustki(int AKlucz) {
    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    DoEdycji(ruch);
    if (AKlucz > 0)
        Pole(ruch, "PRZEPUSTKA").SetAsInteger(AKlucz);
    else
        Pole(ruch, "PRZEPUSTKA").Clear();
    FdmRuchSzpitalny->RuchOddzialowyZapisz();
}

void TfrmPrzepustkiOddzialu::Nowa() {
    FdmRuchSzpitalny->PrzepustkiOddzialuAppend();
    const int klucz = Pole(*FdmRuchSzpitalny->PrzepustkiOddzialu(), "KLUCZ").AsInteger();
    FdmRuchSzpitalny->PrzepustkiOddzialuZapisz();
    ZnacznikPrzepustki(klucz);
}

void TfrmPrzepustkiOddzialu::Zapisz() {
    FdmRuchSzpitalny->PrzepustkiOddzialuZapisz();
    if (FPowrot)
        ZnacznikPrzepustki(0);
    FPowrot = false;
}

void TfrmPrzepustkiOddzialu::Wycofanie() {
    KvnDataSet& p = *FdmRuchSzpitalny->PrzepustkiOddzialu();
    DoEdycji(p);
    Pole(p, "DATA_DO").Clear();
    const int klucz = Pole(p, "KLUCZ").AsInteger();
    FdmRuchSzpitalny->PrzepustkiOddzialuZapisz();
    ZnacznikPrzepustki(klucz);
}

void TfrmPrzepustkiOddzialu::Usun() {
    FdmRuchSzpitalny->PrzepustkiOddzialuUsun();
    ZnacznikPrzepustki(0);
}
