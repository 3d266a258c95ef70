#include "registers/units/tmpZaklady.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

bool ZakladEdytowany(const TdmZaklady* dm) {
    return dm && dm->Zaklady()->Active() && Edytowany(*dm->Zaklady());
}

// The hourglass for the time of a piece of work.
class Klepsydra {
public:
    Klepsydra() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Klepsydra() { QGuiApplication::restoreOverrideCursor(); }
    Klepsydra(const Klepsydra&) = delete;
    Klepsydra& operator=(const Klepsydra&) = delete;
};

} // namespace

TfrmZakladyTemplate::TfrmZakladyTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Jednostka organizacyjna"));
    BudujStrone();
    BudujAkcje();
}

TfrmZakladyTemplate::~TfrmZakladyTemplate() {
    if (!m_zakladyZewnetrzne)
        delete m_dmZaklady;
}

TKvnDBEdit* TfrmZakladyTemplate::DodajEdycje(const QString& caption, const QString& column) {
    auto* edit = new TKvnDBEdit(tsDaneOgolne);
    edit->setObjectName(QStringLiteral("e") + column);
    edit->SetDataField(column);
    m_uklad->addRow(caption, edit);
    m_edycje.insert(column.toUpper(), edit);
    return edit;
}

QWidget* TfrmZakladyTemplate::WierszWyboru(const QString& column, QToolButton*& wybierz,
                                           QToolButton*& wyczysc) {
    auto* wiersz = new QWidget(tsDaneOgolne);
    auto* uklad = new QHBoxLayout(wiersz);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* opis = new TKvnDBEdit(wiersz);
    opis->SetDataField(column);
    opis->SetReadOnly(true);
    m_edycje.insert(column.toUpper(), opis);
    wybierz = new QToolButton(wiersz);
    wybierz->setText(QStringLiteral("..."));
    wyczysc = new QToolButton(wiersz);
    wyczysc->setText(QStringLiteral("X"));
    uklad->addWidget(opis, 1);
    uklad->addWidget(wybierz);
    uklad->addWidget(wyczysc);
    return wiersz;
}

void TfrmZakladyTemplate::BudujStrone() {
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(4, 2, 4, 2);
    for (const char* pole : {"KLUCZ", "NAZWA"}) {
        auto* edit = new TKvnDBEdit(TopPanel);
        edit->SetDataField(QString::fromLatin1(pole));
        edit->SetReadOnly(true);
        top->addWidget(edit, pole[0] == 'N' ? 1 : 0);
        m_edycje.insert(QStringLiteral("TOP_") + QString::fromLatin1(pole), edit);
    }

    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    tsDaneOgolne = new QWidget(PageControl);
    PageControl->addTab(tsDaneOgolne, QStringLiteral("Dane ogólne"));
    m_uklad = new QFormLayout(tsDaneOgolne);
    DodajEdycje(QStringLiteral("Identyfikator"), QStringLiteral("IDENT"));
    DodajEdycje(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"));
    DodajEdycje(QString(), QStringLiteral("NAZWA_JEDN"));
    m_uklad->addRow(QStringLiteral("Nadrzędny"),
                    WierszWyboru(QStringLiteral("OpisNadrzednego"), btnNadrzedny, btnNadrzednyUsun));
    m_wierszSzefa = WierszWyboru(QStringLiteral("OpisSzefa"), btnSzef, btnSzefUsun);
    m_uklad->addRow(QStringLiteral("Szef"), m_wierszSzefa);
    m_wierszTelefonu = DodajEdycje(QStringLiteral("Telefon"), QStringLiteral("TELEFON"));
    connect(btnNadrzedny, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzNadrzedny(); }); });
    connect(btnNadrzednyUsun, &QToolButton::clicked, this,
            [this] { RunReported([this] { WyczyscNadrzedny(); }); });
    connect(btnSzef, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzSzefa(); }); });
    connect(btnSzefUsun, &QToolButton::clicked, this, [this] { RunReported([this] { WyczyscSzefa(); }); });
}

void TfrmZakladyTemplate::BudujAkcje() {
    TKvnActionList* list = ActionList();
    const auto akcja = [list](const QString& caption, const QString& states) {
        auto* a = new TKvnAction(list, caption);
        a->SetActionStates(states);
        return a;
    };
    actSzukaj = akcja(QStringLiteral("&Szukaj"), QStringLiteral("[FORM]\n!EDIT\n!SEEKING\n"));
    actSzukaj->OnExecute = [this](QObject*) {
        SeekForm = nullptr;
        OpenForm(SkZaklady, {.Args = {QChar(), false, Podmiot, WszystkiePodmioty},
                             .ParamObject = m_dmZaklady->Zaklady(),
                             .MasterForm = this});
        SeekForm = SkZaklady.data();
    };
    actNowy = akcja(QStringLiteral("&Nowy"), QStringLiteral("[FORM]\n!EDIT\n!SEEKING\n"));
    actNowy->OnExecute = [this](QObject*) {
        m_dmZaklady->SetKluczZakladu(0);
        PageControl->setCurrentWidget(tsDaneOgolne);
        if (TKvnDBEdit* nazwa = Edycja(QStringLiteral("NAZWA")))
            nazwa->setFocus();
    };
    actZapisz = new TKvnDBAction(list, QStringLiteral("&Zapisz"));
    actZapisz->SetActionStates(QStringLiteral("[FORM]\nEDIT\n[USER]\nEDIT\n"));
    actZapisz->InsideTransaction = [this](QObject*) { m_dmZaklady->ZakladyZapisz(); };
    actZapisz->AfterCommit = [this](QObject*) { PoZapisie(); };
    actAnuluj = akcja(QStringLiteral("&Anuluj"), QStringLiteral("[FORM]\nEDIT\n"));
    actAnuluj->OnExecute = [this](QObject*) {
        m_dmZaklady->ZakladyAnuluj();
        if (ModalForm())
            SetModalResult(mrCancel);
    };
    actUsun = new TKvnDBAction(list, QStringLiteral("Usuń"));
    actUsun->SetActionStates(QStringLiteral("[FORM]\n!EDIT\nISDATA\n[USER]\nNEW\n"));
    actUsun->BeforeTransaction = [](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć dane zakładu z systemu ?")))
            throw EKvnAbort();
    };
    actUsun->InsideTransaction = [this](QObject*) {
        Klepsydra klepsydra;
        m_dmZaklady->ZakladyUsun();
    };
    actWyczysc = akcja(QStringLiteral("Wyczyść"), QStringLiteral("[FORM]\n!EDIT\n!SEEKING\nISDATA\n"));
    actWyczysc->OnExecute = [this](QObject*) { m_dmZaklady->ZakladyWyczysc(); };
    actCanEdit = akcja(QString(), QStringLiteral("[FORM]\nCANEDIT\n"));

    auto* layout = static_cast<QVBoxLayout*>(TopCategoryPanelGroup->layout());
    QMenu* menu = MainMenu->addMenu(QStringLiteral("Zakład"));
    const struct {
        QAction* akcja;
        const char* menu;
    } pozycje[] = {{actNowy, "&Nowy zakład"},     {actSzukaj, "wy&Szukaj zakład"},
                   {actZapisz, "&Zapisz zmiany"}, {actAnuluj, "&Anuluj zmiany"},
                   {actUsun, "Usuń zakład"},      {actWyczysc, "Wyczyść formatkę"}};
    for (const auto& p : pozycje) {
        // Hidden actions free their place: save and cancel move up where new and search were.
        auto* button = new TKvnBitBtn(p.akcja->text(), TopCategoryPanelGroup);
        button->SetKvnAction(static_cast<TKvnCustomAction*>(p.akcja));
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

void TfrmZakladyTemplate::Install() {
    Podmiot = ArgsAsInteger(2);
    WszystkiePodmioty = ArgsAsBoolean(3);
    if (!Installed()) {
        m_dmZaklady = qobject_cast<TdmZaklady*>(ParamObject());
        m_zakladyZewnetrzne = m_dmZaklady != nullptr;
        if (!m_dmZaklady) {
            m_dmZaklady = new TdmZaklady();
            m_dmZaklady->Podmiot = Podmiot;
        }
        for (TKvnDBEdit* edit : m_edycje)
            edit->SetDataSource(m_dmZaklady->srcZaklady());
        for (TKvnDBComboBox* lista : m_listy)
            lista->SetDataSource(m_dmZaklady->srcZaklady());
        PageControl->setCurrentWidget(tsDaneOgolne);
    }
    TkvnEditForm::Install();
    const bool ograniczone = m_zakladyZewnetrzne || ModalForm();
    for (TKvnAction* a : {actSzukaj, actNowy, actWyczysc})
        a->setVisible(!ograniczone);
    actUsun->setVisible(!ograniczone);
    // A modal window ends through save or cancel only.
    actKoniec->setVisible(!ModalForm());
    BottomMenuPanel->setVisible(!ModalForm());
    if (ModalForm()) {
        const int klucz = ArgsAsInteger(0);
        m_dmZaklady->SetKluczZakladu(klucz);
        if (klucz == 0)
            m_dmZaklady->Zaklady()->FieldByName(QStringLiteral("GRUPA")).SetAsString(ArgsAsChar(1));
    }
}

void TfrmZakladyTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (m_zakladyZewnetrzne)
        return;
    if (m_dmZaklady)
        m_dmZaklady->ZakladyWyczysc();
    ReleaseForm(SkZaklady);
}

void TfrmZakladyTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    SetFormState(QStringLiteral("SEEKING"), SkZaklady && SkZaklady->isVisible());
    SetFormState(QStringLiteral("CANEDIT"),
                 !GetFormState(QStringLiteral("SEEKING")) || GetFormState(QStringLiteral("ISDOCKEDFORM")));
    TKvnClientDataSet* zaklady = m_dmZaklady ? m_dmZaklady->Zaklady() : nullptr;
    const bool dane = zaklady && zaklady->Active() && !zaklady->IsEmpty();
    SetFormState(QStringLiteral("ISDATA"), dane);
    SetFormState(QStringLiteral("EDIT"), ZakladEdytowany(m_dmZaklady));
    const bool mozna = GetFormState(QStringLiteral("CANEDIT"));
    const bool wybor = dane && mozna;
    const auto wieksze = [&](const char* pole) {
        return dane && zaklady->FieldByName(QString::fromLatin1(pole)).AsInteger() > 0;
    };
    btnNadrzedny->setVisible(wybor);
    btnNadrzednyUsun->setVisible(wybor && wieksze("NADRZEDNY"));
    btnSzef->setVisible(wybor);
    btnSzefUsun->setVisible(wybor && wieksze("SZEF"));
    for (const QString& pole : {QStringLiteral("IDENT"), QStringLiteral("NAZWA"),
                                QStringLiteral("NAZWA_JEDN"), QStringLiteral("TELEFON")})
        if (TKvnDBEdit* edit = Edycja(pole))
            edit->SetReadOnly(!mozna);
    for (TKvnDBComboBox* lista : m_listy)
        lista->SetReadOnly(!mozna);
}

void TfrmZakladyTemplate::PoZapisie() {
    if (!ModalForm())
        return;
    KvnDataSet& zaklady = *m_dmZaklady->Zaklady();
    KluczZapisanegoZakladu = zaklady.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    IdentZapisanegoZakladu = zaklady.FieldByName(QStringLiteral("IDENT")).AsString();
    if (OnSetResult())
        OnSetResult()(this, m_dmZaklady->Zaklady());
    SetModalResult(mrOK);
}

void TfrmZakladyTemplate::WybierzNadrzedny() {
    if (!OpenForm(FskZaklady, {.Args = {QChar(), false, Podmiot, WszystkiePodmioty}, .Modal = true}))
        return;
    KvnDataSet& zaklady = *m_dmZaklady->Zaklady();
    const int klucz = SeekResultKey;
    if (klucz == zaklady.FieldByName(QStringLiteral("KLUCZ")).AsInteger())
        throw EKvnError(QStringLiteral("To jest ta sama jednostka"));
    DoEdycji(zaklady);
    zaklady.FieldByName(QStringLiteral("NADRZEDNY")).SetAsInteger(klucz);
}

void TfrmZakladyTemplate::WyczyscNadrzedny() {
    KvnDataSet& zaklady = *m_dmZaklady->Zaklady();
    DoEdycji(zaklady);
    zaklady.FieldByName(QStringLiteral("NADRZEDNY")).Clear();
}

void TfrmZakladyTemplate::WybierzSzefa() {
    if (!OpenForm(FskOsoby, {.Modal = true}))
        return;
    KvnDataSet& zaklady = *m_dmZaklady->Zaklady();
    DoEdycji(zaklady);
    zaklady.FieldByName(QStringLiteral("SZEF")).SetAsInteger(SeekResultKey);
}

void TfrmZakladyTemplate::WyczyscSzefa() {
    KvnDataSet& zaklady = *m_dmZaklady->Zaklady();
    DoEdycji(zaklady);
    zaklady.FieldByName(QStringLiteral("SZEF")).Clear();
}
