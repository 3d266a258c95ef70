#include "platform/net/SoapClient.h"

#include "platform/core/KvnError.h"
#include "platform/net/MultipartRelated.h"
#include "platform/os/KvnClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtDebug>
#include <atomic>

namespace {

bool IsSuccessStatus(long status) {
    return status >= 200 && status < 300;
}

// The last part of the action URI, reduced to characters safe in a file name.
QString FileNamePart(const QString& soapAction) {
    QString name = soapAction.section(QRegularExpression(QStringLiteral("[/#:]")), -1);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return name.isEmpty() ? QStringLiteral("soap") : name.left(60);
}

// Exchanges carry the identifiers of sessions and of people: only their owner may read them,
// whatever the process's umask.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return file.open(QIODevice::WriteOnly, ownerOnly) && file.setPermissions(ownerOnly) &&
           file.write(content) == content.size();
}

SoapFault ReadFault(const XmlNode& fault) {
    SoapFault result;
    result.Code = fault.FindChild(QStringLiteral("faultcode")).Text().trimmed();
    result.String = fault.FindChild(QStringLiteral("faultstring")).Text().trimmed();
    result.Actor = fault.FindChild(QStringLiteral("faultactor")).Text().trimmed();
    XmlNode detail = fault.FindChild(QStringLiteral("detail"));
    if (const XmlNode code = fault.FindChild(QStringLiteral("Code")))
        result.Code = code.FindChild(QStringLiteral("Value")).Text().trimmed();
    if (const XmlNode reason = fault.FindChild(QStringLiteral("Reason")))
        result.String = reason.FindChild(QStringLiteral("Text")).Text().trimmed();
    if (const XmlNode role = fault.FindChild(QStringLiteral("Role")))
        result.Actor = role.Text().trimmed();
    if (!detail)
        detail = fault.FindChild(QStringLiteral("Detail"));
    if (detail) {
        result.DetailXml = detail.ToString();
    }
    return result;
}

const QString kXopNamespace = QStringLiteral("http://www.w3.org/2004/08/xop/include");

// XOP moves binary content out of the envelope into parts of its own, leaving an Include that
// names the part; putting the content back as base64 gives the envelope every reader expects.
void ResolveXopIncludes(const XmlNode& envelope, const MultipartRelated& message) {
    for (XmlNode include = envelope.FindDescendant(QStringLiteral("Include"), kXopNamespace); include;
         include = envelope.FindDescendant(QStringLiteral("Include"), kXopNamespace)) {
        const QString href = include.Attribute(QStringLiteral("href"));
        const MimePart* part = message.Part(href.toUtf8());
        if (part == nullptr)
            throw EKvnError(QStringLiteral("Niepoprawna wiadomość wieloczęściowa: brak części %1").arg(href));
        include.Parent().SetText(QString::fromLatin1(part->Content.toBase64()));
    }
}

} // namespace

SoapClient::SoapClient(const QString& url) : m_url(url) {}

bool SoapClient::Call(const QString& soapAction, const SoapEnvelope& request,
                      const HttpHeaders& extraHeaders) {
    return Call(soapAction, request.ToUtf8(), request.Version(), extraHeaders);
}

bool SoapClient::Call(const QString& soapAction, const QByteArray& message, SoapVersion version,
                      const HttpHeaders& extraHeaders) {
    m_response = SoapResponse();
    m_lastError.clear();
    HttpHeaders headers;
    if (version == SoapVersion::Soap12) {
        // SOAP 1.2 carries the action as a parameter of the content type, when there is one.
        QByteArray type = "application/soap+xml; charset=\"utf-8\"";
        if (!soapAction.isEmpty())
            type += "; action=\"" + soapAction.toUtf8() + '"';
        headers << qMakePair(QByteArray("Content-Type"), type);
    } else {
        headers << qMakePair(QByteArray("Content-Type"), QByteArray("text/xml; charset=utf-8"))
                << qMakePair(QByteArray("SOAPAction"), '"' + soapAction.toUtf8() + '"');
    }
    headers << extraHeaders;
    if (!m_http.Post(m_url, message, headers)) {
        m_lastError = m_http.LastError();
        Log(soapAction, message, {});
        return false;
    }
    const HttpResponse& answer = m_http.Response();
    m_response.HttpStatus = answer.StatusCode;
    m_response.Headers = answer.Headers;
    m_response.RawBody = answer.Body;
    const bool read = ReadAnswer();
    Log(soapAction, message, m_response.RawBody);
    return read;
}

bool SoapClient::ReadAnswer() {
    const long status = m_response.HttpStatus;
    const QString statusError = QStringLiteral("Serwer odpowiedział kodem HTTP %1").arg(status);
    if (m_response.RawBody.trimmed().isEmpty()) {
        if (IsSuccessStatus(status)) {
            return true;
        }
        m_lastError = statusError;
        return false;
    }
    try {
        // Services that answer in MTOM or with attachments carry the envelope in one part of a
        // multipart/related message.
        const QByteArray contentType = FindHeader(m_response.Headers, "Content-Type");
        if (MultipartRelated::IsMultipartRelated(contentType)) {
            const MultipartRelated message = MultipartRelated::Parse(contentType, m_response.RawBody);
            m_response.Document = XmlDocument::Parse(message.Root().Content, m_xmlLimits);
            ResolveXopIncludes(m_response.Document.Root(), message);
        } else {
            m_response.Document = XmlDocument::Parse(m_response.RawBody, m_xmlLimits);
        }
    } catch (const EKvnError& error) {
        m_lastError = IsSuccessStatus(status)
                          ? QStringLiteral("Niepoprawna odpowiedź serwera: %1").arg(error.Message())
                          : statusError;
        return false;
    }
    const XmlNode envelope = m_response.Envelope();
    if (envelope.LocalName() != QStringLiteral("Envelope") ||
        !SoapEnvelope::IsEnvelopeNamespace(envelope.NamespaceUri()) || m_response.Body().IsNull()) {
        m_lastError = IsSuccessStatus(status)
                          ? QStringLiteral("Niepoprawna odpowiedź serwera: brak koperty SOAP")
                          : statusError;
        return false;
    }
    const XmlNode fault = m_response.Body().FindChild(QStringLiteral("Fault"), envelope.NamespaceUri());
    if (fault) {
        m_response.SetFault(ReadFault(fault));
        const SoapFault& read = m_response.Fault();
        m_lastError = !read.String.isEmpty() ? read.String
                                             : QStringLiteral("Serwer zwrócił błąd SOAP: %1").arg(read.Code);
        return false;
    }
    if (!IsSuccessStatus(status)) {
        m_lastError = statusError;
        return false;
    }
    return true;
}

void SoapClient::Log(const QString& soapAction, const QByteArray& request, const QByteArray& response) {
    if (m_logFolder.isEmpty() && !m_logCallback) {
        return;
    }
    SoapExchange exchange;
    exchange.Time = KvnClock::Instance().Now();
    exchange.Url = m_url;
    exchange.Action = soapAction;
    exchange.Request = m_mask ? m_mask(request) : request;
    exchange.Response = m_mask && !response.isEmpty() ? m_mask(response) : response;
    exchange.Error = m_lastError;
    if (m_logCallback) {
        m_logCallback(exchange);
    }
    if (!m_logFolder.isEmpty()) {
        WriteLogFiles(exchange);
    }
}

void SoapClient::WriteLogFiles(const SoapExchange& exchange) const {
    // A log that cannot be written must not turn a good exchange into a failure; it is reported
    // to the developer's log only.
    static std::atomic<int> sequence{0};
    const QDir folder(m_logFolder);
    if (!folder.exists() && !QDir().mkpath(m_logFolder)) {
        qWarning() << "Nie można utworzyć katalogu dziennika SOAP" << m_logFolder;
        return;
    }
    const QString stem = m_logPerAction
                             ? FileNamePart(exchange.Action)
                             : QStringLiteral("%1_%2_%3")
                                   .arg(exchange.Time.toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")))
                                   .arg(++sequence, 4, 10, QLatin1Char('0'))
                                   .arg(FileNamePart(exchange.Action));
    QByteArray answer = exchange.Response;
    if (answer.isEmpty() && !exchange.Error.isEmpty()) {
        answer = exchange.Error.toUtf8();
    }
    const bool written =
        WriteFile(folder.filePath(stem + (m_logPerAction ? QStringLiteral("_Request.xml")
                                                         : QStringLiteral("_zapytanie.xml"))),
                  exchange.Request) &&
        WriteFile(folder.filePath(stem + (m_logPerAction ? QStringLiteral("_Response.xml")
                                                         : QStringLiteral("_odpowiedz.xml"))),
                  answer);
    if (!written) {
        qWarning() << "Nie można zapisać dziennika SOAP w" << m_logFolder;
    }
}

void SoapClient::WriteLogFile(const QString& fileName, const QByteArray& content) const {
    if (m_logFolder.isEmpty())
        return;
    if (!QDir().mkpath(m_logFolder) ||
        !WriteFile(QDir(m_logFolder).filePath(fileName), m_mask ? m_mask(content) : content)) {
        qWarning() << "Nie można zapisać dziennika SOAP w" << m_logFolder;
    }
}

QByteArray SoapClient::MaskElementTexts(const QByteArray& xml, const QStringList& localNames,
                                        const QByteArray& replacement) {
    QString text = QString::fromUtf8(xml);
    for (const QString& name : localNames) {
        const QRegularExpression element(
            QStringLiteral("(<(?:[\\w.-]+:)?%1(?:\\s[^>]*)?>)(.*?)(</(?:[\\w.-]+:)?%1\\s*>)")
                .arg(QRegularExpression::escape(name)),
            QRegularExpression::DotMatchesEverythingOption);
        text.replace(element, QStringLiteral("\\1") + QString::fromUtf8(replacement) + QStringLiteral("\\3"));
    }
    return text.toUtf8();
}

QByteArray SoapClient::MaskAttributeValues(const QByteArray& xml, const QStringList& elementLocalNames,
                                           const QString& attribute, const QByteArray& replacement) {
    QString text = QString::fromUtf8(xml);
    for (const QString& name : elementLocalNames) {
        const QRegularExpression value(
            QStringLiteral(
                "(<(?:[\\w.-]+:)?%1(?:\\s+[\\w.:-]+\\s*=\\s*(?:\"[^\"]*\"|'[^']*'))*?\\s+%2\\s*=\\s*)"
                "(\"[^\"]*\"|'[^']*')")
                .arg(QRegularExpression::escape(name), QRegularExpression::escape(attribute)));
        QString masked;
        qsizetype from = 0;
        for (auto it = value.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            const QChar quote = match.captured(2).front();
            masked += QStringView(text).mid(from, match.capturedStart(2) - from);
            masked += quote + QString::fromUtf8(replacement) + quote;
            from = match.capturedEnd(2);
        }
        masked += QStringView(text).mid(from);
        text = masked;
    }
    return text.toUtf8();
}
