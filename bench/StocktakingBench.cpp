// The stocktaking of a ward pharmacy and its orders against the client library alone, in one run:
// a store of 20,000 stock records with 10 lines each (200,000 lines: eight receipts and two
// issues). The fill of one stocktaking with every record (book stock at the end of the day)
// against one grouped query giving the same quantities and values (aim: at most 3 times); the
// posting of 2,000 differences (ms a line); the automatic order over a formulary of 1,000 products
// of 5 stock records each against the client library doing the same reads and writes: the
// store's stock at the day for the prices, the formulary with its stock, the lines written with
// one prepared insert and the order's value (aim: at most 3 times). The results of both sides
// must agree. The database is made for the run and removed after it.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dInwentaryzacja.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/wPrzeksiegowanieRoznicInwent.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "stores/oMagazynu.h"

#include <QApplication>
#include <QFile>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

constexpr int kMagazyn = 10;
constexpr int kMagazynZamowien = 12;
const int kStany = bench::Size(20000, 400);
constexpr int kLinieStanu = 10;
const int kRoznice = bench::Size(2000, 100);
const int kProdukty = bench::Size(1000, 40);
constexpr int kStanyProduktu = 5;
constexpr int kRuns = 3;
// Keys of the generated documents, above those the key generator gives during the run.
constexpr int kDokumenty = 900000;

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    for (const char* sql :
         {"INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (10, 'Apteczka', 'APT', 'O')",
          "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA, MODULOBSLUGI) VALUES (11, 'Apteka', 'AS', 'T', "
          "'T')",
          "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (12, 'Oddział', 'ODD', 'O')",
          "INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, TYP, DATA_WYST) VALUES "
          "(900101, 10, 2026, 3, "
          "'1', 'L', '2026-03-20')",
          "INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, ROK, MIESIAC, NR_DOKUM, TYP, DATA_WYST) VALUES "
          "(900102, 10, 2026, 3, "
          "'2', 'L', '2026-03-21')"})
        FbStatement(db.Connection(), QString::fromUtf8(sql)).Execute(&db.Transaction());
    FbStatement produkt(db.Connection(),
                        QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, "
                                       "ILOSC_W_OPAK, JM_OPAK) VALUES (?, ?, ?, 10, 'OP')"));
    for (int p = 1; p <= kProdukty; ++p) {
        produkt.SetParam(0, p);
        produkt.SetParam(1, 100000 + p);
        produkt.SetParam(2, QStringLiteral("Lek %1").arg(kProdukty - p, 5, 10, QLatin1Char('0')));
        produkt.Execute(&db.Transaction());
    }
    FbStatement naglowek(db.Connection(),
                         QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, "
                                        "PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, "
                                        "KOREKTA) VALUES (?, ?, 2026, 3, ?, ?, 'XXX', 'L', ?, ?, 'N')"));
    for (int d = 1; d <= kLinieStanu + 1; ++d) {
        const bool przychod = d <= 8 || d == 11;
        naglowek.SetParam(0, kDokumenty + d);
        naglowek.SetParam(1, d == 11 ? kMagazynZamowien : kMagazyn);
        naglowek.SetParam(2, przychod ? QStringLiteral("+") : QStringLiteral("-"));
        naglowek.SetParam(3, przychod ? QStringLiteral("PZ") : QStringLiteral("RW"));
        naglowek.SetParam(4, QString::number(d));
        naglowek.SetParam(5, QDateTime(QDate(2026, 3, d), QTime(0, 0)));
        naglowek.Execute(&db.Transaction());
    }
    FbStatement stan(db.Connection(),
                     QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                    "WARTOSC, CENA, DATA_WAZNOSCI) VALUES (?, ?, ?, ?, ?, ?, 0, ?)"));
    FbStatement linia(
        db.Connection(),
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, "
                       "MATERIAL, WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, "
                       "ZDJETO_ILOSCI, ZDJETO_WARTOSCI) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"));
    qint64 klucz = 1000000;
    const auto wiersz = [&](int s, int zaklad, int p, int dokumenty) {
        double ilosc = 0, wartosc = 0;
        for (int d = 1; d <= dokumenty; ++d) {
            const int dok = zaklad == kMagazynZamowien ? 11 : d;
            const bool przychod = dok <= 8 || dok == 11;
            const double q = przychod ? 2 : 1;
            const double v = przychod ? 5 + (s % 7) * 0.1 : 2.5;
            ilosc += przychod ? q : -q;
            wartosc += przychod ? v : -v;
            ++klucz;
            const QVariantList wartosci{klucz,
                                        kDokumenty + dok,
                                        s,
                                        przychod ? QStringLiteral("+") : QStringLiteral("-"),
                                        100000 + p,
                                        s,
                                        q,
                                        v,
                                        przychod ? QVariant(klucz) : QVariant(),
                                        przychod ? q : 0.0,
                                        przychod ? v : 0.0};
            for (int i = 0; i < wartosci.size(); ++i)
                linia.SetParam(i, wartosci[i]);
            linia.Execute(&db.Transaction());
        }
        const QVariantList wartosci{
            s, zaklad, p, 100000 + p, ilosc, wartosc, QDateTime(QDate(2027, 1, 1 + s % 28), QTime(0, 0))};
        for (int i = 0; i < wartosci.size(); ++i)
            stan.SetParam(i, wartosci[i]);
        stan.Execute(&db.Transaction());
    };
    for (int s = 1; s <= kStany; ++s)
        wiersz(s, kMagazyn, 1 + s % kProdukty, kLinieStanu);
    // The ordering ward: each formulary product on five records of 2 units, minimum 100 units.
    FbStatement receptariusz(db.Connection(),
                             QStringLiteral("INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, "
                                            "PARTIA) VALUES (12, ?, 100, 2)"));
    int s = kStany;
    for (int p = 1; p <= kProdukty; ++p) {
        for (int r = 0; r < kStanyProduktu; ++r)
            wiersz(++s, kMagazynZamowien, p, 1);
        receptariusz.SetParam(0, p);
        receptariusz.Execute(&db.Transaction());
    }
    db.Commit();
    bench::UpdateIndexStatistics(db.Connection());
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        const QString plik = QStringLiteral("StocktakingBench.fdb");
        FbConnectOptions options = bench::KeptDatabase(plik, Generate);
        int wynik = 0;
        {
            TKvnProgram program;
            bench::RequiredSession session(options.database, &program);
            bench::BareAttachment bare(options);
            TobjMagazynu magazyn(&session.Module());
            magazyn.SetMagazyn(kMagazyn);
            magazyn.SetTypMaterialu(QStringLiteral("L"));
            magazyn.SetRok(2026);
            magazyn.SetMiesiac(3);
            TdmInwentaryzacja dm(&session.Module());
            dm.SetobjMagazynu(&magazyn);

            // --- The fill against one grouped query of the same book stock.
            double nasza = 0, naszaWartosc = 0, gola = 0, golaWartosc = 0;
            const auto fill = [&] {
                dm.InwentaryzacjaOtworz(900101);
                dm.UzupelnijStany();
            };
            const auto zapytanie = [&] {
                Firebird::ITransaction* t = bare.Start();
                bench::BareStatement q(
                    bare.Handle(), t,
                    "SELECT P.WMAGAZYNIE, CAST(SUM(IIF(P.PRZYCH_ROZCH = '+', P.ILOSC, -P.ILOSC)) AS DOUBLE "
                    "PRECISION), "
                    "CAST(SUM(IIF(P.PRZYCH_ROZCH = '+', P.WARTOSC, -P.WARTOSC)) AS DOUBLE PRECISION) FROM "
                    "PozycjaObrotu P "
                    "JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU JOIN WMagazynie W ON W.KLUCZ = "
                    "P.WMAGAZYNIE WHERE W.ZAKLAD = 10 AND O.DATA_WYST < '2026-03-21' AND O.MIESIAC > 0 "
                    "GROUP BY P.WMAGAZYNIE");
                q.Execute(t);
                gola = 0;
                golaWartosc = 0;
                while (q.Fetch()) {
                    if (q.Double(1) <= 0)
                        continue;
                    gola += q.Double(1);
                    golaWartosc += std::round(q.Double(2) * 100) / 100;
                }
                bench::BareAttachment::Commit(t);
            };
            const auto czysc = [&] {
                bare.ExecuteImmediate("DELETE FROM PozycjaInwent WHERE INWENTARYZACJA = 900101");
            };
            const bench::Alternated wypelnienie = bench::Alternate(kRuns, zapytanie, fill, czysc);
            fill();
            {
                auto q = session.Module().NewQuery();
                q->SQL = {QStringLiteral(
                    "SELECT SUM(ILOSC) AS I, SUM(WARTOSC) AS W, COUNT(*) AS N FROM PozycjaInwent "
                    "WHERE INWENTARYZACJA = 900101")};
                q->Open();
                nasza = q->FieldByName(QStringLiteral("I")).AsFloat();
                naszaWartosc = q->FieldByName(QStringLiteral("W")).AsFloat();
            }
            zapytanie();
            const bool zgodne = std::abs(nasza - gola) < 0.001 && std::abs(naszaWartosc - golaWartosc) < 0.01;
            std::printf("StocktakingBench: %d stanów, %d linii; mediana z %d par\n", kStany,
                        kStany * kLinieStanu, kRuns);
            std::printf("  wypełnienie: ilość %.2f / %.2f, wartość %.2f / %.2f %s\n", nasza, gola,
                        naszaWartosc, golaWartosc, zgodne ? "(zgodne)" : "(NIEZGODNE)");
            bench::PrintRatio("UzupelnijStany / grouped query", wypelnienie, 3);
            if (!zgodne)
                wynik = 2;

            // --- The posting of differences: every other record one unit short, the rest one over.
            const QByteArray roznice = QByteArray("INSERT INTO PozycjaInwent (INWENTARYZACJA, POZYCJA, "
                                                  "MATERIAL, WMAGAZYNIE, SPISANO, ILOSC, CENA, "
                                                  "WARTOSC) SELECT 900102, W.KLUCZ, W.MATERIAL, W.KLUCZ, "
                                                  "W.ILOSC + IIF(MOD(W.KLUCZ, 2) = 0, 1, -1), "
                                                  "W.ILOSC, W.WARTOSC / W.ILOSC, W.WARTOSC FROM WMagazynie W "
                                                  "WHERE W.ZAKLAD = 10 AND W.ILOSC > 0 "
                                                  "ROWS 1 TO ") +
                                       QByteArray::number(kRoznice);
            bare.ExecuteImmediate(roznice.constData());
            dm.InwentaryzacjaOtworz(900102);
            const double przeksiegowanie = bench::Timed([&] { PrzeksiegujRozniceInwentaryzacji(dm); });
            std::printf("  przeksięgowanie %d różnic: %.1f ms, %.3f ms na linię\n", kRoznice, przeksiegowanie,
                        przeksiegowanie / kRoznice);

            // --- The automatic order against the same reads and writes of the client library.
            magazyn.SetMagazyn(kMagazynZamowien);
            TdmZamowienia zamowienia(&session.Module());
            zamowienia.SetobjMagazynu(&magazyn);
            zamowienia.FRok = 2026;
            zamowienia.ZamowieniaAppend(0);
            zamowienia.ZamowieniaZapisz();
            const int zamowienie = zamowienia.Zamowienia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            const QDate dzien =
                zamowienia.Zamowienia()->FieldByName(QStringLiteral("DATA_WYST")).AsDateTime().date();
            // The bare side writes its lines under an order of its own.
            constexpr int kZamowienieGole = 999002;
            bare.ExecuteImmediate("DELETE FROM Zamowienia WHERE KLUCZ = 999002");
            bare.ExecuteImmediate(
                (QByteArray("INSERT INTO Zamowienia (KLUCZ, ZAKLAD, ROK, NR_DOKUM, DATA_WYST, "
                            "ZAKLAD_WYK, WARTOSC) VALUES (999002, 12, 2026, '999999', '") +
                 dzien.toString(Qt::ISODate).toLatin1() + "', 11, 0)")
                    .constData());
            int naszeLinie = 0;
            const auto automatyczne = [&] {
                zamowienia.ZamowieniaOtworz(zamowienie);
                naszeLinie = zamowienia.ZamowienieAutomatyczne();
            };
            // The same work with the client library alone: the usable stock of the store's records
            // before the order's day by product for the prices, the formulary with its stock, one
            // prepared insert a line and the order's value, in one transaction.
            const auto zapytanieZamowienia = [&] {
                Firebird::ITransaction* t = bare.Start();
                std::map<qint64, std::pair<double, double>> stany;
                {
                    bench::BareStatement c(
                        bare.Handle(), t,
                        "SELECT W.PRODUKT, CAST(SUM(IIF(P.PRZYCH_ROZCH = '+', P.ILOSC, -P.ILOSC)) AS DOUBLE "
                        "PRECISION), CAST(SUM(IIF(P.PRZYCH_ROZCH = '+', P.WARTOSC, -P.WARTOSC)) AS DOUBLE "
                        "PRECISION) FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = P.OBROTYMAGAZYNU "
                        "JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE WHERE W.ZAKLAD = 12 AND O.MIESIAC > 0 "
                        "AND "
                        "O.DATA_WYST < ? AND W.ILOSC > 0.00001 AND (W.PACJENT IS NULL OR W.PACJENT = 0) AND "
                        "(W.DATA_WAZNOSCI IS NULL OR W.DATA_WAZNOSCI >= ?) GROUP BY W.PRODUKT");
                    c.SetTimestamp(0, dzien.startOfDay());
                    c.SetTimestamp(1, dzien.startOfDay());
                    c.Execute(t);
                    while (c.Fetch())
                        stany[c.Int(0)] = {c.Double(1), c.Double(2)};
                }
                bench::BareStatement q(
                    bare.Handle(), t,
                    "SELECT CAST(ZP.MINIMUM AS DOUBLE PRECISION), CAST(ZP.PARTIA AS DOUBLE PRECISION), "
                    "CAST(P.ILOSC_W_OPAK AS DOUBLE PRECISION), CAST(COALESCE(SUM(W.ILOSC), 0) AS "
                    "DOUBLE PRECISION), P.KLUCZ, P.MATERIAL, P.NAZWA_HANDLOWA, P.OPIS, P.PRODUCENT "
                    "FROM Zaklady_produktow ZP JOIN Produkty P ON P.KLUCZ = ZP.PRODUKT "
                    "LEFT JOIN WMagazynie W ON W.ZAKLAD = ZP.ZAKLAD AND W.PRODUKT = ZP.PRODUKT "
                    "WHERE ZP.ZAKLAD = 12 AND ZP.MINIMUM > 0 GROUP BY P.NAZWA_HANDLOWA, P.KLUCZ, "
                    "ZP.MINIMUM, ZP.PARTIA, P.ILOSC_W_OPAK, P.MATERIAL, P.OPIS, P.PRODUCENT "
                    "ORDER BY P.NAZWA_HANDLOWA, P.KLUCZ");
                bench::BareStatement linia(bare.Handle(), t,
                                           "INSERT INTO PozycjaZamowienia (ZAMOWIENIE, POZYCJA, MATERIAL, "
                                           "PRODUKT, ILOSC, ILOSCOPAK, "
                                           "CENA, CENAOPAK, WARTOSC, NAZWA, OPIS, PRODUCENT) VALUES (?, ?, "
                                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                q.Execute(t);
                int lp = 0;
                double wartosc = 0;
                while (q.Fetch()) {
                    const double brak = q.Double(0) - std::round(q.Double(3) * 10000) / 10000;
                    if (brak <= 0)
                        continue;
                    const double wOpak = q.Double(2);
                    double p = q.Double(1);
                    if (wOpak > 0 && std::round(brak / wOpak * 10000) / 10000 > p)
                        p = std::ceil(brak / wOpak);
                    const auto s = stany.find(q.Int(4));
                    const double cena =
                        s != stany.end() && s->second.first > 0 ? s->second.second / s->second.first : 0;
                    const double ilosc = std::round(p * wOpak * 10000) / 10000;
                    const double wartoscLinii = std::round(cena * ilosc * 100) / 100;
                    wartosc += wartoscLinii;
                    linia.SetInt(0, kZamowienieGole);
                    linia.SetInt(1, ++lp);
                    linia.SetInt(2, q.Int(5));
                    linia.SetInt(3, q.Int(4));
                    linia.SetDouble(4, ilosc);
                    linia.SetDouble(5, p);
                    linia.SetDouble(6, cena);
                    linia.SetDouble(7, std::round(cena * wOpak * 10000) / 10000);
                    linia.SetDouble(8, wartoscLinii);
                    for (unsigned i = 0; i < 3; ++i)
                        linia.SetText(9 + i, q.Text(6 + i).trimmed());
                    linia.Execute(t);
                }
                bench::BareStatement naglowek(bare.Handle(), t,
                                              "UPDATE Zamowienia SET WARTOSC = ? WHERE KLUCZ = ?");
                naglowek.SetDouble(0, std::round(wartosc * 100) / 100);
                naglowek.SetInt(1, kZamowienieGole);
                naglowek.Execute(t);
                bench::BareAttachment::Commit(t);
            };
            const auto czyscZamowienie = [&] {
                bare.ExecuteImmediate("DELETE FROM PozycjaZamowienia");
                bare.ExecuteImmediate("UPDATE Zamowienia SET WARTOSC = 0");
            };
            const bench::Alternated zamowienieFig =
                bench::Alternate(kRuns, zapytanieZamowienia, automatyczne, czyscZamowienie);
            czyscZamowienie();
            automatyczne();
            zapytanieZamowienia();
            const auto suma = [&](int klucz) {
                auto q = session.Module().NewQuery();
                q->SQL = {QStringLiteral("SELECT COUNT(*) AS N, SUM(L.ILOSCOPAK) AS O, SUM(L.WARTOSC) AS W, "
                                         "MAX(Z.WARTOSC) AS Z FROM PozycjaZamowienia L JOIN Zamowienia Z ON "
                                         "Z.KLUCZ = L.ZAMOWIENIE WHERE L.ZAMOWIENIE = :k")};
                q->Params = {klucz};
                q->Open();
                return std::array<double, 4>{q->FieldByName(QStringLiteral("N")).AsFloat(),
                                             q->FieldByName(QStringLiteral("O")).AsFloat(),
                                             q->FieldByName(QStringLiteral("W")).AsFloat(),
                                             q->FieldByName(QStringLiteral("Z")).AsFloat()};
            };
            const std::array<double, 4> nasze = suma(zamowienie);
            const std::array<double, 4> gole = suma(kZamowienieGole);
            const bool zgodneZam =
                naszeLinie == int(nasze[0]) && nasze[0] == gole[0] && std::abs(nasze[1] - gole[1]) < 0.001 &&
                std::abs(nasze[2] - gole[2]) < 0.01 && std::abs(nasze[3] - gole[3]) < 0.01 && nasze[0] > 0;
            std::printf(
                "  zamówienie automatyczne: %.0f / %.0f linii, %.0f / %.0f opakowań, wartość %.2f / %.2f "
                "(zamówienia %.2f / %.2f) %s\n",
                nasze[0], gole[0], nasze[1], gole[1], nasze[2], gole[2], nasze[3], gole[3],
                zgodneZam ? "(zgodne)" : "(NIEZGODNE)");
            bench::PrintRatio("ZamowienieAutomatyczne / bare reads and inserts", zamowienieFig, 3);
            if (!zgodneZam)
                wynik = 2;
            session.Logout();
        }
        QFile::remove(options.database);
        return wynik;
    });
}
