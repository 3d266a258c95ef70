// The nurse's booking from the physician's order against the client library alone doing the same
// work, in one run: 40 ticked positions, each spread over 2 or 3 stock records of the ward store
// (20,000 records of 500 products), booked by ZapisZlecenia of the nurse's administration window
// (aim: at most 3 times, the stock-record lock included) against, per position in one transaction,
// the stock sum, the records' select, and for each record taken the line's insert and the stock's
// update. Beside them the time to build the picking list of a stay's 200 order positions. Each
// pair runs in turn; the stock taken is put back between runs. The database is made once beside
// the program.

#include "accounting/oFinanse.h"
#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "nursing/fFarmakoterapiaPielegniarki.h"
#include "orders/data/dZlecenia.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "registers/records/dmHistoria.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>

namespace {

constexpr int kPacjent = 1;
constexpr int kPobyt = 1;
constexpr int kOddzial = 10;
constexpr int kPozycje = 40;
constexpr int kPozycjeWykazu = 200;
const int kProdukty = bench::Size(500, 60);
const int kStany = bench::Size(20000, 600);
constexpr int kRuns = 7;

// The booked products are the first 40; each has three records of one unit, the earliest to
// expire first, and needs 2.5 units (an even one 1.5): two or three records a position.
double Potrzeba(int produkt) {
    return produkt % 2 ? 2.5 : 1.5;
}

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    const QDateTime teraz = QDateTime::currentDateTime();
    for (const char* sql :
         {"INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, LOZKA) VALUES (10, 'Oddział', 'O', 'T')",
          "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Pacjent', 'Jan')",
          "INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_ZAKLAD, ZGL_DATA) VALUES (1, 1, 'S', 10, "
          "CURRENT_TIMESTAMP - 5)",
          "INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, STAN, PRZ_DATA) VALUES (1, 1, 1, 'O', "
          "CURRENT_TIMESTAMP - 5)",
          "INSERT INTO NumeryRuchuSzpitalnego (ROK, ZAKLAD, NUMER, NOWORODEK, KLUCZDANYCH) VALUES (2026, 0, "
          "1, 0, "
          "1)",
          "INSERT INTO RuchOddzialowy (WIZYTA, PACJENT, POBYT, ZAKLAD, ROK, NUMER, PRZ_TRYB, STAN, POWROT, "
          "PRZ_DATA) VALUES (1, 1, 1, 10, 2026, 1, 'I', 'O', 0, CURRENT_TIMESTAMP - 5)",
          "INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, WIZYTA, ZAKLAD, TYP, RODZAJ, STAN, DATA) VALUES (1, "
          "1, 1, 1, "
          "10, 'F', 'S', 'D', CURRENT_DATE)"})
        FbStatement(db.Connection(), QString::fromUtf8(sql)).Execute(&db.Transaction());
    FbStatement produkt(db.Connection(),
                        QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, DAWKA, "
                                       "ILOSC_J_MIARY, JM) VALUES (?, ?, ?, 1, 1, 'tabl')"));
    for (int p = 1; p <= kProdukty; ++p)
        db.Put(produkt, {p, p, QStringLiteral("Lek %1").arg(p)});
    FbStatement stan(db.Connection(),
                     QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                    "CENA, DATA_WAZNOSCI, STATUS) VALUES (?, 10, ?, ?, ?, 2, ?, 'A')"));
    int klucz = 0;
    for (int p = 1; p <= kPozycje; ++p)
        for (int s = 0; s < 3; ++s)
            db.Put(stan, {++klucz, p, p, 1, QDate::currentDate().addDays(30 * (s + 1))});
    for (int p = kPozycje + 1; klucz < kStany; p = p >= kProdukty ? kPozycje + 1 : p + 1)
        db.Put(stan, {++klucz, p, p, 10, QDate::currentDate().addDays(klucz % 400)});
    // Each record's stock came by an opening receipt, one batch a record.
    FbStatement(db.Connection(),
                QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, "
                               "TYP_DOKUM, PODTYP_DOKUM, TYP, NR_DOKUM, DATA_WYST, KOREKTA) VALUES "
                               "(1000000, 10, 2000, 1, '+', 'BO', 'XXX', 'L', '1', '2000-01-01', 'N')"))
        .Execute(&db.Transaction());
    FbStatement(
        db.Connection(),
        QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, PRZYCH_ROZCH, MATERIAL, "
                       "WMAGAZYNIE, ILOSC, WARTOSC, PARTIA, PARTIILOSC, PARTIWARTOSC, ZDJETO_ILOSCI, "
                       "ZDJETO_WARTOSCI) SELECT KLUCZ + 1000000, 1000000, KLUCZ, '+', MATERIAL, KLUCZ, "
                       "ILOSC, ILOSC * CENA, KLUCZ + 1000000, ILOSC, ILOSC * CENA, 0, 0 FROM WMagazynie"))
        .Execute(&db.Transaction());
    FbStatement pozycja(
        db.Connection(),
        QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, POBYT, ZLECENIE, POZYCJA, MATERIAL, "
                       "PRODUKT, NAZWAIOPIS, ILOSC, JM, PORA_PODANIA, DATA_OD) VALUES (?, 1, 1, ?, "
                       "?, ?, ?, 1, 'tabl', 'R', ?)"));
    for (int n = 1; n <= kPozycjeWykazu; ++n) {
        const int p = 1 + (n - 1) % kProdukty;
        db.Put(pozycja, {n, n, p, p, QStringLiteral("Lek %1").arg(p), teraz});
    }
    db.Commit();
}

// The same work by the library alone: per position one transaction with the stock sum, the
// records' select, and the line's insert and the stock's update for every record taken. The
// statements are prepared once a run.
void BareBooking(bench::BareAttachment& c, int AHistoria) {
    const std::string stany =
        "FROM WMagazynie WHERE ZAKLAD = ? AND PRODUKT = ? AND (PACJENT IS NULL OR PACJENT = ?) "
        "AND (DATA_WAZNOSCI IS NULL OR DATA_WAZNOSCI >= ?)";
    Firebird::ITransaction* przygotowanie = c.Start();
    bench::BareStatement suma(c.Handle(), przygotowanie, ("SELECT SUM(ILOSC) " + stany).c_str());
    bench::BareStatement rekordy(
        c.Handle(), przygotowanie,
        ("SELECT KLUCZ, MATERIAL, ILOSC " + stany + " AND ILOSC > 0.00001 ORDER BY DATA_WAZNOSCI").c_str());
    bench::BareStatement linia(
        c.Handle(), przygotowanie,
        "INSERT INTO PozycjaObrotu (KLUCZ, HISTORIA, PACJENT, POBYT, MATERIAL, WMAGAZYNIE, "
        "ILOSC_DAWEK, ILOSC) VALUES (NEXT VALUE FOR DAJ_POZYCJAOBROTU_GEN, ?, ?, ?, ?, ?, ?, ?)");
    bench::BareStatement zdejmij(c.Handle(), przygotowanie,
                                 "UPDATE WMagazynie SET ILOSC = ILOSC - ? WHERE KLUCZ = ?");
    bench::BareAttachment::Commit(przygotowanie);
    const QDateTime dzis(QDate::currentDate(), QTime(0, 0));
    struct Rekord {
        qint64 klucz;
        qint64 material;
    };
    std::vector<Rekord> lista;
    for (int p = 1; p <= kPozycje; ++p) {
        Firebird::ITransaction* t = c.Start();
        for (bench::BareStatement* s : {&suma, &rekordy})
            s->SetParams({kOddzial, p, kPacjent, dzis});
        suma.Execute(t);
        suma.FetchAll();
        rekordy.Execute(t);
        lista.clear();
        while (rekordy.Fetch())
            lista.push_back({rekordy.Int(0), rekordy.Int(1)});
        double reszta = Potrzeba(p);
        for (const Rekord& r : lista) {
            if (reszta <= 0)
                break;
            const double ile = reszta >= 1 ? 1 : reszta;
            linia.SetParams({AHistoria, kPacjent, kPobyt, r.material, r.klucz, ile, ile});
            linia.Execute(t);
            zdejmij.SetParams({ile, r.klucz});
            zdejmij.Execute(t);
            reszta -= ile;
        }
        bench::BareAttachment::Commit(t);
    }
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("NurseBookingBench.fdb"), Generate);
        TKvnProgram program;
        bench::RequiredSession session(options.database, &program);
        const QDate dzis = QDate::currentDate();
        program.Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Rok.10"), dzis.year());
        program.Variables.WriteAsInteger(QStringLiteral("Systemowe"), QStringLiteral("Miesiac.10"),
                                         dzis.month());
        bench::BareAttachment bare(options);
        // The stock taken goes back and the lines go between runs: each run books the same.
        const auto przywroc = [&] {
            bare.ExecuteImmediate("DELETE FROM ListaPrzychodowDlaRozchodu");
            bare.ExecuteImmediate(
                "DELETE FROM PozycjaObrotu WHERE PRZYCH_ROZCH <> '+' OR PRZYCH_ROZCH IS NULL");
            bare.ExecuteImmediate(
                "UPDATE PozycjaObrotu SET ZDJETO_ILOSCI = 0, ZDJETO_WARTOSCI = 0, JEST_ZERO = NULL");
            const QByteArray stany =
                QStringLiteral("UPDATE WMagazynie SET ILOSC = 1, WARTOSC = 2 WHERE KLUCZ <= %1")
                    .arg(kPozycje * 3)
                    .toUtf8();
            bare.ExecuteImmediate(stany.constData());
        };

        TobjSzpitala obj;
        obj.SetState(QStringLiteral("ODDZIAL"));
        obj.SetTypInstalacji(QStringLiteral("S"));
        obj.SetZaklad(kOddzial);
        obj.FieldByName(QStringLiteral("OddzialSzpitala"))->SetAsInteger(kOddzial);
        obj.OtwarciePobytuOddzialu(kPacjent, kPobyt, false, 1, kOddzial);
        QPointer<TfrmFarmakoterapiaPielegniarki> okno;
        OpenForm(okno, {.ParamObject = obj.objFinanse(), .ZakladOrg = kOddzial});
        okno->OtwarcieDlaPacjenta();
        okno->NowePodanie(QDateTime::currentDateTime());
        const int historia =
            okno->dmHistoriaFarmakoterapii()->Historia()->FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        TdmZlecenia& dm = *okno->dmZleceniaLekow();
        dm.objDaneWizyty = &obj;
        const auto wykaz = [&] {
            dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, kOddzial, QDateTime::currentDateTime());
            dm.Poz_zlec_lekow_DoWykazu(kPacjent, kOddzial, QDateTime(), QString());
        };
        // The first 40 positions ticked, each needing its share.
        const auto zaznacz = [&] {
            przywroc();
            wykaz();
            KvnDataSet& w = *dm.WykazPoz_zlec_lekow();
            for (w.First(); !w.Eof(); w.Next()) {
                const int p = w.FieldByName(QStringLiteral("POZYCJA")).AsInteger();
                w.Edit();
                w.FieldByName(QStringLiteral("Wybrane")).SetAsBoolean(p <= kPozycje);
                w.FieldByName(QStringLiteral("ILOSC")).SetAsFloat(Potrzeba(p));
                w.Post();
            }
        };
        const bench::Alternated figure = bench::Alternate(
            kRuns, [&] { BareBooking(bare, historia); }, [&] { okno->ZapisZlecenia(QString()); }, zaznacz);
        const int linie =
            bench::BareRows(bare, QStringLiteral("SELECT KLUCZ FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'"));
        zaznacz();
        bench::PrintCounts("ZapisZlecenia of 40 positions", [&] { okno->ZapisZlecenia(QString()); });
        const double lista = bench::Best(kRuns, nullptr, wykaz);
        std::printf(
            "NurseBookingBench: %d pozycji po 2-3 stany (%d linii), %d stanów, %d produktów; mediana z %d "
            "par\n",
            kPozycje, linie, kStany, kProdukty, kRuns);
        bench::PrintRatio("ZapisZlecenia / library's booking", figure, 3);
        std::printf("  wykaz do wyboru z %d pozycji zlecenia: %.2f ms (najlepszy)\n", kPozycjeWykazu, lista);
        delete okno.data();
        return 0;
    });
}
