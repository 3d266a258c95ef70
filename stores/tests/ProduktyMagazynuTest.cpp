#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

constexpr int kOddzial = 7701;

double Liczba(KvnDataSet& d, const char* name) {
    return d.FieldByName(QString::fromLatin1(name)).AsFloat();
}

// An index entry with three products: two sharing a bar code under different NFZ codes, one without
// an NFZ code, and their stock and formulary rows in one unit.
class ProduktyMagazynuTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, GRUPA, SYMBOL, NAZWA, JM) VALUES "
                                      "(7700, 'M', 'OP', 'GAZA-1', 'Gaza jałowa', 'szt')"));
        // key, name, bar code, NFZ code, package
        const char* produkty[] = {
            "7710, 'Gaza 1/2', '5900000000017', NULL, 10",
            "7711, 'Cisplatyna A', '5900000000024', '5', 1",
            "7712, 'Cisplatyna B', '5900000000024', '6', 1",
        };
        for (const char* p : produkty)
            database->Exec(
                QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, KOD_KRESKOWY, KOD_NFZ, "
                               "ILOSC_W_OPAK, MATERIAL) VALUES (%1, 7700)")
                    .arg(QString::fromLatin1(p)));
        database->Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                      "DATA_WAZNOSCI) VALUES (7720, 7701, 7710, 7700, 25, NULL)"));
        database->Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, "
                                      "DATA_WAZNOSCI) VALUES (7721, 7701, 7710, 7700, 5, '2026-01-01')"));
        database->Exec(QStringLiteral(
            "INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT, MINIMUM, PARTIA) VALUES (7701, 7710, 30, 50)"));
        database->Exec(QStringLiteral("INSERT INTO Bazyl_kody (TYP, BAZYL, BLOZ7, DAWKA, OPAKOWANIE) VALUES "
                                      "('KSBLOZ', '7730', '1234567', "
                                      "'500 mg', '20 tabl.')"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        clock = std::make_unique<KvnClockScope>(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    void TearDown() override {
        clock.reset();
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<KvnClockScope> clock;
};

// The entry's test looks at the symbol of a material before anything else, then at the group, name
// and unit, then at a second material of the same kind and symbol; a drug needs no symbol.
TEST_F(ProduktyMagazynuTest, AnIndexEntryIsCheckedSymbolFirst) {
    const struct {
        const char* typ;
        const char* symbol;
        const char* grupa;
        const char* nazwa;
        const char* blad;
    } przypadki[] = {
        {"M", "", "", "", "Brak symbolu materiału"},
        {"L", "", "", "Apap", "Brak rodzaju, jednostki miary lub nazwy"},
        {"M", "GAZA-1", "OP", "Gaza", "Istnieje indeks o podanym symbolu i rodzaju"},
        {"M", "GAZA-1", "OX", "Gaza", ""},
        {"L", "", "T", "Apap", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        TdmProduktyMagazynu dm;
        dm.SetTypMaterialu(QString::fromLatin1(p.typ));
        dm.IndeksAppend(0);
        KvnDataSet& d = *dm.Indeks();
        d.FieldByName(QStringLiteral("SYMBOL")).SetAsString(QString::fromLatin1(p.symbol));
        d.FieldByName(QStringLiteral("GRUPA")).SetAsString(QString::fromLatin1(p.grupa));
        d.FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromUtf8(p.nazwa));
        if (*p.grupa)
            d.FieldByName(QStringLiteral("JM")).SetAsString(QStringLiteral("szt"));
        EXPECT_EQ(Blad([&dm] { dm.TestProduktuIndeksu(); }), QString::fromUtf8(p.blad));
        EXPECT_EQ(Blad([&dm] { dm.IndeksZapisz(); }), QString::fromUtf8(p.blad));
        if (!*p.blad) {
            // The international name takes the name typed.
            EXPECT_EQ(d.FieldByName(QStringLiteral("NAZWA_MNAR")).AsString().trimmed(),
                      QString::fromUtf8(p.nazwa));
            dm.IndeksUsun();
        }
    }
}

// A bar code is shared only between products of different NFZ codes above 0; the code is stored
// trimmed and the net mass is never left empty.
TEST_F(ProduktyMagazynuTest, ABarCodeIsSharedOnlyByDifferentNfzCodes) {
    const struct {
        const char* kod;
        int nfz;
        bool zapisany;
    } przypadki[] = {
        {" 5900000000024 ", 7, true}, // both others have other NFZ codes
        {"5900000000024", 5, false},  // the same NFZ code as one of them
        {"5900000000024", 0, false},  // no NFZ code conflicts with any
        {"5900000000017", 7, false},  // the other product has no NFZ code
        {"5900000000031", 0, true},   // nobody's code
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.kod);
        TdmProduktyMagazynu dm;
        dm.ProduktyAppend(0);
        KvnDataSet& d = *dm.Produkty();
        d.FieldByName(QStringLiteral("MATERIAL")).SetAsInteger(7700);
        d.FieldByName(QStringLiteral("NAZWA_HANDLOWA")).SetAsString(QStringLiteral("Nowy"));
        d.FieldByName(QStringLiteral("JM_EWID")).SetAsString(QStringLiteral("szt"));
        d.FieldByName(QStringLiteral("JM_OPAK")).SetAsString(QStringLiteral("Opk"));
        d.FieldByName(QStringLiteral("ILOSC_W_OPAK")).SetAsFloat(1);
        d.FieldByName(QStringLiteral("KOD_KRESKOWY")).SetAsString(QString::fromLatin1(p.kod));
        if (p.nfz > 0)
            d.FieldByName(QStringLiteral("KOD_NFZ")).SetAsInteger(p.nfz);
        const int klucz = d.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
        EXPECT_EQ(Blad([&dm] { dm.ProduktyZapisz(); }),
                  p.zapisany ? QString()
                             : QStringLiteral("Podany kod kreskowy / EAN występuje już dla innego produktu"));
        if (!p.zapisany)
            continue;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT KOD_KRESKOWY || '/' || CAST(MASA_NETTO AS INTEGER) FROM "
                                             "Produkty WHERE KLUCZ = :k"),
                              {klucz})
                      .toString(),
                  QString::fromLatin1(p.kod).trimmed() + QStringLiteral("/0"));
        dm.ProduktyUsun();
    }
}

// The dose, the doses per unit and the base units per unit follow one another as typed.
TEST_F(ProduktyMagazynuTest, DosesFollowOneAnother) {
    TdmProduktyMagazynu dm;
    dm.SetTypMaterialu(QStringLiteral("L"));
    dm.ProduktyAppend(0);
    KvnDataSet& d = *dm.Produkty();
    const auto ustaw = [&d](const char* name, double v) {
        d.FieldByName(QString::fromLatin1(name)).SetAsFloat(v);
    };
    ustaw("ILOSC_DAWEK", 3);
    ustaw("DAWKA", 0.25);
    EXPECT_DOUBLE_EQ(Liczba(d, "ILOSC_J_MIARY"), 0.75);
    ustaw("ILOSC_J_MIARY", 2);
    EXPECT_DOUBLE_EQ(Liczba(d, "ILOSC_DAWEK"), 8);
    ustaw("DAWKA", 0);
    EXPECT_DOUBLE_EQ(Liczba(d, "ILOSC_DAWEK"), 0);
    EXPECT_DOUBLE_EQ(Liczba(d, "ILOSC_J_MIARY"), 2);
    ustaw("DAWKA", 0.3);
    EXPECT_DOUBLE_EQ(Liczba(d, "ILOSC_DAWEK"), 6.67);
    d.FieldByName(QStringLiteral("JM_EWID")).SetAsString(QStringLiteral("amp"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("JM_STAT")).AsString().trimmed(), QStringLiteral("amp"));
    // A drug without a dose is refused.
    d.FieldByName(QStringLiteral("NAZWA_HANDLOWA")).SetAsString(QStringLiteral("Nowy"));
    d.FieldByName(QStringLiteral("JM_OPAK")).SetAsString(QStringLiteral("Opk"));
    ustaw("ILOSC_W_OPAK", 10);
    ustaw("DAWKA", 0);
    EXPECT_EQ(Blad([&dm] { dm.TestProduktuIndeksu(); }), QStringLiteral("Brak opisu dawki"));
}

// A code of a type is used once; a new one without supplier keeps 0, and a drug-base code is
// described by the drug base's dose and package.
TEST_F(ProduktyMagazynuTest, AProductCodeIsUsedOnceAndDescribedFromTheDrugBase) {
    TdmProduktyMagazynu dm;
    dm.KodProduktuUtworz(QStringLiteral("KSBLOZ"), QStringLiteral("7730"), QStringLiteral("1234567"), 7710,
                         0);
    dm.KodProduktuZapisz();
    KvnDataSet& d = *dm.KodyProduktow();
    EXPECT_EQ(d.FieldByName(QStringLiteral("Opis")).AsString(),
              QStringLiteral("Dawka 500 mg, Opak. 20 tabl."));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT DOSTAWCA FROM Kody_produktow WHERE KOD = '7730'")).toInt(),
              0);
    EXPECT_EQ(Blad([&dm] {
                  dm.KodProduktuUtworz(QStringLiteral("KSBLOZ"), QStringLiteral("7730"), QString(), 7711, 0);
              }),
              QStringLiteral("Pobrany kod jest już wykorzystany dla innego produktu"));
}

// The lists: by bar code with and without the leading 0, the filtered list closed without a
// filter, a unit's current stock (expired batches left out) and formulary minimum.
TEST_F(ProduktyMagazynuTest, TheProductListsFindByCodeAndCarryTheUnitsStock) {
    TdmProduktyMagazynu dm;
    dm.WykazProduktowOtworz(QStringLiteral("05900000000017"));
    EXPECT_EQ(Klucze(*dm.WykazProduktow()), QStringLiteral("7710"));
    dm.WykazProduktowOtworz(QStringLiteral("5900000000024"));
    EXPECT_EQ(Klucze(*dm.WykazProduktow()), QStringLiteral("7711,7712"));

    TKvnOpenDataObject pusty;
    dm.WykazProduktowOtworz(pusty);
    EXPECT_EQ(Klucze(*dm.WykazProduktow()), QStringLiteral("(zamknięty)"));

    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("zaklad"))->SetAsInteger(kOddzial);
    o.FieldByName(QStringLiteral("WReceptariuszu"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("order"))->SetAsString(QStringLiteral("PR.Nazwa_handlowa DESC"));
    dm.WykazProduktowOtworz(o);
    KvnDataSet& w = *dm.WykazProduktow();
    ASSERT_EQ(Klucze(w), QStringLiteral("7710"));
    w.First();
    EXPECT_DOUBLE_EQ(Liczba(w, "StanBiezacyZakladu"), 25);
    EXPECT_DOUBLE_EQ(Liczba(w, "StanBiezacyZakladuOpk"), 2.5);
    EXPECT_DOUBLE_EQ(Liczba(w, "Minimum"), 30);
    EXPECT_DOUBLE_EQ(Liczba(w, "MinimumOpak"), 3);
    EXPECT_DOUBLE_EQ(Liczba(w, "Partia"), 50);
}

// The caller's order is taken only as the list's columns with a direction, and the caller's
// condition runs where it can write nothing.
// A product's chemotherapy tariffs come by catalogue code, then by start, and only its own.
TEST_F(ProduktyMagazynuTest, TheProductsTariffsComeByCatalogueCodeAndStart) {
    // key, product, catalogue code, start
    const char* taryfy[] = {"7740, 7711, '5.08.09', '2026-02-01'", "7741, 7711, '5.08.09', '2026-01-01'",
                            "7742, 7711, '5.08.01', '2026-03-01'", "7743, 7712, '5.08.01', '2026-01-01'"};
    for (const char* t : taryfy)
        Db().Exec(
            QStringLiteral("INSERT INTO Taryfy_produktow (KLUCZ, PRODUKT, KOD_KATALOGU, DATA_OD) VALUES (%1)")
                .arg(QString::fromLatin1(t)));
    TdmProduktyMagazynu dm;
    QStringList klucze;
    for (const int produkt : {7711, 7710}) {
        dm.TaryfyProduktuOtworz(produkt);
        QStringList k;
        for (KvnDataSet& t = *dm.TaryfyProduktow(); !t.Eof(); t.Next())
            k << t.FieldByName(QStringLiteral("KLUCZ")).AsString();
        klucze << k.join(u',');
    }
    EXPECT_EQ(klucze, (QStringList{QStringLiteral("7742,7741,7740"), QString()}));
    Db().Exec("DELETE FROM Taryfy_produktow WHERE KLUCZ BETWEEN 7740 AND 7743");
}

TEST_F(ProduktyMagazynuTest, TheCallersOrderAndConditionCannotChangeTheDatabase) {
    TdmProduktyMagazynu dm;
    for (const char* order : {"1; DELETE FROM Produkty", "PR.KLUCZ; DELETE", "PR.HASLO", "PR.KLUCZ DOWN"}) {
        SCOPED_TRACE(order);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("Nazwa_produktu"))->SetAsString(QStringLiteral("cis"));
        o.FieldByName(QStringLiteral("order"))->SetAsString(QString::fromLatin1(order));
        EXPECT_TRUE(
            Blad([&] { dm.WykazProduktowOtworz(o); }).startsWith(QStringLiteral("Niepoprawny porządek")));
    }
    TKvnOpenDataObject sql;
    sql.FieldByName(QStringLiteral("Sql"))->SetAsString(QStringLiteral("PR.KOD_NFZ = ?"));
    sql.FieldByName(QStringLiteral("SqlParams"))->SetAsString(QStringLiteral("6"));
    dm.WykazProduktowOtworz(sql);
    EXPECT_EQ(Klucze(*dm.WykazProduktow()), QStringLiteral("7712"));

    Db().Exec(QStringLiteral("CREATE OR ALTER PROCEDURE KASUJ_PRODUKTY RETURNS (N INTEGER) AS BEGIN "
                             "DELETE FROM Produkty; N = 1; SUSPEND; END"));
    TKvnOpenDataObject zapis;
    zapis.FieldByName(QStringLiteral("Sql"))
        ->SetAsString(QStringLiteral("EXISTS(SELECT N FROM KASUJ_PRODUKTY)"));
    EXPECT_ANY_THROW(dm.WykazProduktowOtworz(zapis));
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM Produkty WHERE KLUCZ BETWEEN 7710 AND 7712"))
                  .toInt(),
              3);
}

} // namespace
