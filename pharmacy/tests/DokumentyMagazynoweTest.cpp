#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

#include <barrier>
#include <chrono>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr int kApteczka = 7450;
constexpr int kProdukt = 7451;
constexpr int kStan = 7452;
constexpr int kMaterial = 7453;

// Ward workstations issuing drugs from the ward's stock, each its own session on its own
// attachment.
class DokumentyMagazynoweTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        if (IsSkipped())
            return;
        for (const char* t :
             {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM Produkty WHERE KLUCZ = 7451", "DELETE FROM Zasoby"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, KOD_KRESKOWY, NAZWA_HANDLOWA) VALUES (:k, "
                                 "'5909990000011', 'Paracetamol')"),
                  {kProdukt});
        Db().Exec(QStringLiteral(
                      "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA) VALUES (:k, "
                      ":z, :p, :m, 10, 2.345)"),
                  {kStan, kApteczka, kProdukt, kMaterial});
        Db().AddOpeningBatch(kStan);
    }

    void TearDown() override {
        for (const auto& module : stacje) {
            if (module->Connected())
                module->LogoutDataBase(module->ConnectionId(), module->UserKey(), false);
        }
    }

    TdmDataBase& Stacja() {
        const TestUser user = Db().AddUser({"ODDZIAL"});
        stacje.push_back(std::make_unique<TdmDataBase>());
        EXPECT_TRUE(LoginAs(*stacje.back(), user).ok);
        return *stacje.back();
    }

    static void RozchodDnia(TdmDokumentyMagazynowe& dm) {
        dm.Magazyn = kApteczka;
        dm.Rok = 2026;
        dm.Miesiac = 3;
        dm.Przych_rozch = QStringLiteral("-");
        dm.Typ_dokum = QStringLiteral("RW");
        dm.PodTyp_dokum = QStringLiteral("PLP");
        dm.TypMaterialu = QStringLiteral("L");
    }

    double Stan() {
        return Db()
            .Select(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kStan})
            .toDouble();
    }
    // The issue lines; the opening receipt stays out.
    int Pozycje() {
        return Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'"));
    }

    std::vector<std::unique_ptr<TdmDataBase>> stacje;
};

TEST_P(DokumentyMagazynoweTest, ALineTakesItsQuantityFromTheStockRecordAtItsPrice) {
    TdmDokumentyMagazynowe dm(&Stacja());
    RozchodDnia(dm);
    const int obrot = dm.DokumentDnia(QDate(2026, 3, 20));
    // 3 x 2.345 = 7.035 goes up to 7.04, half away from zero; the record keeps what is left.
    const struct {
        double ilosc;
        double wartosc;
        double stan;
    } kroki[] = {{3, 7.04, 7}, {0.5, 1.17, 6.5}, {6.5, 15.24, 0}};
    for (const auto& krok : kroki) {
        const int pozycja = dm.PozycjaObrotuZapisz(
            obrot, {.Historia = 1, .Pacjent = 2, .Pobyt = 3, .WMagazynie = kStan, .Ilosc = krok.ilosc});
        EXPECT_DOUBLE_EQ(dm.RozchodPozycji(pozycja), krok.wartosc) << krok.ilosc;
        EXPECT_DOUBLE_EQ(Stan(), krok.stan) << krok.ilosc;
    }
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o AND MATERIAL = :p "
                             "AND HISTORIA = 1"),
                         {obrot, kMaterial}),
              3);
    // An empty record gives nothing more; deleting a line gives its quantity back.
    EXPECT_THROW(dm.PozycjaObrotuZapisz(obrot, {.WMagazynie = kStan, .Ilosc = 1}), EKvnError);
    EXPECT_EQ(Pozycje(), 3);
    const int ostatnia = Db().Count(QStringLiteral("SELECT MAX(KLUCZ) FROM PozycjaObrotu"));
    dm.PozycjaObrotuUsun(ostatnia);
    EXPECT_DOUBLE_EQ(Stan(), 6.5);
    EXPECT_EQ(Pozycje(), 2);
    // Another workstation deleting the same line after it gives nothing back a second time.
    TdmDokumentyMagazynowe(&Stacja()).PozycjaObrotuUsun(ostatnia);
    EXPECT_DOUBLE_EQ(Stan(), 6.5);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

TEST_P(DokumentyMagazynoweTest, AStockRecordHeldByAnotherWorkstationRefusesTheLine) {
    TdmDokumentyMagazynowe dm(&Stacja());
    RozchodDnia(dm);
    const int obrot = dm.DokumentDnia(QDate(2026, 3, 20));
    // The stock record, or the document another workstation is posting onto: either refuses the
    // line before anything of it is written.
    for (const QString& zasob :
         {QStringLiteral("WMAGAZYNIE.%1*=1").arg(kStan), QStringLiteral("OBROTYMAGAZYNU.%1*=1").arg(obrot)}) {
        SCOPED_TRACE(zasob.toStdString());
        TdmDataBase& inna = Stacja();
        ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), zasob, false, false, {}, 0, {}));
        try {
            dm.PozycjaObrotuZapisz(obrot, {.WMagazynie = kStan, .Ilosc = 1});
            ADD_FAILURE() << "posted while held";
        } catch (const EKvnError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
        }
        EXPECT_EQ(Pozycje(), 0);
        EXPECT_DOUBLE_EQ(Stan(), 10);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE WMAGAZYNIE = :k AND "
                                            "COALESCE(ZDJETO_ILOSCI, 0) <> 0"),
                             {kStan}),
                  0);
        inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), zasob, false, {}, 0);
    }
}

TEST_P(DokumentyMagazynoweTest, WorkstationsAskingForTheDaysDocumentAtOnceShareOne) {
    constexpr int kStacje = 4;
    std::vector<std::unique_ptr<TdmDokumentyMagazynowe>> moduly;
    for (int i = 0; i < kStacje; ++i) {
        moduly.push_back(std::make_unique<TdmDokumentyMagazynowe>(&Stacja()));
        RozchodDnia(*moduly.back());
    }
    std::vector<int> klucze(kStacje, 0);
    std::barrier razem(kStacje);
    std::vector<std::thread> watki;
    for (int i = 0; i < kStacje; ++i) {
        watki.emplace_back([&, i] {
            razem.arrive_and_wait();
            try {
                klucze[i] = moduly[i]->DokumentDnia(QDate(2026, 3, 20));
            } catch (const std::exception&) {
                klucze[i] = -1;
            }
        });
    }
    for (std::thread& watek : watki)
        watek.join();
    EXPECT_GT(klucze[0], 0);
    for (int klucz : klucze)
        EXPECT_EQ(klucz, klucze[0]);
    EXPECT_EQ(Db().Count(
                  QStringLiteral("SELECT COUNT(*) FROM ObrotyMagazynu WHERE ZAKLAD = :z AND TYP_DOKUM = 'RW' "
                                 "AND PODTYP_DOKUM = 'PLP'"),
                  {kApteczka}),
              1);
    // The next day gets a document of its own; the same day again the same one.
    const int nastepny = moduly[0]->DokumentDnia(QDate(2026, 3, 21));
    EXPECT_NE(nastepny, klucze[0]);
    EXPECT_EQ(moduly[1]->DokumentDnia(QDate(2026, 3, 20)), klucze[0]);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT DATA_WYST FROM ObrotyMagazynu WHERE KLUCZ = :k"), {nastepny})
                  .toDateTime(),
              QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
}

TEST_P(DokumentyMagazynoweTest, AWorkstationCreatingTheDaysDocumentIsWaitedForAndItsDocumentReused) {
    // The first workstation is between its look-up and its insert, holding store and day.
    TdmDataBase& pierwsza = Stacja();
    const QString zasob = QStringLiteral("OBROTYMAGAZYNU.%1.20260320*=1").arg(kApteczka);
    ASSERT_TRUE(
        pierwsza.ResourceAssign(pierwsza.UserKey(), pierwsza.ConnectionId(), zasob, false, false, {}, 0, {}));
    TdmDokumentyMagazynowe dm(&Stacja());
    RozchodDnia(dm);
    std::thread konczy([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Db().Exec(QStringLiteral(
                      "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                      "PODTYP_DOKUM, TYP, DATA_WYST) VALUES (7455, :z, 2026, 3, '-', 'RW', "
                      "'PLP', 'L', '2026-03-20 00:00')"),
                  {kApteczka});
        pierwsza.ResourceRelease(pierwsza.UserKey(), pierwsza.ConnectionId(), zasob, false, {}, 0);
    });
    const int klucz = dm.DokumentDnia(QDate(2026, 3, 20));
    konczy.join();
    EXPECT_EQ(klucz, 7455);
    EXPECT_EQ(Db().Count(QStringLiteral(
                             "SELECT COUNT(*) FROM ObrotyMagazynu WHERE ZAKLAD = :z AND TYP_DOKUM = 'RW'"),
                         {kApteczka}),
              1);
}

TEST_P(DokumentyMagazynoweTest, DrugSumsJoinTheBatchesOfADrugAndKeepToTheStayAndUnit) {
    Db().Exec(QStringLiteral("DELETE FROM Historia WHERE KLUCZ BETWEEN 7460 AND 7463"));
    Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ = 7457"));
    Db().Exec(QStringLiteral("DELETE FROM Indeks WHERE KLUCZ = :m"), {kMaterial});
    Db().Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, NAZWA, GRUPA) VALUES (:m, 'Paracetamol', 'B')"),
              {kMaterial});
    Db().Exec(
        QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, JM) VALUES (7457, 'Sól fizjologiczna', "
                       "'ml')"));
    // A second batch of the same drug, and a drug of no indexed material.
    Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, CENA) "
                             "VALUES (7456, :z, :p, :m, 10, 3)"),
              {kApteczka, kProdukt, kMaterial});
    Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, CENA) "
                             "VALUES (7458, :z, 7457, 10, 1)"),
              {kApteczka});
    // Entries of the stay on this unit (7460, 7461), of another stay (7462) and of the stay on
    // another unit (7463).
    for (auto [klucz, pobyt, zaklad] : {std::tuple{7460, 3, kApteczka}, std::tuple{7461, 3, kApteczka},
                                        std::tuple{7462, 4, kApteczka}, std::tuple{7463, 3, kApteczka + 1}})
        Db().Exec(
            QStringLiteral("INSERT INTO Historia (KLUCZ, PACJENT, POBYT, ZAKLAD, WIZYTA, DATA, TYP, RODZAJ) "
                           "VALUES (:k, 2, :s, :z, 1, '2026-03-20 08:00', 'L', 'L')"),
            {klucz, pobyt, zaklad});
    const struct {
        int historia;
        int stan;
        double dawka;
        double wartosc;
    } pozycje[] = {{7460, kStan, 500, 2.35},
                   {7461, 7456, 250, 3},
                   {7460, 7458, 100, 1},
                   {7462, kStan, 1000, 4.69},
                   {7463, kStan, 2000, 9.38}};
    int klucz = 7470;
    for (const auto& p : pozycje)
        Db().Exec(
            QStringLiteral(
                "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, PACJENT, POBYT, HISTORIA, WMAGAZYNIE, "
                "ILOSC_DAWEK, DAWKA, ILOSC, WARTOSC) VALUES (:k, 1, 2, 3, :h, :w, 1, :d, 1, :v)"),
            {klucz++, p.historia, p.stan, p.dawka, p.wartosc});

    TdmDokumentyMagazynowe dm(&Stacja());
    TKvnOpenDataObject o;
    o.SetState(QStringLiteral("FARMAKOTERAPIA"));
    dm.SumyLekowOtworz(o);
    EXPECT_FALSE(dm.SumyLekow()->Active()) << "no patient, nothing summed";
    o.FieldByName(QStringLiteral("PacjentFarmakoterapii"))->SetAsInteger(2);
    o.FieldByName(QStringLiteral("PobytFarmakoterapii"))->SetAsInteger(3);
    o.FieldByName(QStringLiteral("ZakladFarmakoterapii"))->SetAsInteger(kApteczka);
    o.FieldByName(QStringLiteral("TylkoBiezacyZakladFarmakoterapii"))->SetAsBoolean(true);
    dm.SumyLekowOtworz(o);
    KvnDataSet& s = *dm.SumyLekow();
    QStringList wiersze;
    for (s.First(); !s.Eof(); s.Next())
        wiersze << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(s.FieldByName(QStringLiteral("Grupa")).AsString(),
                            s.FieldByName(QStringLiteral("Nazwa_handlowa")).AsString(),
                            s.FieldByName(QStringLiteral("DAWKA")).AsString(),
                            s.FieldByName(QStringLiteral("JM")).AsString(),
                            s.FieldByName(QStringLiteral("IloscPodan")).AsString(),
                            s.FieldByName(QStringLiteral("WARTOSC")).AsString());
    // The drug of no group first; the other stay's and the other unit's lines stay out of the sums.
    EXPECT_EQ(wiersze, QStringList({QStringLiteral("|Sól fizjologiczna|100|ml|1|1"),
                                    QStringLiteral("B|Paracetamol|750||2|5,35")}));
}

// Workstations issuing at once from three stock records of many batches, some on a back-dated
// document, two of them booking ward administrations: no batch gives more than it received, each
// issue is covered by its links, and each record's stock is its receipts less its issues.
TEST_P(DokumentyMagazynoweTest, WorkstationsIssuingAtOnceNeverTakeABatchTwice) {
    if (GetParam() != Backend::Server)
        GTEST_SKIP() << "several attachments at once need the server";
    constexpr int kStacje = 8;
    constexpr int kWydania = 200;
    const int stany[] = {kStan, 7480, 7481};
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET ILOSC = 0, WARTOSC = 0 WHERE KLUCZ = :k"), {kStan});
    Db().Exec(QStringLiteral("DELETE FROM PozycjaObrotu"));
    for (int stan : {7480, 7481})
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) "
                           "VALUES (:k, :z, :p, :m, 0, 0, 0)"),
            {stan, kApteczka, kProdukt, kMaterial});
    {
        TdmDokumentyMagazynowe dm(&Stacja());
        RozchodDnia(dm);
        dm.Przych_rozch = QStringLiteral("+");
        dm.Typ_dokum = QStringLiteral("PZ");
        dm.PodTyp_dokum = QStringLiteral("XXX");
        const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        for (int stan : stany)
            for (int i = 0; i < 40; ++i) {
                TLiniaObrotu l;
                l.Obrot = obrot;
                l.Przych_rozch = QStringLiteral("+");
                l.WMagazynie = stan;
                l.Ilosc = 50;
                l.Wartosc = KvnCurrency::FromInteger(50 * (2 + i % 3));
                dm.PozycjaObrotuZapisz(l);
            }
    }
    std::vector<std::unique_ptr<TdmDokumentyMagazynowe>> moduly;
    for (int i = 0; i < kStacje; ++i) {
        moduly.push_back(std::make_unique<TdmDokumentyMagazynowe>(&Stacja()));
        RozchodDnia(*moduly.back());
    }
    std::vector<QStringList> bledy(kStacje);
    std::vector<int> wydane(kStacje, 0);
    std::barrier razem(kStacje);
    std::vector<std::thread> watki;
    for (int s = 0; s < kStacje; ++s) {
        watki.emplace_back([&, s] {
            TdmDokumentyMagazynowe& dm = *moduly[s];
            razem.arrive_and_wait();
            unsigned los = 7919u * static_cast<unsigned>(s + 1);
            for (int i = 0; i < kWydania; ++i) {
                los = los * 1103515245u + 12345u;
                const int stan = stany[(los >> 8) % 3];
                const double ilosc = 1 + static_cast<int>((los >> 12) % 3) + ((los >> 16) % 2) * 0.5;
                // Every fifth issue goes on an earlier day's document.
                const QDate dzien((los >> 20) % 5 == 0 ? QDate(2026, 3, 5) : QDate(2026, 3, 20));
                try {
                    const int obrot = dm.DokumentDnia(dzien);
                    if (s < 2) {
                        dm.PozycjaObrotuZapisz(
                            obrot,
                            {.Historia = 1, .Pacjent = 2, .Pobyt = 3, .WMagazynie = stan, .Ilosc = ilosc});
                    } else {
                        TLiniaObrotu l;
                        l.Obrot = obrot;
                        l.Przych_rozch = QStringLiteral("-");
                        l.WMagazynie = stan;
                        l.Ilosc = ilosc;
                        dm.PozycjaObrotuZapisz(l);
                    }
                    ++wydane[s];
                } catch (const std::exception& e) {
                    bledy[s] << QString::fromUtf8(e.what());
                }
            }
        });
    }
    for (std::thread& watek : watki)
        watek.join();
    int razemWydane = 0;
    for (int s = 0; s < kStacje; ++s) {
        razemWydane += wydane[s];
        for (const QString& blad : bledy[s])
            EXPECT_EQ(blad.toStdString(), "Dane zajęte, proszę spróbować ponownie za chwilę") << s;
    }
    EXPECT_EQ(Pozycje(), razemWydane);
    EXPECT_GT(razemWydane, kStacje * kWydania / 2);
    // No batch gave more than it received, and what it gave is what its links say.
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu P WHERE P.PRZYCH_ROZCH = '+' AND "
                                  "(P.ZDJETO_ILOSCI > P.PARTIILOSC "
                                  "+ 0.00001 OR ABS(P.ZDJETO_ILOSCI - (SELECT COALESCE(SUM(L.ILOSC), 0) FROM "
                                  "ListaPrzychodowDlaRozchodu L WHERE L.PRZYCHOD = P.KLUCZ)) > 0.00001)")),
        0);
    // Each issue is covered by its links exactly.
    EXPECT_EQ(Db().Count(QStringLiteral(
                  "SELECT COUNT(*) FROM PozycjaObrotu P WHERE P.PRZYCH_ROZCH = '-' AND ABS(P.ILOSC - (SELECT "
                  "COALESCE(SUM(L.ILOSC), 0) FROM ListaPrzychodowDlaRozchodu L WHERE L.ROZCHOD = P.KLUCZ)) > "
                  "0.00001")),
              0);
    // Each record's stock is its receipts less its issues, and no day ended below zero.
    EXPECT_EQ(
        Db().Count(
            QStringLiteral("SELECT COUNT(*) FROM WMagazynie W WHERE W.ZAKLAD = :z AND ABS(W.ILOSC - (SELECT "
                           "COALESCE(SUM(CASE P.PRZYCH_ROZCH WHEN '+' THEN P.ILOSC ELSE -P.ILOSC END), 0) "
                           "FROM PozycjaObrotu "
                           "P WHERE P.WMAGAZYNIE = W.KLUCZ)) > 0.00001"),
            {kApteczka}),
        0);
    for (int stan : stany)
        for (const QDate& dzien : {QDate(2026, 3, 5), QDate(2026, 3, 20)})
            EXPECT_GE(Db().Select(QStringLiteral(
                                      "SELECT SUM(CASE P.PRZYCH_ROZCH WHEN '+' THEN P.ILOSC ELSE -P.ILOSC "
                                      "END) FROM PozycjaObrotu P JOIN ObrotyMagazynu O ON O.KLUCZ = "
                                      "P.OBROTYMAGAZYNU WHERE P.WMAGAZYNIE = :k AND O.DATA_WYST < :d"),
                                  {stan, QDateTime(dzien.addDays(1), QTime(0, 0))})
                          .toDouble(),
                      -0.00001)
                << stan << dzien.toString().toStdString();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

INSTANTIATE_TEST_SUITE_P(, DokumentyMagazynoweTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         BackendName);

} // namespace
