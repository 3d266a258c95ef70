#include "orders/windows/sZleceniaGabinetu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/dmDataBase.h"
#include "orders/data/dZlecenia.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"
#include "ui/grid/KvnGridColumnDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>

namespace {

const QDate kDzienZero(1899, 12, 30);

} // namespace

TskZleceniaGabinetu::TskZleceniaGabinetu(QWidget* parent)
    : TkvnSeekForm(parent), m_dmZlecenia(std::make_unique<TdmZlecenia>()),
      m_warunki(std::make_unique<TKvnOpenDataObject>()) {
    setWindowTitle(QStringLiteral("Wykaz zaplanowanych wizyt"));
    m_warunki->SetState(QStringLiteral("ZLECENIAGABINETU"));
    DataSource->SetDataSet(m_dmZlecenia->WykazZlecen());
    m_dmZlecenia->WykazZlecen()->AfterOpen = [](KvnDataSet& d) {
        if (KvnField* f = d.FindField(QStringLiteral("NA_KIEDY")))
            f->SetDisplayFormat(QStringLiteral("HH:nn"));
    };
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    eNaKiedy = new QDateEdit(TopPanel);
    eNaKiedy->setCalendarPopup(true);
    top->insertWidget(0, new QLabel(QStringLiteral("Na dzień"), TopPanel));
    top->insertWidget(1, eNaKiedy);
    cbDlaOsoby = new QCheckBox(TopPanel);
    top->insertWidget(2, cbDlaOsoby);
    cbTypWizyty = new TKvnComboBox(TopPanel);
    cbTypWizyty->SetDictionary(QStringLiteral("TypWizytyWGabinecie"));
    cbTypWizyty->RegisterOpenDataObject(QStringLiteral("OpisTypuWizyty"),
                                        QStringLiteral("TypWizytyWGabinecie"), m_warunki.get());
    cbTypWizyty->OnChange = [this](QWidget* sender) { OnChange(sender); };
    top->insertWidget(3, new QLabel(QStringLiteral("Typ wizyty"), TopPanel));
    top->insertWidget(4, cbTypWizyty);
    gbPacjentZnanegoLekarza = new QGroupBox(QStringLiteral("Pacjent Znanego Lekarza"), TopPanel);
    auto* wybor = new QHBoxLayout(gbPacjentZnanegoLekarza);
    rbNowy = new QRadioButton(QStringLiteral("Nowy"), gbPacjentZnanegoLekarza);
    rbWyszukaj = new QRadioButton(QStringLiteral("Wyszukaj"), gbPacjentZnanegoLekarza);
    wybor->addWidget(rbNowy);
    wybor->addWidget(rbWyszukaj);
    rbWyszukaj->setChecked(true);
    gbPacjentZnanegoLekarza->setVisible(false);
    top->insertWidget(5, gbPacjentZnanegoLekarza);
    connect(eNaKiedy, &QDateEdit::dateChanged, this,
            [this](const QDate& d) { Warunek("NaKiedy", QDateTime(d, QTime(0, 0))); });
    connect(cbDlaOsoby, &QCheckBox::toggled, this, [this](bool b) { Warunek("DlaOsoby", b); });
    const struct {
        const char* pole;
        const char* tytul;
    } kolumny[] = {{"SaUwagi", " "},
                   {"NazwImie", "Nazwisko i imię"},
                   {"PESEL", "PESEL"},
                   {"LP_DYZURU", "Nr"},
                   {"NA_KIEDY", "Godz"},
                   {"OpisStanu", " "},
                   {"OpisTypuWizyty", "Typ wizyty"},
                   {"OpisPlatnika", "Płatnik"},
                   {"PRZEDPLATA", "Wpłata"},
                   {"OpisProceduryIUwagi", "Procedura"},
                   {"Do_OsobyNazwImie", "Do kogo"},
                   {"ZLC_NAZWAZAKLADU", "Zlecono w "},
                   {"Zlc_osobyNazwiskoImie", "Zlecił (-a)"}};
    for (const auto& k : kolumny)
        DataList->AddColumn(QString::fromLatin1(k.pole), QString::fromUtf8(k.tytul));
    DataList->ColumnsChanged();
    DataList->OnTitleClick = [](TKvnDBGrid& grid, TKvnGridColumn* column) {
        RunReported([&] { GridColumnDialog(grid, column); });
    };
    actPobierz->SetActionStates(QStringLiteral("[FORM]\nIS_DATA\n!EDIT\n!DOCKED\n!DOPRZODU\n"));
    // The choice goes with the pick; a pick of another booking leaves "Wyszukaj".
    actPobierz->OnExecute = [this, pobierz = actPobierz->OnExecute](QObject* sender) {
        ZleceniaGabinetuNowyPacjentZnanegoLekarza =
            !gbPacjentZnanegoLekarza->isHidden() && rbNowy->isChecked();
        pobierz(sender);
    };
    actUwagi = new TKvnAction(ActionList(), QStringLiteral("Pokaż uwagi do zlecenia"));
    actUwagi->SetActionStates(QStringLiteral("[FORM]\nSAUWAGI\n"));
    actUwagi->OnExecute = [this](QObject*) { PokazUwagi(); };
    PopupMenu->addAction(actUwagi);
    m_dataSerwera = ServerTime().date();
    m_ustawianie = true;
    eNaKiedy->setDate(m_dataSerwera);
    m_warunki->FieldByName(QStringLiteral("NaKiedy"))->SetAsDateTime(QDateTime(m_dataSerwera, QTime(0, 0)));
    m_ustawianie = false;
}

TskZleceniaGabinetu::~TskZleceniaGabinetu() {
    DataSource->SetDataSet(nullptr);
}

void TskZleceniaGabinetu::Warunek(const char* APole, const QVariant& AWartosc) {
    m_warunki->FieldByName(QString::fromLatin1(APole))->SetAsVariant(AWartosc);
    if (!m_ustawianie)
        RunReported([this] { OpenData(false); });
}

TKontekstZlecenGabinetu TKontekstZlecenGabinetu::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    const int dni = AArgs.ArgsAsInteger(1);
    return {.Gabinet = AArgs.ArgsAsInteger(0),
            .Dzien = dni > 0 ? kDzienZero.addDays(dni) : QDate(),
            .Osoba = AArgs.ArgsAsInteger(2),
            .NazwaOsoby = AArgs.ArgsAsString(3),
            .Grupa = AArgs.ArgsAsChar(4).trimmed(),
            .StalaOsoba = AArgs.ArgsAsBoolean(5)};
}

void TskZleceniaGabinetu::Install() {
    const TKontekstZlecenGabinetu& k = Kontekst<TKontekstZlecenGabinetu>();
    m_warunki->FieldByName(QStringLiteral("Gabinet"))->SetAsInteger(k.Gabinet);
    const QDate dzien = k.Dzien;
    const int osoba = k.Osoba;
    if (!m_pierwsze && (dzien != m_dzien || osoba != m_osoba))
        m_dmZlecenia->WykazZlecen()->Close();
    m_dzien = dzien;
    m_osoba = osoba;
    m_grupa = k.Grupa;
    m_ustawianie = true;
    m_warunki->FieldByName(QStringLiteral("Osoba"))->SetAsInteger(osoba);
    cbDlaOsoby->setVisible(osoba > 0);
    cbDlaOsoby->setEnabled(!k.StalaOsoba);
    cbDlaOsoby->setText(k.NazwaOsoby);
    if (m_pierwsze && osoba > 0 && m_grupa == u"P")
        cbDlaOsoby->setChecked(true);
    m_warunki->FieldByName(QStringLiteral("DlaOsoby"))->SetAsBoolean(cbDlaOsoby->isChecked());
    m_ustawianie = false;
    m_pierwsze = false;
    TkvnSeekForm::Install();
    if (dzien.isValid() && dzien <= m_dataSerwera) {
        m_ustawianie = true;
        eNaKiedy->setDate(dzien);
        m_warunki->FieldByName(QStringLiteral("NaKiedy"))->SetAsDateTime(QDateTime(dzien, QTime(0, 0)));
        m_ustawianie = false;
    }
    const bool zProcedura = m_grupa == u"D" || m_grupa == u"Z";
    if (TKvnGridColumn* k = DataList->ColumnByFieldName(QStringLiteral("Do_OsobyNazwImie")))
        k->Visible = !zProcedura;
    if (TKvnGridColumn* k = DataList->ColumnByFieldName(QStringLiteral("OpisProceduryIUwagi")))
        k->Visible = zProcedura;
    DataList->ColumnsChanged();
    if (!m_dmZlecenia->WykazZlecen()->Active())
        OpenData(false);
}

void TskZleceniaGabinetu::OpenData(bool ARefresh) {
    TKvnClientDataSet& wykaz = *m_dmZlecenia->WykazZlecen();
    if (ARefresh && wykaz.Active()) {
        wykaz.Refresh();
        return;
    }
    m_dmZlecenia->WykazZlecenOtworz(*m_warunki);
    KvnTestForm();
}

void TskZleceniaGabinetu::KvnTestForm() {
    TkvnSeekForm::KvnTestForm();
    SetFormState(QStringLiteral("DOPRZODU"), eNaKiedy->date() > m_dataSerwera);
    const KvnDataSet& w = *m_dmZlecenia->WykazZlecen();
    SetFormState(QStringLiteral("SAUWAGI"), MaWiersz(w) && TekstJesliJest(w, "SaUwagi") == u"U");
    const bool wiersz = MaWiersz(w);
    const auto liczba = [&w](const char* name) {
        const KvnField* f = w.FindField(QString::fromLatin1(name));
        return f && !f->IsNull() ? f->AsInteger() : 0;
    };
    const bool spozaRejestru = wiersz && liczba("ZNANYLEKARZ") > 0 && liczba("PACJENT") < 0;
    // Each booking starts from "Wyszukaj": the patient is looked for before a new one is made.
    const int klucz = spozaRejestru ? liczba("KLUCZ") : 0;
    if (klucz != m_wierszZnanegoLekarza) {
        m_wierszZnanegoLekarza = klucz;
        rbWyszukaj->setChecked(true);
    }
    gbPacjentZnanegoLekarza->setVisible(spozaRejestru);
}

void TskZleceniaGabinetu::PokazUwagi() {
    const KvnDataSet& w = *m_dmZlecenia->WykazZlecen();
    QString wynik;
    ShowInfo(w.FieldByName(QStringLiteral("UWAGI")).AsString(), TekstJesliJest(w, "NazwImie"), true, true,
             wynik);
}
