#include "hospital/ward/dlgNaOddzial.h"

#include "admission/PolaDialogu.h"
#include "hospital/ward/PolaOddzialu.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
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
#include "ui/shell/KvnUnitMenus.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The service of the ward stay: the program's dictionary and the transport of the patient.
class TSwiadczenieOddzialu : public TKvnDBComboBox {
public:
    using TKvnDBComboBox::TKvnDBComboBox;

protected:
    void DictionaryChanged(const QString& text) override {
        TKvnDBComboBox::DictionaryChanged(text + QStringLiteral("\r\n4.23=transport pacjenta"));
    }
};

QString Wymagalne(const QString& caption) {
    return caption + QStringLiteral(" <span style=\"color:red\">*</span>");
}

} // namespace

namespace hospital {

TdlgNaOddzial::TdlgNaOddzial(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Przeniesienie na inny oddział"));
    for (KvnDataSource** s : {&srcPacjenci, &srcNumery, &srcRuch, &srcZlecenie})
        *s = new KvnDataSource(this);
    FdmZlecenia = std::make_unique<TdmZlecenia>();
    FdmRuchNowy = std::make_unique<TdmRuchSzpitalny>();
    srcZlecenie->SetDataSet(FdmZlecenia->Zlecenia());
    BudujOkno();
}

TdlgNaOddzial::~TdlgNaOddzial() = default;

void TdlgNaOddzial::BudujOkno() {
    auto* pacjent = new TKvnDBEdit(this);
    pacjent->setObjectName(QStringLiteral("ePacjent"));
    pacjent->SetDataSource(srcPacjenci);
    pacjent->SetDataField(QStringLiteral("NazwImieAdres"));
    pacjent->SetReadOnly(true);
    DataLayout()->addWidget(pacjent);
    auto* f = new QFormLayout;
    DataLayout()->addLayout(f);
    const auto pokaz = [this, f](const QString& caption, KvnDataSource* source, const char* field) {
        auto* e = new TKvnDBEdit(this);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(field));
        e->SetDataSource(source);
        e->SetDataField(QString::fromLatin1(field));
        e->SetReadOnly(true);
        f->addRow(caption, e);
        return e;
    };
    pokaz(QStringLiteral("Księga szpitala"), srcNumery, "Ksiega")
        ->setObjectName(QStringLiteral("eKsiegaSzpitala"));
    pokaz(QStringLiteral("Księga oddziału"), srcRuch, "Ksiega")
        ->setObjectName(QStringLiteral("eKsiegaOddzialu"));
    pokaz(QStringLiteral("Na oddziale od"), srcRuch, "PRZ_DATA");

    QWidget* wDniu = DzienIGodzinaPola(this, srcZlecenie, QStringLiteral("DATA"), QStringLiteral("dData"),
                                       QStringLiteral("tData"));
    auto* lWDniu = new QLabel(Wymagalne(QStringLiteral("W dniu")), this);
    f->addRow(lWDniu, wDniu);

    const auto wybor = [this](const char* field, QToolButton*& button) {
        auto* w = new QWidget(this);
        auto* uklad = new QHBoxLayout(w);
        uklad->setContentsMargins(0, 0, 0, 0);
        auto* e = new TKvnDBEdit(w);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(field));
        e->SetDataSource(srcZlecenie);
        e->SetDataField(QString::fromLatin1(field));
        e->SetReadOnly(true);
        uklad->addWidget(e, 1);
        button = new QToolButton(w);
        button->setText(QStringLiteral("..."));
        uklad->addWidget(button);
        return w;
    };
    f->addRow(new QLabel(Wymagalne(QStringLiteral("Kieruje")), this), wybor("Zlc_OsobyNazwImie", btnKieruje));
    btnKieruje->setObjectName(QStringLiteral("btnKieruje"));
    connect(btnKieruje, &QToolButton::clicked, this, [this] { RunReported([this] { WyborKierujacego(); }); });
    f->addRow(new QLabel(Wymagalne(QStringLiteral("Na oddział")), this),
              wybor("wyk_NazwaZakladu", btnOddzial));
    btnOddzial->setObjectName(QStringLiteral("btnOddzial"));
    mnOddzialy = new QMenu(btnOddzial);
    btnOddzial->setMenu(mnOddzialy);
    btnOddzial->setPopupMode(QToolButton::InstantPopup);
    lblWolneLozka = new QLabel(QStringLiteral("Wolne łóżka"), this);
    eWolneLozka = new QLineEdit(this);
    eWolneLozka->setObjectName(QStringLiteral("eWolneLozka"));
    eWolneLozka->setReadOnly(true);
    f->addRow(lblWolneLozka, eWolneLozka);
    lblWolneLozka->setVisible(false);
    eWolneLozka->setVisible(false);
    auto* swiadczenie = new TSwiadczenieOddzialu(this);
    swiadczenie->setObjectName(QStringLiteral("cbWYP_SWIADCZ"));
    swiadczenie->SetDictionary(QStringLiteral("TypySwiadczen"));
    swiadczenie->SetDataSource(srcRuch);
    swiadczenie->SetDataField(QStringLiteral("WYP_SWIADCZ"));
    f->addRow(new QLabel(Wymagalne(QStringLiteral("Świadczenie")), this), swiadczenie);
    auto* legenda = new QLabel(QStringLiteral("<span style=\"color:red\">*</span> wymagalne"), this);
    DataLayout()->addWidget(legenda);
    DataLayout()->addStretch(1);

    acnZapisz = AkcjaZapisu(
        *this, [this] { Sprawdz(); }, [this] { Zapisz(); });
    acnCancel()->OnExecute = [this](QObject*) {
        if (FdmRuchSzpitalny)
            FdmRuchSzpitalny->RuchOddzialowyAnuluj(false);
        FdmZlecenia->ZleceniaAnuluj();
        reject();
    };
    resize(520, 380);
}

void TdlgNaOddzial::Install() {
    if (!Installed) {
        FobjSzpitala =
            WymaganyObiekt(Kontekst<TKontekstSzpitala>().Szpital, "Brak obiektu pobytu szpitalnego");
        FdmRuchSzpitalny = FobjSzpitala->dmRuchSzpitalny();
        KvnDataSet& pacjenci = *FobjSzpitala->dmPacjenci()->Pacjenci();
        srcPacjenci->SetDataSet(&pacjenci);
        srcNumery->SetDataSet(FdmRuchSzpitalny->NumeryRuchuSzpitalnego());
        srcRuch->SetDataSet(FdmRuchSzpitalny->RuchOddzialowy());
        FdmRuchNowy->FobjDaneWizyty = FobjSzpitala;
        FdmRuchNowy->FPacjenci = FobjSzpitala->dmPacjenci()->Pacjenci();
        FPacjent = Liczba(pacjenci, "KLUCZ");
        FPobyt = Liczba(*FobjSzpitala->dmPobyty()->Pobyty(), "KLUCZ");
        const TKvnProgram* program = TKvnProgram::Current();
        TKvnUnitMenus menus(this, mnOddzialy, nullptr, nullptr);
        menus.Fill(
            TdmDataBase::GlobalRequired(),
            {QStringLiteral("O"), QString(), QString(), program ? program->UserKey : 0, false},
            [this](int zaklad) { RunReported([this, zaklad] { WyborOddzialu(zaklad); }); }, false);
        FdmZlecenia->ZleceniaPobytuOtworz(FPobyt);
        FdmZlecenia->ZleceniaAppend();
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
        PoleZbioru(z, "PACJENT").SetAsInteger(FPacjent);
        PoleZbioru(z, "POBYT").SetAsInteger(FPobyt);
        PoleZbioru(z, "DATA").SetAsDateTime(KvnClock::Instance().Now());
        PoleZbioru(z, "RODZAJ").SetAsString(QStringLiteral("J"));
        PoleZbioru(z, "TYP").SetAsString(QStringLiteral("O"));
        PoleZbioru(z, "STAN").SetAsString(QStringLiteral("D"));
        PoleZbioru(z, "ZLC_OSOBA").SetAsInteger(Liczba(ruch, "LEKARZ"));
        PoleZbioru(z, "ZLC_ZAKLAD")
            .SetAsInteger(FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
    }
    TdlgDialogs::Install();
}

void TdlgNaOddzial::WyborOddzialu(int AZaklad) {
    if (AZaklad == FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger())
        throw EKvnError(QStringLiteral("Oddział docelowy tożsamy z wyjściowym"));
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, "WYK_ZAKLAD").SetAsInteger(AZaklad);
    FWolneLozka = TdmRuchSzpitalny::WolneLozkaOddzialu(
        AZaklad, FPacjent, PoleZbioru(*FobjSzpitala->dmPacjenci()->Pacjenci(), "PLEC").AsString(),
        FObslugaLozek);
    eWolneLozka->setText(QString::number(FWolneLozka));
    lblWolneLozka->setVisible(FObslugaLozek);
    eWolneLozka->setVisible(FObslugaLozek);
}

void TdlgNaOddzial::UstawKierujacego(int AOsoba) {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    DoEdycji(z);
    PoleZbioru(z, "ZLC_OSOBA").SetAsInteger(AOsoba);
}

void TdlgNaOddzial::WyborKierujacego() {
    QPointer<TskOsoby> okno;
    const auto zwolnij = qScopeGuard([&okno] { ReleaseForm(okno); });
    OpenForm(okno, {.Args = {false, true, QChar(u'L'), QChar(u'Z'),
                             FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger(),
                             FobjSzpitala->FieldByName(QStringLiteral("NazwaOddzialuSzpitala"))->AsString()},
                    .Modal = true,
                    .OnSetResult = [this](QObject*, KvnDataSet* wiersz) {
                        if (wiersz)
                            UstawKierujacego(Liczba(*wiersz, "KLUCZ"));
                    }});
}

void TdlgNaOddzial::Sprawdz() {
    btnOK()->setFocus();
    const KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    const QDateTime d = Data(z, "DATA");
    if (Liczba(z, "WYK_ZAKLAD") < 1)
        throw EKvnError(QStringLiteral("Brak oddziału"));
    if (Data(ruch, "PRZ_DATA").isValid() && Data(ruch, "PRZ_DATA") > d)
        throw EKvnError(QStringLiteral("Data wypisu wcześniejsza od daty przyjęcia"));
    if (Liczba(z, "ZLC_OSOBA") == 0)
        throw EKvnError(QStringLiteral("Brak danych o osobie wypisującej"));
    if (d.date() > KvnClock::Instance().Now().date().addDays(1))
        throw EKvnError(QStringLiteral("Wypis do przodu ?"));
    if (PoleZbioru(ruch, "WYP_SWIADCZ").AsString().trimmed().isEmpty())
        throw EKvnError(QStringLiteral("Brak opisu świadczenia"));
    const bool brakLozek = FObslugaLozek && FWolneLozka <= 0;
    if (!Question(brakLozek ? QStringLiteral("Brak wolnych łóżek, czy przyjąć pacjenta ?")
                            : QStringLiteral("Czy przenieść pacjenta na nowy oddział ?")))
        throw EKvnAbort();
}

void TdlgNaOddzial::Zapisz() {
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    const QDateTime d = Data(z, "DATA");
    const int osoba = Liczba(z, "ZLC_OSOBA");
    const int zaklad = Liczba(z, "WYK_ZAKLAD");
    // 1. The row being left.
    DoEdycji(ruch);
    PoleZbioru(ruch, "WYPIS").SetAsString(QStringLiteral("O"));
    PoleZbioru(ruch, "LOZKO").Clear();
    // 2. The order.
    DoEdycji(z);
    PoleZbioru(z, "NA_KIEDY").SetAsDateTime(d);
    PoleZbioru(z, "STAN").SetAsString(QStringLiteral("W"));
    PoleZbioru(z, "WYK_DATA").SetAsDateTime(d);
    PoleZbioru(z, "WYK_OSOBA").SetAsInteger(osoba);
    // 3. The row being left ends as moved away.
    PoleZbioru(ruch, "STAN").SetAsString(QStringLiteral("Z"));
    PoleZbioru(ruch, "WYP_DATA").SetAsDateTime(d);
    PoleZbioru(ruch, "WYP_OSOBA").SetAsInteger(osoba);
    PoleZbioru(ruch, "WYP_TRYB").SetAsString(QStringLiteral("O"));
    // 4. The new row, filled in the table's order: its admission time decides its book year.
    FdmRuchNowy->RuchOddzialowyOtworz(
        FPobyt, FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
    KvnDataSet& nowy = *FdmRuchNowy->RuchOddzialowy();
    nowy.Append();
    PoleZbioru(nowy, "ROK").SetAsInteger(d.date().year());
    PoleZbioru(nowy, "ZAKLAD").SetAsInteger(zaklad);
    PoleZbioru(nowy, "POWROT").SetAsInteger(0);
    PoleZbioru(nowy, "POBYT").SetAsInteger(FPobyt);
    PoleZbioru(nowy, "WIZYTA").SetAsInteger(Liczba(ruch, "WIZYTA") + 1);
    PoleZbioru(nowy, "PACJENT").SetAsInteger(FPacjent);
    PoleZbioru(nowy, "STAN").SetAsString(QStringLiteral("O"));
    PoleZbioru(nowy, "PRZ_OSOBA").SetAsInteger(osoba);
    PoleZbioru(nowy, "PRZ_DATA").SetAsDateTime(d);
    PoleZbioru(nowy, "PRZ_TRYB").SetAsString(QStringLiteral("O"));
    PoleZbioru(nowy, "NUMER")
        .SetAsInteger(FobjSzpitala->dmNumeryKsiag()->NowyNumer(Liczba(nowy, "ROK"), zaklad,
                                                               QStringLiteral("S"), 0, &nowy));
    FdmRuchNowy->RuchOddzialowyZapisz();
    // 5. The ward's procedures for statistics; 6. the row being left, which frees its bed; 7. the
    // order.
    FobjSzpitala->ProceduryDoStatystyki(QStringLiteral("O"));
    FdmRuchSzpitalny->RuchOddzialowyZapisz();
    FdmZlecenia->ZleceniaZapisz();
}

} // namespace hospital
