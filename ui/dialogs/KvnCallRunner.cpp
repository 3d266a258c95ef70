#include "ui/dialogs/KvnCallRunner.h"

#include "platform/core/KvnError.h"
#include "platform/net/KvnTransferCancel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <memory>

namespace {

// What the person sees of a call that takes long. Closing it (Esc, the title bar) asks to stop the
// call like the button; it goes only when the call has ended.
class CallDialog : public QDialog {
public:
    CallDialog(QWidget* parent, const QString& description, std::atomic_bool& stop)
        : QDialog(parent), m_stop(stop) {
        setObjectName(QStringLiteral("dlgWywolanie"));
        setWindowTitle(QStringLiteral("Proszę czekać"));
        setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        m_label = new QLabel(description, this);
        m_label->setWordWrap(true);
        layout->addWidget(m_label);
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 0);
        layout->addWidget(bar);
        m_button = new QPushButton(QStringLiteral("Przerwij"), this);
        m_button->setObjectName(QStringLiteral("btnPrzerwij"));
        layout->addWidget(m_button, 0, Qt::AlignHCenter);
        connect(m_button, &QPushButton::clicked, this, [this] { reject(); });
    }

    void reject() override {
        m_stop = true;
        m_button->setEnabled(false);
        m_label->setText(QStringLiteral("Przerywanie połączenia..."));
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        reject();
    }

private:
    std::atomic_bool& m_stop;
    QLabel* m_label = nullptr;
    QPushButton* m_button = nullptr;
};

// The ordinary pointer while the dialog is up: the hourglass of the caller would hide that the
// button can be pressed.
class ArrowCursor {
public:
    ArrowCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor)); }
    ~ArrowCursor() { QGuiApplication::restoreOverrideCursor(); }
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

} // namespace

void KvnCallRunner::Execute(const QString& description, const std::function<void()>& work) {
    Run(QApplication::activeWindow(), description, work, m_delay);
}

void KvnCallRunner::Run(QWidget* parent, const QString& description, const std::function<void()>& work,
                        int delay) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() != application->thread()) {
        work();
        return;
    }
    std::atomic_bool stop{false};
    std::exception_ptr error;
    std::unique_ptr<QThread> worker(QThread::create([&stop, &error, &work] {
        const KvnTransferCancel::Scope scope(stop);
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    }));
    QEventLoop loop;
    bool done = false;
    QObject::connect(worker.get(), &QThread::finished, &loop, [&loop, &done] {
        done = true;
        loop.quit();
    });
    QTimer delayTimer;
    delayTimer.setSingleShot(true);
    QObject::connect(&delayTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    worker->start();
    delayTimer.start(delay);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        std::unique_ptr<CallDialog> dialog;
        std::unique_ptr<ArrowCursor> arrow;
        if (qobject_cast<QApplication*>(application) != nullptr) {
            dialog = std::make_unique<CallDialog>(parent, description, stop);
            arrow = std::make_unique<ArrowCursor>();
            dialog->show();
        }
        while (!done)
            loop.exec();
    }
    worker->wait();
    if (stop)
        throw EKvnError(KvnTransferCancel::Message());
    if (error)
        std::rethrow_exception(error);
}
