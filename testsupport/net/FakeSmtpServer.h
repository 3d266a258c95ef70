#pragma once

#include "testsupport/net/TestCertificateAuthority.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>

// What the fake SMTP server received in one session.
struct FakeSmtpMessage {
    QString MailFrom;
    QStringList RcptTo;
    QByteArray Data;
    // Every command line as it came, with AUTH payloads decoded into AuthUser and AuthPassword.
    QStringList Commands;
    bool Tls = false;
    // AUTH came only after the connection was encrypted.
    bool AuthAfterTls = false;
    QString AuthUser;
    QString AuthPassword;
    QString Greeting;
};

// An SMTP server on 127.0.0.1 (a free port) for tests of the e-mail client. It offers STARTTLS
// with the given certificate (or no TLS at all), accepts AUTH PLAIN and LOGIN with any password,
// and keeps every session's envelope, commands and data. One client at a time.
class FakeSmtpServer {
public:
    // Without a certificate the server offers no STARTTLS.
    explicit FakeSmtpServer(const TestCertificate* certificate);
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    int Port() const { return m_port; }
    QList<FakeSmtpMessage> Sessions() const;

private:
    void Run();
    void Serve(int socket);

    const TestCertificate* m_certificate;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QList<FakeSmtpMessage> m_sessions;
};
