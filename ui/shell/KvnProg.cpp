#include "ui/shell/KvnProg.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "framework/text/KvnDbFunc.h"
#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "ui/controls/KvnUserDateEdits.h"
#include "ui/dialogs/dlgZamkniecie.h"
#include "ui/forms/KvnDockPages.h"
#include "ui/forms/KvnDockPanel.h"
#include "ui/forms/KvnModal.h"
#include "ui/forms/tmpKvnForm.h"
#include "ui/shell/About.h"
#include "ui/shell/KvnBuiltInTexts.h"
#include "ui/shell/KvnChangePassword.h"
#include "ui/shell/KvnEditWindows.h"
#include "ui/shell/KvnErrorKind.h"
#include "ui/shell/KvnExceptionHandler.h"
#include "ui/shell/KvnInputWatch.h"
#include "ui/shell/KvnLogin.h"
#include "ui/shell/KvnLoginCredentials.h"
#include "ui/shell/KvnProgLogin.h"
#include "ui/shell/KvnTeleSerwer.h"
#include "ui/shell/KvnUnitMenus.h"
#include "ui/shell/data/KvnChangeHistory.h"
#include "ui/shell/password/KvnPasswordChange.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

namespace {

// The menu column inside the window: as wide as its buttons (and the scroll bar when shown), and
// scrolling when its buttons are more than the screen's height holds, instead of making the
// window taller than the screen.
class TMenuColumnScroll : public QScrollArea {
public:
    explicit TMenuColumnScroll(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("sbxMenuPanel"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    }

    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        const QSize column = widget()->sizeHint();
        return {Width(), column.height()};
    }

    QSize minimumSizeHint() const override { return {Width(), 0}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool handled = QScrollArea::eventFilter(watched, event);
        if (watched == widget() &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
            updateGeometry();
        return handled;
    }

private:
    int Width() const {
        if (!widget())
            return 0;
        const int column = widget()->minimumSizeHint().width();
        const bool scrolls =
            widget()->minimumSizeHint().height() > viewport()->height() && viewport()->height() > 0;
        return column + (scrolls ? verticalScrollBar()->sizeHint().width() : 0);
    }
};

} // namespace

namespace {

const QString kProgram = QStringLiteral("PROGRAM");
const QString kSysdba = QStringLiteral("SYSDBA");

template <typename Handler> QAction* NewAction(QObject* owner, const QString& text, Handler handler) {
    auto* action = new QAction(text, owner);
    QObject::connect(action, &QAction::triggered, owner, handler);
    return action;
}

} // namespace

std::function<std::unique_ptr<IKvnTeleSerwer>()>& TkvnProg::TeleSerwerFactory() {
    static std::function<std::unique_ptr<IKvnTeleSerwer>()> factory;
    return factory;
}

TkvnProg::TkvnProg(const QStringList& arguments, const QString& designCaption, QWidget* parent)
    : QMainWindow(parent) {
    TKvnUserDateEdits::Install();
    FormCreate(arguments, designCaption);
}

TkvnProg::~TkvnProg() {
    Timer->stop();
    KvnSetExceptionHandler(nullptr);
    if (TKvnProgram* program = TKvnProgram::Current()) {
        program->BeforePostRecord = nullptr;
        program->BeforeDeleteRecord = nullptr;
        program->OnMemoPopUp = nullptr;
    }
}

TKvnProgram& TkvnProg::KvnProgram() const {
    TKvnProgram* program = TKvnProgram::Current();
    if (!program)
        throw EKvnError(QStringLiteral("Brak obiektu programu"));
    return *program;
}

TdmDataBase& TkvnProg::DataBase() const {
    TdmDataBase* module = TdmDataBase::Global();
    if (!module)
        throw EKvnError(QStringLiteral("Brak modułu bazy danych"));
    return *module;
}

// --- Start-up ------------------------------------------------------------------------------------

void TkvnProg::FormCreate(const QStringList& arguments, const QString& designCaption) {
    FCaption = QStringLiteral("S.VORN ") + designCaption;
    BuildWindow();
    setWindowTitle(FCaption);
    // The start of the program counts as the user's last input.
    KvnClock::Instance().NoteUserInput();
    TimerTimer();

    TKvnProgram& program = KvnProgram();
    InstallBuiltInTexts(program);
    program.ReadSettingsFile(arguments);
    program.SetFontSizeShift(
        program.IniFile.ReadAsInteger(kProgram, QStringLiteral("ZMIANAWIELKOSCICZCIONKI"), 0));
    FObslugaTelemedycyny =
        program.IniFile.ReadAsBoolean(kProgram, QStringLiteral("OBSLUGATELEMEDYCYNY"), false);
    FUzgadnianieRezerwacji =
        program.IniFile.ReadAsBoolean(kProgram, QStringLiteral("UZGADNIANIEREZERWACJI"), false);
    m_handlers.OnLoginDialog = [](TKvnLoginData& data) {
        return LoginDialog(data.DataBases, data.User, data.Password, data.DataBase);
    };
    m_handlers.OnChangePasswordDialog = [](const QString& current, QString& newPassword) {
        return ChangePasswordDialog(current, newPassword);
    };
    BindProgramEvents();
    KvnSetExceptionHandler([this](std::exception_ptr error) { ApplicationEventsException(error); });
    if (qApp)
        qApp->installEventFilter(new TKvnInputWatch(this));
    UpdateActions();
}

void TkvnProg::BuildWindow() {
    resize(1000, 700);
    actLogin = NewAction(this, QStringLiteral("Logowanie do systemu"), [this] { actLoginExecute(); });
    actChangePassword =
        NewAction(this, QStringLiteral("Zmiana hasła"), [this] { actChangePasswordExecute(); });
    actLogout = NewAction(this, QStringLiteral("Wylogowanie z systemu"), [this] { actLogoutExecute(); });
    actAbout = NewAction(this, QStringLiteral("O programie"), [this] { actAboutExecute(); });
    actKoniec = NewAction(this, QStringLiteral("Koniec pracy"), [this] { actKoniecExecute(); });
    actDokujWszystko =
        NewAction(this, QStringLiteral("Dokuj wszystkie formy"), [this] { actDokujWszystkoExecute(); });
    actOdebraneKomunikaty =
        NewAction(this, QStringLiteral("Komunikaty systemowe"), [this] { actOdebraneKomunikatyExecute(); });
    MainMenu = menuBar()->addMenu(QStringLiteral("Kartoteki"));
    MainMenu->addActions({actLogin, actChangePassword, actLogout, actAbout});
    MainMenu->addSeparator();
    MainMenu->addActions({actDokujWszystko, actKoniec});

    FMainForm = new TkvnForm(this);
    FMainForm->FFreeFormsOnClose = false;
    QWidget* central = FMainForm;
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    MenuPanel = new TKvnMenuColumn(actLogin, actLogout, actKoniec, central);
    cpKartoteki = MenuPanel->Kartoteki();
    connect(MenuPanel, &TKvnMenuColumn::FoldClicked, this, [this] { sbMenuPanelVisibilityClick(); });
    connect(MenuPanel, &TKvnMenuColumn::FontSizeClicked, this,
            [this](int shift) { KvnProgram().SetFontSizeShift(shift); });
    connect(MenuPanel, &TKvnMenuColumn::InfoClicked, this, [this] { actOdebraneKomunikatyExecute(); });

    // A docked form may need more room than the screen has (a long record page): the dock area
    // scrolls inside the window instead of the window growing past the screen's edge.
    auto* dockScroll = new QScrollArea(central);
    dockScroll->setObjectName(QStringLiteral("sbxDockArea"));
    dockScroll->setFrameShape(QFrame::NoFrame);
    dockScroll->setWidgetResizable(true);
    auto* dockArea = new QSplitter(Qt::Vertical, dockScroll);
    DockPanel = new TKvnDockPanel(dockArea);
    DockPanel->OnAccept = [this](QWidget& form) {
        return (SeekForm && &form == SeekForm.data()) || (TreeSeekForm && &form == TreeSeekForm.data());
    };
    DockPageControl = new TKvnDockPages(dockArea);
    dockArea->addWidget(DockPanel);
    dockArea->addWidget(DockPageControl);
    dockArea->setStretchFactor(1, 1);
    dockScroll->setWidget(dockArea);
    auto* menuScroll = new TMenuColumnScroll(central);
    menuScroll->setWidget(MenuPanel);
    layout->addWidget(menuScroll);
    layout->addWidget(dockScroll, 1);
    setCentralWidget(central);

    Timer = new QTimer(this);
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TkvnProg::TimerTimer);
    Timer->start();
}

void TkvnProg::BindProgramEvents() {
    TKvnProgram& program = KvnProgram();
    // Without a documents database no history is kept, with or without the session module.
    program.BeforePostRecord = [this](TKvnClientDataSet& dataset) {
        if (TKvnChangeHistory::Kept(KvnProgram()))
            TKvnChangeHistory(KvnProgram(), DataBase()).SavePostData(dataset);
    };
    program.BeforeDeleteRecord = [this](TKvnClientDataSet& dataset) {
        TKvnChangeHistory(KvnProgram(), DataBase()).DeletedRecord(dataset);
    };
    program.OnMemoPopUp = [this](QMenu* menu, TKvnParamList& entries, const QString& address) {
        m_memoHints.MemoPopUp(menu, entries, address, KvnProgram());
    };
}

void TkvnProg::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (FStarted)
        return;
    FStarted = true;
    // Logging in once the window is on the screen, from the event loop, so that its errors reach
    // the program-wide handler.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TkvnProg::FormActivate() {
    ShowMenuPanels();
    KvnProgram().LookRefresh();
    UpdateActions();
    // A session opened before the window was first shown stays: logging in over it would drop
    // the forms that the open session's windows hold.
    if (!IsConnected())
        actLoginExecute();
}

void TkvnProg::UpdateActions() {
    actLogin->setEnabled(!Connected);
    actLogout->setEnabled(Connected);
    actDokujWszystko->setEnabled(Connected);
    actOdebraneKomunikaty->setEnabled(Connected);
    actChangePassword->setVisible(Connected && !FTrustedAuth);
}

// --- Login ---------------------------------------------------------------------------------------

void TkvnProg::actLoginExecute() {
    TKvnProgram& program = KvnProgram();
    TKvnProgLogin login(program, DataBase());
    TKvnLoginCredentials credentials(program.IniFile, program.ProgramId, FPierwszeLogowanie);
    login.NoteComputerName();
    SetConnected(false);
    FPierwszeLogowanie = false;
    if (!login.Login(credentials, m_handlers.OnLoginDialog)) {
        WyswietlCaption();
        return;
    }
    SetConnected(true);
    FTrustedAuth = credentials.Trusted();
    FMainForm->SetSystemState(QStringLiteral("TRUSTEDAUTH"), FTrustedAuth);
    AfterLogin(login);
    login.ApplyDateFormat();
    WyswietlCaption();
    UpdateActions();
    if (Connected)
        emit LoggedIn();
}

void TkvnProg::AfterLogin(TKvnProgLogin& login) {
    TKvnProgram& program = KvnProgram();
    const bool memoHints = login.LoadAfterLogin();
    ShowMenuPanels();
    FMainForm->SetUserState(kSysdba, IsSysdba());
    m_memoHints.SetRight(memoHints);
    if (const QString refusal = PasswordChange().AfterLogin(); !refusal.isEmpty())
        ForcedLogout(refusal);
    PasswordChange().RecordLoginPassword(FTrustedAuth);
    const QString package = program.IniFile.ReadAsString(kProgram, QStringLiteral("EXTPACKAGE"));
    if (!package.isEmpty() && m_handlers.OnLoadExtension)
        m_handlers.OnLoadExtension(package);
    if (FObslugaKomunikatow && m_handlers.OnStartMessages)
        m_handlers.OnStartMessages();
    m_inactivity.SetMinutes(login.InactivityMinutes());
    if (program.WPortalu && (FObslugaTelemedycyny || FUzgadnianieRezerwacji) && TeleSerwerFactory()) {
        FdmTeleSerwer = TeleSerwerFactory()();
        m_portalPacer.Restart();
    }
}

void TkvnProg::SetConnected(bool connected) {
    Connected = connected;
    KvnProgram().Connected = connected;
    FMainForm->SetSystemState(QStringLiteral("CONNECTED"), connected);
    if (connected)
        return;
    FMainForm->SetSystemState(QStringLiteral("TRUSTEDAUTH"), false);
    FMainForm->ClearUserState();
}

bool TkvnProg::IsSysdba() const {
    const TKvnProgram* program = TKvnProgram::Current();
    return program && program->UserId.compare(kSysdba, Qt::CaseInsensitive) == 0;
}

// --- Password change -----------------------------------------------------------------------------

TKvnPasswordChange TkvnProg::PasswordChange() const {
    return TKvnPasswordChange(KvnProgram(), DataBase(), m_handlers.OnChangePasswordDialog,
                              m_handlers.OnZapiszHasloOsoby);
}

bool TkvnProg::actChangePasswordExecute() {
    return PasswordChange().Execute();
}

void TkvnProg::ForcedLogout(const QString& message) {
    TKvnProgram& program = KvnProgram();
    DataBase().LogoutDataBase(program.ConnectionId, program.UserKey, false);
    SetConnected(false);
    WyswietlCaption();
    UpdateActions();
    throw EKvnError(message);
}

// --- Timer ---------------------------------------------------------------------------------------

void TkvnProg::TimerTimer() {
    if (!TKvnProgram::Current())
        return;
    InactivityClose();
    Heartbeat();
    PortalRun();
    MessageIndicator();
}

void TkvnProg::InactivityClose() {
    const TKvnInactivityGuard::Outcome outcome = m_inactivity.Tick(Connected, IsSysdba());
    switch (outcome.step) {
    case TKvnInactivityGuard::Step::Nothing:
        return;
    case TKvnInactivityGuard::Step::HideCountdown:
        CountdownLabel()->hide();
        return;
    case TKvnInactivityGuard::Step::ShowCountdown:
        CountdownLabel()->setText(QString::number(outcome.secondsLeft));
        CountdownLabel()->show();
        return;
    case TKvnInactivityGuard::Step::Close:
        break;
    }
    const bool close = m_inactivity.RunCountdown([this] {
        QPointer<TdlgZamkniecie> countdown;
        return ExecuteDialog(countdown, {}, nullptr, true, this);
    });
    if (!close)
        return;
    TKvnProgram& program = KvnProgram();
    if (Connected) {
        DataBase().LogoutDataBase(program.ConnectionId, program.UserKey, true);
        SetConnected(false);
        QCoreApplication::processEvents();
    }
    if (m_handlers.OnTerminate)
        m_handlers.OnTerminate();
    else
        QCoreApplication::exit(0);
}

void TkvnProg::Heartbeat() {
    if (!m_heartbeat.Due(m_errorHandler.BladFatalny() || m_inactivity.ForcedClose()) || !Connected)
        return;
    const TKvnProgram& program = KvnProgram();
    DataBase().WorkDescription(program.ConnectionId, program.UserKey, QString(), QString(), 0);
}

void TkvnProg::PortalRun() {
    if (!KvnProgram().WPortalu || !FdmTeleSerwer || !Connected)
        return;
    m_portalPacer.RunWhenDue(
        [this] { FdmTeleSerwer->WykonajDzialaniaZSerwera(FObslugaTelemedycyny, FUzgadnianieRezerwacji); });
}

void TkvnProg::MessageIndicator() {
    const bool editing = FMainForm->GetFormState(QStringLiteral("EDIT"));
    InfoLabel()->setVisible(
        m_messageIndicator.Update({Connected, FObslugaKomunikatow, editing}, m_handlers.OnUnreadMessages));
}

// --- Logout and end of work ----------------------------------------------------------------------

void TkvnProg::actLogoutExecute() {
    if (FObslugaKomunikatow && m_handlers.OnStopMessages)
        m_handlers.OnStopMessages();
    QCoreApplication::processEvents();
    FInLogout = true;
    const auto logoutDone = qScopeGuard([this] { FInLogout = false; });
    try {
        FMainForm->FreeForms();
    } catch (const std::exception& error) {
        if (TKvnErrorKind::StopsClosing(error))
            throw;
    }
    TKvnEditWindows(*DockPageControl).ClosePages();
    QCoreApplication::processEvents();
    TKvnProgram& program = KvnProgram();
    program.ClearGroups();
    program.ClearPodmiotList();
    if (m_handlers.OnUnloadExtension)
        m_handlers.OnUnloadExtension();
    m_inactivity.SetMinutes(0);
    FdmTeleSerwer.reset();
    DataBase().LogoutDataBase(program.ConnectionId, program.UserKey, false);
    SetConnected(false);
    FTrustedAuth = false;
    CountdownLabel()->hide();
    WyswietlCaption();
    UpdateActions();
    ShowMenuPanels();
    emit LoggedOut();
}

void TkvnProg::actKoniecExecute() {
    ZamkniecieZPrzycisku = true;
    try {
        if (Connected)
            actLogoutExecute();
    } catch (const std::exception& error) {
        ZamkniecieZPrzycisku = false;
        if (TKvnErrorKind::StopsClosing(error))
            throw;
    }
    QCoreApplication::processEvents();
    close();
}

void TkvnProg::closeEvent(QCloseEvent* event) {
    if (!ZamkniecieZPrzycisku && BlokadaKrzyzyka) {
        event->ignore();
        return;
    }
    if (Connected) {
        try {
            actLogoutExecute();
        } catch (const std::exception& error) {
            event->ignore();
            ZamkniecieZPrzycisku = false;
            if (!dynamic_cast<const EKvnAbort*>(&error))
                ShowMsg(TKvnErrorKind::Text(error));
            return;
        }
    }
    if (Connected && FObslugaKomunikatow && m_handlers.OnStopMessages)
        m_handlers.OnStopMessages();
    Timer->stop();
    QMainWindow::closeEvent(event);
}

void TkvnProg::actAboutExecute() {
    TAboutBox about(*this);
    KvnModal::Run(about, [](QWidget& box) { return static_cast<QDialog&>(box).exec() == QDialog::Accepted; });
}

void TkvnProg::actOdebraneKomunikatyExecute() {
    if (Connected && m_handlers.OnOdebraneKomunikaty)
        m_handlers.OnOdebraneKomunikaty();
}

void TkvnProg::sbMenuPanelVisibilityClick() {
    MenuPanel->ToggleFold();
    ShowMenuPanels();
}

void TkvnProg::ShowMenuPanels() {
    MenuPanel->ShowPanels(Connected, FCloseLogowanieAfterLogin);
}

int TkvnProg::GetFormPage(const QWidget* AForm) const {
    return TKvnEditWindows(*DockPageControl).PageOf(AForm);
}

bool TkvnProg::TestujEdycje() const {
    return Connected && !m_errorHandler.BladFatalny() && TKvnEditWindows::AnyEditing();
}

void TkvnProg::UstawNaEdycje() {
    TKvnEditWindows(*DockPageControl).BringEditingForward();
}

void TkvnProg::actDokujWszystkoExecute() {
    if (Connected)
        TKvnEditWindows::DockFloating(FMainForm);
}

// --- Caption and unit menus ----------------------------------------------------------------------

QString TkvnProg::NazwaOkresu() const {
    const TKvnProgram& program = KvnProgram();
    return PeriodMonthName(program.ProcessedMonth()) + u' ' + QString::number(program.ProcessedYear());
}

void TkvnProg::WyswietlCaption() {
    if (!Connected) {
        setWindowTitle(FCaption);
        return;
    }
    const TKvnProgram& program = KvnProgram();
    QString caption = program.BaseName + QStringLiteral(", ") + FCaption;
    if (program.OrgUnitKey() > 0)
        caption += QStringLiteral(" : ") + program.OrgUnitName;
    caption += QStringLiteral(" - ") + program.UserName;
    if (program.ShowPeriod)
        caption += QStringLiteral(" (") + NazwaOkresu() + u')';
    setWindowTitle(caption);
}

bool TkvnProg::UtworzMenuZakladu(const QString& AGrupa, const QString& AZakladka, QMenu* AMenu,
                                 QMenu* subMenu, const std::function<void(int unitKey)>& AOnClick,
                                 bool ADopisanie, QMenu* subMenu1, const QString& APrawa) {
    TKvnUnitMenus menus(this, AMenu, subMenu, subMenu1);
    return menus.Fill(DataBase(), {AGrupa, AZakladka, APrawa, KvnProgram().UserKey, IsSysdba()}, AOnClick,
                      ADopisanie);
}

// --- Program-wide exception handler --------------------------------------------------------------

void TkvnProg::ApplicationEventsException(std::exception_ptr error) {
    m_errorHandler.Handle(error);
}
