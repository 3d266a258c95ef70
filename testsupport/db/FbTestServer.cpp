#include "testsupport/db/FbTestServer.h"

#include <QDir>
#include <QFile>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool Listens(const QString& host, quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    const bool ok = ::inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr) == 1 &&
                    ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

} // namespace

std::optional<FbTestServer> FbTestServer::Find(QString* reason) {
    const QString dir = qEnvironmentVariableIsSet("KVN_FB_TEST_DIR") ? qEnvironmentVariable("KVN_FB_TEST_DIR")
                                                                     : QStringLiteral("/tmp/kvn-fb-test");
    const auto fail = [reason](const QString& why) -> std::optional<FbTestServer> {
        if (reason)
            *reason = why + QStringLiteral(" (uruchom scripts/start-test-server.sh)");
        return std::nullopt;
    };
    QFile passwordFile(QDir(dir).filePath(QStringLiteral("sysdba.password")));
    if (!passwordFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Brak serwera Firebird testów: nie można odczytać %1")
                        .arg(passwordFile.fileName()));
    FbTestServer server;
    server.password = QString::fromUtf8(passwordFile.readAll()).trimmed();
    server.folder = QDir(dir).filePath(QStringLiteral("db"));
    if (!Listens(server.host, 3050))
        return fail(QStringLiteral("Serwer Firebird testów nie słucha na %1:3050").arg(server.host));
    return server;
}

bool FbTestServer::Required() {
    return qEnvironmentVariableIsSet("CI");
}
