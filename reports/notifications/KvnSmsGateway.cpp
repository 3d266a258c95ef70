#include "reports/notifications/KvnSmsGateway.h"

#include "framework/program/KvnParamList.h"
#include "framework/program/KvnSekrety.h"
#include "framework/program/KvnServiceLimits.h"
#include "framework/session/KvnSqlQuery.h"
#include "framework/session/dmDataBase.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"
#include "reports/notifications/KvnHttp.h"
#include "reports/notifications/KvnNotificationCommon.h"

#include <QCryptographicHash>
#include <QUrl>

using namespace KvnPowiadomienia;

namespace {

// Every answer of a gateway passes the bounds of this section of the settings file before it is
// read; a gateway's answer is a few lines, so a megabyte is the default.
const QString kSekcjaLimitow = QStringLiteral("SMS");
constexpr int kMaxOdpowiedzMB = 1;

// Form fields as a body of application/x-www-form-urlencoded, in the order given.
QByteArray Formularz(const QList<QPair<QString, QString>>& pola) {
    QByteArray body;
    for (const auto& [name, value] : pola) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

void ZaufajSerwerowi(HttpClient& AClient) {
    const QString plik = Ustawienie(QStringLiteral("CA_PLIK"));
    if (!plik.isEmpty())
        AClient.SetCaFile(plik);
}

} // namespace

TKvnSmsGateway::TKvnSmsGateway() = default;

TKvnSmsGateway::~TKvnSmsGateway() = default;

void TKvnSmsGateway::Ustaw(const QString& ADostawca, const QString& AServiceID, const QString& ANadawca,
                           const QString& AUser, const QString& AHaslo, bool ASsl) {
    m_dostawca = ADostawca.trimmed().toUpper();
    m_serviceId = AServiceID;
    m_nadawca = ANadawca;
    m_user = AUser;
    m_haslo = AHaslo;
    m_ssl = ASsl;
    m_certPem.clear();
    m_keyPem.clear();
    m_http.reset();
    TKvnParamList& zmienne = PodmiotVariables(0);
    const QString sekcja = QStringLiteral("Powiadomienia");
    m_polskieZnaki = zmienne.ReadAsBoolean(sekcja, QStringLiteral("PowSMSPolskieZnaki"), false);
    m_partnerId = zmienne.ReadAsString(sekcja, QStringLiteral("PowSMSPartnerId")).trimmed();
    const QString certHaslo = zmienne.ReadAsString(sekcja, QStringLiteral("PowSMSCertHaslo")).trimmed();
    if (m_dostawca == u"SMSAPI") {
        m_urlStand = Ustawienie(QStringLiteral("SMSAPI_URL"));
        m_urlBackup = Ustawienie(QStringLiteral("SMSAPI_URL_ZAPASOWY"));
        m_urlSslStand = Ustawienie(QStringLiteral("SMSAPI_URL_SSL"));
        m_urlSslBackup = Ustawienie(QStringLiteral("SMSAPI_URL_SSL_ZAPASOWY"));
    } else if (m_dostawca == u"PLAYSMS") {
        m_urlStand = m_urlBackup = m_urlSslStand = m_urlSslBackup = Ustawienie(QStringLiteral("PLAYSMS_URL"));
    } else if (m_dostawca == u"PLUS") {
        m_urlSslStand = Ustawienie(QStringLiteral("PLUS_URL"));
        if (!m_urlSslStand.isEmpty() && !m_urlSslStand.endsWith(QLatin1Char('/')))
            m_urlSslStand += QLatin1Char('/');
        m_certHaslo = certHaslo.isEmpty() ? QString() : KvnSekrety::Odczytaj(certHaslo);
        TdmDataBase& db = TdmDataBase::GlobalRequired();
        auto query = db.NewQuery();
        const auto cert =
            db.QuickExecSQL(*query, {QStringLiteral("SELECT SMS_CERT_WLASNY FROM SYSTEMU_DANE")}, {},
                            QStringLiteral("SMS_CERT_WLASNY"));
        // The key may be kept sealed under the installation's key, out of what a database tool
        // reads; a key stored before in plain PEM is read as it stands.
        const QString tekst =
            cert && !cert->IsNull() ? KvnSekrety::OdczytajZapisane(cert->AsString()) : QString();
        // The key comes before the certificate; both stay in memory, never in files.
        const qsizetype poczatek = tekst.indexOf(QStringLiteral("-----BEGIN CERTIFICATE"));
        if (!tekst.trimmed().isEmpty()) {
            const qsizetype podzial =
                poczatek < 0 ? tekst.size() : tekst.lastIndexOf(QLatin1Char('\n'), poczatek) + 1;
            m_keyPem = tekst.left(podzial).toUtf8();
            m_certPem = tekst.mid(podzial).toUtf8();
        }
    }
}

QString TKvnSmsGateway::MD5(const QString& ASource) {
    return QString::fromLatin1(QCryptographicHash::hash(ASource.toUtf8(), QCryptographicHash::Md5).toHex())
        .toUpper();
}

QString TKvnSmsGateway::AdresSMSAPI(bool AZapasowy) const {
    const QString adres =
        AZapasowy ? (m_ssl ? m_urlSslBackup : m_urlBackup) : (m_ssl ? m_urlSslStand : m_urlStand);
    if (adres.isEmpty())
        throw EKvnError(QStringLiteral("Brak adresu bramki SMS w ustawieniach instalacji"));
    if (!adres.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Adres bramki SMS musi zaczynać się od https:// : ") + adres);
    return adres;
}

QString TKvnSmsGateway::ZapytaniePlus(const QString& AStrona, const QList<QPair<QString, QString>>& APola) {
    if (m_urlSslStand.isEmpty())
        throw EKvnError(QStringLiteral("Brak adresu bramki SMS w ustawieniach instalacji"));
    if (!m_urlSslStand.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
        throw EKvnError(QStringLiteral("Adres bramki SMS musi zaczynać się od https:// : ") + m_urlSslStand);
    if (!m_http) {
        m_http = std::make_unique<HttpClient>();
        KvnServiceLimits::Apply(KvnServiceLimits::Settings(), kSekcjaLimitow, *m_http, kMaxOdpowiedzMB);
        ZaufajSerwerowi(*m_http);
        m_http->SetClientCertificatePem(m_certPem, m_keyPem, m_certHaslo);
    }
    const HttpHeaders naglowki{{"Content-Type", "application/x-www-form-urlencoded"},
                               {"Accept", "text/html, */*"}};
    if (!m_http->Post(m_urlSslStand + AStrona, Formularz(APola), naglowki))
        throw EKvnError(m_http->LastError());
    return QString::fromUtf8(m_http->Response().Body);
}

QString TKvnSmsGateway::WyslijSMS(const QString& AGdzie, const QString& AKomunikat, bool AZapasowy) {
    if (m_dostawca.isEmpty())
        throw EKvnError(QStringLiteral("SMS - brak kodu dostawcy"));
    const QStringList telefony = AGdzie.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto wpisy = [&telefony](const QString& ident, const QString& punkty) {
        QStringList lista;
        for (const QString& t : telefony)
            lista << QStringLiteral("OK:%1:%2:%3").arg(ident, punkty, t.trimmed());
        return lista.join(QLatin1Char(';'));
    };
    if (m_dostawca == u"SMSAPI") {
        const QString adres = AdresSMSAPI(AZapasowy);
        // The gateway reads an ordinary form: every field is percent-encoded, so a line break or
        // an '&' in the text or the phone cannot start a field (another recipient) of its own.
        QList<QPair<QString, QString>> pola{{QStringLiteral("username"), m_user},
                                            {QStringLiteral("password"), MD5(m_haslo)}};
        if (!m_nadawca.isEmpty())
            pola.append({QStringLiteral("from"), m_nadawca});
        if (!m_partnerId.isEmpty())
            pola.append({QStringLiteral("partner_id"), m_partnerId});
        pola.append({{QStringLiteral("to"), AGdzie},
                     {QStringLiteral("encoding"), QStringLiteral("utf-8")},
                     {QStringLiteral("message"), AKomunikat}});
        if (!m_polskieZnaki)
            pola.append({QStringLiteral("normalize"), QStringLiteral("1")});
        const QString odp = VornHttpPostText(adres, QString::fromLatin1(Formularz(pola)));
        if (odp.startsWith(QStringLiteral("ERROR:")) && !odp.contains(QStringLiteral("OK:")))
            throw EKvnError(QStringLiteral("Błąd wysyłki SMS : ") + odp.mid(6));
        return odp;
    }
    if (m_dostawca == u"PLAYSMS") {
        if (m_urlSslStand.isEmpty())
            throw EKvnError(QStringLiteral("Brak adresu bramki SMS w ustawieniach instalacji"));
        if (!m_urlSslStand.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive))
            throw EKvnError(QStringLiteral("Adres bramki SMS musi zaczynać się od https:// : ") +
                            m_urlSslStand);
        XmlDocument doc = XmlDocument::Create(QStringLiteral("data"));
        XmlNode root = doc.Root();
        root.AddTextElement(QStringLiteral("key"), m_user);
        root.AddTextElement(QStringLiteral("password"), m_haslo);
        if (!m_partnerId.isEmpty())
            root.AddTextElement(QStringLiteral("company_id"), m_partnerId);
        XmlNode sms = root.AddElement(QStringLiteral("sms"));
        if (!m_nadawca.isEmpty())
            sms.AddTextElement(QStringLiteral("from"), m_nadawca);
        sms.AddTextElement(QStringLiteral("msg"), AKomunikat);
        for (const QString& t : telefony)
            sms.AddTextElement(QStringLiteral("to"), t.trimmed());
        if (!m_polskieZnaki)
            sms.AddTextElement(QStringLiteral("clear_polish"), QStringLiteral("1"));
        QString xml = QString::fromUtf8(doc.ToUtf8());
        xml.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A form field: the document is percent-encoded so that its '&' and '+' arrive intact.
        const QString body =
            QStringLiteral("xmldata=") + QString::fromLatin1(QUrl::toPercentEncoding(xml.trimmed()));
        const QString odp = VornHttpPostText(m_urlSslStand, body);
        XmlDocument answer;
        try {
            answer = XmlDocument::Parse(odp.toUtf8(),
                                        KvnServiceLimits::Xml(KvnServiceLimits::Settings(), kSekcjaLimitow));
        } catch (const std::exception&) {
            throw EKvnError(QStringLiteral("Błąd wysyłki SMS : niepoprawna odpowiedź bramki"));
        }
        const XmlNode r = answer.Root();
        const auto tekst = [&r](const char* name) {
            const XmlNode n =
                r.LocalName() == QLatin1String(name) ? r : r.FindDescendant(QString::fromLatin1(name));
            return n.IsNull() ? QString() : n.Text().trimmed();
        };
        if (tekst("result") != u"OK")
            throw EKvnError(QStringLiteral("Błąd wysyłki SMS : ") + tekst("errorCode") + QLatin1Char(' ') +
                            tekst("errorMsg"));
        return wpisy(tekst("messageId"), QStringLiteral("1"));
    }
    if (m_dostawca == u"PLUS") {
        if (m_certPem.isEmpty())
            throw EKvnError(QStringLiteral("SMS - brak certyfikatu własnego dla serwisu"));
        const auto sprawdz = [](const QString& odp) {
            const QStringList linie = Linie(odp);
            if (linie.value(0) != u"0")
                throw EKvnError(QStringLiteral("Błąd wysyłki SMS : ") + linie.value(0));
            return linie.value(1);
        };
        if (m_polskieZnaki) {
            QStringList wynik;
            for (const QString& t : telefony) {
                QList<QPair<QString, QString>> pola{{QStringLiteral("login"), m_user},
                                                    {QStringLiteral("password"), m_haslo},
                                                    {QStringLiteral("serviceId"), m_serviceId},
                                                    {QStringLiteral("text"), AKomunikat},
                                                    {QStringLiteral("dest"), t.trimmed()}};
                if (!m_nadawca.isEmpty())
                    pola << qMakePair(QStringLiteral("orig"), m_nadawca);
                pola << qMakePair(QStringLiteral("advancedEncoding"), QStringLiteral("true"));
                const QString ident = sprawdz(ZapytaniePlus(QStringLiteral("sendsms.aspx"), pola));
                wynik << QStringLiteral("OK:%1:1:%2").arg(ident, t.trimmed());
            }
            return wynik.join(QLatin1Char(';'));
        }
        QList<QPair<QString, QString>> pola{{QStringLiteral("login"), m_user},
                                            {QStringLiteral("password"), m_haslo},
                                            {QStringLiteral("serviceId"), m_serviceId},
                                            {QStringLiteral("text"), AKomunikat}};
        for (const QString& t : telefony)
            pola << qMakePair(QStringLiteral("dest"), t.trimmed());
        if (!m_nadawca.isEmpty())
            pola << qMakePair(QStringLiteral("orig"), m_nadawca);
        return wpisy(sprawdz(ZapytaniePlus(QStringLiteral("package.aspx"), pola)), QStringLiteral("1"));
    }
    if (m_dostawca == u"CSV") {
        QString nadawca = m_nadawca;
        nadawca.replace(QLatin1Char(';'), QLatin1Char(','));
        QString tekst = AKomunikat;
        tekst.replace(QLatin1Char('\r'), QString());
        tekst = tekst.split(QLatin1Char('\n')).join(QLatin1Char(' '));
        tekst.replace(QLatin1Char(';'), QLatin1Char(','));
        for (const QString& t : telefony)
            m_csv << QStringLiteral("%1;%2;%3").arg(nadawca, t.trimmed(), tekst);
        return wpisy(QStringLiteral("CSV"), QStringLiteral("0"));
    }
    return {};
}
