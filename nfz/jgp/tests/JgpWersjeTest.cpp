#include "nfz/jgp/dJGP_Oddzial.h"
#include "nfz/jgp/tests/JgpFixture.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr int kUmowa = 9101;

struct Wersje {
    int icd9;
    int grupera;
    int parametrow;
    QString numer;
    bool operator==(const Wersje&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Wersje& w) {
    return out << w.icd9 << '/' << w.grupera << '/' << w.parametrow << " \"" << w.numer.toStdString() << '"';
}

Wersje Z(const TdmJGP_Oddzial& jgp) {
    return {jgp.Wersja_ICD_9, jgp.Wersja_grupera, jgp.Wersja_parametrow, jgp.Nrwersjigrupera};
}

class JgpWersjeTest : public SysdbaSessionTest {
protected:
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        // The latest versions: ICD-9 dictionary 9, parameters 980 (above every version of the
        // suite's other cases), and the versions in force in 2020.
        database->Exec(QStringLiteral("INSERT INTO Procedury (KLUCZ, NAZWA, WERSJA) VALUES (9101, 'x', 9)"));
        Jgp(*database, 980).grupa("Z99", "5.51.01.0099", 100);
        Jgp(*database, 970).wersja(2020, 1, 6, 17);
        Jgp(*database, 972).wersja(2020, 7, 12, 18);
        database->Exec(
            QStringLiteral("INSERT INTO Umowy_NFZ (KLUCZ, ANEKS, WERSJA_GRUPERA_3, WERSJA_GRUPERA_4, "
                           "WERSJA_GRUPERA_5, WERSJA_GRUPERA_6) VALUES (?, 1, '5.18.60', '5.18', '6', "
                           "'7.x.61.4')"),
            {kUmowa});
    }
};

TEST_F(JgpWersjeTest, TheContractsMonthPrescribesTheGrouperElseTheLatestVersionsHold) {
    const Wersje najnowsze2020_01{9, 17, 970, QStringLiteral("9.17.970")};
    const Wersje najnowsze2020_07{9, 18, 972, QStringLiteral("9.18.972")};
    const Wersje najnowsze2019{9, 16, 980, QStringLiteral("9.16.980")};
    struct Case {
        const char* name;
        int umowa;
        int rok;
        int miesiac;
        Wersje expected;
    } const cases[] = {
        {"three parts", kUmowa, 2020, 3, {5, 18, 60, QStringLiteral("5.18.60")}},
        {"two parts", kUmowa, 2020, 4, {5, 18, 50, QStringLiteral("5.18")}},
        {"a part that is no number, a fourth ignored",
         kUmowa,
         2020,
         6,
         {7, 16, 61, QStringLiteral("7.x.61.4")}},
        {"no dot falls back", kUmowa, 2020, 5, najnowsze2020_01},
        {"an empty month falls back", kUmowa, 2020, 7, najnowsze2020_07},
        {"month 0 falls back", kUmowa, 2020, 0, {9, 16, 980, QStringLiteral("9.16.980")}},
        {"contract 0 falls back", 0, 2020, 3, najnowsze2020_01},
        {"no contract row falls back", kUmowa + 1, 2020, 8, najnowsze2020_07},
        {"no version row of the year", kUmowa, 2019, 5, najnowsze2019},
    };
    for (const Case& c : cases) {
        TdmJGP_Oddzial jgp;
        jgp.PrzygotujWersje(c.umowa, 1, c.rok, c.miesiac);
        EXPECT_EQ(Z(jgp), c.expected) << c.name;
        EXPECT_EQ(jgp.Umowa, c.umowa) << c.name;
        EXPECT_EQ(jgp.Aneks, 1) << c.name;
    }
}

TEST_F(JgpWersjeTest, ANewEngineHoldsTheDefaultVersions) {
    const TdmJGP_Oddzial jgp;
    EXPECT_EQ(Z(jgp), (Wersje{5, 16, 50, QStringLiteral("5.16.50")}));
    EXPECT_EQ(jgp.Umowa, 0);
    EXPECT_EQ(jgp.Aneks, 0);
}

TEST_F(JgpWersjeTest, AUnitIsExcludedByItsRowsOfTheKindAndServiceCode) {
    Jgp(Db(), 902)
        .wylaczona("X", "K", 0)
        .wylaczona("Y", "", 0)
        .wylaczona("N", nullptr, 0)
        .wylaczona("O", "INNY", 0)
        .wylaczona("P", "K", 9);
    TdmJGP_Oddzial jgp;
    jgp.Wersja_parametrow = 902;
    struct Case {
        const char* swiadczenie;
        int rodzaj;
        bool wlaczona;
    } const cases[] = {
        {"<swiadczenie spec-kom='X' kod_swiad='K'/>", 0, false},
        {"<swiadczenie spec-kom='Y' kod_swiad='K'/>", 0, false},
        {"<swiadczenie spec-kom='N' kod_swiad='K'/>", 0, false},
        {"<swiadczenie spec-kom='O' kod_swiad='K'/>", 0, true},
        {"<swiadczenie spec-kom='O'/>", 0, false},
        {"<swiadczenie spec-kom='P' kod_swiad='K'/>", 0, true},
        {"<swiadczenie spec-kom='P' kod_swiad='K'/>", 9, false},
        {"<swiadczenie spec-kom='Q' kod_swiad='K'/>", 0, true},
        {"<swiadczenie kod_swiad='K'/>", 0, true},
    };
    for (const Case& c : cases) {
        const XmlDocument document = XmlDocument::Parse(c.swiadczenie);
        EXPECT_EQ(jgp.TestWykluczenia(document.Root(), c.rodzaj), c.wlaczona)
            << c.swiadczenie << " " << c.rodzaj;
    }
    // Another version excludes nothing.
    jgp.Wersja_parametrow = 903;
    EXPECT_TRUE(
        jgp.TestWykluczenia(XmlDocument::Parse("<swiadczenie spec-kom='X' kod_swiad='K'/>").Root(), 0));
}

TEST_F(JgpWersjeTest, TheListsAnswerAsTheirLookUpsByCodeAndPrefix) {
    Jgp(Db(), 904)
        .lproc("L2", "47.09", "2")
        .lproc("L1", "47.01", ">2")
        .lproc("L3", "47.1", "3")
        .lproc("L4", "48.0", "3")
        .lrozp("R1", "A09.0")
        .lrozp("R2", "A09")
        .lrozp("R3", "A09.9")
        .lrozp("R4", "A10");
    TdmJGP_Oddzial jgp;
    jgp.Wersja_parametrow = 904;
    const TParametryJGP& p = jgp.Parametry();
    const auto procedury = [&](const char* kod, bool prefiks) {
        QStringList kody;
        for (const auto* row : p.Procedury(QString::fromLatin1(kod), prefiks)) {
            kody << row->kod + u'@' + row->kodListy;
        }
        return kody.join(u' ');
    };
    const auto rozpoznania = [&](const char* kod, bool prefiks) {
        QStringList kody;
        for (const auto* row : p.Rozpoznania(QString::fromLatin1(kod), prefiks)) {
            kody << row->kod;
        }
        return kody.join(u' ');
    };
    EXPECT_EQ(procedury("47.01", false), u"47.01@L1");
    EXPECT_EQ(procedury("47.0", false), u"");
    EXPECT_EQ(procedury("47.0", true), u"47.01@L1 47.09@L2");
    EXPECT_EQ(procedury("47", true), u"47.01@L1 47.09@L2 47.1@L3");
    EXPECT_EQ(rozpoznania("A09.", true), u"A09.0 A09.9");
    EXPECT_EQ(rozpoznania("A09", true), u"A09 A09.0 A09.9");
    EXPECT_EQ(rozpoznania("A09", false), u"A09");
}

TEST_F(JgpWersjeTest, RulesWithoutTheirGroupOrPointsRowAreNotFound) {
    Jgp(Db(), 905)
        .grupa("A01", "5.51.01.0001", 5000, "Zabiegi")
        .grupa("A02", "5.51.01.0002", -1)
        .zakres("A03", 10, 20, 30)
        .regula("A01", "icd9", "L1", {{"ogr_cpob", "P1"}})
        .regula("A02", "ICD9", "L1")
        .regula("A03", "ICD9", "L1")
        .regula("A01", "ICD10", "L1");
    TdmJGP_Oddzial jgp;
    jgp.Wersja_parametrow = 905;
    const std::vector<const TParametryJGP::Regula*> reguly =
        jgp.Parametry().Reguly(QStringLiteral("ICD9"), QStringLiteral("L1"));
    ASSERT_EQ(reguly.size(), 1u);
    EXPECT_EQ(reguly[0]->grupa, u"A01");
    EXPECT_EQ(reguly[0]->nazwa, u"Zabiegi");
    EXPECT_EQ(reguly[0]->kolumny.value(QStringLiteral("ogr_cpob")), u"P1");
    EXPECT_EQ(reguly[0]->kolumny.value(QStringLiteral("typ_listy")), u"icd9");
    EXPECT_EQ(reguly[0]->punktyHosp, 5000);
    EXPECT_EQ(jgp.Parametry().Reguly(QStringLiteral("ICD10"), QStringLiteral("L1")).size(), 1u);
    EXPECT_EQ(jgp.Parametry().kodyProduktu.value(QStringLiteral("A02")), u"5.51.01.0002");
}

// The database compares the codes of a join without their trailing blanks: so do the rules
// joined to their group and points rows, and a group with two points rows gives its rule twice.
TEST_F(JgpWersjeTest, RulesMeetTheirGroupAsTheDatabaseComparesCodes) {
    Jgp(Db(), 906)
        .grupa("A01", "5.51.01.0001", 100, "Zabiegi")
        .regula("A01 ", "ICD9", "L1")
        .grupa("A02", "5.51.01.0002", 200, "Urazy")
        .zakres("A02", 300, 300, 300)
        .regula("A02", "ICD9", "L2");
    TdmJGP_Oddzial jgp;
    jgp.Wersja_parametrow = 906;
    const auto znalezione = [&](const char* lista) {
        std::multiset<QString> found;
        for (const auto* r : jgp.Parametry().Reguly(QStringLiteral("ICD9"), QString::fromLatin1(lista))) {
            found.insert(r->nazwa + u'/' + QString::number(r->punktyHosp));
        }
        return found;
    };
    EXPECT_EQ(znalezione("L1"), (std::multiset<QString>{QStringLiteral("Zabiegi/100")}));
    EXPECT_EQ(znalezione("L2"),
              (std::multiset<QString>{QStringLiteral("Urazy/200"), QStringLiteral("Urazy/300")}));
}

} // namespace
