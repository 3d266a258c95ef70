#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "pharmacy/dZamowienia.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/oMagazynu.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <map>
#include <memory>

namespace {

constexpr int kOddzial = 9000;
constexpr int kApteka = 9001;
// Products of the ward's formulary: A with 20 units a package, B without package data.
constexpr int kProduktA = 9010;
constexpr int kProduktB = 9011;
constexpr int kProduktC = 9012;

class ZamowieniaTest : public SysdbaSessionTest {
protected:
    ZamowieniaTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM PozycjaZamowienia", "DELETE FROM Zamowienia", "DELETE FROM ObrotyMagazynu",
              "DELETE FROM WMagazynie", "DELETE FROM Zaklady_produktow", "DELETE FROM NUMERY_SERII",
              "DELETE FROM Produkty WHERE KLUCZ IN (9010, 9011, 9012)",
              "DELETE FROM Zaklady WHERE KLUCZ IN (9000, 9001, 9002) OR GRUPA = 'T'"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (9000, 'Oddział', 'ODD', 'O')"));
        Db().Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA, MODULOBSLUGI) VALUES (9001, "
                           "'Apteka', 'APT', 'T', 'T')"));
        Db().Exec(QStringLiteral(
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_OPAK) VALUES "
            "(9010, 9020, 'Apap', 20, 'OP')"));
        Db().Exec(QStringLiteral(
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (9011, 9021, 'Zyrtec')"));
        Db().Exec(QStringLiteral(
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_OPAK) VALUES "
            "(9012, 9022, 'Biseptol', 10, 'OP')"));
        magazyn = std::make_unique<TobjMagazynu>();
        magazyn->SetMagazyn(kOddzial);
        magazyn->SetTypMaterialu(QStringLiteral("L"));
        Nowy();
    }

    void TearDown() override {
        dm.reset();
        magazyn.reset();
        SysdbaSessionTest::TearDown();
    }

    void Nowy() {
        dm = std::make_unique<TdmZamowienia>();
        dm->SetobjMagazynu(magazyn.get());
        dm->FRok = 2026;
    }

    int Zamowienie() {
        dm->ZamowieniaAppend(0);
        dm->ZamowieniaZapisz();
        return H("KLUCZ").AsInteger();
    }

    void Stan(int produkt, double ilosc, int zaklad = kOddzial) {
        static int klucz = 9100;
        Db().Exec(QStringLiteral(
                      "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC) VALUES (:k, :z, :p, "
                      ":i, 0)"),
                  {++klucz, zaklad, produkt, ilosc});
    }

    void Receptariusz(int produkt, double minimum, double partia) {
        Db().Exec(QStringLiteral(
                      "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (:z, :p, :m, "
                      ":b)"),
                  {kOddzial, produkt, minimum, partia});
    }

    KvnField& H(const char* n) { return dm->Zamowienia()->FieldByName(QString::fromLatin1(n)); }
    KvnField& L(const char* n) { return dm->PozycjaZamowienia()->FieldByName(QString::fromLatin1(n)); }
    double Wartosc(int klucz) {
        return Db()
            .Select(QStringLiteral("SELECT WARTOSC FROM Zamowienia WHERE KLUCZ = :k"), {klucz})
            .toDouble();
    }

    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    std::unique_ptr<TobjMagazynu> magazyn;
    std::unique_ptr<TdmZamowienia> dm;
};

TEST_F(ZamowieniaTest, OrdersAreNumberedByStoreAndYearAndCheckedForAddresseeAndYear) {
    EXPECT_EQ(dm->FApteka, kApteka);
    // Another store's and another year's numbers do not count.
    Db().Exec(QStringLiteral(
        "INSERT INTO Zamowienia (KLUCZ, ZAKLAD, ROK, NR_DOKUM) VALUES (9050, 9002, 2026, '9')"));
    Db().Exec(QStringLiteral(
        "INSERT INTO Zamowienia (KLUCZ, ZAKLAD, ROK, NR_DOKUM) VALUES (9051, 9000, 2025, '7')"));
    const int pierwsze = Zamowienie();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT NR_DOKUM FROM Zamowienia WHERE KLUCZ = :k"), {pierwsze})
                  .toString(),
              QStringLiteral("1").rightJustified(15, u' '));
    EXPECT_EQ(H("OpisDokum").AsString(), u"1/ODD/2026");
    EXPECT_EQ(H("ZAKLAD_WYK").AsInteger(), kApteka);
    EXPECT_EQ(H("OpisStanu").AsString(), u"Do realizacji");
    Zamowienie();
    EXPECT_EQ(H("NR_DOKUM").AsString().trimmed(), u"2");

    dm->ZamowieniaAppend(0);
    H("DATA_WYST").SetAsDateTime(QDateTime(QDate(2025, 12, 30), QTime(0, 0)));
    EXPECT_EQ(Blad([&] { dm->ZamowieniaZapisz(); }), "Data zamówienia niezgodna z rokiem");
    dm->ZamowieniaAnuluj();
    // A past year's order is dated its last day.
    dm->FRok = 2025;
    dm->ZamowieniaAppend(0);
    EXPECT_EQ(H("DATA_WYST").AsDateTime().date(), QDate(2025, 12, 31));
    EXPECT_EQ(H("NR_DOKUM").AsString(), u"8");
    dm->ZamowieniaAnuluj();

    // Two hospital pharmacies: no default executor, and no saving without an addressee.
    Db().Exec(QStringLiteral(
        "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (9002, 'Apteka 2', "
        "'T', 'T', 'T')"));
    Nowy();
    EXPECT_EQ(dm->FApteka, 0);
    dm->ZamowieniaAppend(0);
    EXPECT_EQ(Blad([&] { dm->ZamowieniaZapisz(); }), "Brak adresata zamówienia");
    H("FIRMA").SetAsInteger(5);
    EXPECT_EQ(Blad([&] { dm->ZamowieniaZapisz(); }), "");
}

TEST_F(ZamowieniaTest, TheOrdersValueFollowsItsLinesAndALineIsChecked) {
    const int k = Zamowienie();
    dm->DodajProdukt(kProduktA, 9020, QStringLiteral("Apap"), {}, {});
    L("ILOSC").SetAsFloat(4);
    L("WARTOSC").SetAsFloat(10);
    EXPECT_DOUBLE_EQ(L("CENA").AsFloat(), 2.5);
    // 4 units of 20 a package.
    EXPECT_DOUBLE_EQ(L("ILOSCOPAK").AsFloat(), 0.2);
    dm->PozycjaZamowieniaZapisz();
    EXPECT_DOUBLE_EQ(Wartosc(k), 10);
    dm->PozycjaZamowienia()->Edit();
    L("WARTOSC").SetAsFloat(12.5);
    dm->PozycjaZamowieniaZapisz();
    EXPECT_DOUBLE_EQ(Wartosc(k), 12.5);
    EXPECT_EQ(Blad([&] { dm->DodajProdukt(kProduktA, 9020, QStringLiteral("Apap"), {}, {}); }),
              "Wybrany produkt już jest w zamówieniu");
    dm->PozycjaZamowieniaUsun();
    EXPECT_DOUBLE_EQ(Wartosc(k), 0);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k"), {k}),
              0);
    // No package data: the packages give no quantity.
    dm->DodajProdukt(kProduktB, 9021, QStringLiteral("Zyrtec"), {}, {});
    EXPECT_EQ(Blad([&] { dm->PozycjaZamowieniaZapisz(); }), "Brak ilości");
    dm->PozycjaZamowieniaAnuluj();
}

TEST_F(ZamowieniaTest, AnOrderNamedByAStockDocumentIsExecutedAndListedSo) {
    const int wykonane = Zamowienie();
    const int czeka = Zamowienie();
    Db().Exec(QStringLiteral(
                  "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                  "PODTYP_DOKUM, NR_DOKUM, DATA_WYST, ZAMOWIENIE) VALUES (9060, 9001, 2026, 3, '-', 'MM-', "
                  "'PNO', '4', '2026-03-21', :z)"),
              {wykonane});
    dm->ZamowieniaOtworz(wykonane);
    EXPECT_TRUE(dm->Zrealizowane());
    EXPECT_EQ(H("OpisStanu").AsString(), u"Wykonane");
    EXPECT_EQ(H("Realizacja").AsInteger(), 9060);
    dm->ZamowieniaOtworz(czeka);
    EXPECT_FALSE(dm->Zrealizowane());
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("WykazZamowienRok"))->SetAsString(QStringLiteral("2026"));
    o.FieldByName(QStringLiteral("WykazZamowienZleceniodawca"))->SetAsInteger(kOddzial);
    for (const auto& [stan, oczekiwane] : {std::pair{1, czeka}, {2, wykonane}}) {
        o.FieldByName(QStringLiteral("WykazZamowienWarunki"))->SetAsInteger(stan);
        dm->WykazZamowienOtworz(o);
        ASSERT_EQ(dm->WykazZamowien()->RecordCount(), 1) << stan;
        EXPECT_EQ(dm->WykazZamowien()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), oczekiwane);
    }
}

TEST_F(ZamowieniaTest, TheAutomaticOrderCoversTheMinimumsInPackagesByTradeName) {
    // Apap: minimum 100, stock 30, 20 a package: 3.5 packages needed, 4 ordered above a batch of 2.
    // Biseptol: minimum 50, stock 10, 10 a package: 4 needed, its batch of 5 ordered.
    Receptariusz(kProduktA, 100, 2);
    Stan(kProduktA, 30);
    Receptariusz(kProduktC, 50, 5);
    Stan(kProduktC, 10);
    Stan(kProduktC, 0, kApteka);
    const int k = Zamowienie();
    EXPECT_EQ(dm->ZamowienieAutomatyczne(), 2);
    dm->ZamowieniaOtworz(k);
    QStringList linie;
    for (dm->PozycjaZamowienia()->First(); !dm->PozycjaZamowienia()->Eof(); dm->PozycjaZamowienia()->Next())
        linie << QStringLiteral("%1:%2:%3:%4")
                     .arg(L("POZYCJA").AsInteger())
                     .arg(L("NAZWA").AsString().trimmed())
                     .arg(L("ILOSCOPAK").AsFloat())
                     .arg(L("ILOSC").AsFloat());
    linie.sort();
    EXPECT_EQ(linie.join(u' ').toStdString(), "1:Apap:4:80 2:Biseptol:5:50");

    // Stock equal to the minimum: nothing to order.
    Db().Exec(QStringLiteral("DELETE FROM Zaklady_produktow"));
    Receptariusz(kProduktA, 30, 2);
    Zamowienie();
    EXPECT_EQ(Blad([&] { dm->ZamowienieAutomatyczne(); }), "Brak danych");

    // A product without package data stops the whole fill.
    Db().Exec(QStringLiteral("DELETE FROM Zaklady_produktow"));
    Receptariusz(kProduktA, 100, 2);
    Receptariusz(kProduktB, 10, 0);
    const int trzecie = Zamowienie();
    EXPECT_EQ(Blad([&] { dm->ZamowienieAutomatyczne(); }), "Brak ilości");
    EXPECT_EQ(
        Db().Count(QStringLiteral("SELECT COUNT(*) FROM PozycjaZamowienia WHERE ZAMOWIENIE = :k"), {trzecie}),
        0);
    EXPECT_DOUBLE_EQ(Wartosc(trzecie), 0);
}

// The automatic order prices its lines as a line picked by hand is priced: the store's records it
// may draw on (no patient's, not expired at the order's day, with stock before that day), else the
// hospital pharmacy's.
TEST_F(ZamowieniaTest, TheAutomaticOrderPricesItsLinesAsAPickedLine) {
    for (const char* t : {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
                          "DELETE FROM PozycjaObrotu"})
        Db().Exec(QString::fromLatin1(t));
    const struct {
        int klucz;
        int zaklad;
        int produkt;
        int material;
        const char* dodatkowo;
        QDate dzien;
        double ilosc;
        double wartosc;
    } przyjecia[] = {
        // Apap: 10 units for 20.00 and 10 for 36.00 count: 2.80 a unit.
        {9201, kOddzial, kProduktA, 9020, "", {2026, 3, 2}, 10, 20},
        {9201, kOddzial, kProduktA, 9020, "", {2026, 3, 9}, 10, 36},
        // A patient's, an expired and the order day's own receipt do not.
        {9202, kOddzial, kProduktA, 9020, "PACJENT = 5", {2026, 3, 2}, 5, 100},
        {9203, kOddzial, kProduktA, 9020, "DATA_WAZNOSCI = '2026-03-19'", {2026, 3, 2}, 5, 50},
        {9204, kOddzial, kProduktA, 9020, "", {2026, 3, 20}, 3, 30},
        // Biseptol only in the hospital pharmacy: 2.50 a unit.
        {9205, kApteka, kProduktC, 9022, "", {2026, 3, 2}, 4, 10},
    };
    for (const auto& p : przyjecia) {
        if (Db().Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE KLUCZ = :k"), {p.klucz}) == 0) {
            Db().Exec(
                QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, "
                               "CENA) VALUES (:k, :z, :p, :m, 0, 0, 0)"),
                {p.klucz, p.zaklad, p.produkt, p.material});
            if (*p.dodatkowo)
                Db().Exec(QStringLiteral("UPDATE WMagazynie SET %1 WHERE KLUCZ = :k")
                              .arg(QLatin1String(p.dodatkowo)),
                          {p.klucz});
        }
        TdmDokumentyMagazynowe d;
        d.Magazyn = p.zaklad;
        d.Rok = 2026;
        d.Miesiac = 3;
        d.Przych_rozch = QStringLiteral("+");
        d.Typ_dokum = QStringLiteral("PZ");
        d.PodTyp_dokum = QStringLiteral("XXX");
        d.TypMaterialu = QStringLiteral("L");
        TLiniaObrotu l;
        l.Obrot = d.ObrotyMagazynuAppend(p.dzien.startOfDay());
        l.Przych_rozch = QStringLiteral("+");
        l.WMagazynie = p.klucz;
        l.Material = p.material;
        l.Ilosc = p.ilosc;
        l.Wartosc = KvnCurrency::FromDouble(p.wartosc);
        d.PozycjaObrotuZapisz(l);
    }
    Receptariusz(kProduktA, 100, 2);
    Receptariusz(kProduktC, 50, 5);

    const std::map<int, double> ceny{{kProduktA, 2.8}, {kProduktC, 2.5}};
    Zamowienie();
    for (const auto& [produkt, cena] : ceny) {
        dm->DodajProdukt(produkt, produkt == kProduktA ? 9020 : 9022, QStringLiteral("Lek"), {}, {});
        EXPECT_DOUBLE_EQ(L("CENA").AsFloat(), cena) << "picked " << produkt;
        dm->PozycjaZamowieniaAnuluj();
    }
    const int k = Zamowienie();
    EXPECT_EQ(dm->ZamowienieAutomatyczne(), 2);
    dm->ZamowieniaOtworz(k);
    for (dm->PozycjaZamowienia()->First(); !dm->PozycjaZamowienia()->Eof(); dm->PozycjaZamowienia()->Next())
        EXPECT_DOUBLE_EQ(L("CENA").AsFloat(), ceny.at(L("PRODUKT").AsInteger())) << L("PRODUKT").AsInteger();
}

} // namespace
