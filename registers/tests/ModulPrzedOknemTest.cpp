#include "framework/program/KvnProgram.h"
#include "registers/firms/dmCennikiSprzedazy.h"
#include "registers/firms/dmFirmy.h"
#include "registers/firms/fFirmy.h"
#include "registers/firms/sWyborCeny.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/patients/fPacjenci.h"
#include "registers/persons/dmOsoby.h"
#include "registers/persons/fOsoby.h"
#include "registers/units/dmZaklady.h"
#include "registers/units/fZaklady.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnActionList.h"

#include <QPointer>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// A window over a module its caller lends it: the caller may close the module while the window
// is still open, and the window then neither reads nor writes it.
class ModulPrzedOknemTest : public SysdbaSessionTest {
protected:
    ModulPrzedOknemTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
    }
};

// Opens the window over a module of its own kind, deletes the module, then lets the window test
// its states, work and close. The window's view of the module is nullptr once it is gone.
template <class Okno, class Modul>
void ModulNajpierw(TOpenFormParams params, Modul* (Okno::*widziany)() const,
                   const std::function<void(Okno&)>& potem = {}) {
    auto dm = std::make_unique<Modul>();
    params.ParamObject = dm.get();
    QPointer<Okno> okno;
    ASSERT_TRUE(OpenForm(okno, params));
    dm.reset();
    if (widziany) {
        EXPECT_EQ(((*okno).*widziany)(), nullptr);
    }
    okno->ActionList()->UpdateFormState(true, true);
    if (potem)
        potem(*okno);
    okno->close();
    ReleaseForm(okno);
    EXPECT_TRUE(okno.isNull());
}

TEST_F(ModulPrzedOknemTest, AWindowOutlivingItsBorrowedModuleNoLongerTouchesIt) {
    const struct {
        const char* okno;
        std::function<void()> przebieg;
    } przypadki[] = {
        {"Jednostka organizacyjna",
         [] { ModulNajpierw<TfrmZaklady, TdmZaklady>({}, &TfrmZaklady::dmZaklady); }},
        {"Firmy", [] { ModulNajpierw<TfrmFirmy, TdmFirmy>({}, &TfrmFirmy::dmFirmy); }},
        {"Kartoteka osobowa", [] { ModulNajpierw<TfrmOsoby, TdmOsoby>({}, &TfrmOsoby::dmOsoby); }},
        {"Pacjenci",
         [] { ModulNajpierw<TfrmPacjenci, TdmPacjenci>({.Args = {false}}, &TfrmPacjenci::dmPacjenci); }},
        {"Wybór ceny",
         [] {
             ModulNajpierw<TSkWyborCeny, TdmCennikiSprzedazy>(
                 {.Args = {"61001=Komercyjny", 0, 2025, 0, "", 45809, 1250, "", "", false, true}}, nullptr,
                 [](TSkWyborCeny& okno) { okno.Seek(false); });
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.okno);
        p.przebieg();
    }
}

} // namespace
