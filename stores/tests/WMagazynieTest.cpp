#include "framework/dataset/KvnClientDataSet.h"
#include "platform/core/KvnError.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "stores/tests/MagazynTestSupport.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

constexpr int kApteka = 7600;
constexpr int kOddzial = 7601;

// Two units holding batches of one drug, a patient and the drug's product with a package of 10
// tablets of 2 doses each, reported to ZSMOPL.
class WMagazynieTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (7600, 'Zapteka', 'T')"));
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (7601, 'Apteczka', 'O')"));
        database->Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (7602, 'Nowak', 'Jan')"));
        database->Exec(QStringLiteral("INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, JM) VALUES (7603, 'L', "
                                      "'Paracetamolum', 'T', 'mg')"));
        database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, "
                                      "ILOSC_J_MIARY, ILOSC_DAWEK, "
                                      "DAWKA, DO_ZSMOPL) VALUES (7604, 7603, 'Apap', 10, 500, 2, 250, 'T')"));
        database->Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK) "
                                      "VALUES (7605, 7603, 'Luzem', 0)"));
        // key, unit, product, quantity, value, price, expiry, status, patient
        const char* rows[] = {
            "7610, 7600, 7604, 20, 30.07, 1.5, '2027-01-31', NULL, NULL",
            "7611, 7601, 7604, 5, 7.5, 1.5, '2026-12-31', 'A', 7602",
            "7612, 7601, 7604, 3, 4.5, 1.5, NULL, 'Z', NULL",
            "7613, 7601, 7605, 4, 2, 0.5, NULL, NULL, NULL",
            "7614, 7601, 7604, 0, 0, 1.5, NULL, NULL, NULL",
        };
        for (const char* row : rows)
            database->Exec(
                QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, CENA, "
                               "DATA_WAZNOSCI, STATUS, PACJENT, MATERIAL) VALUES (%1, 7603)")
                    .arg(QString::fromLatin1(row)));
    }
};

// A stock record shows its value deviation, the package and dose figures of its product and its
// reporting mark; a product without a package size gives 0 for the package figures.
TEST_F(WMagazynieTest, AStockRecordCarriesItsProductsFiguresAndItsDeviation) {
    TdmStanyMagazynowe dm;
    dm.SetKluczStanu(7610);
    KvnDataSet& d = *dm.WMagazynie();
    ASSERT_FALSE(d.IsEmpty());
    const auto pole = [&d](const char* name) { return d.FieldByName(QString::fromLatin1(name)).AsFloat(); };
    EXPECT_DOUBLE_EQ(pole("Odchylenie"), 0.07);
    EXPECT_DOUBLE_EQ(pole("IloscOpak"), 2);
    EXPECT_DOUBLE_EQ(pole("CenaOpak"), 15.035);
    EXPECT_DOUBLE_EQ(pole("CenaDawki"), 0.75);
    EXPECT_EQ(d.FieldByName(QStringLiteral("DoZSMOPL")).AsString(),
              QStringLiteral("Sprawozdawane do ZSMOPL"));
    EXPECT_FALSE(d.FieldByName(QStringLiteral("SaDokumenty")).AsBoolean());

    dm.SetKluczStanu(7611);
    EXPECT_EQ(d.FieldByName(QStringLiteral("NazwImie")).AsString(), QStringLiteral("Nowak Jan"));
    dm.SetKluczStanu(7613);
    EXPECT_DOUBLE_EQ(pole("IloscOpak"), 0);
    EXPECT_DOUBLE_EQ(pole("CenaOpak"), 0);
    // An unknown key opens an empty record; clearing it forgets the key.
    dm.SetKluczStanu(99999);
    EXPECT_TRUE(d.IsEmpty());
    dm.WMagazynieWyczysc();
    EXPECT_EQ(dm.KluczStanu(), 0);
    EXPECT_FALSE(d.Active());
}

// Only a record with nothing left and no documents goes, and its monthly turnover goes with it;
// a refused deletion keeps both.
TEST_F(WMagazynieTest, AStockRecordIsDeletedOnlyEmptyAndWithoutDocumentsTakingItsTurnover) {
    const struct {
        int klucz;
        const char* ilosc;
        const char* wartosc;
        bool dokument;
        const char* blad;
    } przypadki[] = {
        {7620, "0", "0.001", false, "Niezerowy stan"},
        {7621, "0.0001", "0", false, "Niezerowy stan"},
        {7622, "0", "0", true, "Występują dokumenty obrotowe"},
        {7623, "0", "0", false, ""},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.klucz);
        Db().Exec(QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC) "
                                 "VALUES (:k, 7601, 7698, 7603, %1, %2)")
                      .arg(QString::fromLatin1(p.ilosc), QString::fromLatin1(p.wartosc)),
                  {p.klucz});
        Db().Exec(QStringLiteral("INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD) VALUES "
                                 "(:k, 2026, 1, 1)"),
                  {p.klucz});
        if (p.dokument)
            Db().Exec(
                QStringLiteral("INSERT INTO PozycjaObrotu (KLUCZ, WMAGAZYNIE, ILOSC) VALUES (:k, :w, 1)"),
                {p.klucz, p.klucz});
        TdmStanyMagazynowe dm;
        dm.WMagazyniePobierz(p.klucz);
        EXPECT_EQ(Blad([&dm] { dm.WMagazynieUsun(); }), QString::fromUtf8(p.blad));
        const int zostaje = *p.blad ? 1 : 0;
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE KLUCZ = :k"), {p.klucz})
                      .toInt(),
                  zostaje);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT COUNT(*) FROM ObrotyMiesieczne WHERE WMAGAZYNIE = :k"),
                              {p.klucz})
                      .toInt(),
                  zostaje);
    }
}

// A new record takes a key of the stock records' sequence and the store's unit, and is saved.
TEST_F(WMagazynieTest, ANewStockRecordTakesAKeyAndTheStoreAndIsSaved) {
    TobjMagazynu obj;
    obj.SetMagazyn(kOddzial);
    TdmStanyMagazynowe& dm = *obj.dmStanyMagazynowe();
    dm.WMagazynieAppend();
    const int klucz = dm.KluczStanu();
    EXPECT_GT(klucz, 0);
    KvnDataSet& d = *dm.WMagazynie();
    d.FieldByName(QStringLiteral("MATERIAL")).SetAsInteger(7603);
    d.FieldByName(QStringLiteral("PRODUKT")).SetAsInteger(7604);
    dm.WMagazynieZapisz();
    EXPECT_EQ(Db().Select(QStringLiteral("SELECT ZAKLAD FROM WMagazynie WHERE KLUCZ = :k"), {klucz}).toInt(),
              kOddzial);
    EXPECT_EQ(dm.WMagazynie()->KvnDataSetCustomState().ReadAsInteger(QStringLiteral("CALCULATE"),
                                                                     QStringLiteral("MAGAZYN"), 0),
              kOddzial);
}

// The turnover list follows the record asked for, also after an empty one.
TEST_F(WMagazynieTest, TheMonthlyTurnoverFollowsTheRecordAskedFor) {
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD) VALUES "
                             "(7613, 2026, 2, 3)"));
    Db().Exec(QStringLiteral("INSERT INTO ObrotyMiesieczne (WMAGAZYNIE, ROK, MIESIAC, PRZYCHOD) VALUES "
                             "(7613, 2025, 12, 1)"));
    TdmStanyMagazynowe dm;
    dm.ObrotyMiesiecznePobierz(7612);
    EXPECT_TRUE(dm.ObrotyMiesieczne()->IsEmpty());
    dm.ObrotyMiesiecznePobierz(7613);
    QStringList okresy;
    KvnDataSet& d = *dm.ObrotyMiesieczne();
    for (d.First(); !d.Eof(); d.Next())
        okresy << d.FieldByName(QStringLiteral("ROK")).AsString() + u'/' +
                      d.FieldByName(QStringLiteral("MIESIAC")).AsString();
    EXPECT_EQ(okresy.join(u','), QStringLiteral("2025/12,2026/2"));
}

// The status argument: "A" the usable records, another status exactly that one, none any.
TEST_F(WMagazynieTest, TheUsableStockOfAProductInAUnitByStatus) {
    const struct {
        const char* status;
        const char* klucze;
    } przypadki[] = {{"A", "7611"}, {"Z", "7612"}, {"", "7612,7611"}};
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.status);
        TdmStanyMagazynowe dm;
        dm.WykazStanowOtworz(kOddzial, 7602, 7604, QDate(2026, 6, 1), QString::fromLatin1(p.status),
                             QString());
        EXPECT_EQ(Klucze(*dm.WykazStanow()), QString::fromLatin1(p.klucze));
    }
}

// Across units the stock is listed by unit name; the list's package figures follow the unit
// price and stay empty for a product without a package size.
TEST_F(WMagazynieTest, TheStockOfAProductInEveryUnitIsOrderedByUnitName) {
    TdmStanyMagazynowe dm;
    dm.WykazStanowOtworz(7604, QString());
    KvnDataSet& d = *dm.WykazStanow();
    // Undated records come before dated ones within a unit.
    EXPECT_EQ(Klucze(d), QStringLiteral("7612,7611,7610"));
    d.First();
    d.Next();
    EXPECT_EQ(d.FieldByName(QStringLiteral("NAZWAZAKLADU")).AsString().trimmed(), QStringLiteral("Apteczka"));
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("CenaOpak")).AsFloat(), 15);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("IloscOpak")).AsFloat(), 0.5);
    EXPECT_EQ(d.FieldByName(QStringLiteral("NazwImie")).AsString(), QStringLiteral("Nowak Jan"));

    dm.WykazStanowOtworz(7605, QString());
    d.First();
    EXPECT_TRUE(d.FieldByName(QStringLiteral("IloscOpak")).IsNull());
    EXPECT_TRUE(d.FieldByName(QStringLiteral("CenaOpak")).IsNull());
}

} // namespace
