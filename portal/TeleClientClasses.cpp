#include "portal/TeleClientClasses.h"

#include "framework/program/KvnServiceLimits.h"
#include "platform/core/KvnError.h"
#include "platform/net/HttpClient.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

namespace {

const QString kSekcja = QStringLiteral("PORTAL");
const QString kKlasa = QStringLiteral("TServerMethods");
// The path of the service's REST protocol, before the server class.
const QString kProtokol = QStringLiteral("/datasnap/rest/");

const QSet<QString>& ZAdata() {
    static const QSet<QString> metody = [] {
        QSet<QString> s;
#define KVN_TELE_ADATA(nazwa, wejscie)                                                                       \
    if (QLatin1String(wejscie) == QLatin1String("Adata"))                                                    \
        s.insert(QStringLiteral(#nazwa));
        KVN_TELE_METODY(KVN_TELE_ADATA)
#undef KVN_TELE_ADATA
        return s;
    }();
    return metody;
}

bool Obiektowa(const QString& metoda) {
    return metoda == u"DSServerModuleCreate" || metoda == u"DSServerModuleDestroy";
}

bool Lokalny(const QString& host) {
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host.startsWith(u"127.") ||
           host == u"::1" || host == u"[::1]";
}

} // namespace

bool TeleSerwerPolaczenie::ProtokolHttps() const {
    return Https || !Lokalny(Host);
}

QString TeleSerwerPolaczenie::Adres() const {
    return QStringLiteral("%1://%2:%3")
        .arg(ProtokolHttps() ? QStringLiteral("https") : QStringLiteral("http"), Host)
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

const QStringList& TServerMethodsClient::Metody() {
    static const QStringList metody = [] {
        QStringList m{QStringLiteral("DSServerModuleCreate"), QStringLiteral("DSServerModuleDestroy")};
#define KVN_TELE_NAZWA(nazwa, wejscie) m.append(QStringLiteral(#nazwa));
        KVN_TELE_METODY(KVN_TELE_NAZWA)
#undef KVN_TELE_NAZWA
        return m;
    }();
    return metody;
}

QList<TDSRestParameter> TServerMethodsClient::Opis(const QString& metoda) {
    if (Obiektowa(metoda))
        return {{QStringLiteral("Sender"), TDSRestParameter::Wejscie, QStringLiteral("JSONValue"),
                 QStringLiteral("TObject")}};
    if (!Metody().contains(metoda))
        throw EKvnError(QStringLiteral("Portal nie zna metody %1").arg(metoda));
    return {{ZAdata().contains(metoda) ? QStringLiteral("Adata") : QStringLiteral("AData"),
             TDSRestParameter::Wejscie, QStringLiteral("WideString"), QStringLiteral("string")},
            {QString(), TDSRestParameter::Wynik, QStringLiteral("WideString"), QStringLiteral("string")}};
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

const TDSRestCommand& TServerMethodsClient::Komenda(const QString& metoda) {
    if (const auto it = m_komendy.constFind(metoda); it != m_komendy.constEnd())
        return it.value();
    TDSRestCommand k;
    k.Parametry = Opis(metoda);
    if (Obiektowa(metoda)) {
        // Quoted, the service takes a POST method's name as it stands instead of prefixing it.
        k.Tekst = kKlasa + QStringLiteral(".\"") + metoda + u'"';
        k.Zadanie = "POST";
        k.Sciezka = kProtokol + kKlasa + QStringLiteral("/%22") + metoda + QStringLiteral("%22");
    } else {
        k.Tekst = kKlasa + u'.' + metoda;
        k.Zadanie = "GET";
        k.Sciezka = kProtokol + kKlasa + u'/' + metoda + u'/';
    }
    return m_komendy.insert(metoda, k).value();
}

QByteArray TServerMethodsClient::Wykonaj(const QString& metoda, const TDSRestCommand& komenda,
                                         const QString& adres, const QByteArray* tresc) {
    if (m_polaczenie.Host.isEmpty())
        throw EKvnError(QStringLiteral("Brak adresu portalu (Serwer w sekcji [PORTAL] pliku ustawień)"));
    HttpHeaders naglowki{{"Accept", "application/JSON"},
                         {"Content-Type", "text/plain;charset=UTF-8"},
                         {"If-Modified-Since", "Mon, 1 Oct 1990 05:00:00 GMT"},
                         {"Connection", "Keep-Alive"}};
    if (!m_sesja.isEmpty())
        naglowki.append({"Pragma", "dssession=" + m_sesja});
    const bool wyslano =
        komenda.Zadanie == "POST" ? m_http->Post(adres, *tresc, naglowki) : m_http->Get(adres, naglowki);
    // The address holds the request (and so a login's password): an error names the method only.
    if (!wyslano)
        throw EKvnError(
            QStringLiteral("Błąd połączenia z portalem (%1): %2").arg(metoda, m_http->LastError()));
    const HttpResponse& odp = m_http->Response();
    for (const QByteArray& czesc : odp.Header("Pragma").split(',')) {
        const QByteArray para = czesc.trimmed();
        if (para.startsWith("dssession="))
            m_sesja = para.mid(10);
    }
    const QJsonDocument dokument = QJsonDocument::fromJson(odp.Body);
    if (odp.StatusCode < 200 || odp.StatusCode >= 300) {
        // An expired protocol session is not sent again.
        if (odp.StatusCode == 403 || dokument.object().contains(QStringLiteral("SessionExpired")))
            m_sesja.clear();
        QString opis;
        if (dokument.isObject())
            for (const char* pole : {"error", "SessionExpired"})
                if (opis.isEmpty())
                    opis = dokument.object().value(QLatin1String(pole)).toString();
        if (opis.isEmpty())
            opis = QString::fromUtf8(odp.Body.left(500));
        throw EKvnError(
            QStringLiteral("Serwer portalu odpowiedział %1 (%2) : %3").arg(odp.StatusCode).arg(metoda, opis));
    }
    if (!dokument.isObject() || !dokument.object().value(QStringLiteral("result")).isArray())
        throw EKvnError(QStringLiteral("Nieprawidłowa odpowiedź serwera portalu (%1)").arg(metoda));
    return odp.Body;
}

QString TServerMethodsClient::Wywolaj(const QString& metoda, const QString& AData) {
    if (Obiektowa(metoda))
        throw EKvnError(QStringLiteral("Metoda portalu %1 nie przyjmuje tekstu").arg(metoda));
    const TDSRestCommand& komenda = Komenda(metoda);
    // Everything but the unreserved characters is escaped, so base64's "+", "/" and "=" stay
    // inside the one path segment of the argument.
    const QString adres =
        m_polaczenie.Adres() + komenda.Sciezka + QString::fromLatin1(QUrl::toPercentEncoding(AData)) + u'/';
    const QJsonArray wynik = QJsonDocument::fromJson(Wykonaj(metoda, komenda, adres, nullptr))
                                 .object()
                                 .value(QStringLiteral("result"))
                                 .toArray();
    if (wynik.isEmpty() || !wynik.at(0).isString())
        throw EKvnError(QStringLiteral("Nieprawidłowa odpowiedź serwera portalu (%1)").arg(metoda));
    return wynik.at(0).toString();
}

void TServerMethodsClient::WywolajObiektowa(const QString& metoda, const QJsonValue& Sender) {
    const TDSRestCommand& komenda = Komenda(metoda);
    const QByteArray tablica = QJsonDocument(QJsonArray{Sender}).toJson(QJsonDocument::Compact);
    const QByteArray tresc = tablica.mid(1, tablica.size() - 2);
    Wykonaj(metoda, komenda, m_polaczenie.Adres() + komenda.Sciezka, &tresc);
}

void TServerMethodsClient::DSServerModuleCreate(const QJsonValue& Sender) {
    WywolajObiektowa(QStringLiteral("DSServerModuleCreate"), Sender);
}

void TServerMethodsClient::DSServerModuleDestroy(const QJsonValue& Sender) {
    WywolajObiektowa(QStringLiteral("DSServerModuleDestroy"), Sender);
}
