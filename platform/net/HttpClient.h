#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// The first header of that name (compared without regard to case); empty when absent.
QByteArray FindHeader(const HttpHeaders& headers, const QByteArray& name);

struct HttpResponse {
    long StatusCode = 0;
    HttpHeaders Headers;
    QByteArray Body;

    // The first header of that name (compared without regard to case); empty when absent.
    QByteArray Header(const QByteArray& name) const;
};

// HTTP(S) over libcurl. The server's certificate and host name are always verified: against the
// system's authorities, or against the CA file or folder set here for private and test
// authorities; there is no way to switch verification off. Cookies live as long as the client.
// Calls return false on a failed exchange and leave the Polish reason in LastError; any answer
// of the server, whatever its status code, is a completed exchange.
class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Time allowed for the whole exchange and for making the connection (milliseconds; 0: no limit).
    void SetTimeout(int milliseconds) { m_timeout = milliseconds; }
    void SetConnectTimeout(int milliseconds) { m_connectTimeout = milliseconds; }
    int Timeout() const { return m_timeout; }
    int ConnectTimeout() const { return m_connectTimeout; }
    // The largest answer body taken (bytes); a longer one fails the call as it arrives, so an
    // outside server cannot fill the workstation's memory.
    static constexpr qint64 DefaultMaxResponseSize = 64LL * 1024 * 1024;
    void SetMaxResponseSize(qint64 bytes) { m_maxResponseSize = bytes; }
    qint64 MaxResponseSize() const { return m_maxResponseSize; }

    // PEM file of trusted authorities; when set, it replaces the system's authorities.
    void SetCaFile(const QString& path) { m_caFile = path; }
    // Folder of trusted authorities prepared with c_rehash / openssl rehash.
    void SetCaPath(const QString& path) { m_caPath = path; }
    // Client certificate and private key, PEM files; the password opens an encrypted key.
    void SetClientCertificate(const QString& certificateFile, const QString& keyFile,
                              const QString& keyPassword = {});
    // The same from memory (PEM text), for a certificate the installation keeps in its database:
    // nothing is written to disk. Replaces the files above.
    void SetClientCertificatePem(const QByteArray& certificatePem, const QByteArray& keyPem,
                                 const QString& keyPassword = {});

    bool Get(const QString& url, const HttpHeaders& headers = {});
    bool Post(const QString& url, const QByteArray& body, const HttpHeaders& headers = {});
    bool Put(const QString& url, const QByteArray& body, const HttpHeaders& headers = {});
    bool Delete(const QString& url, const HttpHeaders& headers = {});
    // The answer's body goes to the file (created or replaced) instead of Response().Body, so a
    // large download does not pass through memory and the size bound does not apply; a failed
    // exchange leaves no file behind.
    bool GetToFile(const QString& url, const QString& fileName, const HttpHeaders& headers = {});

    const HttpResponse& Response() const { return m_response; }
    const QString& LastError() const { return m_lastError; }

private:
    struct Curl;
    struct Receiver;

    bool Perform(const QByteArray& method, const QString& url, const QByteArray* body,
                 const HttpHeaders& headers, const QString& fileName = {});
    bool CheckFiles();
    void ApplyOptions(const QByteArray& url);

    std::unique_ptr<Curl> m_curl;
    std::unique_ptr<Receiver> m_receiver;
    int m_timeout = 60000;
    int m_connectTimeout = 15000;
    qint64 m_maxResponseSize = DefaultMaxResponseSize;
    QString m_caFile;
    QString m_caPath;
    QString m_certificateFile;
    QString m_keyFile;
    QString m_keyPassword;
    QByteArray m_certificatePem;
    QByteArray m_keyPem;
    HttpResponse m_response;
    QString m_lastError;
};
