#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "registers/patients/dmPacjenci.h"
#include "registers/records/fWydanieDokumentacji.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/actions/KvnDBAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"
#include "ui/grid/KvnDBGrid.h"

#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class WydanieDokumentacjiTest : public SysdbaSessionTest {
protected:
    WydanieDokumentacjiTest() : SysdbaSessionTest(TestProgram::Bound) {}

    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->UserKey = 7;
        program->UserId = QStringLiteral("SYSDBA");
        program->UserName = QStringLiteral("Jan Rejestrator");
        if (Db().Count("SELECT COUNT(*) FROM Pacjenci WHERE KLUCZ = 17701") == 0)
            Db().Exec("INSERT INTO Pacjenci (KLUCZ, NAZWISKO, IMIE) VALUES (17701, 'Wydany', 'Adam')");
        dm = std::make_unique<TdmPacjenci>();
        dm->SetKluczPacjenta(17701);
    }
    void TearDown() override {
        dm.reset();
        SysdbaSessionTest::TearDown();
    }

    std::unique_ptr<TdmPacjenci> dm;
};

TEST_F(WydanieDokumentacjiTest, ANewReleaseCoversTheLast90DaysAndDeletingAsksFirst) {
    KvnModalScope modal;
    KvnInteractionScope interakcja;
    modal.Next([&](QWidget& window) {
        auto& f = dynamic_cast<TfrmWydanieDokumentacji&>(window);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Wydanie dokumentacji medycznej"));
        f.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(f.actUsun->isEnabled());
        EXPECT_FALSE(f.actCanEdit->isEnabled());
        f.actNowe->Execute();
        KvnDataSet& w = *f.dmPacjenci()->WydanieDok();
        const QDate dzis = QDate::currentDate();
        EXPECT_EQ(w.FieldByName(QStringLiteral("OKRES_OD")).AsDateTime().date(), dzis.addDays(-90));
        EXPECT_EQ(w.FieldByName(QStringLiteral("OKRES_DO")).AsDateTime().date(), dzis);
        EXPECT_EQ(w.FieldByName(QStringLiteral("DATA")).AsDateTime().date(), dzis);
        EXPECT_EQ(w.FieldByName(QStringLiteral("SPOSOB")).AsString(), QStringLiteral("W"));
        f.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(f.actZapisz->isEnabled());
        EXPECT_FALSE(f.actNowe->isEnabled());
        EXPECT_FALSE(f.gWydania->isEnabled());
        f.actZapisz->Execute();
        f.ActionList()->UpdateFormState(true, true);
        EXPECT_TRUE(f.actUsun->isEnabled());
        EXPECT_TRUE(f.actCanEdit->isEnabled());

        // "No" keeps the release; "yes" removes it.
        interakcja.Script().AnswerNext(false);
        EXPECT_THROW(f.actUsun->Execute(), EKvnAbort);
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDANIE_DOKUMENTACJI WHERE PACJENT = 17701"), 1);
        interakcja.Script().AnswerNext(true);
        f.actUsun->Execute();
        EXPECT_EQ(interakcja.Script().Questions(),
                  QStringList(2, QStringLiteral("Czy usunąć informację o wydaniu dokumentacji ?")));
        EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM WYDANIE_DOKUMENTACJI WHERE PACJENT = 17701"), 0);
        f.close();
        return true;
    });
    TfrmWydanieDokumentacji::Otworz(dm.get());
    EXPECT_TRUE(modal.AllUsed());
    // Closing the window closes the releases.
    EXPECT_FALSE(dm->WydanieDok()->Active());
}

// The release's four commands have their buttons in the command column, and an item each in the
// window's "Wydanie" menu and in its pop-up menu that runs the command and follows its condition.
TEST_F(WydanieDokumentacjiTest, TheCommandsHaveTheirButtonsAndTheirItemsInBothMenus) {
    KvnModalScope modal;
    modal.Next([&](QWidget& window) {
        auto& f = dynamic_cast<TfrmWydanieDokumentacji&>(window);
        QStringList przyciski;
        for (const TKvnBitBtn* b : f.TopCategoryPanelGroup->findChildren<TKvnBitBtn*>())
            przyciski << b->text();
        EXPECT_EQ(przyciski.join(u';'), QStringLiteral("&Nowe;&Zapisz;&Anuluj;Usuń"));
        const QList<QAction*> menu = f.MainMenu->actions();
        EXPECT_EQ(menu.size(), 1);
        QMenu* wydanie = menu.isEmpty() ? nullptr : menu.first()->menu();
        if (!wydanie)
            return false;
        EXPECT_EQ(menu.first()->text(), QStringLiteral("Wydanie"));
        const QString pozycje = QStringLiteral("&Nowe wydanie;&Zapisz zmiany;&Anuluj zmiany;Usuń wydanie");
        const auto teksty = [](const QList<QAction*>& akcje) {
            QStringList t;
            for (const QAction* a : akcje)
                t << a->text();
            return t;
        };
        EXPECT_EQ(teksty(wydanie->actions()).join(u';'), pozycje);
        const QList<QAction*> podreczne = f.frmPopupMenu->actions();
        EXPECT_EQ(teksty(podreczne.mid(podreczne.size() - 4)).join(u';'), pozycje);

        f.ActionList()->UpdateFormState(true, true);
        QAction* nowe = wydanie->actions().at(0);
        QAction* zapisz = wydanie->actions().at(1);
        EXPECT_TRUE(nowe->isEnabled());
        EXPECT_FALSE(zapisz->isEnabled());
        podreczne.at(podreczne.size() - 4)->trigger();
        EXPECT_EQ(f.dmPacjenci()->WydanieDok()->State(), KvnDataSetState::Insert);
        f.ActionList()->UpdateFormState(true, true);
        EXPECT_FALSE(nowe->isEnabled());
        EXPECT_TRUE(zapisz->isEnabled());
        // A cancel gives the new release up and leaves the window open.
        wydanie->actions().at(2)->trigger();
        EXPECT_NE(f.dmPacjenci()->WydanieDok()->State(), KvnDataSetState::Insert);
        EXPECT_EQ(f.ModalResult(), mrNone);
        f.close();
        return true;
    });
    TfrmWydanieDokumentacji::Otworz(dm.get());
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace
