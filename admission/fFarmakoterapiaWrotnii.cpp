#include "admission/fFarmakoterapiaWrotnii.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"

#include <QToolButton>

namespace {

// "[FORM] A !B [USER] EDIT" as the action list's state text, a section or a state a line.
QString Stany(const char* opis) {
    return QString::fromLatin1(opis).split(u' ', Qt::SkipEmptyParts).join(u'\n') + u'\n';
}

const char* const kNowa = "[SYSTEM] WIZYTADOSTEPNA [FORM] JESTPACJENT JESTWIZYTA !ANULOWANA !EDYCJAPOBYTU "
                          "BIEZACAWIZYTA !EDIT !EDYCJAMAGAZYNU DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA";

} // namespace

TfrmFarmakoterapiaWrotnii::TfrmFarmakoterapiaWrotnii(QWidget* parent) : TfrmFarmakoterapiaTemplate(parent) {
    setWindowTitle(QStringLiteral("Farmakoterapia"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=WROTNII\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=P\n"));
    // The day's issue document is the store's business: only the administrations show.
    cpDokument->setVisible(false);
    for (TKvnAction* a :
         {actOMNowy, actOMZapisz, actOMAnuluj, actOMUsun, actOMSzukaj, actOMWyczysc, actOMDrukuj})
        a->setVisible(false);
    cbTylkoBiezacy->setChecked(false);
    ObjFarmakoterapii().FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(false);
    dtData->SetReadOnly(true);

    actPONowa->setText(QStringLiteral("Nowa pozycja"));
    actPOZapisz->setText(QStringLiteral("Zapisz zmiany"));
    actPOAnuluj->setText(QStringLiteral("Anuluj zmiany"));
    actPOUsun->setText(QStringLiteral("Usuń pozycję"));
    actPONowa->SetActionStates(Stany(kNowa) + Stany("[USER] NEW"));
    actPOZapisz->SetActionStates(Stany("[FORM] EDYCJAPODANIAMAGAZYNU [USER] EDIT"));
    actPOAnuluj->SetActionStates(Stany("[FORM] EDYCJAPODANIAMAGAZYNU"));
    actPOUsun->SetActionStates(Stany(kNowa) +
                               Stany("BIEZACEPODANIELEKOW BIEZACAPOZYCJAPODANIALEKOW [USER] NEW"));
    actOMCanEdit->SetActionStates(Stany("[FORM] CANEDIT !EDYCJAPOZYCJAOBROTU BIEZACEPODANIELEKOW "
                                        "!EDYCJAPOBYTU DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA [USER] EDIT"));
    actPOCanEdit->SetActionStates(Stany("[FORM] CANEDIT !EDYCJAOBROTMAGAZYNU BIEZACEPODANIELEKOW "
                                        "BIEZACAPOZYCJAPODANIALEKOW !EDYCJAPOBYTU !EDYCJAPODANIA "
                                        "DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA [USER] EDIT"));
    // The switches lock their controls; they never disable them.
    for (TKvnCustomAction* a : {actOMCanEdit, actPOCanEdit}) {
        a->AlterEnabled = false;
        a->AlterReadOnly = true;
    }
    for (QWidget* w : {static_cast<QWidget*>(mUwagi), static_cast<QWidget*>(dtCzas)})
        actOMCanEdit->RegisterControl(w);
    for (QWidget* w : {eIloscDawek, eDawka, eIlosc, eZuzycie})
        actPOCanEdit->RegisterControl(w);

    actPONowa->OnExecute = [this](QObject*) {
        TestPrzedEdycjaPodania();
        WybierzStanMagazynu(true);
    };
    actPOZapisz->OnExecute = [this](QObject*) { ZapiszPozycje(); };
    actPOAnuluj->OnExecute = [this](QObject*) { AnulujPozycje(); };
    actPOUsun->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć podanie leku ?")))
            return;
        UsunPozycje();
    };
    connect(btnLekarstwo, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzStanMagazynu(false); }); });

    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    dm->PodanieLekowBeforeEdit = [this] { TestPrzedEdycjaPodania(); };
    dm->PodanieLekowBeforeDelete = [this] { TestPrzedUsunieciemPodania(); };
    dm->PodanieLekowAfterPost = [this] { PoZapisiePodania(); };
}

TfrmFarmakoterapiaWrotnii::~TfrmFarmakoterapiaWrotnii() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    dm->PodanieLekowBeforeEdit = nullptr;
    dm->PodanieLekowBeforeDelete = nullptr;
    dm->PodanieLekowAfterPost = nullptr;
}

void TfrmFarmakoterapiaWrotnii::Install() {
    TfrmFarmakoterapiaTemplate::Install();
    FobjSzpitala = dynamic_cast<TobjSzpitala*>(objDaneWizyty());
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    KvnTestForm();
}

bool TfrmFarmakoterapiaWrotnii::EdycjaPobytu() {
    return FobjSzpitala && FobjSzpitala->EdycjaWrotnii();
}

int TfrmFarmakoterapiaWrotnii::MagazynWyboru() {
    return objDaneWizyty()->FieldByName(QStringLiteral("Wrotnia"))->AsInteger();
}

// --- The edit guard of the visit-data object --------------------------------------------------------

void TfrmFarmakoterapiaWrotnii::TestPrzedEdycjaPodania() {
    TobjDaneWizyty* o = objDaneWizyty();
    o->AkcjaBeforeEdit(o->Pacjent(), o->Pobyt(), o->Wizyta(), false, true, 0, false, false, false, QString());
}

void TfrmFarmakoterapiaWrotnii::TestPrzedUsunieciemPodania() {
    TobjDaneWizyty* o = objDaneWizyty();
    o->AkcjaBeforeEdit(o->Pacjent(), o->Pobyt(), o->Wizyta(), false, true, 0, false, true, false, QString());
}

void TfrmFarmakoterapiaWrotnii::PoZapisiePodania() {
    objDaneWizyty()->AkcjaAfterPost(false, 0, false, true, QString());
}

// --- Lines ----------------------------------------------------------------------------------------------

void TfrmFarmakoterapiaWrotnii::PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) {
    if (AStany.isEmpty())
        return;
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    TobjDaneWizyty* o = objDaneWizyty();
    const int izba = MagazynWyboru();
    if (FNowaPozycja) {
        DomyslneWarunki();
        KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
        // The visit has one administration entry in this room: the first drug makes it.
        if (!JestBiezacePodanieLekow() &&
            !(h.Active() && h.Locate(QStringLiteral("pacjent;pobyt;zaklad;wizyta"),
                                     QVariantList{o->Pacjent(), o->Pobyt(), izba, 1})))
            NowePodanie(DataPodania());
        const QDateTime data = h.FieldByName(QStringLiteral("DATA")).AsDateTime();
        DokumentFarmakoterapii(izba, data);
        dm.PozycjaObrotuAppend(o->Pacjent(), o->Pobyt(), h.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    }
    dm.PozycjaObrotuUstawStan(AStany.first().Material, AStany.first().Klucz);
    dm.PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC_DAWEK")).SetAsFloat(1);
    KvnTestForm();
    eIloscDawek->setFocus();
}

void TfrmFarmakoterapiaWrotnii::ZapiszPozycje() {
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    if (!dm.PozycjaEdytowana()) {
        dmHistoriaFarmakoterapii()->HistoriaZapisz();
        KvnTestForm();
        return;
    }
    ZapiszPozycjeZKosztem([this](double zmiana) { DodajKosztPodania(true, zmiana); });
}

void TfrmFarmakoterapiaWrotnii::AnulujPozycje() {
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    dm.PozycjaObrotuAnuluj();
    dm.ObrotyMagazynuAnuluj();
    dmHistoriaFarmakoterapii()->HistoriaAnuluj();
    UsunPustePodanie();
    KvnTestForm();
}

void TfrmFarmakoterapiaWrotnii::UsunPozycje() {
    dmDokumentyMagazynowe()->PozycjaObrotuUsun(true,
                                               [this](double zmiana) { DodajKosztPodania(true, zmiana); });
    UsunPustePodanie();
    KvnTestForm();
}

void TfrmFarmakoterapiaWrotnii::UsunPustePodanie() {
    TdmHistoria& historia = *dmHistoriaFarmakoterapii();
    const KvnDataSet& h = *historia.Historia();
    if (!MaWiersz(&h))
        return;
    const int klucz = h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz <= 0)
        return;
    if (dmDokumentyMagazynowe()->LiczbaPozycjiPodania(klucz) == 0)
        historia.HistoriaUsun();
}

// --- States ----------------------------------------------------------------------------------------------

void TfrmFarmakoterapiaWrotnii::KvnTestForm() {
    TfrmFarmakoterapiaTemplate::KvnTestForm();
    if (!Installed() || !FobjSzpitala)
        return;
    const KvnDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
    const bool jestPacjent = GetFormState(QStringLiteral("JESTPACJENT"));
    const bool jestWizyta = MaWiersz(pobyty);
    const QDate wczoraj = KvnClock::Instance().Now().date().addDays(-1);
    const TKvnProgram* program = TKvnProgram::Current();
    const bool sysdba =
        program && program->UserId.compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0;
    const bool biezaca =
        (jestWizyta && pobyty->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime().date() >= wczoraj) ||
        sysdba || FobjSzpitala->UprawnieniaArchiwum;
    SetFormState(QStringLiteral("BIEZACAWIZYTA"), biezaca);
    SetFormState(QStringLiteral("CANEDIT"),
                 biezaca && jestPacjent && jestWizyta && !FobjSzpitala->WizytaAnulowana);
    ActionList()->UpdateFormState(false, false);
    btnPodal->setVisible(actOMCanEdit->KvnActionActive());
    btnLekarstwo->setVisible(actPOCanEdit->KvnActionActive() &&
                             dmDokumentyMagazynowe()->PozycjaObrotu()->State() == KvnDataSetState::Insert);
}
