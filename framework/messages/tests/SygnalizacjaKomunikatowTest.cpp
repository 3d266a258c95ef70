#include "framework/messages/tSygnalizacjaKomunikatow.h"
#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"
#include "platform/os/KvnClock.h"
#include "testsupport/db/SessionTestBed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <stdexcept>

namespace {

const QDateTime kNow(QDate(2026, 1, 15), QTime(10, 0));
constexpr int kGenerousMs = 30000;

// Waits for the condition without assuming how long the thread takes. With serviceCalls the
// main thread runs the thread's handed-over calls meanwhile, as the program's event loop would.
bool WaitFor(const std::function<bool()>& condition, bool serviceCalls = true) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > kGenerousMs)
            return false;
        if (serviceCalls)
            QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    return true;
}

int Published() {
    const TKvnParamList* list = ParametryKomunikatow();
    return list ? list->ReadAsInteger("KOMUNIKATY", "ILOSC", -1) : -1;
}

class SygnalizacjaKomunikatowTest : public SysdbaSessionTest {
protected:
    void SetUp() override {
        SysdbaSessionTest::SetUp();
        program->ProgramId = "ODDZIAL";
        program->UserKey = 5;
        database->Exec("DELETE FROM Odebrane_komunikaty");
        database->Exec("DELETE FROM Komunikaty");
    }

    void TearDown() override {
        // Before the clock of the test goes: the thread reads it.
        KoniecSygnalizacjiKomunikatow();
        SysdbaSessionTest::TearDown();
    }

    // A message only this program's user sees, so that a count run off the main thread (without
    // its program object) would miss it.
    void Message(int key) {
        database->Exec("INSERT INTO Komunikaty (KLUCZ, UTWORZONY, ODBIORCA_PROGRAM, ODBIORCA_OSOBA) "
                       "VALUES (:k, :u, 'ODDZIAL', 5)",
                       {key, kNow});
    }

    KvnClockScope clock{kNow};
};

TEST_F(SygnalizacjaKomunikatowTest, TheCountIsPublishedAtOnceAndAgainEveryFiveSeconds) {
    EXPECT_FALSE(SaNoweKomunikaty());
    StartSygnalizacjiKomunikatow();
    thrSygnalizacjaKomunikatow* first = SygnalizacjaKomunikatow();
    ASSERT_NE(first, nullptr);
    StartSygnalizacjiKomunikatow();
    EXPECT_EQ(SygnalizacjaKomunikatow(), first);

    ASSERT_TRUE(WaitFor([] { return Published() == 0; }));
    EXPECT_FALSE(SaNoweKomunikaty());

    Message(1);
    Message(2);
    clock.Clock().Advance(thrSygnalizacjaKomunikatow::OdstepLiczeniaMs);
    ASSERT_TRUE(WaitFor([] { return Published() == 2; }));
    EXPECT_TRUE(SaNoweKomunikaty());
    EXPECT_TRUE(first->isRunning());

    StopSygnalizacjiKomunikatow();
    EXPECT_EQ(SygnalizacjaKomunikatow(), nullptr);
    // The last count stays readable after the stop.
    EXPECT_EQ(Published(), 2);
    EXPECT_TRUE(SaNoweKomunikaty());
    StopSygnalizacjiKomunikatow();
}

TEST_F(SygnalizacjaKomunikatowTest, AStopWhileACountWaitsForTheMainThreadFinishesThatCountFirst) {
    Message(1);
    Message(2);
    StartSygnalizacjiKomunikatow();
    thrSygnalizacjaKomunikatow* thread = SygnalizacjaKomunikatow();
    ASSERT_NE(thread, nullptr);
    // The main thread runs nothing here, so the first count stays queued.
    ASSERT_TRUE(WaitFor([thread] { return thread->CzekaNaSynchronizacje(); }, false));
    EXPECT_EQ(Published(), -1);

    StopSygnalizacjiKomunikatow();
    EXPECT_EQ(Published(), 2);
    EXPECT_EQ(SygnalizacjaKomunikatow(), nullptr);
}

TEST_F(SygnalizacjaKomunikatowTest, AFailingCountEndsTheCountingAndKeepsTheLastCount) {
    Message(1);
    Message(2);
    StartSygnalizacjiKomunikatow();
    thrSygnalizacjaKomunikatow* thread = SygnalizacjaKomunikatow();
    ASSERT_TRUE(WaitFor([] { return Published() == 2; }));
    EXPECT_FALSE(thread->Error());

    TdmDataBase::SetGlobal(nullptr);
    Message(3);
    clock.Clock().Advance(thrSygnalizacjaKomunikatow::OdstepLiczeniaMs);
    ASSERT_TRUE(WaitFor([thread] { return thread->isFinished(); }));
    EXPECT_TRUE(thread->Error());
    EXPECT_EQ(thread->LastError(), "Brak połączenia z bazą danych");
    EXPECT_EQ(Published(), 2);
    EXPECT_TRUE(SaNoweKomunikaty());
    // The ended thread stays until it is stopped.
    EXPECT_EQ(SygnalizacjaKomunikatow(), thread);

    // The next login starts counting again.
    TdmDataBase::SetGlobal(module.get());
    StopSygnalizacjiKomunikatow();
    StartSygnalizacjiKomunikatow();
    ASSERT_TRUE(WaitFor([] { return Published() == 3; }));
    EXPECT_FALSE(SygnalizacjaKomunikatow()->Error());
}

// A thread of the base class whose work is scripted by the test.
class ScriptedProcess : public thrProcesProgramu {
public:
    std::function<void(ScriptedProcess&)> work;
    QString handledError;
    bool afterProcess = false;
    QThread* syncThread = nullptr;

    bool RunOnOwner(const std::function<void()>& method) { return Synchronize(method); }

protected:
    void Process() override { work(*this); }
    void AfterProcess() override { afterProcess = true; }
    void ProcessError(const std::exception& E) override { handledError = QString::fromUtf8(E.what()); }
};

TEST(ProcesProgramu, ErrorsOfTheWorkAreKeptAndHandedToProcessError) {
    const struct {
        const char* name;
        std::function<void(ScriptedProcess&)> work;
        bool error;
        QString lastError;
    } cases[] = {
        {"plain error", [](ScriptedProcess&) { throw std::runtime_error("awaria"); }, true, "awaria"},
        {"program error", [](ScriptedProcess&) { throw EKvnError("Błąd programu"); }, true, "Błąd programu"},
        {"error on the owning thread",
         [](ScriptedProcess& p) { p.RunOnOwner([] { throw EKvnError("Błąd w wątku głównym"); }); }, true,
         "Błąd w wątku głównym"},
        {"no error",
         [](ScriptedProcess& p) { p.RunOnOwner([&p] { p.syncThread = QThread::currentThread(); }); }, false,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedProcess process;
        process.work = c.work;
        process.start();
        ASSERT_TRUE(WaitFor([&process] { return process.isFinished(); }));
        EXPECT_EQ(process.Error(), c.error);
        EXPECT_EQ(process.LastError(), c.lastError);
        EXPECT_EQ(process.handledError.isEmpty(), !c.error);
        EXPECT_TRUE(process.afterProcess);
        if (!c.error) {
            EXPECT_EQ(process.syncThread, QThread::currentThread());
        }
        process.Zakoncz();
    }
}

} // namespace
