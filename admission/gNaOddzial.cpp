#include "admission/gNaOddzial.h"

#include "admission/PolaDialogu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBDateTimePicker.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/shell/KvnUnitMenus.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {

KvnField& Pole(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

int Izba(const TobjSzpitala& o) {
    const TKvnOpenDataField* f = o.FindField(QStringLiteral("Wrotnia"));
    return f ? f->AsInteger() : 0;
}

// A calculated description follows its key only when the record is read again: the box showing
// it is told the field's value anew after the key changed.
void PokazOpis(QWidget& dialog, const char* pole) {
    if (auto* pokaz = dialog.findChild<TKvnDBEdit*>(QStringLiteral("e") + QLatin1String(pole)))
        pokaz->FieldDataLink().Reset();
}

} // namespace

namespace admission {

TdlgNaOddzial::TdlgNaOddzial(QWidget* parent)
    : TdlgDialogs(parent), FdmZlecenia(std::make_unique<TdmZlecenia>()),
      FdmHistoria(std::make_unique<TdmHistoria>()) {
    setWindowTitle(QStringLiteral("Zlecenie przyjęcia na oddział"));
    for (KvnDataSource** s : {&srcPacjenci, &srcDane, &srcZlecenie})
        *s = new KvnDataSource(this);
    srcZlecenie->SetDataSet(FdmZlecenia->Zlecenia());
    BudujOkno();
}

TdlgNaOddzial::~TdlgNaOddzial() = default;

void TdlgNaOddzial::BudujOkno() {
    DataLayout()->addWidget(PoleOdczytu(this, srcPacjenci, QStringLiteral("NazwImieAdres")));
    auto* f = new QFormLayout;
    DataLayout()->addLayout(f);
    f->addRow(QStringLiteral("Dnia"), DzienIGodzina(this, srcDane, QStringLiteral("PRZ_DATA")));
    f->addRow(QStringLiteral("Kieruje"),
              PoleWyboru(this, srcZlecenie, QStringLiteral("zlc_OsobyNazwImie"), btnKieruje));
    btnKieruje->setObjectName(QStringLiteral("btnKieruje"));
    connect(btnKieruje, &QToolButton::clicked, this, [this] { RunReported([this] { WyborKierujacego(); }); });
    f->addRow(QStringLiteral("Na oddział"),
              PoleWyboru(this, srcZlecenie, QStringLiteral("wyk_NazwaZakladu"), btnOddzial));
    btnOddzial->setObjectName(QStringLiteral("btnOddzial"));
    mnOddzialy = MenuPrzycisku(btnOddzial);
    WierszWolnychLozek(this, f, lblWolneLozka, eWolneLozka);
    DataLayout()->addStretch(1);

    // After the commit the stays list shows the stay on the ward.
    acnZapisz = AkcjaZapisu(
        *this, [this] { Sprawdz(); }, [this] { Zapisz(); },
        [this] {
            if (TKvnClientDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty(); pobyty->Active())
                pobyty->Refresh();
        });
    acnCancel()->OnExecute = [this](QObject*) {
        Anuluj();
        reject();
    };
    resize(520, 300);
}

void TdlgNaOddzial::Install() {
    if (!Installed) {
        FobjSzpitala = &ObiektSzpitala(ParamObject.data());
        TobjSzpitala& obj = *FobjSzpitala;
        TdmRuchSzpitalny& ruch = *obj.dmRuchSzpitalny();
        srcPacjenci->SetDataSet(obj.dmPacjenci()->Pacjenci());
        srcDane->SetDataSet(ruch.DaneRuchuSzpitalnego());
        FdmHistoria->objDaneWizyty = &obj;
        // 1. The patient, the stay and the ward the admission order names.
        FPacjent = Liczba(*obj.dmPacjenci()->Pacjenci(), "KLUCZ");
        FPobyt = Liczba(*obj.dmPobyty()->Pobyty(), "KLUCZ");
        const KvnDataSet* biezace = obj.dmZlecenieBiezace() ? obj.dmZlecenieBiezace()->Zlecenia() : nullptr;
        FOddzialDomowy = MaWiersz(biezace) ? Liczba(*biezace, "ZLC_ZAKLAD") : 0;
        // 2. Every active ward with a module of its own.
        const TKvnProgram* program = TKvnProgram::Current();
        TKvnUnitMenus menus(this, mnOddzialy, nullptr, nullptr);
        menus.Fill(
            TdmDataBase::GlobalRequired(),
            {QStringLiteral("O"), QString(), QString(), program ? program->UserKey : 0, false},
            [this](int zaklad) { RunReported([this, zaklad] { WyborOddzialu(zaklad); }); }, false);
        // 3. The movement and its book number.
        obj.NowyZapisSzpitalny(FPacjent, FPobyt, 0, -1);
        // 4. The stay's orders with the new one among them.
        FdmZlecenia->ZleceniaPobytuOtworz(FPobyt);
        FdmZlecenia->ZleceniaAppend();
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        const KvnDataSet& dane = *ruch.DaneRuchuSzpitalnego();
        Pole(z, "PACJENT").SetAsInteger(FPacjent);
        Pole(z, "POBYT").SetAsInteger(FPobyt);
        Pole(z, "DATA").SetAsDateTime(Data(dane, "PRZ_DATA"));
        Pole(z, "RODZAJ").SetAsString(QStringLiteral("J"));
        Pole(z, "TYP").SetAsString(QStringLiteral("I"));
        Pole(z, "STAN").SetAsString(QStringLiteral("D"));
        if (const int osoba = Liczba(dane, "PRZ_OSOBA"); osoba > 0)
            Pole(z, "ZLC_OSOBA").SetAsInteger(osoba);
        Pole(z, "ZLC_ZAKLAD").SetAsInteger(Izba(obj));
        // 5.
        DoEdycji(*obj.dmPobyty()->Pobyty());
        if (FOddzialDomowy > 0)
            WyborOddzialu(FOddzialDomowy);
    }
    TdlgDialogs::Install();
}

void TdlgNaOddzial::WyborOddzialu(int AZaklad) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    Pole(z, "WYK_ZAKLAD").SetAsInteger(AZaklad);
    PokazOpis(*this, "wyk_NazwaZakladu");
    FWolneLozka = TdmRuchSzpitalny::WolneLozkaOddzialu(
        AZaklad, FPacjent, Tekst(*FobjSzpitala->dmPacjenci()->Pacjenci(), "PLEC"), FObslugaLozek);
    eWolneLozka->setText(QString::number(FWolneLozka));
    for (QWidget* w : {static_cast<QWidget*>(lblWolneLozka), static_cast<QWidget*>(eWolneLozka)})
        w->setVisible(FObslugaLozek);
}

void TdlgNaOddzial::UstawKierujacego(int AOsoba) {
    KvnDataSet& dane = *FobjSzpitala->dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    DoEdycji(dane);
    Pole(dane, "PRZ_OSOBA").SetAsInteger(AOsoba);
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    Pole(z, "ZLC_OSOBA").SetAsInteger(AOsoba);
    PokazOpis(*this, "zlc_OsobyNazwImie");
}

void TdlgNaOddzial::WyborKierujacego() {
    const TKvnOpenDataField* nazwa = FobjSzpitala->FindField(QStringLiteral("NazwaWrotnii"));
    if (const int osoba = TskOsoby::WybierzOsobeZakladu(this, QChar(u'L'), Izba(*FobjSzpitala),
                                                        nazwa ? nazwa->AsString() : QString());
        osoba > 0)
        UstawKierujacego(osoba);
}

void TdlgNaOddzial::Sprawdz() {
    btnOK()->setFocus();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const KvnDataSet& pobyt = *FobjSzpitala->dmPobyty()->Pobyty();
    const KvnDataSet& dane = *FobjSzpitala->dmRuchSzpitalny()->DaneRuchuSzpitalnego();
    const QDateTime zgloszenie = Data(pobyt, "ZGL_DATA");
    const QDateTime przyjecie = Data(dane, "PRZ_DATA");
    if (Liczba(z, "WYK_ZAKLAD") < 1)
        throw EKvnError(QStringLiteral("Brak oddziału"));
    if (zgloszenie.isValid() && przyjecie.isValid() && zgloszenie > przyjecie)
        throw EKvnError(QStringLiteral("Data przyjęcia wcześniejsza od daty zgłoszenia"));
    if (Liczba(dane, "PRZ_OSOBA") < 1)
        throw EKvnError(QStringLiteral("Brak danych o osobie przyjmującej pacjenta"));
    const QString nl = QStringLiteral("\n\r");
    if (zgloszenie.isValid() && przyjecie.isValid() && zgloszenie.date().daysTo(przyjecie.date()) > 1 &&
        !Question(QStringLiteral("UWAGA") + nl + QStringLiteral("Od zgłoszenia ") +
                  zgloszenie.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + nl +
                  QStringLiteral(" do przyjęcia ") + przyjecie.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                  nl + QStringLiteral(" minęła conajmniej doba") + nl +
                  QStringLiteral("Czy kontynuować przyjęcie ?")))
        throw EKvnAbort();
    if (FObslugaLozek && FWolneLozka <= 0 &&
        !Question(QStringLiteral("Brak wolnych łóżek, czy przyjąć pacjenta ?")))
        throw EKvnAbort();
}

void TdlgNaOddzial::Zapisz() {
    TobjSzpitala& obj = *FobjSzpitala;
    TdmRuchSzpitalny& r = *obj.dmRuchSzpitalny();
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    KvnDataSet& pobyt = *obj.dmPobyty()->Pobyty();
    const QDateTime przyjecie = Data(dane, "PRZ_DATA");
    const int oddzial = Liczba(z, "WYK_ZAKLAD");
    const int osoba = Liczba(dane, "PRZ_OSOBA");
    // 1. and 2. The stay goes to the ward at once.
    DoEdycji(z);
    Pole(z, "NA_KIEDY").SetAsDateTime(przyjecie);
    DoEdycji(dane);
    Pole(dane, "STAN").SetAsString(QStringLiteral("O"));
    KvnDataSet& ruch = *r.RuchOddzialowy();
    if (!ruch.Active())
        r.RuchOddzialowyOtworz(FPobyt, oddzial);
    ruch.Append();
    Pole(ruch, "POWROT").SetAsInteger(0);
    Pole(ruch, "PACJENT").SetAsInteger(FPacjent);
    Pole(ruch, "POBYT").SetAsInteger(FPobyt);
    Pole(ruch, "PRZ_DATA").SetAsDateTime(przyjecie);
    Pole(ruch, "ROK").SetAsInteger(TdmRuchSzpitalny::RokKsiegi(przyjecie));
    Pole(ruch, "ZAKLAD").SetAsInteger(oddzial);
    Pole(ruch, "PRZ_TRYB").SetAsString(Tekst(dane, "PRZ_TRYB"));
    Pole(ruch, "STAN").SetAsString(QStringLiteral("O"));
    if (PodmiotVariables(0).ReadAsBoolean(QStringLiteral("Wskazniki"), QStringLiteral("PROWADZACYZEZLECENIA"),
                                          false))
        Pole(ruch, "LEKARZ").SetAsInteger(osoba);
    DoEdycji(pobyt);
    Pole(pobyt, "RODZAJ").SetAsString(QStringLiteral("S"));
    Pole(pobyt, "ZGL_NUMER_NFZ").Clear();
    Pole(z, "STAN").SetAsString(QStringLiteral("W"));
    Pole(z, "WYK_DATA").SetAsDateTime(przyjecie);
    Pole(z, "WYK_OSOBA").SetAsInteger(Liczba(z, "ZLC_OSOBA"));
    // 3. The ward's first examination: the admission examination's forms on the ward's set.
    FdmHistoria->SetKluczHistorii(0);
    KvnDataSet& h = *FdmHistoria->Historia();
    Pole(h, "PACJENT").SetAsInteger(FPacjent);
    Pole(h, "POBYT").SetAsInteger(FPobyt);
    Pole(h, "WIZYTA").SetAsInteger(1);
    Pole(h, "ZAKLAD").SetAsInteger(oddzial);
    Pole(h, "DATA").SetAsDateTime(przyjecie);
    Pole(h, "TYP").SetAsString(QStringLiteral("B"));
    Pole(h, "RODZAJ").SetAsString(QStringLiteral("B"));
    Pole(h, "ILOSC").SetAsInteger(1);
    if (const QString zestaw = TdmZaklady::PoleZakladu(oddzial, QStringLiteral("ZESTAW")); !zestaw.isEmpty())
        Pole(h, "ZESTAW").SetAsString(zestaw);
    if (obj.dmBadanie && MaWiersz(obj.dmBadanie->Historia()))
        Pole(h, "DANE").SetAsString(Pole(*obj.dmBadanie->Historia(), "DANE").AsString());
    FdmHistoria->HistoriaZapisz();
    // 4. The movement with its numbers, the stay and the ward row; 5. the order.
    obj.ZapiszRuchSzpitalny();
    FdmZlecenia->ZleceniaZapisz();
}

void TdlgNaOddzial::Anuluj() {
    if (!FobjSzpitala)
        return;
    FobjSzpitala->AnulujRuchSzpitalny();
    FdmZlecenia->ZleceniaAnuluj();
}

} // namespace admission
