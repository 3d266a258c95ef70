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
#include "ui/controls/KvnControlsFunc.h"
#include "ui/controls/KvnEdit.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>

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
        combo->SetLocalDictionary(lines);
        combo->OnChange = [this](QWidget* sender) { OnChange(sender); };
        return combo;
    };

    NazwiskoImie = edycja();
    auto* lblNazwisko = new QLabel(QStringLiteral("&Nazwisko i imię (+ ulica)"), TopPanel);
    lblNazwisko->setBuddy(NazwiskoImie);
    dodaj(lblNazwisko, NazwiskoImie);
    Rodzaj = lista(kRodzaje);
    dodaj(nullptr, Rodzaj);
    Pozostale = edycja();
    dodaj(nullptr, Pozostale);
    PacjenciPoradni = new TKvnCheckBox(QStringLiteral("Pacjenci poradni"), TopPanel);
    PacjenciPoradni->OnClick = [this](QWidget* sender) { OnChange(sender); };
    dodaj(nullptr, PacjenciPoradni);
    NumerPoradni = edycja();
    NumerPoradni->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), NumerPoradni));
    lblNumerPoradni = new QLabel(QStringLiteral("Numer pacjenta w poradni"), TopPanel);
    lblNumerPoradni->setBuddy(NumerPoradni);
    dodaj(lblNumerPoradni, NumerPoradni);
    Aktywnosc = lista({QStringLiteral("T=Aktywna"), QStringLiteral("N=Nieaktywna")});
    dodaj(nullptr, Aktywnosc);

    NazwiskoImie->RegisterOpenDataObject(QStringLiteral("NazwiskoImie"), m_openDataObject.get());
    Rodzaj->RegisterOpenDataObject(QStringLiteral("OpisRodzaju"), QStringLiteral("Rodzaj"),
                                   m_openDataObject.get());
    Pozostale->RegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    PacjenciPoradni->RegisterOpenDataObject(QStringLiteral("PacjenciPoradni"), m_openDataObject.get());
    NumerPoradni->RegisterOpenDataObject(QStringLiteral("NumerPoradni"), m_openDataObject.get());
    Aktywnosc->RegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), QStringLiteral("Aktywnosc"),
                                      m_openDataObject.get());
    m_openDataObject->FieldByName(QStringLiteral("PoradniaPacjenta"))->SetAsInteger(0);
    Rodzaj->SetValue(QStringLiteral("PESEL"));
    Aktywnosc->SetValue(QStringLiteral("T"));
    PacjenciPoradni->hide();
    TopPanel->setFixedHeight(kPanelBezPoradni);

    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"NazwImieZgon", "Nazwisko i imię"},
                   {"PESEL", "PESEL"},
                   {"wPOZ", "w POZ"},
                   {"NUMER", "Numer"},
                   {"DOWOD", "Dowód"},
                   {"Adres", "Adres"},
                   {"TelefonyZWykazu", "Telefony"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
}

TskPacjenci::~TskPacjenci() {
    NazwiskoImie->UnRegisterOpenDataObject(QStringLiteral("NazwiskoImie"), m_openDataObject.get());
    Rodzaj->UnRegisterOpenDataObject(QStringLiteral("OpisRodzaju"), m_openDataObject.get());
    Pozostale->UnRegisterOpenDataObject(QStringLiteral("Pozostale"), m_openDataObject.get());
    PacjenciPoradni->UnRegisterOpenDataObject(QStringLiteral("PacjenciPoradni"), m_openDataObject.get());
    NumerPoradni->UnRegisterOpenDataObject(QStringLiteral("NumerPoradni"), m_openDataObject.get());
    Aktywnosc->UnRegisterOpenDataObject(QStringLiteral("OpisAktywnosci"), m_openDataObject.get());
}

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
    struct Koniec {
        bool& flaga;
        ~Koniec() { flaga = false; }
    } koniec{m_aktywacja};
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
    TKvnClientDataSet* wywolujacy = Kontekst<TKontekstWyboruPacjenta>().Wywolujacy;
    if (!wywolujacy)
        return;
    // The caller's own patient module keeps its current patient through its key.
    if (auto* dm = qobject_cast<TdmPacjenci*>(wywolujacy->parent()); dm && dm->Pacjenci() == wywolujacy) {
        dm->PacjenciOtworz(klucz);
        return;
    }
    TdmPacjenci::OtworzWZbiorze(*wywolujacy, klucz);
}
