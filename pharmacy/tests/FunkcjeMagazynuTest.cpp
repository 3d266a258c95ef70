#include "pharmacy/FunkcjeMagazynu.h"
#include "framework/program/KvnProgram.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/ZbiorObliczany.h"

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

using namespace KvnFieldTypes;

TEST_F(FunkcjeMagazynuTest, AStocktakingHeaderIsNamedAndToldWhatWasPostedOfIt) {
    Db().Exec(QStringLiteral("UPDATE OR INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (:k, "
                             "'Apteczka', 'APT', 'O') MATCHING (KLUCZ)"),
              {kMagazyn});
    Db().Exec(
        QStringLiteral("INSERT INTO ObrotyMagazynu (KLUCZ, ZAKLAD, ROK, MIESIAC, PRZYCH_ROZCH, TYP_DOKUM, "
                       "NR_DOKUM, DATA_WYST, INWENT) VALUES (7631, :z, 2026, 3, '-', 'IR', '1', "
                       "'2026-03-31', 7640)"),
        {kMagazyn});
    ZbiorObliczany z(
        {{"klucz", I, 0}, {"zaklad", I, 0}, {"Nr_dokum", S, 15}, {"Miesiac", I, 0}, {"Rok", I, 0}},
        {{"OpisInwent", S, 60}, {"Przeksiegowany", B, 0}, {"Niedobory", B, 0}, {"Nadwyzki", B, 0}},
        [](TKvnFields& f, TKvnParamList&) { InwentaryzacjaOblicz(f); });
    z.Wiersz({{"klucz", 7640},
              {"zaklad", kMagazyn},
              {"Nr_dokum", QStringLiteral("             12")},
              {"Miesiac", 3},
              {"Rok", 2026}});
    EXPECT_EQ(z.T("OpisInwent"), QStringLiteral("12/APT/3/2026"));
    EXPECT_EQ(z.B("Przeksiegowany") + z.B("Niedobory") + z.B("Nadwyzki"), QStringLiteral("TTF"));
    // No unit and no documents made of it.
    z.Wiersz(
        {{"klucz", 7641}, {"zaklad", 0}, {"Nr_dokum", QStringLiteral("  3")}, {"Miesiac", 4}, {"Rok", 2026}});
    EXPECT_EQ(z.T("OpisInwent"), QStringLiteral("3//4/2026"));
    EXPECT_EQ(z.B("Przeksiegowany"), QStringLiteral("F"));
}

TEST_F(FunkcjeMagazynuTest, AStocktakingLineCountsItsSurplusOrShortageAndItsPackages) {
    Db().Exec(QStringLiteral("DELETE FROM Produkty WHERE KLUCZ = :k"), {kProdukt});
    Db().Exec(
        QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA, PRODUCENT, OPIS, ILOSC_W_OPAK) VALUES "
                       "(:k, 'Ketonal', 'Sandoz', '100 mg', 10)"),
        {kProdukt});
    Rekord(7650, 3, 3, 7.5, {}, {}, QStringLiteral("S1"));
    ZbiorObliczany z(
        {{"WMagazynie", I, 0}, {"Spisano", F, 0}, {"Ilosc", F, 0}, {"Cena", F, 0}, {"Wartosc", F, 0}},
        {{"Nazwa_handlowa", S, 120},
         {"Seria", S, 40},
         {"OpisPozycji", S, 200},
         {"OpisPelny", S, 200},
         {"Ilosc_w_opak", F, 0},
         {"NdwIlosc", F, 0},
         {"NdwWartosc", F, 0},
         {"NdbIlosc", F, 0},
         {"NdbWartosc", F, 0},
         {"IloscOpakowan", F, 0},
         {"CenaOpak", F, 0},
         {"NdwIloscOpakowan", F, 0},
         {"NdbIloscOpakowan", F, 0}},
        [](TKvnFields& f, TKvnParamList&) { PozycjaInwentOblicz(f); });
    const struct {
        double spisano;
        const char* oczekiwane;
    } przypadki[] = {
        // Counted, book, price 2.5, value 7.50 of 3 units: surplus, shortage, nothing counted (the
        // whole book value short), as booked.
        {5, "2 5 0 0 0.2 0"},
        {1, "0 0 2 5 0 0.2"},
        {0, "0 0 3 7.5 0 0.3"},
        {3, "0 0 0 0 0 0"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.spisano);
        z.Wiersz(
            {{"WMagazynie", 7650}, {"Spisano", p.spisano}, {"Ilosc", 3}, {"Cena", 2.5}, {"Wartosc", 7.5}});
        QStringList w;
        for (const char* pole :
             {"NdwIlosc", "NdwWartosc", "NdbIlosc", "NdbWartosc", "NdwIloscOpakowan", "NdbIloscOpakowan"})
            w << QString::number(z.d.FieldByName(QString::fromLatin1(pole)).AsFloat());
        EXPECT_EQ(w.join(u' ').toStdString(), p.oczekiwane);
    }
    EXPECT_EQ(z.T("Nazwa_handlowa"), QStringLiteral("Ketonal"));
    EXPECT_EQ(z.T("Seria"), QStringLiteral("S1"));
    EXPECT_EQ(z.T("OpisPelny"), QStringLiteral("Ketonal, Sandoz, 100 mg"));
    EXPECT_DOUBLE_EQ(z.F("IloscOpakowan"), 0.3);
    EXPECT_DOUBLE_EQ(z.F("CenaOpak"), 25);
}

} // namespace
