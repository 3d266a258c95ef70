#include "testsupport/net/FakeRegonService.h"

#include "platform/xml/XmlDocument.h"

namespace {

const QString kNamespace = QStringLiteral("http://CIS/BIR/PUBL/2014/07");
const QString kPath = QStringLiteral("/wsBIR/UslugaBIRzewnPubl.svc");

// Text as the service's XML writer escapes it: the three markup characters, and carriage
// returns as character references.
QString Escaped(const QString& text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            result += QStringLiteral("&amp;");
        else if (c == u'<')
            result += QStringLiteral("&lt;");
        else if (c == u'>')
            result += QStringLiteral("&gt;");
        else if (c == u'\r')
            result += QStringLiteral("&#xD;");
        else
            result += c;
    }
    return result;
}

// The data as the service writes it: indented, with Windows line ends.
QString DataXml(const QList<FakeRegonService::Fields>& entries) {
    QString xml = QStringLiteral("<root>\r\n");
    for (const FakeRegonService::Fields& entry : entries) {
        xml += QStringLiteral("  <dane>\r\n");
        for (const auto& [name, value] : entry)
            xml += QStringLiteral("    <%1>%2</%1>\r\n").arg(name, Escaped(value));
        xml += QStringLiteral("  </dane>\r\n");
    }
    return xml + QStringLiteral("</root>");
}

QString Envelope(const QString& action, const QString& body) {
    return QStringLiteral("<s:Envelope xmlns:s=\"http://www.w3.org/2003/05/soap-envelope\" "
                          "xmlns:a=\"http://www.w3.org/2005/08/addressing\"><s:Header><a:Action "
                          "s:mustUnderstand=\"1\">%1</a:Action></s:Header><s:Body>%2</s:Body></s:Envelope>")
        .arg(action, body);
}

QString Result(const QString& operation, const QString& text) {
    return Envelope(kNamespace + QStringLiteral("/IUslugaBIRzewnPubl/") + operation +
                        QStringLiteral("Response"),
                    QStringLiteral("<%1Response xmlns=\"%2\"><%1Result>%3</%1Result></%1Response>")
                        .arg(operation, kNamespace, Escaped(text)));
}

QString Fault(const QString& reason) {
    return Envelope(QStringLiteral("http://www.w3.org/2005/08/addressing/soap/fault"),
                    QStringLiteral("<s:Fault><s:Code><s:Value>s:Receiver</s:Value><s:Subcode><s:Value "
                                   "xmlns:a=\"http://schemas.microsoft.com/net/2005/12/"
                                   "windowscommunicationfoundation/dispatcher\">a:InternalServiceFault"
                                   "</s:Value></s:Subcode></s:Code><s:Reason><s:Text xml:lang=\"pl-PL\">%1"
                                   "</s:Text></s:Reason></s:Fault>")
                        .arg(Escaped(reason)));
}

} // namespace

const QString FakeRegonService::Key = QStringLiteral("abcdef0123456789abcd");
const QString FakeRegonService::Session = QStringLiteral("s1e2s3j4a5b6i7r8x9y0");

FakeRegonService::FakeRegonService() {
    m_bed.Server().Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
}

QString FakeRegonService::SettingsText() const {
    return QStringLiteral("BIR_ADRES=%1\r\nBIR_NAMESPACE=http://CIS\r\nBIR_KLUCZ=%2\r\nCA_PLIK=%3\r\n")
        .arg(RootUrl(), Key, m_bed.CaFile());
}

void FakeRegonService::SetSearchResult(const QString& nip, const QList<Fields>& entries) {
    std::lock_guard lock(m_mutex);
    m_searches[nip] = entries;
}

void FakeRegonService::SetFullReport(const QString& regon, const Fields& fields) {
    std::lock_guard lock(m_mutex);
    m_reports[regon] = fields;
}

void FakeRegonService::SetFault(const QString& operation, const QString& reason) {
    std::lock_guard lock(m_mutex);
    m_faults[operation] = reason;
}

QStringList FakeRegonService::Operations() const {
    std::lock_guard lock(m_mutex);
    return m_operations;
}

void FakeRegonService::Answer(const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(m_mutex);
    const XmlDocument received = XmlDocument::Parse(QByteArray::fromStdString(request.body));
    const XmlNode call = received.Root().FindChild(QStringLiteral("Body")).FirstChildElement();
    const QString operation = call.LocalName();
    m_operations << operation;
    const bool session = QString::fromStdString(request.get_header_value("sid")) == Session;
    QString envelope;
    if (m_faults.contains(operation)) {
        response.status = 500;
        envelope = Fault(m_faults.value(operation));
    } else if (operation == QLatin1String("Zaloguj")) {
        const QString key = call.FindChild(QStringLiteral("pKluczUzytkownika")).Text();
        envelope = Result(operation, key == Key ? Session : QString());
    } else if (operation == QLatin1String("DaneSzukaj")) {
        const QString nip = call.FindDescendant(QStringLiteral("Nip")).Text();
        QList<Fields> entries = m_searches.value(nip);
        for (Fields& entry : entries) {
            QString regon;
            for (const auto& [name, value] : entry)
                if (name == QLatin1String("Regon"))
                    regon = value;
            const QString regon14 = regon.size() == 9 ? regon + QStringLiteral("00000") : regon;
            entry.insert(
                1,
                {QStringLiteral("RegonLink"),
                 QStringLiteral("<a href='javascript:danePobierzPelnyRaport(\"%1\",\"DaneRaportPrawnaPubl\", "
                                "0);'>%2</a>")
                     .arg(regon14, regon)});
            entry << qMakePair(QStringLiteral("Typ"), QStringLiteral("P"))
                  << qMakePair(QStringLiteral("SilosID"), QStringLiteral("6"));
        }
        envelope = Result(operation, session && !entries.isEmpty() ? DataXml(entries) : QString());
    } else if (operation == QLatin1String("DanePobierzPelnyRaport")) {
        const QString regon = call.FindChild(QStringLiteral("pRegon")).Text();
        envelope = Result(operation, session && m_reports.contains(regon) ? DataXml({m_reports.value(regon)})
                                                                          : QString());
    } else if (operation == QLatin1String("Wyloguj")) {
        const bool known = call.FindChild(QStringLiteral("pIdentyfikatorSesji")).Text() == Session;
        envelope = Result(operation, known ? QStringLiteral("true") : QStringLiteral("false"));
    } else {
        response.status = 500;
        envelope = Fault(QStringLiteral("Nieznana operacja ") + operation);
    }
    // The frame's boundary and the root's Content-ID as the service's platform writes them.
    ++m_answers;
    const std::string boundary = "uuid:7c0d2a4e-5b61-4f38-9e1a-3d2f6b8c9a0" + std::to_string(m_answers % 10) +
                                 "+id=" + std::to_string(m_answers);
    const std::string body =
        "\r\n--" + boundary +
        "\r\nContent-ID: <http://tempuri.org/0>\r\nContent-Transfer-Encoding: 8bit\r\n"
        "Content-Type: application/xop+xml;charset=utf-8;type=\"application/soap+xml\"\r\n\r\n" +
        envelope.toStdString() + "\r\n--" + boundary + "--\r\n";
    response.set_content(body,
                         "multipart/related; type=\"application/xop+xml\"; start=\"<http://tempuri.org/0>\"; "
                         "boundary=\"" +
                             boundary + "\"; start-info=\"application/soap+xml\"");
}
