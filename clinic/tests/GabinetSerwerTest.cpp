#include "clinic/dmRuchPrzychodni.h"
#include "clinic/oPrzychodnia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// Two offices of one clinic on the database server saving NFZ visits of the same unit and year:
// the one that meets the other's unfinished numbering is refused rather than given its number,
// and however their saves interleave no two visits store one book or NFZ number.
TEST(GabinetSerwerTest, TwoOfficesNeverStoreOneBookOrNfzNumberTwice) {
    TKvnProgram program;
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    // One session for each office.
    TdmDataBase a;
    TdmDataBase b;
    for (TdmDataBase* stanowisko : {&a, &b})
        ASSERT_TRUE(LoginSysdba(*stanowisko, database).ok);
    auto unset = qScopeGuard([] { TdmDataBase::SetGlobal(nullptr); });
    constexpr int kZaklad = 8901;
    database.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (:k, 'Poradnia', 'P')"),
                  {kZaklad});
    database.Exec(QStringLiteral("INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE) VALUES (8931, 'Kos', 'Adam')"));
    const QDate dzis = QDate::currentDate();
    const auto gabinet = [&](TdmDataBase& stanowisko) {
        TdmDataBase::SetGlobal(&stanowisko);
        auto obj = std::make_unique<TobjPrzychodni>();
        obj->SetZaklad(kZaklad);
        obj->SetState(QStringLiteral("GABINETLEKARSKI"));
        obj->FieldByName(QStringLiteral("DataPrzyjecia"))->SetAsDateTime(QDateTime(dzis, QTime(0, 0)));
        obj->FieldByName(QStringLiteral("OsobaPrzyjmujaca"))->SetAsInteger(8931);
        obj->FieldByName(QStringLiteral("gabinet"))->SetAsInteger(kZaklad);
        return obj;
    };
    auto gabinetA = gabinet(a);
    auto gabinetB = gabinet(b);
    int pacjent = 89100;
    const auto wizyta = [&](TdmDataBase& stanowisko, TobjPrzychodni& obj) {
        database.Exec(
            QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, KASACHORYCH) VALUES (:k, 'Wilk', '07')"),
            {++pacjent});
        TdmDataBase::SetGlobal(&stanowisko);
        obj.UtworzWizyteGabinetu(pacjent, true, 0, {}, false);
        try {
            obj.ZapiszPobytGabinetu(true);
        } catch (...) {
            // The office gives the visit up, as a person answering the error would.
            obj.dmRuchPrzychodni()->RuchPrzychodniAnuluj();
            obj.dmPobyty()->PobytyAnuluj();
            obj.ZamknijPobyt();
            throw;
        }
        obj.ZamknijPobyt();
    };

    a.StartTransaction();
    wizyta(a, *gabinetA);
    EXPECT_THROW(wizyta(b, *gabinetB), EKvnError);
    EXPECT_FALSE(b.InTransaction());
    TdmDataBase::SetGlobal(&a);
    a.CommitTransaction();

    for (int i = 0; i < 15; ++i) {
        wizyta(i % 2 ? a : b, i % 2 ? *gabinetA : *gabinetB);
        wizyta(i % 2 ? b : a, i % 2 ? *gabinetB : *gabinetA);
    }
    const QString sql = QStringLiteral("SELECT COUNT(%1) FROM RuchPrzychodni WHERE ZAKLAD = 8901");
    const int wizyt = database.Count(sql.arg(QStringLiteral("*")));
    EXPECT_EQ(wizyt, 31);
    EXPECT_EQ(database.Count(sql.arg(QStringLiteral("DISTINCT NUMER"))), wizyt);
    EXPECT_EQ(database.Count(sql.arg(QStringLiteral("DISTINCT NUMER_NFZ"))), wizyt);
    TdmDataBase::SetGlobal(&b);
    gabinetB.reset();
    TdmDataBase::SetGlobal(&a);
    gabinetA.reset();
}

} // namespace
