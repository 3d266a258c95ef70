#pragma once

#include "testsupport/net/HttpsTestBed.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>

class XmlDocument;

// The e-referral service of the P1 platform on 127.0.0.1 over HTTPS with a client certificate
// of the bed's authority required, at "/services/ObslugaSkierowaniaWS", answering as its service
// description says: SOAP 1.1 document/literal, the answer "<Operation>Response" in the service
// namespace with unqualified children whose contents are in the message-types namespace ("ns2"),
// the common types ("ns4") for the result record; a refusal as a SOAP fault whose detail is
// "bledyOperacji" with its "blad" (kodBleduMajor, kodBleduMinor, opis), HTTP 500.
//
// Every request is checked: the SOAPAction "urn:<operation>", a WS-Security header, the call
// context "kontekstWywolania" with its seven attributes of one value each, and the body element
// "<Operation>Request" in the service namespace. A request failing a check gets the fault
// "urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat" and its reason is kept in Bledy().
//
// Beyond that the fake holds every service to what the platform publishes: the WS-Security
// signature of each request must verify with the certificate the envelope carries, over its body
// and call context, and that certificate must be of the bed's authority (else the fault
// "bladPodpisuKomunikatuWSS"). The e-prescription service validates each request body and the
// call context against its published description (prescriptions/bindings/p1/erecepta, the
// namespaces' base mapped to the published one) and refuses one that fails with the
// description's own fault ("urn:csioz:p1:erecepta:kodBleduMajor:niepoprawnyKomunikat"); its
// answers, faults included, are validated before they leave, and one that fails fails the test.
class FakeP1Service {
public:
    static const QString Sciezka;
    // The access-rights service, answering in its own namespaces as the e-referral one does.
    static const QString SciezkaUprawnien;
    // The consents service, likewise in its own namespaces.
    static const QString SciezkaZgod;
    // The e-prescription service (message version 2017-05-10, its own call-context namespace and
    // attribute names). A saved package is kept: each document's number (its id extension) gets
    // the key "KR-<n>" of its place n in the package and the package the key "KP-1" and the code
    // "1234"; the key recovery, the issuer's search and the package reading answer from it.
    static const QString SciezkaRecept;
    // The namespace base the tests configure.
    static const QString Baza;

    enum class Tryb {
        // "urn:csioz:p1:kodBleduMajor:sukces"-like result with the operation's payload.
        Sukces,
        // A result record that is not a success ("major", "minor", "komunikat" as set).
        BladWyniku,
        // Success with a rule verification holding warnings.
        Ostrzezenia,
        // The fault "bledyOperacji".
        BledyOperacji,
        // HTTP 500 with a text body, no envelope.
        Http500,
        // Success of a download without the document's "tresc".
        BezTresci,
        // HTTP 200 with a body that is no XML.
        ZlyXml,
        // The request is read and kept, then the connection is closed without an answer.
        Zerwanie,
    };

    FakeP1Service();
    // The server is stopped first: a request still being answered reads the members.
    ~FakeP1Service() { m_bed.Server().Stop(); }
    FakeP1Service(const FakeP1Service&) = delete;
    FakeP1Service& operator=(const FakeP1Service&) = delete;

    HttpsTestBed& Bed() { return m_bed; }
    void Start() { m_bed.Start(); }
    // "https://127.0.0.1:<port>", the value of [P1] Serwer.
    QString Serwer() const;

    void SetTryb(Tryb tryb);
    // The payload of the operation's response element (before "wynik"), replacing the default.
    void SetAnswer(const QString& operation, const QString& content);
    // A payload given once, to the operation's next call, before the one SetAnswer set: calls of
    // one operation about different persons get answers of their own.
    void QueueAnswer(const QString& operation, const QString& content);
    // The result record of BladWyniku, and the fault's description of BledyOperacji.
    void SetWynik(const QString& major, const QString& minor, const QString& komunikat);
    // The fault string of BledyOperacji when it is not the description itself.
    void SetFaultString(const QString& text);
    // Off: only the checks of the first paragraph above (a benchmark measures the client, not the
    // fake's validation).
    void SetZgodnoscZOpisem(bool on) { m_zgodnosc = on; }
    // The description's and the signature's checks of an envelope as it would arrive at the path:
    // the reason of a refusal (empty when none) and its fault code.
    QString SprawdzZadanie(const std::string& path, const QByteArray& envelope,
                           QString* major = nullptr) const;
    // Every answer comes that many milliseconds after its request (a platform slow to answer).
    void SetOpoznienie(int milisekundy) { m_opoznienie = milisekundy; }
    // The document a download answers with (base64 of its bytes goes into "tresc").
    void SetDokument(const QByteArray& document);

    QStringList Operations() const;
    QStringList Bledy() const;
    // The requests as received (the whole signed envelope).
    QList<QByteArray> Requests() const;
    // Every document that came in a "tresc" of the e-prescription service, decoded, in order.
    QList<QByteArray> Dokumenty() const;
    // The e-prescription keys the fake gave, by document number.
    QMap<QString, QString> KluczeRecept() const;

private:
    void Answer(const httplib::Request& request, httplib::Response& response);
    QString Check(const httplib::Request& request, QString& operation, QString& major) const;
    QString CheckDescription(const httplib::Request& request, const XmlDocument& document,
                             QString& major) const;
    QString Sprawdz(const std::string& path, const XmlDocument& document, const QByteArray& envelope,
                    QString& major) const;
    void CheckAnswer(const std::string& path, const QByteArray& envelope);
    QString Payload(const QString& operation) const;
    QString PayloadRecept(const QString& operation, const XmlDocument& request);

    HttpsTestBed m_bed;
    mutable std::mutex m_mutex;
    std::atomic<int> m_opoznienie{0};
    std::atomic<bool> m_zgodnosc{true};
    Tryb m_tryb = Tryb::Sukces;
    QMap<QString, QString> m_answers;
    QMap<QString, QStringList> m_queued;
    // Empty: the internal error in the codes of the service asked.
    QString m_major;
    QString m_minor;
    QString m_komunikat;
    QString m_faultString;
    QByteArray m_dokument;
    QStringList m_operations;
    QStringList m_bledy;
    QList<QByteArray> m_requests;
    QList<QByteArray> m_dokumenty;
    QMap<QString, QString> m_kluczeRecept;
    QMap<QString, int> m_lpRecept;
};
