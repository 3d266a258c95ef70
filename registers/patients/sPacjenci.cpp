#include "registers/patients/sPacjenci.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnSeekColumns.h"

#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScopeGuard>

namespace {

const QStringList kRodzaje = {QStringLiteral("PESEL=PESEL"),
                              QStringLiteral("DOWOD=Dowód/paszport"),
                              QStringLiteral("NUMER=Numer"),
                              QStringLiteral("INNE_DOKUMENTY=Inne dokumenty"),
                              QStringLiteral("ADRMIEJSCOWOSC=Miejscowość"),
                              QStringLiteral("ADRULICA=Ulica"),
                              QStringLiteral("TELEFON=Telefon"),
                              QStringLiteral("KLUCZ=Identyfikator systemowy")};

// The search panel is taller while it offers the clinic's patients.
constexpr int kPanelZPoradnia = 85;
constexpr int kPanelBezPoradni = 65;

} // namespace

TskPacjenci::TskPacjenci(QWidget* parent)
    : TkvnSeekForm(parent), m_dmPacjenci(std::make_unique<TdmPacjenci>()),
      m_openDataObject(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wybór osoby"));
    m_dmPacjenci->Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                     QStringLiteral("SZUKANIE"), true);
    DataSource->SetDataSet(m_dmPacjenci->Pacjenci());
    m_openDataObject->SetState(QStringLiteral("SZUKANIE"));
    CloseBeforeRefresh = true;

    auto* lblNazwisko = new QLabel(QStringLiteral("&Nazwisko i imię (+ ulica)"), TopPanel);
    DodajDoPanelu({}, lblNazwisko);
    NazwiskoImie = NowaEdycja({});
    lblNazwisko->setBuddy(NazwiskoImie);
    m_pola.Rejestruj(NazwiskoImie, QStringLiteral("NazwiskoImie"));
    Rodzaj = ListaSzukania(*this, kRodzaje);
    DodajDoPanelu({}, Rodzaj);
    m_pola.Rejestruj(Rodzaj, QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"));
    Pozostale = NowaEdycja({});
    m_pola.Rejestruj(Pozostale, QStringLiteral("Pozostale"));
    PacjenciPoradni = WyborSzukania(*this, QStringLiteral("Pacjenci poradni"));
    DodajDoPanelu({}, PacjenciPoradni);
    m_pola.Rejestruj(PacjenciPoradni, QStringLiteral("PacjenciPoradni"));
    lblNumerPoradni = new QLabel(QStringLiteral("Numer pacjenta w poradni"), TopPanel);
    DodajDoPanelu({}, lblNumerPoradni);
    NumerPoradni = NowaEdycja({});
    NumerPoradni->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), NumerPoradni));
    lblNumerPoradni->setBuddy(NumerPoradni);
    m_pola.Rejestruj(NumerPoradni, QStringLiteral("NumerPoradni"));
    Aktywnosc = ListaSzukania(*this, {QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    DodajDoPanelu({}, Aktywnosc);
    m_pola.Rejestruj(Aktywnosc, QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywnosc"));

    m_openDataObject->FieldByName(QStringLiteral("PoradniaPacjenta"))->SetAsInteger(0);
    Rodzaj->SetValue(QStringLiteral("PESEL"));
    Aktywnosc->SetValue(QStringLiteral("T"));
    PacjenciPoradni->hide();
    TopPanel->setFixedHeight(kPanelBezPoradni);

    KolumnyWyszukiwania(*DataList, {{"NazwImieZgon", "Nazwisko i imię"},
                                    {"PESEL", "PESEL"},
                                    {"wPOZ", "w POZ"},
                                    {"NUMER", "Numer"},
                                    {"DOWOD", "Dowód"},
                                    {"Adres", "Adres"},
                                    {"TelefonyZWykazu", "Telefony"}});
}

TskPacjenci::~TskPacjenci() = default;

int TskPacjenci::SzukajModalnie(QPointer<TskPacjenci>& okno, TKvnClientDataSet* pacjenci,
                                const TVarRecsArray& args) {
    int klucz = 0;
    RunReported([&] {
        SeekResultKey = 0;
        if (OpenForm(okno, {.Args = args, .ParamObject = pacjenci, .Modal = true}))
            klucz = SeekResultKey;
    });
    return klucz;
}

bool TskPacjenci::PoradniaMaPacjentow(int zaklad) const {
    if (zaklad <= 0)
        return false;
    return TdmPacjenci::PoradniaMaPacjentow(zaklad);
}

TKontekstWyboruPacjenta TKontekstWyboruPacjenta::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsString(1),  AArgs.ArgsAsBoolean(2),
            AArgs.ArgsAsString(3), AArgs.ArgsAsInteger(4), qobject_cast<TKvnClientDataSet*>(AParam)};
}

void TskPacjenci::Install() {
    const TKontekstWyboruPacjenta kontekst = Kontekst<TKontekstWyboruPacjenta>();
    if (!Installed() && kontekst.Rejestracja) {
        const QString wybrany = m_openDataObject->FieldByName(QStringLiteral("Rodzaj"))->AsString();
        Rodzaj->SetLocalDictionary(kRodzaje +
                                   QStringList{QStringLiteral("DEKLARACJA=Nr deklaracji pacjenta")});
        Rodzaj->SetValue(wybrany.isEmpty() ? QStringLiteral("PESEL") : wybrany);
    }
    const int poradnia = kontekst.Poradnia;
    if (poradnia != m_poradnia) {
        m_poradnia = poradnia;
        const bool zPoradnia = PoradniaMaPacjentow(poradnia);
        m_openDataObject->FieldByName(QStringLiteral("PoradniaPacjenta"))
            ->SetAsInteger(zPoradnia ? poradnia : 0);
        PacjenciPoradni->setVisible(zPoradnia);
        TopPanel->setFixedHeight(zPoradnia ? kPanelZPoradnia : kPanelBezPoradni);
    }
    TkvnSeekForm::Install();
}

void TskPacjenci::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    const bool numer = !PacjenciPoradni->isHidden() && PacjenciPoradni->isChecked();
    NumerPoradni->setVisible(numer);
    lblNumerPoradni->setVisible(numer);
}

void TskPacjenci::FormActivate() {
    m_aktywacja = true;
    const auto koniec = qScopeGuard([this] { m_aktywacja = false; });
    TkvnSeekForm::FormActivate();

    const TKontekstWyboruPacjenta kontekst = Kontekst<TKontekstWyboruPacjenta>();
    const bool rejestracja = kontekst.Rejestracja;
    if (TKvnGridColumn* wPoz = DataList->ColumnByFieldName(QStringLiteral("wPOZ"))) {
        wPoz->Visible = rejestracja;
        DataList->ColumnsChanged();
    }
    if (rejestracja) {
        TKvnParamList& stan = m_dmPacjenci->Pacjenci()->KvnDataSetCustomState();
        stan.WriteAsBoolean(QStringLiteral("STAN"), QStringLiteral("MEDYCZNE"), true);
        stan.WriteAsBoolean(QStringLiteral("DODSTAN"), QStringLiteral("SZUKANIEPRZYCHODNIA"), true);
    }

    // The PESEL wins over the number, the number over the name.
    const QString pesel = kontekst.Pesel.trimmed();
    const QString numer = kontekst.Numer.trimmed();
    if (!pesel.isEmpty() || !numer.isEmpty()) {
        InDataChange = true;
        Rodzaj->SetValue(pesel.isEmpty() ? QStringLiteral("NUMER") : QStringLiteral("PESEL"));
        InDataChange = false;
        NazwiskoImie->clear();
        NazwiskoImie->SendToDataOpenObject();
        SzukajW(Pozostale, pesel.isEmpty() ? numer : pesel);
        return;
    }
    NazwiskoImie->setFocus();
    const QString nazwisko = kontekst.Nazwisko.trimmed();
    if (!nazwisko.isEmpty())
        SzukajW(NazwiskoImie, nazwisko);
}

void TskPacjenci::SzukajW(TKvnEdit* pole, const QString& tekst) {
    pole->setText(tekst);
    pole->SendToDataOpenObject();
    SeekText = tekst;
    SeekObject = pole;
    Seek(false);
}

void TskPacjenci::OpenData(bool ARefresh) {
    TKvnClientDataSet* pacjenci = m_dmPacjenci->Pacjenci();
    if (!ARefresh || (SeekObject && !SeekText.isEmpty()) || !pacjenci->Active()) {
        m_dmPacjenci->PacjenciOtworz(*m_openDataObject);
        return;
    }
    if (!m_aktywacja)
        pacjenci->Refresh();
}

void TskPacjenci::SetResult() {
    TKvnClientDataSet* pacjenci = m_dmPacjenci->Pacjenci();
    if (!pacjenci->Active() || pacjenci->IsEmpty())
        return;
    const int klucz = pacjenci->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz == 0)
        return;
    // The caller's own patient module keeps its current patient through its key.
    PrzekazWybor<TdmPacjenci>(Kontekst<TKontekstWyboruPacjenta>().Wywolujacy, klucz, &TdmPacjenci::Pacjenci,
                              &TdmPacjenci::SetKluczPacjenta);
}
