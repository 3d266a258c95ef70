// A generic Qt plugin that the start benchmark loads into the program it times
// (QT_QPA_GENERIC_PLUGINS=kvnstartprobe): the first dialog painted prints its caption and ends the
// process at once, so that the time of the run is the time to the first dialog on the screen, for
// our program and for its baseline alike, with nothing added to either program.

#include <QDialog>
#include <QEvent>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <cstdio>
#include <unistd.h>

namespace {

class FirstDialogWatch : public QObject {
public:
    explicit FirstDialogWatch(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        const auto* dialog = qobject_cast<const QDialog*>(watched);
        if (!dialog || !dialog->isWindow())
            return false;
        std::printf("dialog: %s\n", dialog->windowTitle().toUtf8().constData());
        std::fflush(stdout);
        // What the program would do after the dialog is no part of the figure.
        _exit(0);
    }
};

class StartProbe : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "StartProbe.json")

public:
    QObject* create(const QString&, const QString&) override {
        auto* watch = new FirstDialogWatch(nullptr);
        QCoreApplication::instance()->installEventFilter(watch);
        return watch;
    }
};

} // namespace

#include "StartProbe.moc"
