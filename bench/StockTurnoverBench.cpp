// Stock of a store's records on a day: StanWMagazynieNaDzien for each of 3,000 records (lines of
// 2,000 documents over three months, an opening balance among them) against the library alone
// running one grouped query that gives every record's sums by direction. Then the turnover list:
// 50,000 lines of 2,000 documents read through the stock module's dataset with every calculated
// field of a row read, against one joined query through the library giving the same columns.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnFieldTable.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbConnection.h"
#include "stores/MagFunc.h"
#include "stores/dDokumentyMagazynoweUnit.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kRecords = bench::Size(3000, 300);
const int kDocuments = bench::Size(2000, 200);
constexpr int kLinesPerRecord = 8;
const QDate kDay(2026, 3, 20);

// Document 1 is the opening balance (month 0); the others fall on days of January to March, a
// receipt, an issue or a revaluation each; every record has its lines spread over them.
QString FillStock() {
    return QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE d INTEGER = 1;
  DECLARE r INTEGER;
  DECLARE l INTEGER;
  DECLARE k INTEGER = 1;
  DECLARE doc INTEGER;
BEGIN
  WHILE (d <= %2) DO BEGIN
    INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, TYP, TYP_DOKUM, PODTYP_DOKUM, DATA_WYST)
      VALUES (:d, 1, 2026, IIF(:d = 1, 0, 1 + MOD(:d, 3)), 'L', 'PZ', 'XXX',
              DATEADD(MOD(:d, 89) DAY TO TIMESTAMP '2026-01-01 10:00'));
    d = d + 1;
  END
  r = 1;
  WHILE (r <= %1) DO BEGIN
    l = 0;
    WHILE (l < %3) DO BEGIN
      doc = IIF(l = 0, 1, 2 + MOD(:r * 7 + :l * 13, %2 - 1));
      INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, PRZYCH_ROZCH, ILOSC, WARTOSC, ORYGILOSC,
                                 ORYGWARTOSC)
        VALUES (:k, :doc, :r, IIF(MOD(:l, 4) = 3, '/', IIF(MOD(:l, 2) = 0, '+', '-')),
                IIF(MOD(:l, 4) = 3, 0, 1 + MOD(:k, 5)), (1 + MOD(:k, 5)) * 1.37, IIF(MOD(:k, 9) = 0, 1, 0),
                IIF(MOD(:k, 9) = 0, 1.37, 0));
      k = k + 1;
      l = l + 1;
    END
    r = r + 1;
  END
END
)")
        .arg(kRecords)
        .arg(kDocuments)
        .arg(kLinesPerRecord);
}

const char* const kBareGrouped =
    "SELECT P.WMagazynie, P.Przych_rozch, SUM(P.Ilosc), SUM(P.Wartosc), SUM(P.OrygIlosc), SUM(P.OrygWartosc) "
    "FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.Klucz = P.ObrotyMagazynu "
    "WHERE O.Miesiac > 0 AND O.Data_wyst < ? GROUP BY P.WMagazynie, P.Przych_rozch";

const int kListLines = bench::Size(50000, 5000);
const int kListDocuments = bench::Size(2000, 200);
const int kListRecords = bench::Size(3000, 300);

// Two units, fifty firms, a hundred patients and three hundred products; 2,000 documents of the
// store, each with its lines on the records in turn: receipts, issues and revaluations, some
// corrected in part.
QString FillTurnover() {
    return QStringLiteral(R"(
EXECUTE BLOCK AS
  DECLARE i INTEGER = 1;
  DECLARE d INTEGER;
BEGIN
  INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA) VALUES (1, 'APT1', 'Apteka szpitalna', 'T');
  INSERT INTO Zaklady (KLUCZ, IDENT, NAZWA, GRUPA) VALUES (2, 'INT', 'Oddział wewnętrzny', 'O');
  WHILE (i <= 50) DO BEGIN
    INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:i, 'Hurtownia farmaceutyczna ' || :i);
    i = i + 1;
  END
  i = 1;
  WHILE (i <= 100) DO BEGIN
    INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRMIEJSCOWOSC, ADRULICA, ADRDOM)
      VALUES (:i, 'Kowalski' || :i, 'Jan', 'Kraków', 'Długa', :i);
    i = i + 1;
  END
  i = 1;
  WHILE (i <= 300) DO BEGIN
    INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, ILOSC_W_OPAK) VALUES (:i, 'Produkt ' || :i, 1 + MOD(:i, 20));
    i = i + 1;
  END
  i = 1;
  WHILE (i <= %3) DO BEGIN
    INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, TYPWIZYTY) VALUES (:i, 1, 1 + MOD(:i, 300), NULL);
    i = i + 1;
  END
  d = 1;
  WHILE (d <= %2) DO BEGIN
    INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ZAKLAD_PRZYJ, FIRMA, PACJENT, ROK, MIESIAC, TYP, TYP_DOKUM,
                                PODTYP_DOKUM, NR_DOKUM, PRZYCHOD, ROZCHOD, DATA_WYST)
      VALUES (:d, 1, IIF(MOD(:d, 3) = 1, 2, NULL), IIF(MOD(:d, 3) = 0, 1 + MOD(:d, 50), NULL),
              IIF(MOD(:d, 5) = 0, 1 + MOD(:d, 100), NULL), 2026, 1 + MOD(:d, 3), 'L',
              IIF(MOD(:d, 3) = 0, 'PZ', 'RW'), 'XXX', :d, 100.5, 20.25,
              DATEADD(MOD(:d, 89) DAY TO TIMESTAMP '2026-01-01 10:00'));
    d = d + 1;
  END
  i = 1;
  WHILE (i <= %1) DO BEGIN
    d = 1 + (:i - 1) / (%1 / %2);
    INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, WMAGAZYNIE, POZYCJA, PRZYCH_ROZCH, ILOSC, WARTOSC, ORYGILOSC,
                               ORYGWARTOSC, ZDJETO_ILOSCI, ZDJETO_WARTOSCI)
      VALUES (:i, :d, 1 + MOD(:i, %3), :i, IIF(MOD(:i, 7) = 6, '/', IIF(MOD(:d, 3) = 0, '+', '-')),
              IIF(MOD(:i, 7) = 6, 0, 1 + MOD(:i, 9)), IIF(MOD(:i, 14) = 6, -1, 1) * (1 + MOD(:i, 9)) * 2.13,
              IIF(MOD(:i, 11) = 0, 1, 0), IIF(MOD(:i, 11) = 0, 2.13, 0), 0, 0);
    i = i + 1;
  END
END
)")
        .arg(kListLines)
        .arg(kListDocuments)
        .arg(kListRecords);
}

// The turnover list's columns: the line, its header, the header's unit, receiving unit, firm and
// patient, the line's record and product.
const char* const kListColumns =
    "O.KLUCZ, O.ZAKLAD, O.TYP, O.NR_DOKUM, O.TYP_DOKUM, O.PODTYP_DOKUM, O.MIESIAC, O.ROK, O.KOREKTA, "
    "O.PRZYCHOD, "
    "O.ROZCHOD, PO.PRZYCH_ROZCH, PO.ILOSC, PO.WARTOSC, PO.ORYGILOSC, PO.ORYGWARTOSC, PO.ZDJETO_ILOSCI, "
    "PO.ZDJETO_WARTOSCI, Z.IDENT AS IdentZakladu, F.NAZWA AS NAZWAFIRMY, ZP.NAZWA AS NAZWAZAKLADU_PRZYJ, "
    "P.ILOSC_W_OPAK, P.NAZWA_HANDLOWA, PC.NAZWISKO, PC.IMIE, PC.ADRMIEJSCOWOSC, PC.ADRULICA, PC.ADRDOM, "
    "PC.ADRLOKAL, W.TYPWIZYTY AS TypWizyty";
const char* const kListFrom =
    " FROM PozycjaObrotu PO JOIN ObrotyMagazynu O ON O.KLUCZ = PO.OBROTYMAGAZYNU"
    " LEFT JOIN Zaklady Z ON Z.KLUCZ = O.ZAKLAD LEFT JOIN Firmy F ON F.KLUCZ = O.FIRMA"
    " LEFT JOIN Zaklady ZP ON ZP.KLUCZ = O.ZAKLAD_PRZYJ LEFT JOIN WMagazynie W ON W.KLUCZ = PO.WMAGAZYNIE"
    " LEFT JOIN Produkty P ON P.KLUCZ = W.PRODUKT LEFT JOIN Pacjenci PC ON PC.KLUCZ = O.PACJENT"
    " ORDER BY O.KLUCZ, PO.POZYCJA";
// The same columns with what the list calculates worked out by the query itself.
const char* const kBareListComputed =
    ", TRIM(O.NR_DOKUM) || '/' || COALESCE(Z.IDENT, '') || '/' || IIF(O.TYP = 'L' AND O.PODTYP_DOKUM <> "
    "'XXX', "
    "O.PODTYP_DOKUM, O.TYP_DOKUM) || '/' || O.MIESIAC || '/' || O.ROK || IIF(O.KOREKTA = 'T', '/K', ''), "
    "IIF(PO.PRZYCH_ROZCH = '+', O.PRZYCHOD, IIF(PO.PRZYCH_ROZCH = '-', O.ROZCHOD, O.PRZYCHOD - O.ROZCHOD)), "
    "ROUND(PO.ILOSC - PO.ORYGILOSC - PO.ZDJETO_ILOSCI, 4), ROUND(PO.WARTOSC - PO.ORYGWARTOSC - "
    "PO.ZDJETO_WARTOSCI, 2), "
    "IIF(PO.PRZYCH_ROZCH = '+', ROUND(PO.ILOSC - PO.ORYGILOSC, 4), 0), "
    "IIF(PO.PRZYCH_ROZCH = '+' OR (PO.PRZYCH_ROZCH = '/' AND PO.WARTOSC > 0), ROUND(PO.WARTOSC - "
    "PO.ORYGWARTOSC, 2), 0), "
    "IIF(PO.PRZYCH_ROZCH = '-', ROUND(PO.ILOSC - PO.ORYGILOSC, 4), 0), "
    "IIF(PO.PRZYCH_ROZCH = '-', ROUND(PO.WARTOSC - PO.ORYGWARTOSC, 2), "
    "IIF(PO.PRZYCH_ROZCH = '/' AND PO.WARTOSC <= 0, -ROUND(PO.WARTOSC - PO.ORYGWARTOSC, 2), 0)), "
    "IIF(P.ILOSC_W_OPAK > 0, ROUND(IIF(PO.PRZYCH_ROZCH = '+', PO.ILOSC - PO.ORYGILOSC, 0) / P.ILOSC_W_OPAK, "
    "2), NULL), "
    "IIF(P.ILOSC_W_OPAK > 0, ROUND(IIF(PO.PRZYCH_ROZCH = '-', PO.ILOSC - PO.ORYGILOSC, 0) / P.ILOSC_W_OPAK, "
    "2), NULL), "
    "IIF(P.ILOSC_W_OPAK > 0, ROUND(PO.ORYGILOSC / P.ILOSC_W_OPAK, 2), NULL), "
    "TRIM(COALESCE(PC.NAZWISKO, '') || ' ' || COALESCE(PC.IMIE, '')), "
    "TRIM(COALESCE(PC.ADRULICA, '') || ' ' || COALESCE(PC.ADRDOM, '') || ', ' || COALESCE(PC.ADRMIEJSCOWOSC, "
    "'')), "
    "COALESCE(F.NAZWA, '') || COALESCE(ZP.NAZWA, '')";

using namespace KvnFieldTypes;

const KvnFieldSpec kListCalculated[] = {
    {"OpisDokumentu", S, 60}, {"Kwota", F, 0},           {"Partii_ilosc", F, 0},  {"Partii_wartosc", F, 0},
    {"PPrzychod", F, 0},      {"WPrzychod", F, 0},       {"PRozchod", F, 0},      {"WRozchod", F, 0},
    {"PPrzychodOpak", F, 0},  {"PRozchodOpak", F, 0},    {"OrygIloscOpak", F, 0}, {"NazwImie", S, 50},
    {"Adres", S, 100},        {"NazwImieAdres", S, 150}, {"OpisDotyczy", S, 200}, {"OpisTypuWizyty", S, 30},
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbTestDatabase database;
        database.Connection().ExecuteImmediate(FillStock());
        bench::UpdateIndexStatistics(database.Connection());
        bench::RequiredSession session(database.Database());
        bench::BareAttachment bare(database.Options());

        double check = 0;
        const auto ours = [&] {
            for (int r = 1; r <= kRecords; ++r) {
                double ilosc = 0;
                double wartosc = 0;
                StanWMagazynieNaDzien(r, ilosc, wartosc, kDay);
                check += ilosc + wartosc;
            }
        };
        qint64 bareCheck = 0;
        const auto baseline = [&] {
            bench::BareRows(bare, QString::fromLatin1(kBareGrouped), {QDateTime(kDay, QTime(0, 0))},
                            [&](bench::BareStatement& s) { bareCheck += s.Int(0) + s.Int(3); });
        };
        // A list over many records asks them in the caller's one transaction.
        const auto oursInOne = [&] {
            session.Module().StartTransaction();
            ours();
            session.Module().RollbackTransaction();
        };
        const bench::Alternated figure = bench::Alternate(5, baseline, ours);
        const bench::Alternated inOne = bench::Alternate(5, baseline, oursInOne);
        std::printf("Stan %d rekordów magazynu na dzień (%d linii, %d dokumentów)\n", kRecords,
                    kRecords * kLinesPerRecord, kDocuments);
        bench::PrintRatio("StanWMagazynieNaDzien per record", figure);
        bench::PrintRatio("the same in the caller's transaction", inOne);
        bench::PrintCounts("StanWMagazynieNaDzien per record", ours);
        bench::PrintCounts("the same in the caller's transaction", oursInOne);
        std::printf("(sumy kontrolne %.2f, %lld)\n", check, static_cast<long long>(bareCheck));

        // The turnover list on a database of its own.
        FbTestDatabase lista;
        lista.Connection().ExecuteImmediate(FillTurnover());
        bench::UpdateIndexStatistics(lista.Connection());
        bench::RequiredSession listSession(lista.Database());
        bench::BareAttachment listBare(lista.Options());
        TKvnDataSetProvider* provider = nullptr;
        QObject owner;
        TKvnClientDataSet* wykaz = NowyZbiorRejestru(&owner, QStringLiteral("WykazObrotow"), provider);
        wykaz->KvnCalcMode = kvncmOnDataSet;
        AddFields(*wykaz, kListCalculated, KvnFieldKind::Calculated, KvnAddFields::Missing);
        TZapytaniaDokumentow zapytania;
        wykaz->OnCalcFields = [&](KvnDataSet&) {
            WykazObrotowOblicz(wykaz->KvnFields(), wykaz->KvnDataSetCustomState(), zapytania);
        };
        const QString sql =
            QStringLiteral("SELECT ") + QString::fromLatin1(kListColumns) + QString::fromLatin1(kListFrom);
        qint64 listRows = 0;
        double listCheck = 0;
        const auto oursList = [&] {
            wykaz->Close();
            wykaz->QuickExecSQL({sql});
            for (wykaz->First(); !wykaz->Eof(); wykaz->Next()) {
                for (const KvnFieldSpec& pole : kListCalculated) {
                    const KvnField& f = wykaz->FieldByName(QString::fromLatin1(pole.name));
                    listCheck += pole.type == S ? f.AsString().size() : f.AsFloat();
                }
                ++listRows;
            }
        };
        qint64 bareListRows = 0;
        qint64 bareListBytes = 0;
        const QString bareSql = QStringLiteral("SELECT ") + QString::fromLatin1(kListColumns) +
                                QString::fromLatin1(kBareListComputed) + QString::fromLatin1(kListFrom);
        const auto bareList = [&] {
            bench::BareRows(listBare, bareSql, {}, [&](bench::BareStatement& s) {
                for (unsigned c = 0; c < 44; ++c)
                    if (!s.IsNull(c))
                        bareListBytes += s.ValueBytes(c);
                ++bareListRows;
            });
        };
        const bench::Alternated list = bench::Alternate(5, bareList, oursList);
        std::printf("Wykaz obrotów: %d linii %d dokumentów, każde pole obliczane odczytane\n", kListLines,
                    kListDocuments);
        bench::PrintRatio("turnover list with its calculated fields", list, 2.0);
        bench::PrintCounts("turnover list with its calculated fields", oursList);
        std::printf("(wiersze %lld / %lld, sumy kontrolne %.2f, %lld)\n", static_cast<long long>(listRows),
                    static_cast<long long>(bareListRows), listCheck, static_cast<long long>(bareListBytes));
        return check > 0 && bareCheck > 0 && listRows > 0 && bareListRows > 0 ? 0 : 1;
    });
}
