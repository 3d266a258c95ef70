#include "registers/units/tmpZaklady.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/sOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/sZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QToolButton>

TfrmZakladyTemplate::TfrmZakladyTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Jednostka organizacyjna"));
    BudujStrone();
    BudujAkcje();
}

TfrmZakladyTemplate::~TfrmZakladyTemplate() {
    if (!m_zakladyZewnetrzne)
        delete m_dmZaklady;
}

TdmZaklady* TfrmZakladyTemplate::dmZaklady() const {
    return m_dmZaklady;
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
    m_akcje = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { m_dmZaklady->SetKluczZakladu(0); },
            .Search =
                [this] {
                    OpenForm(SkZaklady, {.Args = {QChar(), false, Podmiot, WszystkiePodmioty},
                                         .ParamObject = m_dmZaklady->Zaklady(),
                                         .MasterForm = this});
                    return SkZaklady.data();
                },
            .Save = [this] { m_dmZaklady->ZakladyZapisz(); },
            .AfterSave = [this] { PoZapisie(); },
            .Cancel = [this] { m_dmZaklady->ZakladyAnuluj(); },
            .Delete = [this] { m_dmZaklady->ZakladyUsun(); },
            .Clear = [this] { m_dmZaklady->ZakladyWyczysc(); },
        },
        TKvnRegisterActions::Options{.DeleteQuestion = "Czy usunąć dane zakładu z systemu ?",
                                     .MenuTitle = "Zakład",
                                     .Items = {{{"&Nowy zakład"},
                                                {"wy&Szukaj zakład"},
                                                {"&Zapisz zmiany"},
                                                {"&Anuluj zmiany"},
                                                {"Usuń zakład"},
                                                {"Wyczyść formatkę"}}}});
    m_akcje->SetEntryField(PageControl, tsDaneOgolne, Edycja(QStringLiteral("NAZWA")));
    m_akcje->Publish(actNowy, actSzukaj, actZapisz, actAnuluj, actUsun, actWyczysc);
    actCanEdit = new TKvnAction(ActionList());
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nCANEDIT\n"));
}

TKontekstZakladu TKontekstZakladu::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsChar(1),    AArgs.ArgsAsInteger(2),
            AArgs.ArgsAsBoolean(3), AArgs.ArgsAsBoolean(4), qobject_cast<TdmZaklady*>(AParam)};
}

void TfrmZakladyTemplate::Install() {
    const TKontekstZakladu& kontekst = Kontekst<TKontekstZakladu>();
    Podmiot = kontekst.Podmiot;
    WszystkiePodmioty = kontekst.WszystkiePodmioty;
    if (!Installed()) {
        m_dmZaklady = kontekst.Zaklady;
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
    m_akcje->SetBrowsingVisible(!ograniczone);
    actUsun->setVisible(!ograniczone);
    // A modal window ends through save or cancel only.
    actKoniec->setVisible(!ModalForm());
    BottomMenuPanel->setVisible(!ModalForm());
    if (ModalForm()) {
        const int klucz = kontekst.Zaklad;
        m_dmZaklady->SetKluczZakladu(klucz);
        if (klucz == 0)
            m_dmZaklady->Zaklady()->FieldByName(QStringLiteral("GRUPA")).SetAsString(kontekst.Grupa);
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
    TKvnClientDataSet* zaklady = m_dmZaklady ? m_dmZaklady->Zaklady() : nullptr;
    const bool dane = m_akcje->TestStates(SkZaklady && SkZaklady->isVisible(), zaklady);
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
