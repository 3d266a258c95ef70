#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "programs/prgOddzial.h"
#include "registers/persons/fOsoby.h"
#include "registers/units/fZaklady.h"
#include "testsupport/db/SessionTestBed.h"

#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The open window of the class, nullptr when none is shown.
template <class F> F* Otwarte() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(w); f && f->IsOpen())
            return f;
    return nullptr;
}

class RodurozKartotekiTest : public SysdbaSessionTest {
protected:
    RodurozKartotekiTest() : SysdbaSessionTest(TestProgram::Bound) {}
};

// The person register and the units open from "Kartoteki" for a user holding their rights; a
// user without the right of a register is refused it.
TEST_F(RodurozKartotekiTest, TheRegistersOpenFromTheMenuUnderTheirRights) {
    TprgOddzial okno({QStringLiteral("Roduroz")});
    QStringList pozycje;
    for (const QMenu* menu : okno.findChildren<QMenu*>())
        if (menu->title() == QLatin1String("Kartoteki"))
            for (const QAction* a : menu->actions())
                pozycje << a->text();
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Kartoteka osobowa")));
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Jednostki organizacyjne")));
    EXPECT_TRUE(pozycje.contains(QStringLiteral("Kartoteka firm")));

    const TestUser user = Db().AddUser({QStringLiteral("ODDZIAL")});
    program->UserId = user.name;
    program->UserKey = user.key;
    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (?, 'O', 'F', 'KARTOTEKI', 0, 'OSOBY', 'SEEK')",
              {user.key});
    okno.actKartotekaOsobowaExecute();
    TfrmOsoby* osoby = Otwarte<TfrmOsoby>();
    ASSERT_TRUE(osoby);
    EXPECT_EQ(osoby->windowTitle(), QStringLiteral("Kartoteka osobowa"));
    EXPECT_TRUE(osoby->GetUserState(QStringLiteral("SEEK")));
    EXPECT_FALSE(osoby->GetUserState(QStringLiteral("EDIT")));
    osoby->close();
    try {
        okno.actJednostkiOrganizacyjneExecute();
        ADD_FAILURE() << "the units opened without their right";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Brak uprawnień"));
    }
    EXPECT_FALSE(Otwarte<TfrmZaklady>());

    Db().Exec("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, WARTOSC) "
              "VALUES (?, 'O', 'F', 'KARTOTEKI', 0, 'ZAKLADY', 'NEW')",
              {user.key});
    okno.actJednostkiOrganizacyjneExecute();
    TfrmZaklady* zaklady = Otwarte<TfrmZaklady>();
    ASSERT_TRUE(zaklady);
    EXPECT_TRUE(zaklady->GetUserState(QStringLiteral("NEW")));
    zaklady->close();
}

} // namespace
