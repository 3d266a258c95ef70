#include "framework/dataset/KvnClientDataSet.h"
#include "pharmacy/dmDokumentyMagazynowe.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

constexpr int kMagazyn = 7750;
constexpr int kProdukt = 7751;
constexpr int kMaterial = 7752;
constexpr int kStan = 7753;
constexpr int kPacjent = 7754;
constexpr int kFirma = 7755;

// A store's documents as its windows edit them through the module's datasets: a drug of 10 units
// a package, 5 units of measure a unit and a dose of 2 a unit, on one stock record.
class PozycjeDokumentuTest : public SysdbaSessionTest {
protected:
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t :
             {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM ObrotyMiesieczne",
              "DELETE FROM PozycjaObrotu", "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie",
              "DELETE FROM NUMERY_SERII", "DELETE FROM Zasoby", "DELETE FROM Produkty WHERE KLUCZ = 7751",
              "DELETE FROM Zaklady WHERE KLUCZ = 7750"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Apteczka', 'O')"),
                  {kMagazyn});
        Db().Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, "
                                 "ILOSC_J_MIARY, DAWKA) VALUES (:k, :m, 'Ketonal', 10, 5, 2)"),
                  {kProdukt, kMaterial});
        Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, "
                                 "CENA) VALUES (:k, :z, :p, :m, 0, 0, 0)"),
                  {kStan, kMagazyn, kProdukt, kMaterial});
        dm = std::make_unique<TdmDokumentyMagazynowe>();
        Dokument(QStringLiteral("+"), QStringLiteral("PZ"));
    }

    void TearDown() override {
        dm.reset();
        SysdbaSessionTest::TearDown();
    }

    void Dokument(const QString& kierunek, const QString& typ) {
        dm->Magazyn = kMagazyn;
        dm->Rok = 2026;
        dm->Miesiac = 3;
        dm->Przych_rozch = kierunek;
        dm->Typ_dokum = typ;
        dm->PodTyp_dokum = QStringLiteral("XXX");
        dm->TypMaterialu = QStringLiteral("L");
    }

    // A new header, open with its lines.
    int Naglowek(const QDateTime& data = QDateTime(QDate(2026, 3, 10), QTime(9, 0))) {
        const int klucz = dm->ObrotyMagazynuAppend(data);
        dm->ObrotyMagazynuPobierz(klucz, true);
        return klucz;
    }

    KvnField& P(const char* name) { return dm->PozycjaObrotu()->FieldByName(QString::fromLatin1(name)); }
    KvnField& H(const char* name) { return dm->ObrotyMagazynu()->FieldByName(QString::fromLatin1(name)); }
    double Stan(const char* kolumna) {
        return Db()
            .Select(QStringLiteral("SELECT ") + QString::fromLatin1(kolumna) +
                        QStringLiteral(" FROM WMagazynie WHERE KLUCZ = :k"),
                    {kStan})
            .toDouble();
    }

    std::unique_ptr<TdmDokumentyMagazynowe> dm;
};

TEST_F(PozycjeDokumentuTest, EditedFieldsKeepQuantityPackagesPriceValueDoseAndConsumptionInStep) {
    Naglowek();
    dm->PozycjaObrotuAppend(0, true);
    P("WMAGAZYNIE").SetAsInteger(kStan);
    EXPECT_EQ(P("MATERIAL").AsInteger(), kMaterial);
    const auto stan = [&](std::initializer_list<const char*> pola) {
        QStringList w;
        for (const char* pole : pola)
            w << QString::number(P(pole).AsFloat(), 'g', 8);
        return w.join(u' ').toStdString();
    };
    // A receipt: quantity to packages and value, price to value and package price, packages to
    // quantity, value to price, package price to price.
    P("ILOSC").SetAsFloat(20);
    EXPECT_EQ(stan({"ILOSC", "ILOSCOPAK", "WARTOSC"}), "20 2 0");
    P("CENA").SetAsFloat(2.5);
    EXPECT_EQ(stan({"CENA", "CENAOPAK", "WARTOSC"}), "2.5 25 50");
    P("ILOSCOPAK").SetAsFloat(3);
    EXPECT_EQ(stan({"ILOSC", "WARTOSC"}), "30 75");
    P("WARTOSC").SetAsFloat(100);
    EXPECT_EQ(stan({"CENA", "WARTOSC"}), "3.3333333 100");
    P("CENAOPAK").SetAsFloat(40);
    EXPECT_EQ(stan({"CENA", "WARTOSC"}), "4 120");
    // Saved: the stock record takes the receipt at the value as edited.
    dm->PozycjaObrotuZapisz(true);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 30);
    EXPECT_DOUBLE_EQ(Stan("WARTOSC"), 120);
    EXPECT_EQ(P("POZYCJA").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(H("PRZYCHOD").AsFloat(), 120);

    // An issue: quantity to consumption, dose to doses, consumption and quantity, doses to dose.
    Dokument(QStringLiteral("-"), QStringLiteral("RW"));
    Naglowek();
    dm->PozycjaObrotuAppend(0, false);
    P("WMAGAZYNIE").SetAsInteger(kStan);
    P("ILOSC").SetAsFloat(2);
    EXPECT_EQ(stan({"ILOSC", "ZUZYCIE", "ILOSCOPAK"}), "2 10 0.2");
    P("DAWKA").SetAsFloat(4);
    EXPECT_EQ(stan({"ILOSC_DAWEK", "ZUZYCIE", "ILOSC"}), "2 4 0.8");
    P("ILOSC_DAWEK").SetAsFloat(3);
    EXPECT_EQ(stan({"DAWKA", "ZUZYCIE", "ILOSC"}), "6 6 1.2");
    dm->PozycjaObrotuZapisz(true);
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 28.8);
    EXPECT_DOUBLE_EQ(P("WARTOSC").AsFloat(), 4.8);

    // A revaluation is worth its quantity at the new price less the old.
    Dokument(QStringLiteral("/"), QStringLiteral("PRZ"));
    Naglowek();
    dm->PozycjaObrotuAppend(0, false);
    P("WMAGAZYNIE").SetAsInteger(kStan);
    P("STARACENA").SetAsFloat(4);
    P("ILOSC").SetAsFloat(10);
    P("CENA").SetAsFloat(4.5);
    EXPECT_EQ(stan({"WARTOSC"}), "5");
    P("WARTOSC").SetAsFloat(-5);
    EXPECT_EQ(stan({"CENA"}), "3.5");
}

TEST_F(PozycjeDokumentuTest, NewLinesAreNumberedAfterTheStoredAndACompoundingProductLineKeepsZero) {
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Nowak', 'Anna')"),
              {kPacjent});
    const int obrot = Naglowek();
    for (double ilosc : {10.0, 5.0}) {
        TLiniaObrotu l;
        l.Obrot = obrot;
        l.Przych_rozch = QStringLiteral("+");
        l.WMagazynie = kStan;
        l.Ilosc = ilosc;
        l.Wartosc = KvnCurrency::FromDouble(ilosc * 2);
        dm->PozycjaObrotuZapisz(l);
    }
    dm->ObrotyMagazynuPobierz(obrot, true);
    dm->PozycjaObrotuAppend(0, false);
    EXPECT_EQ(P("POZYCJA").AsInteger(), 3);
    EXPECT_EQ(P("PRZYCH_ROZCH").AsString(), "+");
    EXPECT_EQ(P("PODTYP_DOKUM").AsString().trimmed(), "XXX");
    dm->PozycjaObrotuAnuluj();

    // A compounding document: the ingredients are issues, the product line a receipt numbered 0.
    Dokument(QStringLiteral("*"), QStringLiteral("SL"));
    const int sporzadzenie = Naglowek();
    Db().Exec(QStringLiteral("UPDATE ObrotyMagazynu SET PACJENT = :p WHERE KLUCZ = :k"),
              {kPacjent, sporzadzenie});
    dm->ObrotyMagazynuPobierz(sporzadzenie, true);
    dm->PozycjaObrotuAppend(0, false);
    EXPECT_EQ(P("PRZYCH_ROZCH").AsString(), "-");
    EXPECT_EQ(P("PACJENT").AsInteger(), kPacjent);
    P("WMAGAZYNIE").SetAsInteger(kStan);
    P("ILOSC").SetAsFloat(3);
    dm->PozycjaObrotuZapisz(true);
    dm->PozycjaObrotuAppend(-1, false);
    EXPECT_EQ(P("PRZYCH_ROZCH").AsString(), "+");
    EXPECT_EQ(P("POZYCJA").AsInteger(), 0);
    P("WMAGAZYNIE").SetAsInteger(kStan);
    P("ILOSC").SetAsFloat(1);
    P("WARTOSC").SetAsFloat(6);
    dm->PozycjaObrotuZapisz(true);
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT LIST(POZYCJA || PRZYCH_ROZCH, ',') FROM (SELECT POZYCJA, "
                                         "PRZYCH_ROZCH FROM PozycjaObrotu WHERE OBROTYMAGAZYNU = :o ORDER BY "
                                         "POZYCJA)"),
                          {sporzadzenie})
                  .toString(),
              "0+,1-");
    EXPECT_DOUBLE_EQ(Stan("ILOSC"), 13);
}

TEST_F(PozycjeDokumentuTest, AnEditedHeaderIsCheckedAndKeepsTheTotalsItsLinesWrote) {
    const int pierwszy = Naglowek();
    const int drugi = Naglowek();
    EXPECT_EQ(H("NR_DOKUM").AsString(), QStringLiteral("              2"));
    // A line saved after the window opened the header: its totals are the database's.
    TLiniaObrotu l;
    l.Obrot = drugi;
    l.Przych_rozch = QStringLiteral("+");
    l.WMagazynie = kStan;
    l.Ilosc = 4;
    l.Wartosc = KvnCurrency::FromInteger(10);
    dm->PozycjaObrotuZapisz(l);
    Db().Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA) VALUES (:k, 'Hurtownia')"), {kFirma});
    const struct {
        const char* numer;
        QDateTime data;
        const char* blad;
    } przypadki[] = {
        {"1", QDateTime(QDate(2026, 3, 12), QTime(8, 0)), "Istnieje już podany numer dokumentu"},
        {"7", QDateTime(QDate(2026, 4, 1), QTime(8, 0)), "Data dokumentu niezgodna z okresem ewidencyjnym"},
        {"  ", QDateTime(QDate(2026, 3, 12), QTime(8, 0)), "Brak numeru dokumentu"},
        {"7", QDateTime(QDate(2026, 3, 12), QTime(8, 0)), ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.numer);
        dm->ObrotyMagazynuPobierz(drugi, false);
        dm->ObrotyMagazynu()->Edit();
        H("NR_DOKUM").SetAsString(QString::fromLatin1(p.numer));
        H("DATA_WYST").SetAsDateTime(p.data);
        H("FIRMA").SetAsInteger(kFirma);
        H("PRZYCHOD").SetAsFloat(0);
        if (*p.blad) {
            try {
                dm->ObrotyMagazynuZapisz();
                ADD_FAILURE() << "saved";
            } catch (const EKvnError& e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(p.blad));
            }
            dm->ObrotyMagazynuAnuluj();
            continue;
        }
        dm->ObrotyMagazynuZapisz();
    }
    EXPECT_EQ(Db().Select(QStringLiteral(
                              "SELECT NR_DOKUM || '|' || FIRMA || '|' || CAST(PRZYCHOD AS NUMERIC(18,2)) "
                              "FROM ObrotyMagazynu WHERE KLUCZ = :k"),
                          {drugi})
                  .toString(),
              QStringLiteral("              7|7755|10.00"));
    EXPECT_NE(pierwszy, drugi);
    // The next header of the period defaults to the saved one's date.
    EXPECT_EQ(dm->Data_wyst().date(), QDate(2026, 3, 12));
}

TEST_F(PozycjeDokumentuTest, ANewHeadersDateIsTodayWithinItsPeriod) {
    KvnClockScope zegar(QDateTime(QDate(2026, 3, 18), QTime(11, 0)));
    const struct {
        int rok, miesiac;
        QDate data;
    } przypadki[] = {
        {2026, 3, QDate(2026, 3, 18)},
        {2026, 2, QDate(2026, 2, 28)},
        {2026, 4, QDate(2026, 4, 1)},
    };
    for (const auto& p : przypadki) {
        dm->Rok = p.rok;
        dm->Miesiac = p.miesiac;
        const int klucz = dm->ObrotyMagazynuAppend();
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT CAST(DATA_WYST AS DATE) FROM ObrotyMagazynu WHERE KLUCZ = :k"),
                        {klucz})
                .toDate(),
            p.data);
        EXPECT_EQ(dm->Data_plat().date(), p.data);
    }
}

} // namespace
