#include "hospital/ward/dlgNoworodek.h"

#include "admission/PolaDialogu.h"
#include "hospital/ward/PolaOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "hospital/ward/sPobytyOddzialu.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/dbcontrols/KvnDBFieldControl.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {} // namespace

TdlgNoworodek::TdlgNoworodek(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Rejestracja urodzin noworodka"));
    FdmMatka = std::make_unique<TdmPacjenci>();
    for (KvnDataSource** s : {&srcMatka, &srcPacjent, &srcNumery, &srcDaneRuchu})
        *s = new KvnDataSource(this);
    srcMatka->SetDataSet(FdmMatka->Pacjenci());
    BudujOkno();
}

// The look-up reads the stay object's modules: it goes before them.
TdlgNoworodek::~TdlgNoworodek() {
    ReleaseForm(FskPobytyOddzialu);
}

void TdlgNoworodek::BudujOkno() {
    auto* matka = new QGroupBox(QStringLiteral("MATKA"), this);
    auto* m = new QFormLayout(matka);
    m->addRow(KvnDBFieldEdit(matka, srcMatka, "NazwImieAdres", true));
    m->addRow(QStringLiteral("Pesel"), KvnDBFieldEdit(matka, srcMatka, "PESEL", true));
    eKsiegaSzpitala = new QLineEdit(matka);
    eKsiegaSzpitala->setObjectName(QStringLiteral("eKsiegaSzpitala"));
    eKsiegaSzpitala->setReadOnly(true);
    m->addRow(QStringLiteral("Księga szpitala"), eKsiegaSzpitala);
    DataLayout()->addWidget(matka);

    auto* dziecko = new QGroupBox(QStringLiteral("NOWORODEK"), this);
    auto* d = new QFormLayout(dziecko);
    d->addRow(QStringLiteral("Nr"), KvnDBFieldEdit(dziecko, srcNumery, "NOWORODEK", true));
    cbPlec = new TKvnDBComboBox(dziecko);
    cbPlec->setObjectName(QStringLiteral("cbPLEC"));
    cbPlec->SetDictionary(QStringLiteral("Plec"));
    cbPlec->SetDataSource(srcPacjent);
    cbPlec->SetDataField(QStringLiteral("PLEC"));
    cbPlec->OnChange = [this](QWidget*) { RunReported([this] { PlecZmieniona(); }); };
    d->addRow(QStringLiteral("Płeć"), cbPlec);
    QWidget* urodzony = DzienIGodzinaPola(dziecko, srcDaneRuchu, QStringLiteral("PRZ_DATA"),
                                          QStringLiteral("dPRZ_DATA"), QStringLiteral("tPRZ_DATA"));
    d->addRow(QStringLiteral("Urodzony(-a)"), urodzony);
    auto* imiona = new QWidget(dziecko);
    auto* i = new QHBoxLayout(imiona);
    i->setContentsMargins(0, 0, 0, 0);
    i->addWidget(KvnDBFieldEdit(imiona, srcPacjent, "IMIE", false));
    i->addWidget(KvnDBFieldEdit(imiona, srcPacjent, "DRUGIEIMIE", false));
    d->addRow(QStringLiteral("Imiona"), imiona);
    d->addRow(QStringLiteral("Nazwisko"), KvnDBFieldEdit(dziecko, srcPacjent, "NAZWISKO", false));
    DataLayout()->addWidget(dziecko);
    DataLayout()->addStretch(1);

    acnZapisz = AkcjaZapisu(
        *this, [this] { Sprawdz(); }, [this] { Zapisz(); });
    acnCancel()->OnExecute = [this](QObject*) {
        if (FMatka > 0 && FobjSzpitala) {
            FobjSzpitala->dmPacjenci()->PacjenciAnuluj();
            FobjSzpitala->AnulujRuchSzpitalny();
        }
        reject();
    };
    resize(460, 360);
}

void TdlgNoworodek::Install() {
    if (!Installed) {
        FobjSzpitala =
            WymaganyObiekt(Kontekst<TKontekstSzpitala>().Szpital, "Brak obiektu pobytu szpitalnego");
        srcPacjent->SetDataSet(FobjSzpitala->dmPacjenci()->Pacjenci());
        srcNumery->SetDataSet(FobjSzpitala->dmRuchSzpitalny()->NumeryRuchuSzpitalnego());
        srcDaneRuchu->SetDataSet(FobjSzpitala->dmRuchSzpitalny()->DaneRuchuSzpitalnego());
    }
    TdlgDialogs::Install();
}

void TdlgNoworodek::showEvent(QShowEvent* event) {
    TdlgDialogs::showEvent(event);
    if (!FAktywowany)
        QTimer::singleShot(0, this, [this] { RunReported([this] { Aktywacja(); }); });
}

void TdlgNoworodek::Aktywacja() {
    if (FAktywowany)
        return;
    FAktywowany = true;
    const int oddzial = FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    const bool wybrano = OpenForm(FskPobytyOddzialu, {.Args = {oddzial, 2, 0, QString(), 0, QString()},
                                                      .ParamObject = FobjSzpitala,
                                                      .Modal = true,
                                                      .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                                                          if (wiersz)
                                                              WyborMatki(*wiersz);
                                                      }});
    if (!wybrano || FMatka < 1)
        FWyborMatki = false;
    TestujStan();
}

void TdlgNoworodek::TestujStan() {
    if (Installed && !FWyborMatki && FMatka < 1)
        reject();
}

void TdlgNoworodek::WyborMatki(const KvnDataSet& ARuch) {
    FMatka = Liczba(ARuch, "PACJENT");
    FdmMatka->SetKluczPacjenta(FMatka);
    FKsiegaSzpitala = Tekst(ARuch, "KsiegaSzpitala");
    FNumerSzpitala = Liczba(ARuch, "NumerSzpitala");
    FRokSzpitala = Liczba(ARuch, "RokSzpitala");
    FZakladSzpitala = Liczba(ARuch, "ZakladSzpitala");
    FPobytMatki = Liczba(ARuch, "POBYT");
    eKsiegaSzpitala->setText(FKsiegaSzpitala);
    FobjSzpitala->UrodzenieNoworodka(*FdmMatka->Pacjenci(), FPobytMatki, FZakladSzpitala);
    // Mother and child share one main-book number, told apart by the newborn's ordinal.
    KvnDataSet& numery = *FobjSzpitala->dmRuchSzpitalny()->NumeryRuchuSzpitalnego();
    DoEdycji(numery);
    PoleZbioru(numery, "ROK").SetAsInteger(FRokSzpitala);
    PoleZbioru(numery, "ZAKLAD").SetAsInteger(FZakladSzpitala);
    PoleZbioru(numery, "NUMER").SetAsInteger(FNumerSzpitala);
    cbPlec->setFocus();
}

void TdlgNoworodek::UstawPlec(const QString& APlec) {
    KvnDataSet& pacjent = *FobjSzpitala->dmPacjenci()->Pacjenci();
    DoEdycji(pacjent);
    PoleZbioru(pacjent, "PLEC").SetAsString(APlec);
    PlecZmieniona();
}

void TdlgNoworodek::PlecZmieniona() {
    KvnDataSet& pacjent = *FobjSzpitala->dmPacjenci()->Pacjenci();
    const QString plec = Tekst(pacjent, "PLEC");
    if (plec != u"K" && plec != u"M")
        return;
    DoEdycji(pacjent);
    PoleZbioru(pacjent, "IMIE").SetAsString(plec == u"K" ? QStringLiteral("Córka") : QStringLiteral("Syn"));
}

void TdlgNoworodek::Sprawdz() {
    const KvnDataSet& pacjent = *FobjSzpitala->dmPacjenci()->Pacjenci();
    if (FMatka < 1 || Tekst(pacjent, "PLEC").isEmpty() || Tekst(pacjent, "IMIE").isEmpty() ||
        Tekst(pacjent, "NAZWISKO").isEmpty())
        throw EKvnError(QStringLiteral("Brak kompletu danych"));
    const KvnField& urodzony =
        PoleZbioru(*FobjSzpitala->dmRuchSzpitalny()->DaneRuchuSzpitalnego(), "PRZ_DATA");
    const QDateTime teraz = KvnClock::Instance().Now();
    const int dni =
        PodmiotVariables(0).ReadAsInteger(QStringLiteral("Firma"), QStringLiteral("DniOpoznienia"), 0);
    const QDateTime najwczesniej(teraz.date().addDays(-1 - dni), QTime(0, 0));
    if (urodzony.IsNull() || urodzony.AsDateTime() > teraz || urodzony.AsDateTime() < najwczesniej)
        throw EKvnError(QStringLiteral("Błędna data urodzenia"));
}

void TdlgNoworodek::Zapisz() {
    const QDateTime urodzony =
        PoleZbioru(*FobjSzpitala->dmRuchSzpitalny()->DaneRuchuSzpitalnego(), "PRZ_DATA").AsDateTime();
    FobjSzpitala->dmPacjenci()->PacjenciZapisz();
    KvnDataSet& pobyt = *FobjSzpitala->dmPobyty()->Pobyty();
    DoEdycji(pobyt);
    PoleZbioru(pobyt, "ZGL_DATA").SetAsDateTime(urodzony);
    KvnDataSet& ruch = *FobjSzpitala->dmRuchSzpitalny()->RuchOddzialowy();
    DoEdycji(ruch);
    PoleZbioru(ruch, "PRZ_DATA").SetAsDateTime(urodzony);
    FobjSzpitala->ZapiszRuchSzpitalny();
    FobjSzpitala->NoweBadanieOddzialu(
        Liczba(pobyt, "PACJENT"), Liczba(pobyt, "KLUCZ"), 1,
        FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
}
