#include "framework/program/KvnInteraction.h"
#include "platform/core/KvnError.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnBitBtn.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/controls/KvnListBox.h"
#include "ui/controls/KvnPanel.h"
#include "ui/dialogs/KvnDialogs.h"
#include "ui/dialogs/KvnInfo.h"
#include "ui/dialogs/KvnListDialog.h"
#include "ui/forms/KvnModal.h"
#include "ui/shell/KvnChangePassword.h"
#include "ui/shell/KvnLogin.h"
#include "ui/tests/DialogSteps.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class CountingDialog : public TdlgDialogs {
    Q_OBJECT

public:
    int Installs = 0;
    bool FailInstall = false;
    void Install() override {
        ++Installs;
        TdlgDialogs::Install();
        if (FailInstall)
            throw EKvnError(QStringLiteral("Błąd przygotowania"));
    }
};

// A dialog family opened by its context or by the argument order: 0 the document, 1 its title.
struct KontekstDokumentu {
    static constexpr const char* Opis = "dokument";
    int Dokument = 0;
    QString Tytul;
    static KontekstDokumentu ZArgumentow(const TKvnArgs& AArgs, QObject*) {
        return {AArgs.ArgsAsInteger(0), AArgs.ArgsAsString(1)};
    }
};

struct KontekstPacjenta {
    static constexpr const char* Opis = "pacjent";
    int Pacjent = 0;
};

class ContextDialog : public TdlgDialogs {
    Q_OBJECT

public:
    ContextDialog() { setWindowTitle(QStringLiteral("Dialog próbny")); }
    KontekstDokumentu Odczytany;
    void Install() override {
        TdlgDialogs::Install();
        Odczytany = Kontekst<KontekstDokumentu>();
    }
};

} // namespace

TEST(Dialogs, ADialogReadsItsContextGivenOrFromEachExecutionsArguments) {
    KvnModalScope modal;
    QPointer<ContextDialog> dialog;
    for (int i = 0; i < 3; ++i)
        modal.Next(Work<ContextDialog>([](ContextDialog& d) { PressOK(d); }));
    EXPECT_TRUE(
        ExecuteDialog(dialog, KontekstDokumentu{.Dokument = 7, .Tytul = QStringLiteral("Karta")}, false));
    EXPECT_EQ(dialog->Odczytany.Dokument, 7);
    EXPECT_EQ(dialog->Odczytany.Tytul, QStringLiteral("Karta"));

    // Reused with arguments: nothing of the last execution's context stays.
    EXPECT_TRUE(ExecuteDialog(dialog, {12, QStringLiteral("Wypis")}, nullptr, false));
    EXPECT_EQ(dialog->Odczytany.Dokument, 12);
    EXPECT_EQ(dialog->Odczytany.Tytul, QStringLiteral("Wypis"));
    EXPECT_TRUE(ExecuteDialog(dialog, {}, nullptr, true));
    EXPECT_EQ(dialog.isNull(), true);
    EXPECT_TRUE(modal.AllUsed());

    // Another family's context fails naming the dialog, before it is shown.
    try {
        ExecuteDialog(dialog, KontekstPacjenta{.Pacjent = 3});
        ADD_FAILURE() << "executed";
    } catch (const EKvnError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Okno „Dialog próbny” (ContextDialog) otwarto z kontekstem innego "
                                 "rodzaju niż oczekiwany: dokument"));
    }
    EXPECT_TRUE(dialog.isNull());
}

// Callers that still give the documented argument order (and the exchange as the parameter
// object) open the small dialogs as the typed callers do.
TEST(Dialogs, TheSmallDialogsStillReadTheirArgumentOrder) {
    KvnModalScope modal;
    modal.Next(Work<TdlgInfo>([](TdlgInfo& d) {
        EXPECT_EQ(d.Info()->toPlainText(), QStringLiteral("Treść"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Raport"));
        EXPECT_FALSE(d.btnCancel()->isVisibleTo(&d));
        for (const TKvnBitBtn* button : d.pnlButtons()->findChildren<TKvnBitBtn*>())
            EXPECT_EQ(button->isVisibleTo(&d), button->text() == QStringLiteral("OK"))
                << button->text().toStdString();
        PressOK(d);
    }));
    QPointer<TdlgInfo> info;
    EXPECT_TRUE(ExecuteDialog(info, {QStringLiteral("Treść"), QStringLiteral("Raport"), true, true}));

    modal.Next(Work<TdlgList>([](TdlgList& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Wybór pozycji listy"));
        EXPECT_EQ(d.Wykaz()->Value(), QStringLiteral("B"));
        PressOK(d);
    }));
    QPointer<TdlgList> list;
    EXPECT_TRUE(ExecuteDialog(list, {QStringLiteral("A=Pierwszy\nB=Drugi"), QStringLiteral("B"), QString()}));
    EXPECT_EQ(SelectedListValue, QStringLiteral("B"));

    TLoginObj exchange;
    exchange.PUsr = QStringLiteral("JAN");
    exchange.PHsl = QStringLiteral("tajne");
    modal.Next(Work<TdlgLogin>([](TdlgLogin& d) {
        EXPECT_EQ(d.User()->text(), QStringLiteral("JAN"));
        d.User()->setText(QStringLiteral("ANNA"));
        PressOK(d);
    }));
    QPointer<TdlgLogin> login;
    EXPECT_TRUE(ExecuteDialog(login, {}, &exchange));
    EXPECT_EQ(exchange.PUsr, QStringLiteral("ANNA"));
    EXPECT_TRUE(modal.AllUsed());
}

TEST(Dialogs, ExecuteDialogReusesTheDialogAndFreesItAfterUse) {
    KvnModalScope modal;
    QPointer<CountingDialog> dialog;
    modal.Next(Work<CountingDialog>([](CountingDialog& d) {
        EXPECT_EQ(d.ArgsAsString(0), QStringLiteral("a"));
        EXPECT_DOUBLE_EQ(d.ArgsAsFloat(1), 2.5);
        EXPECT_DOUBLE_EQ(d.ArgsAsFloat(2), 0.0);
        EXPECT_DOUBLE_EQ(d.ArgsAsFloat(0), 0.0);
        PressOK(d);
    }));
    QObject exchange;
    EXPECT_TRUE(ExecuteDialog(dialog, {QStringLiteral("a"), 2.5}, &exchange, false));
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->ParamObject, &exchange);
    CountingDialog* first = dialog.data();

    modal.Next(Work<CountingDialog>([](CountingDialog& d) { d.acnCancel()->trigger(); }));
    EXPECT_FALSE(ExecuteDialog(dialog, {}, nullptr, true));
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(modal.Runs(), 2);
    Q_UNUSED(first);

    // Install fails: the error reaches the caller and the dialog is still freed.
    QPointer<CountingDialog> failing = new CountingDialog;
    failing->FailInstall = true;
    EXPECT_THROW(ExecuteDialog(failing, {}, nullptr, true), EKvnError);
    EXPECT_TRUE(failing.isNull());
    EXPECT_TRUE(modal.AllUsed());
}

TEST(Dialogs, ReusedDialogRunsInstallAgain) {
    KvnModalScope modal;
    QPointer<CountingDialog> dialog;
    for (int i = 0; i < 2; ++i)
        modal.Next(Work<CountingDialog>([](CountingDialog& d) { PressOK(d); }));
    EXPECT_TRUE(ExecuteDialog(dialog, {}, nullptr, false));
    EXPECT_TRUE(ExecuteDialog(dialog, {}, nullptr, false));
    EXPECT_EQ(dialog->Installs, 2);
    const std::unique_ptr<CountingDialog> owned(dialog.data());
}

TEST(Dialogs, AModalRunWithoutAScriptedStepRaisesInsteadOfBlocking) {
    KvnModalScope modal;
    QPointer<CountingDialog> dialog;
    EXPECT_THROW(ExecuteDialog(dialog), EKvnError);
    EXPECT_TRUE(dialog.isNull());
}

TEST(LoginDialog, OffersTheDatabasesOfTheSettingsFileInFileOrder) {
    const TKvnParamList ini(
        QStringLiteral("[PROGRAM]\nLOG=x.log\n[Szpital]\nSERVER NAME=127.0.0.1:/d/szp.fdb\n"
                       "[OSOBA]\nUSERNAME=JAN\n[Archiwum]\nSERVER NAME=/d/arch.fdb\n"
                       "[Apteka]\nSERVER NAME=/d/apt.fdb\nUSER=X\n"));
    EXPECT_EQ(LoginDatabaseList(ini), QStringList({"Szpital=Szpital", "Archiwum=Archiwum", "Apteka=Apteka"}));

    KvnModalScope modal;
    modal.Next(Work<TdlgLogin>([](TdlgLogin& d) {
        EXPECT_TRUE(d.Baza()->isVisibleTo(&d));
        EXPECT_EQ(d.Baza()->count(), 3);
        EXPECT_EQ(d.Baza()->Value(), QStringLiteral("Szpital"));
        EXPECT_EQ(d.FirstFocus(), d.Baza()); // several databases
        EXPECT_EQ(d.User()->text(), QStringLiteral("JAN"));
        EXPECT_FALSE(d.acnOK()->isEnabled()); // no password yet
        d.Password()->setText(QStringLiteral("  tajne  "));
        d.Baza()->SetValue(QStringLiteral("Apteka"));
        PressOK(d);
    }));
    QString user = QStringLiteral(" JAN "), password, database;
    ASSERT_TRUE(LoginDialog(LoginDatabaseList(ini), user, password, database));
    EXPECT_EQ(user, QStringLiteral("JAN"));
    EXPECT_EQ(password, QStringLiteral("tajne"));
    EXPECT_EQ(database, QStringLiteral("Apteka"));
}

TEST(LoginDialog, FocusFollowsWhatIsAlreadyKnown) {
    struct Case {
        std::optional<QStringList> list;
        const char* user;
        const char* focus;
    } cases[] = {
        {std::nullopt, "JAN", "User"},
        {QStringList{"Szpital=Szpital"}, "JAN", "Password"},
        {QStringList{"Szpital=Szpital"}, "", "User"},
        {QStringList{"A=A", "B=B"}, "JAN", "Baza"},
    };
    for (const Case& c : cases) {
        KvnModalScope modal;
        modal.Next(Work<TdlgLogin>([&](TdlgLogin& d) {
            EXPECT_EQ(d.FirstFocus()->objectName(), QString::fromLatin1(c.focus));
            EXPECT_EQ(d.Baza()->isVisibleTo(&d), bool(c.list));
            d.acnCancel()->trigger();
        }));
        QString user = QString::fromLatin1(c.user), password = QStringLiteral("p"), database;
        EXPECT_FALSE(LoginDialog(c.list, user, password, database));
        EXPECT_EQ(user, QString::fromLatin1(c.user)) << "nothing copied back on cancel";
    }

    // Without a list the database stays empty and is not needed.
    KvnModalScope modal;
    modal.Next(Work<TdlgLogin>([](TdlgLogin& d) { PressOK(d); }));
    QString user = QStringLiteral("JAN"), password = QStringLiteral("x"), database = QStringLiteral("old");
    ASSERT_TRUE(LoginDialog(std::nullopt, user, password, database));
    EXPECT_EQ(database, QString());
}

TEST(ChangePasswordDialog, OkNeedsTheCurrentPasswordAndTwoEqualNewOnes) {
    struct Case {
        const char* current;
        const char* typedOld;
        const char* fresh;
        const char* repeated;
        bool enabled;
    } cases[] = {
        {"Stare123", "Stare123", "Nowe4567", "Nowe4567", true},
        {"Stare123", "stare123", "Nowe4567", "Nowe4567", false}, // wrong current password
        {"Stare123", "Stare123", "Nowe4567", "Nowe4568", false}, // repetition differs
        {"Stare123", "Stare123", "Stare123", "Stare123", false}, // nothing new
        {"Stare123", "Stare123", "", "", false},
        {"", "", "Nowe4567", "Nowe4567", true}, // an empty current password: first field empty
        {"", "x", "Nowe4567", "Nowe4567", false},
    };
    for (const Case& c : cases) {
        KvnModalScope modal;
        modal.Next(Work<TdlgChangePassword>([&](TdlgChangePassword& d) {
            d.PasswordOld()->setText(QString::fromLatin1(c.typedOld));
            d.Password()->setText(QString::fromLatin1(c.fresh));
            d.Password1()->setText(QString::fromLatin1(c.repeated));
            d.ActionList()->UpdateFormState(true, true);
            EXPECT_EQ(d.acnOK()->isEnabled(), c.enabled) << c.typedOld << "/" << c.fresh;
            d.acnCancel()->trigger();
        }));
        QString fresh;
        EXPECT_FALSE(ChangePasswordDialog(QString::fromLatin1(c.current), fresh));
    }
}

TEST(ChangePasswordDialog, TheFirstEightCharactersMustChange) {
    KvnInteractionScope interaction;
    KvnModalScope modal;
    bool stayedOpen = false;
    modal.Next(Work<TdlgChangePassword>([&](TdlgChangePassword& d) {
        d.PasswordOld()->setText(QStringLiteral("Szpital2024"));
        d.Password()->setText(QStringLiteral("Szpital2025"));
        d.Password1()->setText(QStringLiteral("Szpital2025"));
        PressOK(d);
        stayedOpen = d.result() != QDialog::Accepted;
        // One change within the first eight passes.
        d.Password()->setText(QStringLiteral("Szpitel2024 "));
        d.Password1()->setText(QStringLiteral("Szpitel2024 "));
        PressOK(d);
    }));
    QString fresh;
    ASSERT_TRUE(ChangePasswordDialog(QStringLiteral("Szpital2024"), fresh));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("Pierwsze 8 znaków starego i nowego hasła muszą się różnić")});
    EXPECT_EQ(fresh, QStringLiteral("Szpitel2024"));
}

#include "DialogsTest.moc"
