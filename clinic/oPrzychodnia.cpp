#include "clinic/oPrzychodnia.h"

#include "clinic/dmRuchPrzychodni.h"
#include "clinic/dmSwiadczeniaPacjenta.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnWaitCursor.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncDeletion.h"
#include "helpers/finfunc/FinFuncFields.h"
#include "orders/data/dZlecenia.h"
#include "orders/schedules/dGrafiki.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "registers/units/dmZaklady.h"

#include <QScopeGuard>

namespace {

KvnField& Pole(const KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name));
}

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
    FdmSwiadczeniaPacjenta = std::make_unique<TdmSwiadczeniaPacjenta>();
    FdmSwiadczeniaPacjenta->objDaneWizyty = this;
    FdmSwiadczeniaPacjenta->Pacjenci = pacjenci;
    SetKvnObject(QStringLiteral("dmRuchPrzychodni"), FdmRuchPrzychodni.get());
    SetKvnObject(QStringLiteral("dmSwiadczeniaPacjenta"), FdmSwiadczeniaPacjenta.get());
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
        Pole(pobyt, "PACJENT").SetAsInteger(Pac);
        Pole(pobyt, "ZGL_DATA").SetAsDateTime(data);
        Pole(pobyt, "ZGL_ROK").SetAsInteger(data.date().year());
        Pole(pobyt, "RODZAJ").SetAsString(QStringLiteral("A"));
        Pole(pobyt, "ZGL_ZAKLAD").SetAsInteger(pobyty.Zaklad);
        Pole(pobyt, "ZGL_OSOBA").SetAsInteger(Osoba());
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
                if (!Pole(*zlecenie, "CHOROBA").IsNull())
                    Pole(pobyt, "CHOROBAZAS1").SetAsString(Pole(*zlecenie, "CHOROBA").AsString());
            }
        }
    }
    const int klucz = pobyty.KluczPobytu();
    SetPobyt(klucz);
    if (klucz > 0) {
        const QDateTime data = Pole(pobyt, "ZGL_DATA").AsDateTime();
        FieldByName(QStringLiteral("PoczatekPobytu"))->SetAsDateTime(data);
        FieldByName(QStringLiteral("KoniecPobytu"))->SetAsDateTime(data);
        FieldByName(QStringLiteral("Rozpoznanie"))->SetAsString(QString());
    }
    return klucz;
}

void TobjPrzychodni::InicjowaniePodstawyPobytu(KvnDataSet& ADataSet, const KvnDataSet& APacjenci) {
    Pole(ADataSet, "PODSTAWA").SetAsString(QStringLiteral("B"));
    const QString oddzial =
        APacjenci.Active() && !APacjenci.IsEmpty() ? Tekst(APacjenci, "KASACHORYCH") : QString();
    if (oddzial.isEmpty()) {
        Pole(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("P"));
        return;
    }
    Pole(ADataSet, "DOK_UBEZP_TYP_INSTYTUCJI").SetAsString(QStringLiteral("N"));
    Pole(ADataSet, "DOK_UBEZP_ODDZIAL_NFZ").SetAsString(oddzial);
    Pole(ADataSet, "TYPWIZYTY").SetAsString(ZmiennaSystemowa("Wskazniki", "TYPWIZYTYDLANFZ"));
}

void TobjPrzychodni::TestowaniePodstawyPobytu(const KvnDataSet& ADataSet, const KvnDataSet&,
                                              const QDateTime& AData) {
    const KvnField& skierowanie = Pole(ADataSet, "SKR_DATA");
    if (skierowanie.IsNull() || !AData.isValid())
        return;
    if (AData.date() < skierowanie.AsDateTime().date())
        throw EKvnError(QStringLiteral("Data skierowania późniejsza od daty wizyty"));
}

void TobjPrzychodni::PrzedZapisemPodstawyPobytu(KvnDataSet& ADataSet, const QString& ADomyslnyTypWizyty) {
    if (Tekst(ADataSet, "TYPWIZYTY").isEmpty())
        Pole(ADataSet, "TYPWIZYTY")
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
    if (zlecenia.Zlecenia()->Active() && !zlecenia.Zlecenia()->IsEmpty())
        zlecenia.Zlecenia()->Last();
}

void TobjPrzychodni::UstawNumerPobytuRejestracji() {
    TKvnClientDataSet& pobyt = *dmPobyty()->Pobyty();
    const KvnField& data = Pole(pobyt, "ZGL_DATA");
    if (data.IsNull())
        return;
    const int rok = data.AsDateTime().date().year();
    if (Pole(pobyt, "ZGL_ROK").AsInteger() != rok)
        Pole(pobyt, "ZGL_ROK").SetAsInteger(rok);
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
        TestowaniePodstawyPobytu(pobyt, *dmPacjenci()->Pacjenci(), Pole(pobyt, "ZGL_DATA").AsDateTime());
    }
    PrzedZapisemPodstawyPobytu(pobyt, QString());
    UstawNumerPobytuRejestracji();
    dmPobyty()->PobytyZapisz();
}

void TobjPrzychodni::ZamknijPobyt() {
    TdmRuchPrzychodni& r = *FdmRuchPrzychodni;
    r.WykazRuchuPrzychodniWyczysc();
    // The NFZ codes of an unchanged visit are stored by the office's NFZ step, which the clinic
    // does not have yet: a visit is written only when it was edited.
    if (Edytowany(*r.RuchPrzychodni()))
        r.RuchPrzychodniZapisz();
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
