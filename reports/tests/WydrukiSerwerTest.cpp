#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "reports/dmWydruki.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// The hospital medical history's designer, a plain server user: his window's definitions are
// kept through the program as an administrator's are; a user without that window's right is
// refused by the server with the reason, and nothing is written.
TEST(WydrukiSerwerTest, TheWindowsDesignerKeepsItsDefinitionsAndAPlainUserIsRefused) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    const TestUser designer = database.AddUser({QStringLiteral("ODDZIAL")});
    const TestUser plain = database.AddUser({QStringLiteral("ODDZIAL")});
    database.Exec(
        QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                       "WARTOSC) VALUES (:k, 'O', 'R', 'ODDZIALY', 103, 'PRNODDZIAL', 'NEW')"),
        {designer.key});
    const auto session = [&](const TestUser& user, const std::function<void(TdmWydruki&)>& work) {
        TKvnProgram program;
        TdmDataBase module;
        const LoginResult r = LoginUser(module, database, user);
        ASSERT_TRUE(r.ok) << r.err.toStdString();
        program.UserKey = r.userKey;
        TdmDataBase::SetGlobal(&module);
        const auto unset = qScopeGuard([&] {
            TdmDataBase::SetGlobal(nullptr);
            module.LogoutDataBase(r.connectionId, r.userKey, false);
        });
        TdmWydruki wydruki;
        work(wydruki);
    };
    const QDateTime czas(QDate(2026, 3, 2), QTime(10, 0));
    const TWydrukFrDane dane{QStringLiteral("Historia oddziału"), QStringLiteral("<report/>"),
                             QStringLiteral("Opis"), QStringLiteral("X=1"), QVariant()};

    int klucz = 0;
    session(designer, [&](TdmWydruki& w) {
        klucz = w.DodajWydruk(QStringLiteral("SHC"), QStringLiteral("HC"), true, czas, dane);
        TWydrukFrDane zmienione = dane;
        zmienione.raport = QStringLiteral("<report name=\"Zmieniony\"/>");
        w.ZmienWydruk(klucz, czas.addDays(1), zmienione);
        const std::vector<TWydrukFr> stored =
            w.Wydruki(QStringLiteral("SHC"), QStringLiteral("HC"), true, {});
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored.front().klucz, klucz);
        EXPECT_EQ(stored.front().raport, zmienione.raport);
        EXPECT_EQ(stored.front().zmieniano, czas.addDays(1));
    });
    ASSERT_GT(klucz, 0);

    session(plain, [&](TdmWydruki& w) {
        const std::function<void()> refused[] = {
            [&] { w.DodajWydruk(QStringLiteral("SHC"), QStringLiteral("HC"), false, czas, dane); },
            [&] { w.ZmienWydruk(klucz, czas, {}); },
            [&] { w.UsunWydruk(klucz); },
        };
        for (const auto& attempt : refused) {
            try {
                attempt();
                ADD_FAILURE() << "written";
            } catch (const EKvnError& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral(
                    "Definicje raportów tego okna zapisuje i usuwa tylko użytkownik z prawem ich zmiany")))
                    << e.Message().toStdString();
            }
        }
    });
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM WYDRUKI_FR")), 1);
    EXPECT_EQ(database.Select(QStringLiteral("SELECT RAPORT FROM WYDRUKI_FR")).toString(),
              QStringLiteral("<report name=\"Zmieniony\"/>"));

    session(designer, [&](TdmWydruki& w) { w.UsunWydruk(klucz); });
    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM WYDRUKI_FR")), 0);
}

} // namespace
