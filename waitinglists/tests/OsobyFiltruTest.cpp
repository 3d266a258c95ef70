#include "waitinglists/dOsobyFiltru.h"

#include "testsupport/db/SessionTestBed.h"

#include <gtest/gtest.h>

// The names the waiting lists' filter shows once a person or a patient is chosen.

namespace {

constexpr int kOsoba = 9951;
constexpr int kPacjent = 9952;

class OsobyFiltruTest : public SysdbaSessionTest {
protected:
    OsobyFiltruTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        SessionDatabase& d = *database;
        d.Exec(QStringLiteral(
                   "INSERT INTO Osoby (KLUCZ, NAZWISKO, IMIE, GRUPA) VALUES (:k, ' Lekarz ', 'Ewa  ', 'L')"),
               {kOsoba});
        d.Exec(QStringLiteral("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (:k, 'Chory  ', ' Jan')"),
               {kPacjent});
    }
};

TEST_F(OsobyFiltruTest, NamesAreTrimmedAndEachKeyIsLookedUpInItsOwnTable) {
    const struct {
        bool osoba;
        int klucz;
        QString nazwa;
    } przypadki[] = {
        {true, kOsoba, QStringLiteral("Lekarz Ewa")},
        {false, kPacjent, QStringLiteral("Chory Jan")},
        // A patient's key is no staff member's and the other way round.
        {true, kPacjent, QString()},
        {false, kOsoba, QString()},
        {true, 0, QString()},
    };
    for (const auto& p : przypadki) {
        const auto nazwa = p.osoba ? TdmOsobyFiltru::NazwiskoImieOsoby(p.klucz)
                                   : TdmOsobyFiltru::NazwiskoImiePacjenta(p.klucz);
        EXPECT_EQ(nazwa, p.nazwa) << p.osoba << ' ' << p.klucz;
    }
}

} // namespace
