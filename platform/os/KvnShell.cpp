#include "platform/os/KvnShell.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

KvnShell::Opener& Installed() {
    static KvnShell::Opener opener;
    return opener;
}

bool DesktopOpen(const QString& path, const QString& workingFolder) {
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
