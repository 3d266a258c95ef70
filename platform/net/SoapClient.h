#pragma once

#include "platform/net/HttpClient.h"
#include "platform/net/SoapEnvelope.h"
#include "platform/net/SoapResponse.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

// One request and its answer as written to the exchange log, already masked.
struct SoapExchange {
    QDateTime Time;
    QString Url;
    QString Action;
    QByteArray Request;
    // Empty when no answer arrived.
    QByteArray Response;
    // Empty when the call succeeded.
    QString Error;
};

// SOAP 1.1 or 1.2 over HTTP(S): posts an envelope in the content type of its version, parses the
// answer and recognises a SOAP Fault. Like HttpClient it returns
// a success flag and keeps the Polish reason of a failure in LastError; for a fault that is the
// server's faultstring, the fault's parts being in Response().Fault().
class SoapClient {
public:
    // Turns a message into the text that may be logged (hides passwords and the like).
    using Mask = std::function<QByteArray(const QByteArray&)>;
    using LogCallback = std::function<void(const SoapExchange&)>;

    explicit SoapClient(const QString& url = {});

    void SetUrl(const QString& url) { m_url = url; }
    const QString& Url() const { return m_url; }
    // Certificates, timeouts, the bound on an answer's size and cookies of the transport.
    HttpClient& Http() { return m_http; }
    // What an answer must keep before it is parsed.
    void SetXmlLimits(const XmlLimits& limits) { m_xmlLimits = limits; }
    const XmlLimits& Limits() const { return m_xmlLimits; }

    // Exchange logging: every request and answer goes to the callback and, when a folder is set,
    // to two files in it; both get the masked text only.
    void SetMask(Mask mask) { m_mask = std::move(mask); }
    void SetLogFolder(const QString& folder) { m_logFolder = folder; }
    void SetLogCallback(LogCallback callback) { m_logCallback = std::move(callback); }
    // One pair of files per action, <action>_Request.xml and <action>_Response.xml, each call
    // overwriting the last one's, in place of the time-stamped pair of every call.
    void SetLogFilesPerAction(bool perAction) { m_logPerAction = perAction; }
    // A further file of the exchange (a payload on its own), masked like the rest; a file that
    // cannot be written is a warning only.
    void WriteLogFile(const QString& fileName, const QByteArray& content) const;

    // SOAP 1.1: "text/xml" with the quoted SOAPAction header; SOAP 1.2: "application/soap+xml"
    // with the action as its parameter. extraHeaders go along (a service's session header).
    bool Call(const QString& soapAction, const SoapEnvelope& request, const HttpHeaders& extraHeaders = {});
    // The same for a message already in its final bytes (an envelope signed as a whole, which
    // must go out exactly as the signature saw it).
    bool Call(const QString& soapAction, const QByteArray& message, SoapVersion version,
              const HttpHeaders& extraHeaders = {});

    // The last answer; it and the nodes taken from it are valid until the next call.
    const SoapResponse& Response() const { return m_response; }
    const QString& LastError() const { return m_lastError; }

    // A ready mask: the text of every element with one of the local names (any prefix) becomes
    // the replacement; the rest of the message stays byte for byte.
    static QByteArray MaskElementTexts(const QByteArray& xml, const QStringList& localNames,
                                       const QByteArray& replacement = "*****");
    // The same for the value of one attribute of the elements with one of the local names.
    static QByteArray MaskAttributeValues(const QByteArray& xml, const QStringList& elementLocalNames,
                                          const QString& attribute, const QByteArray& replacement = "*****");

private:
    bool ReadAnswer();
    void Log(const QString& soapAction, const QByteArray& request, const QByteArray& response);
    void WriteLogFiles(const SoapExchange& exchange) const;

    QString m_url;
    HttpClient m_http;
    XmlLimits m_xmlLimits;
    Mask m_mask;
    QString m_logFolder;
    LogCallback m_logCallback;
    bool m_logPerAction = false;
    SoapResponse m_response;
    QString m_lastError;
};
