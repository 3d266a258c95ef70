#include "admission/dZleceniePrzyjecia.h"

#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"

#include <algorithm>

namespace {

QString NazwiskoImie(const TKvnSqlQuery& q, int ANazwisko, int AImie) {
    return TranslatePolish(q.Fields(ANazwisko).AsString(), false).trimmed() + u' ' +
           TranslatePolish(q.Fields(AImie).AsString(), false).trimmed();
}

} // namespace

QMap<QString, QString> TdmZleceniePrzyjecia::PlatnicyRodzajowUslug() {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {QStringLiteral(
        "SELECT ident, platnik FROM Slowniki_placowe WHERE typ = 'TDZ' AND Platnik IS NOT NULL "
        "AND Platnik <> '' ORDER BY ident")};
    query->Open();
    QMap<QString, QString> platnicy;
    for (; !query->Eof(); query->Next())
        platnicy.insert(query->Fields(0).AsString().trimmed(), query->Fields(1).AsString().trimmed());
    return platnicy;
}

std::vector<TOpisAparatu> TdmZleceniePrzyjecia::AparatyOsoby(int AOsoba) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {
        QStringLiteral("SELECT Klucz, Nazwa, Ilosc, Jednorazowo, Limit_w FROM Aparatura_medyczna"),
        QStringLiteral("WHERE (Aktywny IS NULL OR Aktywny = '' OR Aktywny = 'T') AND osoba = :osoba "
                       "ORDER BY Nazwa")};
    query->Params = {AOsoba};
    query->Open();
    std::vector<TOpisAparatu> aparaty;
    for (; !query->Eof(); query->Next())
        aparaty.push_back(
            {query->Fields(0).AsInteger(), TranslatePolish(query->Fields(1).AsString(), false).trimmed(),
             std::max(1, query->Fields(2).AsInteger()), std::max(1, query->Fields(3).AsInteger()),
             query->Fields(4).AsInteger() > 0 ? query->Fields(4).AsInteger() : 10});
    return aparaty;
}

int TdmZleceniePrzyjecia::SwietaWOkresie(const QDate& AOd, const QDate& ADo) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {
        QStringLiteral("SELECT COUNT(*) FROM Swieta WHERE typ = 'S' AND data >= :od AND data < :do")};
    query->Params = {AOd, ADo};
    query->Open();
    return query->Fields(0).AsInteger();
}

std::vector<std::pair<int, QString>> TdmZleceniePrzyjecia::OsobyZDyzurami(int AZaklad, const QDateTime& AOd) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {
        QStringLiteral("SELECT DISTINCT O.Klucz, O.nazwisko, O.Imie FROM Dyzur D JOIN Osoby O ON "
                       "D.Osoba = O.Klucz JOIN Zaklady Z ON D.Zaklad = Z.Klucz AND Z.ModulObslugi = 'T'"),
        QStringLiteral("WHERE Z.Klucz = :zaklad AND Z.ModulObslugi = 'T' AND D.Data_od >= :data"),
        QStringLiteral("ORDER BY O.Nazwisko, O.Imie")};
    query->Params = {AZaklad, AOd};
    query->Open();
    std::vector<std::pair<int, QString>> osoby;
    for (; !query->Eof(); query->Next())
        osoby.emplace_back(query->Fields(0).AsInteger(), NazwiskoImie(*query, 1, 2));
    return osoby;
}

std::optional<TProceduraDoWykonania> TdmZleceniePrzyjecia::Procedura(int AKlucz) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {QStringLiteral("SELECT Klucz, Nazwa, MKPM, Symbol FROM Procedury WHERE Klucz = :klucz")};
    query->Params = {AKlucz};
    query->Open();
    if (query->Eof())
        return std::nullopt;
    return TProceduraDoWykonania{TranslatePolish(query->Fields(1).AsString(), false).trimmed(),
                                 query->Fields(2).AsString().trimmed(),
                                 query->Fields(3).AsString().trimmed()};
}

std::vector<TZlecenieDoWykonania> TdmZleceniePrzyjecia::ZleceniaDoWykonania(int APacjent) {
    auto query = TdmDataBase::GlobalRequired().NewQuery();
    query->SQL = {
        QStringLiteral("SELECT Z.WYK_ZAKLAD, Z.DO_KOGO, Z.NA_KIEDY, O.NAZWISKO, O.IMIE FROM Zlecenia Z"),
        QStringLiteral("  LEFT JOIN Osoby O ON O.KLUCZ = Z.DO_KOGO"),
        QStringLiteral("WHERE Z.PACJENT = :pacjent AND Z.STAN IN ('D', 'W') AND Z.NA_KIEDY IS NOT NULL")};
    query->Params = {APacjent};
    query->Open();
    std::vector<TZlecenieDoWykonania> zlecenia;
    for (; !query->Eof(); query->Next())
        zlecenia.push_back({query->Fields(0).AsInteger(), query->Fields(1).AsInteger(),
                            query->Fields(2).AsDateTime(), NazwiskoImie(*query, 3, 4).trimmed()});
    return zlecenia;
}

int TdmZleceniePrzyjecia::RezerwacjaWizyty(const TTerminWizyty& ATermin) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    for (int proba = 0; proba < 3; ++proba) {
        int klucz = 0;
        try {
            const auto wynik = db.QuickExecSQL(
                *query,
                {QStringLiteral("SELECT zlecenie FROM Rezerwacja_wizyty("),
                 QStringLiteral(" :klucz, :pacjent, :pobyt, :osoba, "),
                 QStringLiteral(" :NaKiedy, :jednorazowo, :MinData, :MaxData, "),
                 QStringLiteral(" :kto, :kiedy)")},
                {ATermin.Dyzur, ATermin.Pacjent, ATermin.Pobyt, ATermin.Osoba, ATermin.NaKiedy,
                 ATermin.Jednorazowo, ATermin.MinData, ATermin.MaxData, ATermin.Kto, db.ServerTime()},
                QStringLiteral("ZLECENIE"));
            klucz = wynik ? wynik->AsInteger() : 0;
        } catch (const EKvnError&) {
            // A locked duty or another failed attempt counts as a taken hour.
            klucz = 0;
        }
        if (klucz > 0)
            return klucz;
    }
    return 0;
}

void TdmZleceniePrzyjecia::RezerwacjaAparatu(int AAparat, int ADyzur, int AZlecenie, const QDateTime& AOd) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    db.QuickExecSQL(*query,
                    {QStringLiteral("INSERT INTO Rezerwacje_aparatury(aparat, dyzur, zlecenie, data_od)"),
                     QStringLiteral("VALUES (:aparat, :dyzur, :zlecenie, :data_od)")},
                    {AAparat, ADyzur, AZlecenie, AOd});
}

void TdmZleceniePrzyjecia::ZapiszKluczZewnetrzny(KluczZewnetrzny AKlucz, int AZlecenie, int AWartosc) {
    // The column is one of two fixed names, never a text from outside.
    const QString sql =
        AKlucz == KluczZewnetrzny::ZnanyLekarz
            ? QStringLiteral("UPDATE Zlecenia SET ZNANYLEKARZ = :wartosc WHERE KLUCZ = :klucz")
            : QStringLiteral("UPDATE Zlecenia SET WPORTALU = :wartosc WHERE KLUCZ = :klucz");
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    WTransakcji(nullptr, [&] {
        auto query = db.NewQuery();
        db.QuickExecSQL(*query, {sql}, {AWartosc, AZlecenie});
    });
}

void TdmZleceniePrzyjecia::WycofajZlecenia(const QList<int>& AZlecenia,
                                           const std::optional<TPrzenoszoneZlecenie>& APrzenoszone) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    WTransakcji(nullptr, [&] {
        auto query = db.NewQuery();
        for (const QString& sql :
             {QStringLiteral("DELETE FROM Procedury_zlecenia WHERE zlecenie = :klucz"),
              QStringLiteral("DELETE FROM Rezerwacje_aparatury WHERE zlecenie = :klucz")})
            for (int klucz : AZlecenia)
                db.QuickExecSQL(*query, {sql}, {klucz});
        for (int klucz : AZlecenia)
            db.QuickExecSQL(*query,
                            {QStringLiteral("DELETE FROM Zlecenia"), QStringLiteral("WHERE klucz = :klucz")},
                            {klucz});
        if (!APrzenoszone)
            return;
        const TPrzenoszoneZlecenie& p = *APrzenoszone;
        db.QuickExecSQL(
            *query,
            {QStringLiteral(
                 "UPDATE Zlecenia SET STAN = :stan, PRZYCZYNA_REZYGNACJI = NULL, PRZYCZ_ZT = NULL,"),
             QStringLiteral("  WYK_OSOBA = NULL, WYK_DATA = NULL, W_KOLEJCE = :kolejka, NR_KOLEJKI = :nr"),
             QStringLiteral("WHERE klucz = :klucz")},
            {p.Stan, p.Kolejka.isEmpty() ? QVariant() : QVariant(p.Kolejka),
             p.NrKolejki > 0 ? QVariant(p.NrKolejki) : QVariant(), p.Klucz});
    });
}
