#include "admission/gOdmowaPrzyjecia.h"

#include "admission/KodyMZ.h"
#include "admission/PolaDialogu.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "hospital/stay/ObiektSzpitala.h"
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
    f->addRow(QStringLiteral("Decyduje"),
              PoleWyboru(this, srcPobyty, QStringLiteral("OsobyNazwImie"), btnDecyduje));
    btnDecyduje->setObjectName(QStringLiteral("btnDecyduje"));
    connect(btnDecyduje, &QToolButton::clicked, this,
            [this] { RunReported([this] { WyborDecydujacego(); }); });
    f->addRow(QStringLiteral("Dnia"), DzienIGodzina(this, srcPobyty, QStringLiteral("ODM_DATA")));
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

    acnZapisz = AkcjaZapisu(
        *this, [this] { Sprawdz(); }, [this] { Zapisz(); });
    acnCancel()->OnExecute = [this](QObject*) {
        if (FobjSzpitala)
            FobjSzpitala->dmPobyty()->PobytyAnuluj();
        reject();
    };
    resize(480, 320);
}

void TdlgOdmowaPrzyjecia::Install() {
    if (!Installed) {
        FobjSzpitala = &ObiektSzpitala(ParamObject.data());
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
    const TKvnOpenDataField* izba = Wartosc(*FobjSzpitala, "Wrotnia");
    const TKvnOpenDataField* nazwa = Wartosc(*FobjSzpitala, "NazwaWrotnii");
    if (const int osoba = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), izba ? izba->AsInteger() : 0,
                                                        nazwa ? nazwa->AsString() : QString());
        osoba > 0)
        UstawDecydujacego(osoba);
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
        .SetAsInteger(FobjSzpitala->dmNumeryKsiag()->NowyNumer(rok, Liczba(pobyt, "ZGL_ZAKLAD"),
                                                               QStringLiteral("D"), 0, &pobyt));
    pobyty.PobytyZapisz();
}
