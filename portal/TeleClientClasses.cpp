#include "portal/TeleClientClasses.h"

#include "framework/program/KvnServiceLimits.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {

const QString kSekcja = QStringLiteral("PORTAL");

// The path of the service's server class.
const QString kKlasa = QStringLiteral("/datasnap/rest/TServerMethods/");

} // namespace

QString TeleSerwerPolaczenie::Adres() const {
    return QStringLiteral("%1://%2:%3")
        .arg(Https ? QStringLiteral("https") : QStringLiteral("http"), Host)
        .arg(Port);
}

TeleSerwerPolaczenie TeleSerwerPolaczenie::ZUstawien() {
    const TKvnParamList ustawienia = KvnServiceLimits::Settings();
    TeleSerwerPolaczenie p;
    p.Host = ustawienia.ReadAsString(kSekcja, QStringLiteral("Serwer")).trimmed();
    p.Port = ustawienia.ReadAsInteger(kSekcja, QStringLiteral("Port"), 8080);
    p.Https = ustawienia.ReadAsBoolean(kSekcja, QStringLiteral("Https"), true);
    p.PlikCA = ustawienia.ReadAsString(kSekcja, QStringLiteral("PlikCA")).trimmed();
    return p;
}

TServerMethodsClient::TServerMethodsClient(const TeleSerwerPolaczenie& polaczenie, bool AInstanceOwner)
    : m_polaczenie(polaczenie), m_instanceOwner(AInstanceOwner), m_http(std::make_unique<HttpClient>()) {
    CzasOczekiwania(polaczenie.CzasOdczytu);
    m_http->SetConnectTimeout(polaczenie.CzasPolaczenia);
    if (!polaczenie.PlikCA.isEmpty())
        m_http->SetCaFile(polaczenie.PlikCA);
    KvnServiceLimits::Apply(KvnServiceLimits::Settings(), kSekcja, *m_http);
}

TServerMethodsClient::~TServerMethodsClient() = default;

void TServerMethodsClient::CzasOczekiwania(int milliseconds) {
    // The whole exchange may take the connection and the reading, each within its own bound.
    m_polaczenie.CzasPolaczenia = milliseconds;
    m_polaczenie.CzasOdczytu = milliseconds;
    m_http->SetConnectTimeout(milliseconds);
    m_http->SetTimeout(2 * milliseconds);
}

QString TServerMethodsClient::Adres(const QString& metoda) {
    m_metody.insert(metoda);
    return m_polaczenie.Adres() + kKlasa + metoda + u'/';
}

QString TServerMethodsClient::Wywolaj(const QString& metoda, const QString& AData) {
    if (m_polaczenie.Host.isEmpty())
        throw EKvnError(
            QStringLiteral("Brak adresu serwera portalu (Serwer w sekcji [PORTAL] pliku ustawień)"));
    // Everything but the unreserved characters is escaped, so base64's "+", "/" and "=" stay
    // inside the one path segment of the argument.
    const QString adres = Adres(metoda) + QString::fromLatin1(QUrl::toPercentEncoding(AData)) + u'/';
    HttpHeaders naglowki{{"Accept", "application/JSON"},
                         {"Content-Type", "text/plain;charset=UTF-8"},
                         {"If-Modified-Since", "Mon, 1 Oct 1990 05:00:00 GMT"},
                         {"Connection", "Keep-Alive"}};
    if (!m_sesja.isEmpty())
        naglowki.append({"Pragma", "dssession=" + m_sesja});
    if (!m_http->Get(adres, naglowki))
        throw EKvnError(m_http->LastError());
    const HttpResponse& odp = m_http->Response();
    const QByteArray pragma = odp.Header("Pragma");
    for (const QByteArray& czesc : pragma.split(',')) {
        const QByteArray para = czesc.trimmed();
        if (para.startsWith("dssession="))
            m_sesja = para.mid(10);
    }
    const QJsonDocument dokument = QJsonDocument::fromJson(odp.Body);
    if (odp.StatusCode < 200 || odp.StatusCode >= 300) {
        // An expired protocol session is not sent again.
        if (odp.StatusCode == 403)
            m_sesja.clear();
        const QString opis = dokument.isObject() ? dokument.object().value(QStringLiteral("error")).toString()
                                                 : QString::fromUtf8(odp.Body.left(500));
        throw EKvnError(QStringLiteral("Serwer portalu odpowiedział %1 : %2").arg(odp.StatusCode).arg(opis));
    }
    const QJsonValue wynik = dokument.object().value(QStringLiteral("result"));
    if (!dokument.isObject() || !wynik.isArray() || wynik.toArray().isEmpty() ||
        !wynik.toArray().at(0).isString())
        throw EKvnError(QStringLiteral("Nieprawidłowa odpowiedź serwera portalu"));
    return wynik.toArray().at(0).toString();
}
