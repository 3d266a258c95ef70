#include "framework/program/KvnInteraction.h"
#include "framework/program/KvnProgram.h"
#include "hospital/ward/fOddzial.h"
#include "platform/os/KvnClock.h"
#include "programs/frmDoravizi.h"
#include "programs/frmRiririvozedu.h"
#include "programs/frmWrotnia.h"
#include "programs/prgOddzial.h"
#include "registers/patients/fPacjenci.h"
#include "testsupport/ScreenFit.h"
#include "testsupport/db/SessionTestBed.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int kOddzial = 701;

class MainWindowsFitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        database = std::make_unique<SessionDatabase>(Backend::Embedded);
        user = database->AddUser({QStringLiteral("ODDZIAL"), QStringLiteral("WROTNIA"),
                                  QStringLiteral("RIRIRIVOZEDU"), QStringLiteral("DORAVIZI")});
        database->Exec(QStringLiteral("INSERT INTO Zaklady (KLUCZ, NAZWA, GRUPA, MODULOBSLUGI, AKTYWNY, "
                                      "TYPODDZIALU) VALUES (:k, 'Wewnętrzny', 'O', 'T', 'T', 'W')"),
                       {kOddzial});
        for (const char* prawo : {"WIZYTY", "ZLECLEK"})
            database->Exec(QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, "
                                          "DOTYCZY, PRAWO, WARTOSC) VALUES (:o, 'O', 'F', 'ODDZIALY', :z, "
                                          ":p, 'NEW')"),
                           {user.key, kOddzial, QString::fromLatin1(prawo)});
        database->Exec(
            QStringLiteral("INSERT INTO Prawa_uzytkownikow (OSOBA, KTO, RODZAJ, ZAKLADKA, DOTYCZY, "
                           "PRAWO, WARTOSC) VALUES (:o, 'O', 'F', 'MEDYCYNA', 0, 'PACJENCI', "
                           "'EDIT')"),
            {user.key});
    }
    static void TearDownTestSuite() { database.reset(); }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        program = std::make_unique<TKvnProgram>();
        module = std::make_unique<TdmDataBase>();
        TdmDataBase::SetGlobal(module.get());
        module->BindProgram(*program);
    }

    void TearDown() override {
        if (window && window->IsConnected())
            window->actLogoutExecute();
        window.reset();
        TdmDataBase::SetGlobal(nullptr);
        module.reset();
        program.reset();
    }

    QStringList Argumenty() {
        const QString path = folder.filePath(QStringLiteral("system.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[BAZA]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=%2\n")
                       .arg(database->Address(), user.name)
                       .toUtf8());
        return {QStringLiteral("prog"), path};
    }

    void Zaloguj() {
        window->Handlers().OnLoginDialog = [](TKvnLoginData& data) {
            data.User = user.name;
            data.Password = user.password;
            return true;
        };
        // The window logs in on its first showing, as it does for a person.
        window->show();
        QApplication::processEvents();
        ASSERT_TRUE(window->IsConnected());
    }

    static inline std::unique_ptr<SessionDatabase> database;
    static inline TestUser user;
    QTemporaryDir folder;
    KvnClockScope zegar{QDateTime(QDate(2026, 3, 20), QTime(12, 0))};
    KvnInteractionScope interakcja;
    std::unique_ptr<TKvnProgram> program;
    std::unique_ptr<TdmDataBase> module;
    std::unique_ptr<TkvnProg> window;
};

// Whether the window's minimum size and minimum size hint are within the screen.
testing::AssertionResult MinimumFits(const QWidget& okno, const QSize& ekran) {
    for (const QSize& rozmiar : {okno.minimumSize(), okno.minimumSizeHint()})
        if (rozmiar.boundedTo(ekran) != rozmiar)
            return testing::AssertionFailure()
                   << okno.metaObject()->className() << " " << rozmiar.width() << "x" << rozmiar.height();
    return testing::AssertionSuccess();
}

// Each program's main window, logged in with the ward chosen and its main form open (the stay
// record docked in the ward program, the patient window floating in the admission room), fits
// the workstation screen: a main window of the screen's size keeps that size, the docked form
// scrolling inside it, and a floating form scrolls inside itself.
TEST_F(MainWindowsFitTest, EveryMainWindowFitsTheWorkstationScreen) {
    const struct {
        const char* nazwa;
        std::function<std::unique_ptr<TkvnProg>(const QStringList&)> utworz;
        // Opens the program's main form and gives it; nullptr where the program opens none.
        std::function<QWidget*(TkvnProg&)> otworz;
    } programy[] = {
        {"Roduroz", [](const QStringList& a) { return std::make_unique<TprgOddzial>(a); },
         [](TkvnProg& p) -> QWidget* { return static_cast<TprgOddzial&>(p).FOddzial.data(); }},
        {"Wrotnia", [](const QStringList& a) { return std::make_unique<TfrmWrotnia>(a); },
         [](TkvnProg& p) -> QWidget* {
             auto& wrotnia = static_cast<TfrmWrotnia&>(p);
             wrotnia.actPacjenciExecute();
             return wrotnia.frmPacjenci.data();
         }},
        {"Riririvozedu", [](const QStringList& a) { return std::make_unique<TfrmRiririvozedu>(a); },
         [](TkvnProg&) -> QWidget* { return nullptr; }},
        {"Doravizi", [](const QStringList& a) { return std::make_unique<TfrmDoravizi>(a); },
         [](TkvnProg&) -> QWidget* { return nullptr; }},
    };
    for (const auto& p : programy) {
        SCOPED_TRACE(p.nazwa);
        window = p.utworz(Argumenty());
        Zaloguj();
        window->resize(kWorkstationScreen);
        QWidget* okno = p.otworz(*window);
        if (okno && !okno->isWindow()) {
            EXPECT_GE(window->GetFormPage(okno), 0) << "docked";
            window->PageDockSite()->setCurrentWidget(okno);
        }
        QApplication::processEvents();
        EXPECT_TRUE(MinimumFits(*window, kWorkstationScreen));
        EXPECT_EQ(window->size(), kWorkstationScreen);
        if (okno && okno->isWindow()) {
            // The test screen is not the workstation's: the floating form opens within its own.
            EXPECT_TRUE(okno->isVisible());
            EXPECT_TRUE(MinimumFits(*okno, kWorkstationScreen));
            EXPECT_TRUE(okno->screen()->availableGeometry().contains(okno->frameGeometry()))
                << okno->frameGeometry().height();
        }
        window->actLogoutExecute();
        window.reset();
    }
}

} // namespace
