#include "invoicing/tests/TworzenieFakturNFZTestBed.h"

#include "platform/core/KvnError.h"

#include <gtest/gtest.h>

namespace {

class PozycjeFakturyNFZ : public TworzenieFakturNFZTest {
protected:
    static void SetUpTestSuite() {
        TworzenieFakturNFZTest::SetUpTestSuite();
        // Services of template 120: points -3 (a negative entry), settled twice, 7 settled points.
        Wstaw(QStringLiteral(
                  "INSERT INTO SWIADCZENIA_PACJENTA (KLUCZ, WYROZNIK, ZAKLAD, PUNKTY, OPLATA_PACJENTA) "
                  "VALUES (940, 1, :z, -3, 4.5)"),
              {Poradnia});
        Wstaw(QStringLiteral(
                  "INSERT INTO ROZLICZENIA_SWIADCZEN (KLUCZ, SWIADCZENIE_PACJENTA, UMOWA_NFZ, "
                  "SZABLON_RACHUNKU, PRODUKT, ILOSC_ROZL, PUNKTY_ROZL, MIESIAC, TYP_DOKUMENTU) VALUES "
                  "(950, 940, :u, 120, :p, 2, 7, 5, 1)"),
              {Umowa, ProduktSwiadczen});
        int klucz = 960;
        const auto deklaracje = [&klucz](int szablon, int wyroznik, double wsp, const char* poprawnosc,
                                         int ile) {
            for (int i = 0; i < ile; ++i, ++klucz)
                Wstaw(QStringLiteral(
                          "INSERT INTO ROZLICZENIA_DEKLARACJI (KLUCZ, DEKLARACJA, UMOWA_NFZ, "
                          "SZABLON_RACHUNKU, MIESIAC, TYP_DOKUMENTU, SWIADCZENIE, PRODUKT, WYROZNIK, "
                          "WSP_KORYGUJACY, POPRAWNOSC) VALUES (:k, :d, :u, :s, 5, 1, :sw, :p, :w, :wsp, "
                          ":pop)"),
                      {klucz, klucz, Umowa, szablon, Swiadczenie, ProduktDeklaracji, wyroznik, wsp,
                       QString::fromLatin1(poprawnosc)});
        };
        deklaracje(200, 1, 1.0, "00", 3);
        deklaracje(200, 1, 1.0, "01", 1);
        deklaracje(201, 1, 1.0, "00", 1);
        deklaracje(201, 1, 1.0, "02", 3);
        // Ordered by service, coefficient, then distinguisher: w1, w2, then w1 again.
        deklaracje(202, 1, 1.0, "00", 2);
        deklaracje(202, 2, 1.0, "00", 1);
        deklaracje(202, 1, 1.5, "00", 1);
        deklaracje(300, 1, 1.0, "12", 1);
        deklaracje(300, 1, 1.0, "01", 1);
        deklaracje(300, 1, 1.0, "00", 1);
        deklaracje(301, 1, 1.0, "12", 1);
        deklaracje(301, 1, 1.0, "02", 1);
        for (const auto& [k, ilosc] : {std::pair{990, 4.0}, std::pair{991, 3.0}})
            Wstaw(QStringLiteral(
                      "INSERT INTO ROZLICZENIA_TRANSPORTU_POZ (KLUCZ, UMOWA_NFZ, SZABLON_RACHUNKU, "
                      "MIESIAC, TYP_DOKUMENTU, SWIADCZENIE, PRODUKT, WYROZNIK, WSP_KORYGUJACY, ILOSC) "
                      "VALUES (:k, :u, 400, 5, 1, :s, :p, 2, 1.2, :i)"),
                  {k, Umowa, Swiadczenie, ProduktDeklaracji, ilosc});
    }

    void SetUp() override {
        TworzenieFakturNFZTest::SetUp();
        Nowy(101);
    }

    TPozycjeFakturyNFZ Budowa() { return TPozycjeFakturyNFZ(*dm); }
};

TEST_F(PozycjeFakturyNFZ, ServicePointsFollowTheSettlementYear) {
    struct Przypadek {
        int rok, miesiac;
        std::vector<LiniaNFZ> linie;
    };
    const Przypadek przypadki[] = {
        {2010, 5, {{-6, 10, "N", 1, 0}}},
        {2011, 5, {{7, 10, "N", 1, 0}}},
        {2012, 5, {{6, 10, "N", 1, 0}}},
        {2013, 5, {{7, 10, "N", 1, 0}}},
        // No products in June: from 2013 the highest month recorded stands in, before that nothing.
        {2013, 6, {{7, 10, "N", 1, 0}}},
        {2012, 6, {}},
    };
    for (const Przypadek& p : przypadki) {
        Nowy(101);
        Budowa().PozycjeZRozliczeniaSwiadczen(Argumenty(p.rok, p.miesiac), {120});
        EXPECT_EQ(Linie(), p.linie) << p.rok << "/" << p.miesiac;
    }
    // The line carries its unit, the patients' payments, the product's text and its value.
    Nowy(101);
    Budowa().PozycjeZRozliczeniaSwiadczen(Argumenty(), {120});
    Linie();
    EXPECT_EQ(Liczba(S(), "ZAKLAD"), Poradnia);
    EXPECT_EQ(Tekst(S(), "OPIS"), u"5.01.00.0000089 (w. 1): Porada");
    EXPECT_EQ(Tekst(S(), "AUTOMAT"), u"T");
    EXPECT_EQ(Tekst(S(), "SWW"), u"86");
    EXPECT_EQ(Tekst(S(), "JM"), u"pkt");
    EXPECT_EQ(Pole("DOPLATA_PACJ"), K("4.5"));
    EXPECT_EQ(Pole("NETTO"), K("70"));
    EXPECT_EQ(Pole("BRUTTO"), K("86.1"));
}

TEST_F(PozycjeFakturyNFZ, DeclarationsAddUpByCorrectnessAndAdjacency) {
    struct Przypadek {
        QList<int> szablony;
        std::vector<LiniaNFZ> linie;
    };
    const Przypadek przypadki[] = {
        {{200}, {{2, 8.5, "T", 1, 1.0}}},
        // More declarations taken off than added: the line ends negative.
        {{201}, {{-2, 8.5, "T", 1, 1.0}}},
        // The first distinguisher comes back after the second: a line of its own.
        {{202}, {{2, 8.5, "T", 1, 1.0}, {1, 9, "T", 2, 1.0}, {1, 8.5, "T", 1, 1.5}}},
        // Two templates of a correction summed into one line.
        {{200, 201}, {{0, 8.5, "T", 1, 1.0}}},
    };
    for (const Przypadek& p : przypadki) {
        Nowy(101);
        Budowa().PozycjeZRozliczeniaDeklaracji(Argumenty(), p.szablony);
        EXPECT_EQ(Linie(), p.linie) << p.szablony.size() << " " << p.szablony.first();
        EXPECT_FALSE(dm->TworzenieSpecyfikacjiNFZ);
    }
    Linie();
    EXPECT_EQ(Liczba(S(), "SWIADCZENIE"), Swiadczenie);
    // Transport rows of one group add their numbers.
    Nowy(101);
    Budowa().PozycjeZRozliczeniaTransportu(Argumenty(), {400});
    EXPECT_EQ(Linie(), (std::vector<LiniaNFZ>{{7, 9, "P", 2, 1.2}}));
    // 7 × round2(9 × 1.2)
    EXPECT_EQ(Pole("NETTO"), K("75.6"));
}

TEST_F(PozycjeFakturyNFZ, TheSameTemplateGivesTheSameLinesOnEveryRun) {
    std::vector<std::vector<LiniaNFZ>> runs;
    for (int i = 0; i < 3; ++i) {
        Nowy(101);
        Budowa().PozycjeZRozliczeniaDeklaracji(Argumenty(), {202, 200});
        runs.push_back(Linie());
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[1], runs[2]);
}

TEST_F(PozycjeFakturyNFZ, CorrectionReasonsJoinTheCodeTexts) {
    struct Przypadek {
        int szablon;
        QChar rodzaj;
        const char* opis;
    };
    const Przypadek przypadki[] = {
        {300, u'D', "wystornowane; negatywna weryfikacja"},
        {301, u'D', "negatywna weryfikacja; negatywna weryfikacja"},
        {200, u'D', "wystornowane"},
        {202, u'D', ""},
        {120, u'S', ""},
    };
    for (const Przypadek& p : przypadki)
        EXPECT_EQ(TPozycjeFakturyNFZ::OpisPrzyczynKorekty(p.szablon, p.rodzaj), QString::fromUtf8(p.opis))
            << p.szablon;
    EXPECT_EQ(TPozycjeFakturyNFZ::TekstPoprawnosci(QStringLiteral("15")), u"aneks do umowy");
    EXPECT_TRUE(TPozycjeFakturyNFZ::TekstPoprawnosci(QStringLiteral("09")).isEmpty());
}

TEST_F(PozycjeFakturyNFZ, LumpSumAndSupplementaryLines) {
    // No cells: the whole contract quantity, the unit found by the product's symbol.
    Budowa().PozycjeRyczaltowe(Argumenty());
    EXPECT_EQ(Linie(), (std::vector<LiniaNFZ>{{1, 500, "N", 1, 0}}));
    EXPECT_EQ(Liczba(S(), "ZAKLAD"), Laboratorium);

    Nowy(101);
    TLimitProduktu wolny;
    wolny.Produkt = ProduktSwiadczen;
    wolny.Wyroznik = 1;
    wolny.Opis = QStringLiteral("5.01.00.0000089 (w. 1): Porada");
    wolny.Cena = 10;
    wolny.Ilosc = 10;
    wolny.Wartosc = 100;
    wolny.IloscZFaktur = 4;
    wolny.WartoscZFaktur = 70;
    wolny.SymbolZakladu = QStringLiteral("POR");
    TLimitProduktu wyczerpany = wolny;
    wyczerpany.IloscZFaktur = 10;
    Budowa().PozycjeUzupelniajace(Argumenty(), {wolny, wyczerpany});
    ASSERT_EQ(Linie().size(), 1u);
    // 6 × 10 net would be 73.80 gross; the limit leaves 30.
    EXPECT_EQ(Pole("BRUTTO"), K("30"));
    EXPECT_EQ(Liczba(S(), "ZAKLAD"), Poradnia);
    EXPECT_EQ(Liczba(S(), "SWIADCZENIE"), 0);
    EXPECT_FALSE(dm->TworzenieSpecyfikacjiNFZ);
}

TEST_F(PozycjeFakturyNFZ, TemplateListsAreNumbers) {
    EXPECT_EQ(TPozycjeFakturyNFZ::ListaSzablonow(QStringLiteral("120, 131, 140")),
              (QList<int>{120, 131, 140}));
    EXPECT_EQ(TPozycjeFakturyNFZ::ListaSzablonow(QStringLiteral("155")), (QList<int>{155}));
    for (const char* zla : {"120, 1 OR 1=1", "120; 131", "-4", "abc"})
        EXPECT_THROW(TPozycjeFakturyNFZ::ListaSzablonow(QString::fromLatin1(zla)), EKvnError) << zla;
}

} // namespace

namespace {

class PozycjeZKomunikatu : public TworzenieFakturNFZTest {
protected:
    static void SetUpTestSuite() {
        TworzenieFakturNFZTest::SetUpTestSuite();
        WstawKomunikat(1, 51, Rok, 5, Komunikat(NumerUmowy, Rok, 5));
        WstawKomunikat(2, 52, Rok, 5, Komunikat("07-24-99999-01-01", Rok, 5));
        // The same content laid out on lines, under another period of the register.
        WstawKomunikat(3, 53, Rok, 3, Komunikat(NumerUmowy, Rok, 5, true));
        WstawKomunikat(4, 54, Rok, 7, QStringLiteral("<komunikat><nfz:szablon"));
    }
    void SetUp() override {
        TworzenieFakturNFZTest::SetUp();
        Nowy(101);
    }
};

TEST_F(PozycjeZKomunikatu, EveryCategoryOfTheContractGivesALine) {
    const std::vector<LiniaNFZ> dwie = {{10, 8.5, "T", 1, 1.5}, {40, 8.5, "T", 1, 1.5}};
    struct Przypadek {
        int numer;
        int miesiac;
        std::vector<LiniaNFZ> linie;
    };
    const Przypadek przypadki[] = {
        // Number 0: every message of May, of which only the contract's gives lines.
        {0, 5, dwie},
        {51, 5, dwie},
        {52, 5, {}},
        // By its number, whatever period it lies under; the layout's whitespace counts for nothing.
        {53, 5, dwie},
    };
    for (const Przypadek& p : przypadki) {
        Nowy(101);
        TPozycjeFakturyNFZ budowa(*dm);
        const int ile = budowa.PozycjeZPlikuRozliczenia(QString::fromLatin1(NumerUmowy),
                                                        Argumenty(Rok, p.miesiac), p.numer, Rok);
        EXPECT_EQ(ile, static_cast<int>(p.linie.size())) << p.numer;
        EXPECT_EQ(Linie(), p.linie) << p.numer;
    }
    EXPECT_EQ(Liczba(S(), "SWIADCZENIE"), Swiadczenie);
    EXPECT_EQ(Tekst(S(), "OPIS"), u"01.0010.094.01 (w. 1): Stawka kapitacyjna");
}

TEST_F(PozycjeZKomunikatu, TheWeightIsThatOfTheOpeningYear) {
    TPozycjeFakturyNFZ budowa(*dm);
    budowa.PozycjeZPlikuRozliczenia(QString::fromLatin1(NumerUmowy), Argumenty(), 51, 2024);
    EXPECT_EQ(Linie(), (std::vector<LiniaNFZ>{{10, 8.5, "T", 1, 9}, {40, 8.5, "T", 1, 9}}));
    // No points in that year: weight 0 and no service.
    Nowy(101);
    budowa.PozycjeZPlikuRozliczenia(QString::fromLatin1(NumerUmowy), Argumenty(), 51, 2020);
    EXPECT_EQ(Linie(), (std::vector<LiniaNFZ>{{10, 8.5, "T", 1, 0}, {40, 8.5, "T", 1, 0}}));
    EXPECT_EQ(Liczba(S(), "SWIADCZENIE"), 0);
}

TEST_F(PozycjeZKomunikatu, AMalformedMessageRaisesTheParsersError) {
    TPozycjeFakturyNFZ budowa(*dm);
    try {
        budowa.PozycjeZPlikuRozliczenia(QString::fromLatin1(NumerUmowy), Argumenty(), 54, Rok);
        FAIL() << "no error";
    } catch (const EKvnError& e) {
        EXPECT_TRUE(e.Message().startsWith(u"Niepoprawny dokument XML")) << e.Message().toStdString();
    }
    EXPECT_TRUE(Linie().empty());
    // A document type declaration (where entities would be declared) is refused as well.
    EXPECT_THROW(TPozycjeFakturyNFZ::WczytajKomunikat(
                     QStringLiteral("<!DOCTYPE komunikat [<!ENTITY x \"y\">]><komunikat>&x;</komunikat>")),
                 EKvnError);
}

} // namespace
