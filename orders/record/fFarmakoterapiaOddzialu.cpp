#include "orders/record/fFarmakoterapiaOddzialu.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/oSzpitala.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/sStanyMagazynowe.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnCustomAction.h"
#include "ui/controls/KvnCheckBox.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"
#include "ui/grid/KvnDBGrid.h"
#include "ui/grid/KvnGridColumn.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace {

// "[FORM] A !B [USER] EDIT" as the action list's state text, a section or a state a line.
QString Stany(const char* opis) {
    return QString::fromLatin1(opis).split(u' ', Qt::SkipEmptyParts).join(u'\n') + u'\n';
}

const char* const kZmianyPodania =
    "[SYSTEM] WIZYTADOSTEPNA [FORM] JESTPACJENT JESTWIZYTA !ANULOWANA !EDYCJAPOBYTU "
    "BIEZACAWIZYTA !EDIT !EDYCJAMAGAZYNU";

} // namespace

TfrmFarmakoterapiaOddzialu::TfrmFarmakoterapiaOddzialu(QWidget* parent) : TfrmFarmakoterapiaTemplate(parent) {
    setWindowTitle(QStringLiteral("Farmakoterapia"));
    ActionList()->Params.SetParamText(
        QStringLiteral("[USERRIGHTS]\nZAKLADKA=ODDZIALY\nPRAWO=WIZYTY\nRODZAJ=F\nTYPDOTYCZY=O\n"));
    static_cast<QGroupBox*>(cpDokument)->setTitle(QStringLiteral("Podanie leków"));
    static_cast<QGroupBox*>(cpPozycje)->setTitle(QStringLiteral("Pozycja podania"));
    for (TKvnAction* a : {actOMSzukaj, actOMWyczysc, actOMDrukuj})
        a->setVisible(false);
    cbTylkoBiezacy->setChecked(false);
    ObjFarmakoterapii().FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(false);
    if (TKvnGridColumn* k = gPodania->ColumnByFieldName(QStringLiteral("NazwaZakladu")))
        k->FieldName = QStringLiteral("NazwaApteczki");
    gPodania->ColumnsChanged();
    auto* fp = static_cast<QFormLayout*>(pPodanie->layout());
    eOperacja = new TKvnDBEdit(pPodanie);
    eOperacja->setObjectName(QStringLiteral("eNAZWAPROCEDURY"));
    eOperacja->SetDataSource(dsHistoria);
    eOperacja->SetDataField(QStringLiteral("NAZWAPROCEDURY"));
    eOperacja->SetReadOnly(true);
    fp->insertRow(1, QStringLiteral("Operacja"), eOperacja);
    auto* fl = static_cast<QFormLayout*>(pPozycja->layout());
    for (const auto& [pole, tytul] : {std::pair{"Data_waznosci", "Ważność"}, std::pair{"Seria", "Seria"}}) {
        auto* e = new TKvnDBEdit(pPozycja);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(pole));
        e->SetDataSource(dsPozycjeObrotu);
        e->SetDataField(QString::fromLatin1(pole));
        e->SetReadOnly(true);
        fl->addRow(QString::fromUtf8(tytul), e);
        (QString::fromLatin1(pole) == u"Seria" ? eSeria : eWaznosc) = e;
    }

    const auto stany = [](TKvnCustomAction* a, const QString& tekst) { a->SetActionStates(tekst); };
    stany(actOMNowy, Stany(kZmianyPodania) + Stany("DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA [USER] NEW"));
    actOMNowy->setText(QStringLiteral("Nowe"));
    stany(actOMZapisz, Stany("[FORM] EDYCJAPODANIA [USER] EDIT"));
    stany(actOMAnuluj, Stany("[FORM] EDYCJAPODANIA"));
    stany(actOMUsun,
          Stany(kZmianyPodania) + Stany("JESTPODANIELEKOW BIEZACEPODANIELEKOW !BIEZACAPOZYCJAPODANIALEKOW "
                                        "DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA !OPERACJA [USER] NEW"));
    stany(actPONowa, Stany(kZmianyPodania) + Stany("JESTPODANIELEKOW BIEZACEPODANIELEKOW DORAVIZIDOZAPISU "
                                                   "!DORAVIZIZADEKRETOWANA !OPERACJA !BLOKADA [USER] NEW"));
    stany(actPOZapisz, Stany("[FORM] EDYCJAPOZYCJAOBROTU !BLOKADA [USER] EDIT"));
    stany(actPOAnuluj, Stany("[FORM] EDYCJAPOZYCJAOBROTU"));
    stany(actPOUsun,
          Stany(kZmianyPodania) + Stany("JESTPODANIELEKOW BIEZACEPODANIELEKOW BIEZACAPOZYCJAPODANIALEKOW "
                                        "DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA !OPERACJA !BLOKADA "
                                        "[USER] NEW"));
    stany(actOMCanEdit, Stany("[FORM] CANEDIT !EDYCJAPOZYCJAOBROTU BIEZACEPODANIELEKOW !EDYCJAPOBYTU "
                              "DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA !OPERACJA !BLOKADA [USER] EDIT"));
    actOMDataCanEdit = new TKvnCustomAction(ActionList());
    actOMDataCanEdit->setObjectName(QStringLiteral("actOMDataCanEdit"));
    stany(actOMDataCanEdit,
          Stany("[FORM] CANEDIT !EDYCJAPOZYCJAOBROTU BIEZACEPODANIELEKOW !EDYCJAPOBYTU "
                "DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA !BIEZACAPOZYCJAPODANIALEKOW !OPERACJA "
                "[USER] EDIT"));
    stany(actPOCanEdit,
          Stany("[FORM] CANEDIT !EDYCJAOBROTMAGAZYNU BIEZACEPODANIELEKOW BIEZACAPOZYCJAPODANIALEKOW "
                "!EDYCJAPOBYTU !EDYCJAPODANIA DORAVIZIDOZAPISU !DORAVIZIZADEKRETOWANA !OPERACJA "
                "!BLOKADA [USER] EDIT"));
    // The switches lock their controls; they never disable them.
    for (TKvnCustomAction* a : {actOMCanEdit, actOMDataCanEdit, actPOCanEdit}) {
        a->AlterEnabled = false;
        a->AlterReadOnly = true;
    }
    for (QWidget* w : {static_cast<QWidget*>(mUwagi), static_cast<QWidget*>(dtCzas)})
        actOMCanEdit->RegisterControl(w);
    actOMDataCanEdit->RegisterControl(dtData);
    for (QWidget* w : {eIloscDawek, eDawka, eIlosc, eZuzycie})
        actPOCanEdit->RegisterControl(w);

    actOMNowy->OnExecute = [this](QObject*) {
        TestPrzedEdycjaPodania();
        DomyslneWarunki();
        NowePodanie(CzasPodania());
        KvnTestForm();
    };
    actOMZapisz->OnExecute = [this](QObject*) {
        TestDatyPodania();
        dmHistoriaFarmakoterapii()->HistoriaZapisz();
        KvnTestForm();
    };
    actOMAnuluj->OnExecute = [this](QObject*) {
        dmHistoriaFarmakoterapii()->HistoriaAnuluj();
        KvnTestForm();
    };
    actOMUsun->OnExecute = [this](QObject*) {
        if (!Question(QStringLiteral("Czy usunąć opis podania leków ?")))
            return;
        dmHistoriaFarmakoterapii()->HistoriaUsun();
        KvnTestForm();
    };
    actPONowa->OnExecute = [this](QObject*) {
        TestPrzedEdycjaPodania();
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
        UsunPozycje();
    };
    connect(btnLekarstwo, &QToolButton::clicked, this,
            [this] { RunReported([this] { WybierzStanMagazynu(false); }); });

    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    dm->PodanieLekowBeforeEdit = [this] { TestPrzedEdycjaPodania(); };
    dm->PodanieLekowBeforeDelete = [this] { TestPrzedUsunieciemPodania(); };
    dm->PodanieLekowAfterPost = [this] { PoZapisiePodania(); };
}

TfrmFarmakoterapiaOddzialu::~TfrmFarmakoterapiaOddzialu() {
    TdmDokumentyMagazynowe* dm = dmDokumentyMagazynowe();
    dm->PodanieLekowBeforeEdit = nullptr;
    dm->PodanieLekowBeforeDelete = nullptr;
    dm->PodanieLekowAfterPost = nullptr;
}

void TfrmFarmakoterapiaOddzialu::Install() {
    TfrmFarmakoterapiaTemplate::Install();
    FobjSzpitala = dynamic_cast<TobjSzpitala*>(objDaneWizyty());
    if (!FobjSzpitala)
        throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
    FBlokPoprzednieLeki =
        TdmZaklady::UstawieniaZakladu(FobjSzpitala->Zaklad())
            .ReadAsBoolean(QStringLiteral("Domyslne"), QStringLiteral("BlokPoprzednieLeki"), false);
    const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    if (MaWiersz(ruch) && !ruch->FieldByName(QStringLiteral("WYP_DATA")).IsNull()) {
        const QDateTime wypis = ruch->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
        if (wypis < KvnClock::Instance().Now())
            SetDataPodania(wypis);
    }
    KvnTestForm();
}

void TfrmFarmakoterapiaOddzialu::OtwarcieDlaPacjenta() {
    if (!Installed() || !FobjSzpitala || FobjSzpitala->TypInstalacji() != u"S" ||
        FobjSzpitala->Pacjent() <= 0)
        return;
    // Another ward may have been chosen since the window was opened: its stock is the store.
    SetMagazyn(FobjSzpitala->Zaklad());
    SetDataPodania(QDateTime(CzasPodania().date(), QTime(0, 0)));
    OtwarcieFarmakoterapii();
    KvnTestForm();
}

QDateTime TfrmFarmakoterapiaOddzialu::CzasPodania() const {
    const QDateTime wypis = CzasWypisu();
    return wypis.isValid() ? wypis : KvnClock::Instance().Now();
}

QDateTime TfrmFarmakoterapiaOddzialu::CzasWypisu() const {
    const KvnDataSet* ruch = FobjSzpitala ? FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy() : nullptr;
    if (MaWiersz(ruch) && TekstJesliJest(*ruch, "STAN") == u"Z" &&
        !ruch->FieldByName(QStringLiteral("WYP_DATA")).IsNull()) {
        const QDateTime wypis = ruch->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
        if (wypis < KvnClock::Instance().Now())
            return wypis;
    }
    return {};
}

bool TfrmFarmakoterapiaOddzialu::EdycjaPobytu() {
    return FobjSzpitala && FobjSzpitala->EdycjaOddzialu();
}

// --- The edit guard of the visit-data object --------------------------------------------------------

void TfrmFarmakoterapiaOddzialu::TestPrzedEdycjaPodania() {
    TobjDaneWizyty* o = objDaneWizyty();
    o->AkcjaBeforeEdit(o->Pacjent(), o->Pobyt(), o->Wizyta(), false, true, 0, false, false, false, QString());
}

void TfrmFarmakoterapiaOddzialu::TestPrzedUsunieciemPodania() {
    TobjDaneWizyty* o = objDaneWizyty();
    o->AkcjaBeforeEdit(o->Pacjent(), o->Pobyt(), o->Wizyta(), false, true, 0, false, true, false, QString());
}

void TfrmFarmakoterapiaOddzialu::PoZapisiePodania() {
    objDaneWizyty()->AkcjaAfterPost(false, 0, false, true, QString());
}

// --- Lines ----------------------------------------------------------------------------------------------

int TfrmFarmakoterapiaOddzialu::MagazynWyboru() {
    return objDaneWizyty()->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
}

void TfrmFarmakoterapiaOddzialu::PrzyjmijStanMagazynu(const QList<TWybranyStan>& AStany) {
    if (AStany.isEmpty())
        return;
    TdmDokumentyMagazynowe& dm = *dmDokumentyMagazynowe();
    TobjDaneWizyty* o = objDaneWizyty();
    KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    const QDateTime data = h.FieldByName(QStringLiteral("DATA")).AsDateTime();
    const int historia = h.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (FNowaPozycja && AStany.size() > 1 && !FStanWgKodu) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        for (KvnDataSet* d : {static_cast<KvnDataSet*>(dm.ObrotyMagazynu()),
                              static_cast<KvnDataSet*>(dm.PozycjaObrotu()), &h})
            d->DisableControls();
        const auto odswiez = qScopeGuard([&] {
            for (KvnDataSet* d : {static_cast<KvnDataSet*>(dm.ObrotyMagazynu()),
                                  static_cast<KvnDataSet*>(dm.PozycjaObrotu()), &h})
                d->EnableControls();
        });
        DokumentFarmakoterapii(o->Zaklad(), data);
        // Each line is saved with its share of the cost: a refusal half way keeps what was
        // given before it, cost and all.
        for (const TWybranyStan& stan : AStany) {
            dm.PozycjaObrotuAppend(o->Pacjent(), o->Pobyt(), historia);
            dm.PozycjaObrotuUstawStan(stan.Material, stan.Klucz);
            dm.PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC_DAWEK")).SetAsFloat(1);
            dm.PozycjaObrotuZapisz(false, [this](double zmiana) { DodajKosztPodania(true, zmiana); });
        }
        dm.ObrotyMagazynuOtworz(dm.ObrotyMagazynu()->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        KvnTestForm();
        return;
    }
    if (FNowaPozycja) {
        DokumentFarmakoterapii(o->Zaklad(), data);
        dm.PozycjaObrotuAppend(o->Pacjent(), o->Pobyt(), historia);
    }
    dm.PozycjaObrotuUstawStan(AStany.first().Material, AStany.first().Klucz);
    dm.PozycjaObrotu()->FieldByName(QStringLiteral("ILOSC_DAWEK")).SetAsFloat(1);
    KvnTestForm();
    eIloscDawek->setFocus();
}

void TfrmFarmakoterapiaOddzialu::ZapiszPozycje() {
    ZapiszPozycjeZKosztem([this](double zmiana) { DodajKosztPodania(true, zmiana); });
}

void TfrmFarmakoterapiaOddzialu::UsunPozycje() {
    dmDokumentyMagazynowe()->PozycjaObrotuUsun(true,
                                               [this](double zmiana) { DodajKosztPodania(true, zmiana); });
    KvnTestForm();
}

void TfrmFarmakoterapiaOddzialu::PoOdczycieKodu() {
    TestPrzedEdycjaPodania();
    FNowaPozycja = true;
    TobjDaneWizyty* o = objDaneWizyty();
    const KvnDataSet& h = *dmHistoriaFarmakoterapii()->Historia();
    TdmStanyMagazynowe& stany = *dmStanyMagazynowe();
    stany.WykazStanowOtworz(o->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(), o->Pacjent(),
                            o->Pobyt(), FEANProd, FSeriaProd,
                            h.FieldByName(QStringLiteral("DATA")).AsDateTime().date());
    KvnDataSet& wykaz = *stany.WykazStanow();
    if (wykaz.IsEmpty())
        throw EKvnError(QStringLiteral("Brak na stanie wskazanego produktu"));
    FStanWgKodu = true;
    const auto koniec = qScopeGuard([this] { FStanWgKodu = false; });
    PrzyjmijStanMagazynu({{wykaz.FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                           wykaz.FieldByName(QStringLiteral("KLUCZ")).AsInteger()}});
    ZapiszPozycje();
}

// --- States ----------------------------------------------------------------------------------------------

void TfrmFarmakoterapiaOddzialu::KvnTestForm() {
    TfrmFarmakoterapiaTemplate::KvnTestForm();
    if (!Installed() || !FobjSzpitala)
        return;
    const auto stan = [this](const char* name, bool value) {
        SetFormState(QString::fromLatin1(name), value);
    };
    const KvnDataSet* ruch = FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    const bool jestPobyt = MaWiersz(ruch);
    const QString stanRuchu = jestPobyt ? TekstJesliJest(*ruch, "STAN") : QString();
    stan("NAODDZIALE", stanRuchu == u"O");
    stan("WYPISANY", stanRuchu == u"Z");
    stan("JESTPOBYT", jestPobyt);
    bool biezaca = stanRuchu == u"O";
    if (!biezaca && stanRuchu == u"Z" && !ruch->FieldByName(QStringLiteral("WYP_DATA")).IsNull()) {
        const int dni =
            PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"), 0);
        const QDate wypis = ruch->FieldByName(QStringLiteral("WYP_DATA")).AsDateTime().date();
        biezaca = KvnClock::Instance().Now().date() <= wypis.addDays(dni + 1);
    }
    if (!biezaca) {
        const TKvnProgram* program = TKvnProgram::Current();
        biezaca = (program && program->UserName.trimmed().toUpper() == u"SYSDBA") ||
                  FobjSzpitala->UprawnieniaArchiwum;
    }
    stan("BIEZACAWIZYTA", biezaca);
    const KvnDataSet* h = dmHistoriaFarmakoterapii()->Historia();
    const bool operacja = MaWiersz(h) && LiczbaJesliJest(*h, "PROCEDURA") > 0;
    stan("OPERACJA", operacja);
    const KvnField* pozniejsze = MaWiersz(h) ? h->FindField(QStringLiteral("SaPozniejszeLeki")) : nullptr;
    const bool blokada = FBlokPoprzednieLeki && pozniejsze && pozniejsze->AsBoolean();
    stan("BLOKADA", blokada);
    stan("CANEDIT", !operacja && jestPobyt && biezaca && !FobjSzpitala->WizytaAnulowana && !blokada);
    ActionList()->UpdateFormState(false, false);
    btnPodal->setVisible(actOMCanEdit->KvnActionActive());
    btnLekarstwo->setVisible(actPOCanEdit->KvnActionActive() &&
                             dmDokumentyMagazynowe()->PozycjaObrotu()->State() == KvnDataSetState::Insert);
}
