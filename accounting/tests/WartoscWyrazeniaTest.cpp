#include "accounting/dmWyrazenia.h"
#include "accounting/tests/WyrazeniaTestBed.h"
#include "helpers/finfunc/RoczneDaneFinansowe.h"
#include "testsupport/ErrorText.h"

namespace {

constexpr const char* kKonto = ";000010;000011;";

// A value as the evaluator rounds it: the double nearest to its decimal text.
double K(const char* tekst) {
    return QString::fromLatin1(tekst).toDouble();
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
        {"ZAOKRAGLENIE above 4 keeps its places", op("DZ", {dziesiec, trzy}, 9), "3.333333333"},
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
    EXPECT_EQ(wn.ToDouble(), K("1150"));
    modul->SaldoKontaWyrazenia(QString::fromLatin1(kKonto), {}, 0, QDate(Rok, 2, 1), 12, wn, ma,
                               QStringLiteral("SLA"), 0);
    EXPECT_EQ(Polecenia(), saldo + 1);
    EXPECT_EQ(wn.ToDouble(), K("1100"));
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

// February as the automata of that month ask it: the averages of cumulative turnover take the
// year up to the day after the start and up to the end of the period.
TEST_F(WartoscWyrazenia, AveragesOfCumulativeTurnoverTakeTheYearUpToTheStartAndToTheEnd) {
    const auto luty = [this](int klucz) {
        modul->NoweObliczenia();
        return modul->WartoscWyrazenia(klucz, QDate(Rok, 2, 1), QDate(Rok, 3, 1), 2, 2, {}, 0, 0);
    };
    // 201-01 to 2 February: 1000 opened and 100 of January; to 1 March also 50 of February.
    DefWyrazenia pobr{QStringLiteral("POBR"), {}, QStringLiteral("201-01")};
    EXPECT_EQ(luty(Wyrazenie(pobr)), K("1125")) << "(1100 + 1150) / 2";
    pobr.strona = QStringLiteral("M");
    EXPECT_EQ(luty(Wyrazenie(pobr)), K("0"));
    // 201-02 has 30 debit on 10 February only: (0 + 30) / 2, here to whole units.
    DefWyrazenia polowa{QStringLiteral("POBR"), {}, QStringLiteral("201-02")};
    polowa.zaokraglenie = 0;
    EXPECT_EQ(luty(Wyrazenie(polowa)), K("15"));

    const int obroty = Wyrazenie({QStringLiteral("OBR"), QString::fromLatin1(kKonto)});
    const int drugie = Wyrazenie({QStringLiteral("OBR"), QString::fromLatin1(kKonto)});
    const auto srdo = [this, obroty, drugie](const char* znak, int argumentow) {
        const int k = Wyrazenie({QStringLiteral("SRDO")});
        for (int lp = 1; lp <= argumentow; ++lp)
            Argument(k, lp == 1 ? obroty : drugie, znak, lp);
        return k;
    };
    EXPECT_EQ(luty(srdo("+", 1)), K("1125")) << "the argument to 2 February and to 1 March";
    EXPECT_EQ(luty(srdo("-", 1)), K("-1125")) << "a negative argument turns the average";
    EXPECT_EQ(luty(srdo("+", 2)), K("0")) << "the average takes one argument only";
    // The first value of a period starting with the opening month reaches into January.
    const int styczen = srdo("+", 1);
    modul->NoweObliczenia();
    EXPECT_EQ(modul->WartoscWyrazenia(styczen, QDate(Rok, 1, 1), QDate(Rok, 2, 1), 0, 1, {}, 0, 0), K("1050"))
        << "(1000 + 1100) / 2: the first value runs to 2 January";
}

// An auxiliary register of beds: one unit 1 and another 2. A unit's share keeps the places its
// expression asks for, more than an amount has.
TEST_F(WartoscWyrazenia, AuxiliaryRegistersGiveAUnitsValueItsShareOfTheRestAndTheTotal) {
    database->Exec("DELETE FROM EwidencjaPomocnicza WHERE IDENT = 'LOZKA'");
    database->Exec("DELETE FROM DefEwidencjiPomocniczej WHERE IDENT = 'LOZKA'");
    database->Exec("INSERT INTO DefEwidencjiPomocniczej (IDENT, NAZWA, TYP, POBIERANIE) VALUES "
                   "('LOZKA', 'Łóżka', 'S', 'E')");
    for (const auto& [zaklad, ilosc] : {std::pair{61, 1}, std::pair{62, 2}})
        database->Exec("INSERT INTO EwidencjaPomocnicza (IDENT, ZAKLAD, ROK, MIESIAC, ILOSC) VALUES "
                       "('LOZKA', :z, :r, 1, :i)",
                       {zaklad, Rok, ilosc});
    const auto ewidencja = [this](const char* opr, const QString& typ = {}, int dotyczy = 0,
                                  int zaokraglenie = 2) {
        DefWyrazenia d{QString::fromLatin1(opr)};
        d.ewidencja = QStringLiteral("LOZKA");
        d.typDotyczy = typ;
        d.dotyczy = dotyczy;
        d.zaokraglenie = zaokraglenie;
        return Wyrazenie(d);
    };
    const QString M = QStringLiteral("M");
    const struct {
        const char* opis;
        int klucz;
        QString typ;
        int dotyczy;
        const char* wartosc;
    } cases[] = {
        {"the unit of the expression", ewidencja("EWP", M, 62), {}, 0, "2"},
        {"the expression's unit before the caller's", ewidencja("EWP", M, 62), M, 61, "2"},
        {"the caller's unit", ewidencja("EWP"), M, 61, "1"},
        {"no unit", ewidencja("EWP"), {}, 0, "0"},
        {"a unit of another kind is none", ewidencja("EWP"), QStringLiteral("K"), 61, "0"},
        {"the rest of the total, in percent", ewidencja("PEWP", M, 62), {}, 0, "33.33"},
        {"a share keeps its six places", ewidencja("PEWP", M, 61, 6), {}, 0, "66.666667"},
        {"without a unit the whole total is the rest", ewidencja("PEWP"), {}, 0, "100"},
        {"the total", ewidencja("SEWP"), M, 61, "3"},
        {"the total of its own unit", ewidencja("SEWP", M, 61), M, 61, "3"},
        {"the total of another unit's expression", ewidencja("SEWP", M, 61), M, 62, "0"},
        {"the total of a unit's expression for no unit", ewidencja("SEWP", M, 61), {}, 0, "0"},
    };
    for (const auto& c : cases) {
        modul->NoweObliczenia();
        EXPECT_EQ(Wartosc(c.klucz, c.typ, c.dotyczy), K(c.wartosc)) << c.opis;
    }
    DefWyrazenia pusta{QStringLiteral("PEWP")};
    pusta.ewidencja = QStringLiteral("BRAK");
    EXPECT_EQ(Wartosc(Wyrazenie(pusta)), K("0")) << "an empty register has no share";
}

// A coefficient keeps its places: an exact column of four would have made a third 0.3333.
TEST_F(WartoscWyrazenia, ACoefficientKeepsItsPlaces) {
    DefWyrazenia trzecia{QStringLiteral("OBR"), QString::fromLatin1(kKonto)};
    trzecia.wspolczynnik = "0.333333333";
    trzecia.zaokraglenie = 6;
    EXPECT_EQ(Wartosc(Wyrazenie(trzecia)), K("50")) << "150 × 0.333333333 is 49.99999995, to six places 50";
    trzecia.zaokraglenie = 9;
    EXPECT_EQ(Wartosc(Wyrazenie(trzecia)), K("49.99999995")) << "not 49.9995 of a four-place coefficient";
    EXPECT_EQ(Wartosc(Stala("0.333333333")), K("0.333333333")) << "a constant is its coefficient";
}

// Rent invoices and monthly rent charges of March, by rate: 100 at A with 23 VAT and 50 free
// invoiced, 200 at B with 16 VAT charged.
TEST_F(WartoscWyrazenia, RentSumsOfTheStartMonthGiveTheirFieldsByRate) {
    database->Exec("DELETE FROM Skl_faktur_czynszowych WHERE KLUCZ IN (851, 852, 853)");
    database->Exec("DELETE FROM Faktury_czynszowe WHERE KLUCZ IN (850, 854)");
    database->Exec("DELETE FROM Skl_miesiecznych_czynszow WHERE KLUCZ IN (861)");
    database->Exec("DELETE FROM Miesieczne_czynsze WHERE KLUCZ IN (860)");
    database->Exec("INSERT INTO Faktury_czynszowe (KLUCZ, ROK_WYST, MIESIAC_WYST) VALUES (850, :r, 3)",
                   {Rok});
    database->Exec("INSERT INTO Faktury_czynszowe (KLUCZ, ROK_WYST, MIESIAC_WYST) VALUES (854, :r, 4)",
                   {Rok});
    const char* skladnik =
        "INSERT INTO Skl_faktur_czynszowych (KLUCZ, FAKTURA_CZYNSZOWA, PROCENT_VAT, NETTO, "
        "VAT, PRZYPIS) VALUES (:k, :f, :t, :n, :v, :b)";
    database->Exec(skladnik, {851, 850, "A", "100", "23", "123"});
    database->Exec(skladnik, {852, 850, "Z", "50", "0", "50"});
    database->Exec(skladnik, {853, 854, "A", "999", "0", "999"});
    database->Exec("INSERT INTO Miesieczne_czynsze (KLUCZ, ROK, MIESIAC) VALUES (860, :r, 3)", {Rok});
    database->Exec("INSERT INTO Skl_miesiecznych_czynszow (KLUCZ, MIES_CZYNSZ, PROCENT_VAT, NETTO, VAT, "
                   "PRZYPIS) VALUES (861, 860, 'B', '200', '16', '216')");
    const struct {
        const char* kod;
        const char* wartosc;
    } cases[] = {{"FCZBT", "173"}, {"FCZNT", "150"}, {"FCZVT", "23"}, {"FCZNA", "100"}, {"FCZVA", "23"},
                 {"FCZNZ", "50"},  {"FCZNB", "0"},   {"FCZXX", "0"},  {"NCZBT", "216"}, {"NCZNT", "200"},
                 {"NCZVT", "16"},  {"NCZNB", "200"}, {"NCZVB", "16"}, {"NCZNA", "0"}};
    for (const auto& c : cases) {
        DefWyrazenia d{QString::fromLatin1(c.kod)};
        d.pocz = QStringLiteral("M3");
        EXPECT_EQ(Wartosc(Wyrazenie(d)), K(c.wartosc)) << c.kod;
    }
    // One question per month and kind, whatever the fields asked.
    EXPECT_EQ(modul->WykazFCZ()->Count(), 1);
    EXPECT_EQ(modul->WykazNCZ()->Count(), 1);
}

// May's sales register by positions: rows of the VAT return 14 (also left empty) and 15, and a
// purchase; the return row narrows the sales only.
TEST_F(WartoscWyrazenia, ThePositionsOfAReturnRowAreTheSalesOfThatRow) {
    database->Exec("DELETE FROM PozycjeRejestruVAT WHERE REJESTR = 841");
    database->Exec("DELETE FROM RejestryVAT WHERE KLUCZ = 841");
    database->Exec("DELETE FROM DokumentyKsiegowe WHERE KLUCZ = 840");
    database->Exec(
        "INSERT INTO DokumentyKsiegowe (KLUCZ, ROK, MIESIAC, DATA_REJ, TYP, DEFINICJA, ZATWIERDZIL, "
        "VATROK, VATMIESIAC) VALUES (840, :r, 5, :d, 'R', 102, 1, :r2, 5)",
        {Rok, QDate(Rok, 5, 4), Rok});
    database->Exec(
        "INSERT INTO RejestryVAT (KLUCZ, DOKUMENT, WERSJA, ROK, MIESIAC) VALUES (841, 840, 0, :r, 5)", {Rok});
    const char* pozycja =
        "INSERT INTO PozycjeRejestruVAT (KLUCZ, REJESTR, LP, VATROK, VATMIESIAC, TYPVAT, VATTYP, "
        "DLAURZEDU, WIERSZVAT7, NETTO, VAT, VAT_KOSZTY, BRUTTO) VALUES (:k, 841, :lp, :r, 5, 'A', 'O', "
        ":u, :w, :n, 0, 0, :b)";
    const struct {
        const char* dlaUrzedu;
        QVariant wiersz;
        const char* netto;
    } pozycje[] = {{"FO", QStringLiteral("14"), "40"},
                   {"ZO", QString(""), "5"},
                   {"FO", QVariant(), "7"},
                   {"FO", QStringLiteral("15"), "11"},
                   {"FP", QStringLiteral("14"), "1000"}};
    int lp = 0;
    for (const auto& p : pozycje) {
        ++lp;
        database->Exec(pozycja,
                       {842 + lp, lp, Rok, QString::fromLatin1(p.dlaUrzedu), p.wiersz, p.netto, p.netto});
    }
    const auto netto = [this](const char* rodzaj, const char* wiersz) {
        DefWyrazenia d{QStringLiteral("RJNTT")};
        d.pocz = QStringLiteral("M5");
        d.rodzajVat = QString::fromLatin1(rodzaj);
        d.wierszVat7 = QString::fromLatin1(wiersz);
        return Wartosc(Wyrazenie(d));
    };
    EXPECT_EQ(netto("O", "14"), K("52")) << "row 14, empty or not given";
    EXPECT_EQ(netto("O", "15"), K("11"));
    EXPECT_EQ(netto("O", ""), K("63")) << "any row of the sales";
    EXPECT_EQ(netto("N", "14"), K("1000")) << "the row does not narrow the purchases";
    EXPECT_EQ(netto("R", "14"), K("1063")) << "every position";
}

} // namespace
