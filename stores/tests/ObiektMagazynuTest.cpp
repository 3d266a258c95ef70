#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

// Units of every group, a drug in two units' formularies, a material in another unit's formulary,
// and a stock record of a product without a bar code.
class ObiektMagazynuTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        int klucz = 7800;
        for (const char* grupa : {"R", "I", "O", "B", "P", "D", "Z", "T", "G", "X"})
            database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, :n, :g)"),
                           {klucz++, QString::fromLatin1(grupa), QString::fromLatin1(grupa)});
        database->Exec(QStringLiteral(
            "INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, TYPODDZIALU) VALUES (7810, 'GK', 'G', 'K')"));
        database->Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, NAZWA) VALUES (7820, 'L', 'Apap')"));
        database->Exec(
            QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, NAZWA) VALUES (7821, 'L', 'Paracetamol')"));
        database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY) "
                                      "VALUES (7830, 7820, 'Apap', NULL)"));
        // What a product card needs to be saved.
        database->Exec(
            QStringLiteral("UPDATE Produkty SET JM_EWID = 'tab', JM_OPAK = 'Opk', ILOSC_W_OPAK = 10, "
                           "DAWKA = 1, ILOSC_DAWEK = 1, ILOSC_J_MIARY = 1 WHERE KLUCZ = 7830"));
        database->Exec(
            QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, KOD_KRESKOWY) VALUES "
                           "(7831, 7820, 'Apap forte', '5900000000048')"));
        database->Exec(QStringLiteral(
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (7832, 7820, 'Gaza')"));
        database->Exec(QStringLiteral("INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT) VALUES (7802, 7832)"));
        database->Exec(QStringLiteral("INSERT INTO Zaklady_produktow (ZAKLAD, PRODUKT) VALUES (7801, 7832)"));
        database->Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, KOD_KRESKOWY) "
                           "VALUES (7840, 7802, 7830, 7820, 1, '5900000000055')"));
        database->Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, KOD_KRESKOWY) "
                           "VALUES (7841, 7802, 7831, 7820, 1, '5900000000062')"));
        database->Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, KOD_KRESKOWY) "
                           "VALUES (7842, 7802, 7830, 7820, 1, '5900000000048')"));
    }
};

// The store's material type follows its unit's group.
TEST_F(ObiektMagazynuTest, TheMaterialTypeFollowsTheUnitsGroup) {
    const struct {
        int zaklad;
        const char* typ;
    } przypadki[] = {{7800, "L"}, {7801, "L"}, {7802, "L"}, {7803, "L"}, {7804, "L"}, {7805, "L"},
                     {7806, "L"}, {7807, "L"}, {7808, "M"}, {7809, "M"}, {7810, "K"}, {0, "M"}};
    TobjMagazynu obj;
    obj.UstawDaneMagazynu(7810, 2026, 1);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.zaklad);
        obj.UstawDaneMagazynu(p.zaklad, 2026, 3);
        EXPECT_EQ(obj.TypMaterialu(), QString::fromLatin1(p.typ));
        EXPECT_EQ(obj.dmProduktyMagazynu()->TypMaterialu(), QString::fromLatin1(p.typ));
        EXPECT_EQ(obj.dmStanyMagazynowe()->Magazyn(), p.zaklad);
        EXPECT_EQ(obj.Rok() * 100 + obj.Miesiac(), 202603);
    }
    obj.SetTypMaterialu(QString());
    EXPECT_EQ(obj.CTypMaterialu(), QChar(u'M'));
}

// Without a financial context's unit the modules work on the program's unit, while the object
// itself names no store.
TEST_F(ObiektMagazynuTest, WithoutAContextsUnitTheProgramsUnitIsTaken) {
    program->SetOrgUnitKey(7802);
    program->OrgUnitGroup = QStringLiteral("O");
    TobjMagazynu obj;
    obj.Utworz(nullptr);
    EXPECT_EQ(obj.TypMaterialu(), QStringLiteral("L"));
    EXPECT_EQ(obj.dmStanyMagazynowe()->Magazyn(), 7802);
    EXPECT_EQ(obj.Magazyn(), 0);
}

// Saving a stock record reconciles the bar codes of the record and its product.
TEST_F(ObiektMagazynuTest, AStockRecordAndItsProductAgreeOnTheBarCode) {
    const struct {
        int stan;
        const char* blad;
        const char* kodProduktu;
    } przypadki[] = {
        {7841, "Niezgodność kodów kreskowych produktu i stanu", "5900000000048"},
        {7842, "Podany kod kreskowy dotyczy innego produktu", ""},
        {7840, "", "5900000000055"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.stan);
        TobjMagazynu obj;
        obj.UstawDaneMagazynu(7802, 2026, 3);
        obj.OtworzStanMagazynu(p.stan);
        EXPECT_EQ(Blad([&obj] { obj.ZapiszStanMagazynu(); }), QString::fromUtf8(p.blad));
        obj.AnulujStanMagazynu();
        const int produkt = p.stan == 7841 ? 7831 : 7830;
        EXPECT_EQ(
            Db().Select(QStringLiteral("SELECT COALESCE(KOD_KRESKOWY, '') FROM Produkty WHERE KLUCZ = :k"),
                        {produkt})
                .toString()
                .trimmed(),
            QString::fromLatin1(p.kodProduktu));
    }
    TobjMagazynu obj;
    obj.OtworzStanMagazynu(0);
    EXPECT_FALSE(obj.dmStanyMagazynowe()->WMagazynie()->Active());
}

// A drug standing in another unit's formulary, or with stock records, is kept; a material in
// other units' formularies is not asked about.
TEST_F(ObiektMagazynuTest, AProductIsDeletedOnlyOutOfOtherFormulariesAndStock) {
    const struct {
        int produkt;
        const char* typ;
        const char* blad;
    } przypadki[] = {
        {7830, "L", "Istnieją stany magazynowe produktu"},
        {7832, "L", "Produkt jest w receptariuszu innych jednostek"},
        {7832, "M", ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.blad);
        TobjMagazynu obj;
        obj.UstawDaneMagazynu(7802, 2026, 3);
        obj.SetTypMaterialu(QString::fromLatin1(p.typ));
        obj.OtworzProduktMagazynu(p.produkt);
        EXPECT_FALSE(obj.ProduktMagazynuEdit());
        obj.dmProduktyMagazynu()->Produkty()->Edit();
        EXPECT_TRUE(obj.ProduktMagazynuEdit());
        obj.AnulujProduktMagazynu();
        EXPECT_EQ(Blad([&obj] { obj.TestUsunieciaProduktuMagazynu(); }), QString::fromUtf8(p.blad));
    }
}

// A new product on a new index entry of the store's type takes the package defaults, and its entry
// the product's unit on save.
TEST_F(ObiektMagazynuTest, ANewProductOnANewEntryIsSavedWithItsUnits) {
    TobjMagazynu obj;
    obj.UstawDaneMagazynu(7802, 2026, 3);
    obj.NowyProduktMagazynu(0, true);
    TdmProduktyMagazynu& dm = *obj.dmProduktyMagazynu();
    KvnDataSet& p = *dm.Produkty();
    KvnDataSet& i = *dm.Indeks();
    EXPECT_EQ(i.FieldByName(QStringLiteral("TYP")).AsString(), QStringLiteral("L"));
    EXPECT_EQ(p.FieldByName(QStringLiteral("MATERIAL")).AsInteger(),
              i.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
    EXPECT_EQ(p.FieldByName(QStringLiteral("JM_OPAK")).AsString(), QStringLiteral("Opk"));
    i.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Ibuprofenum"));
    i.FieldByName(QStringLiteral("GRUPA")).SetAsString(QStringLiteral("T"));
    p.FieldByName(QStringLiteral("JM_EWID")).SetAsString(QStringLiteral("tab"));
    p.FieldByName(QStringLiteral("DAWKA")).SetAsFloat(200);
    EXPECT_EQ(p.FieldByName(QStringLiteral("NAZWA_HANDLOWA")).AsString(), QStringLiteral("Ibuprofenum"));
    const int klucz = p.FieldByName(QStringLiteral("KLUCZ")).AsInteger();
    obj.ZapiszProduktMagazynu();
    EXPECT_EQ(
        Db().Select(
                QStringLiteral(
                    "SELECT I.JM || '/' || CAST(P.ILOSC_J_MIARY AS INTEGER) FROM Produkty P JOIN Indeks I ON "
                    "I.KLUCZ = P.MATERIAL WHERE P.KLUCZ = :k"),
                {klucz})
            .toString(),
        QStringLiteral("tab/200"));
}

// Moving a product to another index entry rewrites the entry in all eight tables, for closed
// months too, and nothing of another product.
TEST_F(ObiektMagazynuTest, MovingAProductToAnotherEntryRewritesEveryTable) {
    Db().Exec(QStringLiteral(
        "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA) VALUES (7850, 7820, 'Do przeniesienia')"));
    Db().Exec(QStringLiteral(
        "UPDATE Produkty SET JM_EWID = 'tab', JM_OPAK = 'Opk', ILOSC_W_OPAK = 10 WHERE KLUCZ = 7850"));
    Db().Exec(QStringLiteral(
        "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL) VALUES (7851, 7802, 7850, 7820)"));
    const char* wiersze[] = {
        "INSERT INTO PozycjaObrotu (KLUCZ, WMAGAZYNIE, MATERIAL) VALUES (7852, 7851, 7820)",
        "INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, MATERIAL) VALUES (7851, 2019, 1, 7820)",
        "INSERT INTO PozycjaInwent (INWENTARYZACJA, POZYCJA, WMAGAZYNIE, MATERIAL) VALUES (7853, 1, 7851, "
        "7820)",
        "INSERT INTO PozycjaZamowienia (KLUCZ, PRODUKT, MATERIAL) VALUES (7854, 7850, 7820)",
        "INSERT INTO Recepty (KLUCZ, PRODUKT, MATERIAL) VALUES (7855, 7850, 7820)",
        "INSERT INTO Receptura (KLUCZ, PRODUKT, MATERIAL) VALUES (7856, 7850, 7820)",
        "INSERT INTO PozReceptury (KLUCZ, SKLADNIK, MATERIAL) VALUES (7857, 7850, 7820)",
        "INSERT INTO PozReceptury (KLUCZ, SKLADNIK, MATERIAL) VALUES (7858, 7830, 7820)",
    };
    for (const char* w : wiersze)
        Db().Exec(QString::fromLatin1(w));
    const auto policz = [this](int material) {
        QStringList liczby;
        for (const char* t : {"Produkty", "WMagazynie", "PozycjaObrotu", "ObrotyMiesieczne", "PozycjaInwent",
                              "PozycjaZamowienia", "Recepty", "Receptura", "PozReceptury"})
            liczby << Db().Select(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE MATERIAL = :m")
                                      .arg(QString::fromLatin1(t)),
                                  {material})
                          .toString();
        return liczby.join(u',');
    };
    const QString przed = policz(7821);
    TobjMagazynu obj;
    obj.OtworzProduktMagazynu(7850);
    obj.NowyIndeksProduktu(7821);
    EXPECT_EQ(przed, QStringLiteral("0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(policz(7821), QStringLiteral("1,1,1,1,1,1,1,1,1"));
    EXPECT_EQ(obj.dmProduktyMagazynu()->Indeks()->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), 7821);
    // The other product's compounding row keeps its entry.
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT MATERIAL FROM PozReceptury WHERE KLUCZ = 7858")).toInt(),
              7820);
}

} // namespace
