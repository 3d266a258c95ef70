#include "assets/tests/SrodkiTestBed.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "framework/session/KvnStatementCount.h"
#include "platform/core/KvnError.h"
#include "testsupport/ErrorText.h"

#include <QDate>
#include <QStringList>
#include <map>

namespace {

using namespace srodki_test;

constexpr int Pododdzial = 9103;

// The asset list, the classification, the asset accounts and the document lists of the
// register of May 2026.
class WykazySrodkowTest : public SrodkiTestBed {
protected:
    static void SetUpTestSuite() {
        SrodkiTestBed::SetUpTestSuite();
        database->Exec("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, IDENT, NADRZEDNY) VALUES (:k, 'Sala A', "
                       "'O', 'SA', :n)",
                       {Pododdzial, Oddzial});
        // A procedure that writes, which a caller's condition might name.
        database->Exec("CREATE TABLE KVN_TEST_ZAPIS (K INTEGER)");
        database->Exec(
            "CREATE PROCEDURE KVN_TEST_PISZ RETURNS (K INTEGER) AS BEGIN INSERT INTO KVN_TEST_ZAPIS "
            "VALUES (1); K = 1; SUSPEND; END");
    }

    // The inventory numbers of the list's rows, in its order.
    QStringList Numery(TKvnClientDataSet& d, const char* pole = "NR_INWENT") {
        QStringList wynik;
        for (d.First(); !d.Eof(); d.Next())
            wynik << d.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
        return wynik;
    }

    QStringList Lista(const char* stan,
                      std::initializer_list<std::pair<const char*, QVariant>> wartosci = {}) {
        TKvnOpenDataObject o;
        for (const auto& [nazwa, wartosc] : wartosci)
            o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
        dm->WykazSrodkowWgStanu(QString::fromLatin1(stan), true);
        dm->WykazSrodkowOtworz(o);
        return Numery(*dm->WykazSrodkow());
    }

    TKvnClientDataSet& W() { return *dm->WykazSrodkow(); }
};

TEST_F(WykazySrodkowTest, TheStateFilterReadsAcceptanceAndLiquidationAtTheWorkingPeriod) {
    Srodek(1);                  // in use
    Srodek(2, {{"STAN", "L"}}); // liquidated in March of this year
    Linia(50, 2026, 3, "U", 2, {{"ILOSC", 1}});
    Srodek(3, {{"STAN", "L"}}); // liquidated last year
    Linia(51, 2025, 6, "U", 3, {{"ILOSC", 1}});
    Srodek(4, {{"STAN", "L"}}); // liquidated after the working period
    Linia(52, 2026, 7, "U", 4, {{"ILOSC", 1}});
    Srodek(5); // accepted after the working period
    Linia(53, 2026, 8, "P", 5, {{"ILOSC", 1}});
    Srodek(6, {{"STAN", "N"}});
    const struct {
        const char* filtr;
        QStringList numery;
    } przypadki[] = {
        {"", {"NR/1", "NR/2", "NR/4"}},
        {"CN", {"NR/1", "NR/2", "NR/4", "NR/6"}},
        {"N", {"NR/6"}},
        {"C", {"NR/1", "NR/4"}},
        {"L", {"NR/2", "NR/3"}},
    };
    for (const auto& p : przypadki) {
        QStringList numery = Lista(p.filtr, {{"SrodkiOrder", "S.Nr_inwent"}});
        EXPECT_EQ(numery, p.numery) << "filter '" << p.filtr << "'";
    }
}

TEST_F(WykazySrodkowTest, GroupingLevelsSumsAndTheFullyDepreciatedValue) {
    program->Params.WriteAsString(QStringLiteral("GrupySrodkow"), QStringLiteral("4"),
                                  QStringLiteral("Maszyny"));
    Srodek(1, {{"AMORT_BIEZACA", 1200}});
    Srodek(2, {{"AMORT_BIEZACA", 300}});
    W().KvnDataSetCustomState().WriteAsInteger(QStringLiteral("CALCULATE"), QStringLiteral("GRUPOWANIE"), 3);
    W().KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("SUMY"), true);
    Lista("", {{"SrodkiOrder", "S.Nr_inwent"}});
    W().First();
    EXPECT_EQ(W().FieldByName(QStringLiteral("Poziom1")).AsString(), u"4 Maszyny");
    EXPECT_EQ(W().FieldByName(QStringLiteral("Poziom2")).AsString(), u" ...") << "an empty code of kind 0";
    EXPECT_DOUBLE_EQ(W().FieldByName(QStringLiteral("Amort_calkowite")).AsFloat(), 1200);
    EXPECT_DOUBLE_EQ(W().FieldByName(QStringLiteral("Brutto")).AsFloat(), 1200);
    EXPECT_EQ(W().FieldByName(QStringLiteral("OpisSrodka")).AsString(), u"Aparat, nr_inwent. NR/1");
    W().Next();
    EXPECT_TRUE(W().FieldByName(QStringLiteral("Amort_calkowite")).IsNull());
    EXPECT_DOUBLE_EQ(W().FieldByName(QStringLiteral("Wart_netto")).AsFloat(), 900);
}

TEST_F(WykazySrodkowTest, TheListsSumsReadTheLinesOfAllItsAssetsInOneStatement) {
    for (int k = 1; k <= 6; ++k) {
        Srodek(k, {{"WART_BIEZACA", 1000}, {"AMORT_BIEZACA", 100}});
        Linia(100 + k, 2026, 2, "A", k, {{"APRZYCHOD", 50}});
        Linia(200 + k, 2026, 7, "A", k, {{"APRZYCHOD", 50}});
    }
    W().KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("SUMY"), true);
    TKvnOpenDataObject o;
    const qint64 przed = KvnStatementCount();
    dm->WykazSrodkowOtworz(o);
    double suma = 0;
    for (W().First(); !W().Eof(); W().Next())
        suma += W().FieldByName(QStringLiteral("Amort_ogolem")).AsFloat();
    EXPECT_DOUBLE_EQ(suma, 6 * 50) << "July's depreciation is after the working period";
    EXPECT_LE(KvnStatementCount() - przed, 6) << "not a statement per row";
    // The sums of one asset outside the list read its lines anew.
    dm->SrodkiOtworz(1);
    EXPECT_DOUBLE_EQ(dm->SumySrodka(*dm->SrodkiTrwale())[QStringLiteral("Amort_ogolem")], 50);
}

// A list of most of the register reads every line in one pass, a list of one unit by the lines'
// index: each gives every asset the sums it has alone, the line that brought it in included.
TEST_F(WykazySrodkowTest, ListsOfTheWholeRegisterAndOfOneUnitGiveEachAssetItsOwnSums) {
    for (int k = 1; k <= 5; ++k) {
        Srodek(k, {{"WART_BIEZACA", 1000}, {"AMORT_BIEZACA", 100}});
        Linia(100 + k, 2026, 2, "A", k, {{"APRZYCHOD", 10 * k}});
    }
    // Part of asset 5 moved in March into asset 6 of the subunit.
    Srodek(6, {{"ZAKLAD", Pododdzial},
               {"WART_BIEZACA", 400},
               {"AMORT_BIEZACA", 40},
               {"DATA_ZAK", QDate(2026, 3, 10)}});
    Linia(110, 2026, 3, "-", 5,
          {{"ILOSC", 1},
           {"SRODEKPRZENIESIONY", 6},
           {"WROZCHOD", 400},
           {"WPRZYCHOD", 400},
           {"AROZCHOD", 40},
           {"APRZYCHOD", 40}});
    Linia(111, 2026, 4, "A", 6, {{"APRZYCHOD", 7}});
    Linia(112, 2026, 8, "A", 6, {{"APRZYCHOD", 7}});
    const char* const pola[] = {"Wart_ogolem", "Amort_ogolem", "Amort_roku", "WPrzychod",
                                "WRozchod",    "APrzychod",    "ARozchod",   "IStan"};
    std::map<int, TSumySrodka> same;
    for (int k = 1; k <= 6; ++k) {
        dm->SrodkiOtworz(k);
        same[k] = dm->SumySrodka(S());
    }
    ASSERT_DOUBLE_EQ(same[6][QStringLiteral("WPrzychod")], 400) << "the transfer brought asset 6 in";
    W().KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("SUMY"), true);
    const struct {
        const char* jaki;
        int zaklad;
        QList<int> srodki;
    } wykazy[] = {{"the whole register", 0, {1, 2, 3, 4, 5, 6}}, {"one unit", Pododdzial, {6}}};
    for (const auto& w : wykazy) {
        SCOPED_TRACE(w.jaki);
        TKvnOpenDataObject o;
        o.FieldByName(QStringLiteral("SrodkiOrder"))->SetAsString(QStringLiteral("S.Klucz"));
        if (w.zaklad)
            o.FieldByName(QStringLiteral("ZakladSrodka"))->SetAsInteger(w.zaklad);
        dm->WykazSrodkowOtworz(o);
        QList<int> srodki;
        for (W().First(); !W().Eof(); W().Next()) {
            const int k = W().FieldByName(QStringLiteral("KLUCZ")).AsInteger();
            srodki << k;
            for (const char* pole : pola)
                EXPECT_DOUBLE_EQ(W().FieldByName(QString::fromLatin1(pole)).AsFloat(),
                                 same[k][QString::fromLatin1(pole)])
                    << "asset " << k << ", " << pole;
        }
        EXPECT_EQ(srodki, w.srodki);
    }
}

TEST_F(WykazySrodkowTest, TheSuperiorUnitNamesTheListsUnit) {
    Srodek(1, {{"ZAKLAD", Pododdzial}});
    Lista("", {{"JednostkiNadrzedne", true}});
    EXPECT_EQ(W().FieldByName(QStringLiteral("Z_NAZWA")).AsString().trimmed(), u"Chirurgia");
    Lista("");
    EXPECT_EQ(W().FieldByName(QStringLiteral("Z_NAZWA")).AsString().trimmed(), u"Sala A");
    EXPECT_EQ(Lista("", {{"SymbolZakladu", "S"}}), QStringList{"NR/1"});
    EXPECT_EQ(Lista("", {{"ZakladSrodka", Oddzial}}), QStringList{});
}

TEST_F(WykazySrodkowTest, AssetNamesAreFoundByTheirBeginningAnywhereAndInCapitals) {
    const char* nazwy[] = {"Pompa infuzyjna", "POMPA", "Duża pompa", "Ssak", "O'Pompa"};
    for (int k = 1; k <= 5; ++k) {
        Srodek(k);
        Db().Exec("UPDATE Indeks SET NAZWA = :n WHERE KLUCZ = :k", {QString::fromUtf8(nazwy[k - 1]), k});
    }
    EXPECT_EQ(Lista("", {{"NazwaSrodka", "pompa"}, {"SrodkiOrder", "S.Nr_inwent"}}),
              (QStringList{"NR/1", "NR/2", "NR/3", "NR/5"}));
    EXPECT_EQ(Lista("", {{"NazwaSrodka", "o'pompa"}}), QStringList{"NR/5"}) << "every value is bound";
    EXPECT_EQ(Lista("", {{"NrInwentSrodka", "nr/4"}}), QStringList{"NR/4"});
    // Equipment has no kind or group condition, whatever the object holds.
    Srodek(6, {{"KSIEGOWOSC", "2"}});
    EXPECT_EQ(Lista("", {{"Wyposazenie", true}, {"RodzajSrodka", "0"}, {"GrupaSrodka", "9"}}),
              QStringList{"NR/6"});
    EXPECT_EQ(Lista("", {{"RodzajSrodka", "0"}, {"GrupaSrodka", "9"}}), QStringList{});
}

TEST_F(WykazySrodkowTest, ASortAndAConditionOfTheCallerCannotWrite) {
    Srodek(1);
    EXPECT_THROW(Lista("", {{"SrodkiOrder", "1; DELETE FROM SrodkiTrwale"}}), EKvnError);
    EXPECT_NO_THROW(Lista("", {{"SrodkiOrder", "I.Nazwa DESC, S.Nr_inwent"}}));
    EXPECT_ANY_THROW(Lista("", {{"Sql", "EXISTS(SELECT 1 FROM KVN_TEST_PISZ)"}}));
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM KVN_TEST_ZAPIS"), 0);
    EXPECT_EQ(Lista("", {{"Sql", "S.Klucz = :k"}, {"SqlParams", "1"}}), QStringList{"NR/1"});
}

// --- Classification and asset accounts -------------------------------------------------------------------

TEST_F(WykazySrodkowTest, ClassificationCodesBeginWithTheirGroupAndAreOnePerGroup) {
    const struct {
        const char* kst;
        const char* blad;
    } przypadki[] = {{"1", "Za krótki symbol klasyfikacji"},
                     {"20", "Pierwszy znak klasyfikacji musi odpowiadać grupie"},
                     {"10", ""},
                     {"10", "Występuje już pozycja dla podanej grupy i symbolu klasyfikacji"},
                     {"11", ""}};
    for (const auto& p : przypadki) {
        dm->KlasyfikacjaAppend(QStringLiteral("1"));
        Ustaw(*dm->Klasyfikacja(), "KST", p.kst);
        Ustaw(*dm->Klasyfikacja(), "NAZWA", "Budynki");
        EXPECT_EQ(Blad([&] { dm->KlasyfikacjaZapisz(); }), QString::fromUtf8(p.blad)) << p.kst;
        dm->KlasyfikacjaAnuluj();
    }
    TKvnClientDataSet& k = *dm->Klasyfikacja();
    dm->KlasyfikacjaOtwarcie(QStringLiteral("1"));
    ASSERT_TRUE(k.Locate(QStringLiteral("KST"), QStringLiteral("11")));
    k.Edit();
    Ustaw(k, "NAZWA", "Budynki mieszkalne");
    const qint64 przed = KvnStatementCount();
    k.Post();
    EXPECT_EQ(KvnStatementCount() - przed, 0) << "a new name asks nothing";
    dm->KlasyfikacjaZapisz();
    k.Edit();
    Ustaw(k, "KST", "10");
    EXPECT_EQ(Blad([&] { dm->KlasyfikacjaZapisz(); }),
              QStringLiteral("Występuje już pozycja dla podanej grupy i symbolu klasyfikacji"))
        << "an edit onto another row's code";
    dm->KlasyfikacjaAnuluj();
    EXPECT_EQ(
        TKvnParamList(dm->SlownikKlasyfikacji()).ReadAsString(QStringLiteral("1"), QStringLiteral("11")),
        u"Budynki mieszkalne");
}

TEST_F(WykazySrodkowTest, AssetAccountsProposeTheRestOfThePercentAndCheckTheirRows) {
    Srodek(1);
    const auto wiersz = [&](double procent, const char* ewidencja) {
        dm->KontaSrodkowAppend(1, 2026);
        Ustaw(*dm->KontaSrodkow(), "KLUCZE", ";004006;");
        if (procent > 0)
            Ustaw(*dm->KontaSrodkow(), "PROCENT", procent);
        if (ewidencja)
            Ustaw(*dm->KontaSrodkow(), "EWIDENCJA", ewidencja);
        dm->KontaSrodkowZapisz();
    };
    wiersz(30, nullptr);
    wiersz(45.5, nullptr);
    dm->KontaSrodkowAppend(1, 2026);
    EXPECT_DOUBLE_EQ(F(*dm->KontaSrodkow(), "PROCENT"), 24.5);
    EXPECT_EQ(dm->KontaSrodkow()->FieldByName(QStringLiteral("LP")).AsInteger(), 3);
    Ustaw(*dm->KontaSrodkow(), "KLUCZE", ";004006;");
    dm->KontaSrodkowZapisz();
    EXPECT_EQ(Blad([&] {
                  dm->KontaSrodkowAppend(1, 2026);
                  Ustaw(*dm->KontaSrodkow(), "KLUCZE", ";004006;");
                  dm->KontaSrodkowZapisz();
              }),
              QStringLiteral("Brak lub błędny procent"))
        << "the rows add up to 100";
    EXPECT_TRUE(dm->KontaSrodkow()->FieldByName(QStringLiteral("PROCENT")).IsNull());
    dm->KontaSrodkowAnuluj();
    dm->KontaSrodkowAppend(1, 2026);
    EXPECT_EQ(Blad([&] { dm->KontaSrodkowZapisz(); }), QStringLiteral("Brak konta księgowego"));
    dm->KontaSrodkowAnuluj();
    wiersz(40, "POW");
    EXPECT_DOUBLE_EQ(Kolumna("SELECT PROCENT FROM KontaSrodkow WHERE SrodekTrwaly = 1 AND LP = :lp", 4), 0)
        << "a row of a register carries no percent";
}

// --- Document lists
// -----------------------------------------------------------------------------------------

TEST_F(WykazySrodkowTest, TheLineListShowsATransferForBothAssets) {
    Srodek(1, {{"KSIEGOWOSC", "2"}, {"ILOSC", 3}});
    Srodek(2, {{"KSIEGOWOSC", "2"}, {"ILOSC", 2}});
    Linia(60, 2026, 5, "-", 1,
          {{"ILOSC", 2}, {"SRODEKPRZENIESIONY", 2}, {"WBO", 1200}, {"WROZCHOD", 800}, {"WPRZYCHOD", 800}});
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Wyposazenie"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("DokSrodkowOrder"))->SetAsString(QStringLiteral("S.Nr_inwent"));
    dm->WykazPozDokSrodkowOtworz(o);
    TKvnClientDataSet& d = *dm->WykazPozDokSrodkow();
    ASSERT_EQ(Numery(d), (QStringList{"NR/1", "NR/2"}));
    d.First();
    EXPECT_EQ(d.FieldByName(QStringLiteral("KLUCZ_1")).AsInteger(), 1);
    EXPECT_EQ(d.FieldByName(QStringLiteral("ZmianyIlosci")).AsInteger(), -2);
    EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("WartoscPozycji")).AsFloat(), 400);
    d.Next();
    EXPECT_EQ(d.FieldByName(QStringLiteral("ZmianyIlosci")).AsInteger(), 2);
}

TEST_F(WykazySrodkowTest, TheDocumentListNeedsADefinitionAndTakesTheDatesOnlyWhenAsked) {
    for (int k = 1; k <= 3; ++k)
        Srodek(k);
    for (int k = 1; k <= 3; ++k)
        Linia(70, 2026, 5, "K", k, {{"WPRZYCHOD", 10}});
    Linia(71, 2025, 5, "K", 1, {{"WPRZYCHOD", 10}}); // no definition of 2025
    Linia(72, 2026, 4, "K", 2, {{"WPRZYCHOD", 10}});
    Db().Exec("UPDATE DokumentySrodkow SET TYPSRODKOW = 'S'");
    const auto lista = [&](std::initializer_list<std::pair<const char*, QVariant>> wartosci) {
        TKvnOpenDataObject o;
        for (const auto& [nazwa, wartosc] : wartosci)
            o.FieldByName(QString::fromLatin1(nazwa))->SetAsVariant(wartosc);
        dm->WykazDokSrodkowOtworz(o);
        QStringList klucze;
        for (TKvnClientDataSet& d = *dm->WykazDokSrodkow(); !d.Eof(); d.Next())
            klucze << QString::number(d.FieldByName(QStringLiteral("KLUCZ")).AsInteger());
        return klucze;
    };
    EXPECT_EQ(lista({}), (QStringList{"72", "70"}));
    const QDateTime od(QDate(2026, 5, 1), QTime());
    const QDateTime doDnia(QDate(2026, 5, 10), QTime());
    EXPECT_EQ(lista({{"DokSrodkowDataOd", od}, {"DokSrodkowDataDo", doDnia}}), (QStringList{"72", "70"}))
        << "the dates count only with the period switch";
    EXPECT_EQ(lista({{"OkresSrodkow", true}, {"DokSrodkowDataOd", od}, {"DokSrodkowDataDo", doDnia}}),
              QStringList{"70"})
        << "a document of the second date is in";
    lista({{"DokSrodkowRok", 2026}, {"DokSrodkowMiesiac", 5}});
    TKvnClientDataSet& d = *dm->WykazDokSrodkow();
    d.First();
    EXPECT_EQ(d.FieldByName(QStringLiteral("Nr_inwent")).AsString(), u"NR/1, ...");
    EXPECT_EQ(d.FieldByName(QStringLiteral("NazwaSrodka")).AsString(), u"Aparat, ...");
}

} // namespace

namespace {

using namespace srodki_test;

class TabeleWykazuTest : public SrodkiTestBed {};

// A list's depreciation tables, simulated two years ahead on the list's own lines and records,
// are those of each asset listed alone.
TEST_F(TabeleWykazuTest, TheTablesOfAWholeListAreThoseOfEachAssetAlone) {
    for (int k = 1; k <= 4; ++k) {
        Srodek(k, {{"AMORT_BIEZACA", 100 * k}});
        Linia(300 + k, 2026, 3, "A", k, {{"APRZYCHOD", 12}, {"APRZYCHOD1", 12}});
    }
    dm->SetRokSrodkow(2028);
    dm->LiczenieTabeli = true;
    TKvnClientDataSet& w = *dm->WykazSrodkow();
    w.KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"), QStringLiteral("SUMY"), true);
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("SrodkiOrder"))->SetAsString(QStringLiteral("S.Klucz"));
    dm->WykazSrodkowOtworz(o);
    std::vector<double> razem;
    // A row is calculated when its fields are read; the table is that row's.
    for (w.First(); !w.Eof(); w.Next())
        if (w.FieldByName(QStringLiteral("Amort_ogolem")).AsFloat() >= 0)
            razem.push_back(dm->Tabela().Pole(QStringLiteral("ARok")) +
                            dm->Tabela().Pole(QStringLiteral("ABZ")));
    ASSERT_EQ(razem.size(), 4u);
    for (int k = 1; k <= 4; ++k) {
        TdmSrodki sam;
        sam.SetRoczneDaneFinansowe(dane.get());
        sam.SetRokSrodkow(2028);
        sam.LiczenieTabeli = true;
        sam.WykazSrodkow()->KvnDataSetCustomState().WriteAsBoolean(QStringLiteral("CALCULATE"),
                                                                   QStringLiteral("SUMY"), true);
        sam.WykazSrodkowSrodekTrwaly(k);
        ASSERT_GE(sam.WykazSrodkow()->FieldByName(QStringLiteral("Amort_ogolem")).AsFloat(), 0);
        EXPECT_DOUBLE_EQ(sam.Tabela().Pole(QStringLiteral("ARok")) + sam.Tabela().Pole(QStringLiteral("ABZ")),
                         razem[std::size_t(k - 1)])
            << k;
        EXPECT_GT(sam.Tabela().Pole(QStringLiteral("ARok")), 0)
            << "the asset depreciates in the simulated year";
        // Without a list the record's lines are read by queries of their own.
        TdmSrodki bezWykazu;
        bezWykazu.SetRoczneDaneFinansowe(dane.get());
        bezWykazu.SetRokSrodkow(2028);
        bezWykazu.SrodkiOtworz(k);
        bezWykazu.TabelaDlaSrodkaOtwarcie();
        const TSumySrodka sumy = bezWykazu.SumySrodka(*bezWykazu.SrodkiTrwale(), &bezWykazu.Tabela());
        bezWykazu.TabelaDlaSrodkaBiezace(sumy);
        double symulowane = 0, symulowane1 = 0;
        bezWykazu.TabelaDlaSrodkaSymulacja(k, symulowane, symulowane1,
                                           int(sumy[QStringLiteral("mc_ost_naliczenia")]),
                                           int(sumy[QStringLiteral("mc_ost_naliczenia1")]));
        bezWykazu.TabelaDlaSrodkaZapis(symulowane, symulowane1);
        EXPECT_DOUBLE_EQ(bezWykazu.Tabela().Pole(QStringLiteral("ARok")) +
                             bezWykazu.Tabela().Pole(QStringLiteral("ABZ")),
                         razem[std::size_t(k - 1)])
            << k;
    }
}

} // namespace
