#pragma once

#include "ui/forms/KvnDockHost.h"
#include "ui/shell/KvnLoginData.h"
#include "ui/shell/KvnMemoHints.h"
#include "ui/shell/KvnMenuColumn.h"
#include "ui/shell/KvnProgErrorHandler.h"
#include "ui/shell/KvnProgHandlers.h"
#include "ui/shell/duties/KvnHeartbeat.h"
#include "ui/shell/duties/KvnInactivityGuard.h"
#include "ui/shell/duties/KvnMessageIndicator.h"
#include "ui/shell/duties/KvnPortalPacer.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTimer;
class QWidget;
class TKvnProgram;
class TKvnParamList;
class TdmDataBase;
class TkvnForm;
class TKvnDockPanel;
class TKvnPasswordChange;
class TKvnProgLogin;
class IKvnTeleSerwer;

// The main-window template of the four programs. It reads the workstation's settings file,
// logs the user in on its first activation, loads the system data, applies the password-ageing
// rules, runs the one-second timer (inactivity close, heartbeat, portal actions, message
// indicator), logs out and ends the work, and gives the application object its handlers of
// the change history and the audit row of deleted records. What needs no widget lives in classes
// of its own (the login and password change, the duties of the timer, the data it reads); the
// window keeps their order and its own states, menus and actions.
//
// The application object (TKvnProgram::Current()) and the session module (TdmDataBase::Global())
// are made by the program's main() before the window.
class TkvnProg : public QMainWindow, public IKvnDockHost {
    Q_OBJECT
    Q_INTERFACES(IKvnDockHost)

public:
    // arguments: the program's command line (the settings file is its first argument);
    // designCaption: the program's own caption, shown after "S.VORN ".
    TkvnProg(const QStringList& arguments, const QString& designCaption, QWidget* parent = nullptr);
    ~TkvnProg() override;

    TKvnProgram& KvnProgram() const;
    TdmDataBase& DataBase() const;
    // The window's own form: the master of the windows the program opens, the holder of the
    // SYSTEM states CONNECTED and TRUSTEDAUTH and the USER state SYSDBA.
    TkvnForm* MainForm() const override { return FMainForm; }
    // The dock sites: the strip on top for look-up windows, the pages for edit and list windows.
    TKvnDockPanel* SeekDockSite() const override { return DockPanel; }
    // The look-up windows that may dock in the strip above the pages; the programs set them.
    QPointer<TkvnForm> SeekForm;
    QPointer<TkvnForm> TreeSeekForm;
    QTabWidget* PageDockSite() const override { return DockPageControl; }

    // --- Hooks -------------------------------------------------------------------------------

    // What the window asks of the program around it; the login and change-password dialogs
    // are preset to the system's own.
    TKvnProgHandlers& Handlers() { return m_handlers; }
    const TKvnProgHandlers& Handlers() const { return m_handlers; }
    // The portal client, supplied by the portal subsystem.
    static std::function<std::unique_ptr<IKvnTeleSerwer>()>& TeleSerwerFactory();

    // --- Work --------------------------------------------------------------------------------

    // Login (the login action's handler). Programs run it first from their own login.
    virtual void actLoginExecute();
    void actLogoutExecute();
    void actKoniecExecute();
    // The password change of the logged-in user; true when it was changed.
    bool actChangePasswordExecute();
    void actAboutExecute();
    void actOdebraneKomunikatyExecute();
    // Folds the menu column to its button or unfolds it to its remembered width.
    void sbMenuPanelVisibilityClick();
    bool MenuPanelVisible() const { return MenuPanel->Unfolded(); }
    // The index of the dock page whose first control is the window, -1 when none.
    int GetFormPage(const QWidget* AForm) const;
    // Whether some open edit window is in the middle of an edit (never after a fatal error).
    bool TestujEdycje() const;
    // Brings the first edit window that is editing forward.
    void UstawNaEdycje();
    void actDokujWszystkoExecute();
    // One second of the timer.
    void TimerTimer();
    void WyswietlCaption();
    // Fills the menus with the organisational units of the group the user may use; true when at
    // least one was found.
    bool UtworzMenuZakladu(const QString& AGrupa, const QString& AZakladka, QMenu* AMenu, QMenu* subMenu,
                           const std::function<void(int unitKey)>& AOnClick, bool ADopisanie, QMenu* subMenu1,
                           const QString& APrawa);
    // The program-wide exception handler.
    void ApplicationEventsException(std::exception_ptr error);

    bool IsConnected() const { return Connected; }
    bool TrustedAuth() const { return FTrustedAuth; }
    bool BladFatalny() const { return m_errorHandler.BladFatalny(); }
    bool WTrakcieDzialania() const { return m_portalPacer.Running(); }
    bool HasTeleSerwer() const { return FdmTeleSerwer != nullptr; }
    int InactivityMinutes() const { return m_inactivity.Minutes(); }
    QLabel* CountdownLabel() const { return MenuPanel->CountdownLabel(); }
    QLabel* InfoLabel() const { return MenuPanel->InfoLabel(); }
    void SetLoginPanelCollapsed(bool collapsed) { MenuPanel->SetLoginCollapsed(collapsed); }
    bool LoginPanelCollapsed() const { return MenuPanel->LoginCollapsed(); }
    const QString& BaseCaption() const { return FCaption; }
    // The menu column's panel "Logowanie" (vertical layout).
    QWidget* LoginPanel() const { return MenuPanel->Logowanie(); }
    // The Polish name of the processed month, a blank and the processed year.
    QString NazwaOkresu() const;

    // The window's close box does not end the program.
    bool BlokadaKrzyzyka = false;
    // The program uses system messages.
    bool FObslugaKomunikatow = false;
    bool FCloseLogowanieAfterLogin = true;

signals:
    void LoggedIn();
    void LoggedOut();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    virtual void FormActivate();

    QMenu* MainMenu = nullptr;
    QWidget* cpKartoteki = nullptr;
    TKvnDockPanel* DockPanel = nullptr;
    QTabWidget* DockPageControl = nullptr;
    QAction* actLogin = nullptr;
    QAction* actLogout = nullptr;
    QAction* actKoniec = nullptr;
    QAction* actChangePassword = nullptr;
    QAction* actAbout = nullptr;
    QAction* actDokujWszystko = nullptr;
    QAction* actOdebraneKomunikaty = nullptr;

private:
    void FormCreate(const QStringList& arguments, const QString& designCaption);
    void BuildWindow();
    void BindProgramEvents();
    void UpdateActions();
    void ShowMenuPanels();
    void SetConnected(bool connected);
    void AfterLogin(TKvnProgLogin& login);
    TKvnPasswordChange PasswordChange() const;
    void ForcedLogout(const QString& message);
    void InactivityClose();
    void Heartbeat();
    void PortalRun();
    void MessageIndicator();
    bool IsSysdba() const;

    QString FCaption;
    bool FStarted = false;
    bool Connected = false;
    std::unique_ptr<IKvnTeleSerwer> FdmTeleSerwer;
    bool FInLogout = false;
    bool ZamkniecieZPrzycisku = false;
    bool FPierwszeLogowanie = true;
    bool FTrustedAuth = false;
    bool FObslugaTelemedycyny = false;
    bool FUzgadnianieRezerwacji = false;

    TkvnForm* FMainForm = nullptr;
    TKvnMenuColumn* MenuPanel = nullptr;
    QTimer* Timer = nullptr;

    TKvnProgHandlers m_handlers;
    TKvnInactivityGuard m_inactivity;
    TKvnHeartbeat m_heartbeat;
    TKvnPortalPacer m_portalPacer;
    TKvnMessageIndicator m_messageIndicator;
    TKvnMemoHints m_memoHints{this};
    TKvnProgErrorHandler m_errorHandler;
};
