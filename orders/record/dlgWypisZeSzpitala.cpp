#include "orders/record/dlgWypisZeSzpitala.h"

#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSavepoint.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncPolish.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "hospital/stay/ObiektSzpitala.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSource.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/sOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnControlsFunc.h"
#include "ui/dbcontrols/KvnDBComboBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/tmpKvnForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimeEdit>
#include <QToolButton>

namespace {

const QString kTransport = QStringLiteral("4.23=transport pacjenta");

KvnField& Pole(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

bool Pusty(const KvnField& f) {
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

// The value goes in only when the field is empty.
void Domyslnie(KvnField& f, const QString& value) {
    if (Pusty(f))
        f.SetAsString(value);
}

QString PierwszaNiepusta(std::initializer_list<QString> values) {
    for (const QString& v : values)
        if (!v.trimmed().isEmpty())
            return v.trimmed();
    return {};
}

QStringList NiepusteLinie(const QStringList& lines) {
    QStringList result;
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty())
            result << line.trimmed();
    return result;
}

QDateTime DoMinuty(const QDateTime& t) {
    return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
}

} // namespace

bool TdlgWypisZeSzpitala::Wypisz(TobjSzpitala& AobjSzpitala, QWidget* AMasterForm) {
    QPointer<TdlgWypisZeSzpitala> dialog;
    return ExecuteDialog(dialog, TKontekstSzpitala{&AobjSzpitala}, true, AMasterForm);
}

TdlgWypisZeSzpitala::TdlgWypisZeSzpitala(QWidget* parent) : TdlgDialogs(parent) {
    setWindowTitle(QStringLiteral("Wypis ze szpitala"));
    for (KvnDataSource** s :
         {&srcPacjenci, &srcPobyty, &srcNumery, &srcDaneRuchu, &srcDaneRuchuMemo, &srcOddzial})
        *s = new KvnDataSource(this);

    auto* f = new QFormLayout();
    DataLayout()->addLayout(f);
    const auto tekst = [this, f](const QString& caption, KvnDataSource* source, const char* field) {
        auto* e = new TKvnDBEdit(this);
        e->setObjectName(QStringLiteral("e") + QString::fromLatin1(field));
        e->SetDataSource(source);
        e->SetDataField(QString::fromLatin1(field));
        e->SetReadOnly(true);
        f->addRow(caption, e);
        return e;
    };
    const auto lista = [this, f](const QString& caption, KvnDataSource* source, const char* field,
                                 const QString& dictionary) {
        auto* c = new TKvnDBComboBox(this);
        c->setObjectName(QStringLiteral("cb") + QString::fromLatin1(field));
        c->SetDataSource(source);
        c->SetDataField(QString::fromLatin1(field));
        if (!dictionary.isEmpty())
            c->SetDictionary(dictionary);
        f->addRow(caption, c);
        return c;
    };

    tekst(QString(), srcPacjenci, "NazwImieAdres");
    tekst(QStringLiteral("Księga szpitala"), srcNumery, "Ksiega");
    tekst(QStringLiteral("Księga oddziału"), srcOddzial, "Ksiega")
        ->setObjectName(QStringLiteral("eKsiegaOddzialu"));
    tekst(QStringLiteral("Na oddziale od"), srcOddzial, "PRZ_DATA");

    auto* dzien = new QHBoxLayout();
    dtData = new QDateEdit(this);
    dtData->setObjectName(QStringLiteral("dtData"));
    dtData->setCalendarPopup(true);
    tmCzas = new QTimeEdit(this);
    tmCzas->setObjectName(QStringLiteral("tmCzas"));
    tmCzas->setDisplayFormat(QStringLiteral("HH:mm"));
    dzien->addWidget(dtData);
    dzien->addWidget(tmCzas);
    f->addRow(QStringLiteral("W dniu"), dzien);

    auto* osoba = new QHBoxLayout();
    eOsoba = new QLineEdit(this);
    eOsoba->setObjectName(QStringLiteral("eOsoba"));
    eOsoba->setReadOnly(true);
    auto* btnOsoba = new QToolButton(this);
    btnOsoba->setObjectName(QStringLiteral("btnOsoba"));
    btnOsoba->setText(QStringLiteral("..."));
    connect(btnOsoba, &QToolButton::clicked, this, [this] { RunReported([this] { WybierzOsobe(); }); });
    osoba->addWidget(eOsoba, 1);
    osoba->addWidget(btnOsoba);
    f->addRow(QStringLiteral("Wypisuje"), osoba);

    cbSwiadczenie = lista(QStringLiteral("Świadczenie"), srcOddzial, "WYP_SWIADCZ", {});
    lista(QStringLiteral("Świadczenie NFZ"), srcOddzial, "GL_SWIADCZENIE",
          QStringLiteral("TypyGlSwiadczenOddzialu"));
    lista(QStringLiteral("Św.dodatkowe"), srcOddzial, "DOD_SWIADCZENIE", {})
        ->SetLocalDictionary({kTransport});
    auto* doplata = new TKvnDBEdit(this);
    doplata->setObjectName(QStringLiteral("eTRANSPORT_DOPLATA"));
    doplata->SetDataSource(srcOddzial);
    doplata->SetDataField(QStringLiteral("TRANSPORT_DOPLATA"));
    f->addRow(QStringLiteral("Opłata pac."), doplata);
    cbKodMZ = lista(QStringLiteral("Kod św. MZ"), srcOddzial, "KODSWIADCZMZ", {});
    lista(QString(), srcOddzial, "KODSWIADCZMZ3", QStringLiteral("KodSwiadczMZ3"))->setMaxVisibleItems(20);
    lista(QStringLiteral("Cel transportu"), srcOddzial, "TRANSPORT_CEL", QStringLiteral("TransportCel"));
    lista(QStringLiteral("Ze szpitala"), srcDaneRuchu, "WYP_TRYB", QStringLiteral("TrybWypisuMz2002"))
        ->setMaxVisibleItems(10);
    lista(QStringLiteral("Efekt leczenia"), srcDaneRuchuMemo, "EfektyLeczenia",
          QStringLiteral("EfektyLeczenia"));
    lista(QStringLiteral("Tryb hospitalizacji"), srcDaneRuchu, "TRYB",
          QStringLiteral("TrybHospitalizacjiNFZ"));
    lista(QStringLiteral("Charakter"), srcDaneRuchu, "CHARAKTER",
          QStringLiteral("CharakterHospitalizacjiNFZ"));
    chkUprawnienia = new QCheckBox(QStringLiteral("Uzupełnij wykaz uprawnień pacjenta"), this);
    chkUprawnienia->setObjectName(QStringLiteral("chkUprawnienia"));
    chkUprawnienia->setVisible(false);
    f->addRow(QString(), chkUprawnienia);

    const auto doDaty = [this] {
        if (FdmZlecenia && Edytowany(*FdmZlecenia->Zlecenia()))
            Pole(*FdmZlecenia->Zlecenia(), "DATA").SetAsDateTime(DataWypisu());
    };
    connect(dtData, &QDateEdit::dateChanged, this, doDaty);
    connect(tmCzas, &QTimeEdit::timeChanged, this, doDaty);

    acnZapisz = new TKvnDBAction(ActionList(), QStringLiteral("Zapisz"));
    acnZapisz->setObjectName(QStringLiteral("acnZapisz"));
    acnZapisz->BeforeTransaction = [this](QObject*) { Sprawdz(); };
    acnZapisz->InsideTransaction = [this](QObject*) { Zapisz(); };
    acnZapisz->AfterCommit = [this](QObject*) {
        FZapisano = true;
        if (!FBladUprawnien.isEmpty())
            ShowMsgLines({QStringLiteral("UWAGA"),
                          QStringLiteral("Wystąpiły błędy przy tworzeniu wykazu uprawnień"), QString(),
                          FBladUprawnien});
        accept();
    };
    // A rolled-back save may have merged the order into its dataset: a retry must write it again.
    acnZapisz->AfterRollback = [this](QObject*) {
        FBladUprawnien.clear();
        KvnDataSet& z = *FdmZlecenia->Zlecenia();
        if (Edytowany(z))
            return;
        const QDateTime data = DataWypisu();
        const int osoba = Pole(z, "ZLC_OSOBA").AsInteger();
        Wypelnij();
        SetDataWypisu(data);
        SetOsoba(osoba);
    };
    btnOK()->SetKvnAction(acnZapisz);
    btnOK()->setText(QStringLiteral("Zapisz"));
    acnCancel()->OnExecute = [this](QObject*) { reject(); };
}

TdlgWypisZeSzpitala::~TdlgWypisZeSzpitala() = default;

void TdlgWypisZeSzpitala::Install() {
    if (!Installed) {
        FobjSzpitala = Kontekst<TKontekstSzpitala>().Szpital;
        if (!FobjSzpitala)
            throw EKvnError(QStringLiteral("Brak obiektu pobytu szpitalnego"));
        FdmRuchSzpitalny = FobjSzpitala->dmRuchSzpitalny();
        TKvnClientDataSet* pacjenci = FobjSzpitala->dmPacjenci()->Pacjenci();
        TKvnClientDataSet* pobyty = FobjSzpitala->dmPobyty()->Pobyty();
        srcPacjenci->SetDataSet(pacjenci);
        srcPobyty->SetDataSet(pobyty);
        srcNumery->SetDataSet(FdmRuchSzpitalny->NumeryRuchuSzpitalnego());
        srcDaneRuchu->SetDataSet(FdmRuchSzpitalny->DaneRuchuSzpitalnego());
        srcDaneRuchuMemo->SetDataSet(FdmRuchSzpitalny->DaneRuchuSzpitalnegoMemo());
        srcOddzial->SetDataSet(FdmRuchSzpitalny->RuchOddzialowy());
        if (!MaWiersz(pacjenci) || !MaWiersz(pobyty) || !MaWiersz(FdmRuchSzpitalny->RuchOddzialowy()) ||
            !MaWiersz(FdmRuchSzpitalny->DaneRuchuSzpitalnego()))
            throw EKvnError(QStringLiteral("Brak otwartego pobytu pacjenta na oddziale"));
        FPacjent = Pole(*pacjenci, "KLUCZ").AsInteger();
        FPobyt = Pole(*pobyty, "KLUCZ").AsInteger();

        TKvnProgram* program = TKvnProgram::Current();
        QStringList swiadczenia;
        if (program)
            swiadczenia =
                NiepusteLinie(program->GetDictionary({}, QStringLiteral("TypySwiadczen")).split(u'\n'));
        cbSwiadczenie->SetLocalDictionary(swiadczenia << kTransport);
        cbKodMZ->SetLocalDictionary(ListaKodowMZ());

        const QString instytucja = Pole(*pobyty, "DOK_UBEZP_TYP_INSTYTUCJI").AsString().trimmed();
        FUprawnieniaWidoczne = !Pole(*pacjenci, "PESEL").AsString().trimmed().isEmpty() &&
                               !instytucja.isEmpty() && instytucja != u"P";
        chkUprawnienia->setVisible(FUprawnieniaWidoczne);

        FdmZlecenia = std::make_unique<TdmZlecenia>();
        Wypelnij();
        DoEdycji(*FdmRuchSzpitalny->RuchOddzialowy());
        DoEdycji(*FdmRuchSzpitalny->DaneRuchuSzpitalnego());
        Domyslne();
    }
    TdlgDialogs::Install();
    cbSwiadczenie->setFocus();
}

QStringList TdlgWypisZeSzpitala::ListaKodowMZ() const {
    QStringList linie;
    if (FobjSzpitala) {
        const int oddzial = FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
        linie = NiepusteLinie(
            TdmZaklady::UstawieniaZakladu(oddzial).GetSection(QStringLiteral("ListaSwiadczenMZ")));
    }
    if (linie.isEmpty())
        linie = NiepusteLinie(PodmiotParams(0).GetSection(QStringLiteral("KodSwiadczMZ")));
    return linie;
}

// The stay's orders and a new executed discharge order among them.
void TdlgWypisZeSzpitala::Wypelnij() {
    TKvnClientDataSet& z = *FdmZlecenia->Zlecenia();
    FdmZlecenia->ZleceniaPobytuOtworz(FPobyt);
    FdmZlecenia->ZleceniaAppend();
    Pole(z, "PACJENT").SetAsInteger(FPacjent);
    Pole(z, "POBYT").SetAsInteger(FPobyt);
    Pole(z, "RODZAJ").SetAsString(QStringLiteral("J"));
    Pole(z, "TYP").SetAsString(QStringLiteral("Z"));
    Pole(z, "STAN").SetAsString(QStringLiteral("W"));
    Pole(z, "ZLC_ZAKLAD")
        .SetAsInteger(FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger());
    SetDataWypisu(KvnClock::Instance().Now());
    SetOsoba(Pole(*FdmRuchSzpitalny->RuchOddzialowy(), "LEKARZ").AsInteger());
}

void TdlgWypisZeSzpitala::Domyslne() {
    const int oddzial = FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    const TKvnParamList ustawienia = TdmZaklady::UstawieniaZakladu(oddzial);
    const auto oddzialu = [&ustawienia](const char* key) {
        return ustawienia.ReadAsString(QStringLiteral("Domyslne"), QString::fromLatin1(key)).trimmed();
    };
    const TKvnParamList& zmienne = PodmiotVariables(0);
    const auto zmienna = [&zmienne](const char* key) {
        return zmienne.ReadAsString(QStringLiteral("Domyslne"), QString::fromLatin1(key)).trimmed();
    };

    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    Domyslnie(Pole(ruch, "WYP_SWIADCZ"), PierwszaNiepusta({oddzialu("Swiadczenie"), QStringLiteral("2")}));
    Domyslnie(Pole(ruch, "GL_SWIADCZENIE"),
              PierwszaNiepusta({oddzialu("Gl_swiadczenie"), QStringLiteral("1.1")}));
    Domyslnie(Pole(ruch, "KODSWIADCZMZ"),
              PierwszaNiepusta({oddzialu("Swiadczenie_MZ"), QStringLiteral("0.1")}));
    Domyslnie(Pole(ruch, "KODSWIADCZMZ3"),
              PierwszaNiepusta({oddzialu("Swiadczenie_MZ3"), QStringLiteral("1")}));

    KvnDataSet& dane = *FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    Domyslnie(Pole(dane, "WYP_TRYB"), PierwszaNiepusta({oddzialu("Tryb_Wypisu"), QStringLiteral("1")}));
    KvnField& tryb = Pole(dane, "TRYB");
    if (Pusty(tryb) || tryb.AsString().trimmed() == u"0")
        tryb.SetAsString(PierwszaNiepusta(
            {oddzialu("TrybHospitalizacjiNFZ"), zmienna("TrybHospitalizacji"), QStringLiteral("1")}));
    KvnField& charakter = Pole(dane, "CHARAKTER");
    if (charakter.IsNull())
        charakter.SetAsString(PierwszaNiepusta({zmienna("CharakterHospitalizacji"), QStringLiteral("0")}));
}

QDateTime TdlgWypisZeSzpitala::DataWypisu() const {
    return QDateTime(dtData->date(), QTime(tmCzas->time().hour(), tmCzas->time().minute()));
}

void TdlgWypisZeSzpitala::SetDataWypisu(const QDateTime& AData) {
    const QDateTime d = DoMinuty(AData);
    const QSignalBlocker b1(dtData);
    const QSignalBlocker b2(tmCzas);
    dtData->setDate(d.date());
    tmCzas->setTime(d.time());
    if (FdmZlecenia && Edytowany(*FdmZlecenia->Zlecenia()))
        Pole(*FdmZlecenia->Zlecenia(), "DATA").SetAsDateTime(d);
}

void TdlgWypisZeSzpitala::SetOsoba(int AOsoba) {
    Pole(*FdmZlecenia->Zlecenia(), "ZLC_OSOBA").SetAsInteger(AOsoba);
    eOsoba->setText(TranslatePolish(TdmOsoby::NazwiskoImie(AOsoba), false).trimmed());
}

void TdlgWypisZeSzpitala::WybierzOsobe() {
    const int oddzial = FobjSzpitala->FieldByName(QStringLiteral("OddzialSzpitala"))->AsInteger();
    const int wybrana = TskOsoby::WybierzOsobeZakladu(
        this, QChar(u'L'), oddzial, TranslatePolish(TdmZaklady::NazwaZakladu(oddzial), false));
    if (wybrana > 0)
        SetOsoba(wybrana);
}

void TdlgWypisZeSzpitala::Sprawdz() {
    if (btnOK())
        btnOK()->setFocus();
    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    const QDateTime d = DataWypisu();
    Pole(z, "DATA").SetAsDateTime(d);
    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    KvnDataSet& dane = *FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    if (Pole(ruch, "PRZ_DATA").AsDateTime() > d)
        throw EKvnError(QStringLiteral("Data wypisu wcześniejsza od daty przyjęcia"));
    if (Pole(z, "ZLC_OSOBA").AsInteger() == 0)
        throw EKvnError(QStringLiteral("Brak danych o osobie wypisującej"));
    if (Pusty(Pole(ruch, "WYP_SWIADCZ")))
        throw EKvnError(QStringLiteral("Brak opisu świadczenia"));
    if (Pusty(Pole(ruch, "GL_SWIADCZENIE")))
        throw EKvnError(QStringLiteral("Brak opisu świadczenia dla NFZ"));
    if (Pusty(Pole(ruch, "KODSWIADCZMZ")) && Pusty(Pole(ruch, "KODSWIADCZMZ3")))
        throw EKvnError(QStringLiteral("Brak kodu świadczenia MZ"));
    if (Pusty(Pole(dane, "WYP_TRYB")))
        throw EKvnError(QStringLiteral("Brak trybu wypisu ze szpitala"));
    if (Pusty(Pole(dane, "TRYB")))
        throw EKvnError(QStringLiteral("Brak danych o trybie hospitalizacji"));

    if (TdmHistoria::WykonanePo(FPobyt, d))
        throw EKvnError(
            QStringLiteral("Data wypisu wcześniejsza od czasu wykonania procedury/obserwacji/podania leków"));

    if (d.date() > KvnClock::Instance().Now().date().addDays(1) &&
        !Question(QStringLiteral("Wypis do przodu, czy tak ma pozostać ?")))
        throw EKvnAbort();
}

void TdlgWypisZeSzpitala::Zapisz() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto kursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    FBladUprawnien.clear();
    const QDateTime d = DataWypisu();
    KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    KvnDataSet& dane = *FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    DoEdycji(ruch);
    DoEdycji(dane);
    Pole(ruch, "WYPIS").SetAsString(QStringLiteral("Z"));
    Pole(ruch, "STAN").SetAsString(QStringLiteral("Z"));
    Pole(ruch, "LOZKO").Clear();
    Pole(ruch, "WYP_DATA").SetAsDateTime(d);
    Pole(ruch, "WYP_TRYB").SetAsString(Pole(dane, "WYP_TRYB").AsString());
    Pole(dane, "STAN").SetAsString(QStringLiteral("Z"));
    Pole(dane, "WYP_DATA").SetAsDateTime(d);

    KvnDataSet& z = *FdmZlecenia->Zlecenia();
    Pole(z, "DATA").SetAsDateTime(d);
    Pole(z, "NA_KIEDY").SetAsDateTime(d);
    Pole(z, "WYK_DATA").SetAsDateTime(d);
    FdmZlecenia->ZleceniaZapisz();

    FobjSzpitala->DoStatystykiSzpitalnej(false);
    FobjSzpitala->ProceduryDoStatystyki(QStringLiteral("R"));
    FobjSzpitala->ZapiszRuchSzpitalny();
    if (FUprawnieniaWidoczne && chkUprawnienia->isChecked())
        Uprawnienia();
}

// The entitlement list under a savepoint: an error takes back only its own rows, and the
// discharge goes on to commit.
void TdlgWypisZeSzpitala::Uprawnienia() {
    TdmSwiadczeniaPacjenta& swiadczenia = *FobjSzpitala->dmSwiadczeniaPacjenta();
    const KvnDataSet& dane = *FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    const QDateTime przyjecie = dane.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime();
    const QDateTime wypis = dane.FieldByName(QStringLiteral("WYP_DATA")).AsDateTime();
    try {
        RunUnderSavepoint(QStringLiteral("WYKAZ_UPRAWNIEN"), [&] {
            FobjSzpitala->UtworzUprawnieniaPobytu(FPobyt, 0, przyjecie, wypis, swiadczenia,
                                                  FobjSzpitala->dmPobyty()->Pobyty(), true);
            if (!FobjSzpitala->UtworzUprawnieniaZeSwiadczen(FPacjent, FPobyt, 0, przyjecie, swiadczenia))
                throw EKvnError(QStringLiteral("Brak e-WUŚ dla świadczeń sprzed przyjęcia do szpitala"));
        });
    } catch (const EKvnAbort&) {
        throw;
    } catch (const std::exception& e) {
        // The rows the list's dataset merged are no longer in the database.
        if (KvnDataSet* u = swiadczenia.Uprawnienia(); u && u->Active()) {
            if (Edytowany(*u))
                u->Cancel();
            u->Close();
        }
        FBladUprawnien = ErrorText(e);
    }
}

void TdlgWypisZeSzpitala::Anuluj() {
    if (FZapisano || !FdmRuchSzpitalny)
        return;
    FdmRuchSzpitalny->RuchOddzialowyAnuluj(false);
    FdmRuchSzpitalny->DaneRuchuSzpitalnegoAnuluj(false);
}

void TdlgWypisZeSzpitala::reject() {
    RunReported([this] { Anuluj(); });
    TdlgDialogs::reject();
}
