#pragma once

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class TKvnProgram;
class TKvnClientDataSet;
class TKvnParamList;
class TdmDataBase;
class TkvnForm;
class TKvnDockPanel;
class IKvnTeleSerwer;

// What the login dialog is given and hands back: the databases as "name=name" lines in the
// settings file's order, the chosen one (the first preset), the user and the password.
struct TKvnLoginData {
    QStringList DataBases;
    QString DataBase;
    QString User;
    QString Password;
};

// The main-window template of the four programs. It reads the workstation's settings file,
// logs the user in on its first activation, loads the system data, applies the password-ageing
// rules, runs the one-second timer (inactivity close, heartbeat, portal actions, message
// indicator), logs out and ends the work, and gives the application object its handlers of
// the change history and the audit row of deleted records.
//
// The application object (TKvnProgram::Current()) and the session module (TdmDataBase::Global())
// are made by the program's main() before the window.
class TkvnProg : public QMainWindow {
    Q_OBJECT

public:
    // arguments: the program's command line (the settings file is its first argument);
    // designCaption: the program's own caption, shown after "S.VORN ".
    TkvnProg(const QStringList& arguments, const QString& designCaption, QWidget* parent = nullptr);
    ~TkvnProg() override;

    TKvnProgram& KvnProgram() const;
    TdmDataBase& DataBase() const;
    // The window's own form: the master of the windows the program opens, the holder of the
    // SYSTEM states CONNECTED and TRUSTEDAUTH and the USER state SYSDBA.
    TkvnForm* MainForm() const { return FMainForm; }
    // The dock sites: the strip on top for look-up windows, the pages for edit and list windows.
    TKvnDockPanel* SeekDockSite() const { return DockPanel; }
    // The look-up windows that may dock in the strip above the pages; the programs set them.
    QPointer<TkvnForm> SeekForm;
    QPointer<TkvnForm> TreeSeekForm;
    QTabWidget* PageDockSite() const { return DockPageControl; }

    // --- Hooks -------------------------------------------------------------------------------

    // The login dialog; false when cancelled.
    std::function<bool(TKvnLoginData& data)> OnLoginDialog;
    // The change-password dialog given the current password; false when cancelled.
    std::function<bool(const QString& current, QString& newPassword)> OnChangePasswordDialog;
    // Ends the application after the inactivity close.
    std::function<void()> OnTerminate;
    // The persons module's part of a password change of the logged-in user: the database
    // server user's password and names, then the person's row with the change time and, when
    // record is on, the salted hash of the password. The programs give it the registers'
    // module; without it the window writes the row itself.
    std::function<void(const QString& newPassword, bool record)> OnZapiszHasloOsoby;
    // The extension package named by [PROGRAM] EXTPACKAGE, loaded after login, unloaded at logout.
    std::function<void(const QString& fileName)> OnLoadExtension;
    std::function<void()> OnUnloadExtension;
    // The message thread of programs that use system messages, and its count of unread messages.
    std::function<void()> OnStartMessages;
    std::function<void()> OnStopMessages;
    std::function<int()> OnUnreadMessages;
    // The received-messages window (non-modal, a new one each time).
    std::function<void()> OnOdebraneKomunikaty;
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
    bool MenuPanelVisible() const { return FMenuPanelVisibility; }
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
    bool BladFatalny() const { return FBladFatalny; }
    bool WTrakcieDzialania() const { return FWTrakcieDzialania; }
    bool HasTeleSerwer() const { return FdmTeleSerwer != nullptr; }
    int InactivityMinutes() const { return ZamknieciePoNieaktywnosci; }
    QLabel* CountdownLabel() const { return LDoZamkniecia; }
    QLabel* InfoLabel() const { return LInfo; }
    const QString& BaseCaption() const { return FCaption; }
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
    bool Credentials(TKvnLoginData& data, bool trusted, const QStringList& dataBases);
    bool Connect(const TKvnLoginData& data, bool trusted, const QString& computer);
    void AfterLogin();
    void LoadPortalFlags();
    void PasswordAgeing();
    void ForcedLogout(const QString& message);
    void ChangePassword(const QString& newPassword);
    void RecordPassword(const QString& password);
    void InactivityClose();
    void Heartbeat();
    void PortalRun();
    void MessageIndicator();
    void SavePostData(TKvnClientDataSet& dataset);
    void MemoPopUp(QMenu* menu, TKvnParamList& entries, const QString& address);
    void DeletedRecord(TKvnClientDataSet& dataset);
    bool IsSysdba() const;
    [[noreturn]] void EndAfterLostConnection(const QString& text);

    QString FCaption;
    bool FStarted = false;
    bool Connected = false;
    QDateTime FLastSignal;
    std::unique_ptr<IKvnTeleSerwer> FdmTeleSerwer;
    qint64 FOstatnieTeleDzialanie = 0;
    bool FInLogout = false;
    bool FObslugaBledu = false;
    bool FBladFatalny = false;
    bool ZamkniecieZPrzycisku = false;
    bool FPrawaMemoPopUp = false;
    QString FAdresMemoPopUp;
    int ZamknieciePoNieaktywnosci = 0;
    bool FdlgZamkniecie = false;
    bool FPrzymusoweZamykanie = false;
    bool FPierwszeLogowanie = true;
    bool FTrustedAuth = false;
    bool FObslugaTelemedycyny = false;
    bool FUzgadnianieRezerwacji = false;
    bool FWTrakcieDzialania = false;

    TkvnForm* FMainForm = nullptr;
    bool FMenuPanelVisibility = true;
    int FMenuPanelWidth = 151;
    QWidget* MenuPanel = nullptr;
    QToolButton* sbMenuPanelVisibility = nullptr;
    QList<QWidget*> FMenuPanelParts;
    QLabel* LDoZamkniecia = nullptr;
    QLabel* LInfo = nullptr;
    QWidget* cpPolaczenie = nullptr;
    QTimer* Timer = nullptr;
};
