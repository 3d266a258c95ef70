#include "ui/shell/data/KvnUnitList.h"

#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

struct UnitCase {
    const char* name;
    TKvnUnitList::Request request;
    QStringList units;
};

// Five units of which two of group O are active and served by a module; the user may see unit 1
// for visits and unit 2 only by the right PIEL.
class UnitListTest : public SysdbaSessionTest, public ::testing::WithParamInterface<UnitCase> {
protected:
    UnitListTest() : SysdbaSessionTest(TestProgram::None) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        user = database->AddUser({});
        database->Exec(QStringLiteral("DELETE FROM Zaklady"));
        for (const QString& row : {QStringLiteral("1, 'Oddział B', 'O', 'T', NULL"),
                                   QStringLiteral("2, 'Oddział A', 'O', 'T', 'T'"),
                                   QStringLiteral("3, 'Nieaktywny', 'O', 'T', 'N'"),
                                   QStringLiteral("4, 'Bez modułu', 'O', 'N', 'T'"),
                                   QStringLiteral("5, 'Inna grupa', 'A', 'T', 'T'")})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (") +
                row + u')');
        const auto grant = [](int unit, const QString& kind, const QString& right, const QString& value) {
            database->Exec(
                QStringLiteral(
                    "INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                    "WARTOSC) VALUES (:o, 'O', :r, 'ODDZIAL', :d, :p, :w)"),
                {user.key, kind, unit, right, value});
        };
        grant(1, QStringLiteral("F"), QStringLiteral("WIZYTY"), QStringLiteral("EDIT"));
        grant(2, QStringLiteral("F"), QStringLiteral("WIZYTY"), QStringLiteral("N"));
        grant(2, QStringLiteral("F"), QStringLiteral("PIEL"), QStringLiteral("T"));
        grant(2, QStringLiteral("F"), QStringLiteral("LEKARZ"), QStringLiteral("T"));
        grant(1, QStringLiteral("F"), QStringLiteral("LEKARZ"), QStringLiteral("NOT"));
        grant(3, QStringLiteral("F"), QStringLiteral("PIEL"), QStringLiteral("T"));
    }

    static inline TestUser user;
};

TEST_P(UnitListTest, ListsTheUnitsTheUserMayUseByName) {
    TKvnUnitList::Request request = GetParam().request;
    request.userKey = user.key;
    QStringList names;
    QList<int> keys;
    for (const TKvnUnitList::Unit& unit : TKvnUnitList::Read(*module, request)) {
        names << unit.name;
        keys << unit.key;
    }
    EXPECT_EQ(names, GetParam().units);
    if (names == QStringList{QStringLiteral("Oddział B")}) {
        EXPECT_EQ(keys, QList<int>{1});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UnitListTest,
    ::testing::Values(
        UnitCase{"Sysdba",
                 {QStringLiteral("O"), QStringLiteral("ODDZIAL"), {}, 0, true},
                 {QStringLiteral("Oddział A"), QStringLiteral("Oddział B")}},
        UnitCase{"NoTab",
                 {QStringLiteral("O"), {}, QStringLiteral("PIEL"), 0, false},
                 {QStringLiteral("Oddział A"), QStringLiteral("Oddział B")}},
        UnitCase{"Visits",
                 {QStringLiteral("O"), QStringLiteral("ODDZIAL"), {}, 0, false},
                 {QStringLiteral("Oddział B")}},
        UnitCase{"RightsListOnceEach",
                 {QStringLiteral("O"), QStringLiteral("ODDZIAL"), QStringLiteral("LEKARZ;PIEL"), 0, false},
                 {QStringLiteral("Oddział A")}},
        UnitCase{"OtherTab", {QStringLiteral("O"), QStringLiteral("APTEKA"), {}, 0, false}, {}},
        UnitCase{"RightsAreBound",
                 {QStringLiteral("O"), QStringLiteral("ODDZIAL"), QStringLiteral("x') OR 1=1 --"), 0, false},
                 {}}),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

} // namespace
