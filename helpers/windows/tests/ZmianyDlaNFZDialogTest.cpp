#include "helpers/tests/HelperDatabase.h"

#include "framework/program/KvnInteraction.h"
#include "helpers/nfztests/oTestyNFZiPodpisu.h"
#include "helpers/windows/dlgZmianyDlaNFZ.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/forms/KvnModal.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// The answer a person gives in the dialog, with what the dialog showed.
struct Shown {
    QString caption;
    QString header;
};

KvnModal::Runner Answer(bool yes, bool notNfz, Shown* shown = nullptr) {
    return [=](QWidget& window) {
        auto& dialog = dynamic_cast<TdlgZmianyDlaNFZ&>(window);
        if (shown)
            *shown = {dialog.windowTitle(), dialog.Naglowek()->text()};
        dialog.NieDotyczyNFZ()->setChecked(notNfz);
        dialog.ActionList()->UpdateFormState(true, true);
        (yes ? dialog.acnOK() : dialog.acnCancel())->trigger();
        return dialog.result() == QDialog::Accepted;
    };
}

class GuardDialogTest : public HelperDatabaseTest {
protected:
    void SetUp() override {
        HelperDatabaseTest::SetUp();
        Clear({"HistoriaXML", "PozycjeHistoriXML"});
        guard.SetTypInstalacji("S");
        // The program's start-up installs the dialog; the scope puts the previous window back.
        UstawOknoZmianDlaNFZ();
    }

    void Register(const QString& statusNfz) {
        Db().Exec("INSERT INTO HistoriaXML (KLUCZ, PACJENT, POBYT, WIZYTA, STATUS_NFZ, OSTATNI_LP_PE, "
                  "OSTATNI_LP_NFZ, OSTATNIO_WYSLANE, OSTATNIA_ZMIANA) "
                  "VALUES (1, 10, 100, 0, :s, 0, 0, '2026-03-10 12:00', '2026-03-09 10:00')",
                  {statusNfz});
    }

    QString LastChange() {
        return Db().Select("SELECT OSTATNIA_ZMIANA FROM HistoriaXML WHERE KLUCZ = 1").toString();
    }

    void Edit() { guard.AkcjaBeforeEdit(10, 100, 5, true, true, 0, true, false, false, ""); }

    TOknoZmianDlaNFZScope restore{TOknoZmianDlaNFZ{}};
    TobjTestyNFZiPodpisu guard;
    KvnInteractionScope interaction;
    KvnModalScope modal;
};

TEST_F(GuardDialogTest, SentDataWithoutPermissionAreRefusedWithoutTheDialog) {
    Register("WS");
    try {
        Edit();
        FAIL() << "edit allowed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(), "Dane zostały wysłane do NFZ !");
    }
    EXPECT_EQ(modal.Runs(), 0);
}

TEST_F(GuardDialogTest, ChangeOutsideNfzKeepsTheChangeTime) {
    Register("PS");
    guard.SetZmianyPoWysylceNFZ(true);
    Shown shown;
    modal.Next(Answer(true, true, &shown));
    Edit();
    EXPECT_EQ(shown.caption, "Potwierdzenie zmiany danych");
    EXPECT_EQ(shown.header, "Dane zostały wysłane do NFZ ! ");
    EXPECT_TRUE(guard.BlokadaZapisuZmianDlaNFZ());
    const QString before = LastChange();
    guard.AkcjaAfterPost(false, 0, true, true, "");
    EXPECT_EQ(LastChange(), before);
    EXPECT_TRUE(modal.AllUsed());
}

TEST_F(GuardDialogTest, SettledDataAskedAgainNoCancelsAndYesRecordsTheChange) {
    Register("PR");
    guard.SetZmianyPoRozliczeniuNFZ(true);
    Shown shown;
    modal.Next(Answer(false, true, &shown));
    EXPECT_THROW(Edit(), EKvnAbort);
    EXPECT_EQ(shown.header, "Dane zostały rozliczone z NFZ !");

    // "Tak" without the box: the change goes to the register, to be sent again.
    modal.Next(Answer(true, false));
    const QString before = LastChange();
    Edit();
    EXPECT_FALSE(guard.BlokadaZapisuZmianDlaNFZ());
    guard.AkcjaAfterPost(false, 0, true, true, "");
    EXPECT_NE(LastChange(), before);
    EXPECT_TRUE(modal.AllUsed());
}

} // namespace

TEST(ZmianyDlaNFZDialog, ShowsTheTextsAndAnswersByButtonAndBox) {
    KvnModalScope modal;
    KvnInteractionScope interaction;
    // No window installed: the plain question answers, without the box.
    interaction.Script().AnswerNext(true);
    EXPECT_EQ(PotwierdzZmianyDlaNFZ("W"), 2);
    EXPECT_EQ(interaction.Script().Questions().size(), 1);
    EXPECT_EQ(modal.Runs(), 0);

    modal.Next([](QWidget& window) {
        auto& dialog = dynamic_cast<TdlgZmianyDlaNFZ&>(window);
        EXPECT_EQ(dialog.Pytanie()->text(), "Czy chcesz zmienić dane ?");
        EXPECT_EQ(dialog.Uwaga()->text(),
                  "Wskazane będzie ponowne wysłanie danych oraz wyliczenie wykonania umowy !");
        EXPECT_EQ(dialog.NieDotyczyNFZ()->text(), "Zmiany nie dotyczą NFZ");
        EXPECT_FALSE(dialog.NieDotyczyNFZ()->isChecked());
        EXPECT_EQ(dialog.btnOK()->text(), "Tak");
        EXPECT_EQ(dialog.btnCancel()->text(), "Nie");
        dialog.ActionList()->UpdateFormState(true, true);
        dialog.acnOK()->trigger();
        return dialog.result() == QDialog::Accepted;
    });
    {
        TOknoZmianDlaNFZScope window(PokazOknoZmianDlaNFZ);
        EXPECT_EQ(PotwierdzZmianyDlaNFZ("W"), 2);
        // A box ticked before "Nie" is not an answer.
        modal.Next(Answer(false, true));
        EXPECT_EQ(PotwierdzZmianyDlaNFZ("R"), 0);
        modal.Next(Answer(true, true));
        EXPECT_EQ(PotwierdzZmianyDlaNFZ("R"), 1);
    }
    EXPECT_TRUE(modal.AllUsed());
}
