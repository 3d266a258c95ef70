#pragma once

#include "testsupport/net/HttpsTestBed.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

class XmlNode;

// The ZUS e-ZLA service, physician channel, on 127.0.0.1 over HTTPS at
// "/ws/zus.channel.gabinetoweV2:zla", answering as its published service description
// (sickleave/bindings/zus/zus.wsdl) says: SOAP 1.1 document/literal, the answer the operation's
// output element in the channel namespace with unqualified children, a failure of the request
// itself as a SOAP 1.1 Fault (faultcode soapenv:Client, no detail: the description declares no
// fault messages) with HTTP 500, a missing or wrong basic authentication as HTTP 401 without a
// body.
//
// The operations, their SOAPAction, element names and namespace are read from the description;
// every request body is validated against its types, and every answer before it leaves (an answer
// the description does not allow fails the test). What the channel added after the description
// was published is named in the source where it is let through. A request that fails a check is
// answered with a fault and its reason is kept in Bledy(); after the login the session identifier
// is checked too.
//
// The login: pobierzOswiadczenie hands out a declaration; zalogujPodpisem verifies the signed one
// with `xmlsec1 --verify` against the signers' authority and issues a session; usunSesje ends
// it. Every other operation answers from its fixture (the content of its response element),
// "Rezultat 0" by default.
class FakeZusService {
public:
    static const QString Uzytkownik;
    static const QString Haslo;
    static const QString Sesja;
    // The declaration as handed out (an XML document).
    static const QByteArray Oswiadczenie;

    // signersCa: the PEM file of the authority of the declaration's signers.
    explicit FakeZusService(const QString& signersCa);
    // The server is stopped first: a request still being answered reads the members.
    ~FakeZusService() { m_bed.Server().Stop(); }
    FakeZusService(const FakeZusService&) = delete;
    FakeZusService& operator=(const FakeZusService&) = delete;

    HttpsTestBed& Bed() { return m_bed; }
    void Start() { m_bed.Start(); }
    int Port() const;
    // The [ZUS] lines of a settings file pointing at this service.
    QString SettingsText() const;

    // The content of the operation's response element; replaces the default.
    void SetAnswer(const QString& operation, const QString& content);
    // The content of the operation's response element made from each request's body element,
    // for answers that follow what was asked (counts, packages, references); before SetAnswer.
    void SetHandler(const QString& operation, std::function<QString(const XmlNode& call)> handler);
    // The operation is answered with a SOAP fault of that reason.
    void SetFault(const QString& operation, const QString& reason);
    // The operation's request is received and the connection then closed without an answer.
    void SetDrop(const QString& operation, bool drop = true);
    // The operation's answer comes after that many milliseconds (or when the server stops).
    void SetDelay(const QString& operation, int milliseconds);
    // The login's KodBledu (default "0").
    void SetLoginCode(const QString& code);
    // The basic authentication the service accepts, in place of Uzytkownik and Haslo.
    void SetCredentials(const QString& user, const QString& password);
    // Off: no validation against the description, of requests or answers (a benchmark measures
    // the client, not the fake's validation).
    void SetZgodnoscZOpisem(bool on) {
        std::lock_guard lock(m_mutex);
        m_zgodnosc = on;
    }
    // Off: the answers alone are not validated, for a test that breaks one on purpose to see the
    // client cope with what the service should never send.
    void SetOdpowiedziZgodneZOpisem(bool on) {
        std::lock_guard lock(m_mutex);
        m_odpowiedziZgodne = on;
    }

    // The operations received, in order, and the reasons of the requests that failed a check.
    QStringList Operations() const;
    QStringList Bledy() const;
    // The body element of the last request of the operation, as received.
    QByteArray LastRequest(const QString& operation) const;
    // Every request of the operation, in order.
    QList<QByteArray> Requests(const QString& operation) const;
    bool SessionOpen() const;

private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    // Empty when the request passes; else the reason.
    QString Check(const QString& operation, const XmlNode& call, const httplib::Request& request);
    // Validates the answer's element before it leaves.
    void CheckAnswer(const QString& operation, const QString& element);
    bool SignatureVerifies(const QString& signedDeclaration) const;

    HttpsTestBed m_bed;
    QString m_signersCa;
    mutable std::mutex m_mutex;
    QMap<QString, QString> m_answers;
    QMap<QString, std::function<QString(const XmlNode&)>> m_handlers;
    QMap<QString, QString> m_faults;
    QMap<QString, int> m_delays;
    QStringList m_drops;
    QString m_loginCode = QStringLiteral("0");
    QString m_user = Uzytkownik;
    QString m_password = Haslo;
    QStringList m_operations;
    QStringList m_errors;
    QMap<QString, QByteArray> m_requests;
    QMap<QString, QList<QByteArray>> m_allRequests;
    bool m_session = false;
    bool m_zgodnosc = true;
    bool m_odpowiedziZgodne = true;
    int m_files = 0;
};
