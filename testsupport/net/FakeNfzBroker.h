#pragma once

#include "platform/xml/XmlDocument.h"
#include "testsupport/net/HttpsTestBed.h"

#include <QByteArrayList>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

// A stand-in for the NFZ ws-broker on 127.0.0.1 over HTTPS: the authentication service and the
// service broker at their eWUS paths. Every request is checked (SOAPAction of its operation,
// UTF-8 in the content type, a body of well-formed UTF-8 XML, its body element and session
// headers valid by the eWUS descriptions of testsupport/net/nfz/ewus); a request that fails a
// check is answered with a fault and its reason kept in Errors(). Each login issues a session and
// token of its own; a call of the broker, or a logout, without them or after their logout is
// refused as the descriptions give it (sessionError, authTokenError; serverError for the logout)
// and kept in Refusals(). eWUS and the online queues log in apart. Answers come from the canned
// files in testsupport/net/nfz, with {DOMENA}, {PESEL}, {LOGINRETURN}, the session's ids and the
// patient a list was asked about filled in.
class FakeNfzBroker {
public:
    inline static const QString Domena = QStringLiteral("http://xml.nfz.test");

    FakeNfzBroker();
    // Stops the server first: a held slow answer must not outlive the broker's state.
    ~FakeNfzBroker();
    FakeNfzBroker(const FakeNfzBroker&) = delete;
    FakeNfzBroker& operator=(const FakeNfzBroker&) = delete;

    HttpsTestBed& Bed() { return m_bed; }
    QString AuthUrl() const;
    QString BrokerUrl() const;
    // The same two of the online queues (AP-KOLCE).
    QString KolceAuthUrl() const;
    QString KolceBrokerUrl() const;
    // The settings-file text that points the program at this broker.
    QString SettingsText() const;

    // What AP-KOLCE answers to an action (localname) of its broker: a canned file ("kolce_ok",
    // "kolce_nodata", "kolce_listpac", "kolce_listpac_nodata", a fault), "wolna" (held until the
    // server stops; Held() tells it has arrived) or "zerwane" (the connection drops after the
    // request). The default is "kolce_ok", whose text is SetKolceText's (an identifier).
    void SetKolceAnswer(const QString& action, const QString& answer);
    void SetKolceText(const QString& text);
    // The fields of the row "kolce_listharmpac" answers: IDPOZ, STATUS, ZAPIS, TERMIN, NR, ROZPOZNANIE.
    void SetKolceRow(const QHash<QString, QString>& fields);
    bool Held() const;

    // What the next logins get: the loginReturn text, or a refusal.
    void SetLoginReturn(const QString& text);
    void RefuseLogin();
    // The canned answer (file name without extension) for checks of a PESEL; the default is
    // "cwu_brak_w_wykazie". "wolna" answers only when the server stops.
    void SetAnswer(const QString& pesel, const QString& answer);

    // Every answer waits this long before it is sent, as the real broker's round trip does.
    void SetLatency(int ms);

    // AP-KOLCE holds data of the patient of this id-osoby: a list asked about him, with no answer
    // set for its action, names him; one asked about anyone else holds no data.
    void SetKolcePacjent(const QString& idOsoby);
    // A session issued at a login and not yet ended by its logout.
    bool SessionOpen() const;
    // The calls refused for their session ("<service>: <operation>"), apart from Errors(): a
    // refusal is the service's own answer.
    QStringList Refusals() const;

    int Count(const QString& operation) const;
    // Bodies of the requests of one operation, in the order received.
    QByteArrayList Requests(const QString& operation) const;
    QStringList Errors() const;

    // The canned file's text with the placeholders filled in.
    static QByteArray Canned(const QString& name, const QHash<QString, QString>& values = {});

private:
    void Answer(const QString& service, const httplib::Request& request, httplib::Response& response);
    // The request parsed once: Check leaves it in document for the answer.
    QString Check(const QString& service, const httplib::Request& request, QString& operation,
                  XmlDocument& document) const;
    QByteArray AnswerTo(const QString& service, const QString& operation, const XmlDocument& request,
                        int& status);
    // The refusal of a call without the session and token of a login of its service, or after
    // their logout; empty when the call may go on (a logout then ends the session).
    QByteArray SessionRefusal(const QString& service, const QString& operation, const XmlDocument& request);
    QByteArray AnswerToKolce(const XmlDocument& request, int& status);

    HttpsTestBed m_bed;
    mutable QMutex m_mutex;
    QString m_loginReturn;
    bool m_refuseLogin = false;
    int m_latencyMs = 0;
    QHash<QString, QString> m_answers;
    QHash<QString, QString> m_kolceAnswers;
    QString m_kolceText = QStringLiteral("KOLCE-0001");
    QHash<QString, QString> m_kolceRow;
    QSet<QString> m_kolcePacjenci;
    // The live sessions of each authentication service: session id to token id.
    QHash<QString, QHash<QString, QString>> m_sessions;
    int m_logins = 0;
    bool m_held = false;
    QHash<QString, QByteArrayList> m_requests;
    QStringList m_errors;
    QStringList m_refusals;
};
