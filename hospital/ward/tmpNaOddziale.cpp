#include "hospital/ward/tmpNaOddziale.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/fPrzepustkiOddzialu.h"
#include "hospital/ward/tSeekLozka.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/forms/KvnRegisterActions.h"

#include <utility>

namespace {

const QString kForm = QStringLiteral("[FORM]\n");

bool Edytowany_(const KvnDataSet* d) {
    return d && Edytowany(*d);
}

} // namespace

TfrmNaOddzialeTemplate::TfrmNaOddzialeTemplate(QWidget* parent) : TkvnEditForm(parent) {
    setWindowTitle(QStringLiteral("Na oddziale"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    for (KvnDataSource** s : {&srcPacjenci, &srcPobyty, &srcPobytyMemo, &srcNumeryRuchu, &srcDaneRuchu,
                              &srcDaneRuchuMemo, &srcOddzial, &srcOddzialMemo, &srcBadanie})
        *s = new KvnDataSource(this);
}

// The bed tree belongs to the application, but it reads this window's stay object: it goes with it.
TfrmNaOddzialeTemplate::~TfrmNaOddzialeTemplate() {
    ReleaseForm(FtrSeekLozka);
    ReleaseForm(FfrmPrzepustki);
}

void TfrmNaOddzialeTemplate::Install() {
    if (!Installed())
        Powiaz();
    TkvnEditForm::Install();
    UstawieniaOddzialu();
    KvnTestForm();
}

void TfrmNaOddzialeTemplate::PowiazPobyt(TobjSzpitala* ASzpital) {
    FobjSzpitala = ASzpital;
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FdmRuchSzpitalny = FobjSzpitala->dmRuchSzpitalny();
    FdmPacjenci = FobjSzpitala->dmPacjenci();
    FdmPobyty = FobjSzpitala->dmPobyty();
    FdmBadanie = FobjSzpitala->dmBadanie;
    using Zrodlo = std::pair<KvnDataSource*, KvnDataSet*>;
    for (const auto& [zrodlo, zbior] :
         {Zrodlo{srcPacjenci, FdmPacjenci->Pacjenci()}, Zrodlo{srcPobyty, FdmPobyty->Pobyty()},
          Zrodlo{srcPobytyMemo, FdmPobyty->PobytyMemo()},
          Zrodlo{srcNumeryRuchu, FdmRuchSzpitalny->NumeryRuchuSzpitalnego()},
          Zrodlo{srcDaneRuchu, FdmRuchSzpitalny->DaneRuchuSzpitalnego()},
          Zrodlo{srcDaneRuchuMemo, FdmRuchSzpitalny->DaneRuchuSzpitalnegoMemo()},
          Zrodlo{srcOddzial, FdmRuchSzpitalny->RuchOddzialowy()},
          Zrodlo{srcOddzialMemo, FdmRuchSzpitalny->RuchOddzialowyMemo()}})
        zrodlo->SetDataSet(zbior);
    if (FdmBadanie)
        srcBadanie->SetDataSet(FdmBadanie->Historia());
}

// --- Actions -------------------------------------------------------------------------------------

void TfrmNaOddzialeTemplate::BudujAkcjeEdycji(bool AZPacjentem) {
    TKvnActionList* list = ActionList();
    actCanEdit = new TKvnCustomAction(list);
    actCanEdit->SetActionStates(kForm + QStringLiteral("JESTPOBYT\nCANEDIT\n[USER]\nEDIT\n"));
    FKomendyEdycji = std::make_unique<TKvnRegisterActions>(
        *this,
        TKvnRegisterActions::Operations{
            .Save =
                [this] {
                    FdmPacjenci->PacjenciZapisz();
                    FobjSzpitala->ZapiszRuchSzpitalny();
                },
            .Cancel =
                [this, AZPacjentem] {
                    const TKvnProgram* program = TKvnProgram::Current();
                    if (program && program->UserPotwAnuluj &&
                        !Question(QStringLiteral("Czy anulować zmiany danych ?")))
                        return;
                    if (Edytowany(*FdmPacjenci->PacjenciMemo()) ||
                        (AZPacjentem && Edytowany(*FdmPacjenci->Pacjenci())))
                        FdmPacjenci->PacjenciAnuluj();
                    FobjSzpitala->AnulujRuchSzpitalny();
                },
            .CancelEndsModal = [] { return false; },
        },
        TKvnRegisterActions::Options{.Commands = {{{.Built = false},
                                                   {.Built = false},
                                                   {"Zapisz"},
                                                   {"Anuluj"},
                                                   {.Built = false},
                                                   {.Built = false}}},
                                     .Placed = false});
    actZapisz = FKomendyEdycji->Save;
    actZapisz->setObjectName(QStringLiteral("actZapisz"));
    actAnuluj = FKomendyEdycji->Cancel;
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
}

void TfrmNaOddzialeTemplate::BudujAkcjeLozka() {
    TKvnActionList* list = ActionList();
    actNaLozko = new TKvnAction(list, QStringLiteral("Na łóżko"));
    actNaLozko->setObjectName(QStringLiteral("actNaLozko"));
    actNaLozko->SetActionStates(kForm + QStringLiteral("CANEDIT\nNAODDZIALE\n"));
    actNaLozko->OnExecute = [this](QObject*) {
        const int lozko = TtrSeekLozka::Wybierz(FtrSeekLozka, *FobjSzpitala, 1);
        if (lozko < 1)
            return;
        KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
        DoEdycji(ruch);
        ruch.FieldByName(QStringLiteral("LOZKO")).SetAsInteger(lozko);
    };
    actZLozka = new TKvnAction(list, QStringLiteral("Z łóżka"));
    actZLozka->setObjectName(QStringLiteral("actZLozka"));
    actZLozka->SetActionStates(kForm + QStringLiteral("CANEDIT\nNAODDZIALE\nNALOZKU\n"));
    actZLozka->OnExecute = [this](QObject*) {
        KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
        DoEdycji(ruch);
        ruch.FieldByName(QStringLiteral("LOZKO")).Clear();
    };
}

// --- States --------------------------------------------------------------------------------------

void TfrmNaOddzialeTemplate::UstawUprawnieniaArchiwum(int AZaklad) {
    FUprawnieniaArchiwum = HasUserRight(QStringLiteral("ODDZIALY"), QStringLiteral("ARCHIWUM"), AZaklad,
                                        QStringLiteral("YES"), false, false);
    FobjSzpitala->UprawnieniaArchiwum = FUprawnieniaArchiwum;
}

bool TfrmNaOddzialeTemplate::BiezacaWizyta() const {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    if (!MaWiersz(&ruch))
        return false;
    if (Tekst(ruch, "STAN") == u"O")
        return true;
    const int dni =
        PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"), 0);
    const QDate wypis = ruch.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime().date();
    if (wypis.isValid() && KvnClock::Instance().Now().date().addDays(-1 - dni) <= wypis)
        return true;
    const TKvnProgram* program = TKvnProgram::Current();
    return (program && program->UserId.toUpper() == u"SYSDBA") || FUprawnieniaArchiwum;
}

bool TfrmNaOddzialeTemplate::StanyPobytu(bool AStronyPacjenta) {
    const KvnDataSet* ruch = FdmRuchSzpitalny->RuchOddzialowy();
    const KvnDataSet* dane = FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    const KvnDataSet* pobyt = FdmPobyty->Pobyty();
    const bool jestRuch = MaWiersz(ruch);
    const bool jestPobyt = MaWiersz(pobyt);
    SetFormState(QStringLiteral("NAODDZIALE"), TekstZWiersza(ruch, "STAN") == u"O");
    SetFormState(QStringLiteral("WYPISANY"), TekstZWiersza(ruch, "STAN") == u"Z");
    SetFormState(QStringLiteral("NAPRZEPUSTCE"),
                 jestRuch && ruch->FieldByName(QStringLiteral("PRZEPUSTKA")).AsInteger() > 0);
    SetFormState(QStringLiteral("NALOZKU"),
                 jestRuch && ruch->FieldByName(QStringLiteral("LOZKO")).AsInteger() > 0);
    SetFormState(QStringLiteral("OSTATNIODDZIAL"), TekstZWiersza(ruch, "WYP_TRYB") != u"O");
    SetFormState(QStringLiteral("ZESZPITALA"), TekstZWiersza(dane, "STAN") == u"Z");
    SetFormState(QStringLiteral("JESTPACJENT"), MaWiersz(FdmPacjenci->Pacjenci()));
    SetFormState(QStringLiteral("JESTPOBYT"), jestRuch);
    const bool biezaca = BiezacaWizyta();
    SetFormState(QStringLiteral("BIEZACAWIZYTA"), biezaca);
    bool edycja = Edytowany_(pobyt) || Edytowany_(ruch) ||
                  Edytowany_(FdmRuchSzpitalny->NumeryRuchuSzpitalnego()) || Edytowany_(dane) ||
                  (FdmBadanie && Edytowany_(FdmBadanie->Historia()));
    const bool pacjent = jestPobyt && Edytowany_(FdmPacjenci->Pacjenci());
    for (const TKvnMemoRecordDataSet* memo :
         {FdmPacjenci->PacjenciMemo(), AStronyPacjenta ? PacjenciMemoDataSet : nullptr})
        if (pacjent && Edytowany_(memo) && memo->FieldCount() > 0)
            edycja = true;
    SetFormState(QStringLiteral("EDIT"), edycja);
    SetFormState(QStringLiteral("EDYCJAZEWNETRZNA"), FEdycjaZewnetrzna);
    // The stay, else the ward movement, else the hospital movement.
    const bool anulowana = TekstZWiersza(pobyt, "ANULOWANO") == u"T" ||
                           TekstZWiersza(ruch, "ANULOWANO") == u"T" ||
                           TekstZWiersza(dane, "ANULOWANO") == u"T";
    SetFormState(QStringLiteral("ANULOWANA"), anulowana);
    FobjSzpitala->WizytaAnulowana = anulowana;
    const bool dostepna = FobjSzpitala->WizytaDostepna();
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), dostepna);
    const bool userEdit = GetUserState(QStringLiteral("EDIT"));
    FobjSzpitala->FCanEditDaneOddzialu = jestPobyt && biezaca && userEdit && !anulowana;
    FobjSzpitala->FCanEditOddzial = FobjSzpitala->FCanEditDaneOddzialu && dostepna;
    const bool canEdit = FobjSzpitala->FCanEditOddzial;
    SetFormState(QStringLiteral("CANEDIT"), canEdit);
    return canEdit;
}
