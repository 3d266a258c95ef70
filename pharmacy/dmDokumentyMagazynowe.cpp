#include "pharmacy/dmDokumentyMagazynowe.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "framework/session/KvnSqlLista.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFuncNumbers.h"
#include "helpers/finfunc/FinFuncObjects.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/dDokumentyMagazynoweUnit.h"

#include <QMap>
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
    // The receipt batches of an issue line show their prices and documents as the stores'
    // routine works them out.
    m_wykazPrzychodow = Zbior(this, Session(), QStringLiteral("WykazPrzychodowRozchodu"));
    m_wykazPrzychodow->KvnCalcMode = kvncmOnDataSet;
    DodajPolaWykazuPrzychodowRozchodu(*m_wykazPrzychodow);
    m_wykazPrzychodow->OnCalcFields = [this](KvnDataSet&) {
        WykazPrzychodowRozchoduOblicz(m_wykazPrzychodow->KvnFields(), *m_zapytania);
    };
    // What a line shows besides its columns: the patient it is for (described as the header
    // describes its own), the invoice it was put on (a receipt's or a sale's) and the reports its
    // product goes to, by the stores' routine of a line, told the header's type. Worked out only
    // when read; the routine's other fields are the line's columns here.
    m_pozycje->AddField(QStringLiteral("OpisPacjenta"), KvnFieldType::String, 120, KvnFieldKind::Calculated);
    m_pozycje->AddField(QStringLiteral("OpisFaktury"), KvnFieldType::String, 40, KvnFieldKind::Calculated);
    m_pozycje->AddField(QStringLiteral("DoZSMOPL"), KvnFieldType::String, 50, KvnFieldKind::Calculated);
    m_pozycje->KvnCalcMode = kvncmOnDataSet;
    m_pozycje->OnCalcFields = [this](KvnDataSet&) {
        TKvnParamList& stan = m_pozycje->KvnDataSetCustomState();
        stan.WriteAsString(QStringLiteral("CALCULATE"), QStringLiteral("TypMaterialu"), TypMaterialu);
        stan.WriteAsString(QStringLiteral("CALCULATE"), QStringLiteral("TYP_DOKUM"),
                           MaWiersz(m_obroty) ? Tekst(*m_obroty, "TYP_DOKUM") : QString());
        PozycjaObrotuOblicz(m_pozycje->KvnFields(), stan, *m_zapytania);
    };
    m_pozycje->AfterOpen = [this](KvnDataSet& d) { UstawRegulyPozycji(d); };
    m_pozycje->BeforeEdit = [this](KvnDataSet&) {
        if (PodanieLekowBeforeEdit)
            PodanieLekowBeforeEdit();
    };
}

TdmDokumentyMagazynowe::~TdmDokumentyMagazynowe() {
    // The datasets outlive the look-ups their calculations use: nothing is calculated any more.
    for (TKvnClientDataSet* d : {m_obroty, m_pozycje, m_wykazObrotow, m_wykazDokumentow, m_wykazPrzychodow})
        d->OnCalcFields = nullptr;
}

TdmDataBase& TdmDokumentyMagazynowe::Session() const {
    return m_session ? *m_session : TdmDataBase::GlobalRequired();
}

void TdmDokumentyMagazynowe::WSesji(const std::function<void()>& AWork) {
    TdmDataBase& db = Session();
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

void TdmDokumentyMagazynowe::PodRezerwacja(const QString& AZasob, const std::function<void()>& AWork) {
    PodRezerwacja(QStringList{AZasob}, AWork);
}

void TdmDokumentyMagazynowe::PodRezerwacjaStanu(int AWMagazynie, const std::function<void()>& AWork) {
    PodRezerwacja(QStringLiteral("WMAGAZYNIE.%1*").arg(AWMagazynie), AWork);
}

void TdmDokumentyMagazynowe::PodRezerwacja(const QStringList& AZasoby, const std::function<void()>& AWork) {
    TdmDataBase& db = Session();
    QStringList zasoby;
    for (const QString& z : AZasoby)
        zasoby << z + QStringLiteral("=1");
    // Another workstation holds a store's day or a stock record only for the few statements of
    // one posting: a short wait spares the user a refusal.
    bool held = false;
    for (int attempt = 0; attempt < 20 && !held; ++attempt) {
        held = db.ResourceAssign(db.UserKey(), db.ConnectionId(), zasoby, false, false, {}, 0, {});
        if (!held)
            QThread::msleep(50);
    }
    if (!held)
        throw EKvnError(kZajete);
    const auto zwolnij = [&] {
        try {
            db.ResourceRelease(db.UserKey(), db.ConnectionId(), zasoby, false, {}, 0);
        } catch (const std::exception&) {
            // A reservation left behind ends with the session.
        }
    };
    // Inside the caller's transaction the line joins it: a whole booking (an invoice's lines
    // among them) commits or rolls back as one. The reservation's name rows stay locked by that
    // transaction until it ends, so no other workstation takes the record meanwhile.
    if (db.InTransaction()) {
        try {
            AWork();
        } catch (...) {
            zwolnij();
            throw;
        }
        zwolnij();
        return;
    }
    // In a transaction of its own the reservation is given back by the same commit that writes
    // the work; only a failed work gives it back apart.
    db.StartTransaction();
    try {
        AWork();
        db.ResourceRelease(db.UserKey(), db.ConnectionId(), zasoby, false, {}, 0);
        db.CommitTransaction();
    } catch (...) {
        db.RollbackTransaction();
        zwolnij();
        throw;
    }
}

void TdmDokumentyMagazynowe::PodRezerwacjaZbiorcza(const QStringList& AZasoby,
                                                   const std::function<void()>& AWork) {
    TdmDataBase& db = Session();
    if (!db.InTransaction())
        throw EKvnError(QStringLiteral("Błąd wewnętrzny - rezerwacja pozycji poza transakcją"));
    // The names of one kind (the stock records) are granted as a batch: what the other
    // workstations hold of that kind is read once per request instead of name by name. A few
    // dozen names per request keep the statement that puts them in line within the server's
    // message; the names stay held by the transaction's locks to its end whatever is given back
    // here.
    constexpr qsizetype kNaRaz = 32;
    QStringList wziete;
    const auto zwolnij = [&] {
        if (wziete.isEmpty())
            return;
        try {
            db.ResourceRelease(db.UserKey(), db.ConnectionId(), wziete, false, {}, 0);
        } catch (const std::exception&) {
            // A reservation left behind ends with the session.
        }
    };
    // Names of one kind share their beginning up to the first dot.
    QMap<QString, QStringList> rodzaje;
    for (const QString& z : AZasoby)
        rodzaje[z.left(z.indexOf(u'.') + 1)] << z + QStringLiteral("=1");
    try {
        for (const QStringList& nazwy : std::as_const(rodzaje)) {
            for (qsizetype i = 0; i < nazwy.size(); i += kNaRaz) {
                QStringList czekajace = nazwy.mid(i, kNaRaz);
                // All or none: the names refused are asked again after a short wait, those granted
                // stay held meanwhile.
                for (int attempt = 0; attempt < 20 && !czekajace.isEmpty(); ++attempt) {
                    if (attempt > 0)
                        QThread::msleep(50);
                    const QList<bool> dane =
                        db.ResourceAssignEach(db.UserKey(), db.ConnectionId(), czekajace);
                    QStringList odmowione;
                    for (qsizetype k = 0; k < czekajace.size(); ++k)
                        (dane.value(k) ? wziete : odmowione) << czekajace.at(k);
                    czekajace = odmowione;
                }
                if (!czekajace.isEmpty())
                    throw EKvnError(kZajete);
            }
        }
        AWork();
    } catch (...) {
        zwolnij();
        throw;
    }
    zwolnij();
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

namespace {

TLiniaObrotu LiniaPodania(int AObrot, const TPozycjaObrotu& p) {
    TLiniaObrotu l;
    l.Obrot = AObrot;
    l.Przych_rozch = QStringLiteral("-");
    l.WMagazynie = p.WMagazynie;
    l.Ilosc = p.Ilosc;
    l.Dawka = p.Dawka;
    l.IloscDawek = p.IloscDawek;
    l.Zuzycie = p.Zuzycie;
    l.Pacjent = p.Pacjent;
    l.Pobyt = p.Pobyt;
    l.Historia = p.Historia;
    return l;
}

} // namespace

int TdmDokumentyMagazynowe::PozycjaObrotuZapisz(int AObrot, const TPozycjaObrotu& APozycja,
                                                const std::function<void(double)>& ASrodku) {
    if (APozycja.Ilosc <= 0)
        throw EKvnError(QStringLiteral("Ilość musi być większa od zera"));
    TLiniaObrotu linia = LiniaPodania(AObrot, APozycja);
    ZapiszPodanie(linia, ASrodku);
    return linia.Klucz;
}

void TdmDokumentyMagazynowe::PozycjaObrotuUsun(int APozycja, const std::function<void(double)>& ASrodku) {
    TLiniaObrotu linia = PozycjaObrotuPobierz(APozycja);
    if (linia.Klucz == 0)
        return;
    ZapiszLinie(linia, true, ASrodku);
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
    TLiniaObrotu linia = PozycjaObrotuPobierz(APozycja);
    if (linia.Klucz == 0 || linia.WMagazynie != APozycjaObrotu.WMagazynie)
        throw EKvnError(QStringLiteral("Pozycja została usunięta przez innego użytkownika"));
    linia.IloscDawek = APozycjaObrotu.IloscDawek;
    linia.Dawka = APozycjaObrotu.Dawka;
    linia.Ilosc = APozycjaObrotu.Ilosc;
    linia.Zuzycie = APozycjaObrotu.Zuzycie;
    ZapiszPodanie(linia, ASrodku);
}

void TdmDokumentyMagazynowe::ZapiszPodanie(TLiniaObrotu& ALinia, const std::function<void(double)>& ASrodku) {
    // The ward's windows keep dose and consumption apart (a dose in mg, the consumption in
    // units): the dose check belongs to the stock windows only.
    const bool podanie = std::exchange(m_podanie, true);
    try {
        ZapiszLinie(ALinia, false, ASrodku);
    } catch (...) {
        m_podanie = podanie;
        throw;
    }
    m_podanie = podanie;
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
    const bool nowy = m_obroty->State() == KvnDataSetState::Insert;
    KvnRegisterDataSet(this, *m_obroty).CancelChanges();
    // A new header was never written: nothing of it is left to show.
    if (nowy)
        ObrotyMagazynuWyczysc();
}

bool TdmDokumentyMagazynowe::ObrotEdytowany() const {
    return Edytowany(*m_obroty);
}

bool TdmDokumentyMagazynowe::PozycjaEdytowana() const {
    return Edytowany(*m_pozycje);
}

void TdmDokumentyMagazynowe::OtworzPozycje(const QStringList& AWarunki, const QVariantList& AParametry,
                                           const QString& APorzadek, bool AWgHistorii) {
    m_warunki = AWarunki;
    m_parametry = AParametry;
    m_porzadek = APorzadek;
    m_wgHistorii = AWgHistorii;
    m_pozycje->Close();
    if (AWarunki.isEmpty())
        return;
    m_pozycje->QuickExecSQL(
        {QStringLiteral("SELECT PO.*, H.DATA AS Data_podania, H.DATA AS Data_historii,"),
         QStringLiteral("  TRIM(COALESCE(O.NAZWISKO, '') || ' ' || COALESCE(O.IMIE, '')) AS Osoba_historii,"),
         QStringLiteral("  P.NAZWA_HANDLOWA AS OpisPozycji, P.JM AS OpisJM, P.OPIS_1 AS Postac,"),
         QStringLiteral("  W.SERIA AS Seria, P.JM_EWID AS OpisJM_ewid, P.PHI_KOD AS PHI_kod,"),
         QStringLiteral("  W.DATA_WAZNOSCI AS Data_waznosci, P.ILOSC_W_OPAK AS Ilosc_w_opak,"),
         QStringLiteral("  P.ILOSC_J_MIARY AS Ilosc_j_miary, P.DAWKA AS DawkaProd, P.DO_ZSMOPL AS ZSMOPL,"),
         QStringLiteral("  P.CHEMIOTERAPIA AS Chemioterapia"), QStringLiteral("FROM PozycjaObrotu PO"),
         // Conditions on the administration drop the lines without one anyway; as an outer join
         // they would have the engine walk every line of the store before testing them.
         AWgHistorii ? QStringLiteral("  JOIN Historia H ON H.KLUCZ = PO.HISTORIA")
                     : QStringLiteral("  LEFT JOIN Historia H ON H.KLUCZ = PO.HISTORIA"),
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
    OtworzPozycje(warunki, parametry, QStringLiteral("H.DATA, PO.OBROTYMAGAZYNU, PO.KLUCZ"), true);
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
        OtworzPozycje(m_warunki, m_parametry, m_porzadek, m_wgHistorii);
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
    if (m_pozycje->FieldByName(QStringLiteral("HISTORIA")).AsInteger() <= 0) {
        // A line of a stock window: any direction, its quantity and value as edited.
        TLiniaObrotu linia = LiniaZbioru();
        ZapiszLinie(linia, false, [&](double zmiana) {
            m_zmiana = zmiana;
            if (ASrodku)
                ASrodku(zmiana);
        });
        m_pozycje->Cancel();
        OdswiezPozycje(linia.Klucz);
        if (AZapiszNaglowek && MaWiersz(*m_obroty))
            ObrotyMagazynuOtworz(m_obroty->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        if (PodanieLekowAfterPost)
            PodanieLekowAfterPost();
        return;
    }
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
    if (AZapiszNaglowek && MaWiersz(*m_obroty))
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
    if (AZapiszNaglowek && MaWiersz(*m_obroty))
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

// The lines of each stock record together, by date, document and position: an engine null (a line
// without a position) first, as the index puts it.
const QString kPorzadekRekordow = QStringLiteral("WMAGAZYNIE;DATA_WYST;KLUCZ;POZYCJA");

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
    // Sorting the list's wide rows took the engine as long as reading them; the rows come unsorted
    // and the list's index orders them by the key columns alone.
    const bool wgRekordow = rodzaj == 0 && Logiczne(AWarunki, "WykazObrotowWgRekordow");
    if (wgRekordow)
        d.SetIndexFieldNames(kPorzadekRekordow);
    else if (d.IndexFieldNames() == kPorzadekRekordow)
        d.SetIndexFieldNames(QString());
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
    QStringList zapytanie = {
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
        KlauzulaWhere(warunki)};
    if (!wgRekordow)
        zapytanie << QStringLiteral("ORDER BY ") + porzadek;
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
        KlauzulaWhere(warunki),
        QStringLiteral("ORDER BY ") +
            PorzadekListy(Tekst(AWarunki, "WykazDokumentowMagazynuOrder"),
                          QStringLiteral("O.Nr_dokum, O.Data_Wyst, O.Klucz"), kPorzadekDokumentow,
                          QStringLiteral("Niepoprawny porządek wykazu dokumentów: "))};
    if (sql)
        Session().RunReadOnly([&] { d.QuickExecSQL(zapytanie, params); });
    else
        d.QuickExecSQL(zapytanie, params);
}

void TdmDokumentyMagazynowe::WykazPrzychodowRozchoduOtworz(int ARozchod) {
    TKvnClientDataSet& d = *m_wykazPrzychodow;
    d.Close();
    d.QuickExecSQL(
        {QStringLiteral("SELECT P.*, L.PRZYCHOD, L.KOLEJNOSC, L.ILOSC AS ILOSC_1, L.WARTOSC AS WARTOSC_1,"),
         QStringLiteral("  L.KOREKTAWARTOSCI, PR.ILOSC_W_OPAK AS Ilosc_w_opak"),
         QStringLiteral("FROM ListaPrzychodowDlaRozchodu L JOIN PozycjaObrotu P ON P.KLUCZ = L.PRZYCHOD"),
         QStringLiteral("  LEFT JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE LEFT JOIN Produkty PR ON "
                        "PR.KLUCZ = W.PRODUKT"),
         QStringLiteral("WHERE L.ROZCHOD = :r ORDER BY L.KOLEJNOSC")},
        {ARozchod});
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
        // The invoice's stock document belongs to the month of the invoice's date.
        const int rok = std::exchange(Rok, AObrot.DataWyst.date().year());
        const int miesiac = std::exchange(Miesiac, AObrot.DataWyst.date().month());
        try {
            klucz = ObrotyMagazynuAppend(AObrot.DataWyst, {}, AObrot.OrygKlucz > 0);
        } catch (...) {
            Rok = rok;
            Miesiac = miesiac;
            throw;
        }
        Rok = rok;
        Miesiac = miesiac;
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

void TdmDokumentyMagazynowe::PozycjaObrotuZapisz(int AObrot, TPozycjaFaktury& APozycja) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    const auto kierunek =
        db.QuickExecSQL(*query, {QStringLiteral("SELECT PRZYCH_ROZCH FROM ObrotyMagazynu WHERE KLUCZ = :k")},
                        {AObrot}, QStringLiteral("PRZYCH_ROZCH"));
    if (!kierunek)
        throw EKvnError(QStringLiteral("Brak dokumentu magazynowego pozycji"));
    const bool przychod = kierunek->AsString().trimmed() == u"+";
    WSesji([&] {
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
        TLiniaObrotu linia;
        if (APozycja.Klucz > 0) {
            linia = PozycjaObrotuPobierz(APozycja.Klucz);
            if (linia.Klucz == 0 || linia.Obrot != AObrot)
                throw EKvnError(QStringLiteral("Błąd systemu - brak pozycji obrotu"));
        } else {
            linia.Obrot = AObrot;
            linia.Przych_rozch = przychod ? QStringLiteral("+") : QStringLiteral("-");
        }
        linia.WMagazynie = APozycja.WMagazynie;
        if (APozycja.Material > 0)
            linia.Material = APozycja.Material;
        linia.Ilosc = APozycja.Ilosc;
        // A purchase brings its value; a sale is worth what it takes from the batches.
        if (przychod) {
            linia.Wartosc = KvnCurrency::FromDouble(Kwota(APozycja.Wartosc));
            linia.Cena = KvnCurrency::FromDouble(
                linia.Ilosc != 0 ? RoundValue(linia.Wartosc.ToDouble() / linia.Ilosc, 4) : 0.0);
        }
        ZapiszLinie(linia, false, {});
        APozycja.Klucz = linia.Klucz;
    });
    PozycjaObrotuOtworz(AObrot);
}

bool TdmDokumentyMagazynowe::PozycjaObrotuUsun(int AObrot, int APozycja) {
    TLiniaObrotu linia = PozycjaObrotuPobierz(APozycja);
    if (linia.Klucz == 0 || linia.Obrot != AObrot)
        return false;
    if (linia.WMagazynie > 0) {
        ZapiszLinie(linia, true, {});
    } else {
        WSesji([&] {
            auto query = Session().NewQuery();
            Session().QuickExecSQL(*query, {QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ = :p")},
                                   {APozycja});
        });
    }
    ObrotyMagazynuUsun(AObrot);
    return true;
}

void TdmDokumentyMagazynowe::PobierzPozycjeOryginalu(int AObrot) {
    TdmDataBase& db = Session();
    auto query = db.NewQuery();
    query->SQL = {QStringLiteral("SELECT PO.KLUCZ FROM PozycjaObrotu PO"),
                  QStringLiteral("JOIN ObrotyMagazynu OM ON OM.ORYGKLUCZ = PO.OBROTYMAGAZYNU"),
                  QStringLiteral("WHERE OM.KLUCZ = :o ORDER BY PO.POZYCJA, PO.KLUCZ")};
    query->Params = {AObrot};
    query->Open();
    std::vector<int> klucze;
    for (; !query->Eof(); query->Next())
        klucze.push_back(query->FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    query->Close();
    // A correction line starts equal to its original (kept in ORYGILOSC, ORYGWARTOSC) and keeps
    // its batch, so that nothing moves until the correction line gets another quantity or value.
    WSesji([&] {
        for (const int klucz : klucze) {
            const TLiniaObrotu l = PozycjaObrotuPobierz(klucz);
            db.QuickExecSQL(
                *query,
                {QStringLiteral(
                     "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL,"),
                 QStringLiteral(
                     "  WMAGAZYNIE, ILOSC, CENA, ILOSCOPAK, CENAOPAK, WARTOSC, DAWKA, PACJENT, POBYT,"),
                 QStringLiteral(
                     "  HISTORIA, PARTIA, ORYGKLUCZ, ORYGILOSC, ORYGWARTOSC, PODTYP_DOKUM, PARTIILOSC,"),
                 QStringLiteral(
                     "  PARTIWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (:k, :o, :p, :pr, :m, :wm,"),
                 QStringLiteral(
                     "  :i, :c, :io, :co, :w, :d, :pac, :pob, :h, :pa, :ok, :oi, :ow, :pt, 0, 0, 0, 0)")},
                {db.FetchKey(QStringLiteral("DAJ_POZYCJAOBROTU")),
                 AObrot,
                 l.Pozycja,
                 l.Przych_rozch,
                 l.Material > 0 ? QVariant(l.Material) : QVariant(),
                 l.WMagazynie,
                 l.Ilosc,
                 l.Cena.ToDouble(),
                 l.IloscOpak,
                 l.CenaOpak,
                 l.Wartosc.ToDouble(),
                 l.Dawka,
                 l.Pacjent > 0 ? QVariant(l.Pacjent) : QVariant(),
                 l.Pobyt > 0 ? QVariant(l.Pobyt) : QVariant(),
                 l.Historia > 0 ? QVariant(l.Historia) : QVariant(),
                 l.Partia > 0 ? l.Partia : l.Klucz,
                 l.Klucz,
                 l.Ilosc,
                 l.Wartosc.ToDouble(),
                 l.PodTyp_dokum});
        }
    });
    PozycjaObrotuOtworz(AObrot);
}
