// Fifty sequential status calls of the e-referral service (the envelope built with the call
// context, signed with WS-Security, posted over HTTPS with the TLS client certificate and the
// answer read) against a fake P1 on 127.0.0.1, against fifty bare libcurl posts of the same
// pre-signed bytes with the same client certificate, in the same run. Printed: the time per call
// of both and what building and signing add to a call (aim: at most 20 ms).

#include "bench/BenchData.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "p1/ObslugaSkierowania.h"
#include "p1/P1Wywolanie.h"
#include "platform/crypto/KvnCertStore.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbSchemaApplier.h"
#include "platform/firebird/FbStatement.h"
#include "platform/firebird/FbTransaction.h"
#include "testsupport/net/FakeP1Service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <curl/curl.h>

namespace {

const int kWywolania = bench::Size(50, 3);
const QByteArray kHaslo = "klucz-p1";

void Generate(const FbConnectOptions& options) {
    std::fprintf(stderr, "Tworzenie bazy %s ...\n", qPrintable(options.database));
    FbConnection connection;
    bench::CreateWithMainSchema(connection, options);
}

// The provider's credentials of this run (the fake's authority is new each run).
void Poswiadczenia(const FbConnectOptions& options, const QByteArray& certyfikat) {
    FbConnection connection;
    connection.Open(options);
    FbTransaction transaction(connection);
    transaction.Start();
    FbStatement statement(connection,
                          QStringLiteral("UPDATE SYSTEMU_POSWIADCZENIA SET P1_CERT_P1 = ?, P1_HASLO = ?"));
    statement.SetParam(0, QString::fromLatin1(certyfikat));
    statement.SetParam(1, QString::fromLatin1(kHaslo.toBase64()));
    statement.Execute(&transaction);
    FbStatement numer(connection, QStringLiteral("UPDATE SYSTEMU_DANE SET P1_TLS_NUMER = '5A0B1C'"));
    numer.Execute(&transaction);
    transaction.Commit();
}

size_t Odbierz(char*, size_t size, size_t count, void*) {
    return size * count;
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        QTemporaryDir dom;
        qputenv("XDG_DATA_HOME", dom.path().toUtf8());
        FakeP1Service p1;
        // The fake's validation against the published description would be timed with the client.
        p1.SetZgodnoscZOpisem(false);
        p1.Start();
        const TestCertificateAuthority& ca = p1.Bed().Authority();
        const TestCertificate wss =
            ca.Issue({QStringLiteral("Szpital WSS"), {}, QStringLiteral("critical,digitalSignature"), true});
        const TestCertificate tls = ca.Issue({QStringLiteral("Szpital TLS"),
                                              {QStringLiteral("extendedKeyUsage=clientAuth")},
                                              QStringLiteral("critical,digitalSignature"),
                                              false,
                                              -3600,
                                              24 * 3600,
                                              QByteArray::fromHex("5A0B1C")});
        QDir().mkpath(KvnCertStore::Folder());
        QFile sklep(KvnCertStore::Folder() + QStringLiteral("/tls.pem"));
        if (!sklep.open(QIODevice::WriteOnly))
            throw EKvnError(QStringLiteral("Nie można zapisać certyfikatu TLS"));
        sklep.write(tls.CertificatePem() + tls.KeyPem());
        sklep.close();

        const FbConnectOptions options = bench::KeptDatabase(QStringLiteral("P1CallBench.fdb"), Generate);
        Poswiadczenia(options, wss.CertificatePem() + wss.KeyPem(QString::fromLatin1(kHaslo)));
        TKvnProgram program;
        program.IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("Serwer"), p1.Serwer());
        program.IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PrzestrzenNazw"),
                                      FakeP1Service::Baza);
        program.IniFile.WriteAsString(QStringLiteral("P1"), QStringLiteral("PlikCA"), p1.Bed().CaFile());
        bench::RequiredSession session(options.database, &program);

        TP1Wywolanie wywolanie(ObslugaSkierowania::Usluga());
        wywolanie.Kontekst = {
            QStringLiteral("2.16.840.1.113883.3.4424.2.3.1"), QStringLiteral("000000012345"),
            QStringLiteral("2.16.840.1.113883.3.4424.1.6.2"), QStringLiteral("1234567"),
            QStringLiteral("2.16.840.1.113883.3.4424.2.3.2"), QStringLiteral("000000012345-01"),
            QStringLiteral("LEKARZ_LEK_DENTYSTA_FELCZER")};
        ObslugaSkierowania::Dane dane;
        dane.PodmiotOid = QStringLiteral("2.16.840.1.113883.3.4424.2.7.321");
        dane.NumerSkierowania = QStringLiteral("S000000000000000001234");
        const QString operacja = QStringLiteral("odczytDokumentuSkierowania");
        const auto wywolaj = [&] {
            wywolanie.Wywolaj(
                operacja, [&](XmlNode body) { ObslugaSkierowania::Tresc(wywolanie, operacja, dane, body); });
        };
        // One call first: the store read, the connection and the bytes the baseline posts.
        wywolaj();
        const QByteArray podpisane = p1.Requests().value(0);

        CURL* curl = curl_easy_init();
        const QByteArray cert = tls.CertificatePem();
        const QByteArray key = tls.KeyPem();
        const QByteArray adres = (p1.Serwer() + FakeP1Service::Sciezka).toUtf8();
        const QByteArray plikCa = QFile::encodeName(p1.Bed().CaFile());
        curl_slist* naglowki = curl_slist_append(nullptr, "Content-Type: text/xml; charset=utf-8");
        naglowki = curl_slist_append(naglowki, "SOAPAction: \"urn:odczytDokumentuSkierowania\"");
        curl_blob c{const_cast<char*>(cert.constData()), size_t(cert.size()), CURL_BLOB_COPY};
        curl_blob k{const_cast<char*>(key.constData()), size_t(key.size()), CURL_BLOB_COPY};
        curl_easy_setopt(curl, CURLOPT_URL, adres.constData());
        curl_easy_setopt(curl, CURLOPT_CAINFO, plikCa.constData());
        curl_easy_setopt(curl, CURLOPT_SSLCERT_BLOB, &c);
        curl_easy_setopt(curl, CURLOPT_SSLKEY_BLOB, &k);
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, naglowki);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, podpisane.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(podpisane.size()));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Odbierz);
        bool gole = true;
        const auto bazowe = [&] {
            for (int i = 0; i < kWywolania; ++i)
                gole = curl_easy_perform(curl) == CURLE_OK && gole;
        };
        const auto nasze = [&] {
            for (int i = 0; i < kWywolania; ++i)
                wywolaj();
        };
        const bench::Alternated wynik = bench::Alternate(5, bazowe, nasze);
        curl_slist_free_all(naglowki);
        curl_easy_cleanup(curl);
        if (!gole)
            throw EKvnError(QStringLiteral("Wysyłka libcurl do fałszywego P1 nie powiodła się"));
        if (!p1.Bledy().isEmpty())
            throw EKvnError(QStringLiteral("Fałszywe P1 odrzuciło zapytanie: ") + p1.Bledy().first());
        std::printf("%d wywołań statusu e-skierowania na wywołanie (mediana z par):\n", kWywolania);
        bench::PrintRatio("wywołanie P1 (koperta, podpis WSS, HTTPS)",
                          {wynik.baselineMs / kWywolania, wynik.oursMs / kWywolania, wynik.ratio});
        const double dodane = (wynik.oursMs - wynik.baselineMs) / kWywolania;
        std::printf("%-44s %9.2f ms  (aim <= 20 ms)%s\n", "budowa i podpis dodają na wywołanie", dodane,
                    dodane <= 20 ? "" : "  MISSED");
        return 0;
    });
}
