#include "accounting/dmWyrazenia.h"
#include "accounting/tests/WyrazeniaTestBed.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "testsupport/ErrorText.h"

namespace {

constexpr const char* kKonto = ";000010;000011;";

KvnCurrency K(const char* tekst) {
    return *KvnCurrency::Parse(QString::fromLatin1(tekst));
}

using WartoscWyrazenia = WyrazeniaKsiegTest;

TEST_F(WartoscWyrazenia, TurnoverOfAKeyPathOrATemplateTurnsIntoOneNumberBySide) {
    // January to March: 201-01 has 150 on debit; 201-?? also 30 debit and 20 credit on 201-02.
    const struct {
        const char* strona;
        const char* kluczem;
        const char* szablonem;
    } cases[] = {{"W", "150", "180"},   {"M", "0", "20"},        {"SW", "150", "160"}, {"SM", "0", "0"},
                 {"PSW", "150", "160"}, {"PSM", "-150", "-160"}, {"X", "0", "0"}};
    for (const auto& c : cases) {
        DefWyrazenia k{QStringLiteral("OBR"), QString::fromLatin1(kKonto)};
        k.strona = QString::fromLatin1(c.strona);
        DefWyrazenia s{QStringLiteral("OBR"), {}, QStringLiteral("201-??")};
        s.strona = k.strona;
        EXPECT_EQ(Wartosc(Wyrazenie(k)), K(c.kluczem)) << c.strona;
        EXPECT_EQ(Wartosc(Wyrazenie(s)), K(c.szablonem)) << c.strona;
    }
    DefWyrazenia bo{QStringLiteral("OBR"), QString::fromLatin1(kKonto)};
    bo.pocz = QStringLiteral("M0");
    bo.kon = QStringLiteral("M0");
    EXPECT_EQ(Wartosc(Wyrazenie(bo)), K("1000")) << "month 0 is the opening balance";
}

TEST_F(WartoscWyrazenia, OperationsOverArgumentsKeepTheirRulesOfRoundingSignAndCount) {
    const auto op = [this](const char* opr, std::initializer_list<int> args, int zaokraglenie = 2,
                           int dotyczy = 0) {
        DefWyrazenia d{QString::fromLatin1(opr)};
        d.zaokraglenie = zaokraglenie;
        d.dotyczy = dotyczy;
        const int k = Wyrazenie(d);
        int lp = 0;
        for (int a : args)
            Argument(k, a, a < 0 ? "-" : "+", ++lp);
        return k;
    };
    const int a1005 = Stala("1.005"), b1005 = Stala("1.005"), m5 = Stala("-5"), m3 = Stala("-3"),
              zero = Stala("0"), dziesiec = Stala("10"), dwa = Stala("2"), m25 = Stala("-2.5"),
              x = Stala("7"), trzy = Stala("3");
    const int suma7 = op("SUM", {a1005, dziesiec}, 2, 7);
    const struct {
        const char* opis;
        int klucz;
        const char* wartosc;
        QString typ = {};
        int dotyczy = 0;
    } cases[] = {
        {"SUM rounds at each step", op("SUM", {a1005, b1005}), "2.02"},
        {"MAXZ takes part with 0", op("MAXZ", {m5, m3}), "0"},
        {"MAX of the arguments", op("MAX", {m5, m3}), "-3"},
        {"MINZ", op("MINZ", {dwa, trzy}), "0"},
        {"DZ by 0", op("DZ", {dziesiec, zero}), "0"},
        {"DZ keeps four places", op("DZ", {dziesiec, trzy}), "3.33"},
        {"DZ with three arguments", op("DZ", {dziesiec, dwa, trzy}), "0"},
        {"PR", op("PR", {dwa, dziesiec}), "20"},
        {"MN", op("MN", {dwa, m25}), "-5"},
        {"IF without ELSE", op("IF", {zero, x}), "0"},
        {"IF takes THEN", op("IF", {dwa, x, trzy}), "7"},
        {"IF takes ELSE", op("IF", {m5, x, trzy}), "3"},
        {"SUM of another unit", suma7, "0", QStringLiteral("M"), 8},
        {"SUM of its own unit", suma7, "11.01", QStringLiteral("M"), 7},
        {"INT", op("INT", {m25}, 4), "-2"},
        {"FRAC", op("FRAC", {m25}, 4), "-0.5"},
        {"ZAOKRAGLENIE 0 gives whole units", op("SUM", {a1005, dwa}, 0), "3"},
        {"ZAOKRAGLENIE above 4 acts as 4", op("DZ", {dziesiec, trzy}, 9), "3.3333"},
    };
    for (const auto& c : cases) {
        modul->NoweObliczenia();
        EXPECT_EQ(Wartosc(c.klucz, c.typ, c.dotyczy), K(c.wartosc)) << c.opis;
    }
    // A negative sign on an argument negates it.
    const int roznica = op("SUM", {dziesiec});
    Argument(roznica, trzy, "-", 2);
    EXPECT_EQ(Wartosc(roznica), K("7"));
}

TEST_F(WartoscWyrazenia, CoefficientScalesOnlyWhenSetAndDaysCountTheCallersPeriod) {
    DefWyrazenia bez{QStringLiteral("OBR"), QString::fromLatin1(kKonto)};
    DefWyrazenia pol = bez;
    pol.wspolczynnik = "0.5";
    EXPECT_EQ(Wartosc(Wyrazenie(bez)), K("150"));
    EXPECT_EQ(Wartosc(Wyrazenie(pol)), K("75"));
    const int dokr = Wyrazenie({QStringLiteral("DOKR")});
    EXPECT_EQ(modul->WartoscWyrazenia(dokr, QDate(Rok, 1, 1), QDate(Rok, 2, 1), 1, 1, {}, 0, 0), K("31"));
}

TEST_F(WartoscWyrazenia, ReservedFormulasReadTheExpressionsOfTheirCodes) {
    const auto zastrzezona = [this](const char* opr, std::initializer_list<int> args = {}) {
        const int k = Wyrazenie({QString::fromLatin1(opr)});
        int lp = 0;
        for (int a : args)
            Argument(k, a, "+", ++lp);
        return k;
    };
    zastrzezona("$ZW1", {Stala("500")});
    zastrzezona("$KU", {Stala("200")});
    zastrzezona("$DW07", {Stala("50")});
    for (const char* kod :
         {"$ZWR", "$STR", "$STR2", "$DCH", "$DCH2", "$DW16", "$DWDW", "$DWOD", "$DWIN", "$DWR"})
        zastrzezona(kod);
    const int pdop = zastrzezona("$PDOP");
    // $DCH2 is 0, $ZWR 500, $STR2 200 and $DWR 50.
    EXPECT_EQ(Wartosc(pdop), K("250"));
    EXPECT_EQ(Wartosc(modul->WyszukajKluczWyrazenia({}, QStringLiteral("$DCH2"))), K("0"));
    EXPECT_EQ(Wartosc(modul->WyszukajKluczWyrazenia({}, QStringLiteral("$STR2"))), K("200"));
}

TEST_F(WartoscWyrazenia, PeriodCodesFollowTheirMonthsAndTheModulesYear) {
    // A code applied to a date and month, and the date and month it gives.
    struct Okres {
        const char* kod;
        QDate data;
        int miesiac;
        QDate dataPo;
        int miesiacPo;
    };
    const Okres poczatki[] = {
        {"???", QDate(Rok, 1, 1), 0, QDate(Rok, 1, 1), 0},
        {"???", QDate(Rok, 1, 2), 0, QDate(Rok, 1, 2), 1},
        {"???", QDate(Rok, 12, 31), 13, QDate(Rok, 12, 31), 13},
        {"", QDate(Rok, 5, 7), 1, QDate(Rok, 5, 7), 5},
        {"M0", QDate(Rok, 6, 1), 6, QDate(Rok, 1, 1), 0},
        {"M13", QDate(Rok, 6, 1), 6, QDate(Rok, 12, 31), 13},
        {"M4", QDate(Rok, 6, 1), 6, QDate(Rok, 4, 1), 4},
        {"Mx", QDate(Rok, 6, 1), 6, QDate(Rok, 1, 1), 0},
    };
    for (const auto& c : poczatki) {
        QDate d = c.data;
        int m = c.miesiac;
        modul->PobierzPoczatekOkresu(QString::fromLatin1(c.kod), d, m);
        EXPECT_EQ(d, c.dataPo) << c.kod << " " << c.data.toString().toStdString();
        EXPECT_EQ(m, c.miesiacPo) << c.kod << " " << c.data.toString().toStdString();
    }
    const Okres konce[] = {{"M0", QDate(Rok, 6, 1), 6, QDate(Rok, 1, 2), 0},
                           {"M13", QDate(Rok, 6, 1), 6, QDate(Rok + 1, 1, 1), 13},
                           {"M3", QDate(Rok, 6, 1), 6, QDate(Rok, 4, 1), 3},
                           {"???", QDate(Rok + 1, 1, 1), 13, QDate(Rok + 1, 1, 1), 13}};
    for (const auto& c : konce) {
        QDate d = c.data;
        int m = c.miesiac;
        modul->PobierzKoniecOkresu(QString::fromLatin1(c.kod), d, m);
        EXPECT_EQ(d, c.dataPo) << c.kod;
        EXPECT_EQ(m, c.miesiacPo) << c.kod;
    }
    const int k = Wyrazenie({QStringLiteral("OBR"), QString::fromLatin1(kKonto)});
    EXPECT_EQ(
        Blad([&] { modul->WartoscWyrazenia(k, QDate(Rok - 1, 12, 1), QDate(Rok, 2, 1), 1, 1, {}, 0, 0); }),
        QStringLiteral("Niewłaściwy rok początkowy dla wyrażenia"));
    EXPECT_EQ(
        Blad([&] { modul->WartoscWyrazenia(k, QDate(Rok, 12, 1), QDate(Rok + 1, 2, 1), 12, 12, {}, 0, 0); }),
        QStringLiteral("Niewłaściwy rok końcowy dla wyrażenia"));
}

TEST_F(WartoscWyrazenia, ACycleThroughArgumentsIsRefusedAndLeavesTheGuardClean) {
    const int a = Wyrazenie({QStringLiteral("SUM")});
    const int b = Wyrazenie({QStringLiteral("SUM")});
    Argument(a, b, "+", 1);
    Argument(b, a, "+", 1);
    const QString opis = modul->WyszukajWyrazenie(a)->opis;
    EXPECT_EQ(Blad([&] { Wartosc(a); }),
              QStringLiteral("Rekursywne wywołania nie są dopuszczalne : ") + opis);
    const int c = Wyrazenie({QStringLiteral("SUM")});
    Argument(c, Stala("4"), "+", 1);
    EXPECT_EQ(Wartosc(c), K("4")) << "the next evaluation works";
    EXPECT_FALSE(Blad([&] { Wartosc(a); }).isEmpty()) << "and the cycle is still refused";
}

// The definitions are the users' rows: a chain of 20,000 sums planted with a database tool once
// ended the program on its stack. It ends in a message at the bound; a chain the bound takes, and
// the descriptions of any chain, are still made.
TEST_F(WartoscWyrazenia, AChainDeeperThanTheBoundIsRefusedAndOneWithinItIsComputed) {
    // SUM (pierwszy + 1) ... SUM (ostatni) -> the constant 1, planted in one statement.
    const auto lancuch = [this](int pierwszy, int sum) {
        const int stala = pierwszy + sum;
        database->Exec(
            QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = %1; BEGIN "
                           "INSERT INTO Wyrazenia (ROK, KLUCZ, OPERACJA, IDENT, NAZWA, STRONA, WSPOLCZYNNIK, "
                           "ZAOKRAGLENIE) VALUES (%3, %2, 'CNST', 'L' || %2, 'Stała', 'W', 1, 2); "
                           "WHILE (i < %2) DO BEGIN "
                           "INSERT INTO Wyrazenia (ROK, KLUCZ, OPERACJA, IDENT, NAZWA, STRONA, WSPOLCZYNNIK, "
                           "ZAOKRAGLENIE) VALUES (%3, :i, 'SUM', 'L' || :i, 'Ogniwo', 'W', 0, 2); "
                           "INSERT INTO Argumenty (ROK, WYRAZENIE, ARGUMENT, ZNAK, LP) "
                           "VALUES (%3, :i, :i + 1, '+', 1); "
                           "i = i + 1; END END")
                .arg(pierwszy)
                .arg(stala)
                .arg(Rok));
        return pierwszy;
    };
    const int bound = TdmWyrazenia::NajwiekszeZagniezdzenie;
    const int planted = lancuch(200000, 20000);
    const QString blad = Blad([&] { Wartosc(planted); });
    EXPECT_TRUE(blad.startsWith(
        QStringLiteral("Wyrażenia są zagnieżdżone zbyt głęboko (ponad %1 poziomów) : ").arg(bound)))
        << blad.toStdString();
    // One level over the bound is refused the same way.
    EXPECT_FALSE(Blad([&] { Wartosc(lancuch(300000, bound)); }).isEmpty());
    // The bound itself, the constant at its last level, is computed; so is the next evaluation.
    EXPECT_EQ(Wartosc(lancuch(400000, bound - 1)), K("1"));
    EXPECT_EQ(Wartosc(lancuch(500000, 20)), K("1"));
    EXPECT_FALSE(Blad([&] { Wartosc(planted); }).isEmpty()) << "the counter of levels went back to 0";

    // The tree and the short form stop where the evaluator would.
    const QStringList drzewo = modul->OpisWyrazeniaFinansowego(planted, false, false).split(u'\n');
    EXPECT_EQ(drzewo.size(), bound + 1);
    EXPECT_TRUE(drzewo.constLast().endsWith(QStringLiteral(" >>>>> dalsze zagnieżdżenia pominięte")))
        << drzewo.constLast().toStdString();
    EXPECT_TRUE(modul->OpisWyrazeniaFinansowego(planted, true, false).contains(QStringLiteral("pominięte")));
    EXPECT_EQ(modul->OpisWyrazeniaFinansowego(lancuch(600000, 2), false, false).split(u'\n').size(), 3);
}

TEST_F(WartoscWyrazenia, OneCalculationAsksEveryDistinctQuestionOnceAndAnswersTheRestFromItsMemo) {
    const int k = Wyrazenie({QStringLiteral("OBR"), QString::fromLatin1(kKonto)});
    modul->NoweObliczenia();
    EXPECT_EQ(Wartosc(k), K("150"));
    const qint64 przed = Polecenia();
    EXPECT_EQ(Wartosc(k, QStringLiteral("M"), 61), K("150")) << "another object is answered from the memo";
    EXPECT_EQ(Polecenia(), przed);
    modul->NoweObliczenia();
    EXPECT_EQ(Wartosc(k, QStringLiteral("M"), 61), K("0")) << "a new calculation asks again";
    EXPECT_EQ(Polecenia(), przed + 1);

    // Two templates with one fixed part share one account set, each with its own accounts.
    DefWyrazenia s1{QStringLiteral("OBR"), {}, QStringLiteral("201-?1")};
    DefWyrazenia s2{QStringLiteral("OBR"), {}, QStringLiteral("201-?2")};
    const int k1 = Wyrazenie(s1), k2 = Wyrazenie(s2);
    modul->WyszukajWyrazenie(k1);
    modul->WyszukajWyrazenie(k2);
    modul->NoweObliczenia();
    const qint64 zbiory = Polecenia();
    EXPECT_EQ(Wartosc(k1), K("150"));
    EXPECT_EQ(Wartosc(k2), K("30"));
    EXPECT_EQ(Polecenia(), zbiory + 1);
    EXPECT_EQ(modul->WykazKontWyrazen()->Count(), 1);

    // A balance asked twice for one day reads once; another day reads again.
    KvnCurrency wn, ma;
    modul->SaldoKontaWyrazenia(QString::fromLatin1(kKonto), {}, 0, QDate(Rok, 3, 1), 12, wn, ma,
                               QStringLiteral("SLA"), 0);
    const qint64 saldo = Polecenia();
    modul->SaldoKontaWyrazenia(QString::fromLatin1(kKonto), {}, 0, QDate(Rok, 3, 1), 12, wn, ma,
                               QStringLiteral("SLA"), 0);
    EXPECT_EQ(Polecenia(), saldo);
    EXPECT_EQ(wn, K("1150"));
    modul->SaldoKontaWyrazenia(QString::fromLatin1(kKonto), {}, 0, QDate(Rok, 2, 1), 12, wn, ma,
                               QStringLiteral("SLA"), 0);
    EXPECT_EQ(Polecenia(), saldo + 1);
    EXPECT_EQ(wn, K("1100"));
}

TEST_F(WartoscWyrazenia, RegisterSumsReadPositionsOrDocumentsByTheirSettlement) {
    DefWyrazenia ntv{QStringLiteral("RJNTV")};
    ntv.pocz = QStringLiteral("M3");
    DefWyrazenia ntt = ntv;
    ntt.operacja = QStringLiteral("RJNTT");
    ntt.rozlVat = QStringLiteral(";");
    DefWyrazenia vks = ntv;
    vks.operacja = QStringLiteral("RJVKS");
    DefWyrazenia npa = ntv;
    npa.operacja = QStringLiteral("RJNPA");
    EXPECT_EQ(Wartosc(Wyrazenie(ntv)), K("70")) << "net 100 less 30 without VAT";
    EXPECT_EQ(Wartosc(Wyrazenie(ntt)), K("100")) << "a settlement list of ';' alone is no list";
    EXPECT_EQ(Wartosc(Wyrazenie(vks)), K("2.1"));
    EXPECT_EQ(Wartosc(Wyrazenie(npa)), K("60.87")) << "70 * 14 / 16.10";
    DefWyrazenia wiersz = ntt;
    wiersz.rodzajVat = QStringLiteral("O");
    wiersz.rozlVat.clear();
    EXPECT_EQ(Wartosc(Wyrazenie(wiersz)), K("100")) << "any VAT-return row";

    modul->ObliczeniaVAT = 2;
    modul->NoweObliczenia();
    DefWyrazenia kwiecien = ntt;
    kwiecien.pocz = QStringLiteral("M4");
    kwiecien.rozlVat = QStringLiteral("O");
    EXPECT_EQ(Wartosc(Wyrazenie(kwiecien)), K("60")) << "the correction line lowers the invoice";
    DefWyrazenia koszty = kwiecien;
    koszty.operacja = QStringLiteral("RJVKS");
    koszty.rozlVat = QStringLiteral("P");
    EXPECT_EQ(Wartosc(Wyrazenie(koszty)), K("18.4")) << "40 % of 46, the yearly percent";
}

TEST_F(WartoscWyrazenia, RegisterListsOfAnExpressionAreReadAsKeysAndCodesOrRefused) {
    DefWyrazenia zle{QStringLiteral("RJNTT")};
    zle.pocz = QStringLiteral("M3");
    zle.rejestry = QStringLiteral(";102;1) OR (1=1");
    zle.ident = QStringLiteral("ZLE_REJESTRY");
    DefWyrazenia zleRozl = zle;
    zleRozl.rejestry = QStringLiteral(";102");
    zleRozl.rozlVat = QStringLiteral("O;X'");
    zleRozl.ident = QStringLiteral("ZLE_ROZLICZENIE");
    const QString blad = Blad([&] { Wartosc(Wyrazenie(zle)); });
    EXPECT_TRUE(blad.startsWith(QStringLiteral("Niewłaściwy wykaz rejestrów"))) << blad.toStdString();
    EXPECT_TRUE(blad.endsWith(QStringLiteral("ZLE_REJESTRY"))) << blad.toStdString();
    EXPECT_TRUE(Blad([&] { Wartosc(Wyrazenie(zleRozl)); }).endsWith(QStringLiteral("ZLE_ROZLICZENIE")));
    EXPECT_EQ(modul->WykazRejestrowWyrazen()->Count(), 0) << "nothing half read stays cached";
    DefWyrazenia dobre = zleRozl;
    dobre.rozlVat = QStringLiteral("O");
    dobre.ident.clear();
    EXPECT_EQ(Wartosc(Wyrazenie(dobre)), K("100"));
}

} // namespace
