#include "clinic/dDeklaracjeNFZ.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/dataset/KvnDataModuleKit.h"
#include "framework/dataset/KvnDataSetProvider.h"
#include "framework/dataset/KvnOpenDataField.h"
#include "framework/dataset/KvnOpenDataObject.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/ErrorText.h"
#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

namespace {

constexpr int kPacjent = 9911;
constexpr int kLekarz = 9912;
constexpr int kPoradnia = 9913;

class DeklaracjeNFZTest : public SysdbaSessionTest {
protected:
    DeklaracjeNFZTest() : SysdbaSessionTest(TestProgram::Bound) {}

    // The database refuses to delete a version marked so, as it would one held by a settlement.
    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("CREATE EXCEPTION KVN_TEST_DEKLARACJA 'Deklaracja rozliczona'"));
        database->Exec(
            QStringLiteral("CREATE TRIGGER KVN_TEST_DEKLARACJA_USUN FOR DeklaracjeNFZ BEFORE DELETE AS "
                           "BEGIN IF (OLD.KAPITACJA = 'X') THEN EXCEPTION KVN_TEST_DEKLARACJA; END"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        Db().Exec(QStringLiteral("DELETE FROM DeklaracjeNFZ"));
        Db().Exec(QStringLiteral(
                      "UPDATE OR INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, PLEC, ADRMIEJSCOWOSC, "
                      "ADRDOM, MSZMIEJSCOWOSC, MSZDOM) VALUES (?, 'Nowak', 'Anna', '80010112345', 'K', "
                      "'Radom', '1', 'Kielce', '7') MATCHING (KLUCZ)"),
                  {kPacjent});
        m_dm = std::make_unique<TdmDeklaracjeNFZ>();
        TKvnDataSetProvider* provider = nullptr;
        m_pacjenci = NowyZbiorRejestru(m_dm.get(), QStringLiteral("Pacjenci"), provider);
        m_pacjenci->QuickExecSQL({QStringLiteral("SELECT * FROM Pacjenci WHERE klucz = :k")}, {kPacjent});
        m_dm->SetPacjenci(m_pacjenci);
    }

    void TearDown() override {
        m_dm.reset();
        SysdbaSessionTest::TearDown();
    }

    TKvnClientDataSet& D() { return *m_dm->DeklaracjeNFZ(); }

    // A new declaration of the list with carer and facility, saved.
    int Zapisana(int typListy) {
        m_dm->DeklaracjeNFZNowa(*m_pacjenci, typListy);
        D().FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(kLekarz);
        D().FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(kPoradnia);
        m_dm->DeklaracjeNFZZapisz();
        return Liczba(D(), "NUMER");
    }

    QVariant Koniec(int numer, int wersja) {
        return Db().Select(QStringLiteral("SELECT KONIEC FROM DeklaracjeNFZ WHERE NUMER = ? AND WERSJA = ?"),
                           {QString::number(numer), wersja});
    }

    std::unique_ptr<TdmDeklaracjeNFZ> m_dm;
    TKvnClientDataSet* m_pacjenci = nullptr;
};

TEST_F(DeklaracjeNFZTest, ANewDeclarationIsRefusedUntilItsDataIsComplete) {
    // Saved unchanged: no carer yet.
    m_dm->DeklaracjeNFZNowa(*m_pacjenci, 1);
    EXPECT_EQ(Tekst(D(), "LISTA"), QStringLiteral("L"));
    EXPECT_EQ(Tekst(D(), "PODTYP"), QStringLiteral("N"));
    // The residence address is the one declared when it has a town and a house.
    EXPECT_EQ(Tekst(D(), "ADRMIEJSCOWOSC"), QStringLiteral("Kielce"));
    EXPECT_EQ(Blad([&] { m_dm->DeklaracjeNFZZapisz(); }), QStringLiteral("Brak opiekuna w deklaracji"));
    m_dm->DeklaracjeNFZAnuluj();
    // The diabetes list is not made by a new declaration: no list kind.
    m_dm->DeklaracjeNFZNowa(*m_pacjenci, 5);
    D().FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(kLekarz);
    D().FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(kPoradnia);
    EXPECT_EQ(Blad([&] { m_dm->DeklaracjeNFZZapisz(); }), QStringLiteral("Brak typu deklaracji"));
    m_dm->DeklaracjeNFZAnuluj();
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ")), 0);
}

TEST_F(DeklaracjeNFZTest, ASecondOpenDeclarationOfTheListOverlaps) {
    Zapisana(1);
    m_dm->DeklaracjeNFZNowa(*m_pacjenci, 1);
    D().FieldByName(QStringLiteral("OPIEKUN")).SetAsInteger(kLekarz);
    D().FieldByName(QStringLiteral("PLACOWKA")).SetAsInteger(kPoradnia);
    EXPECT_EQ(Blad([&] { m_dm->DeklaracjeNFZZapisz(); }),
              QStringLiteral("Nałożenie okresu ważności z inną deklaracją"));
    m_dm->DeklaracjeNFZAnuluj();
    // Another list does not overlap.
    Zapisana(2);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM DeklaracjeNFZ WHERE PACJENT = ?"), {kPacjent}),
              2);
}

TEST_F(DeklaracjeNFZTest, ChangingTheListEmptiesCarerAndFacility) {
    const int numer = Zapisana(1);
    m_dm->DeklaracjeNFZOtworz(numer);
    D().Edit();
    D().FieldByName(QStringLiteral("LISTA")).SetAsString(QStringLiteral("P"));
    EXPECT_EQ(Liczba(D(), "OPIEKUN"), 0);
    EXPECT_EQ(Liczba(D(), "PLACOWKA"), 0);
    m_dm->DeklaracjeNFZAnuluj();
}

TEST_F(DeklaracjeNFZTest, VersionsCloseAndReopenOnlyFromTheNewest) {
    const int numer = Zapisana(1);
    const QDateTime wczoraj(KvnClock::Instance().Now().date().addDays(-1), QTime());
    m_dm->DeklaracjeNFZOtworz(numer);
    m_dm->DeklaracjeNFZWersjaPlus(*m_pacjenci);
    EXPECT_EQ(Koniec(numer, 1).toDateTime(), wczoraj);
    EXPECT_TRUE(Koniec(numer, 2).isNull());

    // A refused delete of version 2 leaves version 1 closed.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KAPITACJA = 'X' WHERE NUMER = ? AND WERSJA = 2"),
              {QString::number(numer)});
    m_dm->DeklaracjeNFZOtworz(numer);
    ASSERT_TRUE(D().Locate(QStringLiteral("WERSJA"), 2));
    EXPECT_FALSE(Blad([&] { m_dm->DeklaracjeNFZUsun(); }).isEmpty());
    EXPECT_EQ(Koniec(numer, 1).toDateTime(), wczoraj);
    EXPECT_EQ(D().RecordCount(), 2);

    // Deleted: version 1 is open again.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KAPITACJA = NULL WHERE NUMER = ?"),
              {QString::number(numer)});
    m_dm->DeklaracjeNFZOtworz(numer);
    ASSERT_TRUE(D().Locate(QStringLiteral("WERSJA"), 2));
    m_dm->DeklaracjeNFZUsun();
    EXPECT_TRUE(Koniec(numer, 1).isNull());

    // A middle version goes without reopening the one before it while a later one stays open.
    Db().Exec(QStringLiteral("UPDATE DeklaracjeNFZ SET KONIEC = '2026-01-01' WHERE NUMER = ? AND WERSJA = 1"),
              {QString::number(numer)});
    Db().Exec(
        QStringLiteral("INSERT INTO DeklaracjeNFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK, KONIEC) "
                       "VALUES (?, 2, ?, 'L', ?, '2026-01-02', '2026-02-01')"),
        {QString::number(numer), kPacjent, kLekarz});
    Db().Exec(QStringLiteral("INSERT INTO DeklaracjeNFZ (NUMER, WERSJA, PACJENT, LISTA, OPIEKUN, POCZATEK) "
                             "VALUES (?, 3, ?, 'L', ?, '2026-02-02')"),
              {QString::number(numer), kPacjent, kLekarz});
    m_dm->DeklaracjeNFZOtworz(numer);
    ASSERT_TRUE(D().Locate(QStringLiteral("WERSJA"), 2));
    m_dm->DeklaracjeNFZUsun();
    EXPECT_FALSE(Koniec(numer, 1).isNull());
    EXPECT_TRUE(Koniec(numer, 3).isNull());
}

TEST_F(DeklaracjeNFZTest, OpenConditionsAreBound) {
    Zapisana(1);
    Zapisana(2);
    TKvnOpenDataObject o;
    o.FieldByName(QStringLiteral("Pacjent"))->SetAsInteger(kPacjent);
    o.FieldByName(QStringLiteral("Pielegniarki"))->SetAsBoolean(true);
    o.FieldByName(QStringLiteral("AktualnoscDeklaracji"))->SetAsInteger(1);
    m_dm->DeklaracjeNFZOtworz(o, QStringLiteral("DK.Numer"));
    ASSERT_EQ(D().RecordCount(), 1);
    EXPECT_EQ(Tekst(D(), "LISTA"), QStringLiteral("P"));
    EXPECT_EQ(m_dm->PacjentDeklaracji(), kPacjent);
    m_dm->DeklaracjeNFZOtworz(kPacjent, QStringLiteral("L"), KvnClock::Instance().Now().date());
    EXPECT_EQ(D().RecordCount(), 1);
    m_dm->DeklaracjeNFZWyczysc();
    EXPECT_EQ(m_dm->PacjentDeklaracji(), 0);
}

} // namespace
