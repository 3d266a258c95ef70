#include "testsupport/net/FakeZusService.h"

#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <cstdlib>

namespace {

const QString kKanal = QStringLiteral("http://zus.pl/b2b/zus/channel/gabinetowe");
const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kPath = QStringLiteral("/ws/zus.channel.gabinetoweV2:zla");
const QString kAction = QStringLiteral("zus_channel_zla_Binder_");

// One operation of the channel: its request's children in the schema's order (a "!" marks the
// required ones) and the XPath checks its request must pass (the body element is the context).
struct Operation {
    const char* name;
    std::vector<const char*> children;
    std::vector<const char*> checks;
};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"zalogujPodpisem",
         {"PodpisaneOswiadczenie!", "MetodaWeryfikacji!", "NumerPrawaWykonywaniaZawodu"},
         {"MetodaWeryfikacji = 'certyfikat' or MetodaWeryfikacji = 'ePuap'"}},
        {"notyfikujAnulowanieZla",
         {"IdSesji!", "DaneNotyfikacji!"},
         {"DaneNotyfikacji/SeriaNumerZla[Seria and Numer]", "DaneNotyfikacji/MiejsceWykonywaniaZawodu"}},
        {"sprawdzMozliwoscElektronizacji", {"IdSesji!", "SeriaNumerZla"}, {}},
        {"sprawdzMozliwoscAnulowania",
         {"IdSesji!", "SeriaNumerZla"},
         {"count(SeriaNumerZla[Seria and Numer]) > 0"}},
        {"pobierzUprawnieniaNaDzien", {"IdSesji!", "Data"}, {"not(Data) or string-length(Data) = 10"}},
        {"pobierzIdentyfikatorDokumentu",
         {"IdSesji!", "IloscIdentyfikatorow!"},
         {"number(IloscIdentyfikatorow) > 0"}},
        {"pobierzListeZlaUbezpieczonego",
         {"IdSesji!", "Ubezpieczony!", "Stronicowanie!", "Sortowanie", "Filtrowanie", "KontekstDostepu!"},
         {"Stronicowanie/RekordyOd and Stronicowanie/LiczbaRekordow",
          "not(Sortowanie) or count(Sortowanie/*) = count(Sortowanie/WarunekSortowania)",
          "not(Filtrowanie) or Filtrowanie/LogiczneZlaczenieWarunkow = 'AND' or "
          "Filtrowanie/LogiczneZlaczenieWarunkow = 'OR'"}},
        {"walidujDokumenty",
         {"IdSesji!", "Tryb!", "ListaDokumentow", "Dokument"},
         {"count(ListaDokumentow) + count(Dokument) = 1",
          "count(ListaDokumentow/*) = count(ListaDokumentow/Dokument[@NrRef and count(KEDU/KEDU) = 1])",
          "not(Dokument) or Dokument[@NrRef and count(KEDU/KEDU) = 1]"}},
        {"rezerwujSeriaNumerZla", {"IdSesji!", "Liczba!"}, {"number(Liczba) > 0"}},
        {"nadajSeriaNumerZla",
         {"IdSesji!", "ParaDokumentow!"},
         {"count(ParaDokumentow) = count(ParaDokumentow[Oryginal/KEDU/KEDU and Kopia/KEDU/KEDU])"}},
        {"pobierzOswiadczenie", {}, {"count(node()) = 0"}},
        {"pobierzSeriaNumerZla",
         {"in!"},
         {"count(in/KolekcjaPaczekDokumentowZla[Oryginal/idDokumentu and Kopia/idDokumentu]) > 0"}},
        {"sprawdzMozliwoscUniewaznienia", {"IdSesji!", "SeriaNumerZla"}, {}},
        {"pobierzSlownikPrzyczynAnulowania", {"IdSesji!"}, {}},
        {"pobierzListePr4Ubezpieczonego",
         {"IdSesji!", "Stronicowanie!", "Ubezpieczony!", "DataOd", "DataDo", "KontekstDostepu!"},
         {"not(DataOd) or string-length(DataOd) = 10"}},
        {"pobierzDokument",
         {"IdSesji!", "RodzajDokumentu!", "SeriaNumerZla!", "KontekstDostepu!"},
         {"SeriaNumerZla/Seria and SeriaNumerZla/Numer"}},
        {"pobierzUppDlaDokumentu",
         {"IdSesji!", "RodzajDokumentu!", "SeriaNumerZla!"},
         {"SeriaNumerZla/Seria and SeriaNumerZla/Numer"}},
        {"pobierzDaneUbezpieczonego", {"IdSesji!", "Ubezpieczony!", "KontekstDostepu!"}, {}},
        {"pobierzLiterowyKodChoroby",
         {"IdSesji!", "DataPoczatkuNiezdolnosci!", "StatystycznyKodChoroby!", "Ubezpieczony!"},
         {"string-length(DataPoczatkuNiezdolnosci) = 10"}},
        {"pobierzCzlonkowRodzinyUbezpieczonego", {"IdSesji!", "Ubezpieczony!", "KontekstDostepu!"}, {}},
        {"usunSesje", {"IdSesji!"}, {}},
        {"wyslijDokumenty",
         {"IdSesji!", "Tryb!", "Dokument!"},
         {"Tryb = 'Biezacy' or Tryb = 'Alternatywny'",
          "count(Dokument) = count(Dokument[@NrRef and count(KEDU/KEDU) = 1])"}},
        {"pobierzPlatnikowUbezpieczonego", {"IdSesji!", "Ubezpieczony!", "MiejsceUbezpieczenia"}, {}},
    };
    return operations;
}

const Operation* Find(const QString& name) {
    for (const Operation& operation : Operations())
        if (name == QLatin1String(operation.name))
            return &operation;
    return nullptr;
}

// The answer of an operation that went well.
const QString kOk = QStringLiteral("<Rezultat><KodBledu>0</KodBledu><OpisBledu></OpisBledu></Rezultat>");

QString Envelope(const QString& body) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope xmlns:soapenv=\"%1\">"
                          "<soapenv:Header/><soapenv:Body>%2</soapenv:Body></soapenv:Envelope>")
        .arg(kSoap11, body);
}

QString Fault(const QString& reason) {
    QString escaped = reason;
    escaped.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
    return Envelope(QStringLiteral("<soapenv:Fault><faultcode>soapenv:Server</faultcode><faultstring>%1"
                                   "</faultstring></soapenv:Fault>")
                        .arg(escaped));
}

QString Escaped(const QString& text) {
    QString result = text;
    return result.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"));
}

} // namespace

const QString FakeZusService::Uzytkownik = QStringLiteral("lekarz-zus");
const QString FakeZusService::Haslo = QStringLiteral("Tajne-Haslo-1");
const QString FakeZusService::Sesja = QStringLiteral("SES-4f1c9a7e-2b3d");
const QByteArray FakeZusService::Oswiadczenie =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Oswiadczenie xmlns=\"http://zus.pl/b2b/oswiadczenie\">"
    "<Tresc>Oświadczam, że jestem lekarzem uprawnionym do wystawiania zaświadczeń lekarskich.</Tresc>"
    "<Data>2026-01-15T10:00:00</Data></Oswiadczenie>";

FakeZusService::FakeZusService(const QString& signersCa) : m_signersCa(signersCa) {
    m_bed.Server().Post(kPath, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response);
    });
}

int FakeZusService::Port() const {
    return const_cast<HttpsTestBed&>(m_bed).Server().Port();
}

QString FakeZusService::SettingsText() const {
    return QStringLiteral("[ZUS]\r\nSerwer=127.0.0.1\r\nPort=%1\r\nPlikCA=%2\r\n")
        .arg(Port())
        .arg(m_bed.CaFile());
}

void FakeZusService::SetAnswer(const QString& operation, const QString& content) {
    std::lock_guard lock(m_mutex);
    m_answers[operation] = content;
}

void FakeZusService::SetHandler(const QString& operation,
                                std::function<QString(const XmlNode& call)> handler) {
    std::lock_guard lock(m_mutex);
    m_handlers[operation] = std::move(handler);
}

void FakeZusService::SetFault(const QString& operation, const QString& reason) {
    std::lock_guard lock(m_mutex);
    m_faults[operation] = reason;
}

void FakeZusService::SetDrop(const QString& operation, bool drop) {
    std::lock_guard lock(m_mutex);
    m_drops.removeAll(operation);
    if (drop)
        m_drops << operation;
}

void FakeZusService::SetDelay(const QString& operation, int milliseconds) {
    std::lock_guard lock(m_mutex);
    m_delays[operation] = milliseconds;
}

void FakeZusService::SetLoginCode(const QString& code) {
    std::lock_guard lock(m_mutex);
    m_loginCode = code;
}

void FakeZusService::SetCredentials(const QString& user, const QString& password) {
    std::lock_guard lock(m_mutex);
    m_user = user;
    m_password = password;
}

QStringList FakeZusService::Operations() const {
    std::lock_guard lock(m_mutex);
    return m_operations;
}

QStringList FakeZusService::Bledy() const {
    std::lock_guard lock(m_mutex);
    return m_errors;
}

QByteArray FakeZusService::LastRequest(const QString& operation) const {
    std::lock_guard lock(m_mutex);
    return m_requests.value(operation);
}

QList<QByteArray> FakeZusService::Requests(const QString& operation) const {
    std::lock_guard lock(m_mutex);
    return m_allRequests.value(operation);
}

bool FakeZusService::SessionOpen() const {
    std::lock_guard lock(m_mutex);
    return m_session;
}

bool FakeZusService::SignatureVerifies(const QString& signedDeclaration) const {
    const QString path = m_bed.FilePath(QStringLiteral("oswiadczenie-%1.xml").arg(m_files));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(signedDeclaration.toUtf8());
    file.close();
    const QString command =
        QStringLiteral("xmlsec1 --verify --trusted-pem '%1' --enabled-key-data x509 --id-attr:Id "
                       "'http://uri.etsi.org/01903/v1.3.2#:SignedProperties' --id-attr:Id "
                       "'http://www.w3.org/2000/09/xmldsig#:Object' '%2' >/dev/null 2>&1")
            .arg(m_signersCa, path);
    return std::system(command.toLocal8Bit().constData()) == 0;
}

QString FakeZusService::Check(const QString& operation, const QByteArray& body,
                              const httplib::Request& request) {
    const QString action = QString::fromStdString(request.get_header_value("SOAPAction"));
    if (action != u'"' + kAction + operation + u'"')
        return QStringLiteral("SOAPAction %1").arg(action);
    if (!QString::fromStdString(request.get_header_value("Content-Type"))
             .startsWith(QLatin1String("text/xml")))
        return QStringLiteral("Content-Type");
    const Operation* known = Find(operation);
    if (known == nullptr)
        return QStringLiteral("nieznana operacja %1").arg(operation);
    const XmlDocument document = XmlDocument::Parse(body);
    const XmlNode call = document.Root();
    if (call.NamespaceUri() != kKanal)
        return QStringLiteral("przestrzeń nazw %1").arg(call.NamespaceUri());
    if (call.XPathString(QStringLiteral("count(.//*[namespace-uri() != ''])")) != QLatin1String("0"))
        return QStringLiteral("kwalifikowane elementy wewnątrz %1").arg(operation);
    // Known children in the schema's order, the required ones present.
    qsizetype position = 0;
    for (const XmlNode& child : call.ChildElements()) {
        qsizetype found = -1;
        for (qsizetype i = position; i < qsizetype(known->children.size()); ++i) {
            if (QString::fromLatin1(known->children[i]).remove(u'!') == child.LocalName()) {
                found = i;
                break;
            }
        }
        if (found < 0)
            return QStringLiteral("element %1 nie na swoim miejscu").arg(child.LocalName());
        position = found;
    }
    for (const char* child : known->children) {
        const QString name = QString::fromLatin1(child);
        if (name.endsWith(u'!') && call.FindChild(name.chopped(1)).IsNull())
            return QStringLiteral("brak elementu %1").arg(name.chopped(1));
    }
    for (const char* check : known->checks) {
        if (call.XPathString(QStringLiteral("boolean(%1)").arg(QLatin1String(check))) !=
            QLatin1String("true"))
            return QStringLiteral("niespełnione %1").arg(QLatin1String(check));
    }
    return {};
}

void FakeZusService::Answer(const httplib::Request& request, httplib::Response& response) {
    QByteArray expected;
    {
        std::lock_guard lock(m_mutex);
        expected = "Basic " + (m_user + u':' + m_password).toUtf8().toBase64();
    }
    if (QByteArray::fromStdString(request.get_header_value("Authorization")) != expected) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"zus\"");
        return;
    }
    QString envelope;
    int delay = 0;
    {
        std::lock_guard lock(m_mutex);
        XmlNode call;
        XmlDocument received;
        QString operation;
        QString reason;
        try {
            received = XmlDocument::Parse(QByteArray::fromStdString(request.body));
            const XmlNode soapBody = received.Root().FindChild(QStringLiteral("Body"), kSoap11);
            call = soapBody.IsNull() ? XmlNode() : soapBody.FirstChildElement();
            if (received.Root().NamespaceUri() != kSoap11 || call.IsNull())
                reason = QStringLiteral("to nie koperta SOAP 1.1");
        } catch (const std::exception&) {
            reason = QStringLiteral("niepoprawny XML");
        }
        if (reason.isEmpty()) {
            operation = call.LocalName();
            m_operations << operation;
            const XmlDocument alone = XmlDocument::FromCopy(call);
            m_requests[operation] = alone.Root().ToUtf8();
            m_allRequests[operation] << m_requests[operation];
            reason = Check(operation, m_requests[operation], request);
        }
        delay = m_delays.value(operation);
        if (reason.isEmpty() && m_drops.contains(operation)) {
            // The promised body never comes: the client sees the connection end mid-answer.
            response.set_content_provider(1024, "text/xml",
                                          [](size_t, size_t, httplib::DataSink&) { return false; });
            return;
        }
        if (!reason.isEmpty()) {
            m_errors << operation + QStringLiteral(": ") + reason;
            response.status = 500;
            envelope = Fault(QStringLiteral("Niepoprawne zapytanie: ") + reason);
        } else if (m_faults.contains(operation)) {
            response.status = 500;
            envelope = Fault(m_faults.value(operation));
        } else {
            QString content;
            const bool sessionCall = operation != QLatin1String("pobierzOswiadczenie") &&
                                     operation != QLatin1String("zalogujPodpisem");
            const QString session = operation == QLatin1String("pobierzSeriaNumerZla")
                                        ? call.XPathString(QStringLiteral("string(in/idSesji)"))
                                        : call.XPathString(QStringLiteral("string(IdSesji)"));
            if (sessionCall && (!m_session || session != Sesja)) {
                m_errors << operation + QStringLiteral(": sesja ") + session;
                const QString bad =
                    QStringLiteral("<Rezultat><KodBledu>-2</KodBledu><OpisBledu>Sesja wygasła lub "
                                   "jest nieprawidłowa</OpisBledu></Rezultat>");
                content = operation == QLatin1String("pobierzSeriaNumerZla")
                              ? QStringLiteral("<out>") + bad + QStringLiteral("</out>")
                              : bad;
            } else if (operation == QLatin1String("pobierzOswiadczenie")) {
                content = QStringLiteral("<Oswiadczenie>%1</Oswiadczenie>")
                              .arg(Escaped(QString::fromUtf8(Oswiadczenie)));
            } else if (operation == QLatin1String("zalogujPodpisem")) {
                ++m_files;
                const QString signedText = call.FindChild(QStringLiteral("PodpisaneOswiadczenie")).Text();
                const bool good =
                    signedText.contains(QStringLiteral("<Tresc>Oświadczam")) && SignatureVerifies(signedText);
                if (!good)
                    m_errors << operation + QStringLiteral(": podpis");
                const QString code = good ? m_loginCode : QStringLiteral("2");
                // The service opens the session on its success codes only.
                const bool success = good && code.count(u'0') == code.size();
                m_session = m_session || success;
                content = QStringLiteral("<IdSesji>%1</IdSesji><Rezultat><KodBledu>%2</"
                                         "KodBledu><OpisBledu>%3</OpisBledu></Rezultat>")
                              .arg(Sesja, code,
                                   good ? (success ? QString() : QStringLiteral("Odmowa logowania"))
                                        : QStringLiteral("Niepoprawny podpis oświadczenia"));
            } else if (operation == QLatin1String("usunSesje")) {
                m_session = false;
                content = m_answers.value(operation, kOk);
            } else if (m_handlers.contains(operation)) {
                content = m_handlers.value(operation)(call);
            } else {
                content =
                    m_answers.value(operation, operation == QLatin1String("pobierzSeriaNumerZla")
                                                   ? QStringLiteral("<out>") + kOk + QStringLiteral("</out>")
                                                   : kOk);
            }
            envelope = Envelope(QStringLiteral("<ns2:%1Response xmlns:ns2=\"%2\">%3</ns2:%1Response>")
                                    .arg(operation, kKanal, content));
        }
    }
    if (delay > 0)
        m_bed.Server().WaitUntilStopped(delay);
    response.set_content(envelope.toStdString(), "text/xml;charset=utf-8");
}
