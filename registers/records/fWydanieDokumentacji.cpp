#include "registers/records/fWydanieDokumentacji.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDate.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/forms/KvnRegisterActions.h"
#include "ui/grid/KvnDBGrid.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QVBoxLayout>

TfrmWydanieDokumentacji::TfrmWydanieDokumentacji(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Wydanie dokumentacji medycznej"));
    srcPacjent = new KvnDataSource(this);
    srcWydanie = new KvnDataSource(this);
    BudujOkno();
    BudujAkcje();
}

TfrmWydanieDokumentacji::~TfrmWydanieDokumentacji() = default;

void TfrmWydanieDokumentacji::BudujOkno() {
    auto* panel = new QWidget(MainPanel);
    static_cast<QHBoxLayout*>(MainPanel->layout())->insertWidget(0, panel, 1);
    auto* uklad = new QVBoxLayout(panel);
    uklad->setContentsMargins(0, 0, 0, 0);
    auto* pacjent = new TKvnDBEdit(panel);
    pacjent->setObjectName(QStringLiteral("eNazwImieAdres"));
    pacjent->SetDataSource(srcPacjent);
    pacjent->SetDataField(QStringLiteral("NazwImieAdres"));
    pacjent->SetReadOnly(true);
    uklad->addWidget(pacjent);

    gWydania = new TKvnDBGrid(panel);
    gWydania->SetDataSource(srcWydanie);
    gWydania->SetReadOnly(true);
    gWydania->setSelectionBehavior(QAbstractItemView::SelectRows);
    gWydania->AddColumn(QStringLiteral("LP"), QStringLiteral("Lp"));
    gWydania->AddColumn(QStringLiteral("DATA"), QStringLiteral("Wydano"));
    gWydania->AddColumn(QStringLiteral("OKRES_OD"), QStringLiteral("Za okres od"));
    gWydania->AddColumn(QStringLiteral("OKRES_DO"), QStringLiteral("do"));
    gWydania->AddColumn(QStringLiteral("DARMOWE"), QStringLiteral("Darmowe"));
    uklad->addWidget(gWydania, 1);

    Edytor = new QWidget(panel);
    uklad->addWidget(Edytor);
    auto* f = new QFormLayout(Edytor);
    const auto data = [this](const QString& column) {
        auto* d = new TKvnDBDate(Edytor);
        d->setObjectName(QStringLiteral("e") + column);
        d->SetDataSource(srcWydanie);
        d->SetDataField(column);
        m_kontrolki << d;
        return d;
    };
    f->addRow(QStringLiteral("Wydano"), data(QStringLiteral("DATA")));
    auto* okres = new QWidget(Edytor);
    auto* okresUklad = new QHBoxLayout(okres);
    okresUklad->setContentsMargins(0, 0, 0, 0);
    okresUklad->addWidget(data(QStringLiteral("OKRES_OD")));
    okresUklad->addWidget(data(QStringLiteral("OKRES_DO")));
    f->addRow(QStringLiteral("Za okres"), okres);
    auto* sposob = new TKvnDBComboBox(Edytor);
    sposob->setObjectName(QStringLiteral("cbSPOSOB"));
    sposob->SetLocalDictionary(
        {QStringLiteral("W=Wydruk"), QStringLiteral("K=Kserokopia"), QStringLiteral("E=Plik elektroniczny")});
    sposob->SetDataSource(srcWydanie);
    sposob->SetDataField(QStringLiteral("SPOSOB"));
    m_kontrolki << sposob;
    f->addRow(QStringLiteral("Sposób"), sposob);
    const auto memo = [this](const QString& column) {
        auto* m = new TKvnDBMemo(Edytor);
        m->setObjectName(QStringLiteral("m") + column);
        m->SetDataSource(srcWydanie);
        m->SetDataField(column);
        m->setMaximumHeight(60);
        m_kontrolki << m;
        return m;
    };
    f->addRow(QStringLiteral("Zakres"), memo(QStringLiteral("ZAKRES")));
    f->addRow(QStringLiteral("Komu wydano"), memo(QStringLiteral("KOMU")));
    f->addRow(QStringLiteral("Kto wydał"), memo(QStringLiteral("KTO")));
    f->addRow(QStringLiteral("Zwrócono oryginał"), data(QStringLiteral("ZWROT_ORYG")));
    auto* podstawa = new TKvnDBEdit(Edytor);
    podstawa->setObjectName(QStringLiteral("ePODSTAWA"));
    podstawa->SetDataSource(srcWydanie);
    podstawa->SetDataField(QStringLiteral("PODSTAWA"));
    m_kontrolki << podstawa;
    f->addRow(QStringLiteral("Podstawa"), podstawa);
    auto* darmowe = new TKvnDBCheckBox(QStringLiteral("Za darmo"), Edytor);
    darmowe->setObjectName(QStringLiteral("cbDARMOWE"));
    darmowe->SetDataSource(srcWydanie);
    darmowe->SetDataField(QStringLiteral("DARMOWE"));
    m_kontrolki << darmowe;
    f->addRow(QString(), darmowe);
    UstawEdycje(false);
}

void TfrmWydanieDokumentacji::UstawEdycje(bool mozna) {
    for (QWidget* w : m_kontrolki)
        if (auto* c = dynamic_cast<TKvnControl*>(w))
            c->SetReadOnly(!mozna);
}

void TfrmWydanieDokumentacji::BudujAkcje() {
    TKvnActionList* list = ActionList();
    // The four commands get their buttons, an item in the window's menu and one in its pop-up
    // menu here.
    m_komendy = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .New = [this] { m_dm->WydanieDokAppend(); },
            .Save = [this] { m_dm->WydanieDokZapisz(); },
            .Cancel = [this] { m_dm->WydanieDokAnuluj(); },
            .CancelEndsModal = [] { return false; },
            .Delete = [this] { m_dm->WydanieDokUsun(); },
        },
        TKvnRegisterActions::Options{
            .DeleteQuestion = "Czy usunąć informację o wydaniu dokumentacji ?",
            .MenuTitle = "Wydanie",
            .Items = {{{"&Nowe wydanie"}, {}, {"&Zapisz zmiany"}, {"&Anuluj zmiany"}, {"Usuń wydanie"}, {}}},
            .Commands = {{{"&Nowe", "[FORM]\n!EDIT\n"},
                          {.Built = false},
                          {.States = "[FORM]\nEDIT\n"},
                          {},
                          {.States = "[FORM]\n!EDIT\nJESTDOK\n"},
                          {.Built = false}}}});
    actNowe = m_komendy->New;
    actZapisz = m_komendy->Save;
    actAnuluj = m_komendy->Cancel;
    actUsun = m_komendy->Delete;
    actCanEdit = new TKvnAction(list, QString());
    actCanEdit->SetActionStates(QStringLiteral("[FORM]\nJESTDOK\n"));
    actGridEnabled = new TKvnAction(list, QString());
    actGridEnabled->SetActionStates(QStringLiteral("[FORM]\n!EDIT\n"));
    // Off until the first test of the states, so that its outcome always reaches the controls.
    actCanEdit->setEnabled(false);
    actGridEnabled->setEnabled(false);
    connect(actCanEdit, &QAction::changed, this, [this] { UstawEdycje(actCanEdit->isEnabled()); });
    connect(actGridEnabled, &QAction::changed, this,
            [this] { gWydania->setEnabled(actGridEnabled->isEnabled()); });
}

void TfrmWydanieDokumentacji::Otworz(TdmPacjenci* ADmPacjenci) {
    QPointer<TfrmWydanieDokumentacji> okno;
    // A window still open when this call returns must not write into the variable that goes.
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(
        okno,
        {.Kontekst = TKontekstWydaniaDokumentacji{ADmPacjenci}, .Modal = true, .DeleteAfterClose = true});
}

TKontekstWydaniaDokumentacji TKontekstWydaniaDokumentacji::ZArgumentow(const TKvnArgs&, QObject* AParam) {
    return {qobject_cast<TdmPacjenci*>(AParam)};
}

void TfrmWydanieDokumentacji::Install() {
    if (!Installed()) {
        m_dm = Kontekst<TKontekstWydaniaDokumentacji>().Pacjenci;
        if (!m_dm)
            throw EKvnError(QStringLiteral("Brak danych pacjenta"));
        srcPacjent->SetDataSet(m_dm->Pacjenci());
        srcWydanie->SetDataSet(m_dm->WydanieDok());
        m_dm->WydanieDokOtworz();
    }
    TkvnEditForm::Install();
}

TdmPacjenci* TfrmWydanieDokumentacji::dmPacjenci() const {
    return m_dm.data();
}

void TfrmWydanieDokumentacji::FormCleanup() {
    TkvnEditForm::FormCleanup();
    if (m_dm)
        m_dm->WydanieDokWyczysc();
}

void TfrmWydanieDokumentacji::KvnTestForm() {
    TkvnEditForm::KvnTestForm();
    const TKvnClientDataSet* d = m_dm ? m_dm->WydanieDok() : nullptr;
    SetFormState(QStringLiteral("EDIT"), d && d->Active() && Edytowany(*d));
    SetFormState(QStringLiteral("JESTDOK"), MaWiersz(d));
}
