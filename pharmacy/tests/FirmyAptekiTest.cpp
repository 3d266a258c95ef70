#include "pharmacy/fFirmy.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "registers/firms/dmFirmy.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnActionList.h"
#include "ui/dbcontrols/KvnDBEdit.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// A tax office with its own account written twice (once with blanks in the account list) and a
// second account, a branch of it, and a wholesaler with only its own account.
class FirmyAptekiTest : public SysdbaSessionTest {
protected:
    FirmyAptekiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    static void SetUpTestSuite() {
        SysdbaSessionTest::SetUpTestSuite();
        database->Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, GRUPA, NIP, KONTO, DANE) VALUES "
                                      "(7610, 'Urząd Skarbowy', 'U', "
                                      "'5260250274', '61109010140000071219812874', :d)"),
                       {QStringLiteral("[KontaBankowe]\r\n61 1090 1014 0000 0712 1981 2874=Bank A\r\n"
                                       "27114020040000300201355387=Bank B\r\n")});
        database->Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, GRUPA, NIP, CENTRALA) VALUES (7611, "
                                      "'Oddział urzędu', 'D', '5260250274', 7610)"));
        database->Exec(QStringLiteral("INSERT INTO Oddzialy (CENTRALA, ODDZIAL) VALUES (7610, 7611)"));
        database->Exec(QStringLiteral("INSERT INTO Firmy (KLUCZ, NAZWA, GRUPA, NIP, KONTO) VALUES (7612, "
                                      "'Hurtownia', 'H', '5260250274', '27114020040000300201355387')"));
    }

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
    }

    // The firm window on the firm, worked by the step while it is open.
    int Pokaz(int firma, const std::function<void(pharmacy::TfrmFirmy&)>& krok) {
        KvnModalScope modal;
        modal.Next([&](QWidget& w) {
            auto* okno = qobject_cast<pharmacy::TfrmFirmy*>(&w);
            EXPECT_TRUE(okno);
            if (!okno)
                return false;
            okno->ActionList()->UpdateFormState(true, true);
            krok(*okno);
            return true;
        });
        const int wynik = pharmacy::PokazFirme(nullptr, firma, false);
        EXPECT_EQ(modal.Runs(), 1);
        return wynik;
    }

    static QStringList Pozycje(const QMenu* menu) {
        QStringList wynik;
        for (const QAction* a : menu->actions())
            wynik << a->objectName() + u':' + a->text();
        return wynik;
    }

    KvnInteractionScope interaction;
};

TEST_F(FirmyAptekiTest, TheAccountMenusHoldEachAccountOnce) {
    const struct {
        int firma;
        QStringList pozycje;
    } przypadki[] = {
        {7610,
         {QStringLiteral("menu10:61 1090 1014 0000 0712 1981 2874"),
          QStringLiteral("menu11:27 1140 2004 0000 3002 0135 5387")}},
        {7612, {QStringLiteral("menu10:27 1140 2004 0000 3002 0135 5387")}},
        {7611, {}},
    };
    for (const auto& p : przypadki) {
        const int klucz = Pokaz(p.firma, [&](pharmacy::TfrmFirmy& okno) {
            EXPECT_EQ(okno.windowTitle(), "Dane firmy");
            EXPECT_EQ(Pozycje(okno.mnKontaNaDzis), p.pozycje) << p.firma;
            EXPECT_EQ(Pozycje(okno.mnKontaNaDzien), p.pozycje) << p.firma;
            EXPECT_EQ(okno.GetFormState("JESTKONTO"), !p.pozycje.isEmpty()) << p.firma;
            // The tax-office code belongs to tax offices alone.
            EXPECT_EQ(!okno.wKodUS->isHidden(), p.firma == 7610) << p.firma;
        });
        EXPECT_EQ(klucz, p.firma);
    }
}

TEST_F(FirmyAptekiTest, TheHeadOfficeIsChangedOnlyWhileBrowsingAndRemovedBeforeAnotherIsChosen) {
    Pokaz(7611, [](pharmacy::TfrmFirmy& okno) {
        EXPECT_TRUE(okno.btnCentrala->isHidden()) << "a head office is there: remove it first";
        EXPECT_FALSE(okno.btnBezCentrali->isHidden());
        okno.dmFirmy()->Firmy()->Edit();
        okno.KvnTestForm();
        EXPECT_TRUE(okno.btnCentrala->isHidden());
        EXPECT_TRUE(okno.btnBezCentrali->isHidden()) << "not while the firm is edited";
        okno.dmFirmy()->Firmy()->Cancel();
    });
    Pokaz(7612, [](pharmacy::TfrmFirmy& okno) {
        EXPECT_FALSE(okno.btnCentrala->isHidden());
        EXPECT_TRUE(okno.btnBezCentrali->isHidden());
    });
}

// A double click on the head office or a branch row shows that firm in the window while the firm
// is browsed; while it is edited nothing moves.
TEST_F(FirmyAptekiTest, ADoubleClickOnTheHeadOfficeOrABranchShowsThatFirm) {
    const auto nazwa = [](pharmacy::TfrmFirmy& okno) {
        return okno.dmFirmy()->Firmy()->FieldByName(QStringLiteral("NAZWA")).AsString().trimmed();
    };
    const int pokazana = Pokaz(7611, [&](pharmacy::TfrmFirmy& okno) {
        okno.dmFirmy()->Firmy()->Edit();
        okno.KvnTestForm();
        QTest::mouseDClick(okno.Centrala, Qt::LeftButton);
        EXPECT_EQ(okno.dmFirmy()->KluczFirmy(), 7611) << "not while the firm is edited";
        okno.dmFirmy()->Firmy()->Cancel();
        okno.KvnTestForm();
        QTest::mouseDClick(okno.Centrala, Qt::LeftButton);
        EXPECT_EQ(okno.dmFirmy()->KluczFirmy(), 7610);
        EXPECT_EQ(nazwa(okno), "Urząd Skarbowy");
        // The head office has its branch listed, and no head office of its own to open.
        const KvnDataSet& oddzialy = *okno.dmFirmy()->Oddzialy();
        ASSERT_TRUE(oddzialy.Active());
        ASSERT_EQ(oddzialy.RecordCount(), 1);
        QTest::mouseDClick(okno.Centrala, Qt::LeftButton);
        EXPECT_EQ(okno.dmFirmy()->KluczFirmy(), 7610);
        emit okno.Oddzialy->doubleClicked(okno.Oddzialy->model()->index(0, 0));
        EXPECT_EQ(okno.dmFirmy()->KluczFirmy(), 7611);
        EXPECT_EQ(nazwa(okno), "Oddział urzędu");
    });
    EXPECT_EQ(pokazana, 7611);
}

} // namespace
