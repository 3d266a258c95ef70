#include "orders/record/fFarmakoterapiaOperacji.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/records/dmHistoria.h"
#include "registers/units/sZaklady.h"
#include "registers/visit/oDaneWizyty.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>

namespace {

QString Stany(const char* opis) {
    return QString::fromLatin1(opis).split(u' ', Qt::SkipEmptyParts).join(u'\n') + u'\n';
}

} // namespace

TfrmFarmakoterapiaOperacji::TfrmFarmakoterapiaOperacji(QWidget* parent) : TfrmFarmakoterapiaTemplate(parent) {
    setWindowTitle(QStringLiteral("Podanie leków"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    BlokadaDokowania = true;
    SetBlokadaZamykania(true);
    cpDokument->setVisible(false);
    for (TKvnAction* a :
         {actOMNowy, actOMSzukaj, actOMZapisz, actOMAnuluj, actOMUsun, actOMWyczysc, actOMDrukuj})
        a->setVisible(false);
    pWarunki->setVisible(false);
    pLewa->setVisible(false);
    auto* top = static_cast<QHBoxLayout*>(TopPanel->layout());
    top->insertWidget(0, new QLabel(QStringLiteral("Doravizi"), TopPanel));
    eDoravizi = new TKvnDBEdit(TopPanel);
    eDoravizi->setObjectName(QStringLiteral("eDoravizi"));
    eDoravizi->SetDataSource(dsHistoria);
    eDoravizi->SetDataField(QStringLiteral("NazwaApteczki"));
    eDoravizi->SetReadOnly(true);
    top->insertWidget(1, eDoravizi);
    btnDoravizi = new QToolButton(TopPanel);
    btnDoravizi->setObjectName(QStringLiteral("btnDoravizi"));
    btnDoravizi->setText(QStringLiteral("..."));
    top->insertWidget(2, btnDoravizi);
    btnBezDoravizi = new QToolButton(TopPanel);
    btnBezDoravizi->setObjectName(QStringLiteral("btnBezDoravizi"));
    btnBezDoravizi->setText(QStringLiteral("X"));
    top->insertWidget(3, btnBezDoravizi);
    top->insertWidget(4, new QLabel(QStringLiteral("Koszt"), TopPanel));
    auto* koszt = new TKvnDBEdit(TopPanel);
    koszt->SetDataSource(dsHistoria);
    koszt->SetDataField(QStringLiteral("KOSZT"));
    koszt->SetReadOnly(true);
    top->insertWidget(5, koszt);
    connect(btnDoravizi, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzApteczke(); }); });
    connect(btnBezDoravizi, &QToolButton::clicked, this, [this] {
        RunReported([this] {
            KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
            if (!Edytowany(h))
                h.Edit();
            h.FieldByName(QStringLiteral("DORAVIZI")).Clear();
            UstawApteczkeOperacji();
        });
    });

    const char* const zmiany = "[SYSTEM] WIZYTADOSTEPNA [FORM] CANEDIT !EDYCJAPOBYTU !EDIT !EDYCJAMAGAZYNU";
    actPONowa->SetActionStates(Stany(zmiany) + Stany("DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA [USER] NEW"));
    actPOZapisz->SetActionStates(Stany("[FORM] EDYCJAPOZYCJAOBROTU [USER] EDIT"));
    actPOAnuluj->SetActionStates(Stany("[FORM] EDYCJAPOZYCJAOBROTU"));
    actPOUsun->SetActionStates(Stany(zmiany) +
                               Stany("JESTPOZYCJAOBROTU DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA [USER] NEW"));
    actOMCanEdit->SetActionStates(Stany("[FORM] CANEDIT !EDYCJAPOZYCJAOBROTU !EDYCJAPOBYTU DORAVIZIDOZAPISU "
                                        "!DORAVIZIZADEKRETOWANA [USER] EDIT"));
    actPOCanEdit->SetActionStates(
        Stany("[FORM] CANEDIT !EDYCJAOBROTMAGAZYNU JESTPOZYCJAOBROTU !EDYCJAPOBYTU "
              "!EDYCJAPODANIA DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA [USER] EDIT"));
    for (TKvnCustomAction* a : {actOMCanEdit, actPOCanEdit}) {
        a->AlterEnabled = false;
        a->AlterReadOnly = true;
    }
    actOMCanEdit->RegisterControl(koszt);
    for (QWidget* w : {eIloscDawek, eDawka, eIlosc, eZuzycie})
        actPOCanEdit->RegisterControl(w);

    actPONowa->OnExecute = [this](QObject*) {
        TobjDaneWizyty* o = objDaneWizyty();
        o->AkcjaBeforeEdit(o->Pacjent(), o->Pobyt(), o->Wizyta(), false, true, 0, false, false, false,
                           QString());
        WybierzStanMagazynu(true);
    };
    actPOZapisz->OnExecute = [this](QObject*) { ZapiszPozycje(); };
    actPOAnuluj->OnExecute = [this](QObject*) {
        dmDokumentyMagazynowe()->PozycjaObrotuAnuluj();
        dmDokumentyMagazynowe()->ObrotyMagazynuAnuluj();
        KvnTestForm();
    };
    actPOUsun->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć podanie leku ?")))
            return;
        dmDokumentyMagazynowe()->PozycjaObrotuUsun(true,
                                                   [this](double zmiana) { DodajKosztOperacji(zmiana); });
        KvnTestForm();
    };
    connect(btnLekarstwo, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzStanMagazynu(false); }); });
}

TfrmFarmakoterapiaOperacji::~TfrmFarmakoterapiaOperacji() = default;

void TfrmFarmakoterapiaOperacji::PodlaczHistorie() {
    UstawHistorie(objDaneWizyty()->dmHistoria());
}

void TfrmFarmakoterapiaOperacji::Install() {
    TfrmFarmakoterapiaTemplate::Install();
    const KvnDataSet* h = dmHistoriaFarmakoterapii()->Historia();
    if (MaWiersz(h))
        SetDataPodania(h->FieldByName(QStringLiteral("DATA")).AsDateTime());
    KvnTestForm();
}

void TfrmFarmakoterapiaOperacji::OtwarcieFarmakoterapii() {
    if (!Installed() || FZmianyWarunkow || !dmHistoriaFarmakoterapii())
        return;
    const KvnDataSet* h = dmHistoriaFarmakoterapii()->Historia();
    const int operacja = MaWiersz(h) ? h->FieldByName(QStringLiteral("KLUCZ")).AsInteger() : 0;
    if (operacja <= 0)
        return;
    ObjFarmakoterapii().FieldByName(QStringLiteral("HistoriaFarmakoterapii"))->SetAsInteger(operacja);
    dmDokumentyMagazynowe()->PozycjaObrotuOtworz(ObjFarmakoterapii());
    UstawApteczkeOperacji();
}

bool TfrmFarmakoterapiaOperacji::EdycjaPobytu() {
    TobjDaneWizyty* o = objDaneWizyty();
    return o->EdycjaOddzialu() || o->EdycjaGabinetu() || Edytowany(*dmHistoriaFarmakoterapii()->Historia());
}

int TfrmFarmakoterapiaOperacji::DoraviziOperacji() const {
    const KvnDataSet* h = dmHistoriaFarmakoterapii() ? dmHistoriaFarmakoterapii()->Historia() : nullptr;
    const int apteczka = MaWiersz(h) ? h->FieldByName(QStringLiteral("DORAVIZI")).AsInteger() : 0;
    return apteczka > 0 ? apteczka : objDaneWizyty()->Zaklad();
}

void TfrmFarmakoterapiaOperacji::UstawApteczkeOperacji() {
    if (const int apteczka = DoraviziOperacji(); apteczka != Magazyn())
        SetMagazyn(apteczka);
}

void TfrmFarmakoterapiaOperacji::WybierzApteczke() {
    QPointer<TskZaklady> sk;
    const auto zwolnij = qScopeGuard([&sk] { ReleaseForm(sk); });
    OpenForm(sk, {.Args = {QChar(u'B')},
                  .Modal = true,
                  .MasterForm = this,
                  .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                      if (MaWiersz(wiersz))
                          PrzyjmijApteczke(*wiersz);
                  }});
}

void TfrmFarmakoterapiaOperacji::PrzyjmijApteczke(const KvnDataSet& AZaklad) {
    const QString grupa = AZaklad.FieldByName(QStringLiteral("GRUPA")).AsString().trimmed();
    if (AZaklad.FieldByName(QStringLiteral("MODULOBSLUGI")).AsString().trimmed() != u"T" ||
        (grupa != u"B" && grupa != u"O"))
        throw EKvnError(AZaklad.FieldByName(QStringLiteral("NAZWA")).AsString().trimmed() +
                        QStringLiteral(" - nie obsługuje apteczki dla operacji"));
    KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    if (!Edytowany(h))
        h.Edit();
    h.FieldByName(QStringLiteral("DORAVIZI"))
        .SetAsInteger(AZaklad.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    UstawApteczkeOperacji();
    KvnTestForm();
}

void TfrmFarmakoterapiaOperacji::PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) {
    if (AStany.isEmpty())
        return;
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    TobjDaneWizyty* o = objDaneWizyty();
    const KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    if (FNowaPozycja) {
        DokumentFarmakoterapii(DoraviziOperacji(), h.FieldByName(QStringLiteral("DATA")).AsDateTime());
        dm.PozycjaObrotuAppend(o->Pacjent(), o->Pobyt(), h.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    }
    dm.PozycjaObrotuUstawStan(AStany.first().Material, AStany.first().Klucz);
    dm.PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC_DAWEK")).SetAsFloat(1);
    KvnTestForm();
}

void TfrmFarmakoterapiaOperacji::DodajKosztOperacji(double AKwota) {
    TdmHistoria& dm = *dmHistoriaFarmakoterapii();
    dm.ObslugaApteczki = true;
    const auto koniec = qScopeGuard([&dm] { dm.ObslugaApteczki = false; });
    DodajKosztPodania(true, AKwota);
}

void TfrmFarmakoterapiaOperacji::ZapiszPozycje() {
    ZapiszPozycjeZKosztem([this](double zmiana) { DodajKosztOperacji(zmiana); });
}

void TfrmFarmakoterapiaOperacji::PoOdczycieKodu() {
    TobjDaneWizyty* o = objDaneWizyty();
    o->AkcjaBeforeEdit(o->Pacjent(), o->Pobyt(), o->Wizyta(), false, true, 0, false, false, false, QString());
    FNowaPozycja = true;
    const KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    TdmStanyMagazynowe& stany = *dmStanyMagazynowe();
    stany.WykazStanowOtworz(DoraviziOperacji(), o->Pacjent(), o->Pobyt(), FEANProd, FSeriaProd,
                            h.FieldByName(QStringLiteral("DATA")).AsDateTime().date());
    KvnDataSet& wykaz = *stany.WykazStanow();
    if (wykaz.IsEmpty())
        throw EKvnError(QStringLiteral("Brak na stanie wskazanego produktu"));
    PrzyjmijStanMagazynu({{wykaz.FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                           wykaz.FieldByName(QStringLiteral("KLUCZ")).AsInteger()}});
    ZapiszPozycje();
}

void TfrmFarmakoterapiaOperacji::KvnTestForm() {
    TfrmFarmakoterapiaTemplate::KvnTestForm();
    if (!Installed() || !dmHistoriaFarmakoterapii())
        return;
    SetSystemState(QStringLiteral("WIZYTADOSTEPNA"), true);
    SetFormState(QStringLiteral("CANEDIT"), FCanEdit);
    const KvnDataSet* h = dmHistoriaFarmakoterapii()->Historia();
    const bool bezPozycji = !MaWiersz(dmDokumentyMagazynowe()->PozycjaObrotu());
    const bool wybor = bezPozycji && FCanEdit && !EdycjaPobytu();
    btnDoravizi->setVisible(wybor);
    btnBezDoravizi->setVisible(wybor && MaWiersz(h) &&
                               h->FieldByName(QStringLiteral("DORAVIZI")).AsInteger() > 0);
    ActionList()->UpdateFormState(false, false);
    btnLekarstwo->setVisible(actPOCanEdit->KvnActionActive() &&
                             dmDokumentyMagazynowe()->PozycjaObrotu()->State() == KvnDataSetState::Insert);
    UstawApteczkeOperacji();
}
