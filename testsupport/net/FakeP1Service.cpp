#include "testsupport/net/FakeP1Service.h"

#include <chrono>
#include <thread>

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "testsupport/SourceTree.h"
#include "testsupport/xml/XsdCheck.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

const QString FakeP1Service::Sciezka = QStringLiteral("/services/ObslugaSkierowaniaWS");
const QString FakeP1Service::SciezkaUprawnien = QStringLiteral("/services/ObslugaUprawnienDoDokMedWS");
const QString FakeP1Service::SciezkaZgod = QStringLiteral("/services/ObslugaZgodPacjentaWS");
const QString FakeP1Service::SciezkaRecept = QStringLiteral("/services/ObslugaReceptyWS");
const QString FakeP1Service::Baza = QStringLiteral("http://csioz.test");

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kWsse =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");

bool Recepty(const std::string& sciezka) {
    return QString::fromStdString(sciezka) == FakeP1Service::SciezkaRecept;
}

// The message namespaces of the service at a path.
QString Ws(const std::string& sciezka) {
    const QString s = QString::fromStdString(sciezka);
    return FakeP1Service::Baza +
           (s == FakeP1Service::SciezkaUprawnien ? QStringLiteral("/p1/uprawnienia/ws/v20180914")
            : s == FakeP1Service::SciezkaZgod    ? QStringLiteral("/p1/zgody/ws/v20190530")
            : s == FakeP1Service::SciezkaRecept  ? QStringLiteral("/p1/erecepta/ws/v20170510")
                                                 : QStringLiteral("/p1/eskierowanie/ws/v20180509"));
}
QString Mt(const std::string& sciezka) {
    const QString s = QString::fromStdString(sciezka);
    return FakeP1Service::Baza +
           (s == FakeP1Service::SciezkaUprawnien ? QStringLiteral("/p1/uprawnienia/mt/v20180914")
            : s == FakeP1Service::SciezkaZgod    ? QStringLiteral("/p1/zgody/mt/v20190530")
            : s == FakeP1Service::SciezkaRecept  ? QStringLiteral("/p1/erecepta/mt/v20170510")
                                                 : QStringLiteral("/p1/eskierowanie/mt/v20180509"));
}
QString Wspolne(const std::string& sciezka = {}) {
    return FakeP1Service::Baza + (Recepty(sciezka) ? QStringLiteral("/p1/wspolne/mt/v20170510")
                                                   : QStringLiteral("/p1/wspolne/mt/v20180509"));
}
QString Kontekst(const std::string& sciezka = {}) {
    return FakeP1Service::Baza + (Recepty(sciezka) ? QStringLiteral("/p1/kontekst/mt/v20170510")
                                                   : QStringLiteral("/p1/kontekst/mt/v20180509"));
}
QString PrefiksKontekstu(const std::string& sciezka) {
    return Recepty(sciezka) ? QStringLiteral("urn:csioz:p1:erecepta:kontekst:")
                            : QStringLiteral("urn:csioz:p1:kontekst:");
}
QString Wyjatki(const std::string& sciezka = {}) {
    return FakeP1Service::Baza + (Recepty(sciezka) ? QStringLiteral("/p1/wyjatki/mt/v20170510")
                                                   : QStringLiteral("/p1/wyjatki/mt/v20180509"));
}

const QString kWsu =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd");
const QString kDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
// The namespaces' base the platform publishes; the tests configure their own.
const QString kBazaOpisu = QStringLiteral("http://csioz.gov.pl");

QString Opis(const char* plik) {
    return KvnSourceTree::Path(QStringLiteral("prescriptions/bindings/p1/erecepta/") + QLatin1String(plik));
}

// A node alone, in the published namespaces.
QByteArray WOpisie(const XmlNode& node) {
    QByteArray tekst = XmlDocument::FromCopy(node).ToUtf8();
    return tekst.replace(FakeP1Service::Baza.toUtf8() + '/', kBazaOpisu.toUtf8() + '/');
}

// The WS-Security signature: the certificate the envelope carries must be of the authority, and
// xmlsec1 must verify the signature with it over references that include the body and the call
// context. Gives what is wrong, empty when nothing.
QString PodpisWss(const XmlDocument& document, const QByteArray& envelope, const TestCertificate& authority) {
    const XmlNamespaces ns = {{QStringLiteral("s"), kSoap11},
                              {QStringLiteral("wsse"), kWsse},
                              {QStringLiteral("wsu"), kWsu},
                              {QStringLiteral("ds"), kDsig}};
    const QByteArray der = QByteArray::fromBase64(
        document
            .XPathString(
                QStringLiteral("string(/s:Envelope/s:Header/wsse:Security/wsse:BinarySecurityToken)"), ns)
            .trimmed()
            .toLatin1());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<X509, decltype(&X509_free)> cert(d2i_X509(nullptr, &p, long(der.size())), X509_free);
    if (!cert)
        return QStringLiteral("brak certyfikatu w nagłówku WS-Security");
    EVP_PKEY* caKey = X509_get0_pubkey(authority.Certificate.get());
    if (caKey == nullptr || X509_verify(cert.get(), caKey) != 1)
        return QStringLiteral("certyfikat WS-Security nie jest wydany przez zaufany urząd");
    const QString body = document.XPathString(QStringLiteral("string(/s:Envelope/s:Body/@wsu:Id)"), ns);
    const QString kontekst = document.XPathString(
        QStringLiteral("string(/s:Envelope/s:Header/*[local-name()='kontekstWywolania']/@wsu:Id)"), ns);
    QStringList odwolania;
    for (const XmlNode& r : document.XPathNodes(
             QStringLiteral("/s:Envelope/s:Header/wsse:Security/ds:Signature/ds:SignedInfo/ds:Reference"),
             ns))
        odwolania << r.Attribute(QStringLiteral("URI"));
    if (body.isEmpty() || !odwolania.contains(u'#' + body))
        return QStringLiteral("podpis WS-Security nie obejmuje treści komunikatu");
    if (kontekst.isEmpty() || !odwolania.contains(u'#' + kontekst))
        return QStringLiteral("podpis WS-Security nie obejmuje kontekstu wywołania");

    QTemporaryDir dir;
    const auto zapisz = [&](const char* nazwa, const QByteArray& tresc) {
        QFile f(dir.filePath(QLatin1String(nazwa)));
        if (f.open(QIODevice::WriteOnly))
            f.write(tresc);
        return f.fileName();
    };
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert.get());
    char* dane = nullptr;
    const long dlugosc = BIO_get_mem_data(bio, &dane);
    const QString pem = zapisz("wss.pem", QByteArray(dane, int(dlugosc)));
    BIO_free(bio);
    QProcess xmlsec;
    xmlsec.setProcessChannelMode(QProcess::MergedChannels);
    xmlsec.start(QStringLiteral("xmlsec1"),
                 {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"), pem,
                  QStringLiteral("--id-attr:Id"), QStringLiteral("Body"), QStringLiteral("--id-attr:Id"),
                  QStringLiteral("kontekstWywolania"), zapisz("koperta.xml", envelope)});
    if (!xmlsec.waitForFinished(60000) || xmlsec.exitCode() != 0)
        return QStringLiteral("podpis WS-Security nie weryfikuje się: ") +
               QString::fromUtf8(xmlsec.readAll()).simplified();
    return {};
}

// The extended search of a patient's prescriptions came with a later version of the interface
// than the published copy of the description (its 26 operations): its messages are not checked.
bool PozaOpisem(const QString& element) {
    return element.startsWith(QStringLiteral("RozszerzoneWyszukiwanieReceptUslugobiorcy"));
}

QString Escape(const QString& text) {
    return text.toHtmlEscaped();
}

QString Weryfikacja(bool ostrzezenia) {
    QString w = QStringLiteral("<ns2:dataWeryfikacji>2026-03-05T10:00:00</ns2:dataWeryfikacji>"
                               "<ns2:identyfikatorZbioruRegul>ZR-1</ns2:identyfikatorZbioruRegul>");
    if (!ostrzezenia)
        return w + QStringLiteral("<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:pozytywny</"
                                  "ns2:wynikWeryfikacji>");
    return w +
           QStringLiteral(
               "<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</ns2:wynikWeryfikacji>"
               "<ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>REG.1</ns2:kodRegulyWeryfikacji>"
               "<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:pozytywny</ns2:wynikWeryfikacji>"
               "</ns2:wynikWeryfikacjiReguly>"
               "<ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>REG.2</ns2:kodRegulyWeryfikacji>"
               "<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</ns2:wynikWeryfikacji>"
               "<ns2:opisProblemu>Brak telefonu</ns2:opisProblemu>"
               "<ns2:miejsceWystapieniaBledu>/ClinicalDocument/recordTarget</ns2:miejsceWystapieniaBledu>"
               "</ns2:wynikWeryfikacjiReguly>"
               "<ns2:wynikWeryfikacjiReguly><ns2:kodRegulyWeryfikacji>REG.3</ns2:kodRegulyWeryfikacji>"
               "<ns2:wynikWeryfikacji>urn:csioz:p1:kodWynikuWeryfikacji:ostrzezenie</ns2:wynikWeryfikacji>"
               "<ns2:opisProblemu>Kod pocztowy</ns2:opisProblemu>"
               "<ns2:miejsceWystapieniaBledu>/ClinicalDocument/author</ns2:miejsceWystapieniaBledu>"
               "</ns2:wynikWeryfikacjiReguly>");
}

} // namespace

FakeP1Service::FakeP1Service() : m_bed(true) {
    for (const QString& sciezka : {Sciezka, SciezkaUprawnien, SciezkaZgod, SciezkaRecept})
        m_bed.Server().Post(sciezka, [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
}

QString FakeP1Service::Serwer() const {
    QString url = m_bed.Url(QStringLiteral("/"));
    url.chop(1);
    return url;
}

void FakeP1Service::SetTryb(Tryb tryb) {
    std::lock_guard lock(m_mutex);
    m_tryb = tryb;
}

void FakeP1Service::SetAnswer(const QString& operation, const QString& content) {
    std::lock_guard lock(m_mutex);
    m_answers[operation] = content;
}

void FakeP1Service::QueueAnswer(const QString& operation, const QString& content) {
    std::lock_guard lock(m_mutex);
    m_queued[operation] << content;
}

void FakeP1Service::SetWynik(const QString& major, const QString& minor, const QString& komunikat) {
    std::lock_guard lock(m_mutex);
    m_major = major;
    m_minor = minor;
    m_komunikat = komunikat;
}

void FakeP1Service::SetFaultString(const QString& text) {
    std::lock_guard lock(m_mutex);
    m_faultString = text;
}

void FakeP1Service::SetDokument(const QByteArray& document) {
    std::lock_guard lock(m_mutex);
    m_dokument = document;
}

QStringList FakeP1Service::Operations() const {
    std::lock_guard lock(m_mutex);
    return m_operations;
}

QStringList FakeP1Service::Bledy() const {
    std::lock_guard lock(m_mutex);
    return m_bledy;
}

QList<QByteArray> FakeP1Service::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<QByteArray> FakeP1Service::Dokumenty() const {
    std::lock_guard lock(m_mutex);
    return m_dokumenty;
}

QMap<QString, QString> FakeP1Service::KluczeRecept() const {
    std::lock_guard lock(m_mutex);
    return m_kluczeRecept;
}

QString FakeP1Service::Check(const httplib::Request& request, QString& operation, QString& major) const {
    XmlDocument document;
    try {
        document = XmlDocument::Parse(QByteArray::fromStdString(request.body));
    } catch (const EKvnError& error) {
        return QStringLiteral("niepoprawny XML: ") + error.Message();
    }
    const XmlNamespaces ns = {{QStringLiteral("s"), kSoap11},
                              {QStringLiteral("k"), Kontekst(request.path)},
                              {QStringLiteral("w"), Ws(request.path)},
                              {QStringLiteral("wsse"), kWsse}};
    const XmlNode body = document.XPathNode(QStringLiteral("/s:Envelope/s:Body/*[1]"), ns);
    if (body.IsNull() || body.NamespaceUri() != Ws(request.path) ||
        !body.LocalName().endsWith(QStringLiteral("Request")))
        return QStringLiteral("brak elementu żądania w przestrzeni usługi");
    operation = body.LocalName();
    operation.chop(7);
    operation[0] = operation[0].toLower();
    const std::string action = request.get_header_value("SOAPAction");
    if (QString::fromStdString(action) != u'"' + QStringLiteral("urn:") + operation + u'"')
        return QStringLiteral("SOAPAction %1 nie odpowiada operacji %2")
            .arg(QString::fromStdString(action), operation);
    if (document.XPathNode(QStringLiteral("/s:Envelope/s:Header/wsse:Security"), ns).IsNull())
        return QStringLiteral("brak nagłówka WS-Security");
    const auto atrybuty =
        document.XPathNodes(QStringLiteral("/s:Envelope/s:Header/k:kontekstWywolania/k:atrybut"), ns);
    if (atrybuty.size() != 7)
        return QStringLiteral("kontekst wywołania ma %1 atrybutów").arg(atrybuty.size());
    for (const XmlNode& a : atrybuty)
        if (a.FindChildren(QStringLiteral("wartosc"), Kontekst(request.path)).size() != 1 ||
            !a.Attribute(QStringLiteral("nazwa")).startsWith(PrefiksKontekstu(request.path)))
            return QStringLiteral("atrybut kontekstu %1 bez jednej wartości")
                .arg(a.Attribute(QStringLiteral("nazwa")));
    return m_zgodnosc ? CheckDescription(request, document, major) : QString();
}

QString FakeP1Service::CheckDescription(const httplib::Request& request, const XmlDocument& document,
                                        QString& major) const {
    return Sprawdz(request.path, document, QByteArray::fromStdString(request.body), major);
}

QString FakeP1Service::SprawdzZadanie(const std::string& path, const QByteArray& envelope,
                                      QString* major) const {
    QString m;
    const QString reason = Sprawdz(path, XmlDocument::Parse(envelope), envelope, m);
    if (major != nullptr)
        *major = m;
    return reason;
}

QString FakeP1Service::Sprawdz(const std::string& path, const XmlDocument& document,
                               const QByteArray& envelope, QString& major) const {
    const bool recepty = Recepty(path);
    if (recepty) {
        const XmlNamespaces ns = {{QStringLiteral("s"), kSoap11}, {QStringLiteral("k"), Kontekst(path)}};
        const XmlNode body = document.XPathNode(QStringLiteral("/s:Envelope/s:Body/*[1]"), ns);
        QStringList bledy;
        if (!PozaOpisem(body.LocalName()))
            bledy = XsdCheck::ErrorsByWsdl(Opis("ObslugaRecepty.wsdl"), WOpisie(body));
        bledy += XsdCheck::Errors(
            Opis("kontekst.xsd"),
            WOpisie(document.XPathNode(QStringLiteral("/s:Envelope/s:Header/k:kontekstWywolania"), ns)));
        if (!bledy.isEmpty())
            return QStringLiteral("żądanie niezgodne z opisem usługi: ") + bledy.join(QStringLiteral("; "));
    }
    const QString wss = PodpisWss(document, envelope, m_bed.Authority().Root());
    if (!wss.isEmpty())
        major = recepty ? QStringLiteral("urn:csioz:p1:erecepta:kodBleduMajor:bladPodpisuKomunikatuWSS")
                        : QStringLiteral("urn:csioz:p1:kodBleduMajor:bladPodpisuKomunikatuWSS");
    return wss;
}

// An answer of the e-prescription service that its description does not allow is the fake's own
// fault: the test that got it fails.
void FakeP1Service::CheckAnswer(const std::string& path, const QByteArray& envelope) {
    if (!m_zgodnosc || !Recepty(path))
        return;
    XmlDocument document;
    try {
        document = XmlDocument::Parse(envelope);
    } catch (const EKvnError&) {
        return; // the deliberately broken answers
    }
    const XmlNamespaces ns = {{QStringLiteral("s"), kSoap11}};
    XmlNode tresc = document.XPathNode(QStringLiteral("/s:Envelope/s:Body/*[1]"), ns);
    if (tresc.IsNull())
        return;
    if (tresc.LocalName() == u"Fault")
        tresc = document.XPathNode(QStringLiteral("/s:Envelope/s:Body/s:Fault/detail/*[1]"), ns);
    if (tresc.IsNull() || PozaOpisem(tresc.LocalName()))
        return;
    const QStringList bledy = XsdCheck::ErrorsByWsdl(Opis("ObslugaRecepty.wsdl"), WOpisie(tresc));
    if (!bledy.isEmpty()) {
        m_bledy << QStringLiteral("odpowiedź niezgodna z opisem usługi: ") + bledy.join(QStringLiteral("; "));
        ADD_FAILURE() << "the fake's answer breaks the service description: "
                      << bledy.join(u'\n').toStdString() << "\n"
                      << envelope.toStdString();
    }
}

QString FakeP1Service::Payload(const QString& operation) const {
    if (m_answers.contains(operation))
        return m_answers.value(operation);
    const QString weryfikacja = Weryfikacja(m_tryb == Tryb::Ostrzezenia);
    if (operation == QStringLiteral("zapisDokumentuSkierowania"))
        return QStringLiteral(
                   "<potwierdzenieOperacjiZapisu><ns2:identyfikatorZadania idZadania=\"ZAD-1\"/>"
                   "<ns2:wynikZapisuSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>KLUCZ-1"
                   "</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania><ns2:kodSkierowania>"
                   "1234</ns2:kodSkierowania></ns2:kodSkierowania><ns2:wynikWeryfikacjiZbioruRegul>%1"
                   "</ns2:wynikWeryfikacjiZbioruRegul></ns2:wynikZapisuSkierowania>"
                   "</potwierdzenieOperacjiZapisu>")
            .arg(weryfikacja);
    if (operation == QStringLiteral("odczytDanychDostepowychSkierowania"))
        return QStringLiteral("<daneDostepoweSkierowania><ns2:kluczSkierowania><ns2:kluczSkierowania>KLUCZ-1"
                              "</ns2:kluczSkierowania></ns2:kluczSkierowania><ns2:kodSkierowania>"
                              "<ns2:kodSkierowania>1234</ns2:kodSkierowania></ns2:kodSkierowania>"
                              "</daneDostepoweSkierowania>");
    if (operation == QStringLiteral("zapisDokumentuAnulowaniaSkierowania"))
        return QStringLiteral("<wynikWeryfikacjiZbioruRegulDokumentuAnulowania>%1"
                              "</wynikWeryfikacjiZbioruRegulDokumentuAnulowania>")
            .arg(weryfikacja);
    if (operation == QStringLiteral("odczytDokumentuSkierowania") ||
        operation == QStringLiteral("odczytDokumentuSkierowaniaDoRealizacji")) {
        const bool realizacja = operation.endsWith(QStringLiteral("DoRealizacji"));
        const QString tresc =
            m_tryb == Tryb::BezTresci
                ? QString()
                : QStringLiteral("<ns2:tresc>%1</ns2:tresc>").arg(QString::fromLatin1(m_dokument.toBase64()));
        return QStringLiteral("<%1><ns2:dokumentSkierowania>%2</ns2:dokumentSkierowania>"
                              "<ns2:statusSkierowania>WYSTAWIONE</ns2:statusSkierowania>"
                              "<ns2:wynikWeryfikacjiSkierowania>%3</ns2:wynikWeryfikacjiSkierowania>%4</%1>")
            .arg(realizacja ? QStringLiteral("skierowanieIWynikWeryfikacjiDoRealizacji")
                            : QStringLiteral("skierowanieIWynikWeryfikacjiDoOdczytu"),
                 tresc, weryfikacja,
                 realizacja ? QStringLiteral("<ns2:kluczSkierowania><ns2:kluczSkierowania>KLUCZ-1"
                                             "</ns2:kluczSkierowania></ns2:kluczSkierowania>")
                            : QString());
    }
    return {};
}

void FakeP1Service::Answer(const httplib::Request& request, httplib::Response& response) {
    if (const int opoznienie = m_opoznienie.load(); opoznienie > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(opoznienie));
    std::lock_guard lock(m_mutex);
    m_requests << QByteArray::fromStdString(request.body);
    QString operation;
    QString majorBledu;
    const QString reason = Check(request, operation, majorBledu);
    m_operations << operation;
    const bool recepty = Recepty(request.path);
    const auto fault = [&](const QString& major, const QString& opis, const QString& tekst,
                           const QString& minor = QStringLiteral("bladKontekstu")) {
        response.status = 500;
        const QString minorBledu =
            minor.isEmpty() ? QString()
                            : QStringLiteral("<ns5:kodBleduMinor>%1%2</ns5:kodBleduMinor>")
                                  .arg(recepty ? QStringLiteral("urn:csioz:p1:erecepta:kodBleduMinor:")
                                               : QStringLiteral("urn:csioz:p1:kodBleduMinor:"),
                                       minor);
        const QString koperta =
            QStringLiteral("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault>"
                           "<faultcode>soap:Server</faultcode><faultstring>%2</faultstring><detail>"
                           "<ns3:bledyOperacji xmlns:ns3=\"%3\" xmlns:ns5=\"%4\"><blad>"
                           "<ns5:kodBleduMajor>%5</ns5:kodBleduMajor>%7"
                           "<ns5:opis>%6</ns5:opis></blad></ns3:bledyOperacji></detail></soap:Fault>"
                           "</soap:Body></soap:Envelope>")
                .arg(kSoap11, Escape(tekst), Ws(request.path), Wyjatki(request.path), major, Escape(opis),
                     minorBledu);
        CheckAnswer(request.path, koperta.toUtf8());
        response.set_content(koperta.toStdString(), "text/xml;charset=utf-8");
    };
    if (!reason.isEmpty()) {
        m_bledy << reason;
        if (!majorBledu.isEmpty())
            fault(majorBledu, reason, reason, {});
        else
            fault(recepty ? QStringLiteral("urn:csioz:p1:erecepta:kodBleduMajor:niepoprawnyKomunikat")
                          : QStringLiteral("urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat"),
                  reason, reason);
        return;
    }
    // What the e-prescription service received counts before any answer: a dropped connection
    // leaves the package saved.
    const QString domyslna =
        recepty ? PayloadRecept(operation, XmlDocument::Parse(QByteArray::fromStdString(request.body)))
                : QString();
    switch (m_tryb) {
    case Tryb::BledyOperacji:
        // Unless a test names one, the internal error in the service's own codes.
        fault(m_major.isEmpty()
                  ? (recepty ? QStringLiteral("urn:csioz:p1:erecepta:kodBleduMajor:bladWewnetrzny")
                             : QStringLiteral("urn:csioz:p1:kodBleduMajor:bladWewnetrzny"))
                  : m_major,
              m_komunikat, m_faultString.isEmpty() ? m_komunikat : m_faultString);
        return;
    case Tryb::Http500:
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
        return;
    case Tryb::ZlyXml:
        response.set_content("<soap:Envelope><soap:Body>", "text/xml;charset=utf-8");
        return;
    case Tryb::Zerwanie:
        // A provider that gives up before its first byte makes the server close the connection.
        response.set_content_provider(256, "text/xml;charset=utf-8",
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    default:
        break;
    }
    const bool sukces = m_tryb != Tryb::BladWyniku;
    QString wynik =
        QStringLiteral("<wynik><ns4:major>%1</ns4:major>")
            .arg(!sukces
                     ? Escape(m_major.isEmpty() ? QStringLiteral("urn:csioz:p1:kodBleduMajor:bladWewnetrzny")
                                                : m_major)
                 : recepty ? QStringLiteral("urn:csioz:p1:erecepta:kodMajor:sukces")
                           : QStringLiteral("urn:csioz:p1:kodMajor:Sukces"));
    if (!sukces && !m_minor.isEmpty())
        wynik += QStringLiteral("<ns4:minor>%1</ns4:minor>").arg(Escape(m_minor));
    if (!sukces && !m_komunikat.isEmpty())
        wynik += QStringLiteral("<ns4:komunikat>%1</ns4:komunikat>").arg(Escape(m_komunikat));
    wynik += QStringLiteral("</wynik>");
    QString payload;
    if (recepty) {
        if (sukces)
            payload = !m_queued.value(operation).isEmpty() ? m_queued[operation].takeFirst()
                      : m_answers.contains(operation)      ? m_answers.value(operation)
                                                           : domyslna;
    } else if (sukces) {
        payload = m_queued.value(operation).isEmpty() ? Payload(operation) : m_queued[operation].takeFirst();
    }
    QString name = operation;
    name[0] = name[0].toUpper();
    const QString koperta =
        QStringLiteral("<soap:Envelope xmlns:soap=\"%1\"><soap:Body>"
                       "<ns3:%2Response xmlns:ns3=\"%3\" xmlns:ns2=\"%4\" xmlns:ns4=\"%5\">"
                       "%6%7</ns3:%2Response></soap:Body></soap:Envelope>")
            .arg(kSoap11, name, Ws(request.path), Mt(request.path), Wspolne(request.path), payload, wynik);
    CheckAnswer(request.path, koperta.toUtf8());
    response.set_content(koperta.toStdString(), "text/xml;charset=utf-8");
}

QString FakeP1Service::PayloadRecept(const QString& operation, const XmlDocument& request) {
    // Every document that arrives is kept decoded; a saved package also gets its keys.
    QStringList numery;
    for (const XmlNode& tresc : request.XPathNodes(QStringLiteral("//*[local-name()='tresc']"))) {
        const QByteArray dokument = QByteArray::fromBase64(tresc.Text().trimmed().toLatin1());
        m_dokumenty << dokument;
        QString numer;
        try {
            numer = XmlDocument::Parse(dokument).XPathString(QStringLiteral(
                "string(/*[local-name()='ClinicalDocument']/*[local-name()='id']/@extension)"));
        } catch (const EKvnError&) {
        }
        numery << numer;
    }
    const auto tekst = [&](const char* nazwa) {
        return request
            .XPathString(QStringLiteral("string((//*[local-name()='%1'])[last()])").arg(QLatin1String(nazwa)))
            .trimmed();
    };
    if (operation == QStringLiteral("zapisPakietuRecept")) {
        if (numery.isEmpty())
            return QStringLiteral("<potwierdzenieOperacjiZapisu><ns2:idZadania>ZAD-1</ns2:idZadania>"
                                  "</potwierdzenieOperacjiZapisu>");
        m_kluczeRecept.clear();
        m_lpRecept.clear();
        QString wyniki;
        for (qsizetype i = 0; i < numery.size(); ++i) {
            const QString klucz = QStringLiteral("KR-%1").arg(i + 1);
            m_kluczeRecept[numery.at(i)] = klucz;
            m_lpRecept[numery.at(i)] = int(i + 1);
            wyniki += QStringLiteral(
                          "<ns2:weryfikowanaRecepta><ns2:numerReceptyWPakiecie>%1</ns2:numerReceptyWPakiecie>"
                          "<ns2:kluczRecepty>%2</ns2:kluczRecepty><ns2:wynikWeryfikacjiZbioruRegul>"
                          "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny"
                          "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR-1"
                          "</ns2:identyfikatorZbioruRegul></ns2:wynikWeryfikacjiZbioruRegul>"
                          "</ns2:weryfikowanaRecepta>")
                          .arg(i + 1)
                          .arg(klucz);
        }
        return QStringLiteral(
                   "<potwierdzenieOperacjiZapisu><ns2:wynikZapisuPakietuRecept>"
                   "<ns2:kluczPakietuRecept>KP-1</ns2:kluczPakietuRecept>"
                   "<ns2:kodPakietuRecept>1234</ns2:kodPakietuRecept><ns2:wynikWeryfikacji>%1"
                   "</ns2:wynikWeryfikacji></ns2:wynikZapisuPakietuRecept></potwierdzenieOperacjiZapisu>")
            .arg(wyniki);
    }
    if (operation == QStringLiteral("wyszukanieReceptWystawiajacego")) {
        const QString numer = tekst("extension");
        if (!m_kluczeRecept.contains(numer))
            return QStringLiteral("<wynikiWyszukiwaniaRecept/>");
        return QStringLiteral(
                   "<wynikiWyszukiwaniaRecept><ns2:wynikWyszukiwaniaRecept>"
                   "<ns2:kluczRecepty>%1</ns2:kluczRecepty><ns2:kluczPakietu>KP-1</ns2:kluczPakietu>"
                   "<ns2:dataWystawieniaRecepty>2026-03-05T10:00:00</ns2:dataWystawieniaRecepty>"
                   "<ns2:numerRecepty><ns4:extension>%2</ns4:extension><ns4:root>%3</ns4:root>"
                   "</ns2:numerRecepty><ns2:statusRecepty>WYSTAWIONA</ns2:statusRecepty>"
                   "</ns2:wynikWyszukiwaniaRecept></wynikiWyszukiwaniaRecept>")
            .arg(m_kluczeRecept.value(numer), Escape(numer), Escape(tekst("root")));
    }
    if (operation == QStringLiteral("odczytDanychDostepowychPakietuRecept")) {
        QString klucze;
        // Listed from the last number to the first: a reader must take each key by its number.
        for (auto it = m_kluczeRecept.cend(); it != m_kluczeRecept.cbegin();) {
            --it;
            klucze += QStringLiteral(
                          "<ns2:kluczINumerRecepty><ns2:kluczRecepty>%1</ns2:kluczRecepty><ns2:numerRecepty>"
                          "<ns4:extension>%2</ns4:extension><ns4:root>2.16.840.1.113883.3.4424.2.7.321.2.1"
                          "</ns4:root></ns2:numerRecepty></ns2:kluczINumerRecepty>")
                          .arg(it.value(), Escape(it.key()));
        }
        return QStringLiteral(
                   "<kodIKluczePakietuIRecept><ns2:kluczeINumeryRecept>%1</ns2:kluczeINumeryRecept>"
                   "<ns2:kluczIKodPakietuRecept><ns2:kluczPakietuRecept>KP-1</ns2:kluczPakietuRecept>"
                   "<ns2:kodPakietuRecept>1234</ns2:kodPakietuRecept></ns2:kluczIKodPakietuRecept>"
                   "</kodIKluczePakietuIRecept>")
            .arg(klucze);
    }
    if (operation == QStringLiteral("odczytPakietuRecept")) {
        QString pakiet;
        for (auto it = m_lpRecept.cbegin(); it != m_lpRecept.cend(); ++it)
            pakiet +=
                QStringLiteral(
                    "<ns2:receptaIWynikWeryfikacji><ns2:statusRecepty>WYSTAWIONA</ns2:statusRecepty>"
                    "<ns2:weryfikowanyDokument><ns2:numerReceptyWPakiecie>%1</ns2:numerReceptyWPakiecie>"
                    "<ns2:wynikWeryfikacjiZbioruRegul><ns2:wynikWeryfikacji>"
                    "urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny</ns2:wynikWeryfikacji>"
                    "<ns2:identyfikatorZbioruRegul>ZR-1</ns2:identyfikatorZbioruRegul>"
                    "</ns2:wynikWeryfikacjiZbioruRegul></ns2:weryfikowanyDokument><ns2:recepta>"
                    "<ns2:identyfikatorDokumentuWPakiecie>%1</ns2:identyfikatorDokumentuWPakiecie>"
                    "<ns2:tresc></ns2:tresc></ns2:recepta></ns2:receptaIWynikWeryfikacji>")
                    .arg(it.value());
        return QStringLiteral("<pakietReceptIWynikowWeryfikacji>%1</pakietReceptIWynikowWeryfikacji>")
            .arg(pakiet);
    }
    if (operation == QStringLiteral("zapisDokumentuAnulowaniaRecepty"))
        return QStringLiteral(
            "<wynikiWeryfikacjiDokumentuAnulowania><ns2:wynikWeryfikacjiZbioruRegul>"
            "<ns2:wynikWeryfikacji>urn:csioz:p1:erecepta:kodWynikuWeryfikacji:pozytywny"
            "</ns2:wynikWeryfikacji><ns2:identyfikatorZbioruRegul>ZR-A</ns2:identyfikatorZbioruRegul>"
            "</ns2:wynikWeryfikacjiZbioruRegul></wynikiWeryfikacjiDokumentuAnulowania>");
    if (operation == QStringLiteral("rozszerzoneWyszukiwanieReceptUslugobiorcy"))
        return QStringLiteral(
            "<wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy><ns2:"
            "wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy>"
            "<ns2:dataWystawieniaRecepty>2026-03-05T10:00:00Z</ns2:dataWystawieniaRecepty>"
            "<ns2:kluczRecepty>KR-1</ns2:kluczRecepty><ns2:nazwaPrzepisanegoLeku>Polopiryna "
            "S</ns2:nazwaPrzepisanegoLeku>"
            "<ns2:numerRecepty><ns4:extension>P1</ns4:extension><ns4:root>R</ns4:root></ns2:numerRecepty>"
            "<ns2:rodzajLeku>GOTOWY</ns2:rodzajLeku><ns2:statusMozliwosciRealizacjiRecepty>true"
            "</ns2:statusMozliwosciRealizacjiRecepty><ns2:statusRecepty>CZESCIOWO_ZREALIZOWANA</"
            "ns2:statusRecepty>"
            "<ns2:wielkoscOpakowania>20 tabl.</ns2:wielkoscOpakowania>"
            "<ns2:daneDokumentuRealizacjiRecepty><ns2:dataWystawieniaDokumentuRealizacji>2026-03-06T12:00:00"
            "</ns2:dataWystawieniaDokumentuRealizacji><ns2:iloscLeku>1.5</ns2:iloscLeku>"
            "<ns2:nazwaWydanegoLeku>Polopiryna S</ns2:nazwaWydanegoLeku><ns2:wielkoscOpakowania>20 tabl."
            "</ns2:wielkoscOpakowania></ns2:daneDokumentuRealizacjiRecepty>"
            "</ns2:wynikRozszerzonegoWyszukiwaniaReceptUslugobiorcy><ns2:liczbaDokumentow>1</"
            "ns2:liczbaDokumentow>"
            "</wynikiRozszerzonegoWyszukiwaniaReceptUslugobiorcy>");
    return {};
}
