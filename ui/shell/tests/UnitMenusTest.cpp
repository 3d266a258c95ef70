#include "ui/shell/KvnUnitMenus.h"

#include "testsupport/db/SessionTestBed.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Two units of group O that SYSDBA may use ('Oddział A' and 'Oddział B'), none of group X.
class UnitMenusTest : public SysdbaSessionTest {
protected:
    UnitMenusTest() : SysdbaSessionTest(TestProgram::None) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("DELETE FROM Zaklady"));
        for (const QString& row : {QStringLiteral("7, 'Oddział B', 'O', 'T', 'T'"),
                                   QStringLiteral("3, 'Oddział A', 'O', 'T', NULL"),
                                   QStringLiteral("4, 'Nieaktywny', 'O', 'T', 'N'")})
            database->Exec(
                QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (") +
                row + u')');
    }

    bool Fill(const QString& group, bool append, QMenu* sub1 = nullptr) {
        TKvnUnitMenus menus(&context, &menu, &sub, sub1);
        return menus.Fill(
            *module, {.group = group, .sysdba = true}, [this](int key) { clicked << key; }, append);
    }

    // Captions with "-" for a separator, and the item names after a bar.
    static QStringList Items(const QMenu& menu) {
        QStringList items;
        for (const QAction* action : menu.actions())
            items << (action->isSeparator() ? QStringLiteral("-")
                                            : action->text() + u'|' + action->objectName());
        return items;
    }

    QObject context;
    QMenu menu;
    QMenu sub;
    QList<int> clicked;
};

TEST_F(UnitMenusTest, EveryGivenMenuListsTheUnitsByNameWithTheirKeys) {
    QMenu sub1;
    menu.addAction(QStringLiteral("stara"));
    ASSERT_TRUE(Fill(QStringLiteral("O"), false, &sub1));
    EXPECT_EQ(Items(menu),
              (QStringList{QStringLiteral("Oddział A|menu1"), QStringLiteral("Oddział B|menu2")}));
    EXPECT_EQ(Items(sub),
              (QStringList{QStringLiteral("Oddział A|smenu1"), QStringLiteral("Oddział B|smenu2")}));
    EXPECT_EQ(Items(sub1), Items(sub));
    EXPECT_EQ(menu.actions().at(1)->data().toInt(), 7);
    menu.actions().at(1)->trigger();
    sub1.actions().at(0)->trigger();
    EXPECT_EQ(clicked, (QList<int>{7, 3}));
}

TEST_F(UnitMenusTest, AppendedUnitsFollowASeparatorInTheFirstTwoMenusThatHoldItems) {
    QMenu sub1;
    menu.addAction(QStringLiteral("stara"));
    sub1.addAction(QStringLiteral("stara"));
    ASSERT_TRUE(Fill(QStringLiteral("O"), true, &sub1));
    EXPECT_EQ(Items(menu),
              (QStringList{QStringLiteral("stara|"), QStringLiteral("-"), QStringLiteral("Oddział A|menu3"),
                           QStringLiteral("Oddział B|menu4")}));
    EXPECT_EQ(Items(sub),
              (QStringList{QStringLiteral("Oddział A|smenu1"), QStringLiteral("Oddział B|smenu2")}));
    EXPECT_EQ(Items(sub1), (QStringList{QStringLiteral("stara|"), QStringLiteral("Oddział A|smenu2"),
                                        QStringLiteral("Oddział B|smenu3")}));
}

TEST_F(UnitMenusTest, NoUnitsAddNothingAndEmptyTheMenusUnlessAppending) {
    menu.addAction(QStringLiteral("stara"));
    EXPECT_FALSE(Fill(QStringLiteral("X"), true));
    EXPECT_EQ(Items(menu), QStringList{QStringLiteral("stara|")});
    EXPECT_FALSE(Fill(QStringLiteral("X"), false));
    EXPECT_TRUE(menu.isEmpty());
    EXPECT_TRUE(sub.isEmpty());
}

TEST_F(UnitMenusTest, ClicksGoNowhereOnceTheContextIsGone) {
    auto owner = std::make_unique<QObject>();
    TKvnUnitMenus menus(owner.get(), &menu, nullptr, nullptr);
    ASSERT_TRUE(menus.Fill(
        *module, {.group = QStringLiteral("O"), .sysdba = true}, [this](int key) { clicked << key; }, false));
    owner.reset();
    menu.actions().first()->trigger();
    EXPECT_TRUE(clicked.isEmpty());
}

} // namespace
