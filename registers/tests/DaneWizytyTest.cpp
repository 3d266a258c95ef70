#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/dmPobyty.h"
#include "registers/tests/StanowiskaOddzialu.h"
#include "registers/visit/oDaneWizyty.h"
#include "testsupport/db/GlobalSessionScope.h"
#include "testsupport/db/SessionTestBed.h"

#include <QDateTime>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Two workstations on one database, each with its own attachment, session and visit-data object.
class DaneWizytyTest : public SysdbaSessionTest {
protected:
    DaneWizytyTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        a = Stacja(QStringLiteral("Żurawska"), QStringLiteral("Anna"));
        b = Stacja(QStringLiteral("Nowak"), QStringLiteral("Bogdan"));
        ASSERT_TRUE(a && b);
        ASSERT_NE(a->ConnectionId(), b->ConnectionId());
    }

    void TearDown() override {
        ZamknijStanowiska(module.get(), {&a, &b});
        SysdbaSessionTest::TearDown();
    }

    // A workstation of the ward program, logged in as a new user of that name.
    std::unique_ptr<TdmDataBase> Stacja(const QString& nazwisko, const QString& imie) {
        return StanowiskoOddzialu(Db(), nazwisko, imie);
    }

    // A visit-data object of the workstation, made under its session, of the kind given.
    std::unique_ptr<TobjDaneWizyty> Obiekt(TdmDataBase& stanowisko, const char* rodzaj) {
        return ObiektStanowiska(stanowisko, QString::fromLatin1(rodzaj));
    }

    int Trzymane(const TdmDataBase& stanowisko, const QString& zasob) {
        return Db().Count(
            QStringLiteral("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id AND Zasob = :z"),
            {stanowisko.ConnectionId(), zasob});
    }

    std::unique_ptr<TdmDataBase> a;
    std::unique_ptr<TdmDataBase> b;
};

TEST_F(DaneWizytyTest, TwoWorkstationsShareAPatientOnlyOneAtATime) {
    auto objA = Obiekt(*a, "S");
    auto objB = Obiekt(*b, "S");
    {
        GlobalSessionScope s(*a);
        objA->SetPacjent(12);
    }
    EXPECT_TRUE(objA->PacjentDostepny());
    EXPECT_EQ(objA->BlokujePacjenta(), QString());
    EXPECT_EQ(Trzymane(*a, QStringLiteral("PACJENT.12*")), 1);

    GlobalSessionScope s(*b);
    // Patient 12 is A's; B learns who holds it.
    objB->SetPacjent(12);
    EXPECT_FALSE(objB->PacjentDostepny());
    EXPECT_EQ(objB->BlokujePacjenta(), QStringLiteral("Żurawska Anna"));
    // The name of patient 12 does not begin the name of patient 123.
    objB->SetPacjent(123);
    EXPECT_TRUE(objB->PacjentDostepny());
    EXPECT_EQ(objB->BlokujePacjenta(), QString());
    EXPECT_EQ(Trzymane(*b, QStringLiteral("PACJENT.123*")), 1);
    // Back to 12 and A closes its window: the patient is free for B's next move.
    objB->SetPacjent(12);
    EXPECT_FALSE(objB->PacjentDostepny());
    {
        GlobalSessionScope sa(*a);
        objA.reset();
    }
    EXPECT_EQ(Trzymane(*a, QStringLiteral("PACJENT.12*")), 0);
    objB->SetPacjent(0);
    EXPECT_TRUE(objB->PacjentDostepny());
    objB->SetPacjent(12);
    EXPECT_TRUE(objB->PacjentDostepny());
    EXPECT_EQ(Trzymane(*b, QStringLiteral("PACJENT.12*")), 1);
    EXPECT_EQ(Trzymane(*b, QStringLiteral("PACJENT.123*")), 0);
}

TEST_F(DaneWizytyTest, AClinicObjectReservesOnlyThePatientAndReportsAllAvailable) {
    auto objA = Obiekt(*a, "S");
    auto klinika = Obiekt(*b, "P");
    {
        GlobalSessionScope s(*a);
        objA->UstawPacjentaPobytWizyte(21, 31, 2);
    }
    EXPECT_EQ(Trzymane(*a, QStringLiteral("PACJENT.21*")), 1);
    EXPECT_EQ(Trzymane(*a, QStringLiteral("POBYT.31*")), 1);
    EXPECT_EQ(Trzymane(*a, QStringLiteral("POBYTWIZYTA.31*2*")), 1);

    GlobalSessionScope s(*b);
    klinika->UstawPacjentaPobytWizyte(22, 31, 2);
    EXPECT_TRUE(klinika->PacjentDostepny());
    EXPECT_TRUE(klinika->PobytDostepny());
    EXPECT_TRUE(klinika->WizytaDostepna());
    EXPECT_EQ(Trzymane(*b, QStringLiteral("PACJENT.22*")), 1);
    EXPECT_EQ(Db().Count(QStringLiteral("SELECT COUNT(*) FROM Zasoby WHERE IdPolaczenia = :id"),
                         {b->ConnectionId()}),
              1);
    // Even on A's patient the clinic object answers available; its reservation was refused.
    klinika->SetPacjent(21);
    EXPECT_TRUE(klinika->PacjentDostepny());
    EXPECT_EQ(Trzymane(*b, QStringLiteral("PACJENT.21*")), 0);
}

TEST_F(DaneWizytyTest, ARefusedVisitIsTriedAgainOnTheNextSetter) {
    auto objA = Obiekt(*a, "S");
    auto objB = Obiekt(*b, "S");
    {
        GlobalSessionScope s(*a);
        objA->UstawPacjentaPobytWizyte(41, 51, 3);
    }
    {
        GlobalSessionScope s(*b);
        objB->UstawPacjentaPobytWizyte(42, 52, 1);
        // A new stay and visit: the visit is reserved under the new stay's key.
        objB->UstawPacjentaPobytWizyte(42, 51, 3);
        EXPECT_FALSE(objB->PobytDostepny());
        EXPECT_FALSE(objB->WizytaDostepna());
        EXPECT_EQ(objB->BlokujePobyt(), QStringLiteral("Żurawska Anna"));
        EXPECT_EQ(objB->BlokujeWizyte(), QStringLiteral("Żurawska Anna"));
        EXPECT_EQ(Trzymane(*b, QStringLiteral("POBYTWIZYTA.52*1*")), 0);
    }
    {
        GlobalSessionScope s(*a);
        objA->SetWizyta(4);
    }
    GlobalSessionScope s(*b);
    // Nothing changed on B, yet the refused visit is asked for again.
    objB->SetPacjent(42);
    EXPECT_TRUE(objB->WizytaDostepna());
    EXPECT_EQ(objB->BlokujeWizyte(), QStringLiteral("Żurawska Anna")); // the stay is still A's
    EXPECT_FALSE(objB->PobytDostepny());
    EXPECT_EQ(Trzymane(*b, QStringLiteral("POBYTWIZYTA.51*3*")), 1);
}

TEST_F(DaneWizytyTest, AnArchivedStayRefusesEditsAndDeletes) {
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (61, 'Łoś', 'Jan')"));
    Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA, W_ARCHIWUM_OD) "
                             "VALUES (62, 61, 'S', '2025-03-01 10:00', '2026-01-31')"));
    Db().Exec(QStringLiteral("INSERT INTO Pobyty (KLUCZ, PACJENT, RODZAJ, ZGL_DATA) "
                             "VALUES (63, 61, 'S', '2025-04-01 10:00')"));
    program->Formats.WriteAsString(QStringLiteral("Display"), QStringLiteral("DateFormat"),
                                   QStringLiteral("dd.mm.yyyy"));
    auto obj = Obiekt(*a, "S");
    obj->dmPobyty()->SetKluczPobytu(62);
    const QString komunikat = QStringLiteral("Dane zostały przeniesione do archiwum 31.01.2026");
    try {
        obj->AkcjaBeforeEdit(61, 62, 0, true, true, 0, false, false, false, QString());
        ADD_FAILURE() << "edited an archived stay";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), komunikat);
    }
    try {
        obj->AkcjaBeforeDelete(61, 62, 0, true, false, 0, false, QString());
        ADD_FAILURE() << "deleted an archived stay";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), komunikat);
    }
    obj->dmPobyty()->SetKluczPobytu(63);
    EXPECT_NO_THROW(obj->AkcjaBeforeEdit(61, 63, 0, true, true, 0, false, false, false, QString()));
    EXPECT_EQ(obj->DomyslnaDataZlecenia(), QDateTime(QDate(2025, 4, 1), QTime(10, 0)));
    // Without a stay a new order is dated today.
    const KvnClockScope zegar(QDateTime(QDate(2026, 6, 2), QTime(14, 30)));
    obj->dmPobyty()->PobytyWyczysc();
    EXPECT_EQ(obj->DomyslnaDataZlecenia(), QDateTime(QDate(2026, 6, 2), QTime(0, 0)));
}

TEST_F(DaneWizytyTest, PatientSearchesByTheBeginningOfPeselOrNumber) {
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES "
                             "(71, 'Kos', 'Jan', '71010112345', 'K-71')"));
    Db().Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, PESEL, NUMER) VALUES "
                             "(72, 'Kos', 'Ewa', '72020254321', 'K-72')"));
    auto obj = Obiekt(*a, "P");
    struct Case {
        const char* opis;
        bool pesel;
        QString tekst;
        int wynik;
    };
    const std::vector<Case> cases = {
        {"the PESEL before a semicolon", true, QStringLiteral(" 7101011;Kos Jan"), 71},
        {"an empty PESEL", true, QStringLiteral(" ;71"), 0},
        {"a number", false, QStringLiteral("K-72 "), 72},
        {"a number of nobody", false, QStringLiteral("X-1"), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opis);
        obj->FieldByName(QStringLiteral("pacjent"))->SetAsInteger(0);
        const int wynik = c.pesel ? obj->SzukajPacjentaWgPesel(c.tekst, false)
                                  : obj->SzukajPacjentaWgNumeru(c.tekst, false);
        EXPECT_EQ(wynik, c.wynik);
        EXPECT_EQ(obj->FieldByName(QStringLiteral("pacjent"))->AsInteger(), std::max(c.wynik, 0));
        if (c.wynik > 0) {
            EXPECT_EQ(obj->dmPacjenci()->KluczPacjenta(), c.wynik);
        }
    }
    // A PESEL of nobody starts a new patient holding it.
    EXPECT_EQ(obj->SzukajPacjentaWgPesel(QStringLiteral("99123112345"), false), -1);
    TKvnClientDataSet& pacjenci = *obj->dmPacjenci()->Pacjenci();
    EXPECT_EQ(pacjenci.State(), KvnDataSetState::Insert);
    EXPECT_EQ(pacjenci.FieldByName(QStringLiteral("PESEL")).AsString(), QStringLiteral("99123112345"));
    EXPECT_GT(obj->dmPacjenci()->KluczPacjenta(), 0);
    obj->dmPacjenci()->PacjenciAnuluj();
}

} // namespace
