// One dispatch list of 10,000 SMS messages (100 packages of 100) sent by the notification service
// to a fake PLUS gateway on 127.0.0.1 (HTTPS with a client certificate), collection and the
// record of every message included, against the bare work underneath: the list's messages read,
// the same 100 package requests posted with libcurl on one connection and every message's outcome
// written, through the client library alone. The two run in turn, every run starting from the
// list as it was made; printed: the medians and the median of the pairs' ratios (aim: at most 2).

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/dataset/KvnClientDataSet.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "reports/notifications/dmSMSMail.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

namespace {

const int kWiadomosci = bench::Size(10000, 200);
constexpr int kPaczka = 100;

// --- Certificates made for the run ---------------------------------------------------------------

struct Cert {
    X509* x509 = nullptr;
    EVP_PKEY* key = nullptr;
    QByteArray CertPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(bio, x509);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        QByteArray out(data, n);
        BIO_free(bio);
        return out;
    }
    QByteArray KeyPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        QByteArray out(data, n);
        BIO_free(bio);
        return out;
    }
};

void Rozszerzenie(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

Cert Wystaw(const char* cn, const Cert* ca, long serial, const char* san, bool jestCA) {
    Cert c;
    c.key = EVP_EC_gen("P-256");
    c.x509 = X509_new();
    X509_set_version(c.x509, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c.x509), serial);
    X509_gmtime_adj(X509_getm_notBefore(c.x509), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c.x509), 86400);
    X509_set_pubkey(c.x509, c.key);
    X509_NAME* name = X509_get_subject_name(c.x509);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    X509* issuer = ca ? ca->x509 : c.x509;
    X509_set_issuer_name(c.x509, X509_get_subject_name(issuer));
    Rozszerzenie(c.x509, issuer, NID_basic_constraints, jestCA ? "critical,CA:TRUE" : "CA:FALSE");
    if (jestCA)
        Rozszerzenie(c.x509, issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    if (san)
        Rozszerzenie(c.x509, issuer, NID_subject_alt_name, san);
    X509_sign(c.x509, ca ? ca->key : c.key, EVP_sha256());
    return c;
}

// --- The fake PLUS gateway -----------------------------------------------------------------------

// Answers every POST with "0" and an identifier; counts the requests.
class Bramka : public QObject {
public:
    Bramka(const Cert& serwer, const Cert& ca) : m_server(new QSslServer(this)) {
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(QSslCertificate(serwer.CertPem()));
        conf.setPrivateKey(QSslKey(serwer.KeyPem(), QSsl::Ec));
        conf.setCaCertificates({QSslCertificate(ca.CertPem())});
        conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
        m_server->setSslConfiguration(conf);
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* s = m_server->nextPendingConnection())
                Obsluz(s);
        });
    }
    bool Start() { return m_server->listen(QHostAddress::LocalHost, 0); }
    int Port() const { return m_server->serverPort(); }
    std::atomic<int> zapytania{0};

private:
    void Obsluz(QTcpSocket* s) {
        auto bufor = std::make_shared<QByteArray>();
        connect(s, &QTcpSocket::readyRead, s, [this, s, bufor] {
            bufor->append(s->readAll());
            for (;;) {
                const qsizetype koniec = bufor->indexOf("\r\n\r\n");
                if (koniec < 0)
                    return;
                const QByteArray naglowki = bufor->left(koniec).toLower();
                const qsizetype p = naglowki.indexOf("content-length:");
                const int dlugosc =
                    p < 0 ? 0 : naglowki.mid(p + 15, naglowki.indexOf('\r', p) - p - 15).trimmed().toInt();
                if (bufor->size() < koniec + 4 + dlugosc)
                    return;
                bufor->remove(0, koniec + 4 + dlugosc);
                const int n = ++zapytania;
                const QByteArray tresc = "0\r\nPK-" + QByteArray::number(n) + "\r\n";
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         QByteArray::number(tresc.size()) + "\r\n\r\n" + tresc);
            }
        });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }

    QSslServer* m_server;
};

// --- The bare baseline ---------------------------------------------------------------------------

size_t Odbierz(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The messages read, the packages posted, then every message marked sent with its gateway
// identifier and the list's counters written, in one transaction.
bool WyslijBezposrednio(bench::BareAttachment& baza, const QString& url, const QString& caFile,
                        const Cert& klient) {
    Firebird::ITransaction* t = baza.Start();
    std::vector<std::pair<qint64, QByteArray>> wiadomosci;
    {
        bench::BareStatement lista(
            baza.Handle(), t,
            "SELECT W.KLUCZ, W.ADRSMS FROM Wysylki_pacjenta W JOIN Paczki_wysylek P ON "
            "P.KLUCZ = W.PACZKA WHERE P.LISTA = 1 AND W.STATUS = '0' ORDER BY W.PACZKA, "
            "W.KLUCZ");
        lista.Execute(t);
        while (lista.Fetch())
            wiadomosci.emplace_back(lista.Int(0), lista.Text(1));
    }
    CURL* curl = curl_easy_init();
    const QByteArray cert = klient.CertPem();
    const QByteArray key = klient.KeyPem();
    const QByteArray adres = (url + QStringLiteral("package.aspx")).toUtf8();
    const QByteArray ca = QFile::encodeName(caFile);
    bool ok = true;
    for (int p = 0; p < kWiadomosci / kPaczka && ok; ++p) {
        QByteArray body = "login=jan&password=tajne&serviceId=S1&text=" +
                          QUrl::toPercentEncoding(QStringLiteral("Przypomnienie o wizycie jutro o 8:00"));
        for (int i = 0; i < kPaczka; ++i)
            body += "&dest=48" + QByteArray::number(500000000 + p * kPaczka + i);
        curl_blob c{const_cast<char*>(cert.constData()), size_t(cert.size()), CURL_BLOB_COPY};
        curl_blob k{const_cast<char*>(key.constData()), size_t(key.size()), CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_URL, adres.constData());
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &c);
        curl_easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &k);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Odbierz);
        ok = curl_easy_perform(curl) == CURLE_OK;
    }
    curl_easy_cleanup(curl);
    {
        bench::BareStatement wyslana(
            baza.Handle(), t,
            "UPDATE Wysylki_pacjenta SET STATUS = '2', BLAD = NULL, IDENT = ?, "
            "LP_WYSYLKI = LP_WYSYLKI + 1, DATA_WYSYLKI = CURRENT_TIMESTAMP WHERE KLUCZ = ?");
        for (const auto& [klucz, telefon] : wiadomosci) {
            wyslana.SetText(0, "PK-" + telefon);
            wyslana.SetInt(1, klucz);
            wyslana.Execute(t);
        }
        bench::BareStatement lista(
            baza.Handle(), t,
            "UPDATE Lista_wysylek SET DOWYSLANIA = DOWYSLANIA - ?, WYSLANE = WYSLANE + ?, "
            "LP_WYSYLKI = LP_WYSYLKI + 1 WHERE KLUCZ = 1");
        lista.SetInt(0, qint64(wiadomosci.size()));
        lista.SetInt(1, qint64(wiadomosci.size()));
        lista.Execute(t);
    }
    bench::BareAttachment::Commit(t);
    return ok && int(wiadomosci.size()) == kWiadomosci;
}

void Wykonaj(FbStatement& statement, const QVariantList& params, FbTransaction* t) {
    for (qsizetype i = 0; i < params.size(); ++i)
        statement.SetParam(int(i), params.at(i));
    statement.Execute(t);
}

// The list and its messages, written straight into the database: the run is what is measured.
int Przygotuj(FbConnection& connection) {
    FbTransaction t(connection);
    FbStatement lista(
        connection,
        QStringLiteral("INSERT INTO Lista_wysylek (KLUCZ, NUMER, OPIS, TYP, STATUS, DATA, MAIL, "
                       "LP_WYSYLKI, RODZAJ, PUNKTY, DOWYSLANIA, WYSLANE, BLEDNE) VALUES "
                       "(1, 1, 'Przypomnienie', 'S', '0', CURRENT_TIMESTAMP, :m, 0, 'G', 0, :n, 0, 0)"));
    Wykonaj(lista, {QStringLiteral("Przypomnienie o wizycie jutro o 8:00"), kWiadomosci}, &t);
    FbStatement paczka(connection,
                       QStringLiteral("INSERT INTO Paczki_wysylek (KLUCZ, LISTA, ILOSC) VALUES (:k, 1, :i)"));
    FbStatement wysylka(
        connection,
        QStringLiteral(
            "INSERT INTO Wysylki_pacjenta (KLUCZ, PACZKA, PACJENT, TYP, STATUS, ADRSMS, LP_WYSYLKI) "
            "VALUES (:k, :p, 0, 'S', '0', :t, 0)"));
    for (int p = 0; p < kWiadomosci / kPaczka; ++p) {
        Wykonaj(paczka, {100 + p, kPaczka}, &t);
        for (int i = 0; i < kPaczka; ++i)
            Wykonaj(wysylka,
                    {100000 + p * kPaczka + i, 100 + p, QString::number(500000000 + p * kPaczka + i)}, &t);
    }
    t.Commit();
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, bench::Screen::OffscreenUnlessChosen, [&] {
        const Cert ca = Wystaw("Benchmark CA", nullptr, 1, nullptr, true);
        const Cert serwer = Wystaw("127.0.0.1", &ca, 2, "IP:127.0.0.1,DNS:localhost", false);
        const Cert klient = Wystaw("Szpital", &ca, 3, nullptr, false);
        QTemporaryDir dir;
        const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
        QFile f(caFile);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(ca.CertPem());
        f.close();

        // The gateway answers on a thread of its own while the run blocks in its requests.
        QThread watek;
        auto* bramka = new Bramka(serwer, ca);
        bramka->moveToThread(&watek);
        watek.start();
        bool nasluch = false;
        QMetaObject::invokeMethod(
            bramka, [&] { nasluch = bramka->Start(); }, Qt::BlockingQueuedConnection);
        if (!nasluch)
            return 1;
        const QString url = QStringLiteral("https://127.0.0.1:%1/plus/").arg(bramka->Port());

        FbTestDatabase baza;
        const int lista = Przygotuj(baza.Connection());
        TKvnProgram program;
        program.IniFile.SetParamText(
            QStringLiteral("[POWIADOMIENIA]\r\nPLUS_URL=%1\r\nCA_PLIK=%2\r\n").arg(url, caFile));
        bench::RequiredSession session(baza.Database(), &program);
        FbStatement cert(baza.Connection(), QStringLiteral("UPDATE Systemu_dane SET SMS_CERT_WLASNY = :c"));
        Wykonaj(cert, {QString::fromLatin1(klient.KeyPem() + klient.CertPem())}, nullptr);

        TdmSMSMail dm;
        dm.UstawieniaSMS(QStringLiteral("PLUS"), QStringLiteral("S1"), {}, QStringLiteral("jan"),
                         QStringLiteral("tajne"), false);
        bench::BareAttachment bare(baza.Options());
        // Every run starts from the list as it was made: nothing sent yet.
        FbStatement odnowWysylki(
            baza.Connection(),
            QStringLiteral("UPDATE Wysylki_pacjenta SET STATUS = '0', BLAD = NULL, IDENT = NULL, "
                           "LP_WYSYLKI = 0, DATA_WYSYLKI = NULL, PUNKTY = NULL"));
        FbStatement odnowListe(
            baza.Connection(),
            QStringLiteral("UPDATE Lista_wysylek SET DOWYSLANIA = :n, WYSLANE = 0, BLEDNE = 0, "
                           "LP_WYSYLKI = 0, PUNKTY = 0 WHERE KLUCZ = 1"));
        const auto odnow = [&] {
            Wykonaj(odnowWysylki, {}, nullptr);
            Wykonaj(odnowListe, {kWiadomosci}, nullptr);
            dm.Lista_wysylek().QuickExecSQL({QStringLiteral("SELECT * FROM Lista_wysylek WHERE Klucz = :k")},
                                            {lista});
            dm.Synchronizuj();
        };
        constexpr int kPary = 5;
        bool wyslane = true;
        bool bezposrednio = true;
        const bench::Alternated wysylka = bench::Alternate(
            kPary, [&] { bezposrednio = WyslijBezposrednio(bare, url, caFile, klient) && bezposrednio; },
            [&] {
                dm.InicjowanieWysylki();
                wyslane = dm.CaloscDoWysylki() && dm.WyslijDoWysylki() && wyslane;
            },
            odnow);
        odnow();
        bench::PrintCounts("dispatch run, one more run", [&] {
            dm.InicjowanieWysylki();
            wyslane = dm.CaloscDoWysylki() && dm.WyslijDoWysylki() && wyslane;
        });
        const int zapytania = bramka->zapytania.load() - kWiadomosci / kPaczka;
        const int przebiegi = bench::Small() ? 1 : kPary;

        FbStatement licz(baza.Connection(),
                         QStringLiteral("SELECT COUNT(*) FROM Wysylki_pacjenta WHERE Status = '2'"));
        Wykonaj(licz, {}, nullptr);
        const int wyslanych = licz.Fetch() ? licz.Value(0).toInt() : 0;
        licz.Close();
        QMetaObject::invokeMethod(
            bramka, [bramka] { delete bramka; }, Qt::BlockingQueuedConnection);
        watek.quit();
        watek.wait();
        if (!wyslane || !bezposrednio || wyslanych != kWiadomosci ||
            zapytania != 2 * przebiegi * (kWiadomosci / kPaczka)) {
            std::fprintf(stderr, "Wysłano %d z %d (zapytań %d), %s\n", wyslanych, kWiadomosci, zapytania,
                         qPrintable(dm.BladWysylkiSMS));
            return 1;
        }
        std::printf("wysyłka listy %d SMS-ów (%d paczek) do bramki PLUS na 127.0.0.1, mediana z %d par:\n",
                    kWiadomosci, kWiadomosci / kPaczka, kPary);
        bench::PrintRatio("notification service / libcurl and library", wysylka, 2);
        return 0;
    });
}
