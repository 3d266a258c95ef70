#include "hospital/stay/oSzpitala.h"
#include "hospital/stay/SzpitalZapytania.h"

#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncDates.h"
#include "helpers/medfunc/MedFuncCodes.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmNumeryKsiag.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"

#include <QScopeGuard>

using hospital::Policz;

namespace {

QDateTime Teraz() {
    return KvnClock::Instance().Now();
}

QString GrupaUzytkownika() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserGroup.trimmed() : QString();
}

int Uzytkownik() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->UserKey : 0;
}

// The book year must be the year of the admission moved back by the hospital-day boundary; a
// newborn's main-book row carries its mother's year.
void SprawdzRokKsiegi(int ARok, const QDateTime& APrzyjecie, const QDateTime& AWypis, bool ANoworodek) {
    if (!ANoworodek && APrzyjecie.isValid() && TdmRuchSzpitalny::RokKsiegi(APrzyjecie) != ARok)
        throw EKvnError(QStringLiteral("Niezgodność daty przyjęcia z rokiem księgi"));
    if (AWypis.isValid() && APrzyjecie.isValid() && AWypis < APrzyjecie)
        throw EKvnError(QStringLiteral("Data wypisu wcześniejsza od daty przyjęcia"));
}

} // namespace

TobjSzpitala::TobjSzpitala() {
    SetRodzajObiektu(QStringLiteral("S"));
    dmPacjenci()->Pacjenci()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("DODSTAN"),
                                                                     QStringLiteral("SZPITAL"), true);
    FdmRuchSzpitalny = std::make_unique<TdmRuchSzpitalny>();
    SetKvnObject(QStringLiteral("dmRuchSzpitalny"), FdmRuchSzpitalny.get());
    FdmRuchSzpitalny->FobjDaneWizyty = this;
    FdmRuchSzpitalny->FPacjenci = dmPacjenci()->Pacjenci();
    SetKvnObject(QStringLiteral("DaneUbezpieczenia"), dmPobyty()->Pobyty());
    FdmRuchPrzychodni = std::make_unique<TdmRuchPrzychodni>();
    FdmRuchPrzychodni->objDaneWizyty = this;
    FdmRuchPrzychodni->Pacjenci = dmPacjenci()->Pacjenci();
    SetKvnObject(QStringLiteral("dmRuchPrzychodni"), FdmRuchPrzychodni.get());
    FdmSwiadczeniaPacjenta = std::make_unique<TdmSwiadczeniaPacjenta>();
    FdmSwiadczeniaPacjenta->objDaneWizyty = this;
    FdmSwiadczeniaPacjenta->Pacjenci = dmPacjenci()->Pacjenci();
    SetKvnObject(QStringLiteral("dmSwiadczeniaPacjenta"), FdmSwiadczeniaPacjenta.get());
    const std::pair<const char*, QObject*> dokumenty[] = {
        {"PlikDoWorda_P", dmPacjenci()->Pacjenci()},
        {"PlikDoWorda_B", dmPobyty()->Pobyty()},
        {"PlikDoWorda_Y", dmPobyty()->PobytyMemo()},
        {"PlikDoWorda_S", FdmRuchSzpitalny->DaneRuchuSzpitalnego()},
        {"PlikDoWorda_N", FdmRuchSzpitalny->NumeryRuchuSzpitalnego()},
        {"PlikDoWorda_O", FdmRuchSzpitalny->RuchOddzialowy()},
        {"PlikDoWorda_X", FdmRuchSzpitalny->RuchOddzialowyMemo()},
        {"PlikDoWorda_Z", dmZlecenia()->Zlecenia()},
        {"PlikDoWorda_H", dmHistoria()->Historia()},
        {"PlikDoWorda_J", dmZaklady()->Zaklady()},
    };
    for (const auto& [nazwa, obiekt] : dokumenty)
        SetKvnObject(QString::fromLatin1(nazwa), obiekt);
}

TobjSzpitala::~TobjSzpitala() {
    OdlaczZewnetrzneOprogramowanie();
    // The modules' datasets refer to this object: they go first.
    FdmRuchSzpitalny.reset();
    FdmSwiadczeniaPacjenta.reset();
    FdmRuchPrzychodni.reset();
}

// --- Context ---------------------------------------------------------------------------------

QDateTime TobjSzpitala::DataPobytu() const {
    if (FDataPobytu.isValid())
        return FDataPobytu;
    const QString stan = State().trimmed().toUpper();
    const TKvnOpenDataField* przyjecie = FindField(QStringLiteral("DataPrzyjecia"));
    const QDateTime d = przyjecie ? przyjecie->AsDateTime() : QDateTime();
    if (stan == u"STATYSTYKASZPITALA")
        return d;
    if (stan != u"WROTNIA" || !d.isValid())
        return {};
    const QDateTime n = TdmDataBase::GlobalRequired().ServerTime();
    if (n.date() == d.date())
        return n;
    if (n.date() < d.date() && n.secsTo(d) / 60 < 4)
        return d;
    const double doba = TdmRuchSzpitalny::DobaSzpitalna();
    return QDateTime(d.date(), QTime(0, 0)).addMSecs(qint64(doba * 86400000.0));
}

void TobjSzpitala::DaneIzbyDoModulow() {
    const KvnDataSet* pobyt = dmPobyty()->Pobyty();
    LekarzDoModulow(GrupaUzytkownika() == u"L" ? Uzytkownik()
                    : MaWiersz(pobyt)          ? Liczba(*pobyt, "ZGL_OSOBA")
                                               : 0);
}

void TobjSzpitala::DaneOddzialuDoModulow() {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    if (!MaWiersz(&ruch))
        return;
    FLekarzOddzialu = GrupaUzytkownika() != u"L" ? Liczba(ruch, "LEKARZ") : Uzytkownik();
    LekarzDoModulow(FLekarzOddzialu);
    const QDateTime prz = Data(ruch, "PRZ_DATA");
    FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(prz);
    FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(prz);
    const QDateTime wyp = Data(ruch, "WYP_DATA");
    FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(wyp.isValid() ? wyp : Teraz());
}

int TobjSzpitala::DomyslnyLekarz(const QString& ATypy) const {
    const QString grupa = GrupaUzytkownika();
    if (!grupa.isEmpty() && ATypy.contains(grupa))
        return Uzytkownik();
    const KvnDataSet* ruch = FdmRuchSzpitalny->RuchOddzialowy();
    const int lekarz = MaWiersz(ruch) ? Liczba(*ruch, "LEKARZ") : 0;
    return lekarz >= 1 ? lekarz : FLekarzOddzialu;
}

QDateTime TobjSzpitala::DomyslnaDataZlecenia() {
    if (State().trimmed().toUpper() != u"ODDZIAL")
        return TobjDaneWizyty::DomyslnaDataZlecenia();
    const KvnDataSet* dane = FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    const QDateTime dzis = QDateTime(Teraz().date(), QTime(0, 0));
    const QDateTime wyp = MaWiersz(dane) ? Data(*dane, "WYP_DATA") : QDateTime();
    return wyp.isValid() && wyp <= dzis ? wyp : dzis;
}

bool TobjSzpitala::PobytZakonczony() {
    const KvnDataSet* dane = FdmRuchSzpitalny->DaneRuchuSzpitalnego();
    return MaWiersz(dane) && Tekst(*dane, "STAN") == u"Z";
}

bool TobjSzpitala::EdycjaWrotnii() {
    const KvnDataSet* pobyty = dmPobyty()->Pobyty();
    if ((MaWiersz(pobyty) && Edytowany(*dmPacjenci()->Pacjenci())) || Edytowany(*pobyty) ||
        Edytowany(*dmZlecenia()->Zlecenia()))
        return true;
    return dmBadanie && Edytowany(*dmBadanie->Historia());
}

bool TobjSzpitala::EdycjaOddzialu() {
    const TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    if (MaWiersz(r.RuchOddzialowy()) && Edytowany(*dmPacjenci()->Pacjenci()))
        return true;
    for (const KvnDataSet* d : {static_cast<const KvnDataSet*>(dmPobyty()->Pobyty()),
                                static_cast<const KvnDataSet*>(r.RuchOddzialowy()),
                                static_cast<const KvnDataSet*>(r.NumeryRuchuSzpitalnego()),
                                static_cast<const KvnDataSet*>(r.DaneRuchuSzpitalnego()),
                                static_cast<const KvnDataSet*>(dmZlecenia()->Zlecenia())})
        if (Edytowany(*d))
            return true;
    return dmBadanie && Edytowany(*dmBadanie->Historia());
}

// Writes only the error list and the time of the test into the row, by its key and only while
// nobody has changed the row since it was read: a row changed elsewhere keeps its own list
// until the next test, and the opening or closing of the stay never fails on it.
void TobjSzpitala::ZapiszBledyNFZ(TKvnClientDataSet& d, const QString& ATabela, const QString& AWarunek,
                                  const QVariantList& AKlucz, const QString& ABledy) {
    const QDateTime zmieniano = Data(d, "ZMIENIANO");
    QVariantList params{ABledy.left(100), Teraz().addMSecs(5000)};
    params << AKlucz;
    QString warunek = QStringLiteral("WHERE ") + AWarunek;
    if (zmieniano.isValid()) {
        warunek += QStringLiteral(" AND ZMIENIANO = :zmieniano");
        params << zmieniano;
    } else {
        warunek += QStringLiteral(" AND ZMIENIANO IS NULL");
    }
    // The list itself may have been written by another workstation's test.
    const QString stare = Tekst(d, "BLEDY_NFZ");
    if (stare.isEmpty()) {
        warunek += QStringLiteral(" AND COALESCE(TRIM(BLEDY_NFZ), '') = ''");
    } else {
        warunek += QStringLiteral(" AND TRIM(BLEDY_NFZ) = :stare");
        params << stare;
    }
    try {
        WTransakcji(nullptr, [&] {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto query = db.NewQuery();
            db.QuickExecSQL(
                *query,
                {QStringLiteral("UPDATE %1 SET BLEDY_NFZ = :bledy, SPRAWDZONO_NFZ = :kiedy").arg(ATabela),
                 warunek},
                params);
        });
        d.Refresh();
    } catch (const std::exception&) {
        // A busy row is tested again next time.
    }
}

void TobjSzpitala::PobierzBledyNFZ() {
    BledyDlaNFZ_pacjent.clear();
    OpisBledowDlaNFZ_pacjent.clear();
    BledyDlaNFZ_wizyta.clear();
    OpisBledowDlaNFZ_wizyta.clear();
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    if (!MaWiersz(r.DaneRuchuSzpitalnego()))
        return;
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (MaWiersz(&pacjenci)) {
        TestyNFZPacjenta(pacjenci, BledyDlaNFZ_pacjent);
        OpisBledowDlaNFZ_pacjent =
            OpisyBledowNFZ(BledyDlaNFZ_pacjent, QStringLiteral("SZ"), QStringLiteral("\n"));
    }
    if (MaWiersz(&pacjenci) && MaWiersz(dmPobyty()->Pobyty()) && r.RuchOddzialowy()->Active()) {
        TestyNFZPobytu(pacjenci, *dmPobyty()->Pobyty(), *r.RuchOddzialowy(), BledyDlaNFZ_wizyta,
                       *r.DaneRuchuSzpitalnego());
        if (MaWiersz(dmZaklady()->Zaklady()) && dmZaklady()->ZakladyMemo()->Active() &&
            dmZaklady()->ZakladyMemo()->FindField(QStringLiteral("TestowanieICD9DoNFZ")) &&
            dmZaklady()->ZakladyMemo()->FieldByName(QStringLiteral("TestowanieICD9DoNFZ")).AsBoolean())
            BledyDlaNFZ_wizyta = PominBledyNFZ(BledyDlaNFZ_wizyta, QStringLiteral("5006"));
        OpisBledowDlaNFZ_wizyta =
            OpisyBledowNFZ(BledyDlaNFZ_wizyta, QStringLiteral("SZ"), QStringLiteral("\n"));
    }
    if (EdycjaOddzialu() || r.FObslugaBledowDlaNFZ)
        return;
    r.FObslugaBledowDlaNFZ = true;
    auto koniec = qScopeGuard([&r] { r.FObslugaBledowDlaNFZ = false; });
    TKvnClientDataSet& ruch = *r.RuchOddzialowy();
    if (MaWiersz(&ruch) && Tekst(ruch, "BLEDY_NFZ") != BledyDlaNFZ_wizyta)
        ZapiszBledyNFZ(ruch, QStringLiteral("RuchOddzialowy"),
                       QStringLiteral("pobyt = :pob AND wizyta = :wiz"),
                       {Liczba(ruch, "POBYT"), Liczba(ruch, "WIZYTA")}, BledyDlaNFZ_wizyta);
    TKvnClientDataSet& dane = *r.DaneRuchuSzpitalnego();
    if (MaWiersz(&dane) && Tekst(dane, "BLEDY_NFZ") != BledyDlaNFZ_wizyta)
        ZapiszBledyNFZ(dane, QStringLiteral("DaneRuchuSzpitalnego"), QStringLiteral("klucz = :klucz"),
                       {Liczba(dane, "KLUCZ")}, BledyDlaNFZ_wizyta);
}

// --- Opening and closing ---------------------------------------------------------------------

void TobjSzpitala::Otworz(TKvnClientDataSet& d, const QStringList& sql, const QVariantList& params) {
    d.Close();
    d.QuickExecSQL(sql, params);
}

void TobjSzpitala::OtworzKsiegi() {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    const int klucz = MaWiersz(r.DaneRuchuSzpitalnego()) ? Liczba(*r.DaneRuchuSzpitalnego(), "KLUCZ") : 0;
    Otworz(*r.NumeryRuchuSzpitalnego(),
           {QStringLiteral("SELECT N.* FROM NumeryRuchuSzpitalnego N"),
            QStringLiteral("WHERE N.KluczDanych = :Klucz AND N.Rok = (SELECT MAX(N1.Rok) FROM "
                           "NumeryRuchuSzpitalnego N1 WHERE N1.KluczDanych = :klucz1)")},
           {klucz, klucz});
}

void TobjSzpitala::OtwarciePobytuOddzialu(int APacjent, int APobyt, bool ARiririvozedu, int AWizyta,
                                          int AZaklad) {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    // 1. The patient, the stay and the visit.
    ZamknijWszystko();
    dmPacjenci()->SetKluczPacjenta(APacjent);
    SetPacjent(APacjent);
    dmPobyty()->SetKluczPobytu(APobyt);
    SetPobyt(APobyt);
    SetWizyta(AWizyta);
    // 2. The hospital movement, its book numbers of the latest year and the ward movement.
    Otworz(*r.DaneRuchuSzpitalnego(),
           {QStringLiteral("SELECT * FROM DaneRuchuSzpitalnego WHERE pobyt = :pob")}, {APobyt});
    OtworzKsiegi();
    Otworz(*r.RuchOddzialowy(),
           {QStringLiteral(
               "SELECT * FROM RuchOddzialowy WHERE pobyt = :pob AND zaklad = :zak AND wizyta = :wiz")},
           {APobyt, AZaklad, AWizyta});
    // 3. The periods the windows show.
    const KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    const KvnDataSet& ruch = *r.RuchOddzialowy();
    const auto okres = [this](const char* nazwa, const KvnDataSet& d, const char* pole) {
        FieldByName(QString::fromLatin1(nazwa))->SetAsDateTime(MaWiersz(&d) ? Data(d, pole) : QDateTime());
    };
    okres("WSzpitaluOd", dane, "PRZ_DATA");
    okres("WSzpitaluDo", dane, "WYP_DATA");
    okres("NaOddzialeOd", ruch, "PRZ_DATA");
    okres("NaOddzialeDo", ruch, "WYP_DATA");
    // 4. The stay's medical record.
    dmHistoria()->HistoriaOtworz(*this);
    if (dmHistoria()->Historia()->Active())
        dmHistoria()->Historia()->Last();
    // 5. The ward examination, made when the visit has none.
    if (dmBadanie) {
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        const auto klucz = db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "SELECT klucz FROM Historia WHERE procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND"),
             QStringLiteral("  pacjent = :pac AND pobyt = :pob AND wizyta = :wiz AND zaklad = :zak")},
            {APacjent, APobyt, AWizyta, AZaklad}, QStringLiteral("KLUCZ"));
        const int badanie = klucz && !klucz->IsNull() ? klucz->AsInteger() : 0;
        if (badanie < 1)
            NoweBadanieOddzialu(APacjent, APobyt, AWizyta, AZaklad);
        else
            dmBadanie->HistoriaOtworz(badanie);
    }
    // 6. Nursing or observations.
    if (ARiririvozedu) {
        if (dmRiririvozedu) {
            dmRiririvozedu->PielegniarkeOtworz(*this);
            if (dmRiririvozedu->Historia()->Active())
                dmRiririvozedu->Historia()->Last();
        }
    } else {
        if (dmObserwacje) {
            dmObserwacje->ObserwacjeOtworz(*this);
            if (dmObserwacje->Historia()->Active())
                dmObserwacje->Historia()->Last();
        }
        DaneOddzialuDoModulow();
    }
    // 7. The orders of the context.
    const KvnDataSet& pobyt = *dmPobyty()->Pobyty();
    dmZlecenia()->ZleceniaOtworz(*this, false, MaWiersz(&pobyt) ? Tekst(pobyt, "SKR_ROOT") : QString(),
                                 MaWiersz(&pobyt) ? Tekst(pobyt, "SKR_EXTENSION") : QString());
    // 8. The extension's event and 9. the statuses of the stay.
    OZ_PobraniePobytu();
    PobierzStatusyPobytu(APacjent, APobyt, AWizyta, true);
}

void TobjSzpitala::OtwarciePobytuStatystyki(int APacjent, int APobyt) {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    ZamknijWszystko();
    dmPacjenci()->SetKluczPacjenta(APacjent);
    SetPacjent(APacjent);
    SetWizyta(0);
    dmPobyty()->SetKluczPobytu(APobyt);
    SetPobyt(APobyt);
    Otworz(*r.DaneRuchuSzpitalnego(),
           {QStringLiteral("SELECT * FROM DaneRuchuSzpitalnego WHERE pobyt = :pob")}, {APobyt});
    OtworzKsiegi();
    Otworz(*r.RuchOddzialowy(),
           {QStringLiteral("SELECT * FROM RuchOddzialowy WHERE pobyt = :pob ORDER BY wizyta")}, {APobyt});
}

void TobjSzpitala::ZamknijPobyt() {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    // 1. Pending book numbers and hospital movement are saved.
    r.NumeryRuchuSzpitalnegoZapisz();
    r.NumeryRuchuSzpitalnegoWyczysc();
    r.DaneRuchuSzpitalnegoZapisz();
    r.DaneRuchuSzpitalnegoWyczysc();
    // 2. The ward movement, with the stay's current NFZ errors when they changed.
    TKvnClientDataSet& ruch = *r.RuchOddzialowy();
    if (Edytowany(ruch)) {
        r.RuchOddzialowyZapisz();
    } else if (MaWiersz(&ruch) && Tekst(ruch, "BLEDY_NFZ") != BledyDlaNFZ_wizyta) {
        r.FObslugaBledowDlaNFZ = true;
        auto koniec = qScopeGuard([&r] { r.FObslugaBledowDlaNFZ = false; });
        ZapiszBledyNFZ(ruch, QStringLiteral("RuchOddzialowy"),
                       QStringLiteral("pobyt = :pob AND wizyta = :wiz"),
                       {Liczba(ruch, "POBYT"), Liczba(ruch, "WIZYTA")}, BledyDlaNFZ_wizyta);
    }
    r.RuchOddzialowyWyczysc();
    r.PrzepustkiOddzialuWyczysc();
    // 3. The stay and what hangs on it.
    dmPobyty()->PobytyWyczysc();
    dmPobyty()->WykazPobytowWyczysc();
    UstawPacjentaPobytWizyte(Pacjent(), 0, 0);
    dmHistoria()->HistoriaWyczysc();
    if (dmHistoria()->WykazHistorii()->Active())
        dmHistoria()->WykazHistorii()->Close();
    dmZlecenia()->ZleceniaWyczysc();
    if (dmZlecenia()->WykazZlecen()->Active())
        dmZlecenia()->WykazZlecen()->Close();
    for (TdmHistoria* h : {dmBadanie, dmObserwacje.get(), dmRiririvozedu.get()})
        if (h)
            h->HistoriaWyczysc();
    if (dmZlecenieBiezace())
        dmZlecenieBiezace()->ZleceniaWyczysc();
    // 4. The statuses, and the windows are told.
    WyczyscStatusyPobytu();
    Powiadom();
}

void TobjSzpitala::ZamknijWszystko() {
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (pacjenci.Active())
        pacjenci.Close();
    SetPacjent(0);
    ZamknijPobyt();
}

// --- Saving the hospital movement ------------------------------------------------------------

void TobjSzpitala::NowyZapisSzpitalny(int Pac, int Pob, int ANoworodek, int AZaklad) {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TKvnClientDataSet& dane = *r.DaneRuchuSzpitalnego();
    TKvnClientDataSet& numery = *r.NumeryRuchuSzpitalnego();
    const KvnDataSet& pobyt = *dmPobyty()->Pobyty();
    const int klucz = TdmDataBase::GlobalRequired().FetchKey(QStringLiteral("DAJ_RUCHSZPITALNY"));
    if (!dane.Active())
        Otworz(dane, {QStringLiteral("SELECT * FROM DaneRuchuSzpitalnego WHERE klucz = -1")}, {});
    if (!numery.Active())
        Otworz(numery, {QStringLiteral("SELECT * FROM NumeryRuchuSzpitalnego WHERE kluczdanych = -1")}, {});
    dane.Append();
    PoleZbioru(dane, "KLUCZ").SetAsInteger(klucz);
    PoleZbioru(dane, "PACJENT").SetAsInteger(Pac);
    PoleZbioru(dane, "POBYT").SetAsInteger(Pob);
    const QDateTime przyjecie = Data(pobyt, "ZGL_DATA");
    if (przyjecie.isValid())
        PoleZbioru(dane, "PRZ_DATA").SetAsDateTime(przyjecie);
    PoleZbioru(dane, "PRZ_TRYB").SetAsString(ANoworodek < 1 ? QStringLiteral("I") : QStringLiteral("U"));
    if (const int osoba = Liczba(pobyt, "ZGL_OSOBA"); osoba > 0)
        PoleZbioru(dane, "PRZ_OSOBA").SetAsInteger(osoba);
    if (const KvnField* poprz = pobyt.FindField(QStringLiteral("PoprzPobyt"));
        poprz && poprz->AsInteger() > 0) {
        PoleZbioru(dane, "POPRZPOBYT").SetAsInteger(poprz->AsInteger());
        if (const KvnField* wyp = pobyt.FindField(QStringLiteral("PoprzWyp_data")); wyp && !wyp->IsNull())
            PoleZbioru(dane, "POPRZWYP_DATA").SetAsDateTime(wyp->AsDateTime());
    }
    int zaklad = AZaklad;
    if (zaklad < 0) {
        const KvnDataSet* zaklady = dmZaklady()->Zaklady();
        const bool wlasnaKsiega = MaWiersz(zaklady) && Liczba(*zaklady, "NUMERKSIEGI") >= 1;
        const TKvnOpenDataField* wrotnia = FindField(QStringLiteral("Wrotnia"));
        zaklad = wlasnaKsiega && wrotnia ? wrotnia->AsInteger() : 0;
    }
    numery.Append();
    PoleZbioru(numery, "KLUCZDANYCH").SetAsInteger(klucz);
    PoleZbioru(numery, "ZAKLAD").SetAsInteger(zaklad);
    PoleZbioru(numery, "ROK")
        .SetAsInteger(przyjecie.isValid() ? TdmRuchSzpitalny::RokKsiegi(przyjecie) : Teraz().date().year());
    PoleZbioru(numery, "NOWORODEK").SetAsInteger(ANoworodek);
}

void TobjSzpitala::UzgodnijDateZgonu() {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (!MaWiersz(&pacjenci))
        return;
    KvnDataSet& ruch = *r.RuchOddzialowy();
    const QString tryb = Tekst(dane, "WYP_TRYB");
    const QDateTime wypis = Data(dane, "WYP_DATA");
    const QDate dzien = wypis.isValid() ? wypis.date() : QDate();
    const QDateTime zgon = Data(pacjenci, "DATAZGONU");
    const auto termin = [&](const QString& wartosc) {
        TKvnMemoRecordDataSet& memo = *r.RuchOddzialowyMemo();
        if (!MaWiersz(&ruch) || !memo.Active() ||
            memo.FieldByName(QStringLiteral("TerminZgonu")).AsString().trimmed() == wartosc)
            return;
        DoEdycji(ruch);
        memo.FieldByName(QStringLiteral("TerminZgonu")).SetAsString(wartosc);
    };
    if (tryb == u"9") {
        // The discharge may have set the moment of death already: the stored value is the day.
        if (!zgon.isValid() || zgon != QDateTime(dzien, QTime(0, 0))) {
            DoEdycji(pacjenci);
            PoleZbioru(pacjenci, "DATAZGONU").SetAsDateTime(QDateTime(dzien, QTime(0, 0)));
        }
        const QDateTime przyjecie = Data(dane, "PRZ_DATA");
        termin(przyjecie.isValid() && przyjecie.msecsTo(wypis) >= 86400000LL ? QStringLiteral("2")
                                                                             : QStringLiteral("1"));
        return;
    }
    // The date of death belongs to this stay only when this edit took the death away from it or
    // the stored date is this stay's discharge day; an earlier stay of a patient who later died
    // keeps the date.
    if (!zgon.isValid() || (r.FTrybWypisu != u"9" && zgon.date() != dzien))
        return;
    DoEdycji(pacjenci);
    PoleZbioru(pacjenci, "DATAZGONU").Clear();
    termin(QString());
}

void TobjSzpitala::UzgodnieniaRuchuSzpitalnego() {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    KvnDataSet& numery = *r.NumeryRuchuSzpitalnego();
    KvnDataSet& ruch = *r.RuchOddzialowy();
    const bool jestDane = MaWiersz(&dane);
    const bool jestRuch = MaWiersz(&ruch);
    // 1. The ward takes the hospital discharge mode unless it was a transfer.
    if (jestDane && jestRuch) {
        const QString trybRuchu = Tekst(ruch, "WYP_TRYB");
        const QString trybSzpitala = Tekst(dane, "WYP_TRYB");
        if (trybRuchu != u"O" && trybRuchu != trybSzpitala) {
            DoEdycji(ruch);
            PoleZbioru(ruch, "WYP_TRYB").SetAsString(trybSzpitala);
        }
    }
    // 2. Book years and dates.
    if (Edytowany(numery) && jestDane)
        SprawdzRokKsiegi(Liczba(numery, "ROK"), Data(dane, "PRZ_DATA"), Data(dane, "WYP_DATA"),
                         Liczba(numery, "NOWORODEK") > 0);
    // An edited ward row keeps the book year it was written in: an admission moved into another
    // book year is refused.
    if (Edytowany(ruch))
        SprawdzRokKsiegi(Liczba(ruch, "ROK"), Data(ruch, "PRZ_DATA"), Data(ruch, "WYP_DATA"), false);
    // 3. and 4. The death data and the statistics of an edited movement.
    if (dane.State() == KvnDataSetState::Edit) {
        SprawdzRozpoznania(dane);
        UzgodnijDateZgonu();
    }
    if (ruch.State() == KvnDataSetState::Edit) {
        SprawdzRozpoznania(ruch);
        DoStatystykiSzpitalnej(false);
    }
    if (!jestDane || !jestRuch)
        return;
    // 5. A hospital discharge at the ward discharge's moment gives its mode to the ward.
    if (Tekst(dane, "STAN") == u"Z" && Tekst(dane, "WYP_TRYB") != Tekst(ruch, "WYP_TRYB") &&
        Data(ruch, "WYP_DATA").isValid() && Data(ruch, "WYP_DATA") == Data(dane, "WYP_DATA")) {
        DoEdycji(ruch);
        PoleZbioru(ruch, "WYP_TRYB").SetAsString(Tekst(dane, "WYP_TRYB"));
    }
    // 6. A first ward admission on another day moves the hospital admission.
    const QDateTime przRuchu = Data(ruch, "PRZ_DATA");
    if (Tekst(ruch, "PRZ_TRYB") == u"I" && przRuchu.isValid() &&
        przRuchu.date() != Data(dane, "PRZ_DATA").date()) {
        DoEdycji(dane);
        PoleZbioru(dane, "PRZ_DATA").SetAsDateTime(przRuchu);
    }
    // 7. A ward discharge in the hospital's mode on another day moves the hospital discharge.
    const QDateTime wypRuchu = Data(ruch, "WYP_DATA");
    const QString trybRuchu = Tekst(ruch, "WYP_TRYB");
    if (!trybRuchu.isEmpty() && trybRuchu == Tekst(dane, "WYP_TRYB") && wypRuchu.isValid() &&
        wypRuchu.date() != Data(dane, "WYP_DATA").date()) {
        DoEdycji(dane);
        PoleZbioru(dane, "WYP_DATA").SetAsDateTime(wypRuchu);
    }
}

void TobjSzpitala::DoStatystykiSzpitalnej(bool AZawsze) {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    KvnDataSet& ruch = *r.RuchOddzialowy();
    if (!MaWiersz(&dane) || !MaWiersz(&ruch))
        return;
    const QDateTime wypSzpitala = Data(dane, "WYP_DATA");
    const QString tryb = Tekst(ruch, "WYP_TRYB");
    const bool kopiuj = (wypSzpitala.isValid() && Data(ruch, "WYP_DATA") == wypSzpitala) || AZawsze ||
                        (!tryb.isEmpty() && tryb != u"O");
    if (!kopiuj)
        return;
    DoEdycji(dane);
    for (const char* pole : {"CHOROBAZAS1", "CHOROBAZAS2", "CHOROBAZAS3", "CHOROBAWSP1", "CHOROBAWSP2",
                             "CHOROBAWSP3", "PROCEDURY1", "PROCEDURY2", "PROCEDURY3", "PROCEDURY4",
                             "PROCEDURY5", "PRZZGONU1", "PRZZGONU2", "PRZZGONU3", "PRZZGONUSEK"})
        PoleZbioru(dane, pole).SetAsVariant(PoleZbioru(ruch, pole).AsVariant());
}

void TobjSzpitala::ZapiszRuchSzpitalny() {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    TKvnClientDataSet& numery = *r.NumeryRuchuSzpitalnego();
    TKvnClientDataSet& ruch = *r.RuchOddzialowy();
    // 1. and 2.
    UzgodnieniaRuchuSzpitalnego();
    OZ_PrzedZapisemPobytu();
    // 3. The main-book number: a typed one must be free, an empty one is drawn.
    if (Edytowany(numery)) {
        const int numer = Liczba(numery, "NUMER");
        if (numer > 0 && numer != r.FNrSzpitalny) {
            if (Policz(
                    {QStringLiteral("SELECT Count(*) FROM NumeryRuchuSzpitalnego"),
                     QStringLiteral("WHERE kluczDanych <> :k AND rok = :r AND zaklad = :z AND numer = :n AND "
                                    "noworodek = :w")},
                    {Liczba(numery, "KLUCZDANYCH"), Liczba(numery, "ROK"), Liczba(numery, "ZAKLAD"), numer,
                     Liczba(numery, "NOWORODEK")}) > 0)
                throw EKvnError(QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
            // A typed number goes through the book's counter too: the database keeps no number
            // above it.
            dmNumeryKsiag()->NowyNumer(Liczba(numery, "ROK"), Liczba(numery, "ZAKLAD"), QStringLiteral("S"),
                                       numer, &numery);
        } else if (numer <= 0) {
            PoleZbioru(numery, "NUMER")
                .SetAsInteger(dmNumeryKsiag()->NowyNumer(Liczba(numery, "ROK"), Liczba(numery, "ZAKLAD"),
                                                         QStringLiteral("S"), 0, &numery));
        }
    }
    // 4. The ward visit number counts the ward stays of the hospital stay.
    if (ruch.State() == KvnDataSetState::Insert)
        PoleZbioru(ruch, "WIZYTA")
            .SetAsInteger(Policz({QStringLiteral("SELECT MAX(wizyta) FROM RuchOddzialowy WHERE pobyt = :p")},
                                 {Liczba(ruch, "POBYT")}) +
                          1);
    // 5. The ward-book number.
    if (Edytowany(ruch)) {
        const int numer = Liczba(ruch, "NUMER");
        if (numer > 0 && numer != r.FNrOddzialowy) {
            if (Policz({QStringLiteral("SELECT Count(*) FROM RuchOddzialowy"),
                        QStringLiteral("WHERE (pobyt <> :p OR wizyta <> :v) AND rok = :r AND zaklad = :z AND "
                                       "numer = :n")},
                       {Liczba(ruch, "POBYT"), Liczba(ruch, "WIZYTA"), Liczba(ruch, "ROK"),
                        Liczba(ruch, "ZAKLAD"), numer}) > 0)
                throw EKvnError(QStringLiteral("Istnieje pozycja księgi o podanym numerze"));
            dmNumeryKsiag()->NowyNumer(Liczba(ruch, "ROK"), Liczba(ruch, "ZAKLAD"), QStringLiteral("S"),
                                       numer, &ruch);
        } else if (numer <= 0) {
            PoleZbioru(ruch, "NUMER")
                .SetAsInteger(dmNumeryKsiag()->NowyNumer(Liczba(ruch, "ROK"), Liczba(ruch, "ZAKLAD"),
                                                         QStringLiteral("S"), 0, &ruch));
        }
        if (PoleZbioru(ruch, "POWROT").IsNull())
            PoleZbioru(ruch, "POWROT").SetAsInteger(0);
    }
    // 6. The stay, the patient row left in edit by the death data, the movement, the numbers and
    // the ward movement.
    dmPobyty()->PobytyZapisz();
    if (Edytowany(*dmPacjenci()->Pacjenci()))
        dmPacjenci()->PacjenciZapisz();
    r.DaneRuchuSzpitalnegoZapisz();
    r.NumeryRuchuSzpitalnegoZapisz();
    r.RuchOddzialowyZapisz();
    // 7. The examination follows the ward admission.
    if (dmBadanie && MaWiersz(dmBadanie->Historia())) {
        KvnDataSet& badanie = *dmBadanie->Historia();
        const QDateTime prz = MaWiersz(&ruch) ? Data(ruch, "PRZ_DATA") : QDateTime();
        if (prz.isValid() && Data(badanie, "DATA") != prz) {
            DoEdycji(badanie);
            PoleZbioru(badanie, "DATA").SetAsDateTime(prz);
        }
        dmBadanie->HistoriaZapisz();
    }
}

void TobjSzpitala::AnulujRuchSzpitalny() {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    r.RuchOddzialowyAnuluj(false);
    r.DaneRuchuSzpitalnegoAnuluj(false);
    r.NumeryRuchuSzpitalnegoAnuluj(false);
    if (dmBadanie)
        dmBadanie->HistoriaAnuluj();
    // The date of death set with a discharge goes with the cancelled edit.
    if (Edytowany(*dmPacjenci()->Pacjenci()))
        dmPacjenci()->Pacjenci()->Cancel();
    dmPobyty()->PobytyAnuluj();
}

// --- Ward records ----------------------------------------------------------------------------

void TobjSzpitala::NoweBadanieOddzialu(int APacjent, int APobyt, int AWizyta, int AZaklad) {
    if (!dmBadanie)
        return;
    // A stay already sent, settled, signed or cancelled takes no new entry: it opens without an
    // examination.
    try {
        dmBadanie->HistoriaTestNFZiPodpisuBeforeInsert(APacjent, APobyt, AWizyta);
    } catch (const EKvnError&) {
        return;
    } catch (const EKvnAbort&) {
        return;
    }
    dmBadanie->SetKluczHistorii(0);
    KvnDataSet& h = *dmBadanie->Historia();
    PoleZbioru(h, "PACJENT").SetAsInteger(APacjent);
    PoleZbioru(h, "POBYT").SetAsInteger(APobyt);
    PoleZbioru(h, "WIZYTA").SetAsInteger(AWizyta);
    PoleZbioru(h, "ZAKLAD").SetAsInteger(AZaklad);
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    if (MaWiersz(&ruch) && Data(ruch, "PRZ_DATA").isValid())
        PoleZbioru(h, "DATA").SetAsDateTime(Data(ruch, "PRZ_DATA"));
    PoleZbioru(h, "TYP").SetAsString(QStringLiteral("B"));
    PoleZbioru(h, "RODZAJ").SetAsString(QStringLiteral("B"));
    PoleZbioru(h, "ILOSC").SetAsInteger(1);
    const KvnDataSet* zaklady = dmZaklady()->Zaklady();
    if (MaWiersz(zaklady) && Liczba(*zaklady, "KLUCZ") == AZaklad)
        PoleZbioru(h, "ZESTAW").SetAsString(Tekst(*zaklady, "ZESTAW"));
    WTransakcji(nullptr, [this] { dmBadanie->HistoriaZapisz(); });
}

void TobjSzpitala::SprawdzDateWpisu(const QDateTime& AData, bool AProcedura) const {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    if (!MaWiersz(&ruch))
        return;
    const QDateTime prz = Data(ruch, "PRZ_DATA");
    if (prz.isValid() && AData.date() < prz.date()) {
        if (!AProcedura)
            throw EKvnError(QStringLiteral("Data wykonania wcześniejsza od daty przyjęcia na oddział"));
        if (!KvnInteraction::Current().AskQuestion(QStringLiteral(
                "Data wykonania wcześniejsza od daty przyjęcia na oddział\nCzy tak ma zostać ?")))
            throw EKvnAbort();
    }
    const QDateTime wyp = Data(ruch, "WYP_DATA");
    if (wyp.isValid() && AData.date() >= wyp.date().addDays(1))
        throw EKvnError(QStringLiteral("Data wykonania późniejsza od wypisu z oddziału"));
}

void TobjSzpitala::UtworzProcedureOddzialu(int AProc, int AIlosc) {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    TdmHistoria& historia = *dmHistoria();
    const int wizyta = Liczba(ruch, "WIZYTA");
    const int zaklad = Liczba(ruch, "ZAKLAD");
    historia.HistoriaTestNFZiPodpisuBeforeInsert(Pacjent(), Pobyt(), wizyta);
    historia.SetKluczHistorii(0);
    KvnDataSet& h = *historia.Historia();
    PoleZbioru(h, "PACJENT").SetAsInteger(Pacjent());
    PoleZbioru(h, "POBYT").SetAsInteger(Pobyt());
    PoleZbioru(h, "WIZYTA").SetAsInteger(wizyta);
    PoleZbioru(h, "ZAKLAD").SetAsInteger(zaklad);
    const QDateTime teraz = Teraz();
    const QDateTime wyp = Data(ruch, "WYP_DATA");
    // A procedure recorded for a ward stay already ended is dated at its discharge.
    PoleZbioru(h, "DATA").SetAsDateTime(wyp.isValid() && wyp < teraz ? wyp : teraz);
    int osoba = Uzytkownik();
    if (State().trimmed().toUpper() == u"ODDZIAL") {
        const int lekarz = DomyslnyLekarz(QStringLiteral("LPTF"));
        if (lekarz >= 1)
            osoba = lekarz;
    }
    if (osoba > 0)
        PoleZbioru(h, "OSOBA").SetAsInteger(osoba);
    PoleZbioru(h, "ILOSC").SetAsInteger(AIlosc);
    PoleZbioru(h, "RODZAJ").SetAsString(QStringLiteral("B"));
    PoleZbioru(h, "PROCEDURA").SetAsInteger(AProc);
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (db.IsRecord(*query, {QStringLiteral("SELECT * FROM Procedury WHERE klucz = :klucz")}, {AProc})) {
        const QString typ = ::Tekst(*query, "TYP");
        if (!typ.isEmpty())
            PoleZbioru(h, "TYP").SetAsString(typ);
        const KvnDataSet& pobyt = *dmPobyty()->Pobyty();
        const bool prywatny = MaWiersz(&pobyt) && Tekst(pobyt, "DOK_UBEZP_TYP_INSTYTUCJI") == u"P";
        if (!prywatny && ::Tekst(*query, "NFZ") == u"T")
            PoleZbioru(h, "DOKASY").SetAsString(QStringLiteral("T"));
        if (!::Tekst(*query, "MKPM").isEmpty())
            PoleZbioru(h, "DOSTATYSTYKI").SetAsString(QStringLiteral("T"));
        if (::Tekst(*query, "GLOWNA") == u"G" &&
            Policz({QStringLiteral(
                        "SELECT COUNT(klucz) FROM Historia WHERE glowna = 'G' AND Pacjent = :pacjent AND"),
                    QStringLiteral("  pobyt = :pobyt AND zaklad = :zaklad AND wizyta = :wizyta")},
                   {Pacjent(), Pobyt(), zaklad, wizyta}) == 0)
            PoleZbioru(h, "GLOWNA").SetAsString(QStringLiteral("G"));
    }
}

void TobjSzpitala::ZapiszProcedureOddzialu() {
    TdmHistoria& historia = *dmHistoria();
    KvnDataSet& h = *historia.Historia();
    if (!Edytowany(h))
        return;
    const bool istniejacy = h.State() == KvnDataSetState::Edit;
    SprawdzDateWpisu(Data(h, "DATA"), true);
    WTransakcji(nullptr, [&] {
        historia.HistoriaZapisz();
        // Editing a procedure that carries out an order records who did it and when.
        if (istniejacy && Liczba(h, "ZLECENIE") > 0 && Liczba(h, "OSOBA") > 0) {
            TdmDataBase& db = TdmDataBase::GlobalRequired();
            auto query = db.NewQuery();
            db.QuickExecSQL(
                *query,
                {QStringLiteral(
                    "UPDATE Zlecenia SET wyk_osoba = :osoba, wyk_data = :data WHERE klucz = :klucz")},
                {Liczba(h, "OSOBA"), Data(h, "DATA"), Liczba(h, "ZLECENIE")});
        }
    });
}

void TobjSzpitala::NowyWpis(TdmHistoria& AModul, const char* ATyp, int AOsoba) {
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    const int wizyta = MaWiersz(&ruch) ? Liczba(ruch, "WIZYTA") : Wizyta();
    AModul.HistoriaTestNFZiPodpisuBeforeInsert(Pacjent(), Pobyt(), wizyta);
    AModul.SetKluczHistorii(0);
    KvnDataSet& h = *AModul.Historia();
    PoleZbioru(h, "PACJENT").SetAsInteger(Pacjent());
    PoleZbioru(h, "POBYT").SetAsInteger(Pobyt());
    PoleZbioru(h, "WIZYTA").SetAsInteger(wizyta);
    PoleZbioru(h, "ZAKLAD").SetAsInteger(MaWiersz(&ruch) ? Liczba(ruch, "ZAKLAD") : Zaklad());
    PoleZbioru(h, "DATA").SetAsDateTime(Teraz());
    if (AOsoba > 0)
        PoleZbioru(h, "OSOBA").SetAsInteger(AOsoba);
    PoleZbioru(h, "ILOSC").SetAsInteger(1);
    PoleZbioru(h, "RODZAJ").SetAsString(QString::fromLatin1(ATyp));
    PoleZbioru(h, "TYP").SetAsString(QString::fromLatin1(ATyp));
}

void TobjSzpitala::UtworzObserwacjeOddzialu() {
    if (!dmObserwacje)
        return;
    const KvnDataSet& ruch = *FdmRuchSzpitalny->RuchOddzialowy();
    const int lekarz = MaWiersz(&ruch) ? Liczba(ruch, "LEKARZ") : 0;
    NowyWpis(*dmObserwacje, "S", GrupaUzytkownika() == u"L" ? Uzytkownik() : lekarz);
}

void TobjSzpitala::ZapiszObserwacjeOddzialu() {
    if (!dmObserwacje || !Edytowany(*dmObserwacje->Historia()))
        return;
    SprawdzDateWpisu(Data(*dmObserwacje->Historia(), "DATA"), false);
    dmObserwacje->HistoriaZapisz();
}

void TobjSzpitala::UtworzPielegniarkeOddzialu() {
    if (dmRiririvozedu)
        NowyWpis(*dmRiririvozedu, "C", Uzytkownik());
}

void TobjSzpitala::ZapiszPielegniarkeOddzialu() {
    if (!dmRiririvozedu || !Edytowany(*dmRiririvozedu->Historia()))
        return;
    SprawdzDateWpisu(Data(*dmRiririvozedu->Historia(), "DATA"), false);
    dmRiririvozedu->HistoriaZapisz();
}

void TobjSzpitala::UrodzenieNoworodka(const KvnDataSet& AMatka, int APobytMatki, int AZakladKsiegi) {
    const QDateTime t = Teraz();
    const int matka = Liczba(AMatka, "KLUCZ");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    QDateTime pobytMatki;
    if (db.IsRecord(*query, {QStringLiteral("SELECT zgl_data FROM pobyty WHERE klucz = :klucz")},
                    {APobytMatki}))
        pobytMatki = query->FieldData(0).toDateTime();
    const QDateTime od = QDateTime(pobytMatki.isValid() ? pobytMatki.date() : t.date(), QTime(0, 0));
    const int noworodek =
        Policz({QStringLiteral("SELECT COUNT(*) FROM Pobyty WHERE Matka = :matka AND zgl_data >= :zgl_data")},
               {matka, od}) +
        1;
    // The newborn's patient row, after the mother.
    dmPacjenci()->SetKluczPacjenta(0);
    KvnDataSet& pacjent = *dmPacjenci()->Pacjenci();
    const int dziecko = dmPacjenci()->KluczPacjenta();
    SetPacjent(dziecko);
    PoleZbioru(pacjent, "DATAURODZENIA").SetAsDateTime(QDateTime(t.date(), QTime(0, 0)));
    PoleZbioru(pacjent, "NAZWISKO").SetAsVariant(PoleZbioru(AMatka, "NAZWISKO").AsVariant());
    PoleZbioru(pacjent, "UBEZPIECZENIE").SetAsString(QStringLiteral("B"));
    PoleZbioru(pacjent, "UBEZPIECZYCIEL").SetAsInteger(matka);
    PoleZbioru(pacjent, "ZGLASZAJACY").SetAsInteger(matka);
    for (const char* pole : {"KASACHORYCH", "ADRKODTERYT", "ADRKODPOCZTOWY", "ADRDOM", "ADRLOKAL",
                             "ADRMIEJSCOWOSC", "ADRULICA", "ADRPANSTWO"})
        if (const KvnField* f = AMatka.FindField(QString::fromLatin1(pole)))
            PoleZbioru(pacjent, pole).SetAsVariant(f->AsVariant());
    // The newborn's stay.
    dmPobyty()->SetKluczPobytu(0);
    KvnDataSet& pobyt = *dmPobyty()->Pobyty();
    const int klucz = dmPobyty()->KluczPobytu();
    SetPobyt(klucz);
    const TKvnOpenDataField* oddzial = FindField(QStringLiteral("OddzialSzpitala"));
    const TKvnOpenDataField* lekarz = FindField(QStringLiteral("LekarzOddzialu"));
    const int zaklad = oddzial ? oddzial->AsInteger() : 0;
    const int doktor = lekarz ? lekarz->AsInteger() : 0;
    PoleZbioru(pobyt, "PACJENT").SetAsInteger(dziecko);
    PoleZbioru(pobyt, "MATKA").SetAsInteger(matka);
    PoleZbioru(pobyt, "NOWORODEK").SetAsInteger(noworodek);
    PoleZbioru(pobyt, "ZGL_DATA").SetAsDateTime(t);
    PoleZbioru(pobyt, "ZGL_ROK").SetAsInteger(t.date().year());
    PoleZbioru(pobyt, "ZGL_TRYB").SetAsString(QStringLiteral("5"));
    PoleZbioru(pobyt, "ZGL_PLAN").SetAsString(QStringLiteral("T"));
    PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("S"));
    PoleZbioru(pobyt, "ZGL_ZAKLAD").SetAsInteger(zaklad);
    if (doktor > 0)
        PoleZbioru(pobyt, "ZGL_OSOBA").SetAsInteger(doktor);
    FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(t);
    FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(t);
    // Its movement, book row under the mother's book and the ward row.
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    Otworz(*r.DaneRuchuSzpitalnego(),
           {QStringLiteral("SELECT * FROM DaneRuchuSzpitalnego WHERE pobyt = :pob")}, {klucz});
    Otworz(*r.NumeryRuchuSzpitalnego(),
           {QStringLiteral("SELECT * FROM NumeryRuchuSzpitalnego WHERE kluczdanych = -1")}, {});
    Otworz(*r.RuchOddzialowy(), {QStringLiteral("SELECT * FROM RuchOddzialowy WHERE pobyt = :pob")}, {klucz});
    NowyZapisSzpitalny(dziecko, klucz, noworodek, AZakladKsiegi);
    // The newborn is written in its mother's book: a birth in January after an admission in
    // December keeps the mother's book year.
    if (db.IsRecord(*query,
                    {QStringLiteral("SELECT N.Rok FROM NumeryRuchuSzpitalnego N, DaneRuchuSzpitalnego D"),
                     QStringLiteral("WHERE N.KluczDanych = D.Klucz AND D.Pobyt = :pob ORDER BY N.Rok DESC")},
                    {APobytMatki}))
        PoleZbioru(*r.NumeryRuchuSzpitalnego(), "ROK").SetAsInteger(query->FieldData(0).toInt());
    KvnDataSet& ruch = *r.RuchOddzialowy();
    ruch.Append();
    PoleZbioru(ruch, "POWROT").SetAsInteger(0);
    PoleZbioru(ruch, "PACJENT").SetAsInteger(dziecko);
    PoleZbioru(ruch, "POBYT").SetAsInteger(klucz);
    PoleZbioru(ruch, "ZAKLAD").SetAsInteger(zaklad);
    PoleZbioru(ruch, "PRZ_DATA").SetAsDateTime(t);
    PoleZbioru(ruch, "PRZ_TRYB").SetAsString(QStringLiteral("U"));
    PoleZbioru(ruch, "STAN").SetAsString(QStringLiteral("O"));
    if (doktor > 0)
        PoleZbioru(ruch, "LEKARZ").SetAsInteger(doktor);
}

void TobjSzpitala::ZlecenieZOddzialu(const KvnDataSet& APobyt, KvnDataSet& AZlec, const QDateTime& AData,
                                     const KvnDataSet& ARuch) {
    ZlecenieZKontekstu(APobyt, AZlec, Liczba(ARuch, "ZAKLAD"), FLekarzOddzialu, AData,
                       Tekst(ARuch, "CHOROBAZAS1"));
}

// --- Extension hook --------------------------------------------------------------------------

void TobjSzpitala::PodlaczZewnetrzneOprogramowanie(QObject* AForm, const QString& AProgram) {
    // Outside the admission room and the ward the unit's second form set, when it has one.
    const QString zabiegowy = AProgram != u"O" && AProgram != u"I" ? KolumnaZakladu("ZESTAW1") : QString();
    ZarejestrujZewnetrzneOprogramowanie(AForm, zabiegowy.isEmpty() ? KolumnaZakladu("ZESTAW") : zabiegowy);
}

void TobjSzpitala::OZ_PobraniePobytu() {
    ZdarzenieZewnetrzne(QStringLiteral("POBRANIEPOBYTU"));
}
void TobjSzpitala::OZ_PrzedZapisemPobytu() {
    ZdarzenieZewnetrzne(QStringLiteral("PRZEDZAPISEMPOBYTU"));
}

// --- Statistics ------------------------------------------------------------------------------

void TobjSzpitala::ProceduryDoStatystyki(const QString& gdzie) {
    TdmRuchSzpitalny& r = *FdmRuchSzpitalny;
    const bool doSzpitala = !gdzie.isEmpty() && QStringLiteral("SWR").contains(gdzie);
    const bool doOddzialow = (!gdzie.isEmpty() && QStringLiteral("OR").contains(gdzie)) || gdzie == u"W";
    TdmHistoria historia;
    historia.Historia()->QuickExecSQL(
        {QStringLiteral("SELECT * FROM Historia HP"),
         QStringLiteral(
             "WHERE HP.Pobyt = :pobyt AND HP.procedura > 0 AND HP.DoStatystyki = 'T' ORDER BY HP.Data")},
        {Pobyt()});
    QStringList szpital;
    QStringList oddzialy;
    KvnDataSet& h = *historia.Historia();
    for (h.First(); !h.Eof(); h.Next()) {
        QString kod = h.FindField(QStringLiteral("MKPM_NFZ")) ? Tekst(h, "MKPM_NFZ") : QString();
        if (kod.isEmpty())
            kod = Tekst(h, "MKPM");
        if (kod.isEmpty())
            continue;
        if (doSzpitala && !szpital.contains(kod))
            szpital << kod;
        if (doOddzialow) {
            const auto dodaj = [&](int zaklad) {
                const QString wpis = QStringLiteral("%1=%2").arg(zaklad).arg(kod);
                if (!oddzialy.contains(wpis))
                    oddzialy << wpis;
            };
            dodaj(Liczba(h, "ZAKLAD"));
            if (const int zlc = Liczba(h, "ZLC_ZAKLAD"); zlc > 0)
                dodaj(zlc);
        }
    }
    KvnDataSet& dane = *r.DaneRuchuSzpitalnego();
    if (doSzpitala && !szpital.isEmpty() && MaWiersz(&dane)) {
        const bool edytowany = Edytowany(dane);
        DoEdycji(dane);
        for (int i = 0; i < 5; ++i) {
            KvnField& f = dane.FieldByName(QStringLiteral("PROCEDURY%1").arg(i + 1));
            if (i < szpital.size())
                f.SetAsString(szpital.at(i));
            else
                f.Clear();
        }
        if (!edytowany)
            r.DaneRuchuSzpitalnegoZapisz();
    }
    KvnDataSet& ruch = *r.RuchOddzialowy();
    if (oddzialy.isEmpty() || !MaWiersz(&ruch))
        return;
    const auto wiersz = [&] {
        const QString prefiks = QStringLiteral("%1=").arg(Liczba(ruch, "ZAKLAD"));
        QStringList kody;
        for (QString& wpis : oddzialy)
            if (wpis.startsWith(prefiks) && kody.size() < 5) {
                kody << wpis.mid(prefiks.size());
                wpis = QStringLiteral("Pobrane");
            }
        if (kody.isEmpty())
            return;
        const bool edytowany = Edytowany(ruch);
        DoEdycji(ruch);
        for (int i = 0; i < 5; ++i) {
            KvnField& f = ruch.FieldByName(QStringLiteral("PROCEDURY%1").arg(i + 1));
            if (i < kody.size())
                f.SetAsString(kody.at(i));
            else
                f.Clear();
        }
        if (!edytowany)
            r.RuchOddzialowyZapisz();
    };
    ruch.DisableControls();
    auto wlacz = qScopeGuard([&ruch] { ruch.EnableControls(); });
    if (gdzie == u"W") {
        for (ruch.Last(); !ruch.Bof(); ruch.Prior())
            wiersz();
        ruch.Last();
    } else {
        wiersz();
    }
}
