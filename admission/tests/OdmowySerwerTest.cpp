#include "admission/gOdmowaPrzyjecia.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/memodata/KvnMemoRecordDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/stay/oSzpitala.h"
#include "orders/data/dZlecenia.h"
#include "platform/core/KvnError.h"
#include "registers/records/dmHistoria.h"
#include "registers/records/dmPobyty.h"
#include "testsupport/db/SessionTestBed.h"
#include "testsupport/db/TestServerGuard.h"
#include "ui/actions/KvnDBAction.h"

#include <QScopeGuard>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One admission-room workstation on the database server with its own stay object and refusal
// dialog over one stay.
struct Stanowisko {
    TdmDataBase baza;
    std::unique_ptr<TobjSzpitala> obj;
    std::unique_ptr<TdlgOdmowaPrzyjecia> odmowa;

    void Otworz(int izba, int pacjent, int pobyt) {
        TdmDataBase::SetGlobal(&baza);
        obj = std::make_unique<TobjSzpitala>();
        obj->SetState(QStringLiteral("WROTNIA"));
        obj->SetZaklad(izba);
        obj->FieldByName(QStringLiteral("Wrotnia"))->SetAsInteger(izba);
        obj->SetdmZlecenieBiezace(new TdmZlecenia());
        obj->OtwarciePobytuWrotnii(pacjent, pobyt);
        odmowa = std::make_unique<TdlgOdmowaPrzyjecia>();
        odmowa->ParamObject = static_cast<QObject*>(obj.get());
        odmowa->Install();
        TKvnMemoRecordDataSet& memo = *obj->dmPobyty()->PobytyMemo();
        DoEdycji(memo);
        memo.FieldByName(QStringLiteral("PowodOdmowy")).SetAsString(QStringLiteral("Porada"));
    }
};

// Two workstations refusing in one admission room and year: the one that comes while the other
// numbers is refused rather than given its number, and the two stays keep two numbers.
TEST(OdmowySerwerTest, TwoWorkstationsNeverStoreOneRefusalNumberTwice) {
    KVN_TEST_SERVER_OR_SKIP(server);
    SessionDatabase database(Backend::Server, server);
    TKvnProgram program;
    KvnInteractionScope interakcja;
    Stanowisko a;
    Stanowisko b;
    ASSERT_TRUE(LoginSysdba(a.baza, database).ok);
    ASSERT_TRUE(LoginSysdba(b.baza, database).ok);
    auto koniec = qScopeGuard([&] {
        a.odmowa.reset();
        b.odmowa.reset();
        TdmDataBase::SetGlobal(&a.baza);
        a.obj.reset();
        TdmDataBase::SetGlobal(&b.baza);
        b.obj.reset();
        TdmDataBase::SetGlobal(nullptr);
    });
    const int izba = 31;
    database.Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA) VALUES (31, 'Izba', 'I')"));
    database.Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO) VALUES (32, 'Odmowa')"));
    for (int pobyt : {33, 34})
        database.Exec(
            QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, ZGL_ROK, ZGL_ZAKLAD) "
                           "VALUES (:k, 32, 'I', '2026-03-10 10:00', 2026, 31)"),
            {pobyt});
    a.Otworz(izba, 32, 33);
    b.Otworz(izba, 32, 34);

    a.baza.StartTransaction();
    TdmDataBase::SetGlobal(&a.baza);
    a.odmowa->Zapisz();
    TdmDataBase::SetGlobal(&b.baza);
    EXPECT_THROW(b.odmowa->acnZapisz->Execute(), EKvnError) << "the book's counter is held by the first";
    EXPECT_FALSE(b.baza.InTransaction());
    a.baza.CommitTransaction();
    b.odmowa->acnZapisz->Execute();

    EXPECT_EQ(database.Count(
                  QStringLiteral("SELECT COUNT(DISTINCT ZGL_NUMER) FROM Pobyty WHERE ZGL_ZAKLAD = 31 AND "
                                 "RODZAJ = 'D'")),
              2);
    EXPECT_EQ(database.Count(QStringLiteral("SELECT MAX(ZGL_NUMER) FROM Pobyty WHERE ZGL_ZAKLAD = 31")), 2);
}

} // namespace
