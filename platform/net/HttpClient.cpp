#include "platform/net/HttpClient.h"

#include "platform/net/KvnCurl.h"
#include "platform/net/KvnTransferCancel.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    const size_t length = size * count;
    auto* response = static_cast<HttpResponse*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(length)).trimmed();
    // A status line opens a new response (after "100 Continue"); earlier headers are not its own.
    if (line.startsWith("HTTP/")) {
        response->Headers.clear();
        return length;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon > 0) {
        response->Headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return length;
}

QString Describe(CURLcode code, const char* details) {
    const QString detail =
        QString::fromUtf8(details[0] != 0 ? details : KvnCurl::Api().easy_strerror(code)).trimmed();
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Przekroczono czas oczekiwania na odpowiedź serwera");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return QStringLiteral("Niepoprawny certyfikat serwera: %1").arg(detail);
    case CURLE_SSL_CERTPROBLEM:
        return QStringLiteral("Niepoprawny certyfikat klienta: %1").arg(detail);
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("Niepoprawny adres serwera: %1").arg(detail);
    default:
        return QStringLiteral("Błąd połączenia z serwerem: %1").arg(detail);
    }
}

// Called by curl while data flow and, when nothing arrives, about once a second.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return KvnTransferCancel::Requested() ? 1 : 0;
}

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { KvnCurl::Api().slist_free_all(list); }
};

} // namespace

// Where the answer's body goes, with the bound it may not pass.
struct HttpClient::Receiver {
    HttpResponse* response = nullptr;
    qint64 limit = 0;
    bool overLimit = false;
    QFile* file = nullptr;
    bool writeFailed = false;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        const size_t length = size * count;
        auto* receiver = static_cast<Receiver*>(user);
        if (receiver->file != nullptr) {
            if (receiver->file->write(data, qint64(length)) != qint64(length)) {
                receiver->writeFailed = true;
                return length == 0 ? 1 : 0;
            }
            return length;
        }
        QByteArray& body = receiver->response->Body;
        if (body.size() + qint64(length) > receiver->limit) {
            receiver->overLimit = true;
            // Anything but the length given makes curl end the transfer.
            return length == 0 ? 1 : 0;
        }
        body.append(data, static_cast<qsizetype>(length));
        return length;
    }
};

// One easy handle per client: it keeps the connection, TLS sessions and cookies between calls.
struct HttpClient::Curl {
    Curl() : api(KvnCurl::Open(error)), handle(api ? api->easy_init() : nullptr) {}
    ~Curl() {
        if (handle)
            api->easy_cleanup(handle);
    }
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;

    // Without the library the client still exists; every call fails with this reason.
    QString error;
    const KvnCurl* api;
    CURL* handle;
    char errors[CURL_ERROR_SIZE] = {};
};

QByteArray FindHeader(const HttpHeaders& headers, const QByteArray& name) {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

QByteArray HttpResponse::Header(const QByteArray& name) const {
    return FindHeader(Headers, name);
}

HttpClient::HttpClient() {
    m_curl = std::make_unique<Curl>();
    m_receiver = std::make_unique<Receiver>();
}

HttpClient::~HttpClient() = default;

void HttpClient::SetClientCertificate(const QString& certificateFile, const QString& keyFile,
                                      const QString& keyPassword) {
    m_certificateFile = certificateFile;
    m_keyFile = keyFile;
    m_keyPassword = keyPassword;
    m_certificatePem.clear();
    m_keyPem.clear();
}

void HttpClient::SetClientCertificatePem(const QByteArray& certificatePem, const QByteArray& keyPem,
                                         const QString& keyPassword) {
    m_certificateFile.clear();
    m_keyFile.clear();
    m_certificatePem = certificatePem;
    m_keyPem = keyPem;
    m_keyPassword = keyPassword;
}

bool HttpClient::Get(const QString& url, const HttpHeaders& headers) {
    return Perform("GET", url, nullptr, headers);
}

bool HttpClient::Post(const QString& url, const QByteArray& body, const HttpHeaders& headers) {
    return Perform("POST", url, &body, headers);
}

bool HttpClient::Put(const QString& url, const QByteArray& body, const HttpHeaders& headers) {
    return Perform("PUT", url, &body, headers);
}

bool HttpClient::Delete(const QString& url, const HttpHeaders& headers) {
    return Perform("DELETE", url, nullptr, headers);
}

bool HttpClient::GetToFile(const QString& url, const QString& fileName, const HttpHeaders& headers) {
    return Perform("GET", url, nullptr, headers, fileName);
}

bool HttpClient::CheckFiles() {
    const auto readable = [](const QString& path) { return QFileInfo(path).isReadable(); };
    if (!m_caFile.isEmpty() && !readable(m_caFile)) {
        m_lastError = QStringLiteral("Nie można odczytać pliku certyfikatów CA: %1").arg(m_caFile);
        return false;
    }
    if (!m_caPath.isEmpty() && !QFileInfo(m_caPath).isDir()) {
        m_lastError = QStringLiteral("Nie można odczytać katalogu certyfikatów CA: %1").arg(m_caPath);
        return false;
    }
    for (const QString& path : {m_certificateFile, m_keyFile}) {
        if (!path.isEmpty() && !readable(path)) {
            m_lastError = QStringLiteral("Nie można odczytać pliku certyfikatu klienta: %1").arg(path);
            return false;
        }
    }
    return true;
}

void HttpClient::ApplyOptions(const QByteArray& url) {
    CURL* curl = m_curl->handle;
    KvnCurl::Api().easy_reset(curl);
    m_curl->errors[0] = 0;
    KvnCurl::Api().easy_setopt(curl, CURLOPT_ERRORBUFFER, m_curl->errors);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_URL, url.constData());
    KvnCurl::Api().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    KvnCurl::Api().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(m_timeout));
    KvnCurl::Api().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeout));
    KvnCurl::Api().easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.isEmpty()) {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(m_caFile).constData());
    }
    if (!m_caPath.isEmpty()) {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_CAPATH, QFile::encodeName(m_caPath).constData());
    }
    if (!m_certificateFile.isEmpty()) {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLCERT, QFile::encodeName(m_certificateFile).constData());
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLKEY, QFile::encodeName(m_keyFile).constData());
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
        if (!m_keyPassword.isEmpty()) {
            KvnCurl::Api().easy_setopt(curl, CURLOPT_KEYPASSWD, m_keyPassword.toUtf8().constData());
        }
    }
    if (!m_certificatePem.isEmpty()) {
        // curl copies the blobs, so the texts need not outlive the call.
        curl_blob certificate{const_cast<char*>(m_certificatePem.constData()),
                              static_cast<size_t>(m_certificatePem.size()), CURL_BLOB_COPY};
        curl_blob key{const_cast<char*>(m_keyPem.constData()), static_cast<size_t>(m_keyPem.size()),
                      CURL_BLOB_COPY};
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &certificate);
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLCERTTYPE, "PEM");
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &key);
        KvnCurl::Api().easy_setopt(curl, CURLOPT_SSLKEYTYPE, "PEM");
        if (!m_keyPassword.isEmpty()) {
            KvnCurl::Api().easy_setopt(curl, CURLOPT_KEYPASSWD, m_keyPassword.toUtf8().constData());
        }
    }
    // An empty cookie file turns on the in-memory cookie store; cookies survive the reset above.
    KvnCurl::Api().easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    m_receiver->response = &m_response;
    m_receiver->limit = m_maxResponseSize;
    m_receiver->overLimit = false;
    // A declared length above the bound is refused before any of the body arrives.
    KvnCurl::Api().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_maxResponseSize));
    KvnCurl::Api().easy_setopt(curl, CURLOPT_WRITEFUNCTION, Receiver::OnBody);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_WRITEDATA, m_receiver.get());
    KvnCurl::Api().easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_HEADERDATA, &m_response);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
}

bool HttpClient::Perform(const QByteArray& method, const QString& url, const QByteArray* body,
                         const HttpHeaders& headers, const QString& fileName) {
    m_response = HttpResponse();
    m_lastError.clear();
    if (!m_curl->handle) {
        m_lastError = m_curl->error.isEmpty() ? QStringLiteral("Nie można przygotować połączenia z serwerem")
                                              : m_curl->error;
        return false;
    }
    if (!CheckFiles()) {
        return false;
    }
    if (KvnTransferCancel::Requested()) {
        m_lastError = KvnTransferCancel::Message();
        return false;
    }
    std::unique_ptr<QFile> file;
    if (!fileName.isEmpty()) {
        file = std::make_unique<QFile>(fileName);
        // An answer may carry patients' data: a new file is the user's alone whatever the umask.
        if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            m_lastError = QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, file->errorString());
            return false;
        }
    }
    ApplyOptions(url.toUtf8());
    CURL* curl = m_curl->handle;
    m_receiver->file = file.get();
    m_receiver->writeFailed = false;
    if (file) {
        // The bound protects memory; a file download has its own limit, the disk.
        KvnCurl::Api().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
        m_receiver->limit = std::numeric_limits<qint64>::max();
    }

    std::unique_ptr<curl_slist, HeaderListDeleter> headerList;
    const auto addHeader = [&headerList](const QByteArray& line) {
        // curl_slist_append gives back the head of the list, or null leaving the list as it was.
        if (curl_slist* head = KvnCurl::Api().slist_append(headerList.get(), line.constData())) {
            static_cast<void>(headerList.release());
            headerList.reset(head);
        }
    };
    for (const auto& [name, value] : headers) {
        addHeader(name + ": " + value);
    }
    if (body != nullptr) {
        // Without this curl waits for "100 Continue" before sending larger bodies.
        addHeader("Expect:");
        KvnCurl::Api().easy_setopt(curl, CURLOPT_POST, 1L);
        KvnCurl::Api().easy_setopt(curl, CURLOPT_POSTFIELDS, body->constData());
        KvnCurl::Api().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    } else {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    // PUT and DELETE keep the body handling above and change only the request line.
    if (method != "GET" && method != "POST") {
        KvnCurl::Api().easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    KvnCurl::Api().easy_setopt(curl, CURLOPT_HTTPHEADER, headerList.get());

    const CURLcode result = KvnCurl::Api().easy_perform(curl);
    KvnCurl::Api().easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    m_receiver->file = nullptr;
    const QString fileError = file ? file->errorString() : QString();
    if (file) {
        file->close();
        if (result != CURLE_OK)
            file->remove();
    }
    if (result != CURLE_OK) {
        const bool tooLarge = m_receiver->overLimit || result == CURLE_FILESIZE_EXCEEDED;
        if (m_receiver->writeFailed)
            m_lastError = QStringLiteral("Nie można zapisać pliku %1: %2").arg(fileName, fileError);
        else if (result == CURLE_ABORTED_BY_CALLBACK)
            m_lastError = KvnTransferCancel::Message();
        else if (tooLarge)
            m_lastError = QStringLiteral("Odpowiedź serwera przekracza dopuszczalny rozmiar %1 bajtów")
                              .arg(m_maxResponseSize);
        else
            m_lastError = Describe(result, m_curl->errors);
        m_response = HttpResponse();
        return false;
    }
    KvnCurl::Api().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &m_response.StatusCode);
    return true;
}
