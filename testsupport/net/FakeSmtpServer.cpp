#include "testsupport/net/FakeSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One connection, plain or encrypted after STARTTLS.
struct Link {
    int socket = -1;
    SSL* ssl = nullptr;
    QByteArray buffer;

    bool Write(const QByteArray& data) {
        if (ssl != nullptr)
            return SSL_write(ssl, data.constData(), int(data.size())) > 0;
        return ::send(socket, data.constData(), size_t(data.size()), MSG_NOSIGNAL) == data.size();
    }

    bool ReadLine(QByteArray& line) {
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n");
            if (end >= 0) {
                line = buffer.left(end);
                buffer.remove(0, end + 2);
                return true;
            }
            char chunk[4096];
            int n = 0;
            if (ssl != nullptr) {
                n = SSL_read(ssl, chunk, sizeof chunk);
            } else {
                pollfd p{socket, POLLIN, 0};
                if (::poll(&p, 1, 10000) <= 0)
                    return false;
                n = int(::recv(socket, chunk, sizeof chunk, 0));
            }
            if (n <= 0)
                return false;
            buffer.append(chunk, n);
        }
    }
};

} // namespace

FakeSmtpServer::FakeSmtpServer(const TestCertificate* certificate) : m_certificate(certificate) {
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listen, 4);
    socklen_t length = sizeof address;
    ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Run(); });
}

FakeSmtpServer::~FakeSmtpServer() {
    m_stop = true;
    ::shutdown(m_listen, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listen);
}

QList<FakeSmtpMessage> FakeSmtpServer::Sessions() const {
    std::lock_guard lock(m_mutex);
    return m_sessions;
}

void FakeSmtpServer::Run() {
    while (!m_stop) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        Serve(client);
        ::close(client);
    }
}

void FakeSmtpServer::Serve(int socket) {
    FakeSmtpMessage session;
    Link link{socket, nullptr, {}};
    SSL_CTX* context = nullptr;
    bool recorded = false;
    const auto record = [&] {
        if (recorded)
            return;
        recorded = true;
        std::lock_guard lock(m_mutex);
        m_sessions.append(session);
    };
    const auto finish = [&] {
        if (link.ssl != nullptr) {
            SSL_shutdown(link.ssl);
            SSL_free(link.ssl);
        }
        if (context != nullptr)
            SSL_CTX_free(context);
        record();
    };
    link.Write("220 fake.smtp.test ESMTP\r\n");
    QByteArray line;
    enum { Commands, AuthLoginUser, AuthLoginPassword } step = Commands;
    while (link.ReadLine(line)) {
        const QString text = QString::fromUtf8(line);
        const QString upper = text.toUpper();
        if (step == AuthLoginUser) {
            session.AuthUser = QString::fromUtf8(QByteArray::fromBase64(line));
            link.Write("334 UGFzc3dvcmQ6\r\n");
            step = AuthLoginPassword;
            continue;
        }
        if (step == AuthLoginPassword) {
            session.AuthPassword = QString::fromUtf8(QByteArray::fromBase64(line));
            link.Write("235 2.7.0 Authentication successful\r\n");
            step = Commands;
            continue;
        }
        session.Commands << text;
        if (upper.startsWith(QStringLiteral("EHLO")) || upper.startsWith(QStringLiteral("HELO"))) {
            session.Greeting = text.mid(5).trimmed();
            QByteArray answer = "250-fake.smtp.test\r\n";
            if (m_certificate != nullptr && link.ssl == nullptr)
                answer += "250-STARTTLS\r\n";
            answer += "250 AUTH PLAIN LOGIN\r\n";
            link.Write(answer);
        } else if (upper.startsWith(QStringLiteral("STARTTLS")) && m_certificate != nullptr) {
            link.Write("220 2.0.0 Ready to start TLS\r\n");
            context = SSL_CTX_new(TLS_server_method());
            SSL_CTX_use_certificate(context, m_certificate->Certificate.get());
            SSL_CTX_use_PrivateKey(context, m_certificate->Key.get());
            link.ssl = SSL_new(context);
            SSL_set_fd(link.ssl, socket);
            if (SSL_accept(link.ssl) <= 0)
                break;
            link.buffer.clear();
            session.Tls = true;
        } else if (upper.startsWith(QStringLiteral("AUTH PLAIN"))) {
            session.AuthAfterTls = session.Tls;
            QByteArray payload = line.mid(10).trimmed();
            if (payload.isEmpty()) {
                link.Write("334 \r\n");
                if (!link.ReadLine(payload))
                    break;
            }
            const QList<QByteArray> parts = QByteArray::fromBase64(payload).split('\0');
            session.AuthUser = QString::fromUtf8(parts.value(1));
            session.AuthPassword = QString::fromUtf8(parts.value(2));
            link.Write("235 2.7.0 Authentication successful\r\n");
        } else if (upper.startsWith(QStringLiteral("AUTH LOGIN"))) {
            session.AuthAfterTls = session.Tls;
            link.Write("334 VXNlcm5hbWU6\r\n");
            step = AuthLoginUser;
        } else if (upper.startsWith(QStringLiteral("MAIL FROM:"))) {
            session.MailFrom = text.mid(10).trimmed().remove(QLatin1Char('<')).remove(QLatin1Char('>'));
            session.MailFrom = session.MailFrom.section(QLatin1Char(' '), 0, 0);
            link.Write("250 2.1.0 Ok\r\n");
        } else if (upper.startsWith(QStringLiteral("RCPT TO:"))) {
            session.RcptTo << text.mid(8).trimmed().remove(QLatin1Char('<')).remove(QLatin1Char('>'));
            link.Write("250 2.1.5 Ok\r\n");
        } else if (upper == u"DATA") {
            link.Write("354 End data with <CR><LF>.<CR><LF>\r\n");
            QByteArray data;
            QByteArray dataLine;
            while (link.ReadLine(dataLine) && dataLine != ".") {
                if (dataLine.startsWith(".."))
                    dataLine.remove(0, 1);
                data += dataLine + "\r\n";
            }
            session.Data = data;
            link.Write("250 2.0.0 Ok: queued\r\n");
        } else if (upper == u"QUIT") {
            // Kept before the answer: a client that has read it finds its session here.
            record();
            link.Write("221 2.0.0 Bye\r\n");
            break;
        } else if (upper == u"RSET" || upper == u"NOOP") {
            link.Write("250 2.0.0 Ok\r\n");
        } else {
            link.Write("502 5.5.2 Command not recognized\r\n");
        }
    }
    finish();
}
