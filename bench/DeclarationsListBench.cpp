// The list of a practice's primary-care declarations for reports: 20,000 declarations of one
// facility, each with its patient, carer and, for every tenth, an NFZ verification naming its
// problems, opened by the list's conditions with the NFZ problems on and every row's calculated
// fields read, against the client library alone fetching the same list and, per row, the patient,
// the date of filing, the overlapping declarations and the newest verification (each statement
// prepared once a run). Prints the medians and the median of the pairs' ratios (aim: at most 3),
// and the same with the NFZ problems off.
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "clinic/dDeklaracjeNFZ.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const int kDeklaracje = bench::Size(20000, 400);
constexpr int kPlacowka = 7;

void Seed(FbConnection& c) {
    const QStringList sql = {
        QStringLiteral(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, NRJEDNOSTKI, POZ) VALUES (7, 'Poradnia POZ', '0010', "
            "'T')"),
        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                       "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, SYMBOL) VALUES (100 + :I, 'Lekarz' || :I, "
                       "'Jan', '12345' || :I); I = I + 1; END END"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, BLEDY_NFZ) VALUES (10000 + :I, 'N' || :I, "
            "'Anna', '8001010' || LPAD(:I, 4, '0'), IIF(MOD(:I, 7) = 0, 'P1', NULL)); "
            "INSERT INTO DeklaracjeNFZ (KLUCZ, NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, PLACOWKA, POCZATEK, "
            "NAZWISKO, IMIE, PESEL, DATAURODZENIA, ADRMIEJSCOWOSC, ADRDOM) VALUES (30000 + :I, :I, 1, 10000 "
            "+ "
            ":I, IIF(MOD(:I, 3) = 0, 'P', 'L'), 101 + MOD(:I, 20), 7, DATEADD(-MOD(:I, 900) DAY TO TIMESTAMP "
            "'2026-03-01'), 'N' || :I, 'Anna', '8001010' || LPAD(:I, 4, '0'), DATEADD(-MOD(:I * 37, 30000) "
            "DAY "
            "TO TIMESTAMP '2026-03-01'), 'Radom', '1'); "
            "IF (MOD(:I, 10) = 0) THEN BEGIN "
            "INSERT INTO HistoriaXML (KLUCZ, PACJENT, TYP) VALUES (40000 + :I, 10000 + :I, 'D'); "
            "INSERT INTO PozycjeHistoriXML (HISTORIAXML, LP, DEKLARACJA, WERSJA_DEKLARACJI, OPIS_KOMUNIKATU, "
            "ROK, MIESIAC, POPRAWNOSC, XML) VALUES (40000 + :I, 1, :I, 1, 'WRD', 2026, 2, 'N', "
            "'<nfz:wynik><nfz:problem-dekl kod=\"2335\" opis=\"Brak ubezpieczenia\"/></nfz:wynik>'); END "
            "I = I + 1; END END")
            .arg(kDeklaracje),
    };
    bench::ExecAll(c, sql);
    bench::UpdateIndexStatistics(c);
}

// What the list reads: the same statement as ours, then each row's look-ups.
int Bare(bench::BareAttachment& c, bool problemy) {
    Firebird::ITransaction* t = c.Start();
    int n = 0;
    {
        bench::BareStatement wykaz(
            c.Handle(), t,
            "SELECT O.Nazwisko AS OsobyNazwisko, O.Imie AS OsobyImie, O.Pesel AS OsobyPesel, O.Symbol AS "
            "OsobySymbol, Z.Nazwa AS NazwaZakladu, Z.NrJednostki AS SymbolZakladu, Z.poz AS ZakladPOZ, "
            "Z.poz_typ AS ZakladPOZTyp, Z.kod_oddz_nfz AS KodTechNFZZakladu, P.umowa_ubezp_ind, P.Bledy_NFZ "
            "AS "
            "Pac_Bledy_NFZ, P.ubezpieczyciel, U.pesel AS UbezpieczycielPesel, P.AdrPanstwo, U.typDowodu AS "
            "UbezpieczycielTypDowodu, U.Dowod AS UbezpieczycielDowod, S.Nazwa AS SZKOLA_NAZWA, P.CudzTyp, "
            "P.CudzTyp2, DK.* FROM DeklaracjeNFZ DK LEFT JOIN Osoby O ON O.Klucz = DK.Opiekun LEFT JOIN "
            "Pacjenci P ON P.Klucz = DK.Pacjent LEFT JOIN Zaklady Z ON Z.Klucz = DK.Placowka LEFT JOIN "
            "Szkoly_poz S ON S.Regon = DK.Szkola_regon LEFT JOIN Pacjenci U ON U.klucz = P.Ubezpieczyciel "
            "WHERE DK.Placowka = ? ORDER BY DK.Nazwisko, DK.Imie, DK.Numer, DK.Wersja");
        bench::BareStatement pacjent(
            c.Handle(), t,
            "SELECT umowa_ubezp_ind, uchodzca, TypDowodu, Dowod, dane FROM Pacjenci WHERE klucz = ?");
        bench::BareStatement zlozenie(
            c.Handle(), t,
            "SELECT MIN(poczatek) AS POCZATEK FROM DeklaracjeNFZ WHERE numer = ? AND opiekun = ?");
        bench::BareStatement bledna(c.Handle(), t,
                                    "SELECT COUNT(*) FROM DeklaracjeNFZ WHERE (numer <> ? OR numer = ? AND "
                                    "wersja <> ?) AND pacjent = ? "
                                    "AND lista = ? AND poczatek <= ? AND (koniec IS NULL OR koniec >= ?)");
        bench::BareStatement problem(
            c.Handle(), t,
            "SELECT FIRST 1 PX.XML FROM HistoriaXML HX, PozycjeHistoriXML PX WHERE PX.HistoriaXML = HX.Klucz "
            "AND HX.Typ = 'D' AND PX.Deklaracja = ? AND PX.Wersja_deklaracji = ? AND PX.Opis_komunikatu = "
            "'WRD' "
            "AND HX.pacjent = ? ORDER BY PX.Rok DESC, PX.Miesiac DESC");
        wykaz.SetParams({kPlacowka});
        wykaz.Execute(t);
        const unsigned numerKol = wykaz.Column("NUMER");
        const unsigned wersjaKol = wykaz.Column("WERSJA");
        const unsigned pacjentKol = wykaz.Column("PACJENT");
        const unsigned opiekunKol = wykaz.Column("OPIEKUN");
        const unsigned listaKol = wykaz.Column("LISTA");
        const unsigned poczatekKol = wykaz.Column("POCZATEK");
        const QDateTime doKonca(QDate(9999, 12, 31), QTime());
        while (wykaz.Fetch()) {
            ++n;
            const QString numer = QString::fromUtf8(wykaz.Text(numerKol)).trimmed();
            const qint64 wersja = wykaz.Int(wersjaKol);
            const qint64 p = wykaz.Int(pacjentKol);
            pacjent.SetParams({p});
            pacjent.Execute(t);
            pacjent.FetchAll();
            zlozenie.SetParams({numer, wykaz.Int(opiekunKol)});
            zlozenie.Execute(t);
            zlozenie.FetchAll();
            const QDateTime poczatek = wykaz.Timestamp(poczatekKol);
            bledna.SetParams({numer, numer, wersja, p, QString::fromUtf8(wykaz.Text(listaKol)).trimmed(),
                              doKonca, poczatek});
            bledna.Execute(t);
            bledna.FetchAll();
            if (problemy) {
                problem.SetParams({numer.toInt(), wersja, p});
                problem.Execute(t);
                if (problem.Fetch())
                    problem.Blob(0);
                problem.FetchAll();
            }
        }
    }
    bench::BareAttachment::Commit(t);
    return n;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        bench::Seeded bed(Seed, QStringLiteral("RODUROZ"));
        {
            TdmDeklaracjeNFZ dm;
            TKvnClientDataSet& d = *dm.WykazDeklaracjiNFZ();
            TKvnParamList& stan = d.KvnDataSetCustomState();
            stan.WriteAsString(QStringLiteral("STAN"), QStringLiteral("LWiek6"), QStringLiteral("L"));
            stan.WriteAsInteger(QStringLiteral("STAN"), QStringLiteral("Wiek6"), 6);
            stan.WriteAsInteger(QStringLiteral("STAN"), QStringLiteral("Wiek18"), 18);
            stan.WriteAsInteger(QStringLiteral("STAN"), QStringLiteral("Wiek40"), 40);
            stan.WriteAsInteger(QStringLiteral("STAN"), QStringLiteral("Wiek65"), 65);
            TKvnOpenDataObject o;
            o.FieldByName(QStringLiteral("Placowka"))->SetAsInteger(kPlacowka);
            o.FieldByName(QStringLiteral("StanNaDeklaracji"))
                ->SetAsDateTime(QDateTime(QDate(2026, 3, 1), QTime()));
            int ours = 0, zProblemem = 0;
            const auto nasze = [&] {
                dm.WykazDeklaracjiNFZOtworz(o);
                ours = zProblemem = 0;
                for (d.First(); !d.Eof(); d.Next()) {
                    ++ours;
                    if (!d.FieldByName(QStringLiteral("Problem_NFZ")).AsString().isEmpty())
                        ++zProblemem;
                    d.FieldByName(QStringLiteral("GrupaWiekowa")).AsString();
                }
            };
            std::printf("DeclarationsListBench: %d deklaracji placówki; mediana z kilku par\n", kDeklaracje);
            for (const bool problemy : {true, false}) {
                stan.WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("PROBLEM_NFZ"), problemy);
                int wiersze = 0;
                const bench::Alternated figura = bench::Alternate(
                    3, [&] { wiersze = Bare(bed.Bare(), problemy); }, nasze);
                std::printf("  PROBLEM_NFZ %s: %d deklaracji (nasze %d, z problemem NFZ %d)\n",
                            problemy ? "on" : "off", wiersze, ours, zProblemem);
                bench::PrintCounts("  one more run through our layer", nasze);
                bench::PrintRatio(problemy
                                      ? "declarations list, NFZ problems on / bare list with per-row reads"
                                      : "declarations list, NFZ problems off / bare list with per-row reads",
                                  figura, problemy ? 3 : 0);
            }
        }
        bed.Session().Logout();
        return 0;
    });
}
