#include "platform/firebird/FbClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <firebird/Interface.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The embedded engine keeps its lock files in FIREBIRD_LOCK, by default /tmp/firebird. That
// folder is made by whoever used the engine first (often root) with no access for others, and
// the engine then refuses every local database. A user who cannot write there gets a folder of
// his own; the database files stay safe because the engine locks each file it opens.
void SettleLockFolder() {
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const QByteArray standard = "/tmp/firebird";
    if (!QFileInfo::exists(QString::fromLocal8Bit(standard)) ||
        ::access(standard.constData(), W_OK | X_OK) == 0)
        return;
    const QString own = QDir::tempPath() + QStringLiteral("/firebird-%1").arg(::getuid());
    QDir().mkpath(own);
    ::chmod(QFile::encodeName(own).constData(), 0700);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
}

} // namespace

Firebird::IMaster* FbClient::Master() {
    static Firebird::IMaster* const master = [] {
        SettleLockFolder();
        return Firebird::fb_get_master_interface();
    }();
    return master;
}

Firebird::IUtil* FbClient::Util() {
    return Master()->getUtilInterface();
}

Firebird::IProvider* FbClient::Provider() {
    // Held for the whole process: the library tears its providers down itself at exit.
    static Firebird::IProvider* const provider = Master()->getDispatcher();
    return provider;
}
