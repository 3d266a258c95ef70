#pragma once

#include "testsupport/net/HttpsTestBed.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <mutex>

// The statistics office's REGON search service on 127.0.0.1 over HTTPS (path
// "/wsBIR/UslugaBIRzewnPubl.svc", namespace root "http://CIS"), answering as the service does:
// every answer, faults included, is an MTOM frame (multipart/related with an application/xop+xml
// root part) around a SOAP 1.2 envelope with its WS-Addressing action; the data of a search or
// report is an XML text escaped inside the result element, with Windows line ends, so the link
// of a search entry, itself escaped markup, arrives escaped twice. A search or report asked
// without the session of a login is answered with an empty result, as the service does.
class FakeRegonService {
public:
    // One element of the data: its name and its text.
    using Fields = QList<QPair<QString, QString>>;

    static const QString Key;
    static const QString Session;

    FakeRegonService();
    // The server is stopped first: a request still being answered reads the members.
    ~FakeRegonService() { m_bed.Server().Stop(); }
    FakeRegonService(const FakeRegonService&) = delete;
    FakeRegonService& operator=(const FakeRegonService&) = delete;

    HttpsTestBed& Bed() { return m_bed; }
    void Start() { m_bed.Start(); }
    // The root address an installation sets as BIR_ADRES.
    QString RootUrl() const { return m_bed.Url(QStringLiteral("/")); }
    // The [USLUGI] lines that point the REGON look-up at this service.
    QString SettingsText() const;

    // The entries a search by this NIP finds (one <dane> each); RegonLink, Typ and SilosID are
    // added to each as the service adds them.
    void SetSearchResult(const QString& nip, const QList<Fields>& entries);
    void SetFullReport(const QString& regon, const Fields& fields);
    // The operation is answered with a SOAP fault (HTTP 500) carrying the reason.
    void SetFault(const QString& operation, const QString& reason);

    // The operations called, in order.
    QStringList Operations() const;

private:
    void Answer(const httplib::Request& request, httplib::Response& response);

    HttpsTestBed m_bed;
    mutable std::mutex m_mutex;
    QMap<QString, QList<Fields>> m_searches;
    QMap<QString, Fields> m_reports;
    QMap<QString, QString> m_faults;
    QStringList m_operations;
    int m_answers = 0;
};
