#include "testsupport/net/FakeHttpsServer.h"

#include <chrono>
#include <csignal>
#include <openssl/x509.h>
#include <stdexcept>

namespace {

X509_STORE* StoreOf(const TestCertificateAuthority* authority) {
    if (authority == nullptr) {
        return nullptr;
    }
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, authority->Root().Certificate.get());
    return store;
}

} // namespace

QByteArray FakeHttpRequest::Header(const QByteArray& name) const {
    for (const auto& [key, value] : Headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

FakeHttpsServer::FakeHttpsServer(const TestCertificate& serverCertificate,
                                 const TestCertificateAuthority* clientCa)
    : m_server(std::make_unique<httplib::SSLServer>(serverCertificate.Certificate.get(),
                                                    serverCertificate.Key.get(), StoreOf(clientCa))) {
    if (!m_server->is_valid()) {
        throw std::runtime_error("fake server: TLS set-up failed");
    }
    // A client resuming its TLS session on a new connection (the server closes a kept-alive one
    // after a few requests) is refused with an internal error unless the context has an id.
    if (clientCa != nullptr) {
        static const unsigned char id[] = "kvn-fake-https";
        SSL_CTX_set_session_id_context(m_server->ssl_context(), id, sizeof id - 1);
    }
    // Headers and body go out in separate writes; without this each answer waits for a delayed ACK.
    m_server->set_tcp_nodelay(true);
    m_server->set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++m_requestCount;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

FakeHttpsServer::~FakeHttpsServer() {
    Stop();
}

FakeHttpsServer::Handler FakeHttpsServer::Recording(Handler handler) {
    return
        [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            FakeHttpRequest kept;
            kept.Method = QString::fromStdString(request.method);
            kept.Path = QString::fromStdString(request.path);
            kept.Target = QString::fromStdString(request.target);
            for (const auto& [name, value] : request.headers) {
                kept.Headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
            }
            kept.Body = QByteArray::fromStdString(request.body);
            {
                const std::lock_guard lock(m_mutex);
                m_requests.push_back(std::move(kept));
            }
            handler(request, response);
        };
}

void FakeHttpsServer::Post(const QString& path, Handler handler) {
    m_server->Post(path.toStdString(), Recording(std::move(handler)));
}

void FakeHttpsServer::Get(const QString& path, Handler handler) {
    m_server->Get(path.toStdString(), Recording(std::move(handler)));
}

void FakeHttpsServer::Put(const QString& path, Handler handler) {
    m_server->Put(path.toStdString(), Recording(std::move(handler)));
}

void FakeHttpsServer::Delete(const QString& path, Handler handler) {
    m_server->Delete(path.toStdString(), Recording(std::move(handler)));
}

void FakeHttpsServer::Start() {
    // A client that gives up early leaves the server writing to a closed TLS socket; that must
    // be an error for the handler's thread, not a signal ending the whole test run.
    std::signal(SIGPIPE, SIG_IGN);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("fake server: cannot bind to 127.0.0.1");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() before the accept loop runs would be lost, so Start returns only once it runs.
    for (int waited = 0; !m_server->is_running(); ++waited) {
        if (waited == 5000) {
            throw std::runtime_error("fake server: the accept loop did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void FakeHttpsServer::Stop() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    if (m_thread.joinable()) {
        m_server->stop();
        m_thread.join();
    }
}

QString FakeHttpsServer::Url(const QString& path) const {
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

std::vector<FakeHttpRequest> FakeHttpsServer::Requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

FakeHttpRequest FakeHttpsServer::LastRequest() const {
    const std::lock_guard lock(m_mutex);
    return m_requests.empty() ? FakeHttpRequest() : m_requests.back();
}

void FakeHttpsServer::WaitUntilStopped(int maxMilliseconds) {
    std::unique_lock lock(m_mutex);
    m_stopped.wait_for(lock, std::chrono::milliseconds(maxMilliseconds), [this] { return m_stopping; });
}
