#include "platform/os/KvnShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

KvnShell::Opener& Installed() {
    static KvnShell::Opener opener;
    return opener;
}

// xdg-open starts whether or not a program takes the file's kind, and the file then opens
// nowhere: the desktop's default program for the kind is asked first. A desktop that cannot be
// asked is left to open the file its own way.
bool HasDesktopProgram(const QString& path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without xdg-open Qt finds no launcher at all: it would only print its warning.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QMimeDatabase().mimeTypeForFile(path).name()});
    if (!query.waitForStarted())
        return true;
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return true;
    }
    return query.exitStatus() != QProcess::NormalExit || !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

bool DesktopOpen(const QString& path, const QString& workingFolder) {
    if (!HasDesktopProgram(path))
        return false;
    // The desktop starts its program from the current folder: it is lent for the call only.
    const QString current = QDir::currentPath();
    const bool moved = !workingFolder.isEmpty() && QDir::setCurrent(workingFolder);
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (moved)
        QDir::setCurrent(current);
    return opened;
}

} // namespace

bool KvnShell::Open(const QString& path, const QString& workingFolder) {
    if (Installed())
        return Installed()(path, workingFolder);
    return DesktopOpen(path, workingFolder);
}

void KvnShell::Install(Opener opener) {
    Installed() = std::move(opener);
}
