#include "registers/persons/tmpOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/forms/tmpKvnSeekForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

TfrmOsobyTemplate::TfrmOsobyTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Kartoteka osobowa"));
    BudujStrone();
    BudujAkcje();
}

TfrmOsobyTemplate::~TfrmOsobyTemplate() {
    if (!m_osobyZewnetrzne)
        delete m_dmOsoby;
}

TdmOsoby* TfrmOsobyTemplate::dmOsoby() const {
    return m_dmOsoby;
}

TKvnDBEdit* TfrmOsobyTemplate::DodajEdycje(const QString& caption, const QString& column) {
    auto* edit = new TKvnDBEdit(tsDaneOsobowe);
    edit->setObjectName(QStringLiteral("e") + column);
    edit->SetDataField(column);
    m_uklad->addRow(caption, edit);
    m_edycje.insert(column.toUpper(), edit);
    return edit;
}

TKvnDBComboBox* TfrmOsobyTemplate::DodajListe(const QString& caption, const QString& column,
                                              const QString& dictionary) {
    auto* lista = new TKvnDBComboBox(tsDaneOsobowe);
    lista->setObjectName(QStringLiteral("cb") + column);
    lista->SetDataField(column);
    lista->SetDictionary(dictionary);
    m_uklad->addRow(caption, lista);
    m_listy.insert(column.toUpper(), lista);
    return lista;
}

void TfrmOsobyTemplate::BudujStrone() {
    // The header: the person's name and address, and on the right the key.
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(4, 2, 4, 2);
    auto* opis = new TKvnDBEdit(TopPanel);
    opis->SetDataField(QStringLiteral("NazwImieAdres"));
    opis->SetReadOnly(true);
    auto* klucz = new TKvnDBEdit(TopPanel);
    klucz->SetDataField(QStringLiteral("KLUCZ"));
    klucz->SetReadOnly(true);
    klucz->setMaximumWidth(90);
    top->addWidget(opis, 1);
    top->addWidget(klucz);
    m_edycje.insert(QStringLiteral("NAZWIMIEADRES"), opis);
    m_edycje.insert(QStringLiteral("KLUCZ"), klucz);

    auto* mainLayout = static_cast<QHBoxLayout*>(MainPanel->layout());
    PageControl = new QTabWidget(MainPanel);
    mainLayout->insertWidget(0, PageControl, 1);
    tsDaneOsobowe = new QWidget(PageControl);
    PageControl->addTab(tsDaneOsobowe, QStringLiteral("Dane osobowe"));
    m_uklad = new QFormLayout(tsDaneOsobowe);
    DodajEdycje(QStringLiteral("Nazwisko"), QStringLiteral("NAZWISKO"));
    DodajEdycje(QStringLiteral("Pierwsze imię"), QStringLiteral("IMIE"));
    DodajEdycje(QStringLiteral("Drugie imię"), QStringLiteral("DRUGIEIMIE"));
    DodajEdycje(QStringLiteral("Numer kadrowy"), QStringLiteral("NUMER"));
    DodajEdycje(QStringLiteral("Pesel"), QStringLiteral("PESEL"));
    // The verdict on the PESEL beside it, never typed into.
    auto* poprawny = new TKvnDBEdit(tsDaneOsobowe);
    poprawny->SetDataField(QStringLiteral("PoprawnyPesel"));
    poprawny->SetReadOnly(true);
    m_uklad->addRow(QString(), poprawny);
    m_edycje.insert(QStringLiteral("POPRAWNYPESEL"), poprawny);
    DodajEdycje(QStringLiteral("NIP"), QStringLiteral("NIP"));
    DodajListe(QStringLiteral("Płeć"), QStringLiteral("PLEC"), QStringLiteral("Plec"));
    DodajListe(QString(), QStringLiteral("TYPDOWODU"), QStringLiteral("TypDowodu"));
    DodajEdycje(QStringLiteral("Dowód"), QStringLiteral("DOWOD"));
    m_dataUrodzenia = new TKvnDBDate(tsDaneOsobowe);
    m_dataUrodzenia->SetDataField(QStringLiteral("DATAURODZENIA"));
    m_dataUrodzenia->setCalendarPopup(true);
    m_dataUrodzenia->setToolTip(QStringLiteral("Wybierz datę"));
    m_uklad->addRow(QStringLiteral("Data urodzenia"), m_dataUrodzenia);
    DodajEdycje(QStringLiteral("Miejsce urodzenia"), QStringLiteral("MIEJSCEURODZ"));
    DodajEdycje(QStringLiteral("Miejscowość"), QStringLiteral("ADRMIEJSCOWOSC"));
    DodajEdycje(QStringLiteral("Kod pocztowy"), QStringLiteral("ADRKODPOCZTOWY"));
    DodajEdycje(QStringLiteral("Dom / lokal"), QStringLiteral("ADRDOM"));
    DodajEdycje(QString(), QStringLiteral("ADRLOKAL"));
    DodajEdycje(QStringLiteral("Ulica"), QStringLiteral("ADRULICA"));
    DodajEdycje(QStringLiteral("Telefon"), QStringLiteral("ADRTELEFON"));
    DodajEdycje(QStringLiteral("E-mail"), QStringLiteral("ADRMAIL"));
}

void TfrmOsobyTemplate::BudujAkcje() {
    m_akcje = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { m_dmOsoby->SetKluczOsoby(0); },
            .Search =
                [this] {
                    OpenForm(SkOsoby, {.ParamObject = m_dmOsoby->Osoby(), .MasterForm = this});
                    return SkOsoby.data();
                },
            .Save = [this] { m_dmOsoby->OsobyZapisz(); },
            .AfterSave = [this] { PoZapisie(); },
            .Cancel =
                [this] {
                    m_dmOsoby->OsobyAnuluj();
                    if (ModalForm())
                        SeekResultKey = 0;
                },
            .Delete = [this] { m_dmOsoby->OsobyUsun(); },
            .Clear = [this] { m_dmOsoby->OsobyWyczysc(); },
        },
        TKvnRegisterActions::Options{.NewCaption = "&Nowa",
                                     .DeleteQuestion = "Czy usunąć dane osoby z systemu ?",
                                     .MenuTitle = "Osoba",
                                     .Items = {{{"&Nowa osoba"},
                                                {"&Wybór osoby"},
                                                {"&Zapisz dane osoby", "&Zapisz zmiany"},
                                                {"&Anuluj zmiany"},
                                                {"Usuń osobę z systemu"},
                                                {"Wyczyść zawartość formatki", "Wyczyść formatkę"}}}});
    m_akcje->SetEntryField(PageControl, tsDaneOsobowe, Edycja(QStringLiteral("NAZWISKO")));
    m_akcje->Publish(actNowy, actSzukaj, actZapisz, actAnuluj, actUsun, actWyczysc);
    actCanEdit = new TKvnAction(ActionList());
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nCANEDIT\n"));
    actKoniec->OnExecute = [this](QObject*) { Zamknij(); };
}

TKontekstOsoby TKontekstOsoby::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsChar(1), qobject_cast<TdmOsoby*>(AParam)};
}

void TfrmOsobyTemplate::Install() {
    const TKontekstOsoby& kontekst = Kontekst<TKontekstOsoby>();
    if (!Installed()) {
        m_dmOsoby = kontekst.Osoby;
        m_osobyZewnetrzne = m_dmOsoby != nullptr;
        if (!m_dmOsoby) {
            m_dmOsoby = new TdmOsoby();
            m_dmOsoby->PobraniePeselSymbol = true;
        }
        for (TKvnDBEdit* edit : m_edycje)
            edit->SetDataSource(m_dmOsoby->srcOsoby());
        for (TKvnDBComboBox* lista : m_listy)
            lista->SetDataSource(m_dmOsoby->srcOsoby());
        m_dataUrodzenia->SetDataSource(m_dmOsoby->srcOsoby());
    }
    TkvnEditForm::Install();
    if (m_osobyZewnetrzne || ModalForm()) {
        m_akcje->SetBrowsingVisible(false);
        actUsun->setVisible(false);
    }
    if (ModalForm()) {
        const int klucz = kontekst.Osoba;
        m_dmOsoby->SetKluczOsoby(klucz);
        if (klucz == 0) {
            const QString grupa = kontekst.Grupa;
            KvnDataSet& osoby = *m_dmOsoby->Osoby();
            osoby.FieldByName(QStringLiteral("GRUPA")).SetAsString(grupa);
            if (grupa == QLatin1String("L"))
                osoby.FieldByName(QStringLiteral("TYP_PERSONELU")).SetAsString(QStringLiteral("11"));
        }
    }
    m_nowaOsoba = m_dmOsoby->Osoby()->Active() && m_dmOsoby->Osoby()->State() == KvnDataSetState::Insert;
    m_zapisana = false;
    SeekResultKey = 0;
}

void TfrmOsobyTemplate::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (m_osobyZewnetrzne)
        return;
    if (m_dmOsoby)
        m_dmOsoby->OsobyWyczysc();
    ReleaseForm(SkOsoby);
}

void TfrmOsobyTemplate::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    m_akcje->TestStates(SkOsoby && SkOsoby->isVisible(), m_dmOsoby ? m_dmOsoby->Osoby() : nullptr);
    // The page is read-only, not disabled, while editing is not allowed.
    const bool mozna = GetFormState(QStringLiteral("CANEDIT"));
    for (auto it = m_edycje.cbegin(); it != m_edycje.cend(); ++it)
        if (it.key() != QLatin1String("NAZWIMIEADRES") && it.key() != QLatin1String("KLUCZ") &&
            it.key() != QLatin1String("POPRAWNYPESEL"))
            it.value()->SetReadOnly(!mozna);
    for (TKvnDBComboBox* lista : m_listy)
        if (lista->isEnabled())
            lista->SetReadOnly(!mozna);
    m_dataUrodzenia->SetReadOnly(!mozna);
}

void TfrmOsobyTemplate::PoZapisie() {
    m_zapisana = true;
    if (!ModalForm())
        return;
    SeekResultKey = m_dmOsoby->KluczOsoby();
    if (OnSetResult())
        OnSetResult()(this, m_dmOsoby->Osoby());
    SetModalResult(mrOK);
}

void TfrmOsobyTemplate::Zamknij() {
    // A new person never saved has no key to hand over: the caller gets Cancel and key 0 rather
    // than the key of a row that was never written.
    if (ModalForm() && m_nowaOsoba && !m_zapisana) {
        SeekResultKey = 0;
        m_dmOsoby->OsobyAnuluj();
        SetModalResult(mrCancel);
        return;
    }
    actKoniecExecute();
}
