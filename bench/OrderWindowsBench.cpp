// The order windows against what they are built from, in one run: rebuilding and painting the
// physician orders table of a 60-day stay (60 orders, 40 products each) against opening those
// orders and positions (aim: at most 1); the day's drug totals (SLK) of a 40-patient ward with 10
// positions each over 1,000,000 stock rows against the drug list (ZLK) on the same conditions,
// read row by row as its report reads it (aim: at most 1.5); the diet totals of 31 days (SDT)
// against the diet list of one day 31 times (DTY; aim: at most 1.2); and SLK against the statements
// of the positions and stock it reads, run by the client library alone. Each pair runs in turn.
// The database is made once beside the program.

#include "bench/BareFirebird.h"
#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "orders/printouts/prnZleceniaSzpitalne.h"
#include "orders/windows/fZleceniaLekarskie.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTableWidget>
#include <cstdio>

namespace {

constexpr int kPacjent = 1;
constexpr int kPobyt = 1;
constexpr int kOddzial = 10;
constexpr int kDni = 60;
constexpr int kProdukty = 40;
constexpr int kRuns = 7;
constexpr int kOddzialWykazu = 20;
constexpr int kPacjenciOddzialu = 40;
constexpr int kPozycjiPacjenta = 10;
const int kProduktyMagazynu = bench::Size(2000, 50);
const int kStanyMagazynu = bench::Size(1000000, 1000);

void Generate(const FbConnectOptions& options) {
    bench::NewDatabase db(options);
    const QDateTime poczatek(QDate::currentDate().addDays(-kDni), QTime(0, 0));
    FbStatement(db.Connection(),
                QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (1, 'Pacjent', 'Jan')"))
        .Execute(&db.Transaction());
    FbStatement zlecenie(db.Connection(),
                         QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, TYP, RODZAJ, "
                                        "STAN, DATA, WYK_DATA) VALUES (?, 1, 1, ?, 'F', 'S', ?, ?, ?)"));
    FbStatement pozycja(
        db.Connection(),
        QStringLiteral("INSERT INTO Poz_zlec_lekow (KLUCZ, POBYT, ZLECENIE, POZYCJA, MATERIAL, PRODUKT, "
                       "NAZWAIOPIS, ILOSC, JM, DROGA_PODANIA, PORA_PODANIA, GODZ_PODANIA, DATA_OD) "
                       "VALUES (?, 1, ?, ?, ?, ?, ?, 2, 'tabl', 'U', ?, ?, ?)"));
    for (int z = 1; z <= kDni; ++z) {
        const QDateTime od = poczatek.addDays(z - 1);
        const bool ostatnie = z == kDni;
        db.Put(zlecenie, {z, kOddzial, ostatnie ? QStringLiteral("D") : QStringLiteral("Z"), od,
                          ostatnie ? QVariant() : QVariant(od)});
        for (int n = 1; n <= kProdukty; ++n)
            db.Put(pozycja, {z * 100 + n, z, n, n, n,
                             QStringLiteral("Lek numer %1 tabletki powlekane 500 mg w opakowaniu").arg(n),
                             n % 2 ? QStringLiteral("O") : QString(),
                             n % 2 ? QString() : QStringLiteral(";8;12;20"), od});
    }
    // The ward of the lists: 40 patients in for a month, each with one drug order of 10 positions
    // and a diet, and the store's million stock rows.
    FbStatement pacjent(db.Connection(),
                        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (?, ?, 'Anna')"));
    FbStatement ruch(db.Connection(),
                     QStringLiteral("INSERT INTO DaneRuchuSzpitalnego (KLUCZ, PACJENT, POBYT, PRZ_DATA) "
                                    "VALUES (?, ?, ?, ?)"));
    FbStatement dieta(
        db.Connection(),
        QStringLiteral("INSERT INTO Zlecenia (KLUCZ, PACJENT, POBYT, ZAKLAD, ZLC_ZAKLAD, TYP, "
                       "RODZAJ, STAN, DATA, DIETA) VALUES (?, ?, ?, ?, ?, 'F', 'S', 'D', ?, ?)"));
    const QDateTime miesiac(QDate::currentDate().addDays(-31), QTime(0, 0));
    for (int p = 1; p <= kPacjenciOddzialu; ++p) {
        const int klucz = 1000 + p;
        db.Put(pacjent, {klucz, QStringLiteral("Pacjentka %1").arg(p)});
        db.Put(ruch, {klucz, klucz, klucz, miesiac});
        db.Put(dieta, {klucz, klucz, klucz, kOddzialWykazu, kOddzialWykazu, miesiac, QString::number(p % 5)});
        for (int n = 1; n <= kPozycjiPacjenta; ++n) {
            const int produkt = 1 + (p * 37 + n * 11) % 400;
            db.Put(pozycja, {klucz * 100 + n, klucz, n, produkt, produkt,
                             QStringLiteral("Lek %1").arg(produkt), n % 2 ? QStringLiteral("O") : QString(),
                             n % 2 ? QString() : QStringLiteral(";8;20"), miesiac});
        }
    }
    FbStatement produktMagazynu(db.Connection(),
                                QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM, DAWKA) "
                                               "VALUES (?, ?, 'tabl', 1)"));
    for (int p = 1; p <= kProduktyMagazynu; ++p)
        db.Put(produktMagazynu, {p, QStringLiteral("Lek %1").arg(p)});
    FbStatement stan(db.Connection(),
                     QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, DATA_WAZNOSCI) "
                                    "VALUES (?, ?, ?, 5, ?)"));
    for (int w = 1; w <= kStanyMagazynu; ++w)
        db.Put(stan, {w, w % 4 ? 99 : kOddzialWykazu, 1 + w % kProduktyMagazynu,
                      w % 3 ? QVariant() : QVariant(miesiac.addDays(w % 90))});
    db.Commit();
}

// What SLK reads, straight through the Firebird statements: the ward's drug positions and, once
// for each of their products, the ward's stock of it by the unit-and-product index.
int BareSumyLekow(bench::BareAttachment& c) {
    Firebird::ITransaction* t = c.Start();
    int wiersze = 0;
    {
        bench::BareStatement pozycje(c.Handle(), t,
                                     "SELECT P.PRODUKT, P.ILOSC, P.NAZWAIOPIS FROM Poz_zlec_lekow P "
                                     "JOIN Zlecenia Z ON Z.KLUCZ = P.ZLECENIE WHERE Z.ZAKLAD = ?");
        pozycje.SetInt(0, kOddzialWykazu);
        pozycje.Execute(t);
        QList<int> produkty;
        while (pozycje.Fetch()) {
            ++wiersze;
            if (const int p = pozycje.IsNull(0) ? 0 : int(pozycje.Int(0)); p > 0 && !produkty.contains(p))
                produkty << p;
        }
        bench::BareStatement stan(c.Handle(), t,
                                  "SELECT SUM(ILOSC) FROM WMagazynie WHERE ZAKLAD = ? AND PRODUKT = ?");
        for (int p : produkty) {
            stan.SetInt(0, kOddzialWykazu);
            stan.SetInt(1, p);
            stan.Execute(t);
            wiersze += stan.FetchAll();
        }
    }
    bench::BareAttachment::Commit(t);
    return wiersze;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        FbConnectOptions options = bench::KeptDatabase(QStringLiteral("OrderWindowsBench.fdb"), Generate);
        const QString path = options.database;
        TKvnProgram program;
        bench::RequiredSession session(path, &program);

        TdmZlecenia dm;
        TobjSzpitala obj;
        obj.SetState(QStringLiteral("ODDZIAL"));
        obj.SetPacjent(kPacjent);
        obj.SetPobyt(kPobyt);
        obj.SetZaklad(kOddzial);
        QPointer<TfrmZleceniaLekarskie> okno;
        OpenForm(okno, {.ParamObject = &obj, .ZakladOrg = kOddzial});
        okno->resize(1600, 1000);
        const bench::Alternated table = bench::Alternate(
            kRuns, [&] { dm.ZleceniaLekarskieOtworz(kPacjent, kPobyt, kOddzial, true, true, QString()); },
            [&] {
                okno->BudujTabele();
                const QPixmap obraz = okno->Tabela->viewport()->grab();
                (void)obraz;
            });
        std::printf(
            "OrderWindowsBench: %d zleceń po %d produktów (%d kolumn, %d wierszy); mediana z %d par\n", kDni,
            kProdukty, okno->Kolumny(), okno->Wiersze(), kRuns);
        bench::PrintRatio("orders table built and painted / opened", table, 1);
        delete okno.data();

        QPointer<TprnZleceniaSzpitalne> wydruk;
        OpenForm(wydruk, {.Args = {QString(), kOddzialWykazu, QStringLiteral("Oddział")},
                          .ZakladOrg = kOddzialWykazu});
        TKvnOpenDataObject& warunki = wydruk->Warunki();
        TdmZlecenia& zlecenia = *wydruk->dmZlecenia();
        // The drug list as its report reads it: opened, and every row with its calculated values
        // (the stock and value of the position) once. The bare opening is shown beside it.
        const auto zlk = [&] {
            zlecenia.WykazZlecLekowOtworz(warunki);
            KvnDataSet& d = *zlecenia.WykazZlecLekow();
            for (d.First(); !d.Eof(); d.Next())
                (void)d.FieldByName(QStringLiteral("PozWartosc")).AsFloat();
        };
        const auto slk = [&] {
            zlecenia.WykazZlecLekowOtworz(warunki);
            wydruk->SumujLeki();
        };
        const bench::Alternated otwarcie = bench::Alternate(
            kRuns, [&] { zlecenia.WykazZlecLekowOtworz(warunki); }, zlk);
        const bench::Alternated sumy = bench::Alternate(kRuns, zlk, slk);
        // The stock read alone, for the products of the same list.
        QList<int> produkty;
        KvnDataSet& pozycje = *zlecenia.WykazZlecLekow();
        for (pozycje.First(); !pozycje.Eof(); pozycje.Next())
            if (const int p = pozycje.FieldByName(QStringLiteral("PRODUKT")).AsInteger();
                p > 0 && !produkty.contains(p))
                produkty << p;
        const QDate dzis = QDate::currentDate();
        const double stany = bench::Best(
            kRuns, nullptr, [&] { (void)TdmZlecenia::StanyProduktow(kOddzialWykazu, produkty, dzis); });
        std::printf(
            "  SLK %d pacjentów x %d pozycji przy %d stanach, %d produktów w sumach; stany magazynu w SLK "
            "%.2f ms (najlepszy)\n",
            kPacjenciOddzialu, kPozycjiPacjenta, kStanyMagazynu, wydruk->SumyLekow().RecordCount(), stany);
        bench::PrintRatio("ZLK read row by row / opened", otwarcie);
        bench::PrintRatio("SLK / ZLK", sumy, 1.5);
        bench::BareAttachment bare(options);
        int surowe = 0;
        const bench::Alternated wprost = bench::Alternate(
            kRuns, [&] { surowe = BareSumyLekow(bare); }, slk);
        std::printf("  pozycje i stany tych produktów samą biblioteką: %d wierszy\n", surowe);
        bench::PrintRatio("SLK / library's positions and stock", wprost);
        warunki.FieldByName(QStringLiteral("ZleceniaDiety"))->SetAsBoolean(true);
        const auto dty = [&] {
            for (int d = 30; d >= 0; --d) {
                warunki.FieldByName(QStringLiteral("ZlecLekowNaKiedy"))
                    ->SetAsDateTime(QDateTime(dzis.addDays(-d), QTime(0, 0)));
                zlecenia.WykazZlecenOtworz(warunki);
            }
        };
        wydruk->eNaKiedy->setDate(dzis.addDays(-30));
        wydruk->eDoDnia->setDate(dzis);
        const bench::Alternated diety = bench::Alternate(kRuns, dty, [&] { wydruk->SumujDiety(); });
        bench::PrintRatio("SDT 31 days / DTY 31 x 1 day", diety, 1.2);
        delete wydruk.data();
        return 0;
    });
}
