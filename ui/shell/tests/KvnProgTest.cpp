#include "ui/shell/KvnProg.h"

#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnFormatSettings.h"
#include "platform/crypto/KvnPasswordHash.h"
#include "platform/os/KvnClock.h"
#include "platform/os/KvnOsUser.h"
#include "testsupport/db/SessionTestBed.h"
#include "ui/actions/KvnAction.h"
#include "ui/controls/KvnComboBox.h"
#include "ui/controls/KvnEdit.h"
#include "ui/dialogs/dlgZamkniecie.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnEditForm.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/memo/KvnMemoPopupMenu.h"
#include "ui/shell/KvnLogin.h"
#include "ui/shell/KvnTeleSerwer.h"
#include "ui/tests/RenderToPng.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QString kForcedText =
    QStringLiteral("UWAGA\n\rHasło nie zostało zmienione\n\rPołączenie z bazą zostanie zamknięte");

// One embedded database for the suite; each test gets an application object, a session module,
// a settings file and the main window over them, with a manual clock and scripted messages.
class KvnProgTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        user = database->AddUser({QStringLiteral("ODDZIAL")});
        database->Connection().ExecuteImmediate(
            "CREATE TABLE HIST_UI (KLUCZ INTEGER NOT NULL PRIMARY KEY, NAZWA VARCHAR(40), OPIS BLOB SUB_TYPE "
            "TEXT, "
            "ZDJECIE BLOB SUB_TYPE BINARY, PUSTE VARCHAR(10), TAJNE VARCHAR(10))");
        database->Connection().ExecuteImmediate("GRANT ALL ON HIST_UI TO PUBLIC");
        documents = std::make_unique<FbTestDatabase>(QStringLiteral("documents"));
        // The user role is granted in each database the user works in.
        documents->Connection().ExecuteImmediate(QStringLiteral("GRANT KVN_UZYTKOWNIK TO %1").arg(user.name));
    }
    static void TearDownTestSuite() {
        documents.reset();
        database.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        database->SetSystemVariables(QString());
        database->Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = NULL, haslo = NULL"));
        database->Exec(QStringLiteral("UPDATE Systemu_dane SET WPortalu = 'N'"));
        clock.Clock().NoteUserInput();
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        TdmDataBase::SetGlobal(module.get());
        module->BindProgram(*program);
    }

    void TearDown() override {
        window.reset();
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    QString Settings(const QString& extra = {}) const {
        return QStringLiteral("[BAZA]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=%2\n")
                   .arg(database->Address(), user.name) +
               extra;
    }

    // The window over a settings file with the given text; the login dialog answers with the
    // test user unless a test replaces it.
    TkvnProg& Window(const QString& settings) {
        const QString path = folder.filePath(QStringLiteral("system.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(settings.toUtf8());
        file.close();
        window =
            std::make_unique<TkvnProg>(QStringList{QStringLiteral("prog"), path}, QStringLiteral("Próba"));
        program->ProgramId = QStringLiteral("ODDZIAL");
        if (!stubDialogs)
            return *window;
        window->Handlers().OnLoginDialog = [this](TKvnLoginData& data) {
            ++dialogs;
            offered = data;
            data.User = user.name;
            data.Password = user.password;
            return true;
        };
        return *window;
    }

    TkvnProg& LoggedIn(const QString& variables = {}, const QString& extra = {}) {
        database->SetSystemVariables(variables);
        TkvnProg& w = Window(Settings(extra));
        w.actLoginExecute();
        EXPECT_TRUE(w.IsConnected());
        return w;
    }

    int Sessions() {
        return database->Count(QStringLiteral("SELECT COUNT(*) FROM Pracujacy WHERE IdPolaczenia = :id"),
                               {program->ConnectionId});
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser user;
    static inline std::unique_ptr<FbTestDatabase> documents;
    QTemporaryDir folder;
    KvnClockScope clock;
    KvnInteractionScope interaction;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TkvnProg> window;
    int dialogs = 0;
    bool stubDialogs = true;
    TKvnLoginData offered;
};

// --- Login ---------------------------------------------------------------------------------------

TEST_F(KvnProgTest, LoginOffersEveryDatabaseSectionInFileOrderAndShowsTheCaption) {
    const QString text = QStringLiteral("[ZWYKLA]\nSERVER NAME=%1\n[PROGRAM]\nLOG=\n[DRUGA]\nSERVER NAME=%1\n"
                                        "[OSOBA]\nUSERNAME=%2\n")
                             .arg(database->Address(), user.name);
    TkvnProg& w = Window(text);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("S.VORN Próba"));
    w.actLoginExecute();
    EXPECT_EQ(offered.DataBases,
              (QStringList{QStringLiteral("ZWYKLA=ZWYKLA"), QStringLiteral("DRUGA=DRUGA")}));
    EXPECT_EQ(offered.DataBase, QStringLiteral("ZWYKLA"));
    EXPECT_EQ(offered.User, user.name);
    ASSERT_TRUE(w.IsConnected());
    EXPECT_FALSE(w.TrustedAuth());
    EXPECT_EQ(program->UserKey, user.key);
    EXPECT_EQ(program->BaseName, QStringLiteral("ZWYKLA"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("ZWYKLA, S.VORN Próba - Łucja Kowalska-Żółć"));
    EXPECT_EQ(Sessions(), 1);
    // A login of an ordinary user leaves no trace of the password in the person's row.
    EXPECT_TRUE(
        database->Select(QStringLiteral("SELECT haslo FROM Osoby WHERE klucz = :k"), {user.key}).isNull());
    RenderToPng(w, QStringLiteral("kvnprog-zalogowany"));

    w.actLogoutExecute();
    EXPECT_FALSE(w.IsConnected());
    EXPECT_FALSE(program->Connected);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("S.VORN Próba"));
    EXPECT_EQ(Sessions(), 0);
}

// The real login dialog, worked as a user would: preset from the settings file and the
// environment's password, OK logs in. A screenshot of it goes with the window's.
TEST_F(KvnProgTest, LoginDialogIsPresetFromTheSettings) {
    stubDialogs = false;
    TkvnProg& w = Window(Settings());
    KvnModalScope modal;
    modal.Next([this](QWidget& window) {
        auto& d = dynamic_cast<TdlgLogin&>(window);
        d.ActionList()->UpdateFormState(true, true);
        EXPECT_EQ(d.User()->text(), user.name);
        EXPECT_EQ(d.Baza()->Value(), QStringLiteral("BAZA"));
        RenderToPng(d, QStringLiteral("kvnprog-logowanie"));
        d.Password()->setText(user.password);
        d.ActionList()->UpdateFormState(true, true);
        d.acnOK()->trigger();
        return d.result() == QDialog::Accepted;
    });
    w.actLoginExecute();
    EXPECT_TRUE(w.IsConnected());
    EXPECT_EQ(modal.Runs(), 1);
}

TEST_F(KvnProgTest, CancelledDialogLeavesTheWindowNotConnectedWithoutMessage) {
    TkvnProg& w = Window(Settings());
    w.Handlers().OnLoginDialog = [](TKvnLoginData&) { return false; };
    w.actLoginExecute();
    EXPECT_FALSE(w.IsConnected());
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
}

TEST_F(KvnProgTest, TheFirstShowLogsInOnlyWithoutASessionAlreadyOpen) {
    TkvnProg& w = LoggedIn();
    const int connection = program->ConnectionId;
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.IsConnected());
    EXPECT_EQ(dialogs, 1) << "no second login";
    EXPECT_EQ(program->ConnectionId, connection);
}

TEST_F(KvnProgTest, TrustedLoginOnlyOnTheFirstLoginOfARun) {
    const KvnOsUserScope account(user.name, false);
    TkvnProg& w = Window(
        QStringLiteral("[BAZA]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=windows\n").arg(database->Address()));
    w.actLoginExecute();
    ASSERT_TRUE(w.IsConnected());
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(w.TrustedAuth());
    EXPECT_TRUE(w.MainForm()->GetSystemState(QStringLiteral("TRUSTEDAUTH")));
    EXPECT_TRUE(program->UserPassword.isEmpty());
    EXPECT_EQ(program->UserKey, user.key);
    w.actLogoutExecute();

    w.actLoginExecute();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(offered.User.isEmpty());
    EXPECT_TRUE(w.IsConnected());
    EXPECT_FALSE(w.TrustedAuth());
}

TEST_F(KvnProgTest, RefusedTrustedLoginFallsBackToTheDialog) {
    const KvnOsUserScope account(QStringLiteral("NIKT_TAKI"), false);
    TkvnProg& w = Window(
        QStringLiteral("[BAZA]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=WINDOWS\n").arg(database->Address()));
    w.actLoginExecute();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(offered.User.isEmpty());
    EXPECT_TRUE(w.IsConnected());
    EXPECT_FALSE(w.TrustedAuth());
}

TEST_F(KvnProgTest, RefusedPasswordLoginIsRaised) {
    TkvnProg& w = Window(Settings());
    w.Handlers().OnLoginDialog = [](TKvnLoginData& data) {
        data.User = QStringLiteral("NIEZNANY_UZYTKOWNIK");
        return true;
    };
    EXPECT_THROW(w.actLoginExecute(), EKvnError);
    EXPECT_FALSE(w.IsConnected());
}

// --- Password ageing -----------------------------------------------------------------------------

struct AgeingCase {
    int notify;
    int force;
    int days;
    const char* message; // nullptr: no message
};

class PasswordAgeingTest : public KvnProgTest, public ::testing::WithParamInterface<AgeingCase> {};

TEST_P(PasswordAgeingTest, MessageAfterLogin) {
    const AgeingCase c = GetParam();
    database->Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = :d WHERE klucz = :k"),
                   {clock.Clock().Now().addDays(-c.days), user.key});
    LoggedIn(QStringLiteral("[Domyslne]\nPowiadomZmHasla=%1\nWymuszZmHasla=%2\n").arg(c.notify).arg(c.force));
    const QStringList expected = c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
    EXPECT_EQ(interaction.Script().Messages(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PasswordAgeingTest,
    ::testing::Values(AgeingCase{7, 0, 10, "Od ostatniej zmiany hasła minęło już dni 10"},
                      AgeingCase{7, 30, 10, "Zmiana hasła zostanie wymuszona za dni 20"},
                      AgeingCase{7, 30, 29, "Zmiana hasła zostanie wymuszona za dni 1"},
                      AgeingCase{7, 0, 6, nullptr}, AgeingCase{0, 30, 40, nullptr},
                      AgeingCase{30, 7, 40, "Od ostatniej zmiany hasła minęło już dni 40"}));

TEST_F(KvnProgTest, EmptyLastChangeIsSetToTodayWithoutMessage) {
    LoggedIn(QStringLiteral("[Domyslne]\nPowiadomZmHasla=7\nWymuszZmHasla=30\n"));
    EXPECT_TRUE(interaction.Script().Messages().isEmpty());
    const QDateTime stored =
        database->Select(QStringLiteral("SELECT OstatniaZmHasla FROM Osoby WHERE klucz = :k"), {user.key})
            .toDateTime();
    EXPECT_EQ(stored.date(), clock.Clock().Now().date());
}

TEST_F(KvnProgTest, ForcedChangeNotCompletedLogsOut) {
    database->Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = :d WHERE klucz = :k"),
                   {clock.Clock().Now().addDays(-30), user.key});
    database->SetSystemVariables(
        QStringLiteral("[Domyslne]\nPowiadomZmHasla=7\nWymuszZmHasla=30\nMinDlHasla=6\n"));
    struct Case {
        std::function<bool(const QString&, QString&)> dialog;
        QString message;
    };
    const std::vector<Case> cases{
        {[](const QString&, QString&) { return false; }, kForcedText},
        {[](const QString&, QString& p) {
             p = QStringLiteral("abc");
             return true;
         },
         QStringLiteral("Minimalna długość hasła to 6")},
    };
    for (const Case& c : cases) {
        TkvnProg& w = Window(Settings());
        w.Handlers().OnChangePasswordDialog = c.dialog;
        try {
            w.actLoginExecute();
            ADD_FAILURE() << "the login went through";
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), c.message);
        }
        EXPECT_FALSE(w.IsConnected());
        EXPECT_FALSE(program->Connected);
        EXPECT_FALSE(module->Connected());
        EXPECT_EQ(Sessions(), 0);
    }
}

TEST_F(KvnProgTest, ForcedChangeCompletedKeepsTheSessionAndRecordsOnlyAHash) {
    database->Exec(QStringLiteral("UPDATE Osoby SET OstatniaZmHasla = :d WHERE klucz = :k"),
                   {clock.Clock().Now().addDays(-45), user.key});
    database->SetSystemVariables(
        QStringLiteral("[Domyslne]\nPowiadomZmHasla=7\nWymuszZmHasla=30\n[Firma]\nRejestracjaHasla=T\n"));
    TkvnProg& w = Window(Settings());
    QString current;
    w.Handlers().OnChangePasswordDialog = [&current](const QString& old, QString& p) {
        current = old;
        p = QStringLiteral("  NoweHaslo7 ");
        return true;
    };
    w.actLoginExecute();
    ASSERT_TRUE(w.IsConnected());
    EXPECT_EQ(current, user.password);
    EXPECT_EQ(program->UserPassword, QStringLiteral("NoweHaslo7"));
    const QVariant last =
        database->Select(QStringLiteral("SELECT OstatniaZmHasla FROM Osoby WHERE klucz = :k"), {user.key});
    EXPECT_EQ(last.toDateTime(), clock.Clock().Now());
    const QString recorded =
        database->Select(QStringLiteral("SELECT haslo FROM Osoby WHERE klucz = :k"), {user.key}).toString();
    EXPECT_FALSE(recorded.contains(QStringLiteral("NoweHaslo7")));
    EXPECT_FALSE(recorded.contains(user.password));
    EXPECT_TRUE(KvnPasswordHash::Verify(QStringLiteral("NoweHaslo7"), recorded));
    EXPECT_FALSE(KvnPasswordHash::Verify(user.password, recorded));
}

TEST_F(KvnProgTest, PasswordRulesRefuseOrWarnInOrder) {
    TkvnProg& w =
        LoggedIn(QStringLiteral("[Domyslne]\nMinDlHasla=6\nMaxDlHasla=8\nLiteryWHasle=T\nCyfryWHasle=T\n"
                                "ZnakiWHasle=T\n"));
    struct Case {
        const char* password;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"abc", "Minimalna długość hasła to 6"}, Case{"12345678", "W haśle muszą wystąpić litery"},
          Case{"abcdefgh", "W haśle muszą wystąpić cyfry"},
          Case{"abcd1234", "W haśle muszą wystąpić znaki specjalne"}}) {
        w.Handlers().OnChangePasswordDialog = [&c](const QString&, QString& p) {
            p = QString::fromUtf8(c.password);
            return true;
        };
        try {
            w.actChangePasswordExecute();
            ADD_FAILURE() << c.password;
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), QString::fromUtf8(c.refusal));
        }
    }
    EXPECT_EQ(program->UserPassword, user.password);
    w.Handlers().OnChangePasswordDialog = [](const QString&, QString& p) {
        p = QStringLiteral("abcd-1234-xyz");
        return true;
    };
    EXPECT_TRUE(w.actChangePasswordExecute());
    EXPECT_EQ(interaction.Script().Messages(),
              QStringList{QStringLiteral("UWAGA\nSerwer rozpoznaje tylko 8 pierwszych znaków hasła")});
    EXPECT_EQ(program->UserPassword, QStringLiteral("abcd-1234-xyz"));
    // Without RejestracjaHasla nothing about the password is recorded.
    EXPECT_TRUE(
        database->Select(QStringLiteral("SELECT haslo FROM Osoby WHERE klucz = :k"), {user.key}).isNull());
    w.Handlers().OnChangePasswordDialog = [](const QString&, QString&) { return false; };
    EXPECT_FALSE(w.actChangePasswordExecute());
}

// --- Timer ---------------------------------------------------------------------------------------

TEST_F(KvnProgTest, InactivityCountdownLabelDialogAndClose) {
    TkvnProg& w = LoggedIn(QStringLiteral("[Domyslne]\nZamknieciePoNieaktywnosci=5\n"));
    EXPECT_EQ(w.InactivityMinutes(), 5);
    int countdowns = 0;
    bool closeNow = false;
    int terminated = 0;
    KvnModalScope modal;
    const auto countdown = [&](QWidget& dialog) {
        EXPECT_NE(qobject_cast<TdlgZamkniecie*>(&dialog), nullptr);
        ++countdowns;
        return closeNow;
    };
    modal.Next(countdown);
    modal.Next(countdown);
    w.Handlers().OnTerminate = [&] { ++terminated; };

    clock.Clock().Advance(199000);
    w.TimerTimer();
    EXPECT_TRUE(w.CountdownLabel()->isHidden());
    clock.Clock().Advance(51000);
    w.TimerTimer();
    EXPECT_FALSE(w.CountdownLabel()->isHidden());
    EXPECT_EQ(w.CountdownLabel()->text(), QStringLiteral("50"));
    EXPECT_EQ(countdowns, 0);

    clock.Clock().Advance(51000);
    w.TimerTimer();
    EXPECT_EQ(countdowns, 1);
    EXPECT_TRUE(w.IsConnected());
    // Cancel is itself an input: the idle count starts again.
    clock.Clock().NoteUserInput();
    w.TimerTimer();
    EXPECT_TRUE(w.CountdownLabel()->isHidden());
    EXPECT_EQ(countdowns, 1);

    closeNow = true;
    clock.Clock().Advance(301000);
    w.TimerTimer();
    EXPECT_EQ(countdowns, 2);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(w.IsConnected());
    EXPECT_FALSE(module->Connected());
}

TEST_F(KvnProgTest, SysdbaIsNeverClosedForInactivity) {
    database->SetSystemVariables(QStringLiteral("[Domyslne]\nZamknieciePoNieaktywnosci=1\n"));
    TkvnProg& w = Window(Settings());
    w.Handlers().OnLoginDialog = [](TKvnLoginData& data) {
        data.User = QStringLiteral("sysdba");
        data.Password = database->SysdbaPassword();
        return true;
    };
    w.actLoginExecute();
    ASSERT_TRUE(w.IsConnected());
    EXPECT_TRUE(w.MainForm()->GetUserState(QStringLiteral("SYSDBA")));
    KvnModalScope modal;
    clock.Clock().Advance(3600000);
    w.TimerTimer();
    EXPECT_EQ(modal.Runs(), 0);
    EXPECT_TRUE(w.CountdownLabel()->isHidden());
    EXPECT_TRUE(w.IsConnected());
}

TEST_F(KvnProgTest, CountdownDialogClosesItselfAfterHundredSeconds) {
    TdlgZamkniecie dialog;
    clock.Clock().Advance(40000);
    dialog.TimerTimer();
    EXPECT_EQ(dialog.Komunikat(), QStringLiteral("Program zostanie zamknięty za 60 sek"));
    EXPECT_EQ(dialog.result(), 0);
    clock.Clock().Advance(61000);
    dialog.TimerTimer();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(KvnProgTest, HeartbeatAfterThirtySeconds) {
    TkvnProg& w = LoggedIn();
    const QString sql = QStringLiteral("SELECT ODSWIEZANO FROM Pracujacy WHERE IdPolaczenia = :id");
    const QDateTime first = database->Select(sql, {program->ConnectionId}).toDateTime();
    // The refresh time is the server's; let it move on from the login's.
    QThread::msleep(5);
    clock.Clock().Advance(30000);
    w.TimerTimer();
    EXPECT_EQ(database->Select(sql, {program->ConnectionId}).toDateTime(), first);
    clock.Clock().Advance(1000);
    w.TimerTimer();
    EXPECT_GT(database->Select(sql, {program->ConnectionId}).toDateTime(), first);
}

// A portal client whose run takes five seconds, during which the timer keeps ticking.
class SlowPortal : public IKvnTeleSerwer {
public:
    SlowPortal(KvnManualClock& clock, TkvnProg*& window, int& runs)
        : m_clock(clock), m_window(window), m_runs(runs) {}
    void WykonajDzialaniaZSerwera(bool dzialania, bool rezerwacje) override {
        ++m_runs;
        EXPECT_TRUE(dzialania);
        EXPECT_FALSE(rezerwacje);
        for (int second = 0; second < 5; ++second) {
            m_clock.Advance(1000);
            m_window->TimerTimer();
        }
    }

private:
    KvnManualClock& m_clock;
    TkvnProg*& m_window;
    int& m_runs;
};

TEST_F(KvnProgTest, SlowPortalRunIsNotStartedAgainWhileRunning) {
    database->Exec(QStringLiteral("UPDATE Systemu_dane SET WPortalu = 'T'"));
    TkvnProg* current = nullptr;
    int runs = 0;
    TkvnProg::TeleSerwerFactory() = [&] {
        return std::make_unique<SlowPortal>(clock.Clock(), current, runs);
    };
    TkvnProg& w = LoggedIn({}, QStringLiteral("[PROGRAM]\nOBSLUGATELEMEDYCYNY=T\n"));
    TkvnProg::TeleSerwerFactory() = nullptr;
    current = &w;
    ASSERT_TRUE(w.HasTeleSerwer());
    clock.Clock().Advance(3000);
    w.TimerTimer();
    EXPECT_EQ(runs, 0);
    clock.Clock().Advance(1000);
    w.TimerTimer();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(w.WTrakcieDzialania());
    clock.Clock().Advance(3000);
    w.TimerTimer();
    EXPECT_EQ(runs, 1);
    clock.Clock().Advance(1000);
    w.TimerTimer();
    EXPECT_EQ(runs, 2);
    w.actLogoutExecute();
    EXPECT_FALSE(w.HasTeleSerwer());
}

TEST_F(KvnProgTest, MessageIndicatorShowsUnreadMessages) {
    TkvnProg& w = LoggedIn();
    int unread = 3;
    w.Handlers().OnUnreadMessages = [&unread] { return unread; };
    w.TimerTimer();
    EXPECT_TRUE(w.InfoLabel()->isHidden());
    w.FObslugaKomunikatow = true;
    w.TimerTimer();
    EXPECT_FALSE(w.InfoLabel()->isHidden());
    w.MainForm()->SetFormState(QStringLiteral("EDIT"), true);
    w.TimerTimer();
    EXPECT_TRUE(w.InfoLabel()->isHidden());
    w.MainForm()->SetFormState(QStringLiteral("EDIT"), false);
    w.TimerTimer();
    EXPECT_FALSE(w.InfoLabel()->isHidden());
    unread = 0;
    w.TimerTimer();
    EXPECT_TRUE(w.InfoLabel()->isHidden());
}

TEST_F(KvnProgTest, MemoMenuOffersTheUsersHintsFromTheDatabaseAndTheirEditor) {
    TkvnProg& w = LoggedIn();
    database->Exec(QStringLiteral("DELETE FROM PodpowiedziMemo"));
    database->Exec(QStringLiteral("INSERT INTO PodpowiedziMemo (ADRES, ZAKLAD, OSOBA, PODPOWIEDZI) "
                                  "VALUES ('POBYT.WYWIAD', 0, 0, '[Ogólna]')"));
    database->Exec(QStringLiteral("INSERT INTO PodpowiedziMemo (ADRES, ZAKLAD, OSOBA, PODPOWIEDZI) "
                                  "VALUES ('Pobyt.Wywiad', 0, :o, '[Moja]')"),
                   {user.key});
    TKvnParamList entries;
    QMenu menu;
    ASSERT_TRUE(BuildMemoPopupMenu(&menu, entries, QStringLiteral("Pobyt.Wywiad"), nullptr, nullptr));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions[1]->text(), "Edycja podpowiedzi dla pola");
    EXPECT_EQ(actions[1]->data().toInt(), -1);
    EXPECT_EQ(actions[3]->text(), "Moja");

    KvnModalScope modal;
    QString shown;
    modal.Next([&shown](QWidget& window) {
        shown = window.metaObject()->className();
        return false;
    });
    actions[1]->trigger();
    EXPECT_EQ(shown, "TfrmPodpowiedziMemo");

    // Without an address the menu gets nothing from the program.
    QMenu empty;
    TKvnParamList none;
    EXPECT_FALSE(BuildMemoPopupMenu(&empty, none, QString(), nullptr, nullptr));
    EXPECT_TRUE(empty.actions().isEmpty());
    w.actLogoutExecute();
}

// --- Unit menus ----------------------------------------------------------------------------------

TEST_F(KvnProgTest, UnitMenusListTheUnitsTheUserMayUse) {
    database->Exec(QStringLiteral("DELETE FROM Zaklady"));
    database->Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE RODZAJ <> 'P'"));
    for (const QString& row :
         {QStringLiteral("1, 'Oddział B', 'O', 'T', NULL"), QStringLiteral("2, 'Oddział A', 'O', 'T', 'T'"),
          QStringLiteral("3, 'Nieaktywny', 'O', 'T', 'N'"), QStringLiteral("4, 'Bez modułu', 'O', 'N', 'T'"),
          QStringLiteral("5, 'Inna grupa', 'A', 'T', 'T'")})
        database->Exec(
            QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY) VALUES (") +
            row + u')');
    const auto grant = [&](int unit, const QString& kind, const QString& right, const QString& value) {
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, PRAWO, "
                           "WARTOSC) VALUES (:o, 'O', :r, 'ODDZIAL', :d, :p, :w)"),
            {user.key, kind, unit, right, value});
    };
    grant(1, QStringLiteral("F"), QStringLiteral("WIZYTY"), QStringLiteral("EDIT"));
    grant(2, QStringLiteral("F"), QStringLiteral("WIZYTY"), QStringLiteral("N"));
    grant(2, QStringLiteral("F"), QStringLiteral("PIEL"), QStringLiteral("T"));
    grant(1, QStringLiteral("F"), QStringLiteral("LEKARZ"), QStringLiteral("NOT"));

    const auto captions = [](const QMenu& menu) {
        QStringList names;
        for (const QAction* action : menu.actions())
            names << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return names;
    };
    TkvnProg& w = LoggedIn();
    QMenu menu;
    QMenu sub;
    int clicked = 0;
    const auto click = [&clicked](int key) { clicked = key; };
    EXPECT_TRUE(w.UtworzMenuZakladu(QStringLiteral("O"), QStringLiteral("ODDZIAL"), &menu, &sub, click, false,
                                    nullptr, {}));
    EXPECT_EQ(captions(menu), QStringList{QStringLiteral("Oddział B")});
    EXPECT_EQ(captions(sub), QStringList{QStringLiteral("Oddział B")});
    menu.actions().first()->trigger();
    EXPECT_EQ(clicked, 1);
    // A rights list (bound, never pasted into the statement) appends after a separator.
    EXPECT_TRUE(w.UtworzMenuZakladu(QStringLiteral("O"), QStringLiteral("ODDZIAL"), &menu, nullptr, click,
                                    true, nullptr, QStringLiteral("LEKARZ;PIEL")));
    EXPECT_EQ(captions(menu),
              (QStringList{QStringLiteral("Oddział B"), QStringLiteral("-"), QStringLiteral("Oddział A")}));
    EXPECT_FALSE(w.UtworzMenuZakladu(QStringLiteral("O"), QStringLiteral("ODDZIAL"), &menu, nullptr, click,
                                     false, nullptr, QStringLiteral("x') OR 1=1 --")));
    EXPECT_TRUE(menu.isEmpty());
    // Without a tab (as for SYSDBA) every active unit of the group served by a module.
    EXPECT_TRUE(w.UtworzMenuZakladu(QStringLiteral("O"), {}, &menu, nullptr, click, false, nullptr, {}));
    EXPECT_EQ(captions(menu), (QStringList{QStringLiteral("Oddział A"), QStringLiteral("Oddział B")}));
    database->Exec(QStringLiteral("DELETE FROM Prawa_uzytkownikow WHERE RODZAJ <> 'P'"));
}

// --- Change history and deletion audit -----------------------------------------------------------

TEST_F(KvnProgTest, PostedRecordsLeaveHistoryAndDeletionsAnAuditRow) {
    database->Exec(QStringLiteral("DELETE FROM HIST_UI"));
    LoggedIn(QStringLiteral("[Firma]\r\nBazaDokumentow=") + documents->Database() + QStringLiteral("\r\n"));
    ASSERT_TRUE(program->DokumentyConnected());
    TdmSystem system(*module);
    TKvnClientDataSet ds;
    ds.SetProvider(system.NewProvider());
    ds.QuickExecSQL({QStringLiteral("SELECT * FROM HIST_UI")});
    ds.SavePostDataToLog = true;
    ds.PostDataLogKey = QStringLiteral("KLUCZ;PUSTE");
    ds.SaveLogWithout = QStringLiteral("tajne");
    ds.Insert();
    ds.FieldByName(QStringLiteral("KLUCZ")).SetAsInteger(5);
    ds.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Zażółć"));
    ds.FieldByName(QStringLiteral("OPIS")).SetAsString(QStringLiteral("pierwsza\ndruga"));
    ds.FieldByName(QStringLiteral("ZDJECIE")).SetAsString(QStringLiteral("binarne"));
    ds.FieldByName(QStringLiteral("TAJNE")).SetAsString(QStringLiteral("sekret"));
    ds.Post();
    ds.Edit();
    ds.FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Druga"));
    ds.Post();

    FbConnection& docs = documents->Connection();
    FbStatement rows(docs,
                     QStringLiteral("SELECT KLUCZ, KTO, KIEDY, DANE FROM HISTORIA_ZMIAN ORDER BY KIEDY"));
    rows.Execute();
    QList<QDateTime> times;
    QStringList texts;
    while (rows.Fetch()) {
        EXPECT_EQ(rows.Value(0).toString(), QStringLiteral("HIST_UI|5|"));
        EXPECT_EQ(rows.Value(1).toInt(), user.key);
        times << rows.Value(2).toDateTime();
        texts << rows.Value(3).toString();
    }
    rows.Close();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_GE(times.at(0).msecsTo(times.at(1)), 10);
    const TKvnParamList first(texts.at(0));
    EXPECT_EQ(first.ReadAsString(QStringLiteral("HIST_UI"), QStringLiteral("NAZWA")),
              QStringLiteral("Zażółć"));
    EXPECT_EQ(first.ReadAsString(QStringLiteral("HIST_UI"), QStringLiteral("KLUCZ")), QStringLiteral("5"));
    EXPECT_FALSE(first.IsKey(QStringLiteral("HIST_UI"), QStringLiteral("TAJNE")));
    EXPECT_FALSE(first.IsKey(QStringLiteral("HIST_UI"), QStringLiteral("PUSTE")));
    EXPECT_FALSE(first.IsKey(QStringLiteral("HIST_UI"), QStringLiteral("ZDJECIE")));
    EXPECT_FALSE(first.IsKey(QStringLiteral("HIST_UI"), QStringLiteral("OPIS")));
    EXPECT_EQ(
        first.ReadAsMemo(QStringLiteral("HIST_UI.OPIS")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("pierwsza"), QStringLiteral("druga")}));
    EXPECT_EQ(TKvnParamList(texts.at(1)).ReadAsString(QStringLiteral("HIST_UI"), QStringLiteral("NAZWA")),
              QStringLiteral("Druga"));

    ds.Delete();
    const QString sql =
        QStringLiteral("SELECT INFO FROM Slad WHERE OSOBYKLUCZ = :k AND TYP = 'D' AND KOD = 'P'");
    const TKvnParamList deleted(database->Select(sql, {user.key}).toString());
    EXPECT_EQ(deleted.ReadAsString(QStringLiteral("HIST_UI"), QStringLiteral("NAZWA")),
              QStringLiteral("Druga"));
    // No exclusions for the deletion, but still no empty values and no blobs.
    EXPECT_EQ(deleted.ReadAsString(QStringLiteral("HIST_UI"), QStringLiteral("TAJNE")),
              QStringLiteral("sekret"));
    EXPECT_FALSE(deleted.IsKey(QStringLiteral("HIST_UI"), QStringLiteral("PUSTE")));
    EXPECT_FALSE(deleted.IsKey(QStringLiteral("HIST_UI"), QStringLiteral("ZDJECIE")));
    database->Exec(QStringLiteral("DELETE FROM Slad WHERE TYP = 'D'"));
    docs.ExecuteImmediate("DELETE FROM HISTORIA_ZMIAN");
}

TEST_F(KvnProgTest, StatesFollowTheLoginAndAnUnfinishedEditStopsTheLogout) {
    TkvnProg& w = LoggedIn();
    TkvnForm& main = *w.MainForm();
    EXPECT_TRUE(main.GetSystemState(QStringLiteral("CONNECTED")));
    EXPECT_FALSE(main.GetSystemState(QStringLiteral("TRUSTEDAUTH")));
    EXPECT_FALSE(main.GetUserState(QStringLiteral("SYSDBA")));
    QPointer<TkvnForm> form;
    ASSERT_TRUE(OpenForm(form, {.MasterForm = &main}));
    form->SetFormState(QStringLiteral("EDIT"), true);
    EXPECT_THROW(w.actLogoutExecute(), EKvnAbort);
    EXPECT_TRUE(interaction.Script().Messages().contains(
        QStringLiteral("Najpierw proszę zakończyć lub anulować edycję")));
    EXPECT_TRUE(w.IsConnected());
    EXPECT_EQ(Sessions(), 1);
    form->SetFormState(QStringLiteral("EDIT"), false);
    w.actLogoutExecute();
    EXPECT_FALSE(w.IsConnected());
    EXPECT_FALSE(form && form->isVisible());
    EXPECT_FALSE(main.GetSystemState(QStringLiteral("CONNECTED")));
    delete form.data();
}

TEST_F(KvnProgTest, EditWindowsDockTogetherAndTheEditingOneIsBroughtForward) {
    TkvnProg& w = LoggedIn();
    QPointer<TkvnEditForm> first;
    QPointer<TkvnEditForm> second;
    ASSERT_TRUE(OpenForm(first, {.MasterForm = w.MainForm()}));
    ASSERT_TRUE(OpenForm(second, {.MasterForm = w.MainForm()}));
    EXPECT_FALSE(w.TestujEdycje());
    second->SetFormState(QStringLiteral("EDIT"), true);
    EXPECT_TRUE(w.TestujEdycje());

    w.actDokujWszystkoExecute();
    const int firstPage = w.GetFormPage(first);
    const int secondPage = w.GetFormPage(second);
    ASSERT_GE(firstPage, 0);
    ASSERT_GE(secondPage, 0);
    w.PageDockSite()->setCurrentIndex(firstPage);
    w.UstawNaEdycje();
    EXPECT_EQ(w.PageDockSite()->currentIndex(), secondPage);

    second->SetFormState(QStringLiteral("EDIT"), false);
    EXPECT_FALSE(w.TestujEdycje());
    w.actLogoutExecute();
    EXPECT_FALSE(w.TestujEdycje());
}

TEST_F(KvnProgTest, OwnKeyboardAndMouseInputRestartTheIdleTime) {
    TkvnProg& w = Window(Settings());
    w.show();
    clock.Clock().Advance(100000);
    EXPECT_EQ(clock.Clock().IdleMilliseconds(), 100000);
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_EQ(clock.Clock().IdleMilliseconds(), 0);
    clock.Clock().Advance(5000);
    QTest::mouseClick(w.MainForm(), Qt::LeftButton);
    EXPECT_EQ(clock.Clock().IdleMilliseconds(), 0);
}

TEST_F(KvnProgTest, ShortDateFormatFollowsTheDisplayFormat) {
    const KvnFormatSettingsScope formats{KvnFormatSettings()};
    for (const auto& [display, expected] :
         {std::pair{"yyyy-mm-dd", "yyyy/mm/dd"}, std::pair{"dd-mm-yyyy", "dd/mm/yyyy"}}) {
        TkvnProg& w = Window(Settings());
        program->SetBuiltInFormats(QStringLiteral("[Display]\nDateFormat=") + QLatin1String(display) + u'\n');
        w.actLoginExecute();
        ASSERT_TRUE(w.IsConnected());
        EXPECT_EQ(KvnFormatSettings::Current().ShortDateFormat, QLatin1String(expected));
        w.actLogoutExecute();
    }
}

TEST_F(KvnProgTest, AboutBoxShowsTheVersionsAndThePeriodWhileConnected) {
    TkvnProg& w = LoggedIn();
    program->ProgramName = QStringLiteral("Próba");
    program->ProgVersion = 2.5;
    program->ShowPeriod = true;
    // The database's own version, not the one the program asks for.
    database->Exec(QStringLiteral("UPDATE Baza SET WERSJA = 3.25"));
    const auto restore = qScopeGuard([] { database->Exec(QStringLiteral("UPDATE Baza SET WERSJA = 1")); });
    program->DataBaseVersion = 0;
    w.actLogoutExecute();
    const struct {
        bool connected;
        const char* versions;
    } cases[] = {{false, "Program : 2,50"}, {true, "Program : 2,50,   Baza : 3,25"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versions);
        if (c.connected)
            w.actLoginExecute();
        ASSERT_EQ(w.IsConnected(), c.connected);
        KvnModalScope modal;
        modal.Next([&c](QWidget& box) {
            QStringList texts;
            for (const QLabel* label : box.findChildren<QLabel*>())
                texts << label->text();
            EXPECT_TRUE(texts.contains(QStringLiteral("Próba")));
            EXPECT_TRUE(texts.contains(QString::fromLatin1(c.versions))) << texts.join(u'|').toStdString();
            EXPECT_EQ(box.windowTitle(), QStringLiteral("O programie"));
            return true;
        });
        w.actAboutExecute();
        EXPECT_EQ(modal.Runs(), 1);
    }
}

TEST_F(KvnProgTest, MenuColumnFoldsAndFollowsTheConnection) {
    TkvnProg& w = Window(Settings());
    w.show();
    EXPECT_TRUE(w.MenuPanelVisible());
    w.actLoginExecute();
    ASSERT_TRUE(w.IsConnected());
    w.sbMenuPanelVisibilityClick();
    EXPECT_FALSE(w.MenuPanelVisible());
    const QWidget* koniec = w.findChild<QPushButton*>();
    ASSERT_NE(koniec, nullptr);
    EXPECT_FALSE(koniec->isVisible());
    RenderToPng(w, QStringLiteral("kvnprog-zwiniety"));
    w.sbMenuPanelVisibilityClick();
    EXPECT_TRUE(w.MenuPanelVisible());
    EXPECT_TRUE(koniec->isVisible());
    w.actLogoutExecute();
}

} // namespace
