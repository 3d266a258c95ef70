#include "pharmacy/dmDokumentyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/dDokumentyMagazynoweUnit.h"

#include <QThread>
#include <cmath>

namespace {

// A dataset of the module over the module's own session, texts translated as the registers
// store them.
TKvnClientDataSet* Zbior(QObject* owner, TdmDataBase& session, const QString& name) {
    auto* provider = new TKvnDataSetProvider(session.NewQuery(), owner);
    provider->setObjectName(QStringLiteral("prv") + name);
    auto* dataSet = new TKvnClientDataSet(owner);
    dataSet->setObjectName(name);
    dataSet->SetProvider(provider);
    dataSet->KvnTranslateMode = kvntrDOS852;
    return dataSet;
}

const QString kZajete = QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę");

// Money is rounded half away from zero; the nudge keeps 7.035 stored as 7.03499... from going
// down.
double Kwota(double value) {
    return std::round(value * 100.0 + std::copysign(1e-7, value)) / 100.0;
}

} // namespace

TdmDokumentyMagazynowe::TdmDokumentyMagazynowe(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session) {
    m_obroty = Zbior(this, Session(), QStringLiteral("ObrotyMagazynu"));
    m_zapytania = std::make_unique<TZapytaniaDokumentow>();
    m_obroty->KvnCalcMode = kvncmOnDataSet;
    DodajPolaObrotowMagazynu(*m_obroty);
    m_obroty->OnCalcFields = [this](KvnDataSet&) {
        ObrotyMagazynuOblicz(m_obroty->KvnFields(), *m_zapytania);
    };
    m_pozycje = Zbior(this, Session(), QStringLiteral("PozycjaObrotu"));
    m_sumy = Zbior(this, Session(), QStringLiteral("SumyLekow"));
    m_sumy->AddField(QStringLiteral("OpisGrupy"), KvnFieldType::String, 100, KvnFieldKind::Calculated);
    m_sumy->OnCalcFields = [](KvnDataSet& d) {
        const QString grupa = d.FieldByName(QStringLiteral("Grupa")).AsString();
        d.FieldByName(QStringLiteral("OpisGrupy"))
            .SetAsString(grupa.isEmpty() ? QString()
                                         : PodmiotParams(0).ReadAsString(QStringLiteral("GrupyLeku"), grupa));
    };
    m_wykazObrotow = Zbior(this, Session(), QStringLiteral("WykazObrotow"));
    m_wykazObrotow->KvnCalcMode = kvncmOnDataSet;
    DodajPolaWykazuObrotow(*m_wykazObrotow);
    m_wykazObrotow->OnCalcFields = [this](KvnDataSet&) {
        WykazObrotowOblicz(m_wykazObrotow->KvnFields(), m_wykazObrotow->KvnDataSetCustomState(),
                           *m_zapytania);
    };
    m_wykazDokumentow = Zbior(this, Session(), QStringLiteral("WykazDokumentowMagazynu"));
    m_wykazDokumentow->KvnCalcMode = kvncmOnDataSet;
    DodajPolaWykazuDokumentowMagazynu(*m_wykazDokumentow);
    m_wykazDokumentow->OnCalcFields = [this](KvnDataSet&) {
        WykazDokumentowMagazynuOblicz(m_wykazDokumentow->KvnFields(), *m_zapytania);
    };
    m_pozycje->BeforeEdit = [this](KvnDataSet&) {
        if (PodanieLekowBeforeEdit)
            PodanieLekowBeforeEdit();
    };
}

TdmDokumentyMagazynowe::~TdmDokumentyMagazynowe() = default;

TdmDataBase& TdmDokumentyMagazynowe::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

void TdmDokumentyMagazynowe::PodRezerwacja(const QString& AZasob, const std::function<void()>& AWork) {
    TdmDataBase& db = Session();
    const QString zasob = AZasob + QStringLiteral("=1");
    // Another workstation holds a store's day or a stock record only for the few statements of
    // one posting: a short wait spares the user a refusal.
    bool held = false;
    for (int attempt = 0; attempt < 20 && !held; ++attempt) {
        held = db.ResourceAssign(db.UserKey(), db.ConnectionId(), zasob, false, false, {}, 0, {});
        if (!held)
            QThread::msleep(50);
    }
    if (!held)
        throw EKvnError(kZajete);
    struct Release {
        TdmDataBase& db;
        QString zasob;
        ~Release() {
            try {
                db.ResourceRelease(db.UserKey(), db.ConnectionId(), zasob, false, {}, 0);
            } catch (const std::exception&) {
                // A reservation left behind ends with the session.
            }
        }
    } release{db, zasob};
    // Inside the caller's transaction the line joins it: a whole booking (an invoice's lines
    // among them) commits or rolls back as one. The reservation's name rows stay locked by that
    // transaction until it ends, so no other workstation takes the record meanwhile.
    if (db.InTransaction()) {
        AWork();
        return;
    }
    db.StartTransaction();
    try {
        AWork();
        db.CommitTransaction();
    } catch (...) {
        db.RollbackTransaction();
        throw;
    }
}

int TdmDokumentyMagazynowe::ObrotyMagazynuAppend(const QDateTime& ADataWyst) {
    TdmDataBase& db = Session();
    const int klucz = db.FetchKey(QStringLiteral("DAJ_OBROTYMAGAZYNU"));
    auto query = db.NewQuery();
    db.QuickExecSQL(
        *query,
        {QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, "
                        "TYP_DOKUM, PODTYP_DOKUM, TYP, DATA_WYST, KOREKTA)"),
         QStringLiteral("VALUES (:k, :z, :r, :m, :pr, :t, :pt, :tm, :d, 'N')")},
        {klucz, Magazyn, Rok, Miesiac, Przych_rozch, Typ_dokum, PodTyp_dokum, TypMaterialu, ADataWyst});
    return klucz;
}

int TdmDokumentyMagazynowe::DokumentDnia(const QDate& ADzien) {
    const QDateTime od(ADzien, QTime(0, 0));
    int klucz = 0;
    PodRezerwacja(
        QStringLiteral("OBROTYMAGAZYNU.%1.%2*").arg(Magazyn).arg(ADzien.toString(u"yyyyMMdd")), [&] {
            TdmDataBase& db = Session();
            auto query = db.NewQuery();
            const auto found = db.QuickExecSQL(
                *query,
                {QStringLiteral("SELECT FIRST 1 KLUCZ FROM ObrotyMagazynu"),
                 QStringLiteral("WHERE ZAKLAD = :z AND ROK = :r AND MIESIAC = :m AND PRZYCH_ROZCH = :pr"),
                 QStringLiteral(
                     "  AND TYP_DOKUM = :t AND PODTYP_DOKUM = :pt AND DATA_WYST >= :od AND DATA_WYST < :do"),
                 QStringLiteral("ORDER BY KLUCZ")},
                {Magazyn, Rok, Miesiac, Przych_rozch, Typ_dokum, PodTyp_dokum, od, od.addDays(1)},
                QStringLiteral("KLUCZ"));
            klucz = found && !found->IsNull() ? found->AsInteger() : ObrotyMagazynuAppend(od);
        });
    return klucz;
}

int TdmDokumentyMagazynowe::PozycjaObrotuZapisz(int AObrot, const TPozycjaObrotu& APozycja,
                                                const std::function<void(double)>& ASrodku) {
    if (APozycja.Ilosc <= 0)
        throw EKvnError(QStringLiteral("Ilość musi być większa od zera"));
    int klucz = 0;
    PodRezerwacja(QStringLiteral("WMAGAZYNIE.%1*").arg(APozycja.WMagazynie), [&] {
        TdmDataBase& db = Session();
        auto query = db.NewQuery();
        query->SQL = {QStringLiteral("SELECT MATERIAL, ILOSC, CENA FROM WMagazynie WHERE KLUCZ = :k")};
        query->Params = {APozycja.WMagazynie};
        query->Open();
        if (query->IsEmpty())
            throw EKvnError(QStringLiteral("Brak wskazanego stanu magazynowego"));
        const int material = query->FieldByName(QStringLiteral("MATERIAL")).AsInteger();
        const double stan = query->FieldByName(QStringLiteral("ILOSC")).AsFloat();
        const double cena = query->FieldByName(QStringLiteral("CENA")).AsFloat();
        if (APozycja.Ilosc > stan + 1e-9)
            throw EKvnError(QStringLiteral("Brak wystarczającej ilości na stanie (pozostało %1)").arg(stan));
        klucz = db.FetchKey(QStringLiteral("DAJ_POZYCJAOBROTU"));
        db.QuickExecSQL(*query, {QStringLiteral("UPDATE WMagazynie SET ILOSC = ILOSC - :i WHERE KLUCZ = :k")},
                        {APozycja.Ilosc, APozycja.WMagazynie});
        db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, PACJENT, POBYT, HISTORIA, MATERIAL, "
                 "WMAGAZYNIE, ILOSC_DAWEK, DAWKA, ILOSC, ZUZYCIE, WARTOSC)"),
             QStringLiteral("VALUES (:k, :o, :p, :pb, :h, :mat, :wm, :id, :d, :i, :z, :w)")},
            {klucz, AObrot, APozycja.Pacjent, APozycja.Pobyt, APozycja.Historia, material,
             APozycja.WMagazynie, APozycja.IloscDawek, APozycja.Dawka, APozycja.Ilosc, APozycja.Zuzycie,
             Kwota(APozycja.Ilosc * cena)});
        if (ASrodku)
            ASrodku(Kwota(APozycja.Ilosc * cena));
    });
    return klucz;
}

void TdmDokumentyMagazynowe::PozycjaObrotuUsun(int APozycja, const std::function<void(double)>& ASrodku) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    const auto wmagazynie =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT WMAGAZYNIE FROM PozycjaObrotu WHERE KLUCZ = :k")},
                        {APozycja}, QStringLiteral("WMAGAZYNIE"));
    if (!wmagazynie || wmagazynie->IsNull())
        return;
    const int stan = wmagazynie->AsInteger();
    PodRezerwacja(QStringLiteral("WMAGAZYNIE.%1*").arg(stan), [&] {
        // Read again under the reservation: another workstation may have deleted the line
        // meanwhile, and its quantity must go back once only.
        auto q = db.NewQuery();
        q->SQL = {
            QStringLiteral("SELECT ILOSC, WARTOSC FROM PozycjaObrotu WHERE KLUCZ = :p AND WMAGAZYNIE = :k")};
        q->Params = {APozycja, stan};
        q->Open();
        if (q->IsEmpty())
            return;
        const double ilosc = q->FieldByName(QStringLiteral("ILOSC")).AsFloat();
        const double wartosc = q->FieldByName(QStringLiteral("WARTOSC")).AsFloat();
        db.QuickExecSQL(*q, {QStringLiteral("UPDATE WMagazynie SET ILOSC = ILOSC + :i WHERE KLUCZ = :k")},
                        {ilosc, stan});
        db.QuickExecSQL(*q, {QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ = :p")}, {APozycja});
        if (ASrodku)
            ASrodku(-Kwota(wartosc));
    });
}

double TdmDokumentyMagazynowe::RozchodPozycji(int APozycja) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    const auto wartosc =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT WARTOSC FROM PozycjaObrotu WHERE KLUCZ = :k")},
                        {APozycja}, QStringLiteral("WARTOSC"));
    return wartosc ? Kwota(wartosc->AsFloat()) : 0.0;
}

void TdmDokumentyMagazynowe::PozycjaObrotuZmien(int APozycja, const TPozycjaObrotu& APozycjaObrotu,
                                                const std::function<void(double)>& ASrodku) {
    if (APozycjaObrotu.Ilosc <= 0)
        throw EKvnError(QStringLiteral("Ilość musi być większa od zera"));
    PodRezerwacja(QStringLiteral("WMAGAZYNIE.%1*").arg(APozycjaObrotu.WMagazynie), [&] {
        TdmDataBase& db = Session();
        auto query = db.NewQuery();
        query->SQL = {QStringLiteral("SELECT PO.ILOSC AS POPRZEDNIA, PO.WARTOSC, W.ILOSC, W.CENA"),
                      QStringLiteral("FROM PozycjaObrotu PO JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"),
                      QStringLiteral("WHERE PO.KLUCZ = :p AND PO.WMAGAZYNIE = :k")};
        query->Params = {APozycja, APozycjaObrotu.WMagazynie};
        query->Open();
        if (query->IsEmpty())
            throw EKvnError(QStringLiteral("Pozycja została usunięta przez innego użytkownika"));
        const double poprzednia = query->FieldByName(QStringLiteral("POPRZEDNIA")).AsFloat();
        const double wartosc = query->FieldByName(QStringLiteral("WARTOSC")).AsFloat();
        const double stan = query->FieldByName(QStringLiteral("ILOSC")).AsFloat() + poprzednia;
        const double cena = query->FieldByName(QStringLiteral("CENA")).AsFloat();
        if (APozycjaObrotu.Ilosc > stan + 1e-9)
            throw EKvnError(QStringLiteral("Brak wystarczającej ilości na stanie (pozostało %1)").arg(stan));
        const double nowa = Kwota(APozycjaObrotu.Ilosc * cena);
        db.QuickExecSQL(*query,
                        {QStringLiteral("UPDATE WMagazynie SET ILOSC = ILOSC + :s - :n WHERE KLUCZ = :k")},
                        {poprzednia, APozycjaObrotu.Ilosc, APozycjaObrotu.WMagazynie});
        db.QuickExecSQL(
            *query,
            {QStringLiteral("UPDATE PozycjaObrotu SET ILOSC_DAWEK = :id, DAWKA = :d, ILOSC = :i,"),
             QStringLiteral("  ZUZYCIE = :z, WARTOSC = :w WHERE KLUCZ = :k")},
            {APozycjaObrotu.IloscDawek, APozycjaObrotu.Dawka, APozycjaObrotu.Ilosc, APozycjaObrotu.Zuzycie,
             nowa, APozycja});
        if (ASrodku)
            ASrodku(Kwota(nowa - wartosc));
    });
}

bool TdmDokumentyMagazynowe::JestDekretacjaDnia(int AMagazyn, const QDate& ADzien) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    const QDateTime od(ADzien, QTime(0, 0));
    const auto ile = db.QuickExecSQL(
        *query,
        {QStringLiteral("SELECT COUNT(*) AS ILE FROM ObrotyMagazynu OM"),
         QStringLiteral("WHERE OM.ZAKLAD = :z AND OM.ROK = :r AND OM.MIESIAC = :m AND OM.PRZYCH_ROZCH = '-'"),
         QStringLiteral("  AND OM.TYP_DOKUM = 'RW' AND OM.PODTYP_DOKUM = 'PLP'"),
         QStringLiteral("  AND OM.DATA_WYST >= :od AND OM.DATA_WYST < :do"),
         QStringLiteral(
             "  AND EXISTS(SELECT 1 FROM DokumentyKsiegowe DK WHERE DK.ORYGINAL = OM.KLUCZ AND DK.TYP = 'E'"),
         QStringLiteral(
             "    AND EXISTS(SELECT 1 FROM PozDokumentowKsiegowych PD WHERE PD.DOKUMENT = DK.KLUCZ))")},
        {AMagazyn, ADzien.year(), ADzien.month(), od, od.addDays(1)}, QStringLiteral("ILE"));
    return ile && ile->AsInteger() > 0;
}

// --- The documents as the windows show them ------------------------------------------------------

void TdmDokumentyMagazynowe::ObrotyMagazynuOtworz(int AKlucz) {
    m_obroty->Close();
    m_obroty->QuickExecSQL({QStringLiteral("SELECT * FROM ObrotyMagazynu WHERE KLUCZ = :k")}, {AKlucz});
}

void TdmDokumentyMagazynowe::ObrotyMagazynuWyczysc() {
    m_obroty->Close();
    OtworzPozycje({}, {}, {});
}

void TdmDokumentyMagazynowe::PozycjaObrotuOtworz(int ADokument) {
    OtworzPozycje({QStringLiteral("PO.OBROTYMAGAZYNU = :o")}, {ADokument}, QStringLiteral("PO.POZYCJA"));
}

void TdmDokumentyMagazynowe::ObrotyMagazynuAnuluj() {
    KvnRegisterDataSet(this, *m_obroty).CancelChanges();
}

bool TdmDokumentyMagazynowe::ObrotEdytowany() const {
    return Edytowany(*m_obroty);
}

bool TdmDokumentyMagazynowe::PozycjaEdytowana() const {
    return Edytowany(*m_pozycje);
}

void TdmDokumentyMagazynowe::OtworzPozycje(const QStringList& AWarunki, const QVariantList& AParametry,
                                           const QString& APorzadek) {
    m_warunki = AWarunki;
    m_parametry = AParametry;
    m_porzadek = APorzadek;
    m_pozycje->Close();
    if (AWarunki.isEmpty())
        return;
    m_pozycje->QuickExecSQL(
        {QStringLiteral("SELECT PO.*, H.DATA AS Data_podania, H.DATA AS Data_historii,"),
         QStringLiteral("  TRIM(COALESCE(O.NAZWISKO, '') || ' ' || COALESCE(O.IMIE, '')) AS Osoba_historii,"),
         QStringLiteral("  P.NAZWA_HANDLOWA AS OpisPozycji, P.JM AS OpisJM, P.OPIS_1 AS Postac,"),
         QStringLiteral("  W.SERIA AS Seria, P.JM_EWID AS OpisJM_ewid, P.PHI_KOD AS PHI_kod,"),
         QStringLiteral("  W.DATA_WAZNOSCI AS Data_waznosci"), QStringLiteral("FROM PozycjaObrotu PO"),
         QStringLiteral("  LEFT JOIN Historia H ON H.KLUCZ = PO.HISTORIA"),
         QStringLiteral("  LEFT JOIN Osoby O ON O.KLUCZ = H.OSOBA"),
         QStringLiteral("  LEFT JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"),
         QStringLiteral("  LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
         QStringLiteral("WHERE ") + AWarunki.join(QStringLiteral(" AND ")),
         QStringLiteral("ORDER BY ") + APorzadek},
        AParametry);
}

bool TdmDokumentyMagazynowe::WarunkiFarmakoterapii(TKvnOpenDataObject& o, QStringList& AWarunki,
                                                   QVariantList& AParametry) {
    const int pacjent = Liczba(o, "PacjentFarmakoterapii");
    if (pacjent <= 0)
        return false;
    AWarunki = {QStringLiteral("H.PACJENT = :p")};
    AParametry = {pacjent};
    const int tryb = Liczba(o, "WarunkiFarmakoterapii");
    if (const int pobyt = Liczba(o, "PobytFarmakoterapii"); pobyt > 0 && tryb == 0) {
        AWarunki << QStringLiteral("H.POBYT = :s");
        AParametry << pobyt;
    }
    if (const int zaklad = Liczba(o, "ZakladFarmakoterapii");
        zaklad > 0 && Logiczne(o, "TylkoBiezacyZakladFarmakoterapii")) {
        const int wizyta = Liczba(o, "WizytaFarmakoterapii");
        AWarunki << QStringLiteral("H.ZAKLAD = :z AND H.WIZYTA = :w");
        AParametry << zaklad << (wizyta == 0 ? 1 : wizyta);
    }
    if (tryb == 2) {
        const QDateTime od(Data(o, "DataOdFarmakoterapii").date(), QTime(0, 0));
        const QDateTime doDnia(Data(o, "DataDoFarmakoterapii").date().addDays(1), QTime(0, 0));
        AWarunki << QStringLiteral("H.DATA >= :od AND H.DATA < :do");
        AParametry << od << doDnia;
    }
    return true;
}

void TdmDokumentyMagazynowe::PozycjaObrotuOtworz(TKvnOpenDataObject& o) {
    if (const int historia = Liczba(o, "HistoriaFarmakoterapii"); historia > 0) {
        OtworzPozycje({QStringLiteral("PO.HISTORIA = :h")}, {historia}, QStringLiteral("PO.KLUCZ"));
        return;
    }
    QStringList warunki;
    QVariantList parametry;
    if (!WarunkiFarmakoterapii(o, warunki, parametry)) {
        OtworzPozycje({}, {}, {});
        return;
    }
    OtworzPozycje(warunki, parametry, QStringLiteral("H.DATA, PO.OBROTYMAGAZYNU, PO.KLUCZ"));
}

void TdmDokumentyMagazynowe::SumyLekowOtworz(TKvnOpenDataObject& o) {
    m_sumy->Close();
    QStringList warunki;
    QVariantList parametry;
    if (!WarunkiFarmakoterapii(o, warunki, parametry))
        return;
    // One row per drug of the stock record's product; a line without a stock record still
    // counts under an empty name rather than vanishing from the sums.
    m_sumy->QuickExecSQL(
        {QStringLiteral("SELECT I.GRUPA AS Grupa, W.PRODUKT AS Produkt,"),
         QStringLiteral("  P.NAZWA_HANDLOWA AS Nazwa_handlowa, P.NAZWA_HANDLOWA AS OpisPozycji, P.JM AS JM,"),
         QStringLiteral("  SUM(PO.DAWKA) AS DAWKA, COUNT(*) AS IloscPodan, SUM(PO.WARTOSC) AS WARTOSC"),
         QStringLiteral("FROM PozycjaObrotu PO"),
         QStringLiteral("  JOIN Historia H ON H.KLUCZ = PO.HISTORIA"),
         QStringLiteral("  LEFT JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"),
         QStringLiteral("  LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT"),
         QStringLiteral("  LEFT JOIN Indeks I ON I.KLUCZ = COALESCE(PO.MATERIAL, W.MATERIAL)"),
         QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
         QStringLiteral("GROUP BY I.GRUPA, W.PRODUKT, P.NAZWA_HANDLOWA_PL, P.NAZWA_HANDLOWA, P.JM"),
         QStringLiteral("ORDER BY I.GRUPA, P.NAZWA_HANDLOWA_PL, P.NAZWA_HANDLOWA, W.PRODUKT")},
        parametry);
}

void TdmDokumentyMagazynowe::OdswiezPozycje(int AKlucz) {
    if (m_warunki.isEmpty())
        OtworzPozycje({QStringLiteral("PO.KLUCZ = :k")}, {AKlucz}, QStringLiteral("PO.KLUCZ"));
    else
        OtworzPozycje(m_warunki, m_parametry, m_porzadek);
    if (AKlucz > 0)
        m_pozycje->Locate(QStringLiteral("KLUCZ"), AKlucz);
}

void TdmDokumentyMagazynowe::PozycjaObrotuOdswiez(int AHistoria, int AKlucz) {
    if (m_pozycje->Active()) {
        OdswiezPozycje(AKlucz);
        return;
    }
    OtworzPozycje({QStringLiteral("PO.HISTORIA = :h")}, {AHistoria}, QStringLiteral("PO.KLUCZ"));
    m_pozycje->Locate(QStringLiteral("KLUCZ"), AKlucz);
}

void TdmDokumentyMagazynowe::PozycjaObrotuAppend(int APacjent, int APobyt, int AHistoria) {
    if (!m_obroty->Active() || m_obroty->IsEmpty())
        throw EKvnError(QStringLiteral("Brak dokumentu rozchodowego dla pozycji"));
    if (!m_pozycje->Active())
        OtworzPozycje({QStringLiteral("PO.HISTORIA = :h")}, {AHistoria}, QStringLiteral("PO.KLUCZ"));
    m_pozycje->Append();
    const auto pole = [this](const char* name) -> KvnField& {
        return m_pozycje->FieldByName(QString::fromLatin1(name));
    };
    pole("OBROTYMAGAZYNU").SetAsInteger(m_obroty->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    pole("PACJENT").SetAsInteger(APacjent);
    pole("POBYT").SetAsInteger(APobyt);
    pole("HISTORIA").SetAsInteger(AHistoria);
    pole("ILOSC_DAWEK").SetAsFloat(1);
    pole("ILOSC").SetAsFloat(1);
}

void TdmDokumentyMagazynowe::PozycjaObrotuUstawStan(int AMaterial, int AWMagazynie) {
    if (!Edytowany(*m_pozycje))
        m_pozycje->Edit();
    const auto pole = [this](const char* name) -> KvnField& {
        return m_pozycje->FieldByName(QString::fromLatin1(name));
    };
    pole("MATERIAL").SetAsInteger(AMaterial);
    pole("WMAGAZYNIE").SetAsInteger(AWMagazynie);
    auto query = Session().NewQuery();
    if (!Czytaj(
            *query,
            QStringLiteral("SELECT P.NAZWA_HANDLOWA, P.JM, P.OPIS_1, P.JM_EWID, P.PHI_KOD, P.DAWKA, W.SERIA, "
                           "W.DATA_WAZNOSCI FROM WMagazynie W LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT "
                           "WHERE W.KLUCZ = :k"),
            AWMagazynie))
        return;
    pole("OpisPozycji").SetAsString(Tekst(*query, "NAZWA_HANDLOWA"));
    pole("OpisJM").SetAsString(Tekst(*query, "JM"));
    pole("Postac").SetAsString(Tekst(*query, "OPIS_1"));
    pole("OpisJM_ewid").SetAsString(Tekst(*query, "JM_EWID"));
    pole("Seria").SetAsString(Tekst(*query, "SERIA"));
    if (!query->FieldByName(QStringLiteral("PHI_KOD")).IsNull())
        pole("PHI_kod").SetAsInteger(query->FieldByName(QStringLiteral("PHI_KOD")).AsInteger());
    if (!query->FieldByName(QStringLiteral("DATA_WAZNOSCI")).IsNull())
        pole("Data_waznosci").SetAsDateTime(query->FieldByName(QStringLiteral("DATA_WAZNOSCI")).AsDateTime());
    pole("DAWKA").SetAsFloat(query->FieldByName(QStringLiteral("DAWKA")).AsFloat());
}

TPozycjaObrotu TdmDokumentyMagazynowe::BiezacaPozycja() const {
    const auto pole = [this](const char* name) -> const KvnField& {
        return m_pozycje->FieldByName(QString::fromLatin1(name));
    };
    TPozycjaObrotu p;
    p.Historia = pole("HISTORIA").AsInteger();
    p.Pacjent = pole("PACJENT").AsInteger();
    p.Pobyt = pole("POBYT").AsInteger();
    p.WMagazynie = pole("WMAGAZYNIE").AsInteger();
    p.IloscDawek = pole("ILOSC_DAWEK").AsFloat();
    p.Dawka = pole("DAWKA").AsFloat();
    p.Ilosc = pole("ILOSC").AsFloat();
    p.Zuzycie = pole("ZUZYCIE").AsFloat();
    return p;
}

void TdmDokumentyMagazynowe::PozycjaObrotuZapisz(bool AZapiszNaglowek,
                                                 const std::function<void(double)>& ASrodku) {
    if (!Edytowany(*m_pozycje))
        return;
    const TPozycjaObrotu pozycja = BiezacaPozycja();
    if (pozycja.WMagazynie <= 0)
        throw EKvnError(QStringLiteral("Proszę wybrać lekarstwo ze stanu magazynu"));
    const bool nowa = m_pozycje->State() == KvnDataSetState::Insert;
    int klucz = m_pozycje->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    if (nowa) {
        const int obrot = m_pozycje->FieldByName(QStringLiteral("OBROTYMAGAZYNU")).AsInteger();
        klucz = PozycjaObrotuZapisz(obrot, pozycja, [&](double wartosc) {
            m_zmiana = wartosc;
            if (ASrodku)
                ASrodku(wartosc);
        });
    } else {
        PozycjaObrotuZmien(klucz, pozycja, [&](double zmiana) {
            m_zmiana = zmiana;
            if (ASrodku)
                ASrodku(zmiana);
        });
    }
    m_pozycje->Cancel();
    OdswiezPozycje(klucz);
    if (AZapiszNaglowek && m_obroty->Active() && !m_obroty->IsEmpty())
        ObrotyMagazynuOtworz(m_obroty->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    if (PodanieLekowAfterPost)
        PodanieLekowAfterPost();
}

void TdmDokumentyMagazynowe::PozycjaObrotuUsun(bool AZapiszNaglowek,
                                               const std::function<void(double)>& ASrodku) {
    if (!m_pozycje->Active() || m_pozycje->IsEmpty())
        return;
    if (PodanieLekowBeforeDelete)
        PodanieLekowBeforeDelete();
    const int klucz = m_pozycje->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    m_zmiana = 0;
    PozycjaObrotuUsun(klucz, [&](double zmiana) {
        m_zmiana = zmiana;
        if (ASrodku)
            ASrodku(zmiana);
    });
    OdswiezPozycje(0);
    if (AZapiszNaglowek && m_obroty->Active() && !m_obroty->IsEmpty())
        ObrotyMagazynuOtworz(m_obroty->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
}

void TdmDokumentyMagazynowe::PozycjaObrotuAnuluj() {
    KvnRegisterDataSet(this, *m_pozycje).Cancel();
}

double TdmDokumentyMagazynowe::RozchodPozycji() const {
    if (!m_pozycje->Active() || m_pozycje->IsEmpty())
        return 0;
    return Kwota(m_pozycje->FieldByName(QStringLiteral("WARTOSC")).AsFloat());
}

double TdmDokumentyMagazynowe::ZmianaRozchoduPozycji() const {
    return m_zmiana;
}

// --- The lists of the store's printouts and look-ups ---------------------------------------------

namespace {

const QString kKolumnyNaglowka = QStringLiteral(
    "O.KLUCZ, O.ZAKLAD, O.ZAKLAD_PRZYJ, O.FIRMA, O.POBYT, O.ROK, O.MIESIAC, O.TYP_DOKUM, O.NR_DOKUM, "
    "O.PRZYCHOD, O.ROZCHOD, O.ZLECAJACY, O.DATA_WYST, O.ODBIERAJACY, O.PODTYP_DOKUM, O.TYP, O.KOREKTA, "
    "O.ORYGKLUCZ, O.ZAMOWIENIE, O.DOKUMENT_MM, O.POBRAL, O.KOM_NFZ, O.POTW_NFZ, O.POPRAWNOSC_NFZ, "
    "O.USUNIECIE_NFZ, O.OPIS, O.DO_FAKTURY, O.FAKTURA");
const QString kKolumnyPacjenta =
    QStringLiteral("PC.NAZWISKO, PC.IMIE, PC.PESEL, PC.ADRMIEJSCOWOSC, PC.ADRULICA, PC.ADRDOM, PC.ADRLOKAL");

// The columns a caller may sort the lists by.
const QStringList kPorzadekObrotow = {
    QStringLiteral("O.DATA_WYST"),     QStringLiteral("O.KLUCZ"),        QStringLiteral("O.NR_DOKUM"),
    QStringLiteral("O.TYP_DOKUM"),     QStringLiteral("O.PODTYP_DOKUM"), QStringLiteral("O.ROK"),
    QStringLiteral("O.MIESIAC"),       QStringLiteral("O.ZAKLAD"),       QStringLiteral("O.FIRMA"),
    QStringLiteral("P.POZYCJA"),       QStringLiteral("P.WMAGAZYNIE"),   QStringLiteral("P.PRZYCH_ROZCH"),
    QStringLiteral("P.ILOSC"),         QStringLiteral("P.WARTOSC"),      QStringLiteral("W.SERIA"),
    QStringLiteral("W.DATA_WAZNOSCI"), QStringLiteral("W.PRODUKT"),      QStringLiteral("I.NAZWA"),
    QStringLiteral("I.SYMBOL"),        QStringLiteral("I.GRUPA"),        QStringLiteral("PR.NAZWA_HANDLOWA"),
    QStringLiteral("Z.NAZWA"),         QStringLiteral("ZP.NAZWA"),       QStringLiteral("F.NAZWA"),
    QStringLiteral("PC.NAZWISKO"),     QStringLiteral("PC.IMIE")};
const QStringList kPorzadekDokumentow = {
    QStringLiteral("O.NR_DOKUM"),  QStringLiteral("O.DATA_WYST"),    QStringLiteral("O.KLUCZ"),
    QStringLiteral("O.TYP_DOKUM"), QStringLiteral("O.PODTYP_DOKUM"), QStringLiteral("O.ROK"),
    QStringLiteral("O.MIESIAC"),   QStringLiteral("O.PRZYCHOD"),     QStringLiteral("O.ROZCHOD"),
    QStringLiteral("Z.NAZWA"),     QStringLiteral("ZP.NAZWA"),       QStringLiteral("F.NAZWA"),
    QStringLiteral("PC.NAZWISKO")};

// A date of the object; none for an empty value or one before the database's day zero.
QDate DataWarunku(const TKvnOpenDataObject& o, const char* name) {
    const QDateTime d = Data(o, name);
    return d.isValid() && d.date().year() > 1900 ? d.date() : QDate();
}

bool JestKierunkiem(const QString& typ) {
    return !typ.isEmpty() && QStringLiteral("+;-;/").split(u';').contains(typ);
}

// The caller's own condition and its values, one a line.
void DodajSql(const TKvnOpenDataObject& o, QStringList& warunki, QVariantList& params) {
    const QString sql = Tekst(o, "Sql");
    if (sql.isEmpty())
        return;
    warunki << u'(' + sql + u')';
    for (const QString& linia : Tekst(o, "SqlParams").split(u'\n', Qt::SkipEmptyParts))
        params << linia.trimmed();
}

} // namespace

void TdmDokumentyMagazynowe::WykazObrotowOtworz(TKvnOpenDataObject& AWarunki) {
    TKvnClientDataSet& d = *m_wykazObrotow;
    d.Close();
    d.KvnDataSetCustomState().DelSection(QStringLiteral("ROBOCZE"));
    const int rodzaj = Liczba(AWarunki, "WykazObrotowRodzajDanych");
    const QString typ = Tekst(AWarunki, "WykazObrotowTyp_dokum");
    QStringList warunki;
    QVariantList params;
    const QDate dzis = KvnClock::Instance().Now().date();
    if (rodzaj == 0) {
        const QDate pocz = DataWarunku(AWarunki, "WykazObrotowPocz");
        const QDate kon = DataWarunku(AWarunki, "WykazObrotowKon");
        warunki << QStringLiteral("O.DATA_WYST >= :pocz AND O.DATA_WYST < :kon");
        params << (pocz.isValid() ? pocz : QDate(dzis.year(), 1, 1)).startOfDay()
               << (kon.isValid() ? kon : dzis).addDays(1).startOfDay();
    } else if (rodzaj == 1) {
        const QDate stanNa = DataWarunku(AWarunki, "WykazObrotowStanNa");
        warunki << QStringLiteral("O.DATA_WYST < :stan");
        params << (stanNa.isValid() ? stanNa : dzis).addDays(1).startOfDay();
    }
    const QString stan = AWarunki.State();
    if (stan == u"STANYPRODUKTYMAGAZYNU" || stan == u"WYKAZDOKUMENTOW") {
        if (const int produkt = Liczba(AWarunki, "WykazObrotowProdukt"); produkt > 0) {
            warunki << QStringLiteral("W.PRODUKT = :produkt");
            params << produkt;
        }
        if (const int wMagazynie = Liczba(AWarunki, "WykazObrotowWMagazynie"); wMagazynie > 0) {
            warunki << QStringLiteral("P.WMAGAZYNIE = :wm");
            params << wMagazynie;
        } else if (const int magazyn = Liczba(AWarunki, "WykazObrotowMagazyn"); magazyn > 0) {
            warunki << QStringLiteral("O.ZAKLAD = :magazyn");
            params << magazyn;
        }
        if (const QString grupa = Tekst(AWarunki, "WykazObrotowGrupa"); !grupa.isEmpty()) {
            warunki << QStringLiteral("I.GRUPA = :grupa");
            params << grupa;
        }
        if (const QString symbol = Tekst(AWarunki, "WykazObrotowSymbol"); !symbol.isEmpty()) {
            QString wzor = symbol;
            wzor.replace(u'\\', QStringLiteral("\\\\"))
                .replace(u'%', QStringLiteral("\\%"))
                .replace(u'_', QStringLiteral("\\_"));
            wzor.replace(u'?', u'_');
            warunki << QStringLiteral("I.SYMBOL LIKE :symbol ESCAPE '\\'");
            params << wzor + u'%';
        }
        if (const QString typWizyty = Tekst(AWarunki, "TypWizyty"); !typWizyty.isEmpty()) {
            warunki << QStringLiteral("W.TYPWIZYTY = :tw");
            params << typWizyty;
        }
        const QString nfz = QStringLiteral(
            "O.TYP_DOKUM = 'PZ' AND PR.CHEMIOTERAPIA = 'T' AND COALESCE(P.BEZNFZ, 'N') IN ('', 'N')");
        switch (Liczba(AWarunki, "WykazObrotowDoNFZ")) {
        case 1:
            warunki << nfz;
            break;
        case 2:
            warunki << nfz + QStringLiteral(" AND COALESCE(O.KOM_NFZ, 0) = 0");
            break;
        case 3:
            warunki << nfz + QStringLiteral(" AND O.KOM_NFZ > 0");
            break;
        default:
            break;
        }
        switch (Liczba(AWarunki, "WykazObrotowDoZSMOPL")) {
        case 1:
            warunki << QStringLiteral("PR.DO_ZSMOPL = 'T'");
            break;
        case 2:
            warunki << QStringLiteral("PR.DO_ZSMOPL = 'T' AND COALESCE(O.ZSMOPL_ID, '') = ''");
            break;
        case 3:
            warunki << QStringLiteral("PR.DO_ZSMOPL = 'T' AND COALESCE(O.ZSMOPL_ID, '') <> ''");
            break;
        default:
            break;
        }
        if (Logiczne(AWarunki, "WykazObrotowRozchodyJednostek"))
            warunki << QStringLiteral("O.TYP_DOKUM IN ('RW', 'ZW', 'MM+', 'MM-')");
        if (rodzaj == 0) {
            if (JestKierunkiem(typ)) {
                warunki << QStringLiteral("P.PRZYCH_ROZCH = :kierunek");
                params << typ;
            } else if (!typ.isEmpty()) {
                warunki << QStringLiteral("O.TYP_DOKUM = :typ");
                params << typ;
            }
            if (const int zaklad = Liczba(AWarunki, "WykazObrotowZaklad_przyj"); zaklad > 0) {
                warunki << QStringLiteral("O.ZAKLAD_PRZYJ = :zp");
                params << zaklad;
            }
            if (const int firma = Liczba(AWarunki, "WykazObrotowFirma"); firma > 0) {
                warunki << QStringLiteral("O.FIRMA = :firma");
                params << firma;
            }
        } else if (rodzaj == 1) {
            warunki << QStringLiteral(
                "P.PRZYCH_ROZCH = '+' AND (P.ZDJETO_ILOSCI IS NULL OR P.ZDJETO_WARTOSCI IS NULL OR "
                "ABS(P.ILOSC - COALESCE(P.ORYGILOSC, 0) - P.ZDJETO_ILOSCI) > 0.00001 OR "
                "ABS(P.WARTOSC - COALESCE(P.ORYGWARTOSC, 0) - P.ZDJETO_WARTOSCI) > 0.001)");
        }
    } else if (const int magazyn = Liczba(AWarunki, "WykazObrotowMagazyn"); magazyn > 0) {
        warunki << QStringLiteral("O.ZAKLAD = :magazyn");
        params << magazyn;
    }
    const bool sql = rodzaj == 0 && !Tekst(AWarunki, "Sql").isEmpty();
    if (rodzaj == 0)
        DodajSql(AWarunki, warunki, params);
    if (warunki.isEmpty())
        return;
    const QString porzadek =
        rodzaj == 1 ? QStringLiteral("Z.NAZWA, W.DATA_WAZNOSCI, W.SERIA, O.DATA_WYST, O.KLUCZ, O.TYP_DOKUM, "
                                     "O.NR_DOKUM, P.POZYCJA")
                    : PorzadekListy(Tekst(AWarunki, "WykazObrotowOrder"),
                                    QStringLiteral("O.Data_Wyst, O.Klucz, P.Pozycja"), kPorzadekObrotow,
                                    QStringLiteral("Niepoprawny porządek wykazu obrotów: "));
    const QStringList zapytanie = {
        QStringLiteral(
            "SELECT P.WMAGAZYNIE, P.POZYCJA, P.ILOSC, P.CENA, P.ILOSCOPAK, P.CENAOPAK, P.WARTOSC,"),
        QStringLiteral(
            "  P.ORYGILOSC, P.ORYGWARTOSC, P.PRZYCH_ROZCH, P.ZDJETO_ILOSCI, P.ZDJETO_WARTOSCI, P.PACJENT,"),
        QStringLiteral("  ") + kKolumnyNaglowka + u',',
        QStringLiteral("  O.PACJENT AS PACJENT_1, O.PRZYCH_ROZCH AS PRZYCH_ROZCH_1,"),
        QStringLiteral("  P.MATERIAL, I.NAZWA, I.GRUPA, I.SYMBOL, I.NAZWA_MNAR, W.PRODUKT, PR.ILOSC_W_OPAK,"),
        QStringLiteral(
            "  PR.NAZWA_HANDLOWA, PR.PRODUCENT, PR.OPIS_1, PR.POSTAC, PR.JM_EWID, W.SERIA, W.DATA_WAZNOSCI,"),
        QStringLiteral(
            "  W.KOD_KRESKOWY, W.TYPWIZYTY AS TypWizyty, Z.NAZWA AS NAZWAZAKLADU, Z.IDENT AS IdentZakladu,"),
        QStringLiteral("  ZP.NAZWA AS NAZWAZAKLADU_PRZYJ, F.NAZWA AS NAZWAFIRMY, ") + kKolumnyPacjenta,
        QStringLiteral("FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU"),
        QStringLiteral(
            "  JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT"),
        QStringLiteral("  JOIN Zaklady Z ON Z.KLUCZ = W.ZAKLAD LEFT JOIN Indeks I ON I.KLUCZ = P.MATERIAL"),
        QStringLiteral(
            "  LEFT JOIN Zaklady ZP ON ZP.KLUCZ = O.ZAKLAD_PRZYJ LEFT JOIN Firmy F ON F.KLUCZ = O.FIRMA"),
        QStringLiteral("  LEFT JOIN Pacjenci PC ON PC.KLUCZ = P.PACJENT"),
        QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
        QStringLiteral("ORDER BY ") + porzadek};
    // A printout's begin event runs in a read-only transaction already.
    if (sql && !Session().InTransaction())
        Session().RunReadOnly([&] { d.QuickExecSQL(zapytanie, params); });
    else
        d.QuickExecSQL(zapytanie, params);
}

void TdmDokumentyMagazynowe::WykazDokumentowMagazynuOtworz(TKvnOpenDataObject& AWarunki) {
    TKvnClientDataSet& d = *m_wykazDokumentow;
    d.Close();
    QString kierunek;
    QString typ;
    QString podtyp;
    if (const QString pelny = Tekst(AWarunki, "WykazDokumentowMagazynuPelnyTyp"); !pelny.isEmpty()) {
        const QStringList czesci = pelny.split(u';');
        kierunek = czesci.value(0).trimmed();
        typ = czesci.value(1).trimmed();
        podtyp = czesci.value(2).trimmed();
    } else {
        if (const QString typText = Tekst(AWarunki, "WykazDokumentowMagazynuTyp"); !typText.isEmpty()) {
            const QStringList czesci = typText.split(u';');
            typ = czesci.value(0).trimmed();
            podtyp = czesci.value(1).trimmed();
        } else {
            typ = Tekst(AWarunki, "WykazDokumentowMagazynuTyp_dokum");
            podtyp = Tekst(AWarunki, "WykazDokumentowMagazynuPodTyp_dokum");
        }
        if (JestKierunkiem(typ)) {
            kierunek = typ;
            typ.clear();
            podtyp.clear();
        }
    }
    QStringList warunki;
    QVariantList params;
    if (const int magazyn = Liczba(AWarunki, "WykazDokumentowMagazynuMagazyn"); magazyn > 0) {
        warunki << QStringLiteral("O.ZAKLAD = :magazyn");
        params << magazyn;
    }
    const int rok = Tekst(AWarunki, "WykazDokumentowMagazynuRok").toInt();
    const QString miesiac = Tekst(AWarunki, "WykazDokumentowMagazynuMiesiac");
    if (rok > 0 && !miesiac.isEmpty()) {
        warunki << QStringLiteral("O.ROK = :rok AND O.MIESIAC = :miesiac");
        params << rok << miesiac.toInt();
    }
    if (!typ.isEmpty()) {
        warunki << QStringLiteral("O.TYP_DOKUM = :typ");
        params << typ;
    }
    if (!podtyp.isEmpty()) {
        warunki << QStringLiteral("O.PODTYP_DOKUM = :podtyp");
        params << podtyp;
    }
    if (!kierunek.isEmpty()) {
        warunki << QStringLiteral("O.PRZYCH_ROZCH = :kierunek");
        params << kierunek;
    }
    if (const int zaklad = Liczba(AWarunki, "WykazDokumentowMagazynuZaklad_przyj"); zaklad > 0) {
        warunki << QStringLiteral("O.ZAKLAD_PRZYJ = :zp");
        params << zaklad;
    }
    if (Logiczne(AWarunki, "WykazDokumentowMagazynuTylkoNiepobrane"))
        warunki << QStringLiteral(
            "NOT EXISTS(SELECT 1 FROM ObrotyMagazynu MM WHERE MM.DOKUMENT_MM = O.KLUCZ)");
    if (Logiczne(AWarunki, "WykazDokumentowMagazynuTylkoZAkceptacja"))
        warunki << QStringLiteral(
            "EXISTS(SELECT 1 FROM DokumentyKsiegowe DK WHERE DK.ORYGINAL = O.KLUCZ AND DK.ROK = O.ROK AND "
            "DK.TYP IN ('M', 'E') AND DK.ZATWIERDZIL > 0)");
    if (const int firma = Liczba(AWarunki, "WykazDokumentowMagazynuFirma"); firma > 0) {
        warunki << QStringLiteral("O.FIRMA = :firma");
        params << firma;
    }
    const bool sql = !Tekst(AWarunki, "Sql").isEmpty();
    DodajSql(AWarunki, warunki, params);
    if (warunki.isEmpty())
        return;
    const QStringList zapytanie = {
        QStringLiteral("SELECT O.*, TRIM(O.NR_DOKUM) AS nr_dokum_trim, Z.NAZWA AS NAZWAZAKLADU,"),
        QStringLiteral("  ZP.NAZWA AS NAZWAZAKLADU_PRZYJ, F.NAZWA AS NAZWAFIRMY, ") + kKolumnyPacjenta,
        QStringLiteral("FROM ObrotyMagazynu O JOIN Zaklady Z ON Z.KLUCZ = O.ZAKLAD"),
        QStringLiteral(
            "  LEFT JOIN Zaklady ZP ON ZP.KLUCZ = O.ZAKLAD_PRZYJ LEFT JOIN Firmy F ON F.KLUCZ = O.FIRMA"),
        QStringLiteral("  LEFT JOIN Pacjenci PC ON PC.KLUCZ = O.PACJENT"),
        QStringLiteral("WHERE ") + warunki.join(QStringLiteral(" AND ")),
        QStringLiteral("ORDER BY ") +
            PorzadekListy(Tekst(AWarunki, "WykazDokumentowMagazynuOrder"),
                          QStringLiteral("O.Nr_dokum, O.Data_Wyst, O.Klucz"), kPorzadekDokumentow,
                          QStringLiteral("Niepoprawny porządek wykazu dokumentów: "))};
    if (sql)
        Session().RunReadOnly([&] { d.QuickExecSQL(zapytanie, params); });
    else
        d.QuickExecSQL(zapytanie, params);
}

// --- The stock side of invoices --------------------------------------------------------------------

int TdmDokumentyMagazynowe::ObrotyMagazynuAppend(int AKlucz, const TObrotFaktury& AObrot) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    int klucz = AKlucz;
    if (klucz <= 0 && AObrot.OrygKlucz <= 0) {
        const auto found = db.QuickExecSQL(
            *query,
            {QStringLiteral("SELECT FIRST 1 KLUCZ FROM ObrotyMagazynu WHERE DO_FAKTURY = :f AND ZAKLAD = :z"),
             QStringLiteral("  AND COALESCE(KOREKTA, 'N') <> 'T' ORDER BY KLUCZ")},
            {AObrot.Faktura, Magazyn}, QStringLiteral("KLUCZ"));
        if (found && !found->IsNull())
            klucz = found->AsInteger();
    }
    if (klucz <= 0) {
        klucz = ObrotyMagazynuAppend(AObrot.DataWyst);
        db.QuickExecSQL(*query,
                        {QStringLiteral("UPDATE ObrotyMagazynu SET DO_FAKTURY = :f, OPIS = :o, FIRMA = :fi,"),
                         QStringLiteral("  ORYGKLUCZ = :ok, KOREKTA = :kor WHERE KLUCZ = :k")},
                        {AObrot.Faktura, AObrot.Opis.left(40),
                         AObrot.Firma > 0 ? QVariant(AObrot.Firma) : QVariant(),
                         AObrot.OrygKlucz > 0 ? QVariant(AObrot.OrygKlucz) : QVariant(),
                         AObrot.OrygKlucz > 0 ? QStringLiteral("T") : QStringLiteral("N"), klucz});
    }
    ObrotyMagazynuPobierz(klucz, true);
    return klucz;
}

void TdmDokumentyMagazynowe::ObrotyMagazynuPobierz(int AKlucz, bool APozycje) {
    ObrotyMagazynuOtworz(AKlucz);
    if (APozycje)
        PozycjaObrotuOtworz(AKlucz);
}

void TdmDokumentyMagazynowe::ObrotyMagazynuUsun(int AKlucz) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    if (db.IsRecord(*query, {QStringLiteral("SELECT 1 FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")},
                    {AKlucz}))
        return;
    db.QuickExecSQL(*query, {QStringLiteral("DELETE FROM ObrotyMagazynu WHERE KLUCZ = :k")}, {AKlucz});
    if (m_obroty->Active() && Liczba(*m_obroty, "KLUCZ") == AKlucz)
        ObrotyMagazynuWyczysc();
}

void TdmDokumentyMagazynowe::ZmianaStanuFaktury(int AWMagazynie, bool APrzychod, double AIlosc,
                                                double AWartosc) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    if (APrzychod) {
        db.QuickExecSQL(*query,
                        {QStringLiteral("UPDATE WMagazynie SET ILOSC = COALESCE(ILOSC, 0) + :i,"),
                         QStringLiteral("  WARTOSC = COALESCE(WARTOSC, 0) + :w WHERE KLUCZ = :k")},
                        {AIlosc, Kwota(AWartosc), AWMagazynie});
        return;
    }
    if (AIlosc > 0) {
        const auto stan =
            db.QuickExecSQL(*query, {QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k")},
                            {AWMagazynie}, QStringLiteral("ILOSC"));
        if (!stan)
            throw EKvnError(QStringLiteral("Brak wskazanego stanu magazynowego"));
        if (AIlosc > stan->AsFloat() + 1e-9)
            throw EKvnError(
                QStringLiteral("Brak wystarczającej ilości na stanie (pozostało %1)").arg(stan->AsFloat()));
    }
    db.QuickExecSQL(
        *query, {QStringLiteral("UPDATE WMagazynie SET ILOSC = COALESCE(ILOSC, 0) - :i WHERE KLUCZ = :k")},
        {AIlosc, AWMagazynie});
}

void TdmDokumentyMagazynowe::PozycjaObrotuZapisz(int AObrot, TPozycjaFaktury& APozycja) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    const auto kierunek =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT PRZYCH_ROZCH FROM ObrotyMagazynu WHERE KLUCZ = :k")},
                        {AObrot}, QStringLiteral("PRZYCH_ROZCH"));
    if (!kierunek)
        throw EKvnError(QStringLiteral("Brak dokumentu magazynowego pozycji"));
    const bool przychod = kierunek->AsString().trimmed() == u"+";
    if (APozycja.WMagazynie <= 0) {
        // Goods bought for the first time get their stock record in the document's store.
        APozycja.WMagazynie = db.FetchKey(QStringLiteral("DAJ_WMAGAZYNIE"));
        db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA)"),
             QStringLiteral("VALUES (:k, :z, :p, :m, 0, 0, 0)")},
            {APozycja.WMagazynie, Magazyn, APozycja.Produkt > 0 ? QVariant(APozycja.Produkt) : QVariant(),
             APozycja.Material > 0 ? QVariant(APozycja.Material) : QVariant()});
    }
    PodRezerwacja(QStringLiteral("WMAGAZYNIE.%1*").arg(APozycja.WMagazynie), [&] {
        auto q = db.NewQuery();
        q->SQL = {QStringLiteral("SELECT MATERIAL, CENA FROM WMagazynie WHERE KLUCZ = :k")};
        q->Params = {APozycja.WMagazynie};
        q->Open();
        if (q->IsEmpty())
            throw EKvnError(QStringLiteral("Brak wskazanego stanu magazynowego"));
        const int material = APozycja.Material > 0 ? APozycja.Material
                                                   : q->FieldByName(QStringLiteral("MATERIAL")).AsInteger();
        const double cena = q->FieldByName(QStringLiteral("CENA")).AsFloat();
        q->Close();
        const double wartosc = przychod ? Kwota(APozycja.Wartosc) : Kwota(APozycja.Ilosc * cena);
        double poprzedniaIlosc = 0;
        double poprzedniaWartosc = 0;
        if (APozycja.Klucz > 0) {
            q->SQL = {QStringLiteral(
                "SELECT ILOSC, WARTOSC FROM PozycjaObrotu WHERE KLUCZ = :p AND OBROTYMAGAZYNU = :o")};
            q->Params = {APozycja.Klucz, AObrot};
            q->Open();
            if (q->IsEmpty())
                throw EKvnError(QStringLiteral("Błąd systemu - brak pozycji obrotu"));
            poprzedniaIlosc = q->FieldByName(QStringLiteral("ILOSC")).AsFloat();
            poprzedniaWartosc = q->FieldByName(QStringLiteral("WARTOSC")).AsFloat();
            q->Close();
        }
        ZmianaStanuFaktury(APozycja.WMagazynie, przychod, APozycja.Ilosc - poprzedniaIlosc,
                           wartosc - poprzedniaWartosc);
        if (APozycja.Klucz > 0) {
            db.QuickExecSQL(
                *q,
                {QStringLiteral("UPDATE PozycjaObrotu SET ILOSC = :i, WARTOSC = :w, WMAGAZYNIE = :wm"),
                 QStringLiteral("WHERE KLUCZ = :k")},
                {APozycja.Ilosc, wartosc, APozycja.WMagazynie, APozycja.Klucz});
            return;
        }
        const auto pozycja = db.QuickExecSQL(
            *q, {QStringLiteral("SELECT MAX(POZYCJA) AS P FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o")},
            {AObrot}, QStringLiteral("P"));
        APozycja.Klucz = db.FetchKey(QStringLiteral("DAJ_POZYCJAOBROTU"));
        db.QuickExecSQL(
            *q,
            {QStringLiteral(
                 "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, MATERIAL, WMAGAZYNIE, ILOSC,"),
             QStringLiteral("  WARTOSC) VALUES (:k, :o, :p, :m, :wm, :i, :w)")},
            {APozycja.Klucz, AObrot, (pozycja && !pozycja->IsNull() ? pozycja->AsInteger() : 0) + 1,
             material > 0 ? QVariant(material) : QVariant(), APozycja.WMagazynie, APozycja.Ilosc, wartosc});
    });
    PozycjaObrotuOtworz(AObrot);
}

bool TdmDokumentyMagazynowe::PozycjaObrotuUsun(int AObrot, int APozycja) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    query->SQL = {
        QStringLiteral("SELECT PO.WMAGAZYNIE, PO.ILOSC, PO.WARTOSC, OM.PRZYCH_ROZCH FROM PozycjaObrotu PO"),
        QStringLiteral("JOIN ObrotyMagazynu OM ON OM.KLUCZ = PO.OBROTYMAGAZYNU"),
        QStringLiteral("WHERE PO.KLUCZ = :p AND PO.OBROTYMAGAZYNU = :o")};
    query->Params = {APozycja, AObrot};
    query->Open();
    if (query->IsEmpty())
        return false;
    const int stan = query->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger();
    const double ilosc = query->FieldByName(QStringLiteral("ILOSC")).AsFloat();
    const double wartosc = query->FieldByName(QStringLiteral("WARTOSC")).AsFloat();
    const bool przychod = query->FieldByName(QStringLiteral("PRZYCH_ROZCH")).AsString().trimmed() == u"+";
    query->Close();
    const auto usun = [&] {
        // A receipt taken back takes its goods off again; an issue gives them back.
        if (stan > 0)
            ZmianaStanuFaktury(stan, przychod, -ilosc, -wartosc);
        db.QuickExecSQL(*query, {QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ = :p")}, {APozycja});
    };
    if (stan > 0)
        PodRezerwacja(QStringLiteral("WMAGAZYNIE.%1*").arg(stan), usun);
    else
        WTransakcji(this, usun);
    ObrotyMagazynuUsun(AObrot);
    return true;
}

void TdmDokumentyMagazynowe::PobierzPozycjeOryginalu(int AObrot) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    query->SQL = {
        QStringLiteral(
            "SELECT PO.KLUCZ, PO.MATERIAL, PO.WMAGAZYNIE, PO.ILOSC, PO.WARTOSC FROM PozycjaObrotu PO"),
        QStringLiteral("JOIN ObrotyMagazynu OM ON OM.ORYGKLUCZ = PO.OBROTYMAGAZYNU"),
        QStringLiteral("WHERE OM.KLUCZ = :o ORDER BY PO.POZYCJA, PO.KLUCZ")};
    query->Params = {AObrot};
    query->Open();
    struct Linia {
        int klucz, material, wmagazynie;
        double ilosc, wartosc;
    };
    std::vector<Linia> linie;
    for (; !query->Eof(); query->Next())
        linie.push_back({query->FieldByName(QStringLiteral("KLUCZ")).AsInteger(),
                         query->FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
                         query->FieldByName(QStringLiteral("WMAGAZYNIE")).AsInteger(),
                         query->FieldByName(QStringLiteral("ILOSC")).AsFloat(),
                         query->FieldByName(QStringLiteral("WARTOSC")).AsFloat()});
    query->Close();
    // A correction line starts equal to its original (kept in ORYGILOSC, ORYGWARTOSC), so that
    // nothing moves until the invoice's correction line gives it another quantity.
    int pozycja = 0;
    for (const Linia& l : linie)
        db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, MATERIAL, WMAGAZYNIE, ILOSC,"),
             QStringLiteral(
                 "  WARTOSC, ORYGILOSC, ORYGWARTOSC, ORYGKLUCZ) VALUES (:k, :o, :p, :m, :wm, :i, :w, :oi,"),
             QStringLiteral("  :ow, :ok)")},
            {db.FetchKey(QStringLiteral("DAJ_POZYCJAOBROTU")), AObrot, ++pozycja,
             l.material > 0 ? QVariant(l.material) : QVariant(), l.wmagazynie, l.ilosc, l.wartosc, l.ilosc,
             l.wartosc, l.klucz});
    PozycjaObrotuOtworz(AObrot);
}
