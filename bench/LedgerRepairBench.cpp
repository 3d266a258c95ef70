// The stock-ledger test without repair over a ledger of 50,000 stock records in two stores with
// 1,000,000 lines of 24 months (every issue linked to its receipt batch, every derived figure in
// step), against the library alone running the bare aggregate queries of the same six checks and
// reading every row they give. Then the turnover with documents ("OBD") of one store's 5,000
// records over a year: the stock list with its figures and the year's lines read once, each
// record's lines reached through the list's index as the report reaches them, against one bare
// query of the same lines. "obd" as the argument runs only the second.

#include "accounting/oFinanse.h"
#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/pZestawieniaStanowApteczne.h"
#include "pharmacy/wNaprawaDanych.h"
#include "platform/firebird/FbConnection.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/actions/KvnDBAction.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <cstdio>

namespace {

const int kRecords = bench::Size(50000, 1000);
constexpr int kLinesPerRecord = 20;
constexpr int kMonths = 24;
const int kDocumentsPerMonth = bench::Size(100, 10);

// Two stores, 300 products; documents of 2025 and 2026, each month's on its days; every record's
// lines a receipt of 10 for 20.00 and an issue of 4 for 8.00 by turns, each issue linked to the
// receipt before it, over the months in turn. Then the records, the monthly turnover and the
// documents' totals are written from the lines.
QString Fill(int records = kRecords) {
    return QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
  DECLARE r INTEGER;
  DECLARE l INTEGER;
  DECLARE k INTEGER = 1;
  DECLARE m INTEGER;
  DECLARE doc INTEGER;
BEGIN
  INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA) VALUES (1, 'APT1', 'Apteczka chirurgii', 'O');
  INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA) VALUES (2, 'APT2', 'Apteczka interny', 'O');
  WHILE (i <= 300) DO BEGIN
    INSERT INTO Indeks (KLUCZ, SYMBOL, NAZWA) VALUES (:i, 'L-' || :i, 'Lek ' || :i);
    INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (:i, :i, 'Produkt ' || :i);
    i = i + 1;
  END
  i = 1;
  WHILE (i <= %2 * %3) DO BEGIN
    m = (i - 1) / %3;
    INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, PRZYCH_ROZCH, TYP_DOKUM, PODTYP_DOKUM, NR_DOKUM,
                                DATA_WYST)
      VALUES (:i, 1 + MOD(:i, 2), 2025 + :m / 12, 1 + MOD(:m, 12), 'L', '+', 'PZ', 'XXX', :i,
              DATEADD(MOD(:i, 27) DAY TO CAST((2025 + :m / 12) || '-' || (1 + MOD(:m, 12)) || '-01 10:00' AS TIMESTAMP)));
    i = i + 1;
  END
  r = 1;
  WHILE (r <= %1) DO BEGIN
    INSERT INTO WMagazynie (KLUCZ, ZAKLAD, MATERIAL, PRODUKT, SERIA) VALUES (:r, 1 + MOD(:r + 1, 2), 1 + MOD(:r, 300),
                                                                          1 + MOD(:r, 300), 'S' || :r);
    l = 0;
    WHILE (l < %4) DO BEGIN
      m = MOD(:r + :l, %2);
      -- A document of the record's store in that month (the stores take the documents by turns).
      doc = :m * %3 + 1 + MOD(:r + :l * 2, %3);
      INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, MATERIAL, PRZYCH_ROZCH, ILOSC, WARTOSC,
                                 ORYGILOSC, ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI, JEST_ZERO)
        VALUES (:k, :doc, :k, :r, 1 + MOD(:r, 300), IIF(MOD(:l, 2) = 0, '+', '-'), IIF(MOD(:l, 2) = 0, 10, 4),
                IIF(MOD(:l, 2) = 0, 20, 8), 0, 0, IIF(MOD(:l, 2) = 0, 4, NULL), IIF(MOD(:l, 2) = 0, 8, NULL),
                IIF(MOD(:l, 2) = 0, 'N', NULL));
      IF (MOD(:l, 2) = 1) THEN
        INSERT INTO ListaPrzychodowDlaRozchodu (PRZYCHOD, ROZCHOD, ILOSC, WARTOSC, KOREKTAWARTOSCI)
          VALUES (:k - 1, :k, 4, 8, 0);
      k = k + 1;
      l = l + 1;
    END
    r = r + 1;
  END
END
)")
        .arg(records)
        .arg(kMonths)
        .arg(kDocumentsPerMonth)
        .arg(kLinesPerRecord);
}

const char* const kDerived[] = {
    "UPDATE WMagazynie W SET ILOSC = (SELECT SUM(IIF(P.PRZYCH_ROZCH = '+', P.ILOSC, -P.ILOSC)) FROM "
    "PozycjaObrotu P "
    "WHERE P.WMAGAZYNIE = W.KLUCZ), WARTOSC = (SELECT SUM(IIF(P.PRZYCH_ROZCH = '+', P.WARTOSC, -P.WARTOSC)) "
    "FROM "
    "PozycjaObrotu P WHERE P.WMAGAZYNIE = W.KLUCZ)",
    "INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ZAKLAD, MATERIAL, ROK, MIESIAC, PRZYCHOD, WPRZYCHOD, ROZCHOD, "
    "WROZCHOD) "
    "SELECT P.WMAGAZYNIE, MIN(O.ZAKLAD), MIN(P.MATERIAL), O.ROK, O.MIESIAC, SUM(IIF(P.PRZYCH_ROZCH = '+', "
    "P.ILOSC, 0)), "
    "SUM(IIF(P.PRZYCH_ROZCH = '+', P.WARTOSC, 0)), SUM(IIF(P.PRZYCH_ROZCH = '-', P.ILOSC, 0)), "
    "SUM(IIF(P.PRZYCH_ROZCH = '-', P.WARTOSC, 0)) FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = "
    "P.OBROTYMAGAZYNU GROUP BY P.WMAGAZYNIE, O.ROK, O.MIESIAC",
    "UPDATE ObrotyMagazynu O SET PRZYCHOD = (SELECT COALESCE(SUM(IIF(P.PRZYCH_ROZCH = '+', P.WARTOSC, 0)), "
    "0) FROM "
    "PozycjaObrotu P WHERE P.OBROTYMAGAZYNU = O.KLUCZ), ROZCHOD = (SELECT COALESCE(SUM(IIF(P.PRZYCH_ROZCH = "
    "'-', "
    "P.WARTOSC, 0)), 0) FROM PozycjaObrotu P WHERE P.OBROTYMAGAZYNU = O.KLUCZ)",
};

// The six checks as plain aggregate queries, every row read.
const char* const kBare[] = {
    "SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu L WHERE NOT EXISTS (SELECT 1 FROM PozycjaObrotu P WHERE "
    "P.Klucz "
    "= L.Rozchod)",
    "SELECT L.Przychod, L.Rozchod, PP.WMagazynie, PR.WMagazynie FROM ListaPrzychodowDlaRozchodu L JOIN "
    "PozycjaObrotu "
    "PP ON PP.Klucz = L.Przychod JOIN PozycjaObrotu PR ON PR.Klucz = L.Rozchod WHERE PP.WMagazynie <> "
    "PR.WMagazynie",
    "SELECT P.Klucz FROM PozycjaObrotu P JOIN (SELECT Przychod, SUM(Ilosc) AS Ilosc, SUM(Wartosc) AS Wartosc "
    "FROM "
    "ListaPrzychodowDlaRozchodu GROUP BY Przychod) S ON S.Przychod = P.Klucz WHERE P.Przych_rozch = '+' AND "
    "(S.Ilosc NOT BETWEEN P.Zdjeto_ilosci - 0.00001 AND P.Zdjeto_ilosci + 0.00001 OR S.Wartosc NOT BETWEEN "
    "P.Zdjeto_wartosci - 0.00001 AND P.Zdjeto_wartosci + 0.00001)",
    "SELECT W.Klucz, W.Ilosc, W.Wartosc, S.Przych_rozch, S.I, S.V FROM WMagazynie W LEFT JOIN (SELECT "
    "P.WMagazynie, "
    "P.Przych_rozch, SUM(P.Ilosc - P.OrygIlosc) AS I, SUM(P.Wartosc - P.OrygWartosc) AS V FROM PozycjaObrotu "
    "P JOIN "
    "ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu WHERE O.Miesiac > 0 AND O.Data_wyst < DATEADD(2000 DAY "
    "TO "
    "CURRENT_DATE) GROUP BY P.WMagazynie, P.Przych_rozch) S ON S.WMagazynie = W.Klucz",
    "SELECT M.WMagazynie, M.Rok, M.Miesiac, M.Przychod, M.WPrzychod, M.Rozchod, M.WRozchod, S.Przych_rozch, "
    "S.I, S.V "
    "FROM ObrotyMiesieczne M LEFT JOIN (SELECT P.WMagazynie, EXTRACT(YEAR FROM O.Data_wyst) AS R, "
    "EXTRACT(MONTH FROM "
    "O.Data_wyst) AS MS, P.Przych_rozch, SUM(P.Ilosc - P.OrygIlosc) AS I, SUM(P.Wartosc - P.OrygWartosc) AS "
    "V FROM "
    "PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu GROUP BY 1, 2, 3, 4) S ON "
    "S.WMagazynie = "
    "M.WMagazynie AND S.R = M.Rok AND S.MS = M.Miesiac",
    "SELECT O.Klucz, O.Przychod, O.Rozchod, S.Przych_rozch, S.V FROM ObrotyMagazynu O LEFT JOIN (SELECT "
    "P.ObrotyMagazynu, P.Przych_rozch, SUM(P.Wartosc - P.OrygWartosc) AS V FROM PozycjaObrotu P GROUP BY 1, "
    "2) S ON "
    "S.ObrotyMagazynu = O.Klucz",
};

const int kObdRecords = bench::Size(10000, 400);

// The lines of 2026 of store 1's records as the turnover list selects them, every row read.
const char* const kBareObd =
    "SELECT P.WMAGAZYNIE, P.POZYCJA, P.ILOSC, P.CENA, P.ILOSCOPAK, P.CENAOPAK, P.WARTOSC, P.ORYGILOSC, "
    "P.ORYGWARTOSC, P.PRZYCH_ROZCH, O.KLUCZ, O.TYP_DOKUM, O.PODTYP_DOKUM, O.NR_DOKUM, O.ROK, O.MIESIAC, "
    "O.DATA_WYST, O.PRZYCH_ROZCH, I.NAZWA, I.GRUPA, I.SYMBOL, W.PRODUKT, PR.ILOSC_W_OPAK, PR.NAZWA_HANDLOWA, "
    "W.SERIA, Z.NAZWA, Z.IDENT, ZP.NAZWA, F.NAZWA FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = "
    "P.OBROTYMAGAZYNU JOIN WMagazynie W ON W.KLUCZ = P.WMAGAZYNIE JOIN Produkty PR ON PR.KLUCZ = W.PRODUKT "
    "JOIN Zaklady Z ON Z.KLUCZ = W.ZAKLAD LEFT JOIN Indeks I ON I.KLUCZ = P.MATERIAL LEFT JOIN Zaklady ZP ON "
    "ZP.KLUCZ = O.ZAKLAD_PRZYJ LEFT JOIN Firmy F ON F.KLUCZ = O.FIRMA LEFT JOIN Pacjenci PC ON PC.KLUCZ = "
    "P.PACJENT WHERE O.DATA_WYST >= '2026-01-01' AND O.DATA_WYST < '2027-01-01' AND W.ZAKLAD = 1 ORDER BY "
    "P.WMAGAZYNIE, O.DATA_WYST, O.KLUCZ, P.POZYCJA";

int Obd() {
    FbTestDatabase database;
    database.Connection().ExecuteImmediate(Fill(kObdRecords));
    for (const char* sql : kDerived)
        database.Connection().ExecuteImmediate(QString::fromLatin1(sql));
    bench::UpdateIndexStatistics(database.Connection());
    TKvnProgram program;
    bench::RequiredSession session(database.Database(), &program);
    bench::BareAttachment bare(database.Options());

    TobjFinanse finanse(nullptr, nullptr);
    finanse.SetZaklad(1);
    QPointer<TprnZestawieniaStanowApteczne> okno;
    OpenForm(okno, {.ParamObject = &finanse});
    if (!okno || !okno->FindReport(QStringLiteral("OBD")))
        return 1;
    // The index entries are of the store's material type.
    database.Connection().ExecuteImmediate(
        QStringLiteral("UPDATE Indeks SET TYP = '%1'").arg(okno->objMagazynu()->CTypMaterialu()));
    okno->ChangeReport();
    okno->DataNaDzien->setDate(QDate(2026, 1, 1));
    okno->DataNaKoniec->setDate(QDate(2026, 12, 31));
    okno->LoadReport(okno->KvnReport());
    KvnDataSet& stany = *okno->objMagazynu()->dmStanyMagazynowe()->WykazStanow();
    KvnDataSet& linie = *okno->objMagazynu()->dmDokumentyMagazynowe()->WykazObrotow();
    int rekordy = 0;
    int polaczone = 0;
    const auto ours = [&] {
        okno->RunReport(0);
        rekordy = 0;
        polaczone = 0;
        // The report's detail band keeps an index that begins with the link's field, as the list
        // opens it, and sets one of its own otherwise.
        const QString indeks = linie.IndexFieldNames();
        const bool wlasny = !indeks.startsWith(QStringLiteral("WMAGAZYNIE"), Qt::CaseInsensitive);
        if (wlasny)
            linie.SetIndexFieldNames(QStringLiteral("WMAGAZYNIE"));
        for (stany.First(); !stany.Eof(); stany.Next()) {
            ++rekordy;
            (void)stany.FieldByName(QStringLiteral("WartoscNaKoniec")).AsFloat();
            const QVariant klucz = stany.FieldByName(QStringLiteral("KLUCZ")).Value();
            if (!linie.Locate(QStringLiteral("WMAGAZYNIE"), klucz))
                continue;
            for (; !linie.Eof() && linie.FieldByName(QStringLiteral("WMAGAZYNIE")).Value() == klucz;
                 linie.Next()) {
                (void)linie.FieldByName(QStringLiteral("WRozchod")).AsFloat();
                ++polaczone;
            }
        }
        if (wlasny)
            linie.SetIndexFieldNames(indeks);
    };
    int rows = 0;
    const auto baseline = [&] { rows = bench::BareRows(bare, QString::fromLatin1(kBareObd)); };
    const bench::Alternated figure = bench::Alternate(3, baseline, ours);
    std::printf("Obroty z dokumentami: %d rekordów magazynu, %d linii okresu (bazowo %d)\n", rekordy,
                polaczone, rows);
    bench::PrintRatio("turnover with documents (OBD) data", figure, 2.0);
    ReleaseForm(okno);
    return rekordy > 0 && polaczone == rows ? 0 : 1;
}

int Checks() {
    FbTestDatabase database;
    database.Connection().ExecuteImmediate(Fill());
    for (const char* sql : kDerived)
        database.Connection().ExecuteImmediate(QString::fromLatin1(sql));
    bench::UpdateIndexStatistics(database.Connection());
    TKvnProgram program;
    bench::RequiredSession session(database.Database(), &program);
    bench::BareAttachment bare(database.Options());

    TwrkNaprawaDanych okno;
    okno.SetBezKomunikatow(true);
    okno.AutomatycznaNaprawa->setChecked(false);
    int bledy = -1;
    const auto ours = [&] {
        okno.actDBExecute->Execute();
        bledy = okno.IloscBledow();
    };
    qint64 rows = 0;
    const auto baseline = [&] {
        for (const char* sql : kBare)
            rows += bench::BareRows(bare, QString::fromLatin1(sql));
    };
    const bench::Alternated figure = bench::Alternate(3, baseline, ours);
    std::printf("Test magazynu: %d rekordów, %d linii, %d miesięcy, %d dokumentów\n", kRecords,
                kRecords * kLinesPerRecord, kMonths, kMonths * kDocumentsPerMonth);
    bench::PrintRatio("six ledger checks without repair", figure, 2.0);
    std::printf("(błędów %d, wierszy bazowych %lld, linii uwag %lld)\n", bledy, static_cast<long long>(rows),
                static_cast<long long>(okno.LinieUwag().size()));
    return bledy == 0 && rows > 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "obd")
        return bench::Run([] { return Obd(); });
    return bench::Run([] {
        const int wynik = Checks();
        return wynik != 0 ? wynik : Obd();
    });
}
