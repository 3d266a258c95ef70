#pragma once

#include "testsupport/net/TestCertificateAuthority.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// What a fake server received, kept for the test to read.
struct FakeHttpRequest {
    QString Method;
    QString Path;
    // The request line's target as sent: the path with its query, escapes kept.
    QString Target;
    QList<QPair<QByteArray, QByteArray>> Headers;
    QByteArray Body;

    // The first header of that name (names compared without regard to case); empty when absent.
    QByteArray Header(const QByteArray& name) const;
};

// An HTTPS server on 127.0.0.1 (a free port chosen by the system) for tests of clients of outside
// services. Handlers are cpp-httplib handlers, registered before Start. The server counts every
// request that got past the TLS handshake, and keeps every request that reached a handler.
class FakeHttpsServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // With clientCa the server demands a client certificate issued by that authority.
    explicit FakeHttpsServer(const TestCertificate& serverCertificate,
                             const TestCertificateAuthority* clientCa = nullptr);
    ~FakeHttpsServer();
    FakeHttpsServer(const FakeHttpsServer&) = delete;
    FakeHttpsServer& operator=(const FakeHttpsServer&) = delete;

    void Post(const QString& path, Handler handler);
    void Get(const QString& path, Handler handler);
    void Put(const QString& path, Handler handler);
    void Delete(const QString& path, Handler handler);

    void Start();
    void Stop();

    int Port() const { return m_port; }
    // "https://127.0.0.1:<port><path>".
    QString Url(const QString& path = QStringLiteral("/")) const;

    int RequestCount() const { return m_requestCount.load(); }
    std::vector<FakeHttpRequest> Requests() const;
    FakeHttpRequest LastRequest() const;

    // For slow handlers: returns when the server stops or after the given time, whichever comes
    // first, so a test never waits on a handler longer than it has to.
    void WaitUntilStopped(int maxMilliseconds);

    httplib::Server& Server() { return *m_server; }

private:
    Handler Recording(Handler handler);

    std::unique_ptr<httplib::SSLServer> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<int> m_requestCount{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::vector<FakeHttpRequest> m_requests;
};
