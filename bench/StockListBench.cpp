// The stock list of one unit of 3,000 records with 100,000 document lines, opened through the stock
// module in the day mode, the period mode with ">>" (records that rose) and the stocktaking view,
// every mode figure of each row read; each against the library alone running one aggregate query
// over the same lines that gives the same figures. Then the time of the chemotherapy import of a
// list of 5,000 packs (no baseline: the catalogue work is the module's own).

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbConnection.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

const int kRecords = bench::Size(3000, 300);
const int kLines = bench::Size(100000, 10000);
const int kDocuments = bench::Size(2000, 200);
const int kPacks = bench::Size(5000, 500);
const QDate kDay(2026, 2, 1);
const QDate kEnd(2026, 3, 15);

// One unit; a product per ten records; documents on days of January to March, receipts and
// issues; every record has its lines spread over them; a stocktaking of 20 March counted every
// other record.
QString Fill() {
    return QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
  DECLARE d INTEGER;
BEGIN
  INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA) VALUES (1, 'APT', 'Apteka szpitalna', 'T');
  INSERT INTO Indeks (KLUCZ, TYP, NAZWA) VALUES (1, 'L', 'Lek');
  WHILE (i <= %1 / 10 + 1) DO BEGIN
    INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (:i, 1, 'Produkt ' || :i, 10);
    i = i + 1;
  END
  i = 1;
  WHILE (i <= %1) DO BEGIN
    INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA)
      VALUES (:i, 1, 1 + :i / 10, 1, MOD(:i, 7), MOD(:i, 7) * 2, 2);
    i = i + 1;
  END
  d = 1;
  WHILE (d <= %3) DO BEGIN
    INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST)
      VALUES (:d, 1, 2026, 1 + MOD(:d, 3), 'L', IIF(MOD(:d, 2) = 0, 'PZ', 'RW'), 'XXX',
              DATEADD(MOD(:d, 80) DAY TO TIMESTAMP '2026-01-01 10:00'));
    d = d + 1;
  END
  i = 1;
  WHILE (i <= %2) DO BEGIN
    d = 1 + MOD(:i * 7, %3);
    INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, PRZYCH_ROZCH, ILOSC, WARTOSC, ORYGILOSC,
                               ORYGWARTOSC)
      VALUES (:i, :d, 1 + MOD(:i, %1), :i, IIF(MOD(:d, 2) = 0, '+', '-'), 1 + MOD(:i, 3), (1 + MOD(:i, 3)) * 2, 0, 0);
    i = i + 1;
  END
  INSERT INTO Inwentaryzacja (KLUCZ, ZAKLAD, DATA_WYST) VALUES (1, 1, '2026-03-20 12:00');
  i = 1;
  WHILE (i <= %1) DO BEGIN
    INSERT INTO PozycjaInwent (INWENTARYZACJA, POZYCJA, WMAGAZYNIE, SPISANO, CENA, WARTOSC)
      VALUES (1, :i, :i, MOD(:i, 5), 2, MOD(:i, 5) * 2);
    i = i + 2;
  END
END
)")
        .arg(kRecords)
        .arg(kLines)
        .arg(kDocuments);
}

// The records of the unit with their product and the lines' sums after the day (day mode), or in
// and after the period (period mode); the stocktaking counts beside the book.
const char* const kBareDay =
    "SELECT WM.KLUCZ, WM.ILOSC, WM.WARTOSC, P.NAZWA_HANDLOWA, P.ILOSC_W_OPAK, "
    "WM.ILOSC - COALESCE(S.PRZ, 0) + COALESCE(S.ROZ, 0), WM.WARTOSC - COALESCE(S.WPRZ, 0) + COALESCE(S.WROZ, "
    "0) "
    "FROM WMagazynie WM JOIN Produkty P ON P.KLUCZ = WM.PRODUKT "
    "LEFT JOIN (SELECT PO.WMAGAZYNIE AS W, SUM(IIF(PO.PRZYCH_ROZCH = '+', PO.ILOSC, 0)) AS PRZ, "
    "  SUM(IIF(PO.PRZYCH_ROZCH = '-', PO.ILOSC, 0)) AS ROZ, SUM(IIF(PO.PRZYCH_ROZCH = '+', PO.WARTOSC, 0)) "
    "AS WPRZ, "
    "  SUM(IIF(PO.PRZYCH_ROZCH = '-', PO.WARTOSC, 0)) AS WROZ "
    "  FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = PO.OBROTYMAGAZYNU "
    "  WHERE O.DATA_WYST >= ? GROUP BY PO.WMAGAZYNIE) S ON S.W = WM.KLUCZ "
    "WHERE WM.ZAKLAD = 1 ORDER BY P.NAZWA_HANDLOWA, WM.KLUCZ";
const char* const kBarePeriod =
    "SELECT WM.KLUCZ, WM.ILOSC, WM.WARTOSC, P.NAZWA_HANDLOWA, P.ILOSC_W_OPAK, "
    "WM.ILOSC - COALESCE(S.PRZ, 0) + COALESCE(S.ROZ, 0), COALESCE(S.PRZ_O, 0), COALESCE(S.ROZ_O, 0) "
    "FROM WMagazynie WM JOIN Produkty P ON P.KLUCZ = WM.PRODUKT "
    "LEFT JOIN (SELECT PO.WMAGAZYNIE AS W, SUM(IIF(PO.PRZYCH_ROZCH = '+', PO.ILOSC, 0)) AS PRZ, "
    "  SUM(IIF(PO.PRZYCH_ROZCH = '-', PO.ILOSC, 0)) AS ROZ, "
    "  SUM(IIF(PO.PRZYCH_ROZCH = '+' AND O.DATA_WYST < ?, PO.ILOSC, 0)) AS PRZ_O, "
    "  SUM(IIF(PO.PRZYCH_ROZCH = '-' AND O.DATA_WYST < ?, PO.ILOSC, 0)) AS ROZ_O "
    "  FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = PO.OBROTYMAGAZYNU "
    "  WHERE O.DATA_WYST >= ? GROUP BY PO.WMAGAZYNIE) S ON S.W = WM.KLUCZ "
    "WHERE WM.ZAKLAD = 1 ORDER BY P.NAZWA_HANDLOWA, WM.KLUCZ";
const char* const kBareStocktaking =
    "SELECT WM.KLUCZ, WM.ILOSC, WM.WARTOSC, P.NAZWA_HANDLOWA, P.ILOSC_W_OPAK, "
    "WM.ILOSC - COALESCE(S.PRZ, 0) + COALESCE(S.ROZ, 0), COALESCE(PI.SPISANO, 0), COALESCE(PI.WARTOSC, 0) "
    "FROM WMagazynie WM JOIN Produkty P ON P.KLUCZ = WM.PRODUKT "
    "LEFT JOIN PozycjaInwent PI ON PI.WMAGAZYNIE = WM.KLUCZ "
    "LEFT JOIN (SELECT PO.WMAGAZYNIE AS W, SUM(IIF(PO.PRZYCH_ROZCH = '+', PO.ILOSC, 0)) AS PRZ, "
    "  SUM(IIF(PO.PRZYCH_ROZCH = '-', PO.ILOSC, 0)) AS ROZ "
    "  FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = PO.OBROTYMAGAZYNU "
    "  WHERE O.DATA_WYST >= ? GROUP BY PO.WMAGAZYNIE) S ON S.W = WM.KLUCZ "
    "WHERE WM.ZAKLAD = 1 ORDER BY P.NAZWA_HANDLOWA, WM.KLUCZ";

void Warunki(TKvnOpenDataObject& o) {
    o.FieldByName(QStringLiteral("ZakladWykazuStanow"))->SetAsInteger(1);
}

QByteArray Slownik() {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"CZS\" kod_slow=\"GRS\" "
                      "rodz_dystr=\"K\">\n<slow_jedn_miar><jedn_miary kod=\"1\" nazwa=\"mg\" status=\"A\"/>"
                      "</slow_jedn_miar>\n";
    for (int g = 1; g <= 200; ++g)
        text += "<poz_slow kod=\"" + QByteArray::number(g) + "\" nazwa=\"Substancja " +
                QByteArray::number(g) + "\" jednostka=\"1\" status=\"A\"/>\n";
    return text + "</komunikat>\n";
}

QByteArray Lista() {
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat typ=\"PRH\">\n";
    for (int p = 1; p <= kPacks; ++p) {
        const QByteArray n = QByteArray::number(p);
        text +=
            "<pozycja kod=\"" + n + "\" ean=\"590" + n.rightJustified(10, '0') + "\" nazwa=\"Lek " + n +
            "\" grupa-substancji-kod=\"" + QByteArray::number(1 + p % 200) +
            "\" postac=\"inj.\" dawka=\"10 mg\" opak=\"1 fiol.\" podm-odp=\"Wytwórca\" ilosc-subst=\"100\" "
            "lb-sztuk=\"10\" status=\"A\"><grupa kod-katalogu=\"5.08.09." +
            n +
            "\"><okres data-od=\"2026-01-01\" lb-roz-jednostek=\"1\" taryfa-bazowa=\"12.5\"/></grupa>"
            "</pozycja>\n";
    }
    return text + "</komunikat>\n";
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbTestDatabase database;
        database.Connection().ExecuteImmediate(Fill());
        bench::UpdateIndexStatistics(database.Connection());
        bench::RequiredSession session(database.Database());
        bench::BareAttachment bare(database.Options());

        const QDateTime dzien(kDay, QTime(0, 0));
        const QDateTime koniec(kEnd, QTime(0, 0));
        TdmStanyMagazynowe dm;
        double check = 0;
        qint64 rows = 0;
        const auto list = [&](const std::function<void(TKvnOpenDataObject&)>& set,
                              const char* const* fields) {
            TKvnOpenDataObject o;
            Warunki(o);
            set(o);
            dm.WykazStanowOtworz(o);
            KvnDataSet& d = *dm.WykazStanow();
            for (d.First(); !d.Eof(); d.Next()) {
                for (const char* const* f = fields; *f; ++f)
                    check += d.FieldByName(QString::fromLatin1(*f)).AsFloat();
                ++rows;
            }
        };
        qint64 bareRows = 0;
        double bareCheck = 0;
        const auto bareList = [&](const char* sql, const QVariantList& params, int columns) {
            bench::BareRows(bare, QString::fromLatin1(sql), params, [&](bench::BareStatement& s) {
                for (int c = 5; c < columns; ++c)
                    if (!s.IsNull(unsigned(c)))
                        bareCheck += double(s.Int(unsigned(c)) != 0);
                ++bareRows;
            });
        };

        static const char* const dayFields[] = {"IloscNaDzien", "WartoscNaDzien", "IloscOpakNaDzien",
                                                nullptr};
        const bench::Alternated day = bench::Alternate(
            5, [&] { bareList(kBareDay, {dzien}, 7); },
            [&] {
                list(
                    [&](TKvnOpenDataObject& o) {
                        o.FieldByName(QStringLiteral("TestNaDzienWykazuStanow"))->SetAsBoolean(true);
                        o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))->SetAsDateTime(dzien);
                    },
                    dayFields);
            });
        static const char* const periodFields[] = {"Przychod", "Rozchod", "IloscNaKoniec", nullptr};
        const bench::Alternated period = bench::Alternate(
            5,
            [&] {
                bareList(kBarePeriod, {koniec, koniec, dzien}, 8);
            },
            [&] {
                list(
                    [&](TKvnOpenDataObject& o) {
                        o.FieldByName(QStringLiteral("TestZaOkresWykazuStanow"))->SetAsBoolean(true);
                        o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))->SetAsDateTime(dzien);
                        o.FieldByName(QStringLiteral("DataNaKoniecWykazuStanow"))->SetAsDateTime(koniec);
                        o.FieldByName(QStringLiteral("WarunkiZmianyStanuWykazuStanow"))
                            ->SetAsString(QStringLiteral(">>"));
                    },
                    periodFields);
            });
        static const char* const stocktakingFields[] = {"Spisano", "NdbIlosc", "NdbWartosc", nullptr};
        const QDateTime spis(QDate(2026, 3, 20), QTime(0, 0));
        const bench::Alternated stocktaking = bench::Alternate(
            5, [&] { bareList(kBareStocktaking, {spis}, 8); },
            [&] {
                list(
                    [&](TKvnOpenDataObject& o) {
                        o.FieldByName(QStringLiteral("InwentaryzacjaWykazuStanow"))->SetAsBoolean(true);
                        o.FieldByName(QStringLiteral("DataNaDzienWykazuStanow"))->SetAsDateTime(spis);
                    },
                    stocktakingFields);
            });
        std::printf("Wykaz stanów: %d rekordów jednej jednostki, %d linii dokumentów\n", kRecords, kLines);
        bench::PrintRatio("stock list, day mode", day, 3.0);
        bench::PrintRatio("stock list, period mode \">>\"", period, 3.0);
        bench::PrintRatio("stock list, stocktaking view", stocktaking, 3.0);
        std::printf("(wiersze %lld / %lld, sumy kontrolne %.2f, %.2f)\n", static_cast<long long>(rows),
                    static_cast<long long>(bareRows), check, bareCheck);

        // The import on a database of its own.
        FbTestDatabase katalog;
        bench::RequiredSession importSession(katalog.Database());
        QTemporaryDir folder;
        const QString slownik = folder.filePath(QStringLiteral("slownik.xml"));
        const QString lista = folder.filePath(QStringLiteral("leki.xml"));
        for (const auto& [plik, tekst] : {std::pair{slownik, Slownik()}, std::pair{lista, Lista()}}) {
            QFile f(plik);
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            f.write(tekst);
        }
        TdmProduktyMagazynu produkty;
        produkty.SetTypMaterialu(QStringLiteral("L"));
        QElapsedTimer timer;
        timer.start();
        WTransakcji(&produkty, [&] { produkty.OdczytChemioterapii(slownik, lista); });
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        std::printf("Odczyt chemioterapii: %d opakowań w %.0f ms (%.2f ms na opakowanie)\n", kPacks, ms,
                    ms / kPacks);
        return rows > 0 && bareRows > 0 ? 0 : 1;
    });
}
