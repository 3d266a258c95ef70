#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "orders/prescriptions/dRecepty.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Two workstations on the database server drawing from one doctor's pool: the one that meets the
// other's unfinished draw is refused with the retry message rather than given the same number, and
// however their draws interleave no number is given twice.
TEST(PulaSerwerTest, TwoWorkstationsNeverDrawOneNumberTwice) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    program.ConnectionTime = QDateTime::currentDateTime();
    program.Variables.ReadFromString(QStringLiteral("[Domyslne]\r\nKCh=05\r\n"), aplmClear);
    TdmDataBase a;
    TdmDataBase b;
    ASSERT_TRUE(LoginSysdba(a, database).ok);
    ASSERT_TRUE(LoginSysdba(b, database).ok);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    database.Exec(
        QStringLiteral("INSERT INTO NumeryRecept (LP, KASACHORYCH, LEKARZ, NR_START, NR_END, NR_WOLNY, "
                       "DATA, TYPRECEPTY, POCZATEK) VALUES (1, '05', 501, 1, 100000, 1, '2024-01-01', "
                       "'8', '02')"));
    KvnInteractionScope scope;
    const auto losuj = [&](TdmDataBase& stanowisko) {
        TdmDataBase::SetGlobal(&stanowisko);
        TdmRecepty dm;
        return dm.NumerRecepty(501, {}, QStringLiteral("8"));
    };

    a.StartTransaction();
    EXPECT_EQ(losuj(a), 1);
    try {
        losuj(b);
        ADD_FAILURE() << "a number drawn past another workstation's unfinished draw";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Błąd przy pobraniu wolnego numeru recepty\n\rproszę spróbować ponownie"));
    }
    EXPECT_FALSE(b.InTransaction());
    a.CommitTransaction();

    QSet<qint64> numery = {1};
    for (int i = 0; i < 100; ++i) {
        numery << qint64(losuj(i % 2 ? a : b));
        numery << qint64(losuj(i % 2 ? b : a));
    }
    EXPECT_EQ(numery.size(), 201);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT NR_WOLNY FROM NumeryRecept WHERE LP = 1")), 202);
}

} // namespace
