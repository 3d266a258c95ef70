#include "accounting/oAutomaty.h"
#include "accounting/tests/KsiegiTestBed.h"
#include "framework/program/KvnParamList.h"
#include "platform/firebird/FbStatement.h"
#include "testsupport/db/FbTestDatabase.h"

namespace {

using AutomatyTest = KsiegiTest;

KvnCurrency Kwota(const char* text) {
    return *KvnCurrency::Parse(QString::fromLatin1(text));
}

TEST_F(AutomatyTest, DefinitionsReadTheirCodesCurrencyAndVatSettlement) {
    const struct {
        int klucz;
        bool waluta;
        const char* rozliczenie;
        const char* stawka;
    } cases[] = {
        {100, true, "O", "A"},  // exports are in a currency whatever the register's own switch says
        {101, false, "N", "A"}, // a settlement kind of its own
        {102, true, "O", "A"},  // purchases in a currency by the switch
        {104, false, "O", "A"}, // a cash report needs both exchange-difference accounts
        {105, true, "O", "A"},
    };
    for (const auto& c : cases) {
        const TOpisDefDokksiegowego d(c.klucz, Rok, {});
        EXPECT_EQ(d.Waluta, c.waluta) << c.klucz;
        EXPECT_EQ(d.RozliczenieVAT, c.rozliczenie) << c.klucz;
        EXPECT_EQ(d.DomyslnaStawkaVAT, c.stawka) << c.klucz;
        EXPECT_EQ(d.DomyslneTypDotyczy, "K") << c.klucz;
    }

    const TOpisDefDokksiegowego pk(103, Rok, {});
    EXPECT_TRUE(pk.BezWyksiegowania) << "the code is read in either case";
    EXPECT_TRUE(pk.WgAnalityk);
    EXPECT_FALSE(pk.ZmianaZnaku);
    EXPECT_FALSE(pk.WgSzablonu);
    EXPECT_EQ(pk.Nazwa, "Polecenia księgowania");

    // Not a VAT payer: no refund, and the exempt rate by default.
    Db().Exec("UPDATE Firmy SET VAT = 'N' WHERE KLUCZ = :k", {WlasnaFirma});
    const TOpisDefDokksiegowego bezVat(100, Rok, {});
    EXPECT_EQ(bezVat.RozliczenieVAT, "B");
    EXPECT_EQ(bezVat.DomyslnaStawkaVAT, "E");
    Db().Exec("UPDATE Firmy SET VAT = 'J' WHERE KLUCZ = :k", {WlasnaFirma});

    const TOpisDefDokksiegowego brak(999, Rok, {});
    EXPECT_EQ(brak.Klucz, 0);
    EXPECT_TRUE(brak.Skladniki.empty());
    EXPECT_EQ(brak.DomyslneTypDotyczy, "K");
}

TEST_F(AutomatyTest, ACashReportHoldsTheLinesOfEveryCashDocument) {
    const TOpisDefDokksiegowego raport(104, Rok, {});
    ASSERT_EQ(raport.Skladniki.size(), 3u) << "its own line stays out";
    const struct {
        int definicja;
        int lp;
    } expected[] = {{110, 1}, {110, 2}, {111, 1}};
    for (std::size_t i = 0; i < raport.Skladniki.size(); ++i) {
        EXPECT_EQ(raport.Skladniki[i]->Definicja, expected[i].definicja) << i;
        EXPECT_EQ(raport.Skladniki[i]->Lp, expected[i].lp) << i;
        EXPECT_EQ(raport.Skladniki[i]->OpisDefDokksiegowego, &raport) << i;
    }
    const TOpisPozDefDokksiegowego& pierwsza = *raport.Skladniki.front();
    EXPECT_EQ(pierwsza.Procent, Kwota("12.5"));
    EXPECT_EQ(pierwsza.Korekta, "K") << "the second key when the first is empty";
    EXPECT_TRUE(pierwsza.DoKsiegowania);

    const TOpisDefDokksiegowego wyciag(105, Rok, {});
    ASSERT_EQ(wyciag.Skladniki.size(), 1u);
    EXPECT_EQ(wyciag.Skladniki.front()->Definicja, 120);
    const TOpisDefDokksiegowego faktury(101, Rok, {});
    ASSERT_EQ(faktury.Skladniki.size(), 1u);
    EXPECT_EQ(faktury.Skladniki.front()->Szablon, "201-01");
}

TEST_F(AutomatyTest, AccumulatorsRoundEachAdditionAndKeepAnalyticsApart) {
    TOpisDefDokksiegowego faktury(101, Rok, {});
    TOpisPozDefDokksiegowego& linia = *faktury.Skladniki.front();
    TDaneDoKsiegowania& dane = faktury.DaneDoKsiegowania(linia);
    EXPECT_EQ(&faktury.DaneDoKsiegowania(linia), &dane) << "one accumulator per line";
    EXPECT_EQ(dane.Symbol, "Faktury sprzedaży");
    EXPECT_EQ(dane.SzablonAnalityk, "201-01");

    const KvnCurrency jeden = KvnCurrency::FromInteger(1);
    const auto dodaj = [&](const char* klucze, int klas, const char* strona, const char* kwota) {
        return dane.PozycjaKsiegowania("K", FirmaTP, QString::fromLatin1(klucze), klas, 0, 0, jeden,
                                       Kwota(kwota), {}, {}, {}, {}, {}, QString::fromLatin1(strona));
    };
    TPPozycjaKsiegowania a = dodaj("", 1, "W", "0.005");
    EXPECT_EQ(dodaj("", 1, "W", "0.005"), a);
    EXPECT_EQ(dane.Kwota, Kwota("0.02")) << "each addition is rounded";
    EXPECT_EQ(a->Kwota, Kwota("0.01")) << "the record sums as given";
    EXPECT_EQ(a->Wspolczynnik, Kwota("2"));
    EXPECT_NE(dodaj("", 2, "W", "1"), a) << "without keys a classification makes another record";
    TPPozycjaKsiegowania k = dodaj(";000010;", 1, "W", "1");
    EXPECT_EQ(dodaj(";000010;", 2, "W", "1"), k) << "with keys classifications do not count";
    EXPECT_NE(dodaj(";000010;", 1, "M", "1"), k) << "nor is the other side the same record";
    EXPECT_EQ(dane.Pozycje.size(), 4u);

    faktury.WyczyscKsiegowania(false);
    EXPECT_TRUE(dane.Pozycje.empty());
    EXPECT_EQ(dane.Kwota, KvnCurrency());
    EXPECT_EQ(dane.Symbol, "Faktury sprzedaży");
    EXPECT_EQ(faktury.DoKsiegowania.size(), 1u);
    faktury.DaneDoKsiegowania(faktury);
    faktury.DaneDoKsiegowania(faktury);
    EXPECT_EQ(faktury.DoKsiegowania.size(), 3u) << "a definition-level accumulator is always new";
    faktury.WyczyscKsiegowania(true);
    EXPECT_TRUE(faktury.DoKsiegowania.empty());
}

TEST_F(AutomatyTest, AnAutomatonRunsItsDefinitionsInOrder) {
    Db().Exec("INSERT INTO AutomatyPK (KLUCZ, ROK, NAZWA) VALUES (7, :rok, 'Rozliczenie kosztów')", {Rok});
    const char* def =
        "INSERT INTO DefinicjeDokKsiegowych (KLUCZ, ROK, TYP, RODZAJ, AUTOMATPK, LP, NAZWA) VALUES "
        "(:k, :rok, 'A', 'PRZ', 7, :lp, 'Składnik')";
    Db().Exec(def, {140, Rok, 2});
    Db().Exec(def, {141, Rok, 1});
    TOpisAutomatu automat(7, Rok);
    EXPECT_EQ(automat.Nazwa, "Rozliczenie kosztów");
    ASSERT_EQ(automat.Skladniki.size(), 2u);
    EXPECT_EQ(automat.Skladniki[0]->Klucz, 141);
    TDaneDoKsiegowania& dane = automat.DaneDoKsiegowania(*automat.Skladniki[1]);
    EXPECT_EQ(&automat.DaneDoKsiegowania(*automat.Skladniki[1]), &dane);
    EXPECT_EQ(dane.Operacja, "PRZ");
    EXPECT_EQ(dane.LpAutomatu, 2);
    EXPECT_EQ(TOpisAutomatu(8, Rok).Klucz, 0);
}

} // namespace

namespace {

TEST(DemoKsiegi, TheDemoYearHoldsItsVatRatesBySymbol) {
    FbTestDatabase demo(QStringLiteral("main"), true);
    FbStatement select(demo.Connection(), "SELECT WYKAZYDANYCH FROM System WHERE ROK = :rok");
    select.SetParam(0, QDate::currentDate().year());
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    const TKvnParamList dane(select.Value(0).toString());
    const struct {
        const char* symbol;
        const char* stawka;
    } stawki[] = {{"A", "23"}, {"B", "8"}, {"C", "5"}, {"E", "zw"}, {"Z", "0"}};
    for (const auto& s : stawki)
        EXPECT_EQ(dane.ReadAsString(QStringLiteral("ProcentyVat"), QString::fromLatin1(s.symbol)), s.stawka)
            << s.symbol;
}

} // namespace
