#pragma once

#include <QString>
#include <memory>

class HttpClient;

// The HTTP exchange of the booking platform's client. The installations of old reached it through
// an outside library; here the same operations run in-process over platform/net's HttpClient,
// which always verifies the server's certificate. Section [ZNANYLEKARZ] of the settings file names
// the trusted authorities for a private one (PlikCA) and the time limit in seconds (LimitCzasu).
// Every call but Init raises EKvnError with the failure's text; a call fails on a failed exchange
// and on an answer outside 2xx, whose status and body are still given back.
class TobjDerIvuv {
public:
    TobjDerIvuv();
    ~TobjDerIvuv();
    TobjDerIvuv(const TobjDerIvuv&) = delete;
    TobjDerIvuv& operator=(const TobjDerIvuv&) = delete;

    // Starts the client once; "Brak biblioteki DerIvuv" when it cannot start, and so every later
    // use.
    void KvnHttp_Init();
    void KvnHttp_Close() {}
    bool Initialised() const { return m_client != nullptr; }

    void KvnHttp_SetToken(const QString& token);
    void KvnHttp_ClearToken();
    // The OAuth 2 client-credentials request: a JSON text with "username", "password",
    // "grant_type", "scope" and "url"; the answer's body in response.
    void KvnHttp_BasicAuthentication(const QString& json, QString& response);
    void KvnHttp_Get(const QString& url, QString& response, int& status);
    void KvnHttp_GetToFile(const QString& url, const QString& fileName, int& status);
    void KvnHttp_Post(const QString& url, const QString& body, QString& response, int& status);
    void KvnHttp_PostXML(const QString& url, const QString& body, QString& response, int& status);
    void KvnHttp_PostText(const QString& url, const QString& body, QString& response, int& status);
    void KvnHttp_Put(const QString& url, const QString& body, QString& response, int& status);
    void KvnHttp_Delete(const QString& url, QString& response, int& status);

    // The text of the last failure.
    const QString& LastError() const { return m_lastError; }

private:
    HttpClient& Client();
    void Send(const char* method, const QString& url, const QString* body, const char* contentType,
              QString& response, int& status);
    [[noreturn]] void Fail(const QString& text);

    std::unique_ptr<HttpClient> m_client;
    bool m_failedToStart = false;
    QString m_token;
    QString m_lastError;
};
