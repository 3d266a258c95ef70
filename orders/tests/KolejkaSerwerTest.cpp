#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Two workstations on the database server numbering one unit's queue: the one that waits for
// another's unfinished numbering is refused rather than given the same number, and however their
// saves interleave no two queued orders store one number.
TEST(KolejkaSerwerTest, TwoWorkstationsNeverStoreOneNumberTwice) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    TdmDataBase a;
    TdmDataBase b;
    ASSERT_TRUE(LoginSysdba(a, database).ok);
    ASSERT_TRUE(LoginSysdba(b, database).ok);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    database.Exec(
        QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, PESEL) VALUES (1, 'Kolejka', '80010112345')"));
    const int zaklad = 12;
    const auto zapisz = [&](TdmDataBase& stanowisko) {
        TdmDataBase::SetGlobal(&stanowisko);
        TdmZlecenia dm;
        dm.SetKluczZlecenia(0);
        KvnDataSet& z = *dm.Zlecenia();
        z.FieldByName(QStringLiteral("PACJENT")).SetAsInteger(1);
        z.FieldByName(QStringLiteral("TYP")).SetAsString(QStringLiteral("B"));
        z.FieldByName(QStringLiteral("STAN")).SetAsString(QStringLiteral("D"));
        z.FieldByName(QStringLiteral("W_KOLEJCE")).SetAsString(QStringLiteral("T"));
        z.FieldByName(QStringLiteral("WYK_ZAKLAD")).SetAsInteger(zaklad);
        z.FieldByName(QStringLiteral("DATA")).SetAsDateTime(QDateTime::currentDateTime());
        dm.ZleceniaZapisz(true);
    };

    a.StartTransaction();
    zapisz(a);
    EXPECT_THROW(zapisz(b), EKvnError);
    EXPECT_FALSE(b.InTransaction());
    a.CommitTransaction();

    for (int i = 0; i < 100; ++i) {
        zapisz(i % 2 ? a : b);
        zapisz(i % 2 ? b : a);
    }
    const QString sql =
        QStringLiteral("SELECT COUNT(%1) FROM Zlecenia WHERE WYK_ZAKLAD = 12 AND W_KOLEJCE = 'T'");
    EXPECT_EQ(database.Count(sql.arg(QStringLiteral("*"))), 201);
    EXPECT_EQ(database.Count(sql.arg(QStringLiteral("DISTINCT NR_KOLEJKI"))), 201);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT MAX(NR_KOLEJKI) FROM Zlecenia WHERE WYK_ZAKLAD = 12")),
              201);
}

} // namespace
