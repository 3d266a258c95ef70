#include "framework/dataset/KvnClientDataSet.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "pharmacy/tests/MagazynApteczki.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"

#include <vector>

namespace {

constexpr int kMagazyn = 7600;
constexpr int kProdukt = 7601;
constexpr int kMaterial = 7602;
constexpr int kStan = 7603;

// One stock record of a ward pharmacy with two receipt batches: A, 10 units worth 25.00, and the
// later B, 10 units worth 30.00.
class PartieMagazynuTest : public SysdbaSessionTest {
protected:
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Wyczysc();
    }

    void Wyczysc() {
        WyczyscObroty(Db(), kProdukt, {kMagazyn});
        Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O')"),
                  {kMagazyn});
        Db().Exec(
            QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, PRODUCENT) VALUES (:k, 'Ketonal', "
                           "'Sandoz')"),
            {kProdukt});
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, CENA) "
                           "VALUES (:k, :z, :p, :m, 0, 0, 0)"),
            {kStan, kMagazyn, kProdukt, kMaterial});
    }

    void Strategia(const QString& s) {
        Db().Exec(
            QStringLiteral("UPDATE Zaklady SET DANE = :d WHERE KLUCZ = :k"),
            {QStringLiteral("[Domyslne]\r\nStrategie_magazynu=") + s + QStringLiteral("\r\n"), kMagazyn});
    }

    static void Dokument(TdmDokumentyMagazynowe& dm, const QString& kierunek, const QString& typ,
                         const QString& podtyp = QStringLiteral("XXX"),
                         const QString& material = QStringLiteral("L")) {
        dm.Magazyn = kMagazyn;
        dm.Rok = 2026;
        dm.Miesiac = 3;
        dm.Przych_rozch = kierunek;
        dm.Typ_dokum = typ;
        dm.PodTyp_dokum = podtyp;
        dm.TypMaterialu = material;
    }

    int Linia(TdmDokumentyMagazynowe& dm, int obrot, const QString& kierunek, double ilosc,
              double wartosc = 0, double* zmiana = nullptr) {
        TLiniaObrotu l;
        l.Obrot = obrot;
        l.Przych_rozch = kierunek;
        l.WMagazynie = kStan;
        l.Ilosc = ilosc;
        l.Wartosc = KvnCurrency::FromDouble(wartosc);
        return dm.PozycjaObrotuZapisz(l, [zmiana](double z) {
            if (zmiana)
                *zmiana = z;
        });
    }

    // Receipts A and B of 2 March; the keys of their batches.
    std::pair<int, int> Przyjecia() {
        TdmDokumentyMagazynowe dm(module.get());
        Dokument(dm, QStringLiteral("+"), QStringLiteral("PZ"));
        const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
        const int a = Linia(dm, obrot, QStringLiteral("+"), 10, 25);
        const int b = Linia(dm, obrot, QStringLiteral("+"), 10, 30);
        return {a, b};
    }

    int Rozchod(TdmDokumentyMagazynowe& dm, const QDate& dzien = QDate(2026, 3, 10)) {
        Dokument(dm, QStringLiteral("-"), QStringLiteral("RW"));
        return dm.ObrotyMagazynuAppend(QDateTime(dzien, QTime(9, 0)));
    }

    double Pole(const QString& sql, const QVariantList& params = {}) {
        return Db().Select(sql, params).toDouble();
    }
    double Stan(const char* kolumna) {
        return Pole(
            QStringLiteral("SELECT %1 FROM WMagazynie WHERE KLUCZ = :k").arg(QString::fromLatin1(kolumna)),
            {kStan});
    }
    // The links of an issue in their order: batch, quantity, value, order, value correction.
    QStringList Linki(int rozchod, int a, int b) {
        QStringList linki;
        FbStatement s(Db().Connection(),
                      QStringLiteral("SELECT PRZYCHOD, ILOSC, WARTOSC, KOLEJNOSC, KOREKTAWARTOSCI FROM "
                                     "ListaPrzychodowDlaRozchodu WHERE ROZCHOD = ? ORDER BY KOLEJNOSC"));
        s.SetParam(0, rozchod);
        s.Execute();
        while (s.Fetch())
            linki << QStringLiteral("%1 %2 %3 %4 %5")
                         .arg(s.Value(0).toInt() == a   ? QStringLiteral("A")
                              : s.Value(0).toInt() == b ? QStringLiteral("B")
                                                        : QStringLiteral("?"))
                         .arg(s.Value(1).toDouble())
                         .arg(s.Value(2).toDouble(), 0, 'f', 2)
                         .arg(s.Value(3).toInt())
                         .arg(s.Value(4).toDouble(), 0, 'f', 2);
        return linki;
    }
    static QString Blad(const std::function<void()>& f) {
        try {
            f();
        } catch (const EKvnError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
};

TEST_F(PartieMagazynuTest, AnIssueTakesTheBatchesByTheStoresStrategy) {
    const struct {
        const char* strategia;
        double cena; // the record's price before the issue, 0: as the receipts left it
        double ilosc;
        double wartosc;
        QStringList linki;
        double stanIlosc;
        double stanWartosc;
        double stanCena;
    } przypadki[] = {
        {"PF", 0, 12, 31, {"A 10 25.00 1 0.00", "B 2 6.00 2 0.00"}, 8, 24, 3},
        {"PL", 0, 12, 35, {"B 10 30.00 1 0.00", "A 2 5.00 2 0.00"}, 8, 20, 2.5},
        {"SF", 2.75, 12, 33, {"A 10 25.00 1 0.00", "B 2 6.00 2 0.00"}, 8, 22, 2.75},
        {"WF", 0, 20, 55, {"A 10 25.00 1 0.00", "B 10 30.00 2 0.00"}, 0, 0, 0},
        {"PX", 0, 12, 31, {"A 10 25.00 1 0.00", "B 2 6.00 2 0.00"}, 8, 24, 3},
    };
    for (const auto& p : przypadki) {
        Wyczysc();
        Strategia(QString::fromLatin1(p.strategia));
        const auto [a, b] = Przyjecia();
        if (p.cena > 0)
            Db().Exec(QStringLiteral("UPDATE WMagazynie SET CENA = :c WHERE KLUCZ = :k"), {p.cena, kStan});
        TdmDokumentyMagazynowe dm(module.get());
        const int obrot = Rozchod(dm);
        double zmiana = 0;
        const int linia = Linia(dm, obrot, QStringLiteral("-"), p.ilosc, 0, &zmiana);
        EXPECT_DOUBLE_EQ(dm.RozchodPozycji(linia), p.wartosc) << p.strategia;
        EXPECT_DOUBLE_EQ(zmiana, p.wartosc) << p.strategia;
        EXPECT_EQ(Linki(linia, a, b), p.linki) << p.strategia;
        // The issue's list of batches shows the same, with each receipt's document.
        dm.WykazPrzychodowRozchoduOtworz(linia);
        KvnDataSet& w = *dm.WykazPrzychodowRozchodu();
        QStringList wykaz;
        for (w.First(); !w.Eof(); w.Next())
            wykaz << QStringLiteral("%1 %2 %3 %4")
                         .arg(w.FieldByName(QStringLiteral("KLUCZ")).AsInteger() == a ? QStringLiteral("A")
                                                                                      : QStringLiteral("B"))
                         .arg(w.FieldByName(QStringLiteral("ILOSC_1")).AsFloat())
                         .arg(w.FieldByName(QStringLiteral("Cena_1")).AsFloat())
                         .arg(w.FieldByName(QStringLiteral("OpisDokum")).AsString().section(u' ', 0, 0));
        ASSERT_EQ(wykaz.size(), p.linki.size()) << p.strategia;
        EXPECT_TRUE(wykaz.first().startsWith(p.linki.first().left(4))) << wykaz.join(u'|').toStdString();
        EXPECT_TRUE(wykaz.first().contains(QStringLiteral("/PZ/"))) << wykaz.join(u'|').toStdString();
        EXPECT_DOUBLE_EQ(Stan("ILOSC"), p.stanIlosc) << p.strategia;
        EXPECT_DOUBLE_EQ(Stan("WARTOSC"), p.stanWartosc) << p.strategia;
        EXPECT_DOUBLE_EQ(Stan("CENA"), p.stanCena) << p.strategia;
        EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ROZCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}),
                         p.wartosc)
            << p.strategia;
        EXPECT_DOUBLE_EQ(
            Pole(QStringLiteral("SELECT WROZCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = :k AND ROK = "
                                "2026 AND MIESIAC = 3"),
                 {kStan}),
            p.wartosc)
            << p.strategia;
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
    }
}

TEST_F(PartieMagazynuTest, AReducedIssueGivesBackTheBatchTakenLastAndADeletedOneGivesBackAll) {
    Strategia(QStringLiteral("PF"));
    const auto [a, b] = Przyjecia();
    TdmDokumentyMagazynowe dm(module.get());
    const int obrot = Rozchod(dm);
    const int linia = Linia(dm, obrot, QStringLiteral("-"), 12);
    TLiniaObrotu l = dm.PozycjaObrotuPobierz(linia);
    l.Ilosc = 9;
    // A price the caller left on the line does not count in its value.
    l.Cena = KvnCurrency::FromInteger(100);
    l.Wartosc = KvnCurrency::FromInteger(900);
    double zmiana = 0;
    dm.PozycjaObrotuZapisz(l, [&](double z) { zmiana = z; });
    EXPECT_DOUBLE_EQ(zmiana, -8.5);
    EXPECT_DOUBLE_EQ(dm.RozchodPozycji(linia), 22.5);
    EXPECT_EQ(Linki(linia, a, b), QStringList{QStringLiteral("A 9 22.50 1 0.00")});
    EXPECT_TRUE(
        Db().Select(QStringLiteral("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = :k"), {a}).isNull());
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 11);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 32.5);
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ROZCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}),
                     22.5);

    double oddano = 0;
    dm.PozycjaObrotuUsun(linia, [&](double z) { oddano = z; });
    EXPECT_DOUBLE_EQ(oddano, -22.5);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu")), 0);
    EXPECT_DOUBLE_EQ(
        Pole(QStringLiteral("SELECT SUM(ZDJETO_ILOSCI) + SUM(ZDJETO_WARTOSCI) FROM PozycjaObrotu WHERE "
                            "PRZYCH_ROZCH = '+'")),
        0);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 20);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 55);
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ROZCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}), 0);
}

TEST_F(PartieMagazynuTest, AReceiptCutBelowItsIssuesMovesThemToAnotherBatchAtTheSameValue) {
    Strategia(QStringLiteral("PF"));
    const auto [a, b] = Przyjecia();
    TdmDokumentyMagazynowe dm(module.get());
    const int linia = Linia(dm, Rozchod(dm), QStringLiteral("-"), 8);
    ASSERT_EQ(Linki(linia, a, b), QStringList{QStringLiteral("A 8 20.00 1 0.00")});
    TLiniaObrotu przyjecie = dm.PozycjaObrotuPobierz(a);
    przyjecie.Ilosc = 6;
    przyjecie.Wartosc = KvnCurrency::FromInteger(15);
    dm.PozycjaObrotuZapisz(przyjecie);
    EXPECT_EQ(Linki(linia, a, b),
              QStringList({QStringLiteral("A 6 15.00 1 0.00"), QStringLiteral("B 2 5.00 2 1.00")}));
    EXPECT_EQ(
        Db().Select(QStringLiteral("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = :k"), {a}).toString(),
        QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(dm.RozchodPozycji(linia), 20);
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ZDJETO_ILOSCI FROM PozycjaObrotu WHERE KLUCZ = :k"), {b}),
                     2);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 8);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 25);
}

// Three issues on A, the last reaching into B; A cut to 4 keeps the first, keeps part of the
// second and drops the third, whose units join its link to B.
TEST_F(PartieMagazynuTest, AReceiptCutUnderSeveralIssuesMovesEachOnceAndKeepsTheirOrder) {
    Strategia(QStringLiteral("PF"));
    const auto [a, b] = Przyjecia();
    TdmDokumentyMagazynowe dm(module.get());
    const int obrot = Rozchod(dm);
    const int pierwszy = Linia(dm, obrot, QStringLiteral("-"), 3);
    const int drugi = Linia(dm, obrot, QStringLiteral("-"), 3);
    const int trzeci = Linia(dm, obrot, QStringLiteral("-"), 6);
    ASSERT_EQ(Linki(trzeci, a, b),
              QStringList({QStringLiteral("A 4 10.00 1 0.00"), QStringLiteral("B 2 6.00 2 0.00")}));
    TLiniaObrotu przyjecie = dm.PozycjaObrotuPobierz(a);
    przyjecie.Ilosc = 4;
    przyjecie.Wartosc = KvnCurrency::FromInteger(10);
    dm.PozycjaObrotuZapisz(przyjecie);
    EXPECT_EQ(Linki(pierwszy, a, b), QStringList{QStringLiteral("A 3 7.50 1 0.00")});
    EXPECT_EQ(Linki(drugi, a, b),
              QStringList({QStringLiteral("A 1 2.50 1 0.00"), QStringLiteral("B 2 5.00 2 1.00")}));
    EXPECT_EQ(Linki(trzeci, a, b), QStringList{QStringLiteral("B 6 16.00 2 3.00")});
    const auto partia = [&](int k) {
        return Db()
            .Select(QStringLiteral("SELECT CAST(ZDJETO_ILOSCI AS INTEGER) || ' ' || CAST(ZDJETO_WARTOSCI AS "
                                   "NUMERIC(18,2)) || ' ' "
                                   "|| COALESCE(JEST_ZERO, '-') FROM PozycjaObrotu WHERE KLUCZ = :k"),
                    {k})
            .toString();
    };
    EXPECT_EQ(partia(a), QStringLiteral("4 10.00 T"));
    EXPECT_EQ(partia(b), QStringLiteral("8 21.00 -"));
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 2);
}

TEST_F(PartieMagazynuTest, BatchesThatDoNotCoverTheRecordRefuseAndLeaveNothing) {
    Strategia(QStringLiteral("PF"));
    const auto [a, b] = Przyjecia();
    // B's lines still count in the stock, but its batch was closed.
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET JEST_ZERO = 'T' WHERE KLUCZ = :k"), {b});
    TdmDokumentyMagazynowe dm(module.get());
    const int obrot = Rozchod(dm);
    EXPECT_EQ(Blad([&] { Linia(dm, obrot, QStringLiteral("-"), 18); }),
              QStringLiteral("Ketonal, Sandoz\n\rBrak możliwości rozchodu"));
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE PRZYCH_ROZCH = '-'")), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu")), 0);
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ZDJETO_ILOSCI FROM PozycjaObrotu WHERE KLUCZ = :k"), {a}),
                     0);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 20);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

TEST_F(PartieMagazynuTest, ARevaluationMovesOnlyTheValue) {
    Strategia(QStringLiteral("PF"));
    Przyjecia();
    const struct {
        double wartosc;
        double przychod;
        double rozchod;
        double stan;
    } przypadki[] = {{5, 5, 0, 60}, {-5, 0, 5, 55}};
    TdmDokumentyMagazynowe dm(module.get());
    Dokument(dm, QStringLiteral("/"), QStringLiteral("PRZ"));
    for (const auto& p : przypadki) {
        const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        Linia(dm, obrot, QStringLiteral("/"), 20, p.wartosc);
        EXPECT_DOUBLE_EQ(Stan("ILOSC"), 20) << p.wartosc;
        EXPECT_DOUBLE_EQ(Stan("WARTOSC"), p.stan) << p.wartosc;
        EXPECT_DOUBLE_EQ(Stan("CENA"), p.stan / 20) << p.wartosc;
        EXPECT_DOUBLE_EQ(
            Pole(QStringLiteral("SELECT PRZYCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}),
            p.przychod);
        EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ROZCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}),
                         p.rozchod);
    }
    EXPECT_DOUBLE_EQ(
        Pole(QStringLiteral("SELECT WPRZYCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = :k"), {kStan}), 60);
    EXPECT_DOUBLE_EQ(
        Pole(QStringLiteral("SELECT WROZCHOD FROM ObrotyMiesieczne WHERE WMAGAZYNIE = :k"), {kStan}), 5);
}

TEST_F(PartieMagazynuTest, NumbersFollowTheirSeries) {
    TdmDokumentyMagazynowe dm(module.get());
    Dokument(dm, QStringLiteral("+"), QStringLiteral("PZ"), QStringLiteral("ZAK"));
    const QDateTime dzien(QDate(2026, 3, 2), QTime(8, 0));
    const auto numer = [&](int klucz) {
        return Db()
            .Select(QStringLiteral("SELECT NR_DOKUM FROM ObrotyMagazynu WHERE KLUCZ = :k"), {klucz})
            .toString();
    };
    EXPECT_EQ(numer(dm.ObrotyMagazynuAppend(dzien)), QString(14, u' ') + u'1');
    // Numbers typed by hand, one not a number: the series goes on after the highest.
    dm.ObrotyMagazynuAppend(dzien, QStringLiteral("9"));
    dm.ObrotyMagazynuAppend(dzien, QStringLiteral("10"));
    dm.ObrotyMagazynuAppend(dzien, QStringLiteral("A/1"));
    EXPECT_EQ(dm.NumerObrotuMagazynu(), 11);
    EXPECT_EQ(numer(dm.ObrotyMagazynuAppend(dzien)).trimmed(), QStringLiteral("11"));
    EXPECT_EQ(Blad([&] { dm.ObrotyMagazynuAppend(dzien, QStringLiteral("10")); }),
              QStringLiteral("Istnieje już podany numer dokumentu"));
    // A correction may take an ordinary document's number, not another correction's.
    dm.ObrotyMagazynuAppend(dzien, QStringLiteral("10"), true);
    EXPECT_EQ(Blad([&] { dm.ObrotyMagazynuAppend(dzien, QStringLiteral("10"), true); }),
              QStringLiteral("Istnieje już podany numer dokumentu"));
    // Drugs are numbered per subtype, materials across them.
    dm.PodTyp_dokum = QStringLiteral("DAR");
    EXPECT_EQ(numer(dm.ObrotyMagazynuAppend(dzien)).trimmed(), QStringLiteral("1"));
    Dokument(dm, QStringLiteral("+"), QStringLiteral("PZM"), QStringLiteral("ZAK"), QStringLiteral("M"));
    dm.ObrotyMagazynuAppend(dzien);
    dm.PodTyp_dokum = QStringLiteral("DAR");
    EXPECT_EQ(numer(dm.ObrotyMagazynuAppend(dzien)).trimmed(), QStringLiteral("2"));
    EXPECT_EQ(Blad([&] { dm.ObrotyMagazynuAppend(dzien, QStringLiteral("1")); }),
              QStringLiteral("Istnieje już podany numer dokumentu"));
    EXPECT_EQ(Blad([&] { dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 4, 1), QTime(8, 0))); }),
              QStringLiteral("Data dokumentu niezgodna z okresem ewidencyjnym"));
    // The empty subtype is stored as none.
    dm.PodTyp_dokum.clear();
    const int bez = dm.ObrotyMagazynuAppend(dzien);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT PODTYP_DOKUM FROM ObrotyMagazynu WHERE KLUCZ = :k"), {bez})
                  .toString(),
              QStringLiteral("XXX"));
}

TEST_F(PartieMagazynuTest, AnIssueBeyondTheStockIsRefusedBeforeTheRecordIsTaken) {
    Strategia(QStringLiteral("PF"));
    Przyjecia();
    TdmDokumentyMagazynowe dm(module.get());
    const int obrot = Rozchod(dm);
    Linia(dm, obrot, QStringLiteral("-"), 16);
    // Another workstation holds the record: the shortage is told, not the wait.
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(),
                                    QStringLiteral("WMAGAZYNIE.%1*=1").arg(kStan), false, false, {}, 0, {}));
    EXPECT_EQ(Blad([&] { Linia(dm, obrot, QStringLiteral("-"), 5); }),
              QStringLiteral("Ketonal, Sandoz\n\rBrak odpowiedniej ilości na stanie"));
    EXPECT_EQ(Blad([&] { Linia(dm, obrot, QStringLiteral("-"), 1); }),
              QStringLiteral("Dane zajęte, proszę spróbować ponownie za chwilę"));
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
    // The stock of 1 March, before the receipts, covers nothing.
    const int wczesniej = Rozchod(dm, QDate(2026, 3, 1));
    EXPECT_EQ(Blad([&] { Linia(dm, wczesniej, QStringLiteral("-"), 1); }),
              QStringLiteral("Ketonal, Sandoz\n\rBrak odpowiedniej ilości na stanie na : 01-03-2026"));
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 4);
}

TEST_F(PartieMagazynuTest, AReceiptValueIsRoundedAndACorrectionStartsWithNoMovement) {
    Strategia(QStringLiteral("PF"));
    TdmDokumentyMagazynowe dm(module.get());
    Dokument(dm, QStringLiteral("+"), QStringLiteral("PZ"));
    const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    const int pierwsza = Linia(dm, obrot, QStringLiteral("+"), 1, 10.005);
    Linia(dm, obrot, QStringLiteral("+"), 2, 4);
    Linia(dm, obrot, QStringLiteral("+"), 3, 9);
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT WARTOSC FROM PozycjaObrotu WHERE KLUCZ = :k"), {pierwsza}),
                     10.01);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT MAX(POZYCJA) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"),
                         {obrot}),
              3);
    const int korekta = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 3), QTime(8, 0)), {}, true);
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET ORYGKLUCZ = :o WHERE KLUCZ = :k"), {obrot, korekta});
    dm.PobierzPozycjeOryginalu(korekta);
    EXPECT_EQ(Db().Count(
                  QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :k AND ORYGKLUCZ "
                                 "> 0 AND PARTIA = ORYGKLUCZ"),
                  {korekta}),
              3);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 6);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 23.01);
    // The correction of the first line to nothing takes the batch back out of stock.
    const int linia = Db().Count(
        QStringLiteral("SELECT KLUCZ FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :k AND ORYGKLUCZ = :o"),
        {korekta, pierwsza});
    TLiniaObrotu l = dm.PozycjaObrotuPobierz(linia);
    l.Ilosc = 0;
    l.Wartosc = KvnCurrency();
    dm.PozycjaObrotuZapisz(l);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 5);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 13);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT JEST_ZERO FROM PozycjaObrotu WHERE KLUCZ = :k"), {pierwsza})
                  .toString(),
              QStringLiteral("T"));
}

// Thirty receipts of 0.10 and a withdrawal of three units at a price of 0.35: every amount is kept to
// the grosz where doubles would drift (0.1 summed thirty times is not 3 in binary, 0.35 * 3 is
// 1.0499...).
TEST_F(PartieMagazynuTest, TheLinesMoneyStaysExactToTheGrosz) {
    Strategia(QStringLiteral("SF"));
    TdmDokumentyMagazynowe dm(module.get());
    Dokument(dm, QStringLiteral("+"), QStringLiteral("PZ"));
    const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    std::vector<TLiniaObrotu> linie(30);
    for (TLiniaObrotu& l : linie) {
        l.Obrot = obrot;
        l.Przych_rozch = QStringLiteral("+");
        l.WMagazynie = kStan;
        l.Ilosc = 1;
        l.Wartosc = KvnCurrency::FromUnits(1000);
    }
    dm.PozycjeObrotuZapisz(linie);
    KvnCurrency suma;
    for (const TLiniaObrotu& l : linie)
        suma += dm.PozycjaObrotuPobierz(l.Klucz).Wartosc;
    EXPECT_EQ(suma, KvnCurrency::FromInteger(3));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT CAST(PRZYCHOD AS VARCHAR(20)) FROM ObrotyMagazynu WHERE "
                                         "KLUCZ = :k"),
                          {obrot})
                  .toString(),
              QStringLiteral("3.0000"));
    Db().Exec(QStringLiteral("UPDATE WMagazynie SET CENA = 0.35 WHERE KLUCZ = :k"), {kStan});
    const int rozchod = Rozchod(dm);
    const TLiniaObrotu wydane = dm.PozycjaObrotuPobierz(Linia(dm, rozchod, QStringLiteral("-"), 3));
    EXPECT_EQ(wydane.Wartosc, KvnCurrency::FromUnits(10500));
    EXPECT_EQ(wydane.Cena, KvnCurrency::FromUnits(3500));
    EXPECT_EQ(TdmDokumentyMagazynowe::RozchodPozycji(wydane), KvnCurrency::FromUnits(10500));
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 1.95);
}

// The lines of a transfer or a write-off posted together: each gets its checks and its stock
// update, the document its totals once; the first refusal leaves nothing; the records stay held
// until the post ends.
TEST_F(PartieMagazynuTest, ABulkPostChecksEveryLineAndLeavesNothingOnARefusal) {
    Strategia(QStringLiteral("PF"));
    const auto [a, b] = Przyjecia();
    TdmDokumentyMagazynowe dm(module.get());
    const int obrot = Rozchod(dm);
    const auto linia = [&](int pozycja, double ilosc) {
        TLiniaObrotu l;
        l.Obrot = obrot;
        l.Pozycja = pozycja;
        l.Przych_rozch = QStringLiteral("-");
        l.WMagazynie = kStan;
        l.Ilosc = ilosc;
        return l;
    };
    const struct {
        const char* opis;
        std::vector<TLiniaObrotu> linie;
        const char* blad;
    } odmowy[] = {
        {"the second line short",
         {linia(1, 12), linia(2, 9)},
         "Ketonal, Sandoz\n\rBrak odpowiedniej ilości na stanie"},
        {"a number twice", {linia(1, 2), linia(1, 3)}, "Powtórzenie liczby porządkowej"},
    };
    for (const auto& o : odmowy) {
        SCOPED_TRACE(o.opis);
        std::vector<TLiniaObrotu> linie = o.linie;
        EXPECT_EQ(Blad([&] { dm.PozycjeObrotuZapisz(linie); }), QString::fromUtf8(o.blad));
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"),
                             {obrot}),
                  0);
        EXPECT_DOUBLE_EQ(Stan("ILOSC"), 20);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM ListaPrzychodowDlaRozchodu")), 0);
        EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
    }
    // While the post runs, another workstation meets the record taken.
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    // Its request gives up at once rather than waiting for this thread's commit.
    inna.SetReservationWaitLimit(0);
    std::vector<TLiniaObrotu> linie{linia(1, 12), linia(0, 3)};
    bool zajety = false;
    module->StartTransaction();
    dm.PozycjeObrotuZapisz(linie);
    zajety = !inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(),
                                  QStringLiteral("WMAGAZYNIE.%1*=1").arg(kStan), false, false, {}, 0, {});
    module->CommitTransaction();
    EXPECT_TRUE(zajety);
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
    EXPECT_EQ(linie[1].Pozycja, 2);
    EXPECT_EQ(Linki(linie[0].Klucz, a, b), QStringList({"A 10 25.00 1 0.00", "B 2 6.00 2 0.00"}));
    EXPECT_EQ(Linki(linie[1].Klucz, a, b), QStringList({"B 3 9.00 1 0.00"}));
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ROZCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}),
                     40);
    EXPECT_DOUBLE_EQ(
        Pole(QStringLiteral("SELECT WARTOSC FROM PozycjaObrotu WHERE KLUCZ = :k"), {linie[1].Klucz}), 9);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 5);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 15);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

// A bulk post of more records than one request reserves: a record another workstation holds, in
// the second request, refuses the whole after the short wait, and the records granted before it
// are given back; once the other lets go, the post goes through.
TEST_F(PartieMagazynuTest, ABulkPostOfManyRecordsIsRefusedWholeWhileOneIsHeldElsewhere) {
    constexpr int kPierwszy = 7700;
    constexpr int kIle = 40;
    for (int k = kPierwszy; k < kPierwszy + kIle; ++k)
        Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, "
                                 "CENA) VALUES (:k, :z, :p, :m, 0, 0, 0)"),
                  {k, kMagazyn, kProdukt, kMaterial});
    TdmDokumentyMagazynowe dm(module.get());
    Dokument(dm, QStringLiteral("+"), QStringLiteral("PZ"));
    const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    const auto linie = [&] {
        std::vector<TLiniaObrotu> l(kIle);
        for (int i = 0; i < kIle; ++i) {
            l[i].Obrot = obrot;
            l[i].Przych_rozch = QStringLiteral("+");
            l[i].WMagazynie = kPierwszy + i;
            l[i].Ilosc = 1;
            l[i].Wartosc = KvnCurrency::FromInteger(2);
        }
        return l;
    };
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    const QString trzymany = QStringLiteral("WMAGAZYNIE.%1*=1").arg(kPierwszy + 35);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), trzymany, false, false, {}, 0, {}));
    std::vector<TLiniaObrotu> odmowione = linie();
    EXPECT_EQ(Blad([&] { dm.PozycjeObrotuZapisz(odmowione); }),
              u"Dane zajęte, proszę spróbować ponownie za chwilę");
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"), {obrot}),
        0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id"),
                         {module->ConnectionId()}),
              0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE ILOSC <> 0")), 0);
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), trzymany, false, {}, 0);
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
    std::vector<TLiniaObrotu> przyjete = linie();
    dm.PozycjeObrotuZapisz(przyjete);
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o"), {obrot}),
        kIle);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE KLUCZ >= :k AND ILOSC = 1 AND "
                                        "WARTOSC = 2"),
                         {kPierwszy}),
              kIle);
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT PRZYCHOD FROM ObrotyMagazynu WHERE KLUCZ = :k"), {obrot}),
                     2 * kIle);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby")), 0);
}

// A record the caller made in its open transaction is posted on without its reservation: no
// other workstation sees it before the commit. Once committed it is reserved like any other.
TEST_F(PartieMagazynuTest, ABulkPostReservesNoRecordItsOwnTransactionMade) {
    constexpr int kNowy = 7800;
    TdmDokumentyMagazynowe dm(module.get());
    Dokument(dm, QStringLiteral("+"), QStringLiteral("PZ"));
    const int obrot = dm.ObrotyMagazynuAppend(QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    TdmDataBase inna;
    ASSERT_TRUE(LoginSysdba(inna, Db()).ok);
    const QString nazwa = QStringLiteral("WMAGAZYNIE.%1*=1").arg(kNowy);
    ASSERT_TRUE(inna.ResourceAssign(inna.UserKey(), inna.ConnectionId(), nazwa, false, false, {}, 0, {}));
    const auto linie = [&] {
        std::vector<TLiniaObrotu> l(1);
        l[0].Obrot = obrot;
        l[0].Przych_rozch = QStringLiteral("+");
        l[0].WMagazynie = kNowy;
        l[0].Ilosc = 2;
        l[0].Wartosc = KvnCurrency::FromInteger(5);
        return l;
    };
    module->StartTransaction();
    auto q = module->NewQuery();
    module->QuickExecSQL(*q,
                         {QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                         "WARTOSC, CENA) VALUES (:k, :z, :p, :m, 0, 0, 0)")},
                         {kNowy, kMagazyn, kProdukt, kMaterial});
    std::vector<TLiniaObrotu> wlasne = linie();
    dm.PozycjeObrotuZapisz(wlasne, {kNowy});
    module->CommitTransaction();
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kNowy}), 2);
    std::vector<TLiniaObrotu> zatwierdzone = linie();
    EXPECT_EQ(Blad([&] { dm.PozycjeObrotuZapisz(zatwierdzone, {kNowy}); }),
              u"Dane zajęte, proszę spróbować ponownie za chwilę");
    EXPECT_DOUBLE_EQ(Pole(QStringLiteral("SELECT ILOSC FROM WMagazynie WHERE KLUCZ = :k"), {kNowy}), 2);
    inna.ResourceRelease(inna.UserKey(), inna.ConnectionId(), nazwa, false, {}, 0);
    inna.LogoutDataBase(inna.ConnectionId(), inna.UserKey(), false);
}

// The batches an issue was taken from show the receipt line's unit and package prices and its
// document as the stores' routine works them out; a receipt without packages has no package price.
TEST_F(PartieMagazynuTest, TheBatchesOfAnIssueShowTheirPricesByTheReceiptLines) {
    Wyczysc();
    Strategia(QStringLiteral("PF"));
    const auto [a, b] = Przyjecia();
    Db().Exec(QStringLiteral("UPDATE PozycjaObrotu SET ILOSCOPAK = 2 WHERE KLUCZ = :k"), {a});
    TdmDokumentyMagazynowe dm(module.get());
    const int linia = Linia(dm, Rozchod(dm), QStringLiteral("-"), 12);
    dm.WykazPrzychodowRozchoduOtworz(linia);
    KvnDataSet& w = *dm.WykazPrzychodowRozchodu();
    ASSERT_EQ(w.RecordCount(), 2);
    const auto f = [&w](const char* pole) -> const KvnField& {
        return w.FieldByName(QString::fromLatin1(pole));
    };
    for (w.First(); !w.Eof(); w.Next()) {
        const bool pierwsze = f("KLUCZ").AsInteger() == a;
        SCOPED_TRACE(pierwsze ? "A" : "B");
        const double ilosc = f("ILOSC_1").AsFloat();
        EXPECT_DOUBLE_EQ(f("Cena_1").AsFloat(), pierwsze ? 2.5 : 3.0);
        // A's 10 units came in 2 packages of 5: each package at 12.50.
        EXPECT_DOUBLE_EQ(f("IloscOpak_1").AsFloat(), pierwsze ? ilosc / 5 : 0.0);
        EXPECT_DOUBLE_EQ(f("CenaOpak_1").AsFloat(), pierwsze ? 12.5 : 0.0);
        const QString opis = f("OpisDokum").AsString();
        EXPECT_TRUE(opis.contains(QStringLiteral("/PZ/"))) << opis.toStdString();
        EXPECT_TRUE(opis.endsWith(pierwsze ? QStringLiteral(" : 1") : QStringLiteral(" : 2")))
            << opis.toStdString();
    }
}

} // namespace
