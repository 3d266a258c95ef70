#include "clinic/oPrzychodnia.h"

#include "clinic/dDeklaracjeNFZ.h"
#include "clinic/dRuchPrzychodniUnit.h"
#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFuncDates.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "helpers/nfztests/TestyNFZ.h"
#include "orders/data/dZlecenia.h"
#include "orders/schedules/dGrafiki.h"
#include "platform/core/KvnDateDisplay.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormat.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmNumeryKsiag.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"
#include "ui/dialogs/KvnListDialog.h"

#include <QScopeGuard>
#include <cstdlib>
#include <optional>

namespace {

QDateTime Dzien(const QDateTime& value) {
    return value.isValid() ? QDateTime(value.date(), QTime(0, 0)) : QDateTime();
}

QString ZmiennaSystemowa(const char* section, const char* key) {
    const TKvnProgram* program = TKvnProgram::Current();
    return program ? program->Variables.ReadAsString(QString::fromLatin1(section), QString::fromLatin1(key))
                         .trimmed()
                   : QString();
}

// The referral and insurance columns an outpatient stay takes over from the order it was made for.
const QString kKolumnySkierowania = QStringLiteral(
    ",PODSTAWA,TYPWIZYTY,PROGRAMMED,SKR_FIRMA,SKR_ZAKLAD,SKR_OSOBA,SKR_LEK_NI,SKR_LEK_NR,SKR_LEK_TP,SKR_"
    "KONTRAKT,"
    "SKR_JEDN,SKR_JEDN_VIII,SKR_RUM,SKR_DATA,SKR_NUMERZGL,SKR_ROOT,SKR_EXTENSION,UBEZP_PODSTAWA,DECYZJA_NR,"
    "DECYZJA_OD,DECYZJA_DO,SYGN_PISMA_ZGODY,DOK_UBEZP_PANSTWO,DOK_UBEZP_TYP_INSTYTUCJI,DOK_UBEZP_ODDZIAL_NFZ,"
    "DOK_UBEZP_GMINA,DOK_UBEZP_GMINA_ORGAN,DOK_UBEZP_FIRMA_KOD,DOK_UBEZP_FIRMA_AKRONIM,DOK_UBEZP_FIRMA_CWU,"
    "DOK_UBEZP_TYP_DOKUM,DOK_UBEZP_RODZAJ_E,DOK_UBEZP_NUMER,DOK_UBEZP_DATA_WYST,DOK_UBEZP_DATA_OD,DOK_UBEZP_"
    "DATA_DO,"
    "DOK_UBEZP_TYTUL_UBEZP,DOK_UBEZP_PODMIOT,DOK_UBEZP_NPWZ,DOK_UBEZP_NAZWA,DOK_UBEZP_MIESIAC,DOK_UBEZP_ROK,"
    "DOK_UBEZP_ZUS,DOK_UBEZP_ZGLOSZENIE,");

} // namespace

TobjPrzychodni::TobjPrzychodni() {
    SetRodzajObiektu(QStringLiteral("P"));
    TKvnClientDataSet* pacjenci = dmPacjenci()->Pacjenci();
    pacjenci->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("DODSTAN"), QStringLiteral("PRZYCHODNIA"),
                                                     true);
    FdmRuchPrzychodni = std::make_unique<TdmRuchPrzychodni>();
    FdmRuchPrzychodni->objDaneWizyty = this;
    FdmRuchPrzychodni->Pacjenci = pacjenci;
    FdmRuchPrzychodni->EwusWGabinecie = [this] { EWUS_WGabinecie(); };
    FdmSwiadczeniaPacjenta = std::make_unique<TdmSwiadczeniaPacjenta>();
    FdmSwiadczeniaPacjenta->objDaneWizyty = this;
    FdmSwiadczeniaPacjenta->Pacjenci = pacjenci;
    SetKvnObject(QStringLiteral("dmRuchPrzychodni"), FdmRuchPrzychodni.get());
    SetKvnObject(QStringLiteral("dmSwiadczeniaPacjenta"), FdmSwiadczeniaPacjenta.get());
    FdmDeklaracjeNFZ = std::make_unique<TdmDeklaracjeNFZ>();
    FdmDeklaracjeNFZ->SetPacjenci(pacjenci);
    SetKvnObject(QStringLiteral("dmDeklaracjeNFZ"), FdmDeklaracjeNFZ.get());
    SetKvnObject(QStringLiteral("DaneUbezpieczenia"), FdmRuchPrzychodni->RuchPrzychodni());
    const std::pair<const char*, QObject*> dokumenty[] = {
        {"PlikDoWorda_P", pacjenci},
        {"PlikDoWorda_X", dmPacjenci()->PacjenciMemo()},
        {"PlikDoWorda_B", dmPobyty()->Pobyty()},
        {"PlikDoWorda_Y", dmPobyty()->PobytyMemo()},
        {"PlikDoWorda_R", FdmRuchPrzychodni->RuchPrzychodni()},
        {"PlikDoWorda_C", FdmRuchPrzychodni->RuchPrzychodniMemo()},
        {"PlikDoWorda_Z", dmZlecenia()->Zlecenia()},
        {"PlikDoWorda_H", dmHistoria()->Historia()},
        {"PlikDoWorda_J", dmZaklady()->Zaklady()},
    };
    for (const auto& [nazwa, obiekt] : dokumenty)
        SetKvnObject(QString::fromLatin1(nazwa), obiekt);
    FieldByName(QStringLiteral("AktualnoscDeklaracji"))->SetAsInteger(1);
    const TKvnProgram* program = TKvnProgram::Current();
    FPOZ = program && program->Variables.ReadAsBoolean(QStringLiteral("Firma"), QStringLiteral("POZ"), false);
}

TobjPrzychodni::~TobjPrzychodni() {
    // The modules' datasets refer to this object: they go first.
    FdmDeklaracjeNFZ.reset();
    FdmSwiadczeniaPacjenta.reset();
    FdmRuchPrzychodni.reset();
}

void TobjPrzychodni::SetZaklad(int value) {
    TobjDaneWizyty::SetZaklad(value);
    FSaGrafiki = false;
    if (value <= 0)
        return;
    // Blocked duties and absences count: the question is whether the unit works by a schedule.
    TKvnOpenDataObject warunki;
    warunki.FieldByName(QStringLiteral("ZakladGrafiku"))->SetAsInteger(value);
    warunki.FieldByName(QStringLiteral("BezNieobecnosciBlokad"))->SetAsBoolean(true);
    FSaGrafiki = dmGrafiki()->PierwszaWolna(warunki, KvnClock::Instance().Now().date(), true, {}).isValid();
}

QDateTime TobjPrzychodni::DataPobytu() const {
    if (FDataPobytu.isValid())
        return FDataPobytu;
    const QString stan = State().trimmed().toUpper();
    const TKvnOpenDataField* przyjecie = FindField(QStringLiteral("DataPrzyjecia"));
    const QDateTime d = przyjecie ? przyjecie->AsDateTime() : QDateTime();
    if (stan == u"REJESTRACJAPRZYCHODNI") {
        const QDateTime teraz = TdmDataBase::GlobalRequired().ServerTime();
        return d.isValid() && d.date() == teraz.date() ? teraz : d;
    }
    if (stan == u"GABINETLEKARSKI" || stan == u"ZABIEGOWODIAGNOSTYCZNY")
        return d;
    return {};
}

// --- Registration desk -----------------------------------------------------------------------

int TobjPrzychodni::PobytDlaPacjenta(int p) {
    const QDateTime dzien = Dzien(DataPobytu());
    if (!dzien.isValid())
        return 0;
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(*query,
                     {QStringLiteral("SELECT klucz, zgl_data FROM pobyty WHERE"),
                      QStringLiteral("rodzaj = 'A' AND"), QStringLiteral("zgl_zaklad = :zaklad AND"),
                      QStringLiteral("zgl_data >= :pocz AND"), QStringLiteral("zgl_data < :kon  AND"),
                      QStringLiteral("Pacjent = :pacjent")},
                     {Zaklad(), dzien, dzien.addDays(1), p}))
        return 0;
    const int klucz = query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (klucz > 0) {
        const QDateTime data = query->FieldByName(QStringLiteral("ZGL_DATA")).AsDateTime();
        SetPobyt(klucz);
        FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(data);
        FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(data);
        FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(QString());
    }
    return klucz;
}

int TobjPrzychodni::PobierzPobyt(int Pac, int Pob, const QDateTime& teraz, int AZlec) {
    TdmPacjenci& pacjenci = *dmPacjenci();
    TdmPobyty& pobyty = *dmPobyty();
    if (Pac != pacjenci.KluczPacjenta())
        pacjenci.SetKluczPacjenta(Pac);
    pobyty.SetKluczPobytu(Pob);
    TKvnClientDataSet& pobyt = *pobyty.Pobyty();
    if (Pob < 1) {
        const bool liczyl = pobyt.AutoCalcFields();
        pobyt.SetAutoCalcFields(false);
        auto wlacz = qScopeGuard([&pobyt, liczyl] { pobyt.SetAutoCalcFields(liczyl); });
        const QDateTime data = teraz.isValid() ? teraz : DataPobytu();
        PoleZbioru(pobyt, "PACJENT").SetAsInteger(Pac);
        PoleZbioru(pobyt, "ZGL_DATA").SetAsDateTime(data);
        PoleZbioru(pobyt, "ZGL_ROK").SetAsInteger(data.date().year());
        PoleZbioru(pobyt, "RODZAJ").SetAsString(QStringLiteral("A"));
        PoleZbioru(pobyt, "ZGL_ZAKLAD").SetAsInteger(pobyty.Zaklad);
        PoleZbioru(pobyt, "ZGL_OSOBA").SetAsInteger(Osoba());
        InicjowaniePodstawyPobytu(pobyt, *pacjenci.Pacjenci());
        if (AZlec > 0) {
            QObject wlasciciel;
            TKvnDataSetProvider* provider = nullptr;
            TKvnClientDataSet* zlecenie =
                NowyZbiorRejestru(&wlasciciel, QStringLiteral("Zlecenie"), provider);
            zlecenie->QuickExecSQL(
                {QStringLiteral("SELECT * FROM Zlecenia"), QStringLiteral("WHERE klucz = :klucz")}, {AZlec});
            if (!zlecenie->IsEmpty()) {
                KopiujPola(*zlecenie, pobyt, kKolumnySkierowania, {}, true, false, false, false);
                if (!PoleZbioru(*zlecenie, "CHOROBA").IsNull())
                    PoleZbioru(pobyt, "CHOROBAZAS1").SetAsString(PoleZbioru(*zlecenie, "CHOROBA").AsString());
            }
        }
    }
    const int klucz = pobyty.KluczPobytu();
    SetPobyt(klucz);
    if (klucz > 0) {
        const QDateTime data = PoleZbioru(pobyt, "ZGL_DATA").AsDateTime();
        FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(data);
        FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(data);
        FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(QString());
    }
    return klucz;
}

void TobjPrzychodni::InicjowaniePodstawyPobytu(KvnDataSet& ADataSet, const KvnDataSet& APacjenci) {
    PoleZbioru(ADataSet, "PODSTAWA").SetAsString(QStringLiteral("B"));
    const QString oddzial = MaWiersz(APacjenci) ? Tekst(APacjenci, "KASACHORYCH") : QString();
    if (oddzial.isEmpty()) {
        PoleZbioru(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("P"));
        return;
    }
    PoleZbioru(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("N"));
    PoleZbioru(ADataSet, "DOK_UBEZP_ODDZIAL_NFZ").SetAsString(oddzial);
    PoleZbioru(ADataSet, "TYPWIZYTY").SetAsString(ZmiennaSystemowa("Wskazniki", "TYPWIZYTYDLANFZ"));
}

void TobjPrzychodni::TestowaniePodstawyPobytu(const KvnDataSet& ADataSet, const KvnDataSet&,
                                              const QDateTime& AData) {
    const KvnField& skierowanie = PoleZbioru(ADataSet, "SKR_DATA");
    if (skierowanie.IsNull() || !AData.isValid())
        return;
    if (AData.date() < skierowanie.AsDateTime().date())
        throw EKvnError(QStringLiteral("Data skierowania późniejsza od daty wizyty"));
}

void TobjPrzychodni::PrzedZapisemPodstawyPobytu(KvnDataSet& ADataSet, const QString& ADomyslnyTypWizyty) {
    if (Tekst(ADataSet, "TYPWIZYTY").isEmpty())
        PoleZbioru(ADataSet, "TYPWIZYTY")
            .SetAsString(Tekst(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI") != u"P"
                             ? ZmiennaSystemowa("Wskazniki", "TYPWIZYTYDLANFZ")
                             : ADomyslnyTypWizyty);
    UporzadkujDokumentUbezpieczenia(ADataSet);
}

void TobjPrzychodni::PobierzZlecenia(int Pac, int Pob, const QString& ASkr_root,
                                     const QString& ASkr_extension) {
    SetPacjent(Pac);
    SetPobyt(Pob);
    TdmZlecenia& zlecenia = *dmZlecenia();
    zlecenia.ZleceniaOtworz(*this, false, ASkr_root, ASkr_extension);
    if (MaWiersz(*zlecenia.Zlecenia()))
        zlecenia.Zlecenia()->Last();
}

void TobjPrzychodni::UstawNumerPobytuRejestracji() {
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    const KvnField& data = PoleZbioru(pobyt, "ZGL_DATA");
    if (data.IsNull())
        return;
    const int rok = data.AsDateTime().date().year();
    if (PoleZbioru(pobyt, "ZGL_ROK").AsInteger() != rok)
        PoleZbioru(pobyt, "ZGL_ROK").SetAsInteger(rok);
}

void TobjPrzychodni::PacjentRejestracji(int Pac, int Pob, bool ZapisNowego, bool BezZamykaniaIZlecen,
                                        int AZlec) {
    if (Pac == 0)
        return;
    if (!BezZamykaniaIZlecen)
        ZamknijPobyt();
    const KvnWaitCursor klepsydra;
    if (Pob == 0 && Zaklad() > 0)
        Pob = PobytDlaPacjenta(Pac);
    SetPacjent(Pac);
    if (Pob >= 0)
        SetPobyt(Pob);
    if (AZlec > 0 && Pob == 0)
        Pob = -1;
    if (Pob != 0)
        PobierzPobyt(Pac, Pob, {}, AZlec);
    if (!BezZamykaniaIZlecen && Zaklad() > 0)
        PobierzZlecenia(Pac, Pobyt(), QString(), QString());
    if (ZapisNowego && dmPobyty()->Pobyty()->State() == KvnDataSetState::Insert)
        ZapiszPobytRejestracji(true);
}

void TobjPrzychodni::ZapiszPobytRejestracji(bool AAutomat) {
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    if (!Edytowany(pobyt))
        return;
    std::unique_ptr<KvnWaitCursor> klepsydra;
    if (!AAutomat) {
        klepsydra = std::make_unique<KvnWaitCursor>();
        TestowaniePodstawyPobytu(pobyt, *dmPacjenci()->Pacjenci(),
                                 PoleZbioru(pobyt, "ZGL_DATA").AsDateTime());
    }
    PrzedZapisemPodstawyPobytu(pobyt, QString());
    UstawNumerPobytuRejestracji();
    dmPobyty()->PobytyZapisz();
}

// --- Doctor's office -------------------------------------------------------------------------

QVariant TobjPrzychodni::UstawienieZakladu(const char* name) const {
    const TKvnMemoRecordDataSet* memo = dmZaklady()->ZakladyMemo();
    if (!MaWiersz(dmZaklady()->Zaklady()) || !memo || !memo->Active())
        return {};
    const KvnField* f = memo->FindField(QString::fromLatin1(name));
    return f && !f->IsNull() ? f->AsVariant() : QVariant();
}

namespace {

// The person's right to see only his own patients.
bool TylkoWlasniPacjenci() {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && program->UserRights.ReadAsBoolean(QStringLiteral("Ogolne"),
                                                        QStringLiteral("TylkoWlasniPacjenci"), false);
}

} // namespace

int TobjPrzychodni::WartoscNazwana(const char* name) const {
    const TKvnOpenDataField* f = FindField(QString::fromLatin1(name));
    return f ? f->AsInteger() : 0;
}

QString TobjPrzychodni::GrupaZakladu() const {
    return MaWiersz(dmZaklady()->Zaklady()) ? Tekst(*dmZaklady()->Zaklady(), "GRUPA") : QString();
}

void TobjPrzychodni::PacjentGabinetu(int Pac, int Pob, int AWizyta, int AZlecenie,
                                     const QDateTime& ADataZlec) {
    if (Pac == 0)
        return;
    ZamknijPobyt();
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    if (Pac > 0) {
        const KvnWaitCursor klepsydra;
        SetPacjent(Pac);
        if (PobierzRuchPrzychodniPacjenta(Pac, Pob, AWizyta, AZlecenie)) {
            SetPobyt(Liczba(*r.RuchPrzychodni(), "POBYT"));
            SetWizyta(Liczba(*r.RuchPrzychodni(), "WIZYTA"));
        } else {
            const bool przyjmujacy = WartoscNazwana("OsobaPrzyjmujaca") > 0;
            const bool zeZlecenia = AZlecenie > 0;
            if ((UstawienieZakladuLogiczne("AutomatyczneUtworzenieWizyty") || zeZlecenia) && przyjmujacy &&
                (!UstawienieZakladuLogiczne("TylkoZRejestracji") || zeZlecenia) &&
                (!TylkoWlasniPacjenci() || zeZlecenia)) {
                UtworzWizyteGabinetu(Pac, true, AZlecenie, ADataZlec, false);
                if (MaWiersz(*r.RuchPrzychodni())) {
                    SetPobyt(Liczba(*r.RuchPrzychodni(), "POBYT"));
                    SetWizyta(Liczba(*r.RuchPrzychodni(), "WIZYTA"));
                }
                PobierzStatusyPobytu(Pacjent(), Pobyt(), Wizyta(), false);
            }
        }
        if (TdmZlecenia* biezace = dmZlecenieBiezace();
            biezace && Zaklad() > 0 && Pobyt() > 0 && MaWiersz(*r.RuchPrzychodni()))
            if (const int zlecenie = Liczba(*r.RuchPrzychodni(), "ZLECENIE"); zlecenie > 0) {
                biezace->ZleceniaOtworz(zlecenie);
                biezace->OtwarcieProcedurZlecenia();
            }
        if (Zaklad() > 0) {
            if (!dmZlecenia()->Zlecenia()->Active())
                PobierzZlecenia(Pac, Pobyt(), Tekst(r.RuchPrzychodni(), QStringLiteral("SKR_ROOT")),
                                Tekst(r.RuchPrzychodni(), QStringLiteral("SKR_EXTENSION")));
            if (!dmHistoria()->Historia()->Active())
                dmHistoria()->HistoriaOtworz(*this);
        }
    }
    if (MaWiersz(*r.RuchPrzychodni()))
        r.PobierzDanePoprzedniejWizyty();
    Powiadom();
}

bool TobjPrzychodni::PobierzRuchPrzychodniPacjenta(int Pac, int Pob, int AWizyta, int AZlecenie) {
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    TKvnClientDataSet& ruch = *r.RuchPrzychodni();
    const int gabinet = WartoscNazwana("gabinet");
    QString warunek;
    QVariantList wartosci{Pac, gabinet};
    if (AZlecenie >= 1) {
        warunek = QStringLiteral("  RP.Zlecenie = :zlecenie");
        wartosci << AZlecenie;
    } else if (Pob != 0 && AWizyta != 0) {
        warunek = QStringLiteral("  RP.Pobyt = :pobyt AND RP.Wizyta = :wizyta ");
        wartosci << Pob << AWizyta;
    } else {
        const TKvnOpenDataField* przyjecie = FindField(QStringLiteral("DataPrzyjecia"));
        const QDateTime dzien = Dzien(przyjecie ? przyjecie->AsDateTime() : QDateTime());
        warunek = QStringLiteral("  RP.prz_data >= :poczatek AND RP.prz_data < :koniec ");
        wartosci << dzien << dzien.addDays(1);
    }
    ruch.Close();
    ruch.QuickExecSQL({QStringLiteral("SELECT RP.*"), QStringLiteral("FROM RuchPrzychodni RP"),
                       QStringLiteral("WHERE"),
                       QStringLiteral("  RP.Pacjent = :pacjent AND RP.zaklad = :zaklad AND "), warunek,
                       QStringLiteral("ORDER BY RP.prz_data DESC")},
                      wartosci);
    if (ruch.IsEmpty()) {
        ruch.Close();
        return false;
    }
    ruch.First();
    SetWizyta(Liczba(ruch, "WIZYTA"));
    PobierzPobyt(Pac, Liczba(ruch, "POBYT"), {}, 0);
    const QDateTime data = Data(ruch, "PRZ_DATA");
    FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(data);
    FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(data);
    FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(Tekst(ruch, "CHOROBAZAS1"));
    if (dmBadanie) {
        int badanie = Liczba(ruch, "BADANIE");
        if (badanie == 0)
            badanie = int(LiczbaZapytania(
                {QStringLiteral("SELECT klucz FROM Historia"), QStringLiteral("WHERE"),
                 QStringLiteral("  procedura IS NULL AND typ = 'B' AND rodzaj = 'B' AND "),
                 QStringLiteral("  pacjent = :pac AND pobyt = :pob AND wizyta = :wiz AND zaklad = :zak")},
                {Pac, Liczba(ruch, "POBYT"), Liczba(ruch, "WIZYTA"), gabinet}));
        if (badanie > 0)
            dmBadanie->HistoriaOtworz(badanie);
    }
    dmHistoria()->HistoriaOtworz(*this);
    PobierzStatusyPobytu(Pacjent(), Pobyt(), Wizyta(), false);
    DaneGabinetuDoModulow();
    OZ_PobranieWizyty();
    return true;
}

void TobjPrzychodni::UtworzWizyteGabinetu(int Pac, bool AAutomat, int AZlec, const QDateTime& ADataZlec,
                                          bool AOtworzZlecenieBiezace) {
    // 1. The visit's moment: a day's visit made today is made now.
    QDateTime T = ADataZlec.isValid() ? Dzien(ADataZlec) : [this] {
        const TKvnOpenDataField* przyjecie = FindField(QStringLiteral("DataPrzyjecia"));
        return przyjecie ? przyjecie->AsDateTime() : QDateTime();
    }();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    if (const QDateTime teraz = db.ServerTime(); T.isValid() && T == Dzien(teraz))
        T = teraz;
    const QDateTime dzien = Dzien(T);
    // 2.
    UstawPacjentaPobytWizyte(Pac, 0, 0);
    const QString grupa = GrupaZakladu();
    const bool diagnostyczny = grupa == u"D" || grupa == u"Z";
    const int wstecz = diagnostyczny ? 90 : 6;
    // A unique_ptr rather than an optional: GCC takes the optional's flag for uninitialised.
    std::unique_ptr<KvnWaitCursor> klepsydra;
    if (!AAutomat)
        klepsydra = std::make_unique<KvnWaitCursor>();
    bool szpitalny = false;
    int S = 0;
    bool laczZlecenie = true;
    bool anulowano = false;
    auto query = db.NewQuery();
    if (AZlec == 0) {
        // 3a. A patient on a ward, or with a stay of the admission room.
        int kandydat = 0;
        if (db.IsRecord(*query,
                        {QStringLiteral("SELECT pobyt FROM RuchOddzialowy WHERE"),
                         QStringLiteral("pacjent = :pacjent"), QStringLiteral("AND stan = 'O' ")},
                        {Pac}) ||
            db.IsRecord(*query,
                        {QStringLiteral("SELECT klucz AS pobyt FROM Pobyty WHERE"),
                         QStringLiteral("pacjent = :pacjent"), QStringLiteral("AND rodzaj = 'I' ")},
                        {Pac})) {
            szpitalny = true;
            kandydat = query->FieldByName(QStringLiteral("POBYT")).AsInteger();
        }
        // 3b.
        if (szpitalny && !ImportZZewnatrz) {
            if (PacjentSzpitalny) {
                S = kandydat;
            } else {
                klepsydra.reset();
                if (grupa != u"P") {
                    if (Question(QStringLiteral("Pacjent przebywa obecnie w szpitalu\n\rCzy dołączyć wizytę "
                                                "do pobytu szpitalnego ?")))
                        S = kandydat;
                } else if (!Question(QStringLiteral("Pacjent przebywa obecnie w szpitalu\n\rCzy kontynuować "
                                                    "rejestrację wizyty ?"))) {
                    anulowano = true;
                }
                if (!AAutomat)
                    klepsydra = std::make_unique<KvnWaitCursor>();
            }
        }
        // 3c. An entry booked in the unit's queue around the day.
        if (!anulowano && !ImportZZewnatrz) {
            QStringList sql = {
                QStringLiteral(
                    "SELECT Z.klucz, Z.Pobyt, Z.Na_kiedy, O.Nazwisko || ' ' || O.Imie AS NazwiskoImie, "
                    "w_ap_kolce, w_ap_dilo"),
                QStringLiteral("FROM zlecenia Z LEFT JOIN Osoby O ON O.Klucz = Z.Do_kogo "),
                QStringLiteral("WHERE"),
                QStringLiteral("  Z.pacjent = :pac AND Z.wyk_zaklad = :zaklad AND "),
                QStringLiteral("  Z.na_kiedy >= :poczatek AND Z.na_kiedy < :koniec AND"),
                QStringLiteral("  Z.stan = 'D' AND Z.typ IN ('B', 'A', 'G') ")};
            QVariantList wartosci{Pac, Zaklad(), dzien.addDays(-wstecz), dzien.addDays(7)};
            if (szpitalny && S > 0) {
                sql << QStringLiteral("  AND Z.Pobyt = :pobyt");
                wartosci << S;
            }
            sql << QStringLiteral("ORDER BY na_kiedy");
            db.QuickExecSQL(*query, sql, wartosci);
            for (query->First(); !query->Eof(); query->Next()) {
                const QDateTime naKiedy = query->FieldByName(QStringLiteral("NA_KIEDY")).AsDateTime();
                const bool listaOczekujacych =
                    !Tekst(*query, "W_AP_KOLCE").isEmpty() || !Tekst(*query, "W_AP_DILO").isEmpty();
                if (listaOczekujacych && naKiedy.date() != T.date())
                    continue;
                AZlec = query->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
                const QString kto = Tekst(*query, "NAZWISKOIMIE");
                klepsydra.reset();
                if (!Question(
                        QStringLiteral("Pacjent jest zapisany na ") +
                        KvnDateDisplay::Text(DisplayDateFormat().isEmpty() ? QStringLiteral("yyyy-mm-dd")
                                                                           : DisplayDateFormat(),
                                             naKiedy) +
                        (kto.isEmpty() ? QString() : QStringLiteral(" do ") + kto) + QStringLiteral("\n\r") +
                        QStringLiteral("Czy bieżąca wizyta dotyczy tego zapisu w kolejce ?"))) {
                    AZlec = 0;
                    laczZlecenie = false;
                }
                if (!AAutomat)
                    klepsydra = std::make_unique<KvnWaitCursor>();
                break;
            }
        }
    } else if (diagnostyczny) {
        // 4. An order of a hospital stay joins it.
        if (db.IsRecord(
                *query,
                {QStringLiteral("SELECT Z.Pobyt, P.Rodzaj, R.Pacjent"), QStringLiteral("FROM"),
                 QStringLiteral("  (Zlecenia Z JOIN Pobyty P ON P.Klucz = Z.Pobyt)"),
                 QStringLiteral("  LEFT JOIN RuchOddzialowy R ON R.Pobyt = Z.Pobyt AND R.Stan = 'O' "),
                 QStringLiteral("WHERE"), QStringLiteral("  Z.Pacjent = :pacjent AND Z.Klucz = :klucz")},
                {Pac, AZlec}) &&
            (query->FieldByName(QStringLiteral("PACJENT")).AsInteger() >= 1 ||
             Tekst(*query, "RODZAJ") == u"I")) {
            szpitalny = true;
            S = query->FieldByName(QStringLiteral("POBYT")).AsInteger();
        }
    }
    // 5.
    if (anulowano)
        return;
    if (!szpitalny || S == 0)
        S = int(LiczbaZapytania({QStringLiteral("SELECT Max(klucz) FROM pobyty"), QStringLiteral("WHERE"),
                                 QStringLiteral("  rodzaj = 'A' AND Pacjent = :pacjent AND "),
                                 QStringLiteral("  zgl_data >= :pocz AND zgl_data < :kon ")},
                                {Pac, dzien, dzien.addDays(1)}));
    const int V = S != 0
                      ? int(LiczbaZapytania({QStringLiteral("SELECT Max(wizyta) FROM RuchPrzychodni"),
                                             QStringLiteral("WHERE Pacjent = :pacjent AND Pobyt = :pobyt")},
                                            {Pac, S})) +
                            1
                      : 1;
    S = PobierzPobyt(Pac, S, T, 0);
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    TKvnClientDataSet& ruch = *r.RuchPrzychodni();
    ruch.KvnCalculateDisable(QString());
    auto liczenie = qScopeGuard([&ruch] { ruch.KvnCalculateEnable(QString()); });
    r.RuchPrzychodniOtworz(S, Zaklad(), V, false);
    ruch.Append();
    const int osoba = WartoscNazwana("OsobaPrzyjmujaca");
    PoleZbioru(ruch, "ROK").SetAsInteger(T.date().year());
    PoleZbioru(ruch, "ZAKLAD").SetAsInteger(Zaklad());
    PoleZbioru(ruch, "POBYT").SetAsInteger(S);
    PoleZbioru(ruch, "WIZYTA").SetAsInteger(V);
    PoleZbioru(ruch, "PACJENT").SetAsInteger(Pac);
    PoleZbioru(ruch, "PRZ_DATA").SetAsDateTime(T);
    if (osoba > 0)
        PoleZbioru(ruch, "PRZ_OSOBA").SetAsInteger(osoba);
    const KvnDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (Tekst(&pacjenci, QStringLiteral("TYPDOWODU")) != u"3") {
        if (const QString oddzial = Tekst(&pacjenci, QStringLiteral("KASACHORYCH")); !oddzial.isEmpty()) {
            const QString podstawa = UstawienieZakladu("PodstawaSwiadczeniaGabinetu").toString().trimmed();
            PoleZbioru(ruch, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("N"));
            PoleZbioru(ruch, "DOK_UBEZP_ODDZIAL_NFZ").SetAsString(oddzial);
            PoleZbioru(ruch, "PODSTAWA").SetAsString(podstawa.isEmpty() ? QStringLiteral("B") : podstawa);
        } else {
            PoleZbioru(ruch, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("P"));
            PoleZbioru(ruch, "PODSTAWA").SetAsString(QStringLiteral("B"));
        }
    } else {
        PoleZbioru(ruch, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("I"));
        PoleZbioru(ruch, "DOK_UBEZP_PANSTWO").SetAsString(Tekst(&pacjenci, QStringLiteral("ADRPANSTWO")));
        PoleZbioru(ruch, "DOK_UBEZP_TYTUL_UBEZP").SetAsString(QStringLiteral("UE"));
    }
    PoleZbioru(ruch, "TYPWIZYTY").SetAsString(UstawienieZakladu("TypWizyty").toString().trimmed());
    PoleZbioru(ruch, "KODSWIADCZMZ").SetAsString(UstawienieZakladu("SwiadczenieMZ").toString().trimmed());
    const QString mz3 = UstawienieZakladu("SwiadczenieMZ3").toString().trimmed();
    PoleZbioru(ruch, "KODSWIADCZMZ3").SetAsString(mz3.isEmpty() ? QStringLiteral("4") : mz3);
    // e.
    SetWizyta(V);
    // f. The examination entry of the visit.
    if (dmBadanie) {
        dmBadanie->SetKluczHistorii(0);
        KvnDataSet& h = *dmBadanie->Historia();
        PoleZbioru(h, "PACJENT").SetAsInteger(Pac);
        PoleZbioru(h, "POBYT").SetAsInteger(S);
        PoleZbioru(h, "WIZYTA").SetAsInteger(V);
        PoleZbioru(h, "ZAKLAD").SetAsInteger(Zaklad());
        PoleZbioru(h, "DATA").SetAsDateTime(T);
        if (osoba > 0)
            PoleZbioru(h, "OSOBA").SetAsInteger(osoba);
        PoleZbioru(h, "TYP").SetAsString(QStringLiteral("B"));
        PoleZbioru(h, "RODZAJ").SetAsString(QStringLiteral("B"));
        PoleZbioru(h, "ILOSC").SetAsInteger(1);
        if (MaWiersz(dmZaklady()->Zaklady()))
            PoleZbioru(h, "ZESTAW").SetAsString(Tekst(*dmZaklady()->Zaklady(), "ZESTAW"));
        PoleZbioru(ruch, "BADANIE").SetAsInteger(Liczba(h, "KLUCZ"));
    }
    // g. The order the visit executes: the one given, or the unit's order of the day.
    QObject wlasciciel;
    TKvnDataSetProvider* provider = nullptr;
    TKvnClientDataSet* zlecenie = NowyZbiorRejestru(&wlasciciel, QStringLiteral("Zlecenie"), provider);
    if (AZlec < 1 && !ImportZZewnatrz)
        zlecenie->QuickExecSQL({QStringLiteral("SELECT Z.* FROM zlecenia Z"), QStringLiteral("WHERE"),
                                QStringLiteral("  Z.pacjent = :pacjent AND Z.wyk_zaklad = :zaklad AND"),
                                QStringLiteral("  Z.na_kiedy >= :poczatek AND Z.na_kiedy < :koniec AND"),
                                QStringLiteral("  Z.stan = 'D' AND Z.typ = 'B'")},
                               {Pac, Zaklad(), dzien, dzien.addDays(1)});
    else if (AZlec >= 1)
        zlecenie->QuickExecSQL(
            {QStringLiteral("SELECT Z.* FROM zlecenia Z"), QStringLiteral("WHERE Z.Klucz = :klucz")},
            {AZlec});
    // h.
    if (MaWiersz(*zlecenie)) {
        if (Tekst(*zlecenie, "TYP") == u"T")
            laczZlecenie = false;
        if (laczZlecenie)
            PoleZbioru(ruch, "ZLECENIE").SetAsInteger(Liczba(*zlecenie, "KLUCZ"));
        KopiujPola(*zlecenie, ruch, kKolumnySkierowania, {}, true, false, false, false);
        if (const QString dokument = Tekst(ruch, "DOK_UBEZP_TYP_DOKUM");
            dokument == u"W" || dokument == u"O") {
            for (const char* pole : {"DOK_UBEZP_TYP_DOKUM", "DOK_UBEZP_POCZATEK", "DOK_UBEZP_KONIEC",
                                     "DOK_UBEZP_TYTUL_UBEZP", "DOK_UBEZP_NUMER"})
                PoleZbioru(ruch, pole).Clear();
            UporzadkujDokumentUbezpieczenia(ruch);
        }
        if (!PoleZbioru(*zlecenie, "CHOROBA").IsNull())
            PoleZbioru(ruch, "CHOROBAZAS1").SetAsString(PoleZbioru(*zlecenie, "CHOROBA").AsString());
        if (TdmZlecenia* biezace = dmZlecenieBiezace(); biezace && AOtworzZlecenieBiezace && laczZlecenie) {
            biezace->ZleceniaOtworz(Liczba(*zlecenie, "KLUCZ"));
            biezace->OtwarcieProcedurZlecenia();
        }
        const TKvnProgram* program = TKvnProgram::Current();
        const QString grupaUzytkownika = program ? program->UserGroup.trimmed() : QString();
        if (UstawienieZakladuLogiczne("LekarzWgZlecenia") && grupaUzytkownika != u"L" &&
            Liczba(*zlecenie, "DO_KOGO") > 0)
            PoleZbioru(ruch, "PRZ_OSOBA").SetAsInteger(Liczba(*zlecenie, "DO_KOGO"));
    }
    // i.-k. The referral and diagnoses of earlier visits.
    const bool bezSkierowania = Liczba(ruch, "SKR_OSOBA") == 0 && Tekst(ruch, "SKR_LEK_NR").isEmpty() &&
                                Liczba(ruch, "SKR_FIRMA") == 0;
    const bool bezRozpoznania = Tekst(ruch, "CHOROBAZAS1").isEmpty();
    const bool kontynuacja = UstawienieZakladuLogiczne("SkierowanieDlaKontynuacji");
    const bool zostajeK = kontynuacja && Tekst(ruch, "PODSTAWA") == u"K";
    const QDateTime dzis = Dzien(KvnClock::Instance().Now());
    if (bezSkierowania && !ImportZZewnatrz &&
        (UstawienieZakladuLogiczne("PoprzednieSkierowanie") || kontynuacja) &&
        Tekst(ruch, "DOK_UBEZP_TYP_INSTYTUCJI") != u"P") {
        const int ileDni = UstawienieZakladuLogiczne("UwzgledniacStareSkierowania") ? 7000 : 365;
        if (UtworzSkierowania(Pac, dzis.addDays(-ileDni), Zaklad(), true, 0,
                              UstawienieZakladuLogiczne("PS_IgnorujInfoLekKier"))) {
            KopiujPola(*r.Skierowania(), ruch, QString(), {}, true, false, false, false);
            if (!Tekst(ruch, "DOK_UBEZP_TYP_DOKUM").isEmpty()) {
                const QDateTime przyjecie = Dzien(Data(ruch, "PRZ_DATA"));
                PoleZbioru(ruch, "DOK_UBEZP_POCZATEK").SetAsDateTime(przyjecie);
                PoleZbioru(ruch, "DOK_UBEZP_KONIEC").SetAsDateTime(przyjecie.addDays(1).addMSecs(-1));
            }
            if (zostajeK)
                PoleZbioru(ruch, "PODSTAWA").SetAsString(QStringLiteral("K"));
        }
    }
    if (bezRozpoznania && UstawienieZakladuLogiczne("PoprzednieRozpoznanie") && !ImportZZewnatrz &&
        UtworzChoroby(Pac, dzis.addDays(-365), Zaklad()))
        KopiujPola(
            *r.Skierowania(), ruch,
            QStringLiteral(",CHOROBAZAS1,CHOROBAZAS2,CHOROBAZAS3,CHOROBAWSP1,CHOROBAWSP2,CHOROBAWSP3,"), {},
            true, false, false, false);
    // l.
    liczenie.dismiss();
    ruch.KvnCalculateEnable(QString());
    dmHistoria()->HistoriaOtworz(*this);
    if (const int badanie = UstawienieZakladu("Procedura").toInt(); badanie > 0 && !ImportZZewnatrz)
        UtworzProcedureGabinetu(badanie, 1);
    if (UstawienieZakladuLogiczne("AutomatycznyZapisWizyty"))
        ZapiszPobytGabinetu(true);
    // m.
    FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(Data(ruch, "PRZ_DATA"));
    FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(Data(ruch, "PRZ_DATA"));
    FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(Tekst(ruch, "CHOROBAZAS1"));
    PobierzStatusyPobytu(Pacjent(), Pobyt(), Wizyta(), false);
    DaneGabinetuDoModulow();
    OZ_NowaWizyta();
}

void TobjPrzychodni::UstawNumerPobytuGabinetu() {
    TKvnClientDataSet& ruch = *FdmRuchPrzychodni->RuchPrzychodni();
    const QDateTime data = Data(ruch, "PRZ_DATA");
    if (!data.isValid())
        return;
    const int rok = data.date().year();
    if (Liczba(ruch, "ROK") != rok)
        PoleZbioru(ruch, "ROK").SetAsInteger(rok);
    const int zaklad = Liczba(ruch, "ZAKLAD");
    KvnField& numer = PoleZbioru(ruch, "NUMER");
    const int wpisany = numer.AsInteger();
    const bool wolny =
        wpisany > 0 &&
        LiczbaZapytania({QStringLiteral("SELECT COUNT(*) FROM RuchPrzychodni"),
                         QStringLiteral("WHERE rok = :rok AND zaklad = :zaklad AND numer = :numer AND "
                                        "id_nfz <> :id")},
                        {rok, zaklad, wpisany, Liczba(ruch, "ID_NFZ")}) == 0;
    // A number the visit keeps is drawn again only for a new visit, whose typed number raises the
    // book's counter; so does a number typed anew for a visit, or one it takes into another year's
    // or unit's book: the database keeps no book number above its counter.
    const bool zachowany = numer.OldValue().toInt() == wpisany &&
                           PoleZbioru(ruch, "ROK").OldValue().toInt() == rok &&
                           PoleZbioru(ruch, "ZAKLAD").OldValue().toInt() == zaklad;
    if (wolny && ruch.State() != KvnDataSetState::Insert && zachowany)
        return;
    numer.SetAsInteger(
        dmNumeryKsiag()->NowyNumer(rok, zaklad, QStringLiteral("G"), wolny ? wpisany : 0, &ruch));
}

void TobjPrzychodni::ZapiszPobytGabinetu(bool AAutomat) {
    OZ_PrzedZapisemWizyty();
    std::optional<KvnWaitCursor> klepsydra;
    if (!AAutomat)
        klepsydra.emplace();
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    TKvnClientDataSet& ruch = *r.RuchPrzychodni();
    // 2. An outpatient stay is one day: only the hour of the visit may move.
    if (MaWiersz(pobyt) && MaWiersz(ruch)) {
        const QString rodzaj = Tekst(pobyt, "RODZAJ");
        if ((rodzaj == u"A" || rodzaj == u"L") &&
            Dzien(Data(pobyt, "ZGL_DATA")) != Dzien(Data(ruch, "PRZ_DATA")))
            throw EKvnError(QStringLiteral("Data wizyty w gabinecie niezgodna\n\rz datą rejestracji w "
                                           "przychodni\n\r(korygować można tylko godzinę przyjęcia)"));
    }
    // 3.
    if (!AAutomat && Edytowany(ruch))
        TestowaniePodstawyPobytu(ruch, *dmPacjenci()->Pacjenci(), Data(ruch, "PRZ_DATA"));
    WTransakcji(nullptr, [&] {
        // 4.
        if (Edytowany(pobyt))
            dmPobyty()->PobytyZapisz();
        // 5.
        if (Edytowany(ruch)) {
            PrzedZapisemPodstawyPobytu(ruch, UstawienieZakladu("TypWizyty").toString().trimmed());
            UstawNumerPobytuGabinetu();
            const int zlecenie = Liczba(ruch, "ZLECENIE");
            if (ruch.State() == KvnDataSetState::Insert && zlecenie > 0) {
                TdmDataBase& db = TdmDataBase::GlobalRequired();
                auto query = db.NewQuery();
                int osoba = WartoscNazwana("OsobaPrzyjmujaca");
                if (osoba == 0)
                    osoba = Osoba();
                const QDateTime przyjecie = Data(ruch, "PRZ_DATA");
                QDateTime wKolejce;
                if (db.IsRecord(*query,
                                {QStringLiteral("SELECT Data FROM Zlecenia"),
                                 QStringLiteral("WHERE Klucz = :klucz AND W_kolejce = 'T' ")},
                                {zlecenie}))
                    wKolejce = query->FieldByName(QStringLiteral("DATA")).AsDateTime();
                // An order queued for the visit's day leaves the queue; one queued earlier stays on
                // it, executed.
                QStringList sql = {QStringLiteral("UPDATE Zlecenia"), QStringLiteral("SET")};
                if (wKolejce.isValid() && wKolejce.date() == przyjecie.date())
                    sql << QStringLiteral("  W_kolejce = 'N', ") << QStringLiteral("  Nr_kolejki = NULL, ");
                sql << QStringLiteral("  stan = 'W', ") << QStringLiteral("  wyk_osoba = :osoba,")
                    << QStringLiteral("  wyk_data = :data") << QStringLiteral("WHERE Klucz = :klucz");
                db.QuickExecSQL(*query, sql, {osoba > 0 ? QVariant(osoba) : QVariant(), przyjecie, zlecenie});
                db.QuickExecSQL(*query,
                                {QStringLiteral("UPDATE SKLADNIKI_KARTYPAC"),
                                 QStringLiteral("SET Wykonanie = :wykonanie"),
                                 QStringLiteral("WHERE Wykonanie IS NULL AND zlecenie = :zlecenie")},
                                {QString::number(Liczba(ruch, "ID_NFZ")), zlecenie});
                PobierzZlecenia(Pacjent(), Pobyt(), Tekst(ruch, "SKR_ROOT"), Tekst(ruch, "SKR_EXTENSION"));
                if (TdmZlecenia* biezace = dmZlecenieBiezace()) {
                    biezace->ZleceniaOtworz(zlecenie);
                    biezace->OtwarcieProcedurZlecenia();
                }
            }
            r.RuchPrzychodniZapisz();
        }
        // 6. The examination follows the visit's moment and person.
        if (dmBadanie && MaWiersz(dmBadanie->Historia())) {
            KvnDataSet& badanie = *dmBadanie->Historia();
            if (Data(badanie, "DATA") != Data(ruch, "PRZ_DATA")) {
                DoEdycji(badanie);
                PoleZbioru(badanie, "DATA").SetAsVariant(PoleZbioru(ruch, "PRZ_DATA").AsVariant());
            }
            if (Liczba(badanie, "OSOBA") != Liczba(ruch, "PRZ_OSOBA")) {
                DoEdycji(badanie);
                PoleZbioru(badanie, "OSOBA").SetAsVariant(PoleZbioru(ruch, "PRZ_OSOBA").AsVariant());
            }
            if (Edytowany(badanie))
                dmBadanie->HistoriaZapisz();
        }
        // 7.
        if (TKvnClientDataSet& h = *dmHistoria()->Historia();
            Edytowany(h) && MaWiersz(ruch) && Liczba(h, "ZAKLAD") == Liczba(ruch, "ZAKLAD") &&
            Liczba(h, "POBYT") == Liczba(ruch, "POBYT") && Liczba(h, "WIZYTA") == Liczba(ruch, "WIZYTA"))
            dmHistoria()->HistoriaZapisz();
    });
}

void TobjPrzychodni::UsunPobytGabinetu() {
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    TKvnClientDataSet& ruch = *r.RuchPrzychodni();
    if (!MaWiersz(ruch))
        return;
    // A visit never saved has nothing stored: its rows are only dropped.
    if (ruch.State() == KvnDataSetState::Insert) {
        if (dmBadanie)
            dmBadanie->HistoriaAnuluj();
        r.RuchPrzychodniAnuluj();
        UstawPacjentaPobytWizyte(Pacjent(), 0, 0);
        return;
    }
    const int pobyt = Liczba(ruch, "POBYT");
    const int badanie = Liczba(ruch, "BADANIE");
    const int zlecenie = Liczba(ruch, "ZLECENIE");
    TKvnClientDataSet& pobyty = *dmPobyty()->Pobyty();
    WTransakcji(nullptr, [&] {
        r.RuchPrzychodniUsun();
        if (badanie > 0 && dmBadanie && MaWiersz(dmBadanie->Historia()))
            dmBadanie->HistoriaUsun();
        // The stay goes with its last visit when nothing else of it is stored; a hospital stay the
        // visit joined is never the visit's to delete, however empty its clinic rows leave it.
        if (MaWiersz(pobyty) && Liczba(pobyty, "KLUCZ") == pobyt) {
            const QString rodzaj = Tekst(pobyty, "RODZAJ");
            bool uzywany = rodzaj != u"A" && rodzaj != u"L";
            for (const char* tabela : {"RuchPrzychodni", "historia", "zlecenia"})
                uzywany = uzywany ||
                          LiczbaZapytania(
                              {QStringLiteral("SELECT COUNT(pobyt) FROM %1").arg(QString::fromLatin1(tabela)),
                               QStringLiteral("WHERE pobyt = :pobyt")},
                              {pobyt}) > 0;
            if (uzywany)
                dmPobyty()->PobytyWyczysc();
            else
                dmPobyty()->PobytyUsun();
        }
    });
    if (zlecenie > 0) {
        PobierzZlecenia(Pacjent(), pobyt, QString(), QString());
        if (TdmZlecenia* biezace = dmZlecenieBiezace(); biezace && biezace->Zlecenia()->Active())
            biezace->ZleceniaWyczysc();
    }
    UstawPacjentaPobytWizyte(Pacjent(), 0, 0);
}

void TobjPrzychodni::UtworzProcedureGabinetu(int AProc, int AIlosc) {
    const TKvnClientDataSet& ruch = *FdmRuchPrzychodni->RuchPrzychodni();
    if (!MaWiersz(ruch))
        return;
    TdmHistoria& historia = *dmHistoria();
    historia.HistoriaTestNFZiPodpisuBeforeInsert(Liczba(ruch, "PACJENT"), Liczba(ruch, "POBYT"),
                                                 Liczba(ruch, "WIZYTA"));
    historia.SetKluczHistorii(0);
    TKvnClientDataSet& h = *historia.Historia();
    const QDateTime wizyta = Data(ruch, "PRZ_DATA");
    const QDateTime teraz = TdmDataBase::GlobalRequired().ServerTime();
    {
        h.KvnCalculateDisable(QString());
        auto liczenie = qScopeGuard([&h] { h.KvnCalculateEnable(QString()); });
        for (const char* pole : {"PACJENT", "POBYT", "WIZYTA", "ZAKLAD"})
            PoleZbioru(h, pole).SetAsInteger(Liczba(ruch, pole));
        PoleZbioru(h, "DATA").SetAsDateTime(wizyta.date() == teraz.date() ? teraz : wizyta);
        const TKvnProgram* program = TKvnProgram::Current();
        const QString grupa = program ? program->UserGroup.trimmed() : QString();
        if (!grupa.isEmpty() && QStringLiteral("LPOTF").contains(grupa) && UserKey > 0)
            PoleZbioru(h, "OSOBA").SetAsInteger(UserKey);
        else if (Liczba(ruch, "PRZ_OSOBA") > 0)
            PoleZbioru(h, "OSOBA").SetAsInteger(Liczba(ruch, "PRZ_OSOBA"));
        PoleZbioru(h, "ILOSC").SetAsInteger(AIlosc);
        const QString grupaZakladu = GrupaZakladu();
        if (Liczba(ruch, "ZLECENIE") > 0 && (grupaZakladu == u"D" || grupaZakladu == u"Z"))
            PoleZbioru(h, "ZLECENIE").SetAsInteger(Liczba(ruch, "ZLECENIE"));
        PoleZbioru(h, "RODZAJ").SetAsString(QStringLiteral("B"));
    }
    PoleZbioru(h, "PROCEDURA").SetAsInteger(AProc);
}

void TobjPrzychodni::ZapiszProcedureGabinetu() {
    TKvnClientDataSet& h = *dmHistoria()->Historia();
    if (!Edytowany(h))
        return;
    const QDate wizyta = Data(*FdmRuchPrzychodni->RuchPrzychodni(), "PRZ_DATA").date();
    const QDate wykonanie = Data(h, "DATA").date();
    if (!UstawienieZakladuLogiczne("BezKontroliDaty") && wizyta.isValid() && wykonanie.isValid()) {
        if (wykonanie < wizyta &&
            !Question(
                QStringLiteral("Data wykonania wcześniejsza od daty wizyty\n\rczy na pewno tak ma zostać ?")))
            throw EKvnAbort();
        if (wykonanie > wizyta)
            throw EKvnError(QStringLiteral("Data wykonania późniejsza od wizyty"));
    }
    const KvnWaitCursor klepsydra;
    dmHistoria()->HistoriaZapisz();
}

void TobjPrzychodni::PobytDoKartyPacjenta() {
    const TKvnClientDataSet& ruch = *FdmRuchPrzychodni->RuchPrzychodni();
    if (!MaWiersz(ruch))
        return;
    TdmPacjenci& pacjenci = *dmPacjenci();
    pacjenci.KartaPacjentaOtworz(Pacjent(), QStringLiteral("D"));
    TKvnClientDataSet& karty = *pacjenci.KartaPacjenta();
    if (!MaWiersz(karty))
        throw EKvnError(QStringLiteral("Brak karty pacjenta"));
    if (karty.RecordCount() > 1) {
        QStringList wykaz;
        for (karty.First(); !karty.Eof(); karty.Next())
            wykaz << QString::number(Liczba(karty, "KLUCZ")) + QLatin1Char('=') + Tekst(karty, "OpisKarty");
        karty.Last();
        if (!SelectFromList(wykaz.join(u'\n'), QString::number(Liczba(karty, "KLUCZ")),
                            QStringLiteral("Wybierz kartę")))
            throw EKvnAbort();
        karty.Locate(QStringLiteral("KLUCZ"), SelectedListValue.toInt());
    }
    const QString grupa = GrupaZakladu();
    const QString typ = grupa == u"P"   ? QStringLiteral("DB")
                        : grupa == u"D" ? QStringLiteral("DG")
                        : grupa == u"Z" ? QStringLiteral("DA")
                                        : QString();
    const int karta = Liczba(karty, "KLUCZ");
    const QString wykonanie = QString::number(Liczba(ruch, "ID_NFZ"));
    pacjenci.SkladnikiKartyPacOtwarcie(karta);
    TKvnClientDataSet& skladniki = *pacjenci.SkladnikiKartyPac();
    if (skladniki.Locate(QStringLiteral("WYKONANIE"), wykonanie))
        throw EKvnError(QStringLiteral("Wizyta jest już dołączona do karty"));
    pacjenci.SkladnikiKartyPacAppend();
    PoleZbioru(skladniki, "DATA").SetAsDateTime(Dzien(KvnClock::Instance().Now()));
    PoleZbioru(skladniki, "TYP").SetAsString(typ);
    PoleZbioru(skladniki, "GABINET").SetAsInteger(Liczba(ruch, "ZAKLAD"));
    PoleZbioru(skladniki, "WYKONANIE").SetAsString(wykonanie);
    pacjenci.SkladnikiKartyPacZapisz();
    ShowMsg(QStringLiteral("Dołączono wizytę do karty pacjenta"));
}

void TobjPrzychodni::DaneGabinetuDoModulow() {
    const TKvnClientDataSet& ruch = *FdmRuchPrzychodni->RuchPrzychodni();
    if (MaWiersz(ruch))
        LekarzDoModulow(Liczba(ruch, "PRZ_OSOBA"));
}

void TobjPrzychodni::ZlecenieZGabinetu(const KvnDataSet& ARuchPrz, KvnDataSet& AZlec) {
    AZlec.DisableControls();
    auto wlacz = qScopeGuard([&AZlec] { AZlec.EnableControls(); });
    ZlecenieZKontekstu(ARuchPrz, AZlec, Liczba(ARuchPrz, "ZAKLAD"), Liczba(ARuchPrz, "PRZ_OSOBA"),
                       Data(ARuchPrz, "PRZ_DATA"), TekstJesliJest(ARuchPrz, QStringLiteral("CHOROBAZAS1")));
    for (const char* pole : {"TYPWIZYTY", "PROGRAMMED"})
        PoleZbioru(AZlec, pole).SetAsVariant(PoleZbioru(ARuchPrz, pole).AsVariant());
}

void TobjPrzychodni::ZlecenieZRejestracji(const KvnDataSet& APobyt, KvnDataSet& AZlec) {
    AZlec.DisableControls();
    auto wlacz = qScopeGuard([&AZlec] { AZlec.EnableControls(); });
    for (const char* pole : {"DOK_UBEZP_TYP_INSTYTUCJI", "PODSTAWA", "DOK_UBEZP_ODDZIAL_NFZ", "TYPWIZYTY",
                             "PROGRAMMED", "SKR_FIRMA", "SKR_ZAKLAD", "SKR_OSOBA"})
        PoleZbioru(AZlec, pole).SetAsVariant(PoleZbioru(APobyt, pole).AsVariant());
    if (const QDateTime skierowanie = Data(APobyt, "SKR_DATA");
        skierowanie.isValid() && skierowanie.date() > QDate(1899, 12, 30))
        PoleZbioru(AZlec, "SKR_DATA").SetAsDateTime(QDateTime(skierowanie.date(), QTime(0, 0)));
    if (const QString choroba = TekstJesliJest(APobyt, QStringLiteral("CHOROBAZAS1")); !choroba.isEmpty())
        PoleZbioru(AZlec, "CHOROBA").SetAsString(choroba);
}

void TobjPrzychodni::EWUS_WGabinecie() {
    const KvnDataSet& ruch = *FdmRuchPrzychodni->RuchPrzychodni();
    if (!MaWiersz(ruch))
        return;
    EwusDnia(Tekst(ruch, "DOK_UBEZP_TYP_INSTYTUCJI"), Data(ruch, "PRZ_DATA"),
             UstawienieZakladuLogiczne("EWUS_DlaPrywatnych"), UstawienieZakladuLogiczne("AutomatycznyEWUS"));
}

bool TobjPrzychodni::EdycjaGabinetu() {
    const TKvnClientDataSet& ruch = *FdmRuchPrzychodni->RuchPrzychodni();
    return (MaWiersz(ruch) && Edytowany(*dmPacjenci()->Pacjenci())) || Edytowany(*dmPobyty()->Pobyty()) ||
           Edytowany(ruch) || Edytowany(*dmZlecenia()->Zlecenia()) ||
           (dmBadanie && Edytowany(*dmBadanie->Historia()));
}

void TobjPrzychodni::PobierzBledyNFZ() {
    BledyDlaNFZ_pacjent.clear();
    OpisBledowDlaNFZ_pacjent.clear();
    BledyDlaNFZ_wizyta.clear();
    OpisBledowDlaNFZ_wizyta.clear();
    FBledyWizyty.clear();
    FBledyPoliczone = false;
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    const TKvnClientDataSet& ruch = *r.RuchPrzychodni();
    if (!MaWiersz(ruch))
        return;
    const TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (MaWiersz(pacjenci)) {
        QString pacjenta;
        TestyNFZPacjenta(pacjenci, pacjenta);
        BledyDlaNFZ_pacjent = WybierzBledyNFZ(pacjenta, QStringLiteral("RP"));
        OpisBledowDlaNFZ_pacjent =
            OpisyBledowNFZ(BledyDlaNFZ_pacjent, QStringLiteral("RP"), QStringLiteral("\n"));
        TestyNFZWizyty(pacjenci, ruch, FBledyWizyty);
        FBledyPoliczone = true;
    }
    if (!EdycjaGabinetu() && !r.ObslugaBledowDlaNFZ)
        ZapiszBledyWizyty();
    BledyDlaNFZ_wizyta = FBledyWizyty;
    if (UstawienieZakladuLogiczne("BezKontroliDaty"))
        BledyDlaNFZ_wizyta = PominBledyNFZ(BledyDlaNFZ_wizyta, QStringLiteral("3007;4023"));
    if (UstawienieZakladuLogiczne("TestowanieICD9DoNFZ"))
        BledyDlaNFZ_wizyta = PominBledyNFZ(BledyDlaNFZ_wizyta, QStringLiteral("4022"));
    OpisBledowDlaNFZ_wizyta = OpisyBledowNFZ(BledyDlaNFZ_wizyta, QStringLiteral("RP"), QStringLiteral("\n"));
}

void TobjPrzychodni::ZapiszBledyWizyty() {
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    TKvnClientDataSet& ruch = *r.RuchPrzychodni();
    if (!FBledyPoliczone || !MaWiersz(ruch) || Edytowany(ruch) ||
        Tekst(ruch, "BLEDY_NFZ") == FBledyWizyty.left(100))
        return;
    const bool dane = ruch.SaveUserDataOnChanges;
    r.ObslugaBledowDlaNFZ = true;
    ruch.SaveUserDataOnChanges = false;
    auto przywroc = qScopeGuard([&] {
        r.ObslugaBledowDlaNFZ = false;
        ruch.SaveUserDataOnChanges = dane;
    });
    ruch.Edit();
    PoleZbioru(ruch, "BLEDY_NFZ").SetAsString(FBledyWizyty.left(100));
    PoleZbioru(ruch, "SPRAWDZONO_NFZ").SetAsDateTime(KvnClock::Instance().Now().addSecs(5));
    r.RuchPrzychodniZapisz();
}

void TobjPrzychodni::ZamknijPobyt() {
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    r.WykazRuchuPrzychodniWyczysc();
    // A visit still pending is saved with the stay it was made in, which would otherwise be
    // closed unsaved and leave the visit without its stay.
    if (Edytowany(*r.RuchPrzychodni())) {
        if (Edytowany(*dmPobyty()->Pobyty()))
            ZapiszPobytGabinetu(true);
        else
            r.RuchPrzychodniZapisz();
    }
    // The codes stored are the visit's full ones, never those narrowed for showing.
    else
        ZapiszBledyWizyty();
    FBledyPoliczone = false;
    r.RuchPrzychodniWyczysc();
    dmPobyty()->PobytyWyczysc();
    dmPobyty()->WykazPobytowWyczysc();
    UstawPacjentaPobytWizyte(Pacjent(), 0, 0);
    dmHistoria()->HistoriaWyczysc();
    if (dmHistoria()->WykazHistorii()->Active())
        dmHistoria()->WykazHistorii()->Close();
    dmZlecenia()->ZleceniaWyczysc();
    if (dmBadanie)
        dmBadanie->HistoriaWyczysc();
    if (dmZlecenieBiezace() && dmZlecenieBiezace()->Zlecenia()->Active())
        dmZlecenieBiezace()->ZleceniaWyczysc();
    WyczyscStatusyPobytu();
    Powiadom();
}

void TobjPrzychodni::ZamknijWszystko() {
    TKvnClientDataSet& pacjenci = *dmPacjenci()->Pacjenci();
    if (pacjenci.Active())
        pacjenci.Close();
    SetPacjent(0);
    ZamknijPobyt();
}

// --- Extension package -------------------------------------------------------------------------

void TobjPrzychodni::PodlaczZewnetrzneOprogramowanie(QObject* AForm) {
    ZarejestrujZewnetrzneOprogramowanie(AForm, KolumnaZakladu("ZESTAW"));
}

void TobjPrzychodni::OZ_NowaWizyta() {
    if (!ZdarzenieZewnetrzne(QStringLiteral("NOWAWIZYTA")))
        WL_NowaWizyta(IdentZewnetrzny());
}
void TobjPrzychodni::OZ_PobranieWizyty() {
    ZdarzenieZewnetrzne(QStringLiteral("POBRANIEWIZYTY"));
}
void TobjPrzychodni::OZ_PrzedZapisemWizyty() {
    if (!ZdarzenieZewnetrzne(QStringLiteral("PRZEDZAPISEMWIZYTY")))
        WL_PrzedZapisemWizyty(IdentZewnetrzny());
}
namespace {

const QString kGinekologia = QStringLiteral("GIN-GAB;GIN-PAC");
const QString kFormularz = QStringLiteral("PlikDoWorda_D");

} // namespace

void TobjPrzychodni::WL_NowaWizyta(const QString& AIdent) {
    if (AIdent != kGinekologia || !MaWiersz(FdmRuchPrzychodni->RuchPrzychodni()))
        return;
    const QDate d = Data(*FdmRuchPrzychodni->RuchPrzychodni(), "PRZ_DATA").date();
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto zapytanie = db.NewQuery();
    TKvnSqlQuery& q = *zapytanie;
    if (!db.IsRecord(q,
                     {QStringLiteral("SELECT R.Prz_data, H.Dane"),
                      QStringLiteral("FROM RuchPrzychodni R, Historia H"), QStringLiteral("WHERE"),
                      QStringLiteral("  H.Klucz = R.Badanie AND"), QStringLiteral("  R.ID_NFZ ="),
                      QStringLiteral("    (SELECT MAX(R1.ID_NFZ) FROM RuchPrzychodni R1"),
                      QStringLiteral("     WHERE R1.Pacjent = :Pacjent AND R1.Zaklad = :Zaklad)")},
                     {Pacjent(), Zaklad()}))
        return;
    const QDate h = q.FieldByName(QStringLiteral("PRZ_DATA")).AsDateTime().date();
    if (!h.isValid() || !d.isValid() || h >= d)
        return;
    TKvnParamList dane;
    dane.SetParamText(q.FieldByName(QStringLiteral("DANE")).AsString());
    // The form keeps the date as the text it was typed as.
    const QDate ostMies =
        TextToDate(dane.ReadAsString(QStringLiteral("MEMDANE"), QStringLiteral("CZ_OSTMIES")).trimmed(), 0);
    if (!ostMies.isValid() || ostMies <= QDate(1899, 12, 30))
        return;
    Ciaza(ostMies, d);
    WL_PoleDanych_Zapisz(kFormularz, QStringLiteral("MEMDANE;CZ_OSTMIES"), KvnFormat::DateToText(ostMies));
}

void TobjPrzychodni::WL_PrzedZapisemWizyty(const QString& AIdent) {
    if (AIdent != kGinekologia || !MaWiersz(FdmRuchPrzychodni->RuchPrzychodni()))
        return;
    // A value that is no date counts as none.
    const QVariant v = WL_PoleDanych_Pobierz(kFormularz, QStringLiteral("MEMDANE;CZ_OSTMIES"));
    const QDate ostMies = v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime
                              ? v.toDate()
                              : TextToDate(v.toString().trimmed(), 0);
    if (ostMies.isValid() && ostMies > QDate(1899, 12, 30))
        Ciaza(ostMies, Data(*FdmRuchPrzychodni->RuchPrzychodni(), "PRZ_DATA").date());
}

void TobjPrzychodni::Ciaza(const QDate& AOstMies, const QDate& ADataB) {
    const qint64 dni = AOstMies.daysTo(ADataB);
    const qint64 w = std::abs(dni) / 7;
    if (w <= 2 || w >= 43)
        return;
    const int trymestr = w <= 12 ? 1 : w > 26 ? 3 : 2;
    WL_PoleDanych_Zapisz(kFormularz, QStringLiteral("MEMDANE;CZ_TYDZ"), QString::number(w));
    WL_PoleDanych_Zapisz(kFormularz, QStringLiteral("MEMDANE;CZ_TRYM"), QString::number(trymestr));
    WL_PoleDanych_Zapisz(kFormularz, QStringLiteral("MEMDANE;CZ_DZIEN"), QString::number(dni - 7 * w));
    WL_PoleDanych_Zapisz(kFormularz, QStringLiteral("MEMDANE;CZ_PTP"),
                         KvnFormat::DateToText(AOstMies.addDays(280)));
}
