#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "helpers/medfunc/MedFuncTexts.h"
#include "hospital/movement/dRuchSzpitalny.h"
#include "platform/data/KvnDataSet.h"
#include "platform/data/KvnField.h"

#include <QDateTime>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// Eighteen years of 365 days and their four leap days: a patient born on or after the day's
// start minus this many days is a child.
constexpr int kDniDziecka = 6574;

// The groups of the day in the journal's order, and the patients' categories.
const char* const kGrupy[] = {"DoSzpit", "ZOddz", "NaOddz", "Wypis", "Zmarlo"};
const char* const kKategorie[] = {"M", "K", "D"};

QString Pole(const char* a, const char* b = "") {
    return QString::fromLatin1(a) + QString::fromLatin1(b);
}

// The category of the movement's patient at the age limit: D a child, M or K an adult by sex,
// X an adult of another or no sex (counted only in the totals).
const QString kKategoria = QStringLiteral(
    "CASE WHEN P.DataUrodzenia >= ? THEN 'D' WHEN P.Plec = 'M' THEN 'M' WHEN P.Plec = 'K' THEN 'K' "
    "ELSE 'X' END");

// Every movement count: the ward, when one is chosen, and no cancelled row.
QString Wspolny(int AZaklad) {
    return QStringLiteral("COALESCE(R.Anulowano, 'N') IN ('N', '')") +
           (AZaklad > 0 ? QStringLiteral(" AND R.Zaklad = ?") : QString());
}

int Kategoria(const QString& k) {
    for (int i = 0; i < 3; ++i)
        if (k == QLatin1String(kKategorie[i]))
            return i;
    return 3;
}

} // namespace

void TdmRuchSzpitalny::UtworzDziennik(KvnDataSet& d) {
    d.Close();
    d.ClearFields();
    d.AddField(QStringLiteral("Dzien"), KvnFieldType::DateTime);
    for (const char* pole : {"LozkaRzecz", "LozkaWolne", "LozkaRemont"})
        d.AddField(Pole(pole), KvnFieldType::Integer);
    for (const char* k : {"M", "K", "D", "R"})
        d.AddField(Pole("Poczatkowo", k), KvnFieldType::Integer);
    for (const char* g : kGrupy) {
        for (const char* k : kKategorie)
            d.AddField(Pole(g, k), KvnFieldType::Integer);
        d.AddField(Pole(g, "R"), KvnFieldType::Integer, 0, KvnFieldKind::Calculated);
    }
    for (const char* pole : {"Zostalo", "ZostaloM", "ZostaloK", "ZostaloD"})
        d.AddField(Pole(pole), KvnFieldType::Integer);
    d.OnCalcFields = [](KvnDataSet& ds) {
        for (const char* g : kGrupy) {
            int suma = 0;
            for (const char* k : kKategorie)
                suma += ds.FieldByName(Pole(g, k)).AsInteger();
            ds.FieldByName(Pole(g, "R")).SetAsInteger(suma);
        }
    };
    d.CreateDataSet();
    d.SetLogChanges(false);
}

void TdmRuchSzpitalny::UtworzRuchDziennyNazwiska(KvnDataSet& d) {
    d.Close();
    d.ClearFields();
    d.AddField(QStringLiteral("Lp"), KvnFieldType::Integer);
    d.AddField(QStringLiteral("NazwiskoImie"), KvnFieldType::String, 80);
    d.AddField(QStringLiteral("KsiegaGlowna"), KvnFieldType::String, 30);
    d.AddField(QStringLiteral("KsiegaOddzialowa"), KvnFieldType::String, 30);
    for (const char* pole : {"PrzyjetySzpital", "PrzyjetyOddzial", "WypisSzpital", "WypisOddzial", "Zmarl"})
        d.AddField(Pole(pole), KvnFieldType::String, 1);
    d.CreateDataSet();
    d.SetLogChanges(false);
}

void TdmRuchSzpitalny::DziennikOddzialu(KvnDataSet& ADziennik, int AZaklad, const QDateTime& AOd,
                                        const QDateTime& ADo) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const auto zaklad = [AZaklad](QVariantList& params) {
        if (AZaklad > 0)
            params << AZaklad;
    };

    // 1. Present at the start.
    std::array<int, 4> poczatek{};
    int poczatekRazem = 0;
    query->SQL = {QStringLiteral("SELECT X.Kat, COUNT(*) FROM (SELECT ") + kKategoria +
                      QStringLiteral(" AS Kat"),
                  QStringLiteral("  FROM RuchOddzialowy R LEFT JOIN Pacjenci P ON P.Klucz = R.Pacjent"),
                  QStringLiteral("  WHERE ") + Wspolny(AZaklad) +
                      QStringLiteral(" AND R.Prz_data < ? AND (COALESCE(R.Stan, '') <> 'Z' OR "
                                     "R.Wyp_data >= ?)) X"),
                  QStringLiteral("GROUP BY X.Kat")};
    query->Params = {AOd.addDays(-kDniDziecka)};
    zaklad(query->Params);
    query->Params << AOd << AOd;
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const int ile = query->FieldData(1).toInt();
        poczatek[size_t(Kategoria(query->FieldData(0).toString().trimmed()))] += ile;
        poczatekRazem += ile;
    }
    query->Close();

    // 4. The beds of the ward's rooms, whatever their state: the same for every day.
    query->SQL = {QStringLiteral("SELECT COUNT(*) FROM Lozka L"),
                  QStringLiteral("  JOIN Lokale K ON K.Budynek = L.Budynek AND K.Ident = L.Lokal"),
                  QStringLiteral("WHERE K.Grupa = 'O'") +
                      (AZaklad > 0
                           ? QStringLiteral(" AND (L.Zaklad = ? OR (L.Zaklad IS NULL AND K.Zaklad = ?))")
                           : QString())};
    query->Params.clear();
    if (AZaklad > 0)
        query->Params << AZaklad << AZaklad;
    query->Open();
    const int lozka = query->Eof() ? 0 : query->FieldData(0).toInt();
    query->Close();

    // 2. The days: one grouped statement over the period gives the five groups of the three
    // categories of every day, a row's day being the whole days from the start to its moment and
    // the child limit that day's. A statement per day would read the rows of the period once a day.
    const int dni = int(AOd.daysTo(ADo)) + 1;
    std::vector<std::array<std::array<int, 3>, 5>> liczby(size_t(std::max(dni, 0)));
    const QString dzien = QStringLiteral("DATEDIFF(SECOND FROM CAST(? AS TIMESTAMP) TO %1) / 86400");
    const QString szpital = QStringLiteral(
        "CASE WHEN EXISTS(SELECT 1 FROM DaneRuchuSzpitalnego S WHERE S.Pobyt = R.Pobyt AND S.Stan = 'Z' AND "
        "S.Wyp_tryb = R.Wyp_tryb) THEN 1 ELSE 0 END");
    query->SQL = {
        QStringLiteral("SELECT Y.Dzien,"),
        QStringLiteral(
            "  CASE WHEN P.DataUrodzenia >= DATEADD(Y.Dzien - %1 DAY TO CAST(? AS TIMESTAMP)) THEN 'D' "
            "WHEN P.Plec = 'M' THEN 'M' WHEN P.Plec = 'K' THEN 'K' ELSE 'X' END AS Kat,")
            .arg(kDniDziecka),
        QStringLiteral("  SUM(Y.DoSzpit), SUM(Y.ZOddz), SUM(Y.NaOddz), SUM(Y.Wypis), SUM(Y.Zmarlo)"),
        QStringLiteral("FROM (SELECT ") + dzien.arg(QStringLiteral("R.Prz_data")) +
            QStringLiteral(" AS Dzien, R.Pacjent, IIF(R.Prz_tryb = 'I', 1, 0) AS DoSzpit, "
                           "IIF(R.Prz_tryb = 'O', 1, 0) AS ZOddz, 0 AS NaOddz, 0 AS Wypis, 0 AS Zmarlo"),
        QStringLiteral("    FROM RuchOddzialowy R WHERE ") + Wspolny(AZaklad) +
            QStringLiteral(" AND R.Prz_data >= ? AND R.Prz_data < ?"),
        QStringLiteral("  UNION ALL SELECT ") + dzien.arg(QStringLiteral("R.Wyp_data")) +
            QStringLiteral(", R.Pacjent, 0, 0, IIF(R.Wyp_tryb = 'O', 1, 0), "
                           "IIF(R.Wyp_tryb NOT IN ('8', '9'), ") +
            szpital + QStringLiteral(", 0), IIF(R.Wyp_tryb IN ('8', '9'), ") + szpital +
            QStringLiteral(", 0)"),
        QStringLiteral("    FROM RuchOddzialowy R WHERE ") + Wspolny(AZaklad) +
            QStringLiteral(" AND R.Wyp_data >= ? AND R.Wyp_data < ?) Y"),
        QStringLiteral("  LEFT JOIN Pacjenci P ON P.Klucz = Y.Pacjent"),
        QStringLiteral("GROUP BY 1, 2")};
    const QDateTime poOkresie = ADo.addDays(1);
    query->Params = {AOd, AOd};
    zaklad(query->Params);
    query->Params << AOd << poOkresie << AOd;
    zaklad(query->Params);
    query->Params << AOd << poOkresie;
    query->Open();
    for (; !query->Eof(); query->Next()) {
        const int n = query->FieldData(0).toInt();
        const int k = Kategoria(query->FieldData(1).toString().trimmed());
        if (n < 0 || n >= dni || k > 2)
            continue;
        for (int g = 0; g < 5; ++g)
            liczby[size_t(n)][size_t(g)][size_t(k)] += query->FieldData(g + 2).toInt();
    }
    query->Close();

    KvnDataSet& d = ADziennik;
    d.DisableControls();
    d.EmptyDataSet();
    std::array<int, 3> start{poczatek[0], poczatek[1], poczatek[2]};
    int startRazem = poczatekRazem;
    int n = 0;
    for (QDateTime t = AOd; t <= ADo; t = t.addDays(1), ++n) {
        const auto& dnia = liczby[size_t(n)];
        d.Append();
        d.FieldByName(QStringLiteral("Dzien")).SetAsDateTime(t);
        for (int k = 0; k < 3; ++k)
            d.FieldByName(Pole("Poczatkowo", kKategorie[k])).SetAsInteger(start[size_t(k)]);
        d.FieldByName(QStringLiteral("PoczatkowoR")).SetAsInteger(startRazem);
        int razem = startRazem;
        for (int k = 0; k < 3; ++k) {
            int zostalo = start[size_t(k)];
            for (int g = 0; g < 5; ++g) {
                const int ile = dnia[size_t(g)][size_t(k)];
                d.FieldByName(Pole(kGrupy[g], kKategorie[k])).SetAsInteger(ile);
                zostalo += g < 2 ? ile : -ile;
                razem += g < 2 ? ile : -ile;
            }
            d.FieldByName(Pole("Zostalo", kKategorie[k])).SetAsInteger(zostalo);
            start[size_t(k)] = zostalo;
        }
        d.FieldByName(QStringLiteral("Zostalo")).SetAsInteger(razem);
        d.FieldByName(QStringLiteral("LozkaRzecz")).SetAsInteger(lozka);
        d.FieldByName(QStringLiteral("LozkaWolne")).SetAsInteger(lozka - razem);
        // Kept as the ward's statement has always printed it: no bed state is counted as repair.
        d.FieldByName(QStringLiteral("LozkaRemont")).SetAsInteger(0);
        d.Post();
        startRazem = razem;
    }
    d.First();
    d.EnableControls();
}

void TdmRuchSzpitalny::RuchDziennyNazwiskaOtworz(KvnDataSet& ANazwiska, int AZaklad,
                                                 const QDateTime& ADzien) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    const QDateTime koniec = ADzien.addDays(1);
    query->SQL = {
        QStringLiteral(
            "SELECT P.Nazwisko, P.Imie, R.Numer, R.Rok, R.Prz_tryb, R.Prz_data, R.Wyp_tryb, R.Wyp_data,"),
        QStringLiteral("  (SELECT FIRST 1 N.Numer || '/' || N.Rok FROM DaneRuchuSzpitalnego S"),
        QStringLiteral("     JOIN NumeryRuchuSzpitalnego N ON N.KluczDanych = S.Klucz"),
        QStringLiteral("     WHERE S.Pobyt = R.Pobyt ORDER BY N.Rok DESC) AS Ksiega"),
        QStringLiteral("FROM RuchOddzialowy R JOIN Pacjenci P ON P.Klucz = R.Pacjent"),
        QStringLiteral(
            "WHERE ((R.Prz_data >= ? AND R.Prz_data < ?) OR (R.Wyp_data >= ? AND R.Wyp_data < ?))") +
            (AZaklad > 0 ? QStringLiteral(" AND R.Zaklad = ?") : QString()),
        QStringLiteral("ORDER BY P.Nazwisko_PL, P.Nazwisko, P.Imie_PL, P.Imie")};
    query->Params = {ADzien, koniec, ADzien, koniec};
    if (AZaklad > 0)
        query->Params << AZaklad;
    query->Open();
    KvnDataSet& d = ANazwiska;
    d.DisableControls();
    d.EmptyDataSet();
    const auto wOknie = [&](const QVariant& v) {
        const QDateTime t = v.toDateTime();
        return !v.isNull() && t >= ADzien && t < koniec;
    };
    int lp = 0;
    for (; !query->Eof(); query->Next()) {
        const QString przTryb = query->FieldByName(QStringLiteral("PRZ_TRYB")).AsString().trimmed();
        const QString wypTryb = query->FieldByName(QStringLiteral("WYP_TRYB")).AsString().trimmed();
        const bool przyjety = wOknie(query->FieldByName(QStringLiteral("PRZ_DATA")).Value());
        const bool wypisany = wOknie(query->FieldByName(QStringLiteral("WYP_DATA")).Value());
        const bool zgon = wypTryb == u"9" || wypTryb == u"8";
        d.Append();
        d.FieldByName(QStringLiteral("Lp")).SetAsInteger(++lp);
        d.FieldByName(QStringLiteral("NazwiskoImie"))
            .SetAsString(query->FieldByName(QStringLiteral("NAZWISKO")).AsString().trimmed() + u' ' +
                         query->FieldByName(QStringLiteral("IMIE")).AsString().trimmed());
        d.FieldByName(QStringLiteral("KsiegaGlowna"))
            .SetAsString(query->FieldByName(QStringLiteral("KSIEGA")).AsString());
        d.FieldByName(QStringLiteral("KsiegaOddzialowa"))
            .SetAsString(query->FieldByName(QStringLiteral("NUMER")).AsString() + u'/' +
                         query->FieldByName(QStringLiteral("ROK")).AsString());
        const auto znak = [&d](const char* pole, bool jest) {
            d.FieldByName(QString::fromLatin1(pole))
                .SetAsString(jest ? QStringLiteral("X") : QStringLiteral(" "));
        };
        const bool doSzpitala = przTryb == u"I" && przyjety;
        znak("PrzyjetySzpital", doSzpitala);
        znak("PrzyjetyOddzial", !doSzpitala && przTryb == u"O" && przyjety);
        const bool naOddzial = wypTryb == u"O" && wypisany;
        const bool zeSzpitala = !naOddzial && !wypTryb.isEmpty() && !zgon && wypisany;
        znak("WypisOddzial", naOddzial);
        znak("WypisSzpital", zeSzpitala);
        znak("Zmarl", !naOddzial && !zeSzpitala && zgon && wypisany);
        d.Post();
    }
    query->Close();
    d.First();
    d.EnableControls();
}

QString TdmRuchSzpitalny::OpisLozkaPobytu(int APobyt) {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    if (!db.IsRecord(
            *query,
            {QStringLiteral("SELECT FIRST 1 lozko FROM RuchOddzialowy WHERE pobyt = :p AND stan = 'O' "
                            "AND lozko > 0")},
            {APobyt}))
        return {};
    return OpisLozka(query.get(), query->FieldData(0).toInt());
}

QStringList TdmRuchSzpitalny::OddzialyProgramu() {
    TdmDataBase& db = TdmDataBase::GlobalRequired();
    auto query = db.NewQuery();
    query->SQL = {QStringLiteral("SELECT Z.Klucz, Z.Nazwa"), QStringLiteral("FROM Zaklady Z"),
                  QStringLiteral("WHERE Z.Grupa = 'O' AND Z.ModulObslugi = 'T' AND (Z.Aktywny IS NULL OR "
                                 "Z.Aktywny = 'T') "),
                  QStringLiteral("ORDER BY Z.Nazwa_PL, Z.Nazwa")};
    query->Open();
    QStringList linie;
    for (; !query->Eof(); query->Next())
        linie << query->FieldData(0).toString() + u'=' + query->FieldData(1).toString().trimmed();
    query->Close();
    return linie;
}
