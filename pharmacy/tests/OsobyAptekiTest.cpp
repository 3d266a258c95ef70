#include "pharmacy/fPacjenci.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "registers/patients/dmPacjenci.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBCheckBox.h"
#include "ui/dbcontrols/KvnDBEdit.h"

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

} // namespace
