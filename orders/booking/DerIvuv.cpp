#include "orders/booking/DerIvuv.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnProgram.h"
#include "framework/program/KvnServiceLimits.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace {

const QString kSekcja = QStringLiteral("ZNANYLEKARZ");
const QString kBrakBiblioteki = QStringLiteral("Brak biblioteki DerIvuv");

bool Udane(long status) {
    return status >= 200 && status < 300;
}

} // namespace

TobjDerIvuv::TobjDerIvuv() = default;

TobjDerIvuv::~TobjDerIvuv() = default;

void TobjDerIvuv::KvnHttp_Init() {
    if (m_client)
        return;
    if (m_failedToStart)
        throw EKvnError(kBrakBiblioteki);
    const TKvnProgram* program = TKvnProgram::Current();
    const TKvnParamList ustawienia = program ? program->IniFile : TKvnParamList();
    const QString plikCA = ustawienia.ReadAsString(kSekcja, QStringLiteral("PlikCA")).trimmed();
    // A named authority file that cannot be read would leave every request failing on TLS; the
    // client does not start instead, as a missing library would not.
    if (!plikCA.isEmpty() && !QFileInfo(plikCA).isReadable()) {
        m_failedToStart = true;
        m_lastError = kBrakBiblioteki;
        throw EKvnError(kBrakBiblioteki);
    }
    auto client = std::make_unique<HttpClient>();
    if (!plikCA.isEmpty())
        client->SetCaFile(plikCA);
    client->SetTimeout(KvnServiceLimits::TimeoutSeconds(ustawienia, kSekcja, 60) * 1000);
    KvnServiceLimits::Apply(ustawienia, kSekcja, *client);
    m_client = std::move(client);
}

HttpClient& TobjDerIvuv::Client() {
    if (!m_client)
        throw EKvnError(kBrakBiblioteki);
    return *m_client;
}

void TobjDerIvuv::Fail(const QString& text) {
    m_lastError = text;
    throw EKvnError(text);
}

void TobjDerIvuv::KvnHttp_SetToken(const QString& token) {
    Client();
    m_token = token;
}

void TobjDerIvuv::KvnHttp_ClearToken() {
    Client();
    m_token.clear();
}

void TobjDerIvuv::KvnHttp_BasicAuthentication(const QString& json, QString& response) {
    HttpClient& client = Client();
    response.clear();
    const QJsonObject dane = QJsonDocument::fromJson(json.toUtf8()).object();
    const QString url = dane.value(QStringLiteral("url")).toString();
    if (url.isEmpty())
        Fail(QStringLiteral("Brak adresu autoryzacji"));
    const QByteArray poswiadczenia = (dane.value(QStringLiteral("username")).toString() + u':' +
                                      dane.value(QStringLiteral("password")).toString())
                                         .toUtf8()
                                         .toBase64();
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), dane.value(QStringLiteral("grant_type")).toString());
    form.addQueryItem(QStringLiteral("scope"), dane.value(QStringLiteral("scope")).toString());
    const HttpHeaders headers{{"Authorization", "Basic " + poswiadczenia},
                              {"Content-Type", "application/x-www-form-urlencoded"},
                              {"Accept", "application/json"}};
    if (!client.Post(url, form.toString(QUrl::FullyEncoded).toUtf8(), headers))
        Fail(client.LastError());
    response = QString::fromUtf8(client.Response().Body);
    if (!Udane(client.Response().StatusCode))
        Fail(QStringLiteral("HTTP %1: %2").arg(client.Response().StatusCode).arg(response.left(500)));
}

void TobjDerIvuv::Send(const char* method, const QString& url, const QString* body, const char* contentType,
                       QString& response, int& status) {
    HttpClient& client = Client();
    response.clear();
    status = 0;
    HttpHeaders headers{{"Accept", "application/json"}};
    if (!m_token.isEmpty())
        headers.append({"Authorization", "Bearer " + m_token.toUtf8()});
    if (contentType != nullptr)
        headers.append({QByteArray("Content-Type"), QByteArray(contentType)});
    const QByteArray name(method);
    const QByteArray bytes = body ? body->toUtf8() : QByteArray();
    bool ok = false;
    if (name == "GET")
        ok = client.Get(url, headers);
    else if (name == "DELETE")
        ok = client.Delete(url, headers);
    else if (name == "PUT")
        ok = client.Put(url, bytes, headers);
    else
        ok = client.Post(url, bytes, headers);
    if (!ok)
        Fail(client.LastError());
    status = int(client.Response().StatusCode);
    response = QString::fromUtf8(client.Response().Body);
    if (!Udane(status))
        Fail(QStringLiteral("HTTP %1: %2").arg(status).arg(response.left(500)));
}

void TobjDerIvuv::KvnHttp_Get(const QString& url, QString& response, int& status) {
    Send("GET", url, nullptr, nullptr, response, status);
}

void TobjDerIvuv::KvnHttp_GetToFile(const QString& url, const QString& fileName, int& status) {
    HttpClient& client = Client();
    status = 0;
    HttpHeaders headers{{"Accept", "application/json"}};
    if (!m_token.isEmpty())
        headers.append({"Authorization", "Bearer " + m_token.toUtf8()});
    if (!client.GetToFile(url, fileName, headers))
        Fail(client.LastError());
    // The file is read into memory next, so the answer keeps the size bound all the same.
    if (QFileInfo(fileName).size() > client.MaxResponseSize()) {
        QFile::remove(fileName);
        Fail(QStringLiteral("Odpowiedź serwera przekracza dopuszczalny rozmiar %1 bajtów")
                 .arg(client.MaxResponseSize()));
    }
    status = int(client.Response().StatusCode);
    if (!Udane(status))
        Fail(QStringLiteral("HTTP %1").arg(status));
}

void TobjDerIvuv::KvnHttp_Post(const QString& url, const QString& body, QString& response, int& status) {
    Send("POST", url, &body, "application/json", response, status);
}

void TobjDerIvuv::KvnHttp_PostXML(const QString& url, const QString& body, QString& response, int& status) {
    Send("POST", url, &body, "application/xml", response, status);
}

void TobjDerIvuv::KvnHttp_PostText(const QString& url, const QString& body, QString& response, int& status) {
    Send("POST", url, &body, "text/plain; charset=utf-8", response, status);
}

void TobjDerIvuv::KvnHttp_Put(const QString& url, const QString& body, QString& response, int& status) {
    Send("PUT", url, &body, "application/json", response, status);
}

void TobjDerIvuv::KvnHttp_Delete(const QString& url, QString& response, int& status) {
    Send("DELETE", url, nullptr, nullptr, response, status);
}
