#include "testsupport/net/FakeNfzBroker.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/SourceTree.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QThread>
#include <stdexcept>

namespace {

const QString kAuth = QStringLiteral("Auth");
// Where the NFZ broker serves the eWUS authentication and the service broker.
const QString kSciezkaAuth = QStringLiteral("/ws-broker-server-ewus/services/Auth");
const QString kSciezkaBroker = QStringLiteral("/ws-broker-server-ewus/services/ServiceBroker");
const QString kBroker = QStringLiteral("ServiceBroker");
// The same two for the online queues.
const QString kSciezkaAuthKolce = QStringLiteral("/ws-broker-server-kolce-auth/services/Auth");
const QString kSciezkaBrokerKolce = QStringLiteral("/ws-broker-server-kolce/services/ServiceBroker");
const QString kBrokerKolce = QStringLiteral("ServiceBrokerKolce");

QString DataFolder() {
    return KvnSourceTree::Path(QStringLiteral("testsupport/net/nfz"));
}

QString FirstBodyElement(const XmlDocument& document) {
    const XmlNode body = document.Root().FindChild(QStringLiteral("Body"));
    return body ? body.FirstChildElement().LocalName() : QString();
}

} // namespace

FakeNfzBroker::FakeNfzBroker() {
    SetLoginReturn(QStringLiteral("[000] Użytkownik został prawidłowo zalogowany."));
    m_bed.Server().Post(kSciezkaAuth, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(kAuth, request, response);
    });
    m_bed.Server().Post(kSciezkaBroker, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(kBroker, request, response);
    });
    m_bed.Server().Post(kSciezkaAuthKolce,
                        [this](const httplib::Request& request, httplib::Response& response) {
                            Answer(kAuth, request, response);
                        });
    m_bed.Server().Post(kSciezkaBrokerKolce,
                        [this](const httplib::Request& request, httplib::Response& response) {
                            Answer(kBrokerKolce, request, response);
                        });
    // The broker's web server keeps a connection for a hundred requests, as web servers do by
    // default; a batch of checks is a few connections, not one handshake every five requests.
    m_bed.Server().Server().set_keep_alive_max_count(100);
    m_bed.Start();
}

FakeNfzBroker::~FakeNfzBroker() {
    m_bed.Server().Stop();
}

QString FakeNfzBroker::AuthUrl() const {
    return m_bed.Url(kSciezkaAuth);
}

QString FakeNfzBroker::BrokerUrl() const {
    return m_bed.Url(kSciezkaBroker);
}

QString FakeNfzBroker::KolceAuthUrl() const {
    return m_bed.Url(kSciezkaAuthKolce);
}

QString FakeNfzBroker::KolceBrokerUrl() const {
    return m_bed.Url(kSciezkaBrokerKolce);
}

QString FakeNfzBroker::SettingsText() const {
    return QStringLiteral("[EWUS]\nAdresAuth=%1\nAdresBroker=%2\nDomenaXML=%3\nPlikCA=%4\nSerwerKolejek=%5\n")
        .arg(AuthUrl(), BrokerUrl(), Domena, m_bed.CaFile(), m_bed.Url(QStringLiteral("/")));
}

void FakeNfzBroker::SetKolceAnswer(const QString& action, const QString& answer) {
    const QMutexLocker lock(&m_mutex);
    m_kolceAnswers.insert(action, answer);
}

void FakeNfzBroker::SetKolceText(const QString& text) {
    const QMutexLocker lock(&m_mutex);
    m_kolceText = text;
}

void FakeNfzBroker::SetKolceRow(const QHash<QString, QString>& fields) {
    const QMutexLocker lock(&m_mutex);
    m_kolceRow = fields;
}

bool FakeNfzBroker::Held() const {
    const QMutexLocker lock(&m_mutex);
    return m_held;
}

void FakeNfzBroker::SetLoginReturn(const QString& text) {
    const QMutexLocker lock(&m_mutex);
    m_loginReturn = text;
    m_refuseLogin = false;
}

void FakeNfzBroker::RefuseLogin() {
    const QMutexLocker lock(&m_mutex);
    m_refuseLogin = true;
}

void FakeNfzBroker::SetAnswer(const QString& pesel, const QString& answer) {
    const QMutexLocker lock(&m_mutex);
    m_answers.insert(pesel, answer);
}

int FakeNfzBroker::Count(const QString& operation) const {
    const QMutexLocker lock(&m_mutex);
    return int(m_requests.value(operation).size());
}

QByteArrayList FakeNfzBroker::Requests(const QString& operation) const {
    const QMutexLocker lock(&m_mutex);
    return m_requests.value(operation);
}

QStringList FakeNfzBroker::Errors() const {
    const QMutexLocker lock(&m_mutex);
    return m_errors;
}

QByteArray FakeNfzBroker::Canned(const QString& name, const QHash<QString, QString>& values) {
    // Each file is read once: a batch of thousands of checks must measure the client, not the disk.
    static QMutex mutex;
    static QHash<QString, QString> files;
    QString text;
    {
        const QMutexLocker lock(&mutex);
        auto it = files.find(name);
        if (it == files.end()) {
            QFile file(QDir(DataFolder()).filePath(name + QStringLiteral(".xml")));
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error("fake broker: no canned answer " + name.toStdString());
            it = files.insert(name, QString::fromUtf8(file.readAll()));
        }
        text = *it;
    }
    text.replace(QStringLiteral("{DOMENA}"), Domena);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        text.replace(u'{' + it.key() + u'}', it.value().toHtmlEscaped());
    return text.toUtf8();
}

QString FakeNfzBroker::Check(const QString& service, const httplib::Request& request, QString& operation,
                             XmlDocument& document) const {
    const QString contentType = QString::fromStdString(request.get_header_value("Content-Type"));
    if (!contentType.contains(QStringLiteral("charset=utf-8"), Qt::CaseInsensitive))
        return QStringLiteral("typ treści bez UTF-8: ") + contentType;
    const QByteArray body = QByteArray::fromStdString(request.body);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(body);
    if (utf8.hasError())
        return QStringLiteral("treść nie jest poprawnym UTF-8");
    try {
        document = XmlDocument::Parse(body);
        operation = FirstBodyElement(document);
    } catch (const EKvnError& error) {
        return error.Message();
    }
    const bool broker = service == kBroker || service == kBrokerKolce;
    const QString expected = broker ? QStringLiteral("executeService") : operation;
    const QString action = QString::fromStdString(request.get_header_value("SOAPAction"));
    if (action != u'"' + expected + u'"')
        return QStringLiteral("SOAPAction %1 zamiast \"%2\"").arg(action, expected);
    if (broker && operation != expected)
        return QStringLiteral("operacja %1 w usłudze brokera").arg(operation);
    return {};
}

void FakeNfzBroker::SetLatency(int ms) {
    QMutexLocker lock(&m_mutex);
    m_latencyMs = ms;
}

void FakeNfzBroker::Answer(const QString& service, const httplib::Request& request,
                           httplib::Response& response) {
    int latency = 0;
    {
        QMutexLocker lock(&m_mutex);
        latency = m_latencyMs;
    }
    if (latency > 0)
        QThread::msleep(static_cast<unsigned long>(latency));
    QString operation;
    XmlDocument document;
    const QString error = Check(service, request, operation, document);
    const QByteArray body = QByteArray::fromStdString(request.body);
    int status = 200;
    QByteArray answer;
    {
        const QMutexLocker lock(&m_mutex);
        m_requests[operation.isEmpty() ? QStringLiteral("?") : operation].append(body);
        if (!error.isEmpty()) {
            m_errors.append(service + QStringLiteral(": ") + error);
            status = 500;
            answer = Canned(QStringLiteral("cwu_fault"));
        } else if (service == kBrokerKolce) {
            answer = AnswerToKolce(document, status);
        } else {
            answer = AnswerTo(operation, document, status);
        }
    }
    if (answer == "zerwane") {
        // A length promised and never sent: the client sees the connection end mid-answer.
        response.set_content_provider(4096, "text/xml; charset=utf-8",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (answer.isEmpty() && service == kBrokerKolce) {
        {
            const QMutexLocker lock(&m_mutex);
            m_held = true;
        }
        m_bed.Server().WaitUntilStopped(30000);
        answer = Canned(QStringLiteral("kolce_ok"), {{QStringLiteral("TEXT"), m_kolceText}});
    }
    if (answer.isEmpty()) {
        // The slow answer: held until the test ends, past any client's time limit.
        m_bed.Server().WaitUntilStopped(30000);
        answer = Canned(QStringLiteral("cwu_brak_w_wykazie"));
    }
    response.status = status;
    response.set_content(answer.toStdString(), "text/xml; charset=utf-8");
}

QByteArray FakeNfzBroker::AnswerToKolce(const XmlDocument& request, int& status) {
    const QString action = request.Root().FindDescendant(QStringLiteral("localname")).Text();
    const QString name = m_kolceAnswers.value(action, QStringLiteral("kolce_ok"));
    if (name == QStringLiteral("wolna"))
        return {};
    if (name == QStringLiteral("zerwane"))
        return "zerwane";
    if (name.endsWith(QStringLiteral("fault")))
        status = 500;
    QHash<QString, QString> values = m_kolceRow;
    values.insert(QStringLiteral("TEXT"), m_kolceText);
    return Canned(name, values);
}

QByteArray FakeNfzBroker::AnswerTo(const QString& operation, const XmlDocument& request, int& status) {
    if (operation == QStringLiteral("login")) {
        if (m_refuseLogin) {
            status = 500;
            return Canned(QStringLiteral("login_fault"));
        }
        return Canned(QStringLiteral("login"), {{QStringLiteral("LOGINRETURN"), m_loginReturn}});
    }
    if (operation == QStringLiteral("logout"))
        return Canned(QStringLiteral("logout"));
    const QString pesel = request.Root().FindDescendant(QStringLiteral("numer_pesel")).Text();
    const QString name = m_answers.value(pesel, QStringLiteral("cwu_brak_w_wykazie"));
    if (name == QStringLiteral("wolna"))
        return {};
    if (name.endsWith(QStringLiteral("fault")))
        status = 500;
    return Canned(name, {{QStringLiteral("PESEL"), pesel}});
}
