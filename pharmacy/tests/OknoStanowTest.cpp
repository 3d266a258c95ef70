#include "accounting/oFinanse.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "pharmacy/fStanyMagazynu.h"
#include "pharmacy/tests/FinanseApteczki.h"
#include "platform/core/KvnError.h"
#include "stores/dProduktyMagazynu.h"
#include "stores/oMagazynu.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnActionList.h"
#include "ui/actions/KvnDBAction.h"

#include <QPointer>

namespace {

// A ward store with one stock record of a drug, no document lines on it.
class OknoStanowTest : public SysdbaSessionTest {
protected:
    OknoStanowTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        const char* sql[] = {
            "INSERT INTO Zaklady (KLUCZ, NAZWA, IDENT, GRUPA) VALUES (8300, 'Oddział', 'ODD', 'O')",
            "INSERT INTO Indeks (KLUCZ, TYP, NAZWA, GRUPA, JM) VALUES (8310, 'L', 'Ferrum', 'T', 'mg')",
            "INSERT INTO Produkty (KLUCZ, MATERIAL, NAZWA_HANDLOWA, ILOSC_W_OPAK, JM_EWID, JM_OPAK, DAWKA, "
            "ILOSC_DAWEK, ILOSC_J_MIARY) VALUES (8311, 8310, 'Ferrum Lek', 10, 'tab', 'op', 1, 1, 1)",
            "INSERT INTO WMagazynie (KLUCZ, ZAKLAD, PRODUKT, MATERIAL, ILOSC, WARTOSC, SERIA) VALUES (8320, "
            "8300, "
            "8311, 8310, 0, 0, 'S1')",
        };
        for (const char* s : sql)
            database->Exec(QString::fromUtf8(s));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        // The administrator holds every right of the window.
        ZalogujAdministratora(*program);
        finanse = FinanseApteczki(8300);
    }
    void TearDown() override {
        ReleaseForm(okno);
        finanse.reset();
        SysdbaSessionTest::TearDown();
    }

    TfrmStanyMagazynu& Okno(int stan) {
        OpenForm(okno, {.Args = {stan}, .ParamObject = finanse.get()});
        Stany();
        return *okno;
    }
    void Stany() { okno->ActionList()->UpdateFormState(true, true); }

    std::unique_ptr<TobjFinanse> finanse;
    QPointer<TfrmStanyMagazynu> okno;
};

// Opened with a record, the window shows it and offers neither search nor clear; without one it
// offers search only.
TEST_F(OknoStanowTest, ARecordGivenStaysTheWindowsRecord) {
    TfrmStanyMagazynu& z = Okno(8320);
    EXPECT_EQ(z.objMagazynu()
                  ->dmProduktyMagazynu()
                  ->Produkty()
                  ->FieldByName(QStringLiteral("NAZWA_HANDLOWA"))
                  .AsString(),
              QStringLiteral("Ferrum Lek"));
    EXPECT_FALSE(z.actSzukaj->isEnabled());
    EXPECT_FALSE(z.actWyczysc->isEnabled());
    EXPECT_TRUE(z.actUsun->isEnabled()) << "a record without document lines";
    EXPECT_TRUE(z.actDrukuj->isEnabled()) << "the record's printouts";
    ReleaseForm(okno);
    TfrmStanyMagazynu& bez = Okno(0);
    EXPECT_TRUE(bez.actSzukaj->isEnabled());
    EXPECT_FALSE(bez.actWyczysc->isEnabled());
}

// Saving a changed index entry asks first, and No leaves the entry unsaved; Yes saves it.
TEST_F(OknoStanowTest, SavingAChangedIndexEntryAsksFirst) {
    TfrmStanyMagazynu& z = Okno(8320);
    KvnDataSet& indeks = *z.objMagazynu()->dmProduktyMagazynu()->Indeks();
    KvnInteractionScope interakcja;
    for (const bool tak : {false, true}) {
        SCOPED_TRACE(tak);
        indeks.Edit();
        indeks.FieldByName(QStringLiteral("NAZWA"))
            .SetAsString(tak ? QStringLiteral("Ferrum B") : QStringLiteral("Ferrum A"));
        Stany();
        ASSERT_TRUE(z.actZapisz->isEnabled());
        interakcja.Script().AnswerNext(tak);
        // A refused question stops the action silently: the window's action runner drops the abort.
        try {
            z.actZapisz->Execute();
        } catch (const EKvnAbort&) {
            EXPECT_FALSE(tak);
        }
        ASSERT_EQ(interakcja.Script().Questions().size(), tak ? 2 : 1);
        EXPECT_TRUE(interakcja.Script().Questions().last().contains(QStringLiteral("całej grupy produktów")));
        EXPECT_EQ(Db().Select(QStringLiteral("SELECT NAZWA FROM Indeks WHERE KLUCZ = 8310")).toString(),
                  tak ? QStringLiteral("Ferrum B") : QStringLiteral("Ferrum"));
        if (!tak)
            z.actAnuluj->Execute();
    }
}

} // namespace
