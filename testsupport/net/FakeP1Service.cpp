#include "testsupport/net/FakeP1Service.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"

const QString FakeP1Service::Sciezka = QStringLiteral("/services/ObslugaSkierowaniaWS");
const QString FakeP1Service::SciezkaUprawnien = QStringLiteral("/services/ObslugaUprawnienDoDokMedWS");
const QString FakeP1Service::SciezkaZgod = QStringLiteral("/services/ObslugaZgodPacjentaWS");
const QString FakeP1Service::Baza = QStringLiteral("http://csioz.test");

namespace {

const QString kSoap11 = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kWsse =
    QStringLiteral("http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd");

// The message namespaces of the service at a path.
QString Ws(const std::string& sciezka) {
    const QString s = QString::fromStdString(sciezka);
    return FakeP1Service::Baza +
           (s == FakeP1Service::SciezkaUprawnien ? QStringLiteral("/p1/uprawnienia/ws/v20180914")
            : s == FakeP1Service::SciezkaZgod    ? QStringLiteral("/p1/zgody/ws/v20190530")
                                                 : QStringLiteral("/p1/eskierowanie/ws/v20180509"));
}
QString Mt(const std::string& sciezka) {
    const QString s = QString::fromStdString(sciezka);
    return FakeP1Service::Baza +
           (s == FakeP1Service::SciezkaUprawnien ? QStringLiteral("/p1/uprawnienia/mt/v20180914")
            : s == FakeP1Service::SciezkaZgod    ? QStringLiteral("/p1/zgody/mt/v20190530")
                                                 : QStringLiteral("/p1/eskierowanie/mt/v20180509"));
}
QString Wspolne() {
    return FakeP1Service::Baza + QStringLiteral("/p1/wspolne/mt/v20180509");
}
QString Kontekst() {
    return FakeP1Service::Baza + QStringLiteral("/p1/kontekst/mt/v20180509");
}
QString Wyjatki() {
    return FakeP1Service::Baza + QStringLiteral("/p1/wyjatki/mt/v20180509");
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
    for (const QString& sciezka : {Sciezka, SciezkaUprawnien, SciezkaZgod})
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

QString FakeP1Service::Check(const httplib::Request& request, QString& operation) const {
    XmlDocument document;
    try {
        document = XmlDocument::Parse(QByteArray::fromStdString(request.body));
    } catch (const EKvnError& error) {
        return QStringLiteral("niepoprawny XML: ") + error.Message();
    }
    const XmlNamespaces ns = {{QStringLiteral("s"), kSoap11},
                              {QStringLiteral("k"), Kontekst()},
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
        if (a.FindChildren(QStringLiteral("wartosc"), Kontekst()).size() != 1 ||
            !a.Attribute(QStringLiteral("nazwa")).startsWith(QStringLiteral("urn:csioz:p1:kontekst:")))
            return QStringLiteral("atrybut kontekstu %1 bez jednej wartości")
                .arg(a.Attribute(QStringLiteral("nazwa")));
    return {};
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
    std::lock_guard lock(m_mutex);
    m_requests << QByteArray::fromStdString(request.body);
    QString operation;
    const QString reason = Check(request, operation);
    m_operations << operation;
    const auto fault = [&](const QString& major, const QString& opis, const QString& tekst) {
        response.status = 500;
        response.set_content(
            QStringLiteral("<soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault>"
                           "<faultcode>soap:Server</faultcode><faultstring>%2</faultstring><detail>"
                           "<ns3:bledyOperacji xmlns:ns3=\"%3\" xmlns:ns5=\"%4\"><blad>"
                           "<ns5:kodBleduMajor>%5</ns5:kodBleduMajor>"
                           "<ns5:kodBleduMinor>urn:csioz:p1:kodBleduMinor:bladKontekstu</ns5:kodBleduMinor>"
                           "<ns5:opis>%6</ns5:opis></blad></ns3:bledyOperacji></detail></soap:Fault>"
                           "</soap:Body></soap:Envelope>")
                .arg(kSoap11, Escape(tekst), Ws(request.path), Wyjatki(), major, Escape(opis))
                .toStdString(),
            "text/xml;charset=utf-8");
    };
    if (!reason.isEmpty()) {
        m_bledy << reason;
        fault(QStringLiteral("urn:csioz:p1:kodBleduMajor:niepoprawnyKomunikat"), reason, reason);
        return;
    }
    switch (m_tryb) {
    case Tryb::BledyOperacji:
        fault(m_major, m_komunikat, m_faultString.isEmpty() ? m_komunikat : m_faultString);
        return;
    case Tryb::Http500:
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
        return;
    default:
        break;
    }
    const bool sukces = m_tryb != Tryb::BladWyniku;
    QString wynik = QStringLiteral("<wynik><ns4:major>%1</ns4:major>")
                        .arg(sukces ? QStringLiteral("urn:csioz:p1:kodMajor:Sukces") : Escape(m_major));
    if (!sukces && !m_minor.isEmpty())
        wynik += QStringLiteral("<ns4:minor>%1</ns4:minor>").arg(Escape(m_minor));
    if (!sukces && !m_komunikat.isEmpty())
        wynik += QStringLiteral("<ns4:komunikat>%1</ns4:komunikat>").arg(Escape(m_komunikat));
    wynik += QStringLiteral("</wynik>");
    QString payload;
    if (sukces)
        payload = m_queued.value(operation).isEmpty() ? Payload(operation) : m_queued[operation].takeFirst();
    QString name = operation;
    name[0] = name[0].toUpper();
    response.set_content(
        QStringLiteral("<soap:Envelope xmlns:soap=\"%1\"><soap:Body>"
                       "<ns3:%2Response xmlns:ns3=\"%3\" xmlns:ns2=\"%4\" xmlns:ns4=\"%5\">"
                       "%6%7</ns3:%2Response></soap:Body></soap:Envelope>")
            .arg(kSoap11, name, Ws(request.path), Mt(request.path), Wspolne(), payload, wynik)
            .toStdString(),
        "text/xml;charset=utf-8");
}
