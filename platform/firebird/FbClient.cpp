#include "platform/firebird/FbClient.h"

#include "platform/core/KvnError.h"
#include "platform/os/KvnPartLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <firebird/Interface.h>
#include <ibase.h>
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

struct Library {
    decltype(&Firebird::fb_get_master_interface) master = nullptr;
    decltype(&fb_sqlstate) sqlstate = nullptr;
    decltype(&isc_sqlcode) sqlcode = nullptr;
    QString error;
};

Library Load() {
    Library loaded;
    const QString what = QStringLiteral("bazy danych");
    QLibrary* library = KvnPartLibrary::OpenSystem(QStringLiteral("libfbclient.so.2"), what, loaded.error);
    if (!library)
        return loaded;
    loaded.master = reinterpret_cast<decltype(loaded.master)>(library->resolve("fb_get_master_interface"));
    loaded.sqlstate = reinterpret_cast<decltype(loaded.sqlstate)>(library->resolve("fb_sqlstate"));
    loaded.sqlcode = reinterpret_cast<decltype(loaded.sqlcode)>(library->resolve("isc_sqlcode"));
    if (!loaded.master || !loaded.sqlstate || !loaded.sqlcode)
        loaded.error =
            KvnPartLibrary::Message(what, QStringLiteral("biblioteka libfbclient.so.2 jest niepełna"));
    return loaded;
}

const Library& Client() {
    static const Library library = [] {
        SettleLockFolder();
        return Load();
    }();
    if (!library.error.isEmpty())
        throw EKvnError(library.error);
    return library;
}

} // namespace

Firebird::IMaster* FbClient::Master() {
    static Firebird::IMaster* const master = Client().master();
    return master;
}

void FbClient::SqlState(char* state, const intptr_t* vector) {
    Client().sqlstate(state, reinterpret_cast<const ISC_STATUS*>(vector));
}

int FbClient::SqlCode(const intptr_t* vector) {
    return static_cast<int>(Client().sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
}

Firebird::IUtil* FbClient::Util() {
    return Master()->getUtilInterface();
}

Firebird::IProvider* FbClient::Provider() {
    // Held for the whole process: the library tears its providers down itself at exit.
    static Firebird::IProvider* const provider = Master()->getDispatcher();
    return provider;
}
