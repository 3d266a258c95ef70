#include "p1/gZgodyPacNaDostepDoDanych.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/text/KvnDbFunc.h"
#include "p1/dE_autoryzacja.h"
#include "p1/dE_zgody.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/lookups/tXML.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/grid/KvnDBGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

TdlgZgodyPacNaDostepDoDanych::TdlgZgodyPacNaDostepDoDanych(QWidget* parent)
    : TdlgDialogs(parent), m_dm(std::make_unique<TdmE_zgody>()), m_osoba(std::make_unique<TdmPacjenci>()) {
    setWindowTitle(QStringLiteral("Zgody pacjenta na udostępnienie danych medycznych placówki"));
    resize(820, 600);
    auto* pacjent = new QGroupBox(QStringLiteral("PACJENT"), this);
    auto* uPacjent = new QVBoxLayout(pacjent);
    lblPacjent = new QLabel(pacjent);
    lblPacjent->setObjectName(QStringLiteral("lblPacjent"));
    uPacjent->addWidget(lblPacjent);
    lblKontoIKP = new QLabel(pacjent);
    lblKontoIKP->setObjectName(QStringLiteral("lblKontoIKP"));
    uPacjent->addWidget(lblKontoIKP);
    DataLayout()->addWidget(pacjent);

    actWyborOsoby = new TKvnAction(ActionList(), QStringLiteral("Wybór osoby"));
    actWyborOsoby->setObjectName(QStringLiteral("actWyborOsoby"));
    actWyborOsoby->OnExecute = [this](QObject*) { WyborOsoby(); };
    actNowaOsoba = new TKvnAction(ActionList(), QStringLiteral("Nowa osoba"));
    actNowaOsoba->setObjectName(QStringLiteral("actNowaOsoba"));
    actNowaOsoba->OnExecute = [this](QObject*) {
        if (const int klucz = NowaOsobaWFormularzu(); klucz > 0)
            UstawOsobe(klucz);
    };
    actDaneOsoby = new TKvnAction(ActionList(), QStringLiteral("Dane osoby"));
    actDaneOsoby->setObjectName(QStringLiteral("actDaneOsoby"));
    actDaneOsoby->SetActionStates(QStringLiteral("[FORM]\nJESTOPIEKUN\n"));
    actDaneOsoby->OnExecute = [this](QObject*) {
        DaneOsobyWFormularzu(m_osoba->KluczPacjenta());
        // What the form changed shows at once.
        UstawOsobe(m_osoba->KluczPacjenta());
    };
    actPobierzZgode = new TKvnAction(ActionList(), QStringLiteral("Pobierz zgodę"));
    actPobierzZgode->setObjectName(QStringLiteral("actPobierzZgode"));
    actPobierzZgode->SetActionStates(QStringLiteral("[FORM]\nJESTOPIEKUN\nIKP\n"));
    actPobierzZgode->OnExecute = [this](QObject*) { PobierzZgode(); };
    actPokazDokument = new TKvnAction(ActionList(), QStringLiteral("Pokaż dokument zgody"));
    actPokazDokument->setObjectName(QStringLiteral("actPokazDokument"));
    actPokazDokument->OnExecute = [this](QObject*) { PokazDokument(); };

    auto* osoba = new QGroupBox(QStringLiteral("OSOBA, KTÓREJ UDZIELONO ZGODY"), this);
    auto* uOsoba = new QHBoxLayout(osoba);
    edOsoba = new QLineEdit(osoba);
    edOsoba->setObjectName(QStringLiteral("edOsoba"));
    edOsoba->setReadOnly(true);
    uOsoba->addWidget(edOsoba, 1);
    btnOsoba = new QToolButton(osoba);
    btnOsoba->setObjectName(QStringLiteral("btnOsoba"));
    btnOsoba->setText(QStringLiteral("..."));
    btnOsoba->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(btnOsoba);
    menu->addActions({actWyborOsoby, actNowaOsoba, actDaneOsoby});
    btnOsoba->setMenu(menu);
    uOsoba->addWidget(btnOsoba);
    DataLayout()->addWidget(osoba);

    auto* rodzaj = new QGroupBox(QStringLiteral("Rodzaj zgody"), this);
    auto* uRodzaj = new QVBoxLayout(rodzaj);
    rbInformacje =
        new QRadioButton(QStringLiteral("Zgoda na uzyskanie informacji o zdrowiu pacjenta"), rodzaj);
    rbInformacje->setObjectName(QStringLiteral("rbInformacje"));
    rbInformacje->setChecked(true);
    rbDokumentacja = new QRadioButton(QStringLiteral("Zgoda na dostęp do dokumentacji medycznej"), rodzaj);
    rbDokumentacja->setObjectName(QStringLiteral("rbDokumentacja"));
    uRodzaj->addWidget(rbInformacje);
    uRodzaj->addWidget(rbDokumentacja);
    DataLayout()->addWidget(rodzaj);
    auto* btnPobierz = new TKvnBitBtn(actPobierzZgode->text(), this);
    btnPobierz->setObjectName(QStringLiteral("btnPobierzZgode"));
    btnPobierz->SetKvnAction(actPobierzZgode);
    DataLayout()->addWidget(btnPobierz);

    DataLayout()->addWidget(new QLabel(QStringLiteral("HISTORIA ZGÓD"), this));
    srcZgody = new KvnDataSource(this);
    srcZgody->SetDataSet(m_dm->Zgody());
    HistoriaZgod = new TKvnDBGrid(this);
    HistoriaZgod->setObjectName(QStringLiteral("HistoriaZgod"));
    HistoriaZgod->SetDataSource(srcZgody);
    HistoriaZgod->AddColumn(QStringLiteral("DATA_AUT"), QStringLiteral("Ważne"));
    HistoriaZgod->AddColumn(QStringLiteral("Opis"), QStringLiteral("Zgoda na dostęp do"));
    HistoriaZgod->AddColumn(QStringLiteral("STATUS"), QStringLiteral("Status"));
    HistoriaZgod->AddColumn(QStringLiteral("Dla_kogoNazwImie"), QStringLiteral("Dla kogo"));
    HistoriaZgod->AddColumn(QStringLiteral("OsobaNazwImie"), QStringLiteral("Kto sprawdzał"));
    HistoriaZgod->SetReadOnly(true);
    HistoriaZgod->setContextMenuPolicy(Qt::ActionsContextMenu);
    HistoriaZgod->addAction(actPokazDokument);
    connect(HistoriaZgod, &QAbstractItemView::doubleClicked, actPokazDokument, &QAction::trigger);
    DataLayout()->addWidget(HistoriaZgod, 1);
}

TdlgZgodyPacNaDostepDoDanych::~TdlgZgodyPacNaDostepDoDanych() {
    srcZgody->SetDataSet(nullptr);
}

void TdlgZgodyPacNaDostepDoDanych::Install() {
    const bool pierwszy = !Installed;
    TdlgDialogs::Install();
    if (!pierwszy)
        return;
    try {
        const int opiekun = m_dm->UstawModuly(ParamObject.data(), m_osoba.get());
        lblPacjent->setText(NazwImiePacjenta(m_dm->dmPacjenci));
        if (opiekun > 0)
            UstawOsobe(opiekun);
        m_dm->ZgodyOtworz(QStringLiteral("D"));
        {
            KvnWaitCursor kursor;
            FKontoIKP = KontoIKP(m_dm->dmPacjenci);
        }
        lblKontoIKP->setText(FKontoIKP == 1   ? QStringLiteral("Pacjent posiada konto w IKP")
                             : FKontoIKP == 0 ? QStringLiteral("Pacjent nie posiada konta w IKP")
                                              : QStringLiteral("Brak danych o koncie IKP pacjenta"));
        lblKontoIKP->setStyleSheet(FKontoIKP == 1 ? QStringLiteral("color: navy;")
                                                  : QStringLiteral("color: red;"));
    } catch (const std::exception& e) {
        ShowMsg(ErrorText(e));
    }
    ActionList()->UpdateFormState(true, true);
}

void TdlgZgodyPacNaDostepDoDanych::KvnTestForm() {
    SetFormState(QStringLiteral("IKP"), FKontoIKP == 1);
    SetFormState(QStringLiteral("JESTOPIEKUN"), m_osoba->KluczPacjenta() > 0);
}

void TdlgZgodyPacNaDostepDoDanych::UstawOsobe(int AKlucz) {
    m_osoba->SetKluczPacjenta(AKlucz);
    edOsoba->setText(NazwImiePacjenta(m_osoba.get()));
    ActionList()->UpdateFormState(true, true);
}

void TdlgZgodyPacNaDostepDoDanych::WyborOsoby() {
    const int klucz = TskPacjenci::SzukajModalnie(FskPacjenci, nullptr, {});
    if (klucz <= 0)
        return;
    if (m_dm->dmPacjenci != nullptr && klucz == m_dm->dmPacjenci->KluczPacjenta())
        throw EKvnError(QStringLiteral("To jest ten sam pacjent"));
    UstawOsobe(klucz);
}

void TdlgZgodyPacNaDostepDoDanych::PobierzZgode() {
    bool pobrana = false;
    {
        KvnWaitCursor kursor;
        pobrana = rbDokumentacja->isChecked() ? m_dm->ZgodaNaDokumentacje() : m_dm->ZgodaNaInformacje();
    }
    if (!pobrana)
        throw EKvnError(m_dm->OstatniBlad());
    ShowMsg(m_dm->Wynik());
}

void TdlgZgodyPacNaDostepDoDanych::PokazDokument() {
    const KvnDataSet& zgody = *m_dm->Zgody();
    if (!MaWiersz(zgody))
        return;
    PokazTekstXML(Tekst(zgody, "WYNIK"), true, QString());
}
