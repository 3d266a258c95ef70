#include "pharmacy/fPacjenci.h"

#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"

#include <QPointer>

namespace {

class OsobyAptekiTest : public SysdbaSessionTest {
protected:
    OsobyAptekiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        Db().Exec(QStringLiteral("DELETE FROM Pacjenci WHERE KLUCZ = 7690"));
        Db().Exec(QStringLiteral(
            "INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE, ADRULICA, ADRTELEFON, AKTYWNY) VALUES "
            "(7690, 'Nowak', 'Anna', 'Lipowa', '600100200', 'N')"));
    }
    void TearDown() override {
        ReleaseForm(okno);
        SysdbaSessionTest::TearDown();
    }

    QPointer<pharmacy::TfrmPacjenci> okno;
};

// The person's card shows the address and the block, and never lets the phone be typed into,
// not even while the person is edited.
TEST_F(OsobyAptekiTest, ThePersonsPhoneIsShownButNeverEdited) {
    ASSERT_TRUE(OpenForm(okno));
    EXPECT_EQ(okno->windowTitle(), "Dane osoby");
    okno->dmPacjenci()->PacjenciOtworz(7690);
    okno->KvnTestForm();
    EXPECT_EQ(okno->Edycja("ADRULICA")->text(), "Lipowa");
    EXPECT_EQ(okno->Edycja("ADRTELEFON")->text(), "600100200");
    EXPECT_TRUE(okno->Blokada->isChecked()) << "AKTYWNY N: blocked";
    KvnDataSet& pacjenci = *okno->dmPacjenci()->Pacjenci();
    pacjenci.Edit();
    okno->ActionList()->UpdateFormState(true, true);
    okno->KvnTestForm();
    EXPECT_FALSE(okno->Edycja("ADRULICA")->ReadOnly());
    EXPECT_TRUE(okno->Edycja("ADRTELEFON")->ReadOnly());
    pacjenci.Cancel();
}

// The account choice's new person: the person window opens modally on a new person over the
// finance context and hands back the key of the one saved; closed without a save it hands back none.
TEST_F(OsobyAptekiTest, ANewPersonOfAnAccountIsMadeInThePersonWindow) {
    for (const bool zapisz : {false, true}) {
        SCOPED_TRACE(zapisz);
        KvnModalScope modal;
        modal.Next([&](QWidget& w) {
            auto* osoba = qobject_cast<pharmacy::TfrmPacjenci*>(&w);
            EXPECT_TRUE(osoba);
            if (!osoba)
                return false;
            EXPECT_EQ(osoba->windowTitle(), "Dane osoby");
            KvnDataSet& pacjenci = *osoba->dmPacjenci()->Pacjenci();
            EXPECT_EQ(pacjenci.State(), KvnDataSetState::Insert) << "a new person";
            if (!zapisz)
                return false;
            pacjenci.FieldByName(QStringLiteral("NAZWISKO")).SetAsString(QStringLiteral("Zielińska"));
            pacjenci.FieldByName(QStringLiteral("IMIE")).SetAsString(QStringLiteral("Ewa"));
            osoba->ActionList()->UpdateFormState(true, true);
            EXPECT_TRUE(osoba->actZapisz->isEnabled());
            osoba->actZapisz->trigger();
            return true;
        });
        TobjFinanse finanse(nullptr, nullptr);
        const int klucz = pharmacy::NowaOsoba(&finanse);
        EXPECT_EQ(modal.Runs(), 1);
        if (!zapisz) {
            EXPECT_EQ(klucz, 0);
            continue;
        }
        ASSERT_GT(klucz, 0);
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT NAZWISKO FROM Pacjenci WHERE KLUCZ = ?"), {klucz})
                      .toString()
                      .trimmed(),
                  "Zielińska");
    }
}

} // namespace
