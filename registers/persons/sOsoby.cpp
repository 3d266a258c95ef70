#include "registers/persons/sOsoby.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/dmOsoby.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QStringList kRodzaje = {QStringLiteral("PESEL=PESEL"), QStringLiteral("DOWOD=Dowód/paszport"),
                              QStringLiteral("NUMER=Numer")};

// The programs that offer the group filter.
const QStringList kProgramyZGrupa = {QStringLiteral("ODDZIAL"), QStringLiteral("WROTNIA"),
                                     QStringLiteral("RIRIRIVOZEDU"), QStringLiteral("DORAVIZI")};

void PokazKolumne(TKvnDBGrid& grid, const char* pole, bool widoczna) {
    if (TKvnGridColumn* kolumna = grid.ColumnByFieldName(QString::fromLatin1(pole)))
        kolumna->Visible = widoczna;
}

} // namespace

TskOsoby::TskOsoby(QWidget* parent)
    : TkvnSeekForm(parent), m_dmOsoby(std::make_unique<TdmOsoby>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór osoby"));
    m_dmOsoby->Osoby()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("SZUKANIE"), true);
    DataSource->SetDataSet(m_dmOsoby->Osoby());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));

    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    int pozycja = 0;
    const auto dodaj = [&](QLabel* label, QWidget* control) {
        if (label)
            top->insertWidget(pozycja++, label);
        top->insertWidget(pozycja++, control);
    };
    const auto edycja = [this]() {
        auto* edit = new TKvnEdit(TopPanel);
        edit->OnKeyDown = [this](QWidget* sender, int& key, Qt::KeyboardModifiers shift) {
            OnKeyDown(sender, key, shift);
        };
        edit->OnExit = [this](QWidget* sender) { OnExit(sender); };
        return edit;
    };
    const auto lista = [this](const QStringList& lines) {
        auto* combo = new TKvnComboBox(TopPanel);
        if (!lines.isEmpty())
            combo->SetLocalDictionary(lines);
        combo->OnChange = [this](QWidget* sender) { OnChange(sender); };
        return combo;
    };
    const auto wybor = [this](const QString& caption) {
        auto* box = new TKvnCheckBox(caption, TopPanel);
        box->OnClick = [this](QWidget* sender) { OnChange(sender); };
        return box;
    };

    NazwiskoImie = edycja();
    auto* lblNazwisko = new QLabel(QStringLiteral("&Nazwisko i imię (+ ulica)"), TopPanel);
    lblNazwisko->setBuddy(NazwiskoImie);
    dodaj(lblNazwisko, NazwiskoImie);
    // The kind only says where the value is looked for: choosing it searches nothing.
    Rodzaj = new TKvnComboBox(TopPanel);
    Rodzaj->SetLocalDictionary(kRodzaje);
    dodaj(nullptr, Rodzaj);
    Pozostale = edycja();
    dodaj(nullptr, Pozostale);
    m_grupaPanel = new QWidget(TopPanel);
    auto* grupaLayout = new QHBoxLayout(m_grupaPanel);
    grupaLayout->setContentsMargins(0, 0, 0, 0);
    Grupa = new TKvnComboBox(m_grupaPanel);
    Grupa->SetDictionary(QStringLiteral("GrupyOsob"));
    Grupa->OnChange = [this](QWidget* sender) { OnChange(sender); };
    grupaLayout->addWidget(new QLabel(QStringLiteral("Grupa"), m_grupaPanel));
    grupaLayout->addWidget(Grupa);
    dodaj(nullptr, m_grupaPanel);
    // "Pracownik" takes the place of "Użytkownicy": only one of them is ever offered.
    Uzytkownicy = wybor(QStringLiteral("Użytkownicy"));
    dodaj(nullptr, Uzytkownicy);
    Pracownik = wybor(QStringLiteral("Pracownik"));
    dodaj(nullptr, Pracownik);
    Aktywnosc = lista({QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    dodaj(nullptr, Aktywnosc);

    NazwiskoImie->RegisterOpenDataObject(QStringLiteral("NazwiskoImie"), m_openDataObject.get());
    Rodzaj->RegisterOpenDataObject(QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"),
                                   m_openDataObject.get());
    Pozostale->RegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    Grupa->RegisterOpenDataObject(QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"),
                                  m_openDataObject.get());
    Uzytkownicy->RegisterOpenDataObject(QStringLiteral("Uzytkownik"), m_openDataObject.get());
    Aktywnosc->RegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywna"),
                                      m_openDataObject.get());
    Pracownik->RegisterOpenDataObject(QStringLiteral("JestPracodawca"), m_openDataObject.get());
    Rodzaj->SetValue(QStringLiteral("PESEL"));
    Aktywnosc->SetValue(QStringLiteral("T"));
    m_openDataObject->FieldByName(QStringLiteral("TypPracodawcy"))->SetAsString(QString());
    m_openDataObject->FieldByName(QStringLiteral("pracodawca"))->SetAsInteger(0);
    Uzytkownicy->hide();
    Pracownik->hide();

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NazwImie", "Nazwisko i imię"},
                   {"PESEL", "PESEL"},
                   {"NUMER", "Numer"},
                   {"DOWOD", "Dowód"},
                   {"SYMBOL", "Pr.w.zawodu"},
                   {"NAZWA", "Użytkownik"},
                   {"OpisGrupy", "Grupa"},
                   {"ADRTELEFON", "Telefon"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    for (const char* pole : {"SYMBOL", "NAZWA", "OpisGrupy", "ADRTELEFON"})
        PokazKolumne(*DataList, pole, false);
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskOsoby::~TskOsoby() {
    NazwiskoImie->UnRegisterOpenDataObject(QStringLiteral("NazwiskoImie"), m_openDataObject.get());
    Rodzaj->UnRegisterOpenDataObject(QStringLiteral("OpisRodzaju"), m_openDataObject.get());
    Pozostale->UnRegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    Grupa->UnRegisterOpenDataObject(QStringLiteral("OpisGrupy"), m_openDataObject.get());
    Uzytkownicy->UnRegisterOpenDataObject(QStringLiteral("Uzytkownik"), m_openDataObject.get());
    Aktywnosc->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), m_openDataObject.get());
    Pracownik->UnRegisterOpenDataObject(QStringLiteral("JestPracodawca"), m_openDataObject.get());
}

TKontekstWyboruOsoby TKontekstWyboruOsoby::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsBoolean(0), AArgs.ArgsAsBoolean(1),
            AArgs.ArgsAsChar(2),    AArgs.ArgsAsChar(3),
            AArgs.ArgsAsInteger(4), AArgs.ArgsAsString(5),
            AArgs.ArgsAsBoolean(6), qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskOsoby::Install() {
    const TKontekstWyboruOsoby& kontekst = Kontekst<TKontekstWyboruOsoby>();
    InDataChange = true;
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{InDataChange};
    if (!Installed()) {
        const bool uzytkownicy = kontekst.Uzytkownicy;
        const bool lekarze = kontekst.Lekarze;
        Uzytkownicy->setVisible(uzytkownicy);
        PokazKolumne(*DataList, "NAZWA", uzytkownicy);
        PokazKolumne(*DataList, "SYMBOL", lekarze);
        PokazKolumne(*DataList, "OpisGrupy", lekarze);
        PokazKolumne(*DataList, "ADRTELEFON", kontekst.Telefon);
        DataList->ColumnsChanged();
        QStringList rodzaje = kRodzaje;
        if (uzytkownicy)
            rodzaje << QStringLiteral("NAZWA=Nazwa użytkownika");
        if (lekarze)
            rodzaje << QStringLiteral("SYMBOL=Nr prawa wyk.zawodu");
        rodzaje << QStringLiteral("KLUCZ=Identyfikator systemowy");
        Rodzaj->SetLocalDictionary(rodzaje);
        Rodzaj->SetValue(QStringLiteral("PESEL"));
        const TKvnProgram* program = TKvnProgram::Current();
        const bool zGrupa = program && kProgramyZGrupa.contains(program->ProgramId.toUpper());
        m_grupaPanel->setVisible(zGrupa);
        if (zGrupa) {
            const QString grupa = kontekst.Grupa;
            if (lekarze)
                Grupa->SetDictionary(QStringLiteral("GrupyOsobMed"));
            if (!grupa.isEmpty())
                Grupa->SetValue(grupa);
        }
    }
    TkvnSeekForm::Install();

    const int pracodawca = kontekst.Pracodawca;
    const bool jestPrac = pracodawca > 0;
    const QString typPracodawcy = jestPrac ? kontekst.TypPracodawcy : QString();
    Pracownik->setVisible(jestPrac);
    if (jestPrac) {
        if (!kontekst.NazwaPracodawcy.isEmpty())
            Pracownik->setText(kontekst.NazwaPracodawcy);
        m_openDataObject->FieldByName(QStringLiteral("TypPracodawcy"))->SetAsString(typPracodawcy);
        m_openDataObject->FieldByName(QStringLiteral("pracodawca"))->SetAsInteger(pracodawca);
    } else {
        m_openDataObject->FieldByName(QStringLiteral("JestPracodawca"))->SetAsBoolean(false);
        Pracownik->setChecked(false);
        m_openDataObject->FieldByName(QStringLiteral("TypPracodawcy"))->SetAsString(QString());
        m_openDataObject->FieldByName(QStringLiteral("pracodawca"))->SetAsInteger(0);
    }
    // The same place of work as last time keeps the list and what was typed for it; another
    // one opens the list anew on the next activation.
    const bool tenSam =
        jestPrac == m_jestPrac && typPracodawcy == m_typPracodawcy && pracodawca == m_pracodawca;
    RefreshOnActivate = tenSam;
    m_jestPrac = jestPrac;
    m_typPracodawcy = typPracodawcy;
    m_pracodawca = pracodawca;
}

void TskOsoby::OpenData(bool ARefresh) {
    TKvnClientDataSet* osoby = m_dmOsoby->Osoby();
    if (!ARefresh || (SeekObject && !SeekText.isEmpty()) || !osoby->Active()) {
        m_dmOsoby->OsobyOtworz(*m_openDataObject);
        return;
    }
    if (!m_aktywacja)
        osoby->Refresh();
}

void TskOsoby::FormActivate() {
    m_aktywacja = true;
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{m_aktywacja};
    TkvnSeekForm::FormActivate();
    const TKvnClientDataSet* osoby = m_dmOsoby->Osoby();
    if (m_start || !osoby->Active() || osoby->IsEmpty())
        NazwiskoImie->setFocus();
    m_start = false;
}

void TskOsoby::SetResult() {
    TKvnClientDataSet* osoby = m_dmOsoby->Osoby();
    if (!osoby->Active() || osoby->IsEmpty())
        return;
    const int klucz = osoby->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz <= 0)
        return;
    TKvnClientDataSet* wywolujacy = Kontekst<TKontekstWyboruOsoby>().Wywolujacy;
    if (!wywolujacy)
        return;
    if (auto* dm = qobject_cast<TdmOsoby*>(wywolujacy->parent()); dm && dm->Osoby() == wywolujacy)
        dm->SetKluczOsoby(klucz);
    else
        TdmOsoby::OtworzWZbiorze(*wywolujacy, klucz);
}

int TskOsoby::WybierzOsobeZakladu(QWidget* AMaster, QChar AGrupa, int AZaklad, const QString& ANazwaZakladu) {
    QPointer<TskOsoby> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    TOpenFormParams params;
    params.Modal = true;
    params.MasterForm = qobject_cast<TkvnForm*>(AMaster);
    params.Kontekst = TKontekstWyboruOsoby{.Lekarze = true,
                                           .Grupa = AGrupa.isNull() ? QString() : QString(AGrupa),
                                           .TypPracodawcy = QStringLiteral("Z"),
                                           .Pracodawca = AZaklad,
                                           .NazwaPracodawcy = ANazwaZakladu};
    int wybrana = 0;
    params.OnSetResult = [&wybrana](QObject*, KvnDataSet* wiersz) {
        if (MaWiersz(wiersz))
            wybrana = wiersz->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    };
    OpenForm(okno, params);
    return wybrana;
}
