#include "programs/tmpProgramSzpitala.h"

#include "accounting/oFinanse.h"
#include "accounting/sWyborKonta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/stay/oSzpitala.h"
#include "invoicing/fFaktury.h"
#include "invoicing/fRozliczaniePacjenta.h"
#include "platform/core/KvnDateTime.h"
#include "platform/core/KvnError.h"
#include "programs/OknoGlowneSzpitala.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/forms/tmpKvnForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QTimer>

namespace {

const QString kEdycja = QStringLiteral("Najpierw proszę zakończyć lub anulować edycję");

} // namespace

TprgSzpitalaTemplate::TprgSzpitalaTemplate(const QStringList& arguments, const QString& designCaption,
                                           QWidget* parent)
    : TkvnProg(arguments, designCaption, parent) {
    TskWyborKonta::NowyPacjent = [](TobjFinanse*) { return NowaOsobaWFormularzu(); };
    auto* timerSms = new QTimer(this);
    timerSms->setInterval(1000);
    connect(timerSms, &QTimer::timeout, this, [this] { OdbiorSms(); });
    timerSms->start();
}

int TprgSzpitalaTemplate::OdbiorSms() {
    return m_odbiorSms.Tick();
}

TprgSzpitalaTemplate::~TprgSzpitalaTemplate() {
    TskWyborKonta::NowyPacjent = nullptr;
}

bool TprgSzpitalaTemplate::eventFilter(QObject* watched, QEvent* event) {
    // A click on "EDYCJA" brings the edited window forward.
    if (watched == LEdycja && event->type() == QEvent::MouseButtonPress && LEdycja->isVisible())
        UstawNaEdycje();
    return TkvnProg::eventFilter(watched, event);
}

void TprgSzpitalaTemplate::WylogowanieBezEdycji() {
    for (QAction* a : {actLogout, actKoniec})
        disconnect(a, &QAction::triggered, nullptr, nullptr);
    connect(actLogout, &QAction::triggered, this, [this] { RunReported([this] { Wylogowanie(); }); });
    connect(actKoniec, &QAction::triggered, this, [this] {
        RunReported([this] {
            BezEdycji();
            actKoniecExecute();
        });
    });
}

void TprgSzpitalaTemplate::BezEdycji() {
    if (!IsConnected())
        return;
    TestujStany();
    if (MainForm()->GetFormState(QStringLiteral("EDIT")))
        throw EKvnError(kEdycja);
}

bool TprgSzpitalaTemplate::ZamkniecieBezEdycji(QCloseEvent* event) {
    TestujStany();
    if (!MainForm()->GetFormState(QStringLiteral("EDIT")))
        return true;
    event->ignore();
    ShowMsg(kEdycja);
    return false;
}

void TprgSzpitalaTemplate::StanPobytuNaPasku(const std::function<QString(TobjSzpitala&)>& ANfz) {
    QString podpis;
    QString nfz;
    QString obsluga;
    TobjSzpitala* obj = IsConnected() ? FobjSzpitala.get() : nullptr;
    if (obj && MainForm()->GetFormState(QStringLiteral("JESTPOBYT"))) {
        podpis = OpisPodpisow(*obj);
        nfz = ANfz(*obj);
        if (!obj->WizytaDostepna())
            obsluga = QStringLiteral("Obsługiwane przez : ") + obj->BlokujeWizyte();
    }
    StatusPanel[0]->setText(podpis);
    StatusPanel[1]->setText(nfz);
    StatusPanel[2]->setText(obsluga);
}

namespace {

// The unit's invoice register, when the stay object holds the program's own unit.
int RejestrFakturZakladu(TobjSzpitala& obj, int AZaklad) {
    if (AZaklad > 0 && obj.dmZaklady() && MaWiersz(obj.dmZaklady()->Zaklady()) &&
        Liczba(*obj.dmZaklady()->Zaklady(), "KLUCZ") == AZaklad) {
        const TKvnMemoRecordDataSet* memo = obj.dmZaklady()->ZakladyMemo();
        if (memo && memo->Active() && memo->FindField(QStringLiteral("RejestrFaktur")))
            return memo->FieldByName(QStringLiteral("RejestrFaktur")).AsInteger();
    }
    return 0;
}

TVarRecsArray ArgumentyFinansow(TobjSzpitala& obj, int AZaklad, const QDate& ADzien) {
    const KvnDataSet* pobyt = obj.dmPobyty()->Pobyty();
    const bool jestPobyt = MaWiersz(pobyt);
    return {int(KvnDays::FromDate(ADzien)), obj.dmPacjenci()->KluczPacjenta(),
            jestPobyt ? LiczbaJesliJest(*pobyt, QStringLiteral("SKR_FIRMA")) : 0,
            RejestrFakturZakladu(obj, AZaklad), true};
}

} // namespace

TfrmRozliczaniePacjenta* TprgSzpitalaTemplate::RozliczeniePacjenta() const {
    return FRozliczeniePacjenta.data();
}

QDate TprgSzpitalaTemplate::DzienPobytu() const {
    const KvnDataSet* pobyt = FobjSzpitala->dmPobyty()->Pobyty();
    if (MaWiersz(pobyt) && !pobyt->FieldByName(QStringLiteral("ZGL_DATA")).IsNull())
        return Data(*pobyt, "ZGL_DATA").date();
    return QDate::currentDate();
}

void TprgSzpitalaTemplate::OtworzFakturowanie(QPointer<TfrmFaktury>& AOkno, int AZaklad) {
    if (FRozliczeniePacjenta && FRozliczeniePacjenta->isVisible())
        FRozliczeniePacjenta->close();
    TobjSzpitala& obj = *FobjSzpitala;
    OpenForm(AOkno, {.Args = ArgumentyFinansow(obj, AZaklad, DzienPobytu()),
                     .ParamObject = obj.objFinanse(),
                     .MasterForm = MainForm()});
}

void TprgSzpitalaTemplate::OtworzRozliczeniePacjenta(QPointer<TfrmFaktury>& AFaktury, int AZaklad,
                                                     const QDate& ADzien) {
    if (FRozliczeniePacjenta && FRozliczeniePacjenta->isVisible())
        return;
    if (AFaktury && AFaktury->isVisible())
        AFaktury->close();
    TobjSzpitala& obj = *FobjSzpitala;
    OpenForm(FRozliczeniePacjenta, {.Args = ArgumentyFinansow(obj, AZaklad, ADzien),
                                    .ParamObject = obj.objFinanse(),
                                    .DeleteAfterClose = true,
                                    .MasterForm = MainForm()});
}
