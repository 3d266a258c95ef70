#include "admission/gOdmowaPrzyjecia.h"

#include "admission/KodyMZ.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "hospital/stay/oSzpitala.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmNumeryKsiag.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBMemo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QToolButton>

namespace {

KvnField& Pole(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

const TKvnOpenDataField* Wartosc(const TobjSzpitala& o, const char* name) {
    return o.FindField(QString::fromLatin1(name));
}

} // namespace

TdlgOdmowaPrzyjecia::TdlgOdmowaPrzyjecia(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Odmowa przyjecia"));
    srcPobyty = new KvnDataSource(this);
    srcPobytyMemo = new KvnDataSource(this);
    BudujOkno();
}

TdlgOdmowaPrzyjecia::~TdlgOdmowaPrzyjecia() = default;

void TdlgOdmowaPrzyjecia::BudujOkno() {
    auto* f = new QFormLayout;
    DataLayout()->addLayout(f);
    auto* decyduje = new QWidget(this);
    auto* decydujeUklad = new QHBoxLayout(decyduje);
    decydujeUklad->setContentsMargins(0, 0, 0, 0);
    auto* osoba = new TKvnDBEdit(decyduje);
    osoba->setObjectName(QStringLiteral("eOsobyNazwImie"));
    osoba->SetDataSource(srcPobyty);
    osoba->SetDataField(QStringLiteral("OsobyNazwImie"));
    osoba->SetReadOnly(true);
    decydujeUklad->addWidget(osoba, 1);
    btnDecyduje = new QToolButton(decyduje);
    btnDecyduje->setObjectName(QStringLiteral("btnDecyduje"));
    btnDecyduje->setText(QStringLiteral("..."));
    connect(btnDecyduje, &QToolButton::clicked, this, [this] { RunReported([this] { WyborDecydujacego(); }); });
    decydujeUklad->addWidget(btnDecyduje);
    f->addRow(QStringLiteral("Decyduje"), decyduje);
    auto* dnia = new QWidget(this);
    auto* dniaUklad = new QHBoxLayout(dnia);
    dniaUklad->setContentsMargins(0, 0, 0, 0);
    for (const TKvnDateTimeKind rodzaj : {TKvnDateTimeKind::Date, TKvnDateTimeKind::Time}) {
        auto* p = new TKvnDBDateTimePicker(dnia);
        const bool czas = rodzaj == TKvnDateTimeKind::Time;
        p->setObjectName(czas ? QStringLiteral("tODM_DATA") : QStringLiteral("dODM_DATA"));
        p->SetKind(rodzaj);
        if (czas)
            p->SetFormat(QStringLiteral("HH:mm"));
        p->SetDataSource(srcPobyty);
        p->SetDataField(QStringLiteral("ODM_DATA"));
        p->SetReadOnly(!czas);
        dniaUklad->addWidget(p);
    }
    f->addRow(QStringLiteral("Dnia"), dnia);
    auto* powod = new TKvnDBMemo(this);
    powod->setObjectName(QStringLiteral("mPowodOdmowy"));
    powod->SetDataSource(srcPobytyMemo);
    powod->SetDataField(QStringLiteral("PowodOdmowy"));
    f->addRow(QStringLiteral("Powód odmowy"), powod);
    cbKodMZ = new TKvnDBComboBox(this);
    cbKodMZ->setObjectName(QStringLiteral("eKODSWIADCZMZ"));
    cbKodMZ->SetDataSource(srcPobyty);
    cbKodMZ->SetDataField(QStringLiteral("KODSWIADCZMZ"));
    cbKodMZ->SetDictionary(QStringLiteral("KodSwiadczMZ"));
    f->addRow(QStringLiteral("Kod MZ"), cbKodMZ);
    auto* kod3 = new TKvnDBComboBox(this);
    kod3->setObjectName(QStringLiteral("eKODSWIADCZMZ3"));
    kod3->SetDataSource(srcPobyty);
    kod3->SetDataField(QStringLiteral("KODSWIADCZMZ3"));
    kod3->SetDictionary(QStringLiteral("KodSwiadczMZ3"));
    f->addRow(QString(), kod3);

    acnZapisz = new TKvnDBAction(ActionList(), QStringLiteral("Zapisz"));
    acnZapisz->setObjectName(QStringLiteral("acnZapisz"));
    acnZapisz->BeforeTransaction = [this](QObject*) { Sprawdz(); };
    acnZapisz->InsideTransaction = [this](QObject*) { Zapisz(); };
    acnZapisz->AfterCommit = [this](QObject*) { accept(); };
    btnOK()->setText(QStringLiteral("Zapisz"));
    btnOK()->SetKvnAction(acnZapisz);
    acnCancel()->OnExecute = [this](QObject*) {
        if (FobjSzpitala)
            FobjSzpitala->dmPobyty()->PobytyAnuluj();
        reject();
    };
    resize(480, 320);
}

void TdlgOdmowaPrzyjecia::Install() {
    if (!Installed) {
        FobjSzpitala = dynamic_cast<TobjSzpitala*>(ParamObject.data());
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        TdmPobyty& pobyty = *FobjSzpitala->dmPobyty();
        srcPobyty->SetDataSet(pobyty.Pobyty());
        srcPobytyMemo->SetDataSet(pobyty.PobytyMemo());
        const TKvnOpenDataField* izba = Wartosc(*FobjSzpitala, "Wrotnia");
        if (const QStringList kody = KodyMZ(izba ? izba->AsInteger() : 0); !kody.isEmpty())
            cbKodMZ->SetLocalDictionary(kody);
        KvnDataSet& pobyt = *pobyty.Pobyty();
        DoEdycji(pobyt);
        if (TKvnMemoRecordDataSet* memo = pobyty.PobytyMemo(); memo && memo->Active())
            DoEdycji(*memo);
        Pole(pobyt, "RODZAJ").SetAsString(QStringLiteral("D"));
        Pole(pobyt, "ODM_DATA").SetAsDateTime(Data(pobyt, "ZGL_DATA"));
        Pole(pobyt, "KODSWIADCZMZ").SetAsString(QStringLiteral("7.4"));
        Pole(pobyt, "KODSWIADCZMZ3").SetAsString(QStringLiteral("4"));
    }
    TdlgDialogs::Install();
}

void TdlgOdmowaPrzyjecia::UstawDecydujacego(int AOsoba) {
    KvnDataSet& pobyt = *FobjSzpitala->dmPobyty()->Pobyty();
    DoEdycji(pobyt);
    Pole(pobyt, "ZGL_OSOBA").SetAsInteger(AOsoba);
}

void TdlgOdmowaPrzyjecia::WyborDecydujacego() {
    QPointer<TskOsoby> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    const TKvnOpenDataField* izba = Wartosc(*FobjSzpitala, "Wrotnia");
    const TKvnOpenDataField* nazwa = Wartosc(*FobjSzpitala, "NazwaWrotnii");
    OpenForm(okno, {.Args = {false, true, QChar(u'L'), QChar(u'Z'), izba ? izba->AsInteger() : 0,
                             nazwa ? nazwa->AsString() : QString()},
                    .Modal = true,
                    .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                        if (wiersz)
                            UstawDecydujacego(Liczba(*wiersz, "KLUCZ"));
                    }});
}

void TdlgOdmowaPrzyjecia::Sprawdz() {
    btnOK()->setFocus();
    const TKvnMemoRecordDataSet* memo = FobjSzpitala->dmPobyty()->PobytyMemo();
    const KvnField* powod = memo && memo->Active() ? memo->FindField(QStringLiteral("PowodOdmowy")) : nullptr;
    if (!powod || powod->AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak powodu odmowy"));
}

void TdlgOdmowaPrzyjecia::Zapisz() {
    TdmPobyty& pobyty = *FobjSzpitala->dmPobyty();
    KvnDataSet& pobyt = *pobyty.Pobyty();
    const int rok = Data(pobyt, "ZGL_DATA").date().year();
    Pole(pobyt, "ZGL_ROK").SetAsInteger(rok);
    // The refusal book is numbered by the book counters inside this transaction; the book's unique
    // index keeps two workstations from storing one number.
    Pole(pobyt, "ZGL_NUMER")
        .SetAsInteger(FobjSzpitala->dmNumeryKsiag()->NowyNumer(rok, Liczba(pobyt, "ZGL_ZAKLAD"), QStringLiteral("D"), 0,
                                                               &pobyt));
    pobyty.PobytyZapisz();
}
