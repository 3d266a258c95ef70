#include "framework/program/KvnOutsideCall.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"
#include "platform/net/KvnTransferCancel.h"
#include "testsupport/net/HttpsTestBed.h"
#include "ui/dialogs/KvnCallRunner.h"

#include <QApplication>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

QWidget* VisibleCallDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("dlgWywolanie") && widget->isVisible())
            return widget;
    return nullptr;
}

// Watches from the window thread's events for the call's dialog and does the step once it is up
// (and the condition holds).
class OnDialog {
public:
    explicit OnDialog(
        std::function<void(QWidget&)> step, std::function<bool()> ready = [] { return true; })
        : m_step(std::move(step)), m_ready(std::move(ready)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* dialog = VisibleCallDialog();
            if (dialog != nullptr && m_ready()) {
                m_timer.stop();
                m_step(*dialog);
            }
        });
        m_timer.start(5);
    }

private:
    QTimer m_timer;
    std::function<void(QWidget&)> m_step;
    std::function<bool()> m_ready;
};

// A server that holds its answer until the test lets it go (or the server stops).
class SlowServer {
public:
    SlowServer() {
        m_bed.Server().Get(QStringLiteral("/wolno"),
                           [this](const httplib::Request&, httplib::Response& response) {
                               for (int i = 0; i < 6000 && !m_release; ++i)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(10));
                               response.set_content(m_release ? "odpowiedź" : "za późno", "text/plain");
                           });
        m_bed.Start();
    }
    ~SlowServer() {
        m_release = true;
        m_bed.Server().Stop();
    }

    void Release() { m_release = true; }
    int Requests() { return m_bed.Server().RequestCount(); }

    // The call of the tests: a GET of the held answer.
    QByteArray Get() {
        HttpClient client;
        m_bed.Trust(client);
        if (!client.Get(m_bed.Url(QStringLiteral("/wolno"))))
            throw EKvnError(client.LastError());
        return client.Response().Body;
    }

private:
    HttpsTestBed m_bed;
    std::atomic_bool m_release{false};
};

TEST(KvnCallRunner, AHeldAnswerArrivesWhileTheWindowThreadKeepsRunning) {
    SlowServer server;
    // The answer is let go only after the window thread has handled more events with the
    // dialog up, so the call cannot end unless the window kept working while it waited.
    int ticks = 0;
    int ticksWithDialog = -1;
    QString button;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        if (ticksWithDialog >= 0 && ticks > ticksWithDialog + 5)
            server.Release();
    });
    ticker.start(1);
    const OnDialog seen([&](QWidget& dialog) {
        ticksWithDialog = ticks;
        if (auto* stop = dialog.findChild<QPushButton*>(QStringLiteral("btnPrzerwij")))
            button = stop->text();
    });

    QByteArray body;
    QThread* workThread = nullptr;
    KvnCallRunner::Run(
        nullptr, QStringLiteral("Pobieranie danych"),
        [&] {
            workThread = QThread::currentThread();
            body = server.Get();
        },
        0);

    EXPECT_EQ(QString::fromUtf8(body), QStringLiteral("odpowiedź"));
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_GT(ticks, ticksWithDialog + 5);
    EXPECT_EQ(button, QStringLiteral("Przerwij"));
    EXPECT_EQ(VisibleCallDialog(), nullptr);
}

TEST(KvnCallRunner, PrzerwijEndsTheCallWithItsMessageWhileTheServerStillHoldsIt) {
    SlowServer server;
    const OnDialog stop(
        [](QWidget& dialog) {
            if (auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnPrzerwij")))
                button->click();
        },
        [&server] { return server.Requests() > 0; });
    bool finished = false;
    try {
        KvnCallRunner::Run(
            nullptr, QStringLiteral("Pobieranie danych"),
            [&] {
                server.Get();
                finished = true;
            },
            0);
        ADD_FAILURE() << "a stopped call was reported as done";
    } catch (const EKvnError& error) {
        EXPECT_EQ(error.Message(), KvnTransferCancel::Message());
    }
    EXPECT_FALSE(finished);
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_EQ(VisibleCallDialog(), nullptr);
}

TEST(KvnCallRunner, ErrorsAndWindowStepsOfTheWorkComeBackToTheWindowThread) {
    KvnOutsideCall::Install(std::make_unique<KvnCallRunner>(60000));
    QThread* const main = QThread::currentThread();
    QThread* stepThread = nullptr;
    QThread* workThread = nullptr;
    bool dialogSeen = false;
    KvnOutsideCall::Run(QStringLiteral("Krótkie"), [&] {
        workThread = QThread::currentThread();
        KvnOutsideCall::OnWindowThread([&] {
            stepThread = QThread::currentThread();
            dialogSeen = VisibleCallDialog() != nullptr;
        });
    });
    EXPECT_NE(workThread, main);
    EXPECT_EQ(stepThread, main);
    // A call shorter than the delay shows nothing.
    EXPECT_FALSE(dialogSeen);

    struct Case {
        const char* name;
        std::function<void()> work;
        QString message;
    } const cases[] = {
        {"the work's own error", [] { throw EKvnError(QStringLiteral("Serwer odmówił")); }, "Serwer odmówił"},
        {"an error of a window step",
         [] { KvnOutsideCall::OnWindowThread([] { throw EKvnError(QStringLiteral("Błąd zapisu")); }); },
         "Błąd zapisu"},
    };
    for (const Case& c : cases) {
        try {
            KvnOutsideCall::Run(QStringLiteral("Z błędem"), c.work);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EKvnError& error) {
            EXPECT_EQ(error.Message(), c.message) << c.name;
        }
    }
    KvnOutsideCall::Install(nullptr);

    // The default runs the work in place.
    KvnOutsideCall::Run(QStringLiteral("Na miejscu"), [&] { workThread = QThread::currentThread(); });
    EXPECT_EQ(workThread, main);
}

} // namespace
