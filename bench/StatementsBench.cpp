// Ledger statements over a year of 500,000 posting lines (50,000 documents of ten lines, one of
// them a settlement line of one of 500 firms; 20,000 invoices and 30,000 payments of them, so
// 20,000 balances the database keeps; 5,000 of the documents are cash reports of March; small:
// 2,000 documents): (1) the balances of one account and all firms of the year and (2) their items
// as at 31 December, (3) March's list of the cash reports with its calculated fields, (4) the
// ledger card of one account for March with its sums. Each opened through the documents module,
// every row read with its calculated fields, against the plain select of the same rows (and, for
// the card, the same sums) fetched by the client library alone, the two in turn.

#include "accounting/dDokumentyKsiegowe.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/os/KvnClock.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int kRok = 2026;
const int kDokumenty = bench::Size(50000, 2000);
// Invoices and cash reports in the same proportion at either size.
const int kFaktury = kDokumenty * 2 / 5;
const int kRaporty = kDokumenty / 10;
constexpr int kFirmy = 500;
constexpr int kPairs = 5;
const char* const kKonto = ";000010;000011;";

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection c;
    bench::CreateWithMainSchema(c, options);
    const QStringList sql = {
        // The chart: 201-01 of the firms' settlements, 202-01 to 210-01 for the other lines.
        QStringLiteral(
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (1, %1, 'P', 'S', 0, 0, 'Plan', '', '')")
            .arg(kRok),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE N INTEGER = 1; BEGIN WHILE (N <= 10) DO BEGIN "
            "INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, SYMBOL, "
            "BILANS) VALUES (:N * 10, %1, 'K', 'S', 1, 0, 'Konto ' || :N, '2' || LPAD(:N, 2, '0'), "
            "'A'); INSERT INTO SkladnikiKont (KLUCZ, ROK, TYP, RODZAJ, NADRZEDNY, DOTYCZY, NAZWA, "
            "SYMBOL, BILANS) VALUES (:N * 10 + 1, %1, 'K', 'A', :N * 10, 0, 'Analityka', '01', ''); "
            "N = N + 1; END END")
            .arg(kRok),
        QStringLiteral("INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA) VALUES (103, %1, "
                       "'P', 'PK', 'Polecenia księgowania')")
            .arg(kRok),
        QStringLiteral(
            "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, NAZWA, KLUCZE) VALUES (104, "
            "%1, 'K', 'RK', 'Raport kasowy', ';000100;000101;')")
            .arg(kRok),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Firmy (KLUCZ, NAZWA, NIP, ADRKODPOCZTOWY, ADRMIEJSCOWOSC) VALUES (:I, "
            "'Firma ' || :I, '52600000' || LPAD(:I, 3, '0'), '00-950', 'Warszawa'); I = I + 1; END END")
            .arg(kFirmy),
        // Document I: the invoices first, then the payments; those after the invoices up to the
        // reports' count are March's cash reports, 1/25 of them a day.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE L INTEGER; DECLARE M INTEGER; DECLARE S "
            "INTEGER; "
            "DECLARE D TIMESTAMP; DECLARE DEF INTEGER; DECLARE T CHAR(1); BEGIN WHILE (I <= %1) DO BEGIN "
            "IF (I > %2 AND I <= %2 + %3) THEN BEGIN M = 3; DEF = 104; T = 'K'; "
            "D = DATEADD(((I - %2 - 1) * 25 / %3) DAY TO TIMESTAMP '2026-03-01 10:00'); END "
            "ELSE BEGIN M = 1 + (I - 1) * 12 / %1; DEF = 103; T = 'P'; "
            "D = DATEADD(MOD(I, 27) DAY TO CAST('2026-' || M || '-01 10:00' AS TIMESTAMP)); END "
            "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, TYP, DEFINICJA, NR_DOKUM, DATA_REJ, "
            "DATA_WYST, "
            "DATA_PLAT, PODMIOT_FINANSOWY, WINIEN, MA, BO, WPLATY, WYPLATY, BO_VAT, WPLATY_VAT, WYPLATY_VAT, "
            "OPIS) VALUES (:I, %4, :M, :T, :DEF, LPAD(:I, 15), :D, :D, DATEADD(14 DAY TO :D), 0, 0, 0, "
            "MOD(:I, 1000), 100, 40, 0, 0, 0, 'Dokument ' || :I); "
            "S = IIF(I <= %2, I, 1 + MOD(I - %2 - 1, %2)); "
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, TYPDOTYCZY, "
            "DOTYCZY, KLUCZE, SYMBOL, WINIEN, MA, DATA_REJ, DATA_WYST, DATA_PLAT, TYPPOZYCJI, DZIENNIK) "
            "VALUES "
            "(:I, 1, %4, :M, 0, 'K', 1 + MOD(:S, %5), '%6', 'FV ' || :S, IIF(:I <= %2, 100 + MOD(:I, 50), "
            "0), "
            "IIF(:I <= %2, 0, 50), :D, :D, DATEADD(14 DAY TO :D), 'N', 1); "
            "L = 2; WHILE (L <= 10) DO BEGIN "
            "INSERT INTO PozDokumentowKsiegowych (DOKUMENT, LP, ROK, MIESIAC, PODMIOT_FINANSOWY, KLUCZE, "
            "WINIEN, "
            "MA, DATA_REJ, DZIENNIK) VALUES (:I, :L, %4, :M, 0, ';' || LPAD(:L * 10, 6, '0') || ';' || "
            "LPAD(:L * 10 + 1, 6, '0') || ';', IIF(MOD(:L, 2) = 0, 10, 0), IIF(MOD(:L, 2) = 0, 0, 10), :D, "
            "1); "
            "L = L + 1; END I = I + 1; END END")
            .arg(kDokumenty)
            .arg(kFaktury)
            .arg(kRaporty)
            .arg(kRok)
            .arg(kFirmy)
            .arg(QString::fromLatin1(kKonto)),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

void Pole(TKvnOpenDataObject& o, const char* nazwa, const QVariant& wartosc) {
    o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
}

// Every row of the list, each with one of its calculated fields read.
int Przeczytaj(TKvnClientDataSet& w, const char* obliczane) {
    int wiersze = 0;
    for (w.First(); !w.Eof(); w.Next()) {
        (void)w.FieldByName(QString::fromLatin1(obliczane)).AsString();
        ++wiersze;
    }
    return wiersze;
}

const QString kSaldaGole = QStringLiteral(
    "SELECT S.Podmiot_finansowy, S.Klucz, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy, S.Symbol, "
    "S.Wlt_kraj, "
    "SUM(P.Winien), SUM(P.Ma), SUM(P.Wlt_winien), SUM(P.Wlt_ma), MIN(P.Dokument), MIN(P.Miesiac) "
    "FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz WHERE S.TypDotyczy = 'K' AND S.Rok = 2026 AND "
    "S.Rozliczone = 'N' AND (S.Podmiot_finansowy IS NULL OR S.Podmiot_finansowy = 0) GROUP BY 1, 2, 3, 4, 5, "
    "6, "
    "7, 8 HAVING S.Klucze = ';000010;000011;'");

// The same balances with the account condition tested before the items are summed, as the module
// now asks for them.
const QString kSaldaGoleWhere = QStringLiteral(
    "SELECT S.Podmiot_finansowy, S.Klucz, S.Rozliczone, S.Klucze, S.TypDotyczy, S.Dotyczy, S.Symbol, "
    "S.Wlt_kraj, SUM(P.Winien), SUM(P.Ma), SUM(P.Wlt_winien), SUM(P.Wlt_ma), MIN(P.Dokument), MIN(P.Miesiac) "
    "FROM Salda S JOIN Pozycje_sald P ON P.Saldo = S.Klucz WHERE S.TypDotyczy = 'K' AND S.Rok = 2026 AND "
    "S.Rozliczone = 'N' AND (S.Podmiot_finansowy IS NULL OR S.Podmiot_finansowy = 0) AND S.Klucze = "
    "';000010;000011;' GROUP BY 1, 2, 3, 4, 5, 6, 7, 8");

const QString kPozycjeGole = QStringLiteral(
    "SELECT PS.*, S.Nota, S.Symbol, S.Rozliczone, S.Wlt_rozliczone, S.Odsetki, D.Definicja, D.Zaklad, "
    "D.Oryginal, D.Typ, D.Typ_dokum, D.Nr_dokum, D.Rok, D.Miesiac, D.Data_rej, D.Opis, D.Dane, F.Nazwa, "
    "F.Grupa, "
    "F.Nip, F.Ue_kraj, F.Ue_nip, F.AdrKodPocztowy, F.AdrMiejscowosc, F.AdrUlica, F.AdrDom, F.AdrLokal "
    "FROM Pozycje_sald PS JOIN Salda S ON S.Klucz = PS.Saldo JOIN DokumentyKsiegowe D ON D.Klucz = "
    "PS.Dokument "
    "JOIN Firmy F ON PS.TypDotyczy = 'K' AND F.Klucz = PS.Dotyczy WHERE (PS.Podmiot_finansowy IS NULL OR "
    "PS.Podmiot_finansowy = 0) AND S.Rok = 2026 AND D.Data_rej < '2027-01-01' AND PS.TypDotyczy = 'K' AND "
    "PS.Klucze STARTING WITH ';000010;000011;' ORDER BY F.Nazwa, PS.Dotyczy, PS.Symbol, PS.Saldo, "
    "PS.Data_wyst");

const QString kRaportyGole = QStringLiteral(
    "SELECT DK.*, DF.Typ, DF.Rodzaj, DF.Podrodzaj, DF.Nazwa, ZK.Ident, ZK.Nazwa, FR.Nazwa, FR.Grupa, FR.Nip, "
    "FR.Ue_kraj, FR.Ue_nip, PC.Nazwisko, PC.Imie, PC.Pesel, TRIM(DK.Nr_dokum) FROM DokumentyKsiegowe DK "
    "JOIN DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok LEFT JOIN Zaklady ZK ON "
    "ZK.Klucz = DK.Zaklad LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma LEFT JOIN Pacjenci PC ON PC.Klucz = "
    "DK.Pacjent WHERE (DK.Podmiot_finansowy IS NULL OR DK.Podmiot_finansowy = 0) AND DK.Rok = 2026 AND "
    "DK.Miesiac = 3 AND DK.Definicja = 104 ORDER BY DK.Rok, DK.Miesiac, DK.Nr_dokum");

const QString kKartaZ = QStringLiteral(
    "FROM PozDokumentowKsiegowych PK JOIN DokumentyKsiegowe DK ON DK.Klucz = PK.Dokument JOIN "
    "DefinicjeDokKsiegowych DF ON DF.Klucz = DK.Definicja AND DF.Rok = DK.Rok LEFT JOIN Zaklady ZK ON "
    "ZK.Klucz "
    "= DK.Zaklad LEFT JOIN Firmy FR ON FR.Klucz = DK.Firma LEFT JOIN Pacjenci PC ON PC.Klucz = DK.Pacjent "
    "WHERE (DK.Podmiot_finansowy IS NULL OR DK.Podmiot_finansowy = 0) AND PK.Klucze LIKE "
    "'%;000020;000021;%' ");

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        const FbConnectOptions options =
            bench::KeptDatabase(QStringLiteral("StatementsBench-%1.fdb").arg(kDokumenty),
                                [](const FbConnectOptions& o) { Generate(o); });
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        KvnClockScope zegar(QDateTime(QDate(kRok, 12, 31), QTime(12, 0)));
        bench::BareAttachment gole(options);
        TRoczneDaneFinansowe dane(0, kRok);
        TdmDokumentyKsiegowe modul;
        modul.SetRoczneDaneFinansowe(&dane);
        modul.SetMiesiac(12);

        int nasze = 0, baza = 0;
        const bench::Alternated salda = bench::Alternate(
            kPairs, [&] { baza = bench::BareRows(gole, kSaldaGole); },
            [&] {
                modul.WykazSaldOtworz(false, kRok, 0, 0, QStringLiteral("S.Klucze = ';000010;000011;'"),
                                      false);
                nasze = Przeczytaj(*modul.WykazSald(), "OpisDokumentu");
            });
        std::printf("salda: %d wierszy (bez modułu %d)\n", nasze, baza);
        const bench::Alternated saldaWhere = bench::Alternate(
            kPairs, [&] { baza = bench::BareRows(gole, kSaldaGoleWhere); },
            [&] {
                modul.WykazSaldOtworz(false, kRok, 0, 0, QStringLiteral("S.Klucze = ';000010;000011;'"),
                                      false);
                nasze = Przeczytaj(*modul.WykazSald(), "OpisDokumentu");
            });

        TKvnOpenDataObject stanNa;
        Pole(stanNa, "WykazPozycjiSaldRok", kRok);
        Pole(stanNa, "WykazPozycjiSaldStanNa", QDate(kRok, 12, 31).startOfDay());
        Pole(stanNa, "WykazPozycjiSaldTypDotyczy", QStringLiteral("K"));
        Pole(stanNa, "WykazPozycjiSaldKlucze", QString::fromLatin1(kKonto));
        const bench::Alternated pozycje = bench::Alternate(
            kPairs, [&] { baza = bench::BareRows(gole, kPozycjeGole); },
            [&] {
                modul.WykazPozycjiSaldOtworz(stanNa);
                nasze = Przeczytaj(*modul.WykazPozycjiSald(), "SWINIEN");
            });
        std::printf("pozycje sald: %d wierszy (bez modułu %d)\n", nasze, baza);

        TKvnOpenDataObject marzec;
        Pole(marzec, "WykazDokumentowKsiegowychRok", QStringLiteral("2026"));
        Pole(marzec, "WykazDokumentowKsiegowychMiesiac", QStringLiteral("3"));
        Pole(marzec, "Sql", QStringLiteral("DK.Definicja = 104"));
        modul.WykazDokumentow()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                        QStringLiteral("KASABANK"), true);
        const bench::Alternated raporty = bench::Alternate(
            kPairs, [&] { baza = bench::BareRows(gole, kRaportyGole); },
            [&] {
                modul.WykazDokumentowOtworz(marzec);
                nasze = Przeczytaj(*modul.WykazDokumentow(), "BladBO");
            });
        std::printf("raporty kasowe: %d wierszy (bez modułu %d)\n", nasze, baza);

        TKvnOpenDataObject karta;
        Pole(karta, "WykazDokumentowKsiegowychDataPocz", QDate(kRok, 3, 1).startOfDay());
        Pole(karta, "WykazDokumentowKsiegowychDataKon", QDate(kRok, 3, 31).startOfDay());
        Pole(karta, "DlaSzablonuKonta", QStringLiteral("202-01"));
        const QString okres = QStringLiteral("AND DK.Data_rej >= '2026-03-01' AND DK.Data_rej < '2026-04-01' "
                                             "AND DK.Rok >= 2026 AND DK.Rok <= 2026");
        const bench::Alternated ksiegowania = bench::Alternate(
            kPairs,
            [&] {
                baza = bench::BareRows(gole, QStringLiteral("SELECT DK.*, PK.* ") + kKartaZ + okres +
                                                 QStringLiteral(" ORDER BY DK.Rok, DK.Miesiac, PK.Dziennik, "
                                                                "DK.Data_rej, DK.Klucz, PK.KasaBank, PK.Lp"));
                const QString sumy =
                    QStringLiteral("SELECT PK.Klucze, PK.TypDotyczy, PK.Dotyczy, SUM(PK.Winien), "
                                   "SUM(PK.Ma) ") +
                    kKartaZ;
                const QString grupy = QStringLiteral(" GROUP BY 1, 2, 3");
                bench::BareRows(gole, sumy + QStringLiteral("AND DK.Miesiac = 0") + grupy);
                bench::BareRows(gole,
                                sumy +
                                    QStringLiteral("AND DK.Data_rej < '2026-03-01' AND DK.Rok >= 2026 AND "
                                                   "DK.Miesiac > 0 AND DK.Miesiac < 13") +
                                    grupy);
                bench::BareRows(gole, sumy + okres + grupy);
            },
            [&] {
                modul.WykazKsiegowanOtworz(karta, QString());
                nasze = Przeczytaj(*modul.WykazKsiegowan(), "OpisDokumentu");
                modul.SumyWykazuKsiegowanOtworz(karta);
            });
        std::printf("karta konta: %d wierszy (bez modułu %d)\n", nasze, baza);

        bench::PrintRatio("WykazSald, jedno konto, wszystkie firmy", salda, 2.0);
        bench::PrintRatio("  ten sam, warunek konta w WHERE obu stron", saldaWhere);
        bench::PrintRatio("WykazPozycjiSald na 31 grudnia", pozycje, 2.0);
        bench::PrintRatio("raporty kasowe miesiąca z polami", raporty, 3.0);
        bench::PrintRatio("karta konta z sumami", ksiegowania, 2.0);
        return 0;
    });
}
