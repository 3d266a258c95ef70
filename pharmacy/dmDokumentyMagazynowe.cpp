#include "pharmacy/dmDokumentyMagazynowe.h"

#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"

#include <QThread>
#include <cmath>

namespace {

const QString kZajete = QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę");

// Money is rounded half away from zero; the nudge keeps 7.035 stored as 7.03499... from going
// down.
double Kwota(double value) {
    return std::round(value * 100.0 + std::copysign(1e-7, value)) / 100.0;
}

} // namespace

TdmDokumentyMagazynowe::TdmDokumentyMagazynowe(TdmDataBase* session, QObject* parent)
    : QObject(parent), m_session(session) {}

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
        ~Release() { db.ResourceRelease(db.UserKey(), db.ConnectionId(), zasob, false, {}, 0); }
    } release{db, zasob};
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
                        "TYP_DOKUM, PODTYP_DOKUM, TYPMATERIALU, DATA_WYST, KOREKTA)"),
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

int TdmDokumentyMagazynowe::PozycjaObrotuZapisz(int AObrot, const TPozycjaObrotu& APozycja) {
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
            {QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROT, PACJENT, POBYT, HISTORIA, MATERIAL, "
                            "WMAGAZYNIE, ILOSC_DAWEK, DAWKA, ILOSC, ZUZYCIE, WARTOSC)"),
             QStringLiteral("VALUES (:k, :o, :p, :pb, :h, :mat, :wm, :id, :d, :i, :z, :w)")},
            {klucz, AObrot, APozycja.Pacjent, APozycja.Pobyt, APozycja.Historia, material,
             APozycja.WMagazynie, APozycja.IloscDawek, APozycja.Dawka, APozycja.Ilosc, APozycja.Zuzycie,
             Kwota(APozycja.Ilosc * cena)});
    });
    return klucz;
}

void TdmDokumentyMagazynowe::PozycjaObrotuUsun(int APozycja) {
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
        const auto ilosc = db.QuickExecSQL(
            *q, {QStringLiteral("SELECT ILOSC FROM PozycjaObrotu WHERE KLUCZ = :p AND WMAGAZYNIE = :k")},
            {APozycja, stan}, QStringLiteral("ILOSC"));
        if (!ilosc || ilosc->IsNull())
            return;
        db.QuickExecSQL(*q, {QStringLiteral("UPDATE WMagazynie SET ILOSC = ILOSC + :i WHERE KLUCZ = :k")},
                        {ilosc->AsFloat(), stan});
        db.QuickExecSQL(*q, {QStringLiteral("DELETE FROM PozycjaObrotu WHERE KLUCZ = :p")}, {APozycja});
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
