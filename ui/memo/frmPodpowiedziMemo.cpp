#include "ui/memo/frmPodpowiedziMemo.h"
#include "ui/memo/dPodpowiedziMemo.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnPodpowiedziMemo.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnOpisOsoby.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/dbcontrols/KvnDBNavigator.h"
#include "ui/forms/KvnRegisterActions.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

bool Editing(const KvnDataSet& d) {
    return d.State() == KvnDataSetState::Edit || d.State() == KvnDataSetState::Insert;
}

} // namespace

TfrmPodpowiedziMemo::TfrmPodpowiedziMemo(QWidget* parent) : TkvnForm(parent) {
    setWindowTitle(QStringLiteral("Edycja podpowiedzi kontekstowych pola"));
    m_provider = new TKvnDataSetProvider(TdmDataBase::GlobalRequired().NewQuery(), this);
    m_podpowiedzi = new TKvnClientDataSet(this);
    m_podpowiedzi->setObjectName(QStringLiteral("Podpowiedzi"));
    m_podpowiedzi->SetProvider(m_provider);
    m_podpowiedzi->KvnCalcMode = kvncmStandard;
    m_podpowiedzi->AddField(QStringLiteral("OpisZakladu"), KvnFieldType::String, 80,
                            KvnFieldKind::Calculated);
    m_podpowiedzi->AddField(QStringLiteral("OpisOsoby"), KvnFieldType::String, 60, KvnFieldKind::Calculated);
    m_podpowiedzi->OnCalcFields = [this](KvnDataSet&) { CalcFields(); };
    m_source = new KvnDataSource(this);
    m_source->SetDataSet(m_podpowiedzi);
    BuildWindow();
    BuildActions();
}

TfrmPodpowiedziMemo::~TfrmPodpowiedziMemo() = default;

void TfrmPodpowiedziMemo::BuildWindow() {
    auto* layout = new QVBoxLayout(this);
    lblAdres = new QLabel(this);
    layout->addWidget(lblAdres);
    pnlSterowanie = new QWidget(this);
    auto* sterowanie = new QHBoxLayout(pnlSterowanie);
    chkZaklad = new TKvnDBCheckBox(QString(), pnlSterowanie);
    chkOsoba = new TKvnDBCheckBox(QString(), pnlSterowanie);
    sterowanie->addWidget(chkZaklad);
    sterowanie->addWidget(chkOsoba);
    layout->addWidget(pnlSterowanie);
    grdPodpowiedzi = new TKvnDBNavigator(this);
    grdPodpowiedzi->SetDataSource(m_source);
    layout->addWidget(grdPodpowiedzi);
    for (const char* text :
         {"Podpowiedzi należy opisać w sposób następujący:",
          "[Tytuł1]                Treść1                     [Tytuł2]                  treść2       "
          "                     ......",
          "Tytuły pojawią się w menu kontekstowym a treść zostanie przepisana do pola po kliknięciu "
          "na pozycję menu",
          "Menu się odświeża po ponownym wejściu do pola"})
        layout->addWidget(new QLabel(QString::fromUtf8(text), this));
    memPodpowiedzi = new TKvnDBMemo(this);
    memPodpowiedzi->SetDataSource(m_source);
    memPodpowiedzi->SetDataField(QStringLiteral("PODPOWIEDZI"));
    layout->addWidget(memPodpowiedzi, 1);
}

void TfrmPodpowiedziMemo::BuildActions() {
    TKvnActionList* list = ActionList();
    list->OnKvnTestForm = [this] { TestForm(); };

    TKvnRegisterActions::Operations podpowiedzi{
        .New = [this] { Nowa(); },
        .BeforeSave =
            [this] {
                m_podpowiedzi->UpdateRecord();
                if (m_podpowiedzi->State() != KvnDataSetState::Insert)
                    return;
                if (IstniejaPodpowiedzi(m_adres,
                                        m_podpowiedzi->FieldByName(QStringLiteral("ZAKLAD")).AsInteger(),
                                        m_podpowiedzi->FieldByName(QStringLiteral("OSOBA")).AsInteger()))
                    throw EKvnError(QStringLiteral("Istnieją już dane dla wskazanych parametrów"));
            },
        .Save =
            [this] {
                m_podpowiedzi->Post();
                m_podpowiedzi->ApplyUpdates(-1);
            },
        .Cancel = [this] { m_podpowiedzi->Cancel(); },
        // The window is modal; a cancel only drops the changes.
        .CancelEndsModal = [] { return false; },
        .Delete =
            [this] {
                m_podpowiedzi->Delete();
                m_podpowiedzi->ApplyUpdates(-1);
            },
    };
    const TKvnRegisterActions::Options opcje{.DeleteQuestion = "Czy usunąć opis podpowiedzi ?",
                                             .Commands = {{{"&Utwórz", "[FORM]\nUTWORZ\n!EDIT\n"},
                                                           {.Built = false},
                                                           {.States = "[FORM]\nEDIT\n"},
                                                           {"Anuluj", "[FORM]\nEDIT\n"},
                                                           {.States = "[FORM]\nJEST\n!EDIT\n"},
                                                           {.Built = false}}}};
    m_komendy = std::make_unique<TKvnRegisterActions>(*this, std::move(podpowiedzi), opcje);
    actNowa = m_komendy->New;
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;

    actZPliku = new TKvnCustomAction(list, QStringLiteral("Pobierz dane z pliku zewnętrznego"));
    actZPliku->SetActionStates(QStringLiteral("[FORM]\nJEST\n"));
    connect(actZPliku, &QAction::triggered, this, [this] { ZPliku(); });

    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nJEST\n"));
    actCanEdit->AlterEnabled = false;
    actCanEdit->AlterReadOnly = true;
    actCanEdit->RegisterControl(memPodpowiedzi);

    actSterCanEdit = new TKvnCustomAction(list);
    actSterCanEdit->SetActionStates(QStringLiteral("[FORM]\nJEST\nNOWA\n"));
    actSterCanEdit->AlterEnabled = false;
    actSterCanEdit->AlterReadOnly = true;
    actSterCanEdit->RegisterControl(chkZaklad);
    actSterCanEdit->RegisterControl(chkOsoba);

    actGrdEnabled = new TKvnCustomAction(list);
    actGrdEnabled->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    actGrdEnabled->RegisterControl(grdPodpowiedzi);
}

TKontekstPodpowiedziMemo TKontekstPodpowiedziMemo::ZArgumentow(const TKvnArgs& AArgs, QObject*) {
    return {AArgs.ArgsAsString(0), AArgs.ArgsAsBoolean(1)};
}

void TfrmPodpowiedziMemo::Install() {
    if (!Installed()) {
        const TKontekstPodpowiedziMemo& kontekst = Kontekst<TKontekstPodpowiedziMemo>();
        m_adres = kontekst.Adres;
        m_prawa = kontekst.Prawa;
        if (TKvnProgram* program = TKvnProgram::Current()) {
            m_zaklad = program->OrgUnitKey();
            m_nazwaZakladu = program->OrgUnitName;
            m_osoba = program->UserKey;
            m_nazwaOsoby = program->UserFirstName + QLatin1Char(' ') + program->UserLastName;
            m_plik = program->IniFile.ReadAsString(QStringLiteral("PROGRAM"), m_adres);
        }
        m_jestPlik = !m_plik.isEmpty() && QFileInfo::exists(m_plik);
        actZPliku->setVisible(m_jestPlik);
        lblAdres->setText(QStringLiteral("  Adres pola : ") + m_adres);
        if (m_prawa) {
            if (m_zaklad <= 0) {
                chkZaklad->hide();
            } else {
                chkZaklad->setText(m_nazwaZakladu);
                chkZaklad->ValueChecked = QString::number(m_zaklad);
                chkZaklad->ValueUnchecked = QStringLiteral("0");
                chkZaklad->SetDataSource(m_source);
                chkZaklad->SetDataField(QStringLiteral("ZAKLAD"));
            }
            chkOsoba->setText(m_nazwaOsoby);
            chkOsoba->ValueChecked = QString::number(m_osoba);
            chkOsoba->ValueUnchecked = QStringLiteral("0");
            chkOsoba->SetDataSource(m_source);
            chkOsoba->SetDataField(QStringLiteral("OSOBA"));
        } else {
            pnlSterowanie->hide();
            grdPodpowiedzi->hide();
        }
    }
    TkvnForm::Install();
    Otworz();
}

void TfrmPodpowiedziMemo::Otworz() {
    TdmPodpowiedziMemo::OtworzPodpowiedzi(*m_podpowiedzi, m_adres, m_osoba, m_zaklad, m_prawa);
    ActionList()->UpdateFormState(true, true);
}

void TfrmPodpowiedziMemo::Nowa() {
    m_podpowiedzi->Append();
    m_podpowiedzi->FieldByName(QStringLiteral("ADRES")).SetAsString(m_adres);
    m_podpowiedzi->FieldByName(QStringLiteral("ZAKLAD")).SetAsInteger(m_zaklad);
    m_podpowiedzi->FieldByName(QStringLiteral("OSOBA")).SetAsInteger(m_osoba);
}

void TfrmPodpowiedziMemo::ZPliku() {
    QFile file(m_plik);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EKvnError(QStringLiteral("Nie można odczytać pliku ") + m_plik);
    const QString text = QString::fromUtf8(file.readAll());
    if (!Editing(*m_podpowiedzi))
        m_podpowiedzi->Edit();
    m_podpowiedzi->FieldByName(QStringLiteral("PODPOWIEDZI")).SetAsString(text);
}

void TfrmPodpowiedziMemo::TestForm() {
    if (!Installed())
        return;
    const bool jest = MaWiersz(*m_podpowiedzi);
    const bool edit = Editing(*m_podpowiedzi);
    SetFormState(QStringLiteral("JEST"), jest || m_podpowiedzi->State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("EDIT"), edit);
    SetFormState(QStringLiteral("NOWA"), m_podpowiedzi->State() == KvnDataSetState::Insert);
    SetFormState(QStringLiteral("UTWORZ"), !jest || m_prawa);
}

QString TfrmPodpowiedziMemo::NazwaZakladu(int key) const {
    return key == m_zaklad && !m_nazwaZakladu.isEmpty() ? m_nazwaZakladu : OpisZakladuKlucza(key);
}

QString TfrmPodpowiedziMemo::NazwaOsoby(int key) const {
    return key == m_osoba && !m_nazwaOsoby.trimmed().isEmpty() ? m_nazwaOsoby : OpisOsobyKlucza(key);
}

void TfrmPodpowiedziMemo::CalcFields() {
    const int zaklad = m_podpowiedzi->FieldByName(QStringLiteral("ZAKLAD")).AsInteger();
    const int osoba = m_podpowiedzi->FieldByName(QStringLiteral("OSOBA")).AsInteger();
    m_podpowiedzi->FieldByName(QStringLiteral("OpisZakladu"))
        .SetAsString(zaklad < 1 ? QStringLiteral("Dowolna jednostka") : NazwaZakladu(zaklad));
    m_podpowiedzi->FieldByName(QStringLiteral("OpisOsoby"))
        .SetAsString(osoba < 1 ? QStringLiteral("Dowolna osoba") : NazwaOsoby(osoba));
}
