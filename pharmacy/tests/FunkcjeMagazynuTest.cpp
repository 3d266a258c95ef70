#include "pharmacy/FunkcjeMagazynu.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"

namespace {

constexpr int kMagazyn = 7620;
constexpr int kProdukt = 7621;

// Stock records of one drug in a ward pharmacy, each with its receipt of 1 March.
class FunkcjeMagazynuTest : public SysdbaSessionTest {
protected:
    FunkcjeMagazynuTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        for (const char* t : {"DELETE FROM ListaPrzychodowDlaRozchodu", "DELETE FROM PozycjaObrotu",
                              "DELETE FROM ObrotyMagazynu", "DELETE FROM WMagazynie"})
            Db().Exec(QString::fromLatin1(t));
        Db().Exec(QStringLiteral(
                      "INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                      "NR_DOKUM, DATA_WYST) VALUES (7630, :z, 2026, 3, '+', 'PZ', '1', '2026-03-01')"),
                  {kMagazyn});
    }

    // A record with its stock now and the receipt of 1 March that brought quantity at value.
    void Rekord(int klucz, double teraz, double ilosc, double wartosc, const QVariant& waznosc = {},
                const QVariant& pacjent = {}, const QString& seria = {}, const QString& kod = {}) {
        Db().Exec(
            QStringLiteral("INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, ILOSC, WARTOSC, DATA_WAZNOSCI, "
                           "PACJENT, SERIA, KOD_KRESKOWY) VALUES (:k, :z, :p, :i, :w, :d, :pac, :s, :kk)"),
            {klucz, kMagazyn, kProdukt, teraz, wartosc, waznosc, pacjent,
             seria.isEmpty() ? QVariant() : seria, kod.isEmpty() ? QVariant() : kod});
        Db().Exec(QStringLiteral(
                      "INSERT INTO PozycjaObrotu (KLUCZ, OBROTYMAGAZYNU, POZYCJA, WMAGAZYNIE, PRZYCH_ROZCH, "
                      "ILOSC, WARTOSC) VALUES (:k, 7630, :p, :w, '+', :i, :v)"),
                  {klucz, klucz, klucz, ilosc, wartosc});
    }
};

TEST_F(FunkcjeMagazynuTest, ADocumentTypeIsNamedFromItsSection) {
    program->Params.WriteAsString(QStringLiteral("PrzychodyApteczki"), QStringLiteral("PZ;XXX"),
                                  QStringLiteral("Przyjęcie z apteki"));
    program->Params.WriteAsString(QStringLiteral("TypyDokumentowPrzychodu"), QStringLiteral("PZ"),
                                  QStringLiteral("Przyjęcie materiałów"));
    program->Params.WriteAsString(QStringLiteral("RozchodyApteczki"), QStringLiteral("RW;PLP"),
                                  QStringLiteral("Podanie leków"));
    const struct {
        const char* kierunek;
        const char* typ;
        const char* podtyp;
        const char* material;
        QString opis;
    } przypadki[] = {
        {"+", "PZ", "XXX", "L", QStringLiteral("Przyjęcie z apteki")},
        {"+", "PZ", "XXX", "M", QStringLiteral("Przyjęcie materiałów")},
        {"-", "RW", "PLP", "L", QStringLiteral("Podanie leków")},
        {"-", "RW", "XXX", "L", QString()},
        {"/", "PRZ", "XXX", "M", QStringLiteral("Przeszacowanie")},
        {"*", "SP", "XXX", "L", QStringLiteral("Sporządzenie leku")},
        {"?", "PZ", "XXX", "L", QString()},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(OpisTypuDokumentu(QString::fromLatin1(p.kierunek), QString::fromLatin1(p.typ),
                                    QString::fromLatin1(p.podtyp), QString::fromLatin1(p.material)),
                  p.opis)
            << p.kierunek << p.typ << p.material;
}

TEST_F(FunkcjeMagazynuTest, TheUsableStockLeavesOutExpiredPatientsAndEmptyRecords) {
    const QDate dzien(2026, 3, 20);
    Rekord(7641, 3, 3, 6, QDateTime(dzien.addDays(-1), QTime(0, 0)));
    Rekord(7642, 2, 2, 4, {}, 55);
    Rekord(7643, 4, 4, 10, QDateTime(dzien.addDays(30), QTime(0, 0)));
    Rekord(7644, 0, 5, 12.5);
    QString klucze;
    double ilosc = -1;
    double wartosc = -1;
    StanProduktuNaDzien(kMagazyn, kProdukt, klucze, dzien, ilosc, wartosc);
    EXPECT_EQ(klucze, QStringLiteral("7643"));
    EXPECT_DOUBLE_EQ(ilosc, 4);
    EXPECT_DOUBLE_EQ(wartosc, 10);
    // Records in expiry order, the one without expiry last.
    Rekord(7645, 1, 1, 2, QDateTime(dzien.addDays(5), QTime(0, 0)));
    Rekord(7646, 1, 1, 2.5);
    StanProduktuNaDzien(kMagazyn, kProdukt, klucze, dzien, ilosc, wartosc);
    EXPECT_EQ(klucze, QStringLiteral("7645;7643;7646"));
    EXPECT_DOUBLE_EQ(ilosc, 6);
    EXPECT_DOUBLE_EQ(wartosc, 14.5);
}

TEST_F(FunkcjeMagazynuTest, AReceiptFindsTheRecordOfItsBatchOrBarCode) {
    Rekord(7651, 1, 1, 1, {}, {}, QStringLiteral("S1"), QStringLiteral("590001"));
    Rekord(7652, 1, 1, 1, {}, {}, {}, QStringLiteral("590002"));
    Rekord(7653, 1, 1, 1);
    Rekord(7654, 1, 1, 1, {}, 55, QStringLiteral("S1"));
    const struct {
        const char* seria;
        const char* kod;
        int pacjent;
        int pomin;
        int klucz;
    } przypadki[] = {
        {"S1", "inny", 0, 0, 7651}, {"S1", "", 55, 0, 7654}, {"", "590002", 0, 0, 7652},
        {"", "", 0, 0, 7653},       {"", "", 0, 7653, 0},    {"S2", "", 0, 0, 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(SzukajStanuMagazynowego(kMagazyn, kProdukt, p.pomin, QString::fromLatin1(p.seria),
                                          QString::fromLatin1(p.kod), p.pacjent, {}),
                  p.klucz)
            << p.seria << "/" << p.kod << "/" << p.pacjent;
}

} // namespace
