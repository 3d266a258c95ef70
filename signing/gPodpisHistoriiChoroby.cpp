#include "signing/gPodpisHistoriiChoroby.h"

#include "clinic/dmHistoriaXML.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/visit/oDaneWizyty.h"
#include "signing/dEPUAP.h"
#include "signing/dXMLSecure.h"
#include "signing/gPodpisXML.h"
#include "signing/rXML.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/grid/KvnDBGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

int RodzajPodpisuHistorii = -1;

namespace {

enum Rodzaj { kZwykly = 0, kKwalifikowany = 1, kZCzasem = 2, kEPUAP = 3 };

} // namespace

TdlgPodpisHistoriiChoroby::TdlgPodpisHistoriiChoroby(QWidget* parent)
    : TdlgDialogs(parent), FdmHistoriaXML(std::make_unique<TdmHistoriaXML>()) {
    setWindowTitle(QStringLiteral("Podpis elektroniczny historii choroby"));
    resize(900, 650);
    Opis = new QLabel(this);
    Opis->setObjectName(QStringLiteral("Opis"));
    DataLayout()->addWidget(Opis);
    Strony = new QTabWidget(this);
    xmlBiezace = new TrmkXML(Strony);
    xmlBiezace->setObjectName(QStringLiteral("xmlBiezace"));
    Strony->addTab(xmlBiezace, QStringLiteral("Bieżąca historia choroby"));
    auto* wczesniejsze = new QSplitter(Qt::Vertical, Strony);
    srcPodpisy = new KvnDataSource(this);
    srcPodpisy->SetDataSet(FdmHistoriaXML->PozycjeHistoriXML());
    srcPodpisy->OnDataChange = [this](KvnDataSource&, KvnField* pole) {
        if (!pole)
            PokazPodpis();
    };
    WykazPodpisow = new TKvnDBGrid(wczesniejsze);
    WykazPodpisow->setObjectName(QStringLiteral("WykazPodpisow"));
    WykazPodpisow->SetDataSource(srcPodpisy);
    WykazPodpisow->AddColumn(QStringLiteral("UTWORZONO"), QStringLiteral("Data"));
    WykazPodpisow->AddColumn(QStringLiteral("KtoUtworzyl"), QStringLiteral("Kto"));
    WykazPodpisow->SetReadOnly(true);
    WykazPodpisow->setSelectionBehavior(QAbstractItemView::SelectRows);
    xmlWczesniejsze = new TrmkXML(wczesniejsze);
    xmlWczesniejsze->setObjectName(QStringLiteral("xmlWczesniejsze"));
    Strony->addTab(wczesniejsze, QStringLiteral("Wcześniejsze podpisy"));
    DataLayout()->addWidget(Strony, 1);

    actWeryfikuj = new TKvnAction(ActionList(), QStringLiteral("Weryfikuj"));
    actWeryfikuj->setObjectName(QStringLiteral("actWeryfikuj"));
    actWeryfikuj->OnExecute = [this](QObject*) { Weryfikuj(); };
    actWeryfikuj->setVisible(false);
    acnPodpisz = new TKvnDBAction(ActionList(), QStringLiteral("Podpisz"));
    acnPodpisz->setObjectName(QStringLiteral("acnPodpisz"));
    acnPodpisz->SetActionStates(QStringLiteral("[FORM]\nPODPISDOZWOLONY\n"));
    acnPodpisz->BeforeTransaction = [this](QObject*) { PrzedPodpisem(); };
    acnPodpisz->InsideTransaction = [this](QObject*) { ZapiszPodpis(); };
    acnPodpisz->AfterCommit = [this](QObject*) {
        RodzajPodpisuHistorii = WybranyRodzaj();
        accept();
    };

    auto* rodzaj = new QHBoxLayout;
    auto* btnWeryfikuj = new TKvnBitBtn(QStringLiteral("Weryfikuj"), this);
    btnWeryfikuj->setObjectName(QStringLiteral("btnWeryfikuj"));
    btnWeryfikuj->SetKvnAction(actWeryfikuj);
    rodzaj->addWidget(btnWeryfikuj);
    rodzaj->addStretch(1);
    const TRodzajePodpisu rodzaje = DodajRodzajePodpisu(this, rodzaj);
    rbEPUAP = rodzaje.EPUAP;
    rbZCzasem = rodzaje.ZCzasem;
    rbKwalifikowany = rodzaje.Kwalifikowany;
    rbZwykly = new QRadioButton(QStringLiteral("Zwykły"), this);
    rbZwykly->setObjectName(QStringLiteral("rbZwykly"));
    rbZwykly->setChecked(true);
    rodzaj->addWidget(rbZwykly);
    DataLayout()->addLayout(rodzaj);
    btnOK()->setText(QStringLiteral("Podpisz"));
    btnOK()->SetKvnAction(acnPodpisz);

    // The user's own certificate serves every signature of the dialog; without one the first
    // signature asks for it and the rest reuse it.
    const TKvnProgram* program = TKvnProgram::Current();
    QByteArray cert;
    QString haslo;
    if (program)
        CertyfikatOsoby(program->UserKey, cert, haslo);
    FMaCertyfikat = !cert.isEmpty();
    if (FMaCertyfikat)
        OdczytajCertyfikat(cert, haslo.toUtf8());
    else
        ZapamietujCertyfikat();
    haslo.fill(u'\0');
}

TdlgPodpisHistoriiChoroby::~TdlgPodpisHistoriiChoroby() {
    srcPodpisy->SetDataSet(nullptr);
    FdmHistoriaXML.reset();
    ZapomnijCertyfikat();
}

TKontekstPodpisuHistorii TKontekstPodpisuHistorii::ZArgumentow(const TKvnArgs& AArgs, QObject* AParam) {
    TKontekstPodpisuHistorii k{.Wizyta = dynamic_cast<TobjDaneWizyty*>(AParam)};
    k.Typ = AArgs.ArgsAsString(0);
    k.Grupa = AArgs.ArgsAsString(1);
    k.PodGrupa = AArgs.ArgsAsString(2);
    k.KluczDanych = AArgs.ArgsAsInteger(3);
    k.Tytul = AArgs.ArgsAsString(4);
    k.PodpisDozwolony = AArgs.ArgsAsBoolean(5);
    return k;
}

void TdlgPodpisHistoriiChoroby::Install() {
    TdlgDialogs::Install();
    const auto& k = Kontekst<TKontekstPodpisuHistorii>();
    FobjDaneWizyty = k.Wizyta;
    if (!FobjDaneWizyty)
        return;
    FdmPacjenci = FobjDaneWizyty->dmPacjenci();
    if (FdmPacjenci && FdmPacjenci->Pacjenci()->Active())
        Opis->setText(TekstSurowyJesliJest(*FdmPacjenci->Pacjenci(), "NazwImieAdres"));
    FTyp = k.Typ;
    FGrupa = k.Grupa;
    FPodGrupa = k.PodGrupa;
    FKlucz_danych = k.KluczDanych;
    SetFormState(QStringLiteral("PODPISDOZWOLONY"), k.PodpisDozwolony);
    const QString przyrostek = FTyp == u"I"   ? QStringLiteral(" - izba przyjęć")
                               : FTyp == u"S" ? QStringLiteral(" - oddział szpitalny")
                               : FTyp == u"A" ? QStringLiteral(" - ambulatorium")
                                              : QString();
    setWindowTitle(QStringLiteral("Podpis elektroniczny historii choroby") + przyrostek);
    FPacjent = FobjDaneWizyty->Pacjent();
    FPobyt = FobjDaneWizyty->Pobyt();
    FWizyta = FTyp == u"I" ? 0 : FobjDaneWizyty->Wizyta();
    xmlBiezace->SetTytul(k.Tytul);
    FdmHistoriaXML->OtworzPodpisy(FPacjent, FPobyt, FWizyta, FTyp, FGrupa, FPodGrupa, FKlucz_danych);
    PokazPodpis();
    xmlBiezace->SetXML(
        FobjDaneWizyty->FieldByName(QStringLiteral("HistoriaChorobyXML"))->AsString().toUtf8());
    Strony->setCurrentIndex(0);
    if (RodzajPodpisuHistorii < 0)
        RodzajPodpisuHistorii = FMaCertyfikat ? kKwalifikowany : kZwykly;
    QRadioButton* rodzaje[] = {rbZwykly, rbKwalifikowany, rbZCzasem, rbEPUAP};
    rodzaje[std::clamp(RodzajPodpisuHistorii, 0, 3)]->setChecked(true);
    ActionList()->UpdateFormState(true, true);
}

void TdlgPodpisHistoriiChoroby::KvnTestForm() {
    // Verification waits for its own series: the action stays hidden whatever its states say.
    actWeryfikuj->setVisible(false);
}

int TdlgPodpisHistoriiChoroby::WybranyRodzaj() const {
    if (rbKwalifikowany->isChecked())
        return kKwalifikowany;
    if (rbZCzasem->isChecked())
        return kZCzasem;
    if (rbEPUAP->isChecked())
        return kEPUAP;
    return kZwykly;
}

void TdlgPodpisHistoriiChoroby::PokazPodpis() {
    xmlWczesniejsze->SetXML({});
    xmlWczesniejsze->SetTytul({});
    FPodpisElektroniczny = false;
    const KvnDataSet* pozycje = FdmHistoriaXML ? FdmHistoriaXML->PozycjeHistoriXML() : nullptr;
    if (!pozycje || !pozycje->Active() || pozycje->IsEmpty())
        return;
    xmlWczesniejsze->SetTytul(TekstSurowyJesliJest(*pozycje, "KtoUtworzyl"));
    xmlWczesniejsze->SetXML(TekstSurowyJesliJest(*pozycje, "XML").toUtf8());
    FPodpisElektroniczny = xmlWczesniejsze->PodpisElektroniczny();
}

void TdlgPodpisHistoriiChoroby::PrzedPodpisem() {
    if (!GetFormState(QStringLiteral("PODPISDOZWOLONY")))
        throw EKvnError(QStringLiteral("Brak uprawnień do podpisywania historii choroby\n\r"
                                       "lub dane wizyty zablokowane/anulowane"));
    if (!Question(QStringLiteral("Czy podpisać dane historii choroby ?")))
        throw EKvnAbort();
    const QByteArray dokument = xmlBiezace->XML();
    m_doZapisu.clear();
    switch (WybranyRodzaj()) {
    case kKwalifikowany:
    case kZCzasem:
        if (!PodpiszXML(dokument, WybranyRodzaj() == kZCzasem, true, false, true, true))
            throw EKvnError(BladPodpisu);
        m_doZapisu = PodpisanyXML;
        break;
    case kEPUAP: {
        const QString nazwa = FdmPacjenci && FdmPacjenci->Pacjenci()->Active()
                                  ? TekstSurowyJesliJest(*FdmPacjenci->Pacjenci(), "NazwImie")
                                  : QString();
        if (!PodpiszEPUAP(dokument, nazwa.toUtf8()))
            throw EKvnError(BladEPUAP);
        m_doZapisu = PodpisanyEPUAP;
        break;
    }
    default:
        m_doZapisu = dokument;
        break;
    }
}

void TdlgPodpisHistoriiChoroby::ZapiszPodpis() {
    FdmHistoriaXML->ZapiszPodpis(QString::fromUtf8(m_doZapisu));
    FobjDaneWizyty->PobierzStatusyPobytu(FPacjent, FPobyt, FWizyta, true);
}

void TdlgPodpisHistoriiChoroby::Weryfikuj() {
    if (!Question(QStringLiteral("Czy weryfikować podpis ?")))
        throw EKvnAbort();
    const KvnDataSet* pozycje = FdmHistoriaXML->PozycjeHistoriXML();
    if (MaWiersz(*pozycje))
        SprawdzPodpisXML(TekstSurowyJesliJest(*pozycje, "XML").toUtf8());
}
