#include "registers/visit/oDaneWizyty.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "framework/text/KvnFuncPolish.h"
#include "framework/text/KvnFuncText.h"
#include "helpers/finfunc/FinFuncWorkdays.h"
#include "orders/catalogue/sProcedury.h"
#include "orders/catalogue/tSeekICD10.h"
#include "orders/data/dZlecenia.h"
#include "orders/laboratory/dLaboratorium.h"
#include "orders/prescriptions/dRecepty.h"
#include "orders/schedules/dGrafiki.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sFirmy.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/sPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmNumeryKsiag.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "sickleave/dZwolnienia.h"
#include "ui/forms/tmpKvnForm.h"

#include <QScopeGuard>
#include <QWidget>

namespace {

QString ZasobPacjenta(int pacjent) {
    return QStringLiteral("PACJENT.%1*=1").arg(pacjent);
}

QString ZasobPobytu(int pobyt) {
    return QStringLiteral("POBYT.%1*=1").arg(pobyt);
}

QString ZasobWizyty(int pobyt, int wizyta) {
    return QStringLiteral("POBYTWIZYTA.%1*%2*=1").arg(pobyt).arg(wizyta);
}

} // namespace

TobjDaneWizyty::TobjDaneWizyty() {
    FdmZaklady = std::make_unique<TdmZaklady>();
    SetKvnObject(QStringLiteral("dmZaklady"), FdmZaklady.get());
    FdmOsoby = std::make_unique<TdmOsoby>();
    SetKvnObject(QStringLiteral("dmOsoby"), FdmOsoby.get());
    FdmPacjenci = std::make_unique<TdmPacjenci>();
    FdmPacjenci->Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("STAN"),
                                                                    QStringLiteral("MEDYCZNE"), true);
    FdmPacjenci->SynchronizacjaTelefonow = true;
    FdmPacjenci->objDaneWizyty = this;
    SetKvnObject(QStringLiteral("dmPacjenci"), FdmPacjenci.get());
    FdmPobyty = std::make_unique<TdmPobyty>();
    FdmPobyty->objDaneWizyty = this;
    FdmHistoria = std::make_unique<TdmHistoria>();
    FdmHistoria->objDaneWizyty = this;
    FdmZlecenia = std::make_unique<TdmZlecenia>();
    FdmZlecenia->objDaneWizyty = this;
    FdmNumeryKsiag = std::make_unique<TdmNumeryKsiag>();
    FdmCennikiSprzedazy = std::make_unique<TdmCennikiSprzedazy>();
    FdmGrafiki = std::make_unique<TdmGrafiki>();
    FdmLaboratorium = std::make_unique<TdmLaboratorium>();
    FdmZlecenia->dmLaboratorium = FdmLaboratorium.get();
    FdmPacjenci->dmLaboratorium = FdmLaboratorium.get();
}

TobjDaneWizyty::~TobjDaneWizyty() {
    // A window closed with its context must not keep the patient, stay or visit from other
    // workstations until the connection ends.
    try {
        Zwolnij(FzasobWizyty);
        Zwolnij(FZasobPobytu);
        Zwolnij(FZasobPacjenta);
    } catch (const std::exception&) {
        // The reservations of a connection that cannot be reached end with the connection.
    }
    ReleaseForm(skPacjenci);
    ReleaseForm(skOsoby);
    ReleaseForm(frmOsoby);
    ReleaseForm(skFirmy);
    ReleaseForm(frmFirmy);
    ReleaseForm(skZaklady);
    ReleaseForm(skProcedury);
    ReleaseForm(trSeekICD10);
    delete dmBadanie;
    dmBadanie = nullptr;
    FdmZlecenieBiezace.reset();
    FdmZaklady.reset();
    FdmOsoby.reset();
    FdmPacjenci.reset();
    FdmPobyty.reset();
    FdmHistoria.reset();
    FdmZlecenia.reset();
    FdmLaboratorium.reset();
    FdmNumeryKsiag.reset();
    FdmCennikiSprzedazy.reset();
    FdmGrafiki.reset();
}

void TobjDaneWizyty::SetPacjent(int value) {
    FPacjent = value;
    FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(value);
    RezerwujZasoby();
}

void TobjDaneWizyty::SetPobyt(int value) {
    FPobyt = value;
    FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(value);
    RezerwujZasoby();
}

void TobjDaneWizyty::SetWizyta(int value) {
    FWizyta = value;
    FieldByName(QStringLiteral("wizyta"))->SetAsInteger(value);
    FdmPobyty->Wizyta = value;
    RezerwujZasoby();
}

void TobjDaneWizyty::UstawPacjentaPobytWizyte(int pc, int pb, int wz) {
    FPacjent = pc;
    FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(pc);
    FPobyt = pb;
    FieldByName(QStringLiteral("Pobyt"))->SetAsInteger(pb);
    FWizyta = wz;
    FieldByName(QStringLiteral("wizyta"))->SetAsInteger(wz);
    FdmPobyty->Wizyta = wz;
    RezerwujZasoby();
}

void TobjDaneWizyty::SetZaklad(int value) {
    FZaklad = value;
    FieldByName(QStringLiteral("zaklad"))->SetAsInteger(value);
    FdmPobyty->Zaklad = value;
    FdmPacjenci->Zaklad = value;
    FdmZaklady->ZakladyWyczysc();
    QString grupa;
    QString nazwa;
    if (value > 0) {
        FdmZaklady->SetKluczZakladu(value);
        TKvnClientDataSet& zaklady = *FdmZaklady->Zaklady();
        if (!zaklady.IsEmpty()) {
            grupa = zaklady.FieldByName(QStringLiteral("GRUPA")).AsString().trimmed();
            nazwa = zaklady.FieldByName(QStringLiteral("NAZWA")).AsString();
        }
    }
    SetGrupaZakladow(grupa);
    if (TKvnProgram* program = TKvnProgram::Current(); program && value != program->OrgUnitKey()) {
        program->SetOrgUnitKey(value);
        program->OrgUnitName = nazwa;
        program->OrgUnitGroup = grupa;
    }
}

void TobjDaneWizyty::SetOsoba(int value) {
    FOsoba = value;
    FieldByName(QStringLiteral("osoba"))->SetAsInteger(value);
    FdmOsoby->OsobyWyczysc();
    if (value > 0)
        FdmOsoby->SetKluczOsoby(value);
}

void TobjDaneWizyty::SetdmZlecenieBiezace(TdmZlecenia* value) {
    if (value != FdmZlecenieBiezace.get())
        FdmZlecenieBiezace.reset(value);
}

bool TobjDaneWizyty::SaFinanse() const {
    return FobjFinanse != nullptr;
}

TobjFinanse* TobjDaneWizyty::objFinanse() {
    if (!FobjFinanse) {
        FobjFinanse = std::make_unique<TobjFinanse>(FdmPacjenci.get(), FdmOsoby.get());
        FobjFinanse->SetKvnObject(QStringLiteral("objDaneWizyty"), this);
        FobjFinanse->UstawDaneWizyty(this);
        FobjFinanse->BlokadaWidokuDekretacji = BlokadaWidokuDekretacji;
    }
    return FobjFinanse.get();
}

// --- Reservations ------------------------------------------------------------------------------

bool TobjDaneWizyty::Zarezerwuj(const QString& AZasob, QString& AZasobTrzymany, QString& ABlokuje) {
    if (ResourceAssign(UserKey, ConnectionId, QStringList{AZasob}, false, false, QString(), 0, QString())) {
        AZasobTrzymany = AZasob;
        ABlokuje.clear();
        return true;
    }
    ABlokuje = OsobaZasobu(AZasob);
    return false;
}

void TobjDaneWizyty::Zwolnij(QString& AZasobTrzymany) {
    if (AZasobTrzymany.isEmpty())
        return;
    const QString zasob = AZasobTrzymany;
    AZasobTrzymany.clear();
    ResourceRelease(UserKey, ConnectionId, QStringList{zasob}, false, QString(), 0);
}

void TobjDaneWizyty::RezerwujZasoby() {
    if (FPacjent != FZasobowPacjent) {
        if (!FZasobPacjenta.isEmpty()) {
            Zwolnij(FZasobPacjenta);
            FPacjentDostepny = false;
            FBlokujePacjenta.clear();
        }
        FZasobowPacjent = FPacjent;
        if (FZasobowPacjent > 0 && FZasobPacjenta.isEmpty())
            FPacjentDostepny = Zarezerwuj(ZasobPacjenta(FZasobowPacjent), FZasobPacjenta, FBlokujePacjenta);
    }
    if (FRodzajObiektu != u"S")
        return;
    if (FWizyta != FZasobowWizyta || FPobyt != FZasobowPobyt ||
        (FZasobowPobyt > 0 && FZasobowWizyta > 0 && FzasobWizyty.isEmpty())) {
        if (!FzasobWizyty.isEmpty()) {
            Zwolnij(FzasobWizyty);
            FWizytaDostepna = false;
            FBlokujeWizyte.clear();
        }
        FZasobowWizyta = FWizyta;
        if (FPobyt > 0 && FWizyta > 0 && FzasobWizyty.isEmpty())
            FWizytaDostepna = Zarezerwuj(ZasobWizyty(FPobyt, FWizyta), FzasobWizyty, FBlokujeWizyte);
    }
    if (FPobyt != FZasobowPobyt) {
        if (!FZasobPobytu.isEmpty()) {
            Zwolnij(FZasobPobytu);
            FPobytDostepny = false;
            FBlokujePobyt.clear();
        }
        FZasobowPobyt = FPobyt;
        if (FZasobowPobyt > 0 && FZasobPobytu.isEmpty())
            FPobytDostepny = Zarezerwuj(ZasobPobytu(FZasobowPobyt), FZasobPobytu, FBlokujePobyt);
    }
}

bool TobjDaneWizyty::PacjentDostepny() const {
    return FRodzajObiektu != u"S" || FPacjent < 1 || FPacjentDostepny;
}

bool TobjDaneWizyty::PobytDostepny() const {
    return FRodzajObiektu != u"S" || FPobyt < 1 || FPobytDostepny;
}

bool TobjDaneWizyty::WizytaDostepna() const {
    if (FRodzajObiektu != u"S")
        return true;
    if (FWizyta < 1)
        return PobytDostepny();
    return FWizytaDostepna;
}

QString TobjDaneWizyty::BlokujePacjenta() const {
    return FPacjent > 0 && !FPacjentDostepny ? FBlokujePacjenta : QString();
}

QString TobjDaneWizyty::BlokujePobyt() const {
    return FPobyt > 0 && !FPobytDostepny ? FBlokujePobyt : QString();
}

QString TobjDaneWizyty::BlokujeWizyte() const {
    if (FWizyta <= 0 || FWizytaDostepna)
        return BlokujePobyt();
    return FBlokujeWizyte;
}

// --- Guards ------------------------------------------------------------------------------------

namespace {

// The archived-from date of the stays module's current stay; invalid when it is not archived.
QDateTime WArchiwumOd(TdmPobyty& pobyty) {
    TKvnClientDataSet* ds = pobyty.Pobyty();
    if (!ds || !ds->Active() || ds->IsEmpty() || !ds->FindField(QStringLiteral("W_ARCHIWUM_OD")))
        return {};
    const KvnField& pole = ds->FieldByName(QStringLiteral("W_ARCHIWUM_OD"));
    if (pole.IsNull())
        return {};
    const QDateTime data = pole.AsDateTime();
    return data.isValid() && data.date() > QDate(1899, 12, 30) ? data : QDateTime();
}

void StrzezArchiwum(TdmPobyty& pobyty) {
    const QDateTime data = WArchiwumOd(pobyty);
    if (!data.isValid())
        return;
    const QString format = TKvnProgram::Current() ? DisplayDateFormat() : QString();
    const QString tekst =
        format.isEmpty() ? KvnFormat::DateToText(data.date()) : KvnFormat::FormatDateTime(format, data);
    throw EKvnError(QStringLiteral("Dane zostały przeniesione do archiwum ") + tekst);
}

} // namespace

void TobjDaneWizyty::AkcjaBeforeEdit(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ,
                                     bool APytanieDlaDopuszczalnych, int ADotyczyPE, bool ABezPodpisu,
                                     bool WykonajAfterPost, bool ARozliczenie, const QString& ATypDanychPE) {
    StrzezArchiwum(*FdmPobyty);
    TobjTestyNFZiPodpisu::AkcjaBeforeEdit(APacjent, APobyt, AWizyta, ADotyczyNFZ, APytanieDlaDopuszczalnych,
                                          ADotyczyPE, ABezPodpisu, WykonajAfterPost, ARozliczenie,
                                          ATypDanychPE);
}

void TobjDaneWizyty::AkcjaBeforeDelete(int APacjent, int APobyt, int AWizyta, bool ADotyczyNFZ,
                                       bool ARozliczenie, int ADotyczyPE, bool ABezPodpisu,
                                       const QString& ATypDanychPE) {
    StrzezArchiwum(*FdmPobyty);
    TobjTestyNFZiPodpisu::AkcjaBeforeDelete(APacjent, APobyt, AWizyta, ADotyczyNFZ, ARozliczenie, ADotyczyPE,
                                            ABezPodpisu, ATypDanychPE);
}

void TobjDaneWizyty::PobierzBledyNFZ() {}

QDateTime TobjDaneWizyty::DomyslnaDataZlecenia() {
    TKvnClientDataSet* ds = FdmPobyty->Pobyty();
    if (MaWiersz(ds)) {
        const KvnField& pole = ds->FieldByName(QStringLiteral("ZGL_DATA"));
        if (!pole.IsNull() && pole.AsDateTime().isValid() && pole.AsDateTime().date() > QDate(1899, 12, 30))
            return pole.AsDateTime();
    }
    return QDateTime(KvnClock::Instance().Now().date(), QTime(0, 0));
}

bool TobjDaneWizyty::EdycjaWrotnii() {
    return false;
}

bool TobjDaneWizyty::EdycjaOddzialu() {
    return false;
}

bool TobjDaneWizyty::EdycjaGabinetu() {
    return false;
}

TOdpowiedzEwus TobjDaneWizyty::OdpowiedzEwus() const {
    return {FEwus_wartosc, FEwus_numer, FEwus_data_wyst, FEwus_tytul_ubezp, FEwus_osw_podst};
}

// --- Patient look-up ---------------------------------------------------------------------------

int TobjDaneWizyty::OtworzWyszukiwanie(const QString& APesel, const QString& ANumer, bool AwRejestracji) {
    const int poradnia = FZaklad > 0 && GrupaZakladow() == u"P" ? FZaklad : 0;
    return TskPacjenci::SzukajModalnie(skPacjenci, FdmPacjenci->Pacjenci(),
                                       {APesel, ANumer, AwRejestracji, QString(), poradnia});
}

int TobjDaneWizyty::SzukajPacjenta(bool AwRejestracji) {
    const int klucz = OtworzWyszukiwanie(QString(), QString(), AwRejestracji);
    if (klucz <= 0)
        return 0;
    const int biezacy = FdmPacjenci->Pacjenci()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    FieldByName(QStringLiteral("pacjent"))->SetAsInteger(biezacy);
    return biezacy;
}

int TobjDaneWizyty::ZnajdzPacjenta(const QString& APole, const QString& ATekst, bool AwRejestracji,
                                   bool ANowyGdyBrak) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const QString warunek = QStringLiteral("WHERE %1 STARTING WITH :tekst").arg(APole);
    const QString szukany = TranslatePolish(ATekst, true);
    const auto ile =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT COUNT(*) AS Ile FROM Pacjenci"), warunek}, {szukany},
                        QStringLiteral("ILE"));
    const int liczba = ile ? ile->AsInteger() : 0;
    int wynik = 0;
    if (liczba == 1) {
        const auto klucz = db.QuickExecSQL(*query, {QStringLiteral("SELECT Klucz FROM Pacjenci"), warunek},
                                           {szukany}, QStringLiteral("KLUCZ"));
        wynik = klucz ? klucz->AsInteger() : 0;
        FdmPacjenci->SetKluczPacjenta(wynik);
    } else if (liczba == 0) {
        wynik = -1;
        if (ANowyGdyBrak) {
            FdmPacjenci->SetKluczPacjenta(0);
            FdmPacjenci->Pacjenci()->FieldByName(QStringLiteral("PESEL")).SetAsString(ATekst);
        }
    } else {
        wynik = APole == u"PESEL" ? OtworzWyszukiwanie(ATekst, QString(), AwRejestracji)
                                  : OtworzWyszukiwanie(QString(), ATekst, AwRejestracji);
    }
    if (wynik > 0)
        FieldByName(QStringLiteral("pacjent"))->SetAsInteger(wynik);
    return wynik;
}

int TobjDaneWizyty::SzukajPacjentaWgPesel(const QString& APesel, bool AwRejestracji) {
    QString tekst = APesel.trimmed();
    if (tekst.contains(u';'))
        tekst = CutToken(tekst, u';');
    if (tekst.isEmpty())
        return 0;
    return ZnajdzPacjenta(QStringLiteral("PESEL"), tekst, AwRejestracji, true);
}

int TobjDaneWizyty::SzukajPacjentaWgNumeru(const QString& ANumer, bool AwRejestracji) {
    return ZnajdzPacjenta(QStringLiteral("NUMER"), ANumer.trimmed(), AwRejestracji, false);
}

// --- Extension package's field requests -------------------------------------------------------

KvnField* TobjDaneWizyty::PoleNazwane(const QString& AObiekt, const QString& APole) const {
    auto* d = qobject_cast<KvnDataSet*>(GetKvnObject(AObiekt));
    if (!d)
        return nullptr;
    if (KvnField* f = d->FindField(APole))
        return f;
    auto* memo = qobject_cast<TKvnMemoRecordDataSet*>(d);
    if (!memo)
        return nullptr;
    const QString sekcja = APole.section(u';', 0, 0).trimmed();
    const QString klucz = APole.section(u';', 1).trimmed();
    for (const QString& linia : memo->KvnMemoStructure()) {
        const QStringList czesci = linia.split(u';');
        if (czesci.size() >= 5 && czesci.at(3).trimmed().compare(sekcja, Qt::CaseInsensitive) == 0 &&
            czesci.at(4).trimmed().compare(klucz, Qt::CaseInsensitive) == 0)
            return memo->FindField(czesci.at(0).trimmed());
    }
    return nullptr;
}

void TobjDaneWizyty::WL_PoleDanych_Zapisz(const QString& ATabela, const QString& APole,
                                          const QString& AValue) {
    KvnField* f = PoleNazwane(ATabela, APole);
    if (!f)
        return;
    KvnDataSet* d = f->DataSet();
    if (d && d->State() == KvnDataSetState::Browse)
        d->Edit();
    if (f->DataType() == KvnFieldType::Date || f->DataType() == KvnFieldType::DateTime) {
        QDate data = TextToDate(AValue, 0);
        if (!data.isValid())
            data = TextToDate(AValue, 1);
        if (!data.isValid())
            data = TextToDate(AValue, 2);
        f->SetAsDateTime(QDateTime(data, QTime(0, 0)));
    } else {
        f->SetAsString(AValue);
    }
}

QVariant TobjDaneWizyty::WL_PoleDanych_Pobierz(const QString& ATabela, const QString& APole) const {
    if (const KvnField* f = PoleNazwane(ATabela, APole))
        return f->AsVariant();
    return {};
}

// --- Extension package -------------------------------------------------------------------------

QString TobjDaneWizyty::KolumnaZakladu(const char* AKolumna) const {
    return Tekst(dmZaklady()->Zaklady(), QString::fromLatin1(AKolumna));
}

void TobjDaneWizyty::ZarejestrujZewnetrzneOprogramowanie(QObject* AForm, const QString& AZestaw) {
    const QString pac = KolumnaZakladu("ZESTAWPAC");
    FIdentZewnetrzny =
        !AZestaw.isEmpty() || !pac.isEmpty() ? AZestaw + QStringLiteral(";") + pac : KolumnaZakladu("IDENT");
    FFunkcjeZewnetrzne.clear();
    ExtFormInstall(
        FIdentZewnetrzny, AForm, this,
        [this](const QString& name, const QVariantList& params) { return WywolanieZewnetrzne(name, params); },
        [this](const QString& name, const QVariantList& params) {
            return PobranieDanychZewnetrzne(name, params);
        },
        FFunkcjeZewnetrzne);
    if (FFunkcjeZewnetrzne.isEmpty())
        return;
    FFormaWywolujaca = AForm;
    dmPacjenci()->OZ_PoUtworzeniuPacjenta = [this](KvnDataSet&) { OZ_PoUtworzeniuPacjenta(); };
    dmPacjenci()->OZ_PrzedZapisemPacjenta = [this](KvnDataSet&) { OZ_PrzedZapisemPacjenta(); };
}

void TobjDaneWizyty::OdlaczZewnetrzneOprogramowanie() {
    if (FFunkcjeZewnetrzne.isEmpty())
        return;
    ExtFormUnInstall(FIdentZewnetrzny, FFormaWywolujaca.data(), true);
    dmPacjenci()->OZ_PoUtworzeniuPacjenta = nullptr;
    dmPacjenci()->OZ_PrzedZapisemPacjenta = nullptr;
    FIdentZewnetrzny.clear();
    FFunkcjeZewnetrzne.clear();
    FFormaWywolujaca = nullptr;
}

bool TobjDaneWizyty::WywolanieZewnetrzne(const QString& AName, const QVariantList& AParams) {
    if (AName == u"POLEDANYCH" && AParams.size() >= 3)
        WL_PoleDanych_Zapisz(AParams.at(0).toString(), AParams.at(1).toString(), AParams.at(2).toString());
    return false;
}

QVariant TobjDaneWizyty::PobranieDanychZewnetrzne(const QString& AName, const QVariantList& AParams) {
    if (AName == u"POLEDANYCH")
        return AParams.size() < 2 ? QVariant()
                                  : WL_PoleDanych_Pobierz(AParams.at(0).toString(), AParams.at(1).toString());
    if (AName == u"ZAKLAD")
        return Zaklad();
    return {};
}

bool TobjDaneWizyty::ZdarzenieZewnetrzne(const QString& AName) {
    if (FFunkcjeZewnetrzne.isEmpty() || !FFunkcjeZewnetrzne.contains(AName))
        return false;
    ExtFormEvent(FIdentZewnetrzny, AName, FFormaWywolujaca.data(), {});
    return true;
}

TdmRecepty* TobjDaneWizyty::dmRecepty() const {
    return GetKvnObject<TdmRecepty>(QStringLiteral("dmRecepty"));
}

TdmZwolnienia* TobjDaneWizyty::dmZwolnienia() const {
    return TdmZwolnienia::ZarejestrowanyW(*this);
}

void TobjDaneWizyty::LekarzDoModulow(int ALekarz) {
    if (TdmZwolnienia* zwolnienia = dmZwolnienia())
        zwolnienia->Lekarz = ALekarz;
    if (TdmRecepty* recepty = dmRecepty())
        recepty->FLekarz = ALekarz;
}

void TobjDaneWizyty::ZlecenieZKontekstu(const KvnDataSet& AUbezpieczenie, KvnDataSet& AZlec, int AZaklad,
                                        int AOsoba, const QDateTime& AData, const QString& AChoroba) {
    AZlec.DisableControls();
    auto wlacz = qScopeGuard([&AZlec] { AZlec.EnableControls(); });
    const auto pole = [&AZlec](const char* nazwa) -> KvnField& {
        return AZlec.FieldByName(QString::fromLatin1(nazwa));
    };
    for (const char* nazwa : {"DOK_UBEZP_TYP_INSTYTUCJI", "DOK_UBEZP_ODDZIAL_NFZ"})
        pole(nazwa).SetAsVariant(AUbezpieczenie.FieldByName(QString::fromLatin1(nazwa)).AsVariant());
    pole("PODSTAWA").SetAsString(QStringLiteral("S"));
    pole("SKR_FIRMA")
        .SetAsInteger(PodmiotVariables(0).ReadAsInteger(QStringLiteral("firma"), QStringLiteral("klucz"), 0));
    pole("SKR_ZAKLAD").SetAsInteger(AZaklad);
    if (AOsoba > 0)
        pole("SKR_OSOBA").SetAsInteger(AOsoba);
    pole("SKR_DATA").SetAsDateTime(QDateTime(AData.date(), QTime(0, 0)));
    if (!AChoroba.isEmpty())
        pole("CHOROBA").SetAsString(AChoroba);
}

void TobjDaneWizyty::OZ_PoUtworzeniuPacjenta() {
    ZdarzenieZewnetrzne(QStringLiteral("POUTWORZENIUPACJENTA"));
}

void TobjDaneWizyty::OZ_PrzedZapisemPacjenta() {
    ZdarzenieZewnetrzne(QStringLiteral("PRZEDZAPISEMPACJENTA"));
}
