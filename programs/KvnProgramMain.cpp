#include "programs/KvnProgramMain.h"

#include "accounting/dmWyrazenia.h"
#include "fiscal/PortyCOM.h"
#include "framework/extensions/KvnAPIImplementation.h"
#include "framework/messages/tSygnalizacjaKomunikatow.h"
#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnOutsideCall.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnProgramLog.h"
#include "framework/session/dmDataBase.h"
#include "framework/session/dmSystem.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "helpers/windows/dlgZmianyDlaNFZ.h"
#include "helpers/windows/frmOdebraneKomunikaty.h"
#include "platform/core/KvnError.h"
#include "platform/core/KvnPolishLocale.h"
#include "programs/ZapisHaslaOsoby.h"
#include "registers/firms/sWyborCeny.h"
#include "registers/lookups/tXML.h"
#include "registers/units/sZaklady.h"
#include "ui/dialogs/KvnCallRunner.h"
#include "ui/shell/KvnApplication.h"
#include "ui/shell/KvnLazyIconStyle.h"
#include "ui/shell/KvnProg.h"
#include "ui/shell/KvnWidgetInteraction.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

const QString kTestLogin = QStringLiteral("--test-logowania");

// Without a person at the screen, messages go to stderr and questions are answered "Nie".
class StderrInteraction : public KvnInteraction {
public:
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool AskQuestion(const QString& text) override {
        ShowMessage(text);
        return false;
    }
};

// Watches the main window's close; the window's own handler decides after the filter, so its
// outcome is read once the messages ran.
class KoniecZOknem : public QObject {
public:
    explicit KoniecZOknem(QWidget& okno) : QObject(&okno), m_okno(okno) { okno.installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_okno && event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [this] {
                if (!m_okno.isVisible())
                    QCoreApplication::quit();
            });
        return false;
    }

private:
    QWidget& m_okno;
};

// What the start owes but the user need not wait for: it runs once the first dialog is painted
// (the login), at the latest at the login or at the end of the run.
class PoPierwszymOknie : public QObject {
public:
    explicit PoPierwszymOknie(std::function<void()> work) : m_work(std::move(work)) {
        qApp->installEventFilter(this);
    }
    ~PoPierwszymOknie() override { Wykonaj(); }

    void Wykonaj() {
        if (!m_work)
            return;
        qApp->removeEventFilter(this);
        const std::function<void()> work = std::move(m_work);
        m_work = nullptr;
        work();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_work && !m_posted) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && qobject_cast<QDialog*>(widget->window())) {
                m_posted = true;
                QTimer::singleShot(0, this, [this] { Wykonaj(); });
            }
        }
        return false;
    }

private:
    std::function<void()> m_work;
    bool m_posted = false;
};

void PrepareTestLogin(TkvnProg& window) {
    window.Handlers().OnLoginDialog = [](TKvnLoginData&) { return true; };
    QObject::connect(&window, &TkvnProg::LoggedIn, &window,
                     [&window] { QTimer::singleShot(0, &window, [&window] { window.actKoniecExecute(); }); });
    // The login runs from the event loop right after the window is shown; a failed one ends here.
    QTimer::singleShot(0, &window, [&window] {
        QTimer::singleShot(0, &window, [&window] {
            if (!window.IsConnected())
                QCoreApplication::exit(2);
        });
    });
}

} // namespace

void KoniecZOknemGlownym(QWidget& AOkno) {
    new KoniecZOknem(AOkno);
}

int KvnProgramMain(int argc, char** argv,
                   const std::function<std::unique_ptr<TkvnProg>(const QStringList& arguments)>& makeWindow) {
    // The embedded web view shares its drawing contexts with the windows; Qt WebEngine needs that
    // said before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TKvnApplication app(argc, argv);
    // Before the first window, so that every window of the program draws with it.
    QApplication::setStyle(new TKvnLazyIconStyle);
    KvnPolishLocale::Install();
    QStringList arguments = app.arguments();
    const bool testLogin = arguments.removeAll(kTestLogin) > 0;
    if (testLogin)
        KvnInteraction::Install(std::make_unique<StderrInteraction>());
    else
        KvnInteraction::Install(std::make_unique<KvnWidgetInteraction>());
    // Outside calls of the windows run off the window thread, with a dialog that can stop them.
    KvnOutsideCall::Install(std::make_unique<KvnCallRunner>());
    // Every yearly financial data of the program evaluates with the ledger's expressions.
    RejestrujModulWyrazen();

    TKvnProgram program;
    KvnProgramLog programLog(program);
    TdmDataBase dataBase;
    TdmDataBase::SetGlobal(&dataBase);
    dataBase.BindProgram(program);
    TdmSystem system(dataBase);
    UstawHakiSlownikow();
    UstawOknoZmianDlaNFZ();
    UstawWyborCeny();
    UstawWyborZakladu();

    int result = 0;
    {
        std::unique_ptr<TkvnProg> window = makeWindow(arguments);
        // After the settings file, which may name the fiscal printers' ports.
        UstawPortyCOM(program);
        // The settings are read: the log's file is there from the first start on, and every
        // login and logout reaches it at once, so that a run that crashes leaves its session.
        // Waiting for the disk is left until the login dialog is on the screen.
        programLog.Write(false);
        PoPierwszymOknie poDialogu([&programLog] {
            programLog.Sync();
            // In the working folder the settings file names: what a crashed run left of
            // patients' files goes now, not when a window first needs the folder.
            try {
                KatalogPrzegladarki();
            } catch (const EKvnError&) {
                // Told again by the window that needs the folder.
            }
        });
        QObject::connect(
            window.get(), &TkvnProg::LoggedIn, window.get(), [&programLog, &program, &poDialogu] {
                poDialogu.Wykonaj();
                programLog.WriteLine(QStringLiteral("Zalogowanie użytkownika ") + program.UserId);
            });
        QObject::connect(window.get(), &TkvnProg::LoggedOut, window.get(), [&programLog, &program] {
            programLog.WriteLine(QStringLiteral("Wylogowanie użytkownika ") + program.UserId);
        });
        system.DataModuleCreate();
        TKvnProgHandlers& handlers = window->Handlers();
        handlers.OnZapiszHasloOsoby = &ZapiszHasloOsoby;
        handlers.OnLoadExtension = [](const QString& fileName) { ExtPackageInstall(fileName); };
        handlers.OnUnloadExtension = [] { ExtPackageUnInstall(); };
        // Used only by the programs whose window switches system messages on.
        handlers.OnStartMessages = [] { StartSygnalizacjiKomunikatow(); };
        handlers.OnStopMessages = [] { StopSygnalizacjiKomunikatow(); };
        handlers.OnUnreadMessages = [] { return SaNoweKomunikaty() ? 1 : 0; };
        TkvnProg& shell = *window;
        handlers.OnOdebraneKomunikaty = [&shell] { OtworzOdebraneKomunikaty(shell.MainForm()); };
        program.GdyZmianyPodmiotu = [&shell](TKvnProgram&) {
            if (shell.IsConnected())
                UstawSlownikiNieruchomosci();
        };
        if (testLogin)
            PrepareTestLogin(*window);
        KoniecZOknemGlownym(*window);
        // The workstation's screen is the program's: its windows dock into the main window.
        window->showMaximized();
        result = app.exec();
        program.GdyZmianyPodmiotu = nullptr;
    }
    KoniecSygnalizacjiKomunikatow();
    TdmDataBase::SetGlobal(nullptr);
    KvnOutsideCall::Install(nullptr);
    KvnInteraction::Install(nullptr);
    return result;
}
