#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/dmStanyMagazynowe.h"
#include "stores/oMagazynu.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// A ward user, no administrator, keeps the stores on the database server: a stock record and a
// product code get their keys through the procedures the user may run.
TEST(MagazynSerwerTest, APlainUserAppendsStockRecordsAndProductCodes) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    database.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (7990, 'Oddział', 'O')"));
    database.Exec(QStringLiteral("INSERT INTO Produkty (KLUCZ, NAZWA_HANDLOWA) VALUES (7991, 'Apap')"));
    const TestUser user = database.AddUser({QStringLiteral("ODDZIAL")});
    TKvnProgram program;
    TdmDataBase module;
    ASSERT_TRUE(LoginUser(module, database, user).ok);
    TdmDataBase::SetGlobal(&module);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });

    TobjMagazynu obj;
    obj.UstawDaneMagazynu(7990, 2026, 3);
    TdmStanyMagazynowe& stany = *obj.dmStanyMagazynowe();
    stany.WMagazynieAppend();
    stany.WMagazynie()->FieldByName(QStringLiteral("PRODUKT")).SetAsInteger(7991);
    stany.WMagazynieZapisz();
    TdmProduktyMagazynu& produkty = *obj.dmProduktyMagazynu();
    produkty.KodProduktuUtworz(QStringLiteral("FIRMA"), QStringLiteral("X-1"), QString(), 7991, 0);
    produkty.KodProduktuZapisz();

    EXPECT_EQ(database.Count(QStringLiteral("SELECT COUNT(*) FROM WMagazynie WHERE ZAKLAD = 7990")), 1);
    EXPECT_EQ(database.Count(
                  QStringLiteral("SELECT COUNT(*) FROM Kody_produktow WHERE PRODUKT = 7991 AND KLUCZ > 0")),
              1);
}

} // namespace
