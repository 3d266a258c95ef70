#pragma once

#include "testsupport/net/HttpsTestBed.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <deque>
#include <mutex>

// SMS gateways on 127.0.0.1 over HTTPS for tests of the notification service: the SMSAPI form
// ("/sms.do"), the PLAYSMS XML gateway ("/playsms") and, with a client certificate demanded, the
// PLUS gateway ("/plus/" + sendsms.aspx, package.aspx, getsms.aspx, confirmsms.aspx). Answers
// are set by the test; getsms.aspx gives its queued answers in turn and then "0\n-1". Requests
// are kept with their form fields decoded.
class FakeSmsGateway {
public:
    explicit FakeSmsGateway(bool requireClientCertificate);
    // The server is stopped first: a request still being answered reads the members.
    ~FakeSmsGateway() { m_bed.Server().Stop(); }
    FakeSmsGateway(const FakeSmsGateway&) = delete;
    FakeSmsGateway& operator=(const FakeSmsGateway&) = delete;

    HttpsTestBed& Bed() { return m_bed; }
    void Start() { m_bed.Start(); }

    void SetAnswer(const QString& path, const QByteArray& answer);
    void QueueIncoming(const QByteArray& answer);
    // An answer given to getsms.aspx while the SMS of that id is not confirmed (a gateway that
    // offers an SMS again until it is confirmed).
    void OfferUntilConfirmed(const QString& id, const QByteArray& answer);

    // The form fields of each request to a path, in order.
    QList<QList<QPair<QString, QString>>> Forms(const QString& path) const;
    static QList<QPair<QString, QString>> ParseForm(const QByteArray& body);
    static QStringList Values(const QList<QPair<QString, QString>>& form, const QString& name);
    static QString Value(const QList<QPair<QString, QString>>& form, const QString& name);
    int Count(const QString& path) const;
    QStringList Confirmed() const;

private:
    HttpsTestBed m_bed;
    mutable std::mutex m_mutex;
    QMap<QString, QByteArray> m_answers;
    std::deque<QByteArray> m_incoming;
    QMap<QString, QByteArray> m_offered;
    QStringList m_confirmed;
};
