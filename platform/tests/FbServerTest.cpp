#include "platform/firebird/FbError.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/db/FbTestDatabase.h"
#include "testsupport/db/FbTestServer.h"
#include "testsupport/db/TestServerGuard.h"

#include <gtest/gtest.h>

// Several workstations share one database through the server: this suite proves the layer
// over a real server connection on 127.0.0.1.
TEST(FbServer, CreatesAttachesWritesAndReadsOverLoopback) {
    KVN_TEST_SERVER_OR_SKIP(server);
    FbTestDatabase database(*server);
    EXPECT_TRUE(database.Database().startsWith("127.0.0.1:"));
    EXPECT_FALSE(FbConnection::IsLocalAddress(database.Database()));
    {
        auto workstation = database.Connect();
        FbStatement insert(database.Connection(), "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, NAZWA)\n"
                                                  "VALUES (:klucz, :nazwisko, :imie, :nazwa)");
        insert.SetParam("klucz", 10);
        insert.SetParam("nazwisko", "Źdźbło-Łęcka");
        insert.SetParam("imie", "Małgorzata");
        insert.SetParam("nazwa", "mlecka");
        insert.Execute();

        FbStatement select(*workstation, "SELECT klucz, nazwisko FROM osoby WHERE UPPER(nazwa) = :nazwa");
        select.SetParam("nazwa", "MLECKA");
        select.Execute();
        ASSERT_TRUE(select.Fetch());
        EXPECT_EQ(select.Value(0).toInt(), 10);
        EXPECT_EQ(select.Value(1).toString(), "Źdźbło-Łęcka");
        select.Close();

        FbTransaction mine(database.Connection(), FbTransactionOptions::NoWait());
        FbStatement update(database.Connection(), "UPDATE Osoby SET IMIE = 'A' WHERE KLUCZ = 10");
        update.Execute(&mine);
        FbTransaction theirs(*workstation, FbTransactionOptions::NoWait());
        FbStatement competing(*workstation, "UPDATE Osoby SET IMIE = 'B' WHERE KLUCZ = 10");
        try {
            competing.Execute(&theirs);
            ADD_FAILURE() << "no lock conflict over the server";
        } catch (const FbError& e) {
            EXPECT_TRUE(e.IsLockConflict()) << e.what();
        }
    }

    FbConnectOptions wrong = database.Options();
    wrong.password += "x";
    FbConnection refused;
    try {
        refused.Open(wrong);
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const FbError& e) {
        EXPECT_NE(e.Code(), 0);
        EXPECT_FALSE(e.IsConnectionLost()) << e.what();
    }
}
