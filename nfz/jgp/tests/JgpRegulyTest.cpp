#include "nfz/jgp/RegulaGrupyJGP.h"
#include "nfz/jgp/dJGP_Oddzial.h"
#include "nfz/jgp/tests/JgpFixture.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace {

constexpr int kWersja = 920;
constexpr int kPobyt = 9201;

QDateTime Dzien(int dzien) {
    return QDateTime(QDate(2020, 3, 1).addDays(dzien), QTime(10, 0));
}

class JgpRegulyTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        Jgp(*database, kWersja)
            .ogrPobytu("PD3", "", 3, 0)
            .ogrPobytu("PW2", "D", 0, 2)
            .ogrPobytu("PR1", "r", 0, 1)
            .ogrPobytu("PM1", "M", 0, 1)
            .ogrPobytu("PT1", "t", 0, 1)
            .ogrWieku("WM3", "M", 0, 3)
            .ogrWieku("1", "", 18, 0)
            .trybPrzyjecia("TP", 2)
            .lproc("L1", "47.01", ">2")
            .lproc("L1", "47.09", "3")
            .lproc("N1", "99.99", "3")
            .lrozp("R1", "A09.0")
            .lrozp("R1", "K35.8")
            .wylaczona("OIOM", "K", 0)
            .wylaczona("IZBA", nullptr, 0)
            .wylaczona("OBS", "K", 9);
        for (auto [klucz, symbol] : {std::pair{9211, "OIOM"}, std::pair{9212, "IZBA"}, std::pair{9213, "OBS"},
                                     std::pair{9214, "CHIR"}}) {
            database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, SYMBOL) VALUES (?, ?)"),
                           {klucz, QString::fromLatin1(symbol)});
        }
    }

    // A ward movement of a stay from day `od` to day `doDnia` (none: still open).
    void Ruch(int pobyt, int wizyta, int zaklad, int od, std::optional<int> doDnia, const char* kod = "K") {
        Db().Exec(
            QStringLiteral("INSERT INTO RuchOddzialowy (PACJENT, ROK, NUMER, POWROT, WIZYTA, POBYT, ZAKLAD, "
                           "PRZ_DATA, WYP_DATA, KODSWIADCZMZ) VALUES (1, 2020, ?, 0, ?, ?, ?, ?, ?, ?)"),
            {pobyt * 10 + wizyta, wizyta, pobyt, zaklad, Dzien(od),
             doDnia ? QVariant(Dzien(*doDnia)) : QVariant(), QString::fromLatin1(kod)});
    }

    // A working-group entry holding the rule columns.
    static XmlDocument Wpis(const QVariantMap& kolumny) {
        XmlDocument document = XmlDocument::Create(QStringLiteral("OpisGrupy"));
        for (auto it = kolumny.begin(); it != kolumny.end(); ++it) {
            document.Root().SetAttribute(it.key(), it.value().toString());
        }
        return document;
    }

    // What the test wrote beyond the rule columns.
    static QString Werdykt(const XmlNode& wpis, const QVariantMap& kolumny) {
        QStringList wynik;
        for (const XmlAttribute& a : wpis.Attributes()) {
            if (!kolumny.contains(a.QualifiedName)) {
                wynik << a.QualifiedName + u'=' + a.Value;
            }
        }
        return wynik.join(u" | ");
    }
};

TEST_F(JgpRegulyTest, TheLengthOfStayTakesOutTheClosedMovementsOnExcludedWards) {
    struct Case {
        const char* name;
        int wypis;
        std::vector<std::tuple<int, int, std::optional<int>, const char*>> ruchy; // ward, from, to, code
        int dni;
    } const cases[] = {
        {"same day", 0, {}, 1},
        {"three days, two on an excluded ward", 3, {{9211, 0, 2, "K"}, {9214, 2, 3, "K"}}, 1},
        {"two days all on an excluded ward", 2, {{9211, 0, 2, "K"}}, 1},
        {"a row without a service code excludes every code", 5, {{9212, 1, 3, "X"}}, 3},
        {"another service code of the unit stays", 5, {{9211, 1, 3, "X"}}, 5},
        {"excluded for procedures only stays", 5, {{9213, 1, 3, "K"}}, 5},
        {"an open movement stays", 5, {{9211, 1, std::nullopt, "K"}}, 5},
        {"overlapping excluded movements", 3, {{9211, 0, 3, "K"}, {9212, 0, 3, "K"}}, 1},
    };
    int pobyt = kPobyt;
    int wizyta = 0;
    for (const Case& c : cases) {
        ++pobyt;
        for (const auto& [zaklad, od, doDnia, kod] : c.ruchy) {
            Ruch(pobyt, ++wizyta, zaklad, od, doDnia, kod);
        }
        TdmJGP_Oddzial jgp;
        jgp.Wersja_parametrow = kWersja;
        EXPECT_EQ(jgp.ObliczDniPobytu(pobyt, Dzien(0).date(), Dzien(c.wypis).date()), c.dni) << c.name;
    }
}

TEST_F(JgpRegulyTest, ProceduresCountTheirDaysLessTheOneThatFoundTheGroup) {
    TStanRegulJGP stan;
    stan.lprocedur = {{QStringLiteral("47.01;2020-03-01"), 2},
                      {QStringLiteral("47.01;2020-03-02"), 1},
                      {QStringLiteral("47.011;2020-03-01"), 1}};
    EXPECT_EQ(LiczbaProcedur(stan, QStringLiteral("47.01"), QString()), 2);
    EXPECT_EQ(LiczbaProcedur(stan, QStringLiteral("47.01"), QStringLiteral("47.01")), 1);
    EXPECT_EQ(LiczbaProcedur(stan, QStringLiteral("47.01"), QStringLiteral("47.09")), 2);
    EXPECT_EQ(LiczbaProcedur(stan, QStringLiteral("47.09"), QStringLiteral("47.09")), 0);

    // Keys of other codes sorting among a code's own, and a code with letters met in either case.
    stan.lprocedur = {{QStringLiteral("47.01;2020-03-01"), 1}, {QStringLiteral("47.011;2020-03-01"), 1},
                      {QStringLiteral("47.01;2020-03-03"), 1}, {QStringLiteral("47.0;2020-03-02"), 1},
                      {QStringLiteral("47.02;2020-03-01"), 1}, {QStringLiteral("Z1;2020-03-01"), 1},
                      {QStringLiteral("z1;2020-03-02"), 1},    {QStringLiteral("Z12;2020-03-02"), 1}};
    const struct {
        const char* kod;
        int dni;
    } przypadki[] = {{"47.01", 2}, {"47.0", 1}, {"47.011", 1}, {"47", 0}, {"z1", 2}, {"Z1", 2}, {"Z12", 1}};
    for (const auto& p : przypadki)
        EXPECT_EQ(LiczbaProcedur(stan, QString::fromLatin1(p.kod), QString()), p.dni) << p.kod;
}

TEST_F(JgpRegulyTest, TheFirstFailingConditionNamesItselfAndTheRuleIsMarked) {
    TdmJGP_Oddzial jgp;
    jgp.Wersja_parametrow = kWersja;
    const TParametryJGP& p = jgp.Parametry();
    TStanRegulJGP dorosly;
    dorosly.urodzenie = QDate(1980, 1, 1);
    dorosly.przyjecie = QDate(2020, 3, 1);
    dorosly.plec = QStringLiteral("9");
    dorosly.trybPrzyjecia = QStringLiteral("3");
    dorosly.lprocedur = {{QStringLiteral("47.01;2020-03-01"), 2},
                         {QStringLiteral("47.01;2020-03-02"), 1},
                         {QStringLiteral("47.09;2020-03-02"), 1}};
    dorosly.lrzas = {QStringLiteral("A09.0")};
    TStanRegulJGP dziecko = dorosly;
    dziecko.urodzenie = QDate(2020, 3, 1).addDays(-95);
    const auto dni = [](TStanRegulJGP stan, int d) {
        stan.dniPobytu = d;
        return stan;
    };
    const auto zgoda = [](TStanRegulJGP stan, const char* wsk) {
        stan.wskZgoda = QString::fromLatin1(wsk);
        return stan;
    };
    TStanRegulJGP dwaRozpoznania = dorosly;
    dwaRozpoznania.lrzas << QStringLiteral("K35.8");
    const QString zle = QStringLiteral("poprawna=false");
    struct Case {
        const char* name;
        TStanRegulJGP stan;
        QVariantMap kolumny;
        QString procedura;
        QString rozpoznanie;
        QString werdykt;
    } const cases[] = {
        {"below 3 days: 2", dni(dorosly, 2), {{"ogr_cpob", "PD3"}}, {}, {}, QStringLiteral("poprawna=true")},
        {"below 3 days: 3",
         dni(dorosly, 3),
         {{"ogr_cpob", "PD3"}},
         {},
         {},
         QStringLiteral("czas_hospitalizacji=czas pobytu 3  nie spełnia warunku dla grupy | ") + zle},
        {"above 2 days: 2",
         dni(dorosly, 2),
         {{"ogr_cpob", "PW2"}},
         {},
         {},
         QStringLiteral("czas_hospitalizacji=czas pobytu 2 D nie spełnia warunku dla grupy | ") + zle},
        {"above 2 days: 3", dni(dorosly, 3), {{"ogr_cpob", "PW2"}}, {}, {}, QStringLiteral("poprawna=true")},
        {"400 days are a year",
         dni(dorosly, 400),
         {{"ogr_cpob", "PR1"}},
         {},
         {},
         QStringLiteral("czas_hospitalizacji=czas pobytu 1 R nie spełnia warunku dla grupy | ") + zle},
        {"59 days are a month",
         dni(dorosly, 59),
         {{"ogr_cpob", "PM1"}},
         {},
         {},
         QStringLiteral("czas_hospitalizacji=czas pobytu 1 M nie spełnia warunku dla grupy | ") + zle},
        {"13 days are a week, its unit in lower case",
         dni(dorosly, 13),
         {{"ogr_cpob", "PT1"}},
         {},
         {},
         QStringLiteral("czas_hospitalizacji=czas pobytu 1 T nie spełnia warunku dla grupy | ") + zle},
        {"a child of 95 days is 3 months",
         dziecko,
         {{"ogr_wieku", "WM3"}},
         {},
         {},
         QStringLiteral("wiek_pacjenta=wiek 3 M nie spełnia warunku dla grupy | ") + zle},
        {"age code 1 with consent 100",
         zgoda(dorosly, "100"),
         {{"ogr_wieku", "1"}},
         {},
         {},
         QStringLiteral("poprawna=true")},
        {"age code 1 with another consent",
         zgoda(dorosly, "10"),
         {{"ogr_wieku", "1"}},
         {},
         {},
         QStringLiteral("wiek_pacjenta=wiek 40 R nie spełnia warunku dla grupy | ") + zle},
        {"three lines of the list",
         dorosly,
         {{"lproc1", "L1"}, {"mproc1", "3"}},
         {},
         {},
         QStringLiteral("poprawna=true")},
        {"the founding procedure counts one fewer",
         dorosly,
         {{"lproc1", "L1"}, {"mproc1", "3"}},
         QStringLiteral("47.01"),
         {},
         QStringLiteral("procedury_L1=brak procedur w liście L1 | ") + zle},
        {"the founding diagnosis is not its own main diagnosis",
         dorosly,
         {{"rzas", "R1"}},
         {},
         QStringLiteral("A09.0"),
         QStringLiteral("rozpoznanie_zasadnicze=brak rozpoznania z listy R1 | ") + zle},
        {"another main diagnosis of the list",
         dwaRozpoznania,
         {{"rzas", "R1"}},
         {},
         QStringLiteral("A09.0"),
         QStringLiteral("poprawna=true")},
        {"a woman's group and sex 9",
         dorosly,
         {{"plec", "K"}},
         {},
         {},
         QStringLiteral("test_plci=Płeć niezgodna z warunkami | ") + zle},
        {"age and sex fail: only the age",
         dziecko,
         {{"ogr_wieku", "WM3"}, {"plec", "K"}},
         {},
         {},
         QStringLiteral("wiek_pacjenta=wiek 3 M nie spełnia warunku dla grupy | ") + zle},
        {"an admission mode not allowed", dorosly, {{"tprzyj", "TP"}}, {}, {}, zle},
        {"a procedure of the negative list",
         dorosly,
         {{"nproc", "L1"}},
         {},
         {},
         QStringLiteral("negatywny_test_procedur=występują procedury z negatywnej listy L1 | ") + zle},
        {"no procedure of the negative list",
         dorosly,
         {{"nproc", "N1"}},
         {},
         {},
         QStringLiteral("poprawna=true")},
    };
    for (const Case& c : cases) {
        XmlDocument document = Wpis(c.kolumny);
        XmlNode wpis = document.Root();
        const bool poprawna = TestRegulyGrupy(p, c.stan, wpis, c.procedura, c.rozpoznanie);
        EXPECT_EQ(Werdykt(wpis, c.kolumny), c.werdykt) << c.name;
        EXPECT_EQ(poprawna, c.werdykt == u"poprawna=true") << c.name;
    }
}

} // namespace

namespace {

// The list look-ups made for the rule test against the walk over the lists' codes they stand for,
// over the same version without them: every verdict and message the same, whether a rule's columns
// were given their look-ups with the version's rules or are looked up by their codes.
TEST(JgpListyRegulTest, ListLookUpsJudgeAsTheWalkOverTheListsCodes) {
    using K = TParametryJGP::Kolumny;
    TParametryJGP przejscie;
    przejscie.listyProcedur = {{QStringLiteral("LP"),
                                {QStringLiteral("47.01"), QStringLiteral("47.01"), QStringLiteral(" 47.02 "),
                                 QStringLiteral("ab1"), QStringLiteral("47")}},
                               {QStringLiteral("LN"), {QStringLiteral("99.99")}},
                               {QStringLiteral("LZ"), {QStringLiteral("47.01"), QStringLiteral("ż1")}}};
    przejscie.listyRozpoznan = {
        {QStringLiteral("LR"), {QStringLiteral("A09.0"), QStringLiteral(" k35.8"), QStringLiteral("K35.8")}},
        {QStringLiteral("LU"), {QStringLiteral("Ż01"), QStringLiteral("A09.0")}}};

    const auto stan = [](std::initializer_list<const char*> procedury, QStringList rzas, QStringList rwsp) {
        TStanRegulJGP s;
        for (const char* klucz : procedury)
            s.lprocedur[QString::fromUtf8(klucz)] = 1;
        s.lrzas = std::move(rzas);
        s.lrwsp = std::move(rwsp);
        return s;
    };
    const std::vector<TStanRegulJGP> stany = {
        stan({"47.01;2020-03-01", "47.01;2020-03-02", "AB1;2020-03-01", "47.02;2020-03-01"},
             {QStringLiteral("k35.8")}, {QStringLiteral("A09.0")}),
        stan({"47;01;2020-03-01", "99.99;2020-03-01"}, {QStringLiteral("A09.0")}, {}),
        stan({"47.011;2020-03-01", "47.01;2020-03-04"}, {QStringLiteral("Ż01")}, {QStringLiteral("a09.0")}),
        stan({"łó;2020-03-01", "47.01;2020-03-01"}, {QStringLiteral("K35.8"), QStringLiteral("ą1")}, {}),
        stan({}, {}, {}),
    };
    const std::vector<std::vector<std::pair<K::Kolumna, const char*>>> reguly = {
        {{K::lproc1, "LP"}},
        {{K::lproc1, "LP"}, {K::mproc1, "2"}},
        {{K::lproc1, "LP"}, {K::mproc1, "3"}},
        {{K::lproc1, "LP"}, {K::mproc1, "5"}},
        {{K::lproc2, "LZ"}},
        {{K::rzas, "LR"}},
        {{K::rwsp1, "LR"}},
        {{K::rzas, "LU"}},
        {{K::nproc, "LN"}},
        {{K::nproc, "LP"}},
        {{K::nrzas, "LR"}},
        {{K::lproc1, "BRAK"}},
        {{K::rzas, "BRAK"}},
        {{K::lproc1, " LP "}, {K::rwsp2, "LR "}},
        {{K::lproc3, "LZ"}, {K::rwsp3, "LU"}, {K::nrzas, "LU"}},
    };
    const auto kolumnyReguly = [&reguly](std::size_t r) {
        K kolumny;
        for (const auto& [kolumna, wartosc] : reguly[r])
            kolumny[kolumna] = QString::fromLatin1(wartosc);
        return kolumny;
    };
    TParametryJGP zSkladami = przejscie;
    for (std::size_t r = 0; r < reguly.size(); ++r)
        zSkladami.reguly.push_back({.kolumny = kolumnyReguly(r)});
    zSkladami.UlozSklady();
    // The lists with a code beyond ASCII are left to the walk.
    ASSERT_EQ(zSkladami.skladyProcedur.size(), 2);
    ASSERT_EQ(zSkladami.skladyRozpoznan.size(), 1);
    const QStringList procedury = {QString(), QStringLiteral("47.01"), QStringLiteral("47.02"),
                                   QStringLiteral(" 47.02 "), QStringLiteral("ab1")};
    const QStringList rozpoznania = {QString(), QStringLiteral("K35.8"), QStringLiteral("k35.8"),
                                     QStringLiteral("A09.0")};
    int poprawne = 0;
    int bledne = 0;
    for (std::size_t s = 0; s < stany.size(); ++s) {
        for (std::size_t r = 0; r < reguly.size(); ++r) {
            const K kolumny = kolumnyReguly(r);
            ASSERT_FALSE(kolumny.skladyUlozone);
            ASSERT_TRUE(zSkladami.reguly[r].kolumny.skladyUlozone);
            for (const QString& procedura : procedury) {
                for (const QString& rozpoznanie : rozpoznania) {
                    const TWerdyktRegulyJGP oczekiwany =
                        TestRegulyGrupy(przejscie, stany[s], kolumny, procedura, rozpoznanie);
                    for (const K* k : {&kolumny, static_cast<const K*>(&zSkladami.reguly[r].kolumny)}) {
                        const TWerdyktRegulyJGP werdykt =
                            TestRegulyGrupy(zSkladami, stany[s], *k, procedura, rozpoznanie);
                        const std::string gdzie = "stay " + std::to_string(s) + ", rule " +
                                                  std::to_string(r) +
                                                  (k == &kolumny ? " looked up" : " given") + ", excluded " +
                                                  procedura.toStdString() + "/" + rozpoznanie.toStdString();
                        EXPECT_EQ(werdykt.poprawna, oczekiwany.poprawna) << gdzie;
                        EXPECT_EQ(werdykt.Atrybut(), oczekiwany.Atrybut()) << gdzie;
                        EXPECT_EQ(werdykt.Komunikat(), oczekiwany.Komunikat()) << gdzie;
                    }
                    (oczekiwany.poprawna ? poprawne : bledne) += 1;
                }
            }
        }
    }
    EXPECT_GT(poprawne, 50);
    EXPECT_GT(bledne, 50);
}

} // namespace
