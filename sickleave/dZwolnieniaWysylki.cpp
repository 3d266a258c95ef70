// The reads the sick-leave window's ZUS exchange makes of the stored payers, dispatches and
// documents of a certificate.
#include "sickleave/dZwolnienia.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/data/KvnField.h"

std::unique_ptr<TKvnSqlQuery> TdmZwolnienia::PacjentOtworz(int APacjent) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT * FROM Pacjenci"), QStringLiteral("WHERE klucz = :klucz")};
    q->Params = {APacjent};
    q->Open();
    return q;
}

int TdmZwolnienia::LiczbaPlatnikow(int ANumer) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT COUNT(lp) FROM Platnicy_zwolnienia"),
              QStringLiteral("WHERE numer = :numer AND Lp > 0 AND Aktualny IS DISTINCT FROM 'N'")};
    q->Params = {ANumer};
    q->Open();
    return q->Fields(0).AsInteger();
}

std::optional<std::pair<QString, QString>> TdmZwolnienia::SeriaNumerDokumentu(int ANumer, int APlatnik,
                                                                              int AWysylka, int ALp) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT SeriaDok, NumerDok FROM Dokumenty_zwolnienia"),
              QStringLiteral("WHERE numer = :numer AND platnik = :platnik AND wysylka = :wysylka AND "
                             "Lp = :Lp")};
    q->Params = {ANumer, APlatnik, AWysylka, ALp};
    q->Open();
    if (q->IsEmpty())
        return std::nullopt;
    return std::pair{q->Fields(0).AsString().trimmed(), q->Fields(1).AsString().trimmed()};
}

std::optional<TMiejsceDokumentu> TdmZwolnienia::DokumentOstatniejWysylki(int ANumer, const QString& ARefLubId,
                                                                         bool APoIdentyfikatorze) {
    // Dispatch numbers run per payer: each document is looked for in its own payer's last one.
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT D.Rodzaj, D.Platnik, D.Wysylka, D.Lp, D.NrRefOryg FROM "
                             "Dokumenty_zwolnienia D WHERE D.Numer = :numer AND D.Wysylka = (SELECT "
                             "MAX(W.Wysylka) FROM Wysylka_zwolnienia W WHERE W.Numer = D.Numer AND "
                             "W.Platnik = D.Platnik) AND ") +
              (APoIdentyfikatorze
                   ? QStringLiteral("(D.IdOryg = :t OR D.IdKopia = :t)")
                   : QStringLiteral("(D.NrRefPacz = :t OR D.NrRefOryg = :t OR D.NrRefKopia = :t)"))};
    q->Params = {ANumer, ARefLubId, ARefLubId, ARefLubId};
    if (APoIdentyfikatorze)
        q->Params = {ANumer, ARefLubId, ARefLubId};
    q->Open();
    if (q->IsEmpty())
        return std::nullopt;
    return TMiejsceDokumentu{q->Fields(0).AsString().trimmed(), q->Fields(1).AsInteger(),
                             q->Fields(2).AsInteger(), q->Fields(3).AsInteger()};
}

std::vector<TDokumentWysylki> TdmZwolnienia::DokumentyOstatnichWysylek(int ANumer,
                                                                       const QStringList& AStatusy) {
    QVariantList params{ANumer};
    QStringList znaczniki;
    for (const QString& status : AStatusy) {
        znaczniki << QStringLiteral(":s%1").arg(znaczniki.size());
        params << status;
    }
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral(
            "SELECT D.*, P.Powiadamianie AS PowiadamianiePlatnika FROM Dokumenty_zwolnienia D JOIN "
            "Platnicy_zwolnienia P ON P.Numer = D.Numer AND P.Lp = D.Platnik "
            "JOIN Wysylka_zwolnienia W ON W.Numer = D.Numer AND W.Platnik = D.Platnik AND W.Wysylka = "
            "D.Wysylka WHERE D.Numer = :numer AND P.Aktualny IS DISTINCT FROM 'N' AND W.Status IN (%1) AND "
            "D.Wysylka = (SELECT MAX(W2.Wysylka) FROM Wysylka_zwolnienia W2 WHERE W2.Numer = D.Numer AND "
            "W2.Platnik = D.Platnik) ORDER BY D.Platnik, D.Wysylka, D.Lp")
            .arg(znaczniki.join(QStringLiteral(", ")))};
    q->Params = params;
    q->Open();
    std::vector<TDokumentWysylki> wynik;
    for (; !q->Eof(); q->Next()) {
        const auto t = [&](const char* n) { return q->FieldByName(QLatin1String(n)).AsString().trimmed(); };
        const auto b = [&](const char* n) { return q->FieldByName(QLatin1String(n)).AsString().toUtf8(); };
        TDokumentWysylki d;
        d.platnik = q->FieldByName(QStringLiteral("PLATNIK")).AsInteger();
        d.wysylka = q->FieldByName(QStringLiteral("WYSYLKA")).AsInteger();
        d.lp = q->FieldByName(QStringLiteral("LP")).AsInteger();
        d.rodzaj = t("RODZAJ");
        d.status = t("STATUS");
        d.seria = t("SERIADOK");
        d.numer = t("NUMERDOK");
        d.idOryg = t("IDORYG");
        d.idKopia = t("IDKOPIA");
        d.nrRefOryg = t("NRREFORYG");
        d.nrRefKopia = t("NRREFKOPIA");
        d.powiadamianie = t("PowiadamianiePlatnika");
        d.oryginal = b("ORYGINAL");
        d.kopia = b("KOPIA");
        d.pOryginal = b("PORYGINAL");
        d.pKopia = b("PKOPIA");
        wynik.push_back(std::move(d));
    }
    return wynik;
}

std::vector<TDokumentBezOdpowiedzi> TdmZwolnienia::DokumentyBezOdpowiedzi(int ANumer, const QString& AOpis) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {
        QStringLiteral("SELECT Platnik, Wysylka, Lp, Rodzaj, SeriaDok, NumerDok FROM Dokumenty_zwolnienia "
                       "WHERE Numer = :numer AND Status IS DISTINCT FROM 'P' AND OpisBledu = :opis "
                       "ORDER BY Platnik, Wysylka, Lp")};
    q->Params = {ANumer, AOpis};
    q->Open();
    std::vector<TDokumentBezOdpowiedzi> wynik;
    for (; !q->Eof(); q->Next())
        wynik.push_back({q->Fields(0).AsInteger(), q->Fields(1).AsInteger(), q->Fields(2).AsInteger(),
                         q->Fields(3).AsString().trimmed(), q->Fields(4).AsString().trimmed(),
                         q->Fields(5).AsString().trimmed()});
    return wynik;
}

int TdmZwolnienia::PrzypadekWysylki(int ANumer, int APlatnik, int AWysylka) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT Przypadek FROM Wysylka_zwolnienia"),
              QStringLiteral("WHERE numer = :numer AND platnik = :platnik AND wysylka = :wysylka")};
    q->Params = {ANumer, APlatnik, AWysylka};
    q->Open();
    return q->IsEmpty() ? 0 : q->Fields(0).AsInteger();
}

QString TdmZwolnienia::MiejscowoscFirmy(int AFirma) {
    auto q = TdmDataBase::GlobalRequired().NewQuery();
    q->SQL = {QStringLiteral("SELECT * FROM Firmy"), QStringLiteral("WHERE klucz = :klucz")};
    q->Params = {AFirma};
    q->Open();
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("AdrMiejscowosc")).AsString().trimmed();
}

void TdmZwolnienia::DokumentyWgZakresuOtworz(TZakresDokumentow AZakres, int ANumer, int APlatnik,
                                             const QString& ARodzaj, bool ATylkoOstatnia) {
    QStringList sql;
    QVariantList parametry{ANumer, ARodzaj};
    const auto platnicyBez = [&](const QString& warunekPlatnika) {
        sql = {QStringLiteral("SELECT D.* FROM Dokumenty_zwolnienia D"), QStringLiteral("WHERE"),
               QStringLiteral("  D.numer = :numer AND D.rodzaj = :rodzaj AND "), warunekPlatnika};
    };
    switch (AZakres) {
    case TZakresDokumentow::Platnika:
        sql = {QStringLiteral("SELECT * FROM Dokumenty_zwolnienia D"),
               QStringLiteral("WHERE D.numer = :numer AND D.platnik = :platnik AND D.rodzaj = :rodzaj")};
        parametry = {ANumer, APlatnik, ARodzaj};
        break;
    case TZakresDokumentow::Wszystkie:
        sql = {QStringLiteral("SELECT * FROM Dokumenty_zwolnienia D"),
               QStringLiteral("WHERE D.numer = :numer AND D.rodzaj = :rodzaj")};
        break;
    case TZakresDokumentow::BezPowiadamiania:
        platnicyBez(
            QStringLiteral("  (SELECT P.POWIADAMIANIE FROM Platnicy_zwolnienia P WHERE P.Numer = D.Numer "
                           "AND P.Lp = D.Platnik) = 'N' "));
        break;
    case TZakresDokumentow::BezPUE:
        platnicyBez(
            QStringLiteral("  (SELECT P.PUE FROM Platnicy_zwolnienia P WHERE P.Numer = D.Numer AND P.Lp = "
                           "D.Platnik) = 'N' "));
        break;
    }
    if (ATylkoOstatnia)
        sql << QStringLiteral(
            " AND D.Wysylka = (SELECT MAX(W.Wysylka) FROM Wysylka_zwolnienia W WHERE W.Numer = "
            "D.Numer AND W.Platnik = D.Platnik) ");
    sql << QStringLiteral("ORDER BY D.numer, D.platnik, D.wysylka, D.lp");
    m_dokumenty->Close();
    m_dokumenty->QuickExecSQL(sql, parametry);
}

void TdmZwolnienia::PlatnikDokumentuOtworz(int ANumer, int APlatnik) {
    m_platnicy->QuickExecSQL({QStringLiteral("SELECT * FROM Platnicy_zwolnienia"),
                              QStringLiteral("WHERE numer = :numer AND lp = :lp")},
                             {ANumer, APlatnik});
}
