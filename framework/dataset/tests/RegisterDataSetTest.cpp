#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnRegisterDataSet.h"
#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "testsupport/db/SessionTestBed.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kTabela = QStringLiteral("REJESTR_PROBA");

// Bound as in the programs: a change the database refuses fails the transaction it was applied in.
class RegisterDataSetTest : public SysdbaSessionTest {
protected:
    RegisterDataSetTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Connection().ExecuteImmediate(
            "CREATE TABLE REJESTR_PROBA (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40))");
        // A row something else points at cannot be deleted.
        database->Connection().ExecuteImmediate(
            "CREATE TABLE REJESTR_PROBA_POZ (KLUCZ INTEGER NOT NULL PRIMARY KEY, "
            "REJESTR INTEGER REFERENCES REJESTR_PROBA (KLUCZ))");
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        database->Exec(QStringLiteral("DELETE FROM REJESTR_PROBA_POZ"));
        database->Exec(QStringLiteral("DELETE FROM REJESTR_PROBA"));
        TKvnDataSetProvider* provider = nullptr;
        m_modul = std::make_unique<QObject>();
        m_zbior = NowyZbiorRejestru(m_modul.get(), QStringLiteral("RejestrProba"), provider);
    }

    // The dataset's statements go before the session they were made on.
    void TearDown() override {
        m_modul.reset();
        SysdbaSessionTest::TearDown();
    }

    KvnRegisterDataSet Rejestr() {
        return KvnRegisterDataSet(m_modul.get(), *m_zbior, kTabela, "GET_UNIQUE_KEY_GEN");
    }

    int Wiersze() { return database->Count(QStringLiteral("SELECT COUNT(*) FROM REJESTR_PROBA")); }

    int Dopisz(const char* nazwa) {
        const int klucz = Rejestr().AppendWithKey();
        m_zbior->FieldByName(QStringLiteral("NAZWA")).SetAsString(QString::fromLatin1(nazwa));
        return klucz;
    }

    std::unique_ptr<QObject> m_modul;
    TKvnClientDataSet* m_zbior = nullptr;
};

TEST_F(RegisterDataSetTest, AppendOpensTheTableOnTheNewKeyAndSavingStoresTheRow) {
    const int pierwszy = Dopisz("pierwszy");
    EXPECT_EQ(m_zbior->State(), KvnDataSetState::Insert);
    EXPECT_EQ(m_zbior->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), pierwszy);
    Rejestr().SaveRow();
    EXPECT_EQ(m_zbior->State(), KvnDataSetState::Browse);
    EXPECT_EQ(m_zbior->ChangeCount(), 0);

    // The dataset stays open: the next row joins it under a key of its own.
    const int drugi = Dopisz("drugi");
    Rejestr().Save();
    EXPECT_NE(drugi, pierwszy);
    EXPECT_EQ(m_zbior->RecordCount(), 2);
    EXPECT_EQ(database->Select(QStringLiteral("SELECT NAZWA FROM REJESTR_PROBA WHERE KLUCZ = ?"), {drugi}),
              QStringLiteral("drugi"));
    EXPECT_EQ(Wiersze(), 2);
}

TEST_F(RegisterDataSetTest, TheModulesOpenerOpensAClosedDatasetOnly) {
    QList<int> otwarte;
    const auto otworz = [&](int klucz) {
        otwarte << klucz;
        m_zbior->QuickExecSQL({QStringLiteral("SELECT * FROM REJESTR_PROBA WHERE 1 = 0")});
    };
    const int klucz = Rejestr().AppendWithKey(otworz);
    EXPECT_EQ(otwarte, QList<int>{klucz});
    Rejestr().Cancel();
    Rejestr().AppendWithKey(otworz);
    EXPECT_EQ(otwarte.size(), 1);
}

TEST_F(RegisterDataSetTest, SavingTakesPartInTheCallersTransaction) {
    module->StartTransaction();
    Dopisz("wycofany");
    Rejestr().Save();
    module->RollbackTransaction();
    EXPECT_EQ(Wiersze(), 0);

    Dopisz("zapisany");
    Rejestr().Save();
    EXPECT_EQ(Wiersze(), 1);
}

TEST_F(RegisterDataSetTest, OnlySaveAppliesARowPostedBefore) {
    Dopisz("wpisany");
    m_zbior->Post();
    Rejestr().SaveRow();
    EXPECT_EQ(m_zbior->ChangeCount(), 1);
    EXPECT_EQ(Wiersze(), 0);

    Rejestr().Save();
    EXPECT_EQ(m_zbior->ChangeCount(), 0);
    EXPECT_EQ(Wiersze(), 1);
}

TEST_F(RegisterDataSetTest, SavingByStatementWritesTheRowOnceAndComesBackToIt) {
    m_zbior->QuickExecSQL({QStringLiteral("SELECT * FROM REJESTR_PROBA ORDER BY KLUCZ")});
    Dopisz("inny");
    Rejestr().Save();
    const int klucz = Dopisz("wstawiony");
    Rejestr().SaveByStatement();
    EXPECT_EQ(m_zbior->ChangeCount(), 0);
    EXPECT_EQ(m_zbior->RecordCount(), 2);
    EXPECT_EQ(m_zbior->FieldByName(QStringLiteral("KLUCZ")).AsInteger(), klucz);

    m_zbior->Edit();
    m_zbior->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("zmieniony"));
    Rejestr().SaveByStatement(true);
    EXPECT_EQ(m_zbior->ChangeCount(), 0);
    EXPECT_EQ(database->Select(QStringLiteral("SELECT NAZWA FROM REJESTR_PROBA WHERE KLUCZ = ?"), {klucz}),
              QStringLiteral("zmieniony"));
    // Nothing is left for the provider: a later save writes nothing again.
    Rejestr().Save();
    EXPECT_EQ(Wiersze(), 2);
}

TEST_F(RegisterDataSetTest, CancellingKeepsTheDatasetOpenAndCanTakeBackPostedRows) {
    Dopisz("zatwierdzony");
    m_zbior->Post();
    Dopisz("wpisywany");
    Rejestr().Cancel();
    EXPECT_EQ(m_zbior->State(), KvnDataSetState::Browse);
    EXPECT_EQ(m_zbior->RecordCount(), 1);

    Dopisz("wpisywany");
    EXPECT_TRUE(Rejestr().CancelChanges());
    EXPECT_TRUE(m_zbior->Active());
    EXPECT_TRUE(m_zbior->IsEmpty());
    EXPECT_FALSE(Rejestr().CancelChanges());
    Rejestr().Save();
    EXPECT_EQ(Wiersze(), 0);
}

TEST_F(RegisterDataSetTest, DeletingRemovesTheCurrentRowAndLeavesADatasetWithoutOne) {
    Rejestr().Delete();
    Dopisz("usuwany");
    Rejestr().Save();
    ASSERT_EQ(Wiersze(), 1);

    Rejestr().Delete();
    EXPECT_EQ(Wiersze(), 0);
    EXPECT_TRUE(m_zbior->IsEmpty());
    EXPECT_EQ(m_zbior->ChangeCount(), 0);
    Rejestr().Delete();

    Rejestr().Clear();
    EXPECT_FALSE(m_zbior->Active());
    Rejestr().Clear();
    Rejestr().Delete();
}

TEST_F(RegisterDataSetTest, ADeletionTheDatabaseRefusesLeavesTheRow) {
    database->Exec(QStringLiteral("INSERT INTO REJESTR_PROBA (KLUCZ, NAZWA) VALUES (1, 'wskazany')"));
    database->Exec(QStringLiteral("INSERT INTO REJESTR_PROBA_POZ (KLUCZ, REJESTR) VALUES (1, 1)"));
    m_zbior->QuickExecSQL({QStringLiteral("SELECT * FROM REJESTR_PROBA")});
    EXPECT_ANY_THROW(Rejestr().Delete());
    EXPECT_EQ(m_zbior->RecordCount(), 1);
    EXPECT_EQ(m_zbior->ChangeCount(), 0);
    EXPECT_EQ(Wiersze(), 1);
}

// However the refusal reaches the module (reported through the program, passed over by the
// dataset's own handler, or not reported at all), and whether or not a caller's transaction is open,
// the deletion raises, the row stays on the screen and nothing of it is left for the next save.
TEST_F(RegisterDataSetTest, ARefusedDeletionRaisesAndLeavesNothingForTheNextSave) {
    const struct {
        const char* what;
        bool reported;
        bool handlerSkips;
        bool callersTransaction;
    } cases[] = {
        {"reported through the program", true, false, false},
        {"not reported by the program", false, false, false},
        {"passed over by the dataset's handler", true, true, false},
        {"passed over inside the caller's transaction", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        database->Exec(QStringLiteral("DELETE FROM REJESTR_PROBA_POZ"));
        database->Exec(QStringLiteral("DELETE FROM REJESTR_PROBA"));
        database->Exec(QStringLiteral("INSERT INTO REJESTR_PROBA (KLUCZ, NAZWA) VALUES (1, 'wskazany')"));
        database->Exec(QStringLiteral("INSERT INTO REJESTR_PROBA_POZ (KLUCZ, REJESTR) VALUES (1, 1)"));
        if (!c.reported)
            program->OnReconcileError = nullptr;
        if (c.handlerSkips)
            m_zbior->OnReconcileError = [](KvnDataSet&, const EKvnError&, KvnUpdateKind,
                                           KvnReconcileAction& action) { action = KvnReconcileAction::Skip; };
        m_zbior->QuickExecSQL({QStringLiteral("SELECT * FROM REJESTR_PROBA")});
        QString blad;
        const auto usun = [&] {
            try {
                Rejestr().Delete();
            } catch (const EKvnError& e) {
                blad = e.Message();
            }
        };
        if (c.callersTransaction) {
            module->StartTransaction();
            usun();
            module->RollbackTransaction();
        } else {
            usun();
        }
        EXPECT_TRUE(blad.startsWith(QStringLiteral("Nie usunięto wiersza"))) << blad.toStdString();
        EXPECT_EQ(m_zbior->RecordCount(), 1);
        EXPECT_EQ(m_zbior->FieldByName(QStringLiteral("NAZWA")).AsString(), QStringLiteral("wskazany"));
        EXPECT_EQ(m_zbior->ChangeCount(), 0);
        EXPECT_EQ(Wiersze(), 1);
        // Once the row is free the next save deletes nothing by itself.
        database->Exec(QStringLiteral("DELETE FROM REJESTR_PROBA_POZ"));
        Rejestr().Save();
        EXPECT_EQ(Wiersze(), 1);
        m_zbior->OnReconcileError = nullptr;
        module->BindProgram(*program);
    }
}

} // namespace
