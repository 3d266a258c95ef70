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
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnSeekColumns.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QStringList kRodzaje = {QStringLiteral("PESEL=PESEL"), QStringLiteral("DOWOD=Dowód/paszport"),
                              QStringLiteral("NUMER=Numer")};

// The programs that offer the group filter.
const QStringList kProgramyZGrupa = {QStringLiteral("ODDZIAL"), QStringLiteral("WROTNIA"),
                                     QStringLiteral("RIRIRIVOZEDU"), QStringLiteral("DORAVIZI")};

} // namespace

TskOsoby::TskOsoby(QWidget* parent)
    : TkvnSeekForm(parent), m_dmOsoby(std::make_unique<TdmOsoby>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór osoby"));
    m_dmOsoby->Osoby()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                               QStringLiteral("SZUKANIE"), true);
    DataSource->SetDataSet(m_dmOsoby->Osoby());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));

    auto* lblNazwisko = new QLabel(QStringLiteral("&Nazwisko i imię (+ ulica)"), TopPanel);
    DodajDoPanelu({}, lblNazwisko);
    NazwiskoImie = NowaEdycja({});
    lblNazwisko->setBuddy(NazwiskoImie);
    // The kind only says where the value is looked for: choosing it searches nothing.
    Rodzaj = new TKvnComboBox(TopPanel);
    Rodzaj->SetLocalDictionary(kRodzaje);
    DodajDoPanelu({}, Rodzaj);
    Pozostale = NowaEdycja({});
    m_grupaPanel = new QWidget(TopPanel);
    auto* grupaLayout = new QHBoxLayout(m_grupaPanel);
    grupaLayout->setContentsMargins(0, 0, 0, 0);
    Grupa = new TKvnComboBox(m_grupaPanel);
    Grupa->SetDictionary(QStringLiteral("GrupyOsob"));
    Grupa->OnChange = [this](QWidget* sender) { OnChange(sender); };
    grupaLayout->addWidget(new QLabel(QStringLiteral("Grupa"), m_grupaPanel));
    grupaLayout->addWidget(Grupa);
    DodajDoPanelu({}, m_grupaPanel);
    // "Pracownik" takes the place of "Użytkownicy": only one of them is ever offered.
    Uzytkownicy = WyborSzukania(*this, QStringLiteral("Użytkownicy"));
    DodajDoPanelu({}, Uzytkownicy);
    Pracownik = WyborSzukania(*this, QStringLiteral("Pracownik"));
    DodajDoPanelu({}, Pracownik);
    Aktywnosc = ListaSzukania(*this, {QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    DodajDoPanelu({}, Aktywnosc);

    m_pola.Rejestruj(NazwiskoImie, QStringLiteral("NazwiskoImie"));
    m_pola.Rejestruj(Rodzaj, QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"));
    m_pola.Rejestruj(Pozostale, QStringLiteral("Pozostale"));
    m_pola.Rejestruj(Grupa, QStringLiteral("OpisGrupy"), QStringLiteral("Grupa"));
    m_pola.Rejestruj(Uzytkownicy, QStringLiteral("Uzytkownik"));
    m_pola.Rejestruj(Aktywnosc, QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywna"));
    m_pola.Rejestruj(Pracownik, QStringLiteral("JestPracodawca"));
    Rodzaj->SetValue(QStringLiteral("PESEL"));
    Aktywnosc->SetValue(QStringLiteral("T"));
    m_openDataObject->FieldByName(QStringLiteral("TypPracodawcy"))->SetAsString(QString());
    m_openDataObject->FieldByName(QStringLiteral("pracodawca"))->SetAsInteger(0);
    Uzytkownicy->hide();
    Pracownik->hide();

    KolumnyWyszukiwania(*DataList, {{"NazwImie", "Nazwisko i imię"},
                                    {"PESEL", "PESEL"},
                                    {"NUMER", "Numer"},
                                    {"DOWOD", "Dowód"},
                                    {"SYMBOL", "Pr.w.zawodu"},
                                    {"NAZWA", "Użytkownik"},
                                    {"OpisGrupy", "Grupa"},
                                    {"ADRTELEFON", "Telefon"}});
    PokazKolumnyWyboru(*DataList, {"SYMBOL", "NAZWA", "OpisGrupy", "ADRTELEFON"}, false);
    DataList->ColumnsChanged();
}

TskOsoby::~TskOsoby() = default;

TKontekstWyboruOsoby TKontekstWyboruOsoby::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsBoolean(0), AArgs.ArgsAsBoolean(1),
            AArgs.ArgsAsChar(2),    AArgs.ArgsAsChar(3),
            AArgs.ArgsAsInteger(4), AArgs.ArgsAsString(5),
            AArgs.ArgsAsBoolean(6), qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskOsoby::Install() {
    const TKontekstWyboruOsoby& kontekst = Kontekst<TKontekstWyboruOsoby>();
    InDataChange = true;
    const auto koniec = qScopeGuard([this] { InDataChange = false; });
    if (!Installed()) {
        const bool uzytkownicy = kontekst.Uzytkownicy;
        const bool lekarze = kontekst.Lekarze;
        Uzytkownicy->setVisible(uzytkownicy);
        PokazKolumnyWyboru(*DataList, {"NAZWA"}, uzytkownicy);
        PokazKolumnyWyboru(*DataList, {"SYMBOL", "OpisGrupy"}, lekarze);
        PokazKolumnyWyboru(*DataList, {"ADRTELEFON"}, kontekst.Telefon);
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
    const auto koniec = qScopeGuard([this] { m_aktywacja = false; });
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
    PrzekazWybor<TdmOsoby>(Kontekst<TKontekstWyboruOsoby>().Wywolujacy, klucz, &TdmOsoby::Osoby,
                           &TdmOsoby::SetKluczOsoby);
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
