#pragma once

#include "testsupport/net/FakeHttpsServer.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <ctime>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <openssl/ocsp.h>
#include <openssl/pem.h>
#include <openssl/ts.h>
#include <openssl/x509v3.h>

// The test PKI of the signing tests, made at run time: the authority, a signer, a time-stamp
// authority and the revocation list, served by a fake server on 127.0.0.1 (the time stamps at
// "/tsa", the list at "/crl.der"). Below the authority two intermediate authorities, one of them
// revoked in its list, and one that names no revocation data, with signers under each; their
// certificates are trusted through chainCaFile.
class SigningTestBed {
public:
    SigningTestBed() : server(ca.IssueServer()) {
        server.Post(QStringLiteral("/tsa"),
                    [this](const httplib::Request& request, httplib::Response& response) {
                        if (!tsaUp) {
                            response.status = 503;
                            return;
                        }
                        if (onTimeStamp)
                            onTimeStamp();
                        response.set_content(TimeStamp(request.body), "application/timestamp-reply");
                    });
        server.Get(QStringLiteral("/crl.der"), [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(crl.toStdString(), "application/pkix-crl");
        });
        server.Get(QStringLiteral(R"(/crl-(\w+)\.der)"),
                   [this](const httplib::Request& request, httplib::Response& response) {
                       const auto list = lists.find(request.matches[1].str());
                       if (list == lists.end()) {
                           response.status = 404;
                           return;
                       }
                       response.set_content(list->second.toStdString(), "application/pkix-crl");
                   });
        server.Post(QStringLiteral("/ocsp"),
                    [this](const httplib::Request& request, httplib::Response& response) {
                        response.set_content(Ocsp(request.body), "application/ocsp-response");
                    });
        // An answer far beyond any bound of the signing service.
        server.Post(QStringLiteral("/duzy"), [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(4 * 1024 * 1024, 'x'), "application/octet-stream");
        });
        server.Start();
        const QString point =
            QStringLiteral("crlDistributionPoints=URI:") + server.Url(QStringLiteral("/crl.der"));
        signer = Signer(ca, QStringLiteral("Jan Podpisujący"), {point});
        revoked = Signer(ca, QStringLiteral("Odwołany Lekarz"), {point});
        tsa = ca.Issue({QStringLiteral("Testowy TSA"),
                        {QStringLiteral("extendedKeyUsage=critical,timeStamping")},
                        QStringLiteral("critical,digitalSignature"),
                        true});
        const auto listAt = [this](const char* name) {
            return QStringLiteral("crlDistributionPoints=URI:") +
                   server.Url(QStringLiteral("/crl-%1.der").arg(QLatin1String(name)));
        };
        posredni = std::make_unique<TestCertificateAuthority>(ca, QStringLiteral("Pośrednie CA"),
                                                              QStringList{point});
        odwolanyPosredni = std::make_unique<TestCertificateAuthority>(
            ca, QStringLiteral("Odwołane pośrednie CA"), QStringList{point});
        posredniBezDanych =
            std::make_unique<TestCertificateAuthority>(ca, QStringLiteral("Pośrednie CA bez list"));
        podPosrednim = Signer(*posredni, QStringLiteral("Pod Pośrednim"), {listAt("posredni")});
        podOdwolanym = Signer(*odwolanyPosredni, QStringLiteral("Pod Odwołanym"), {listAt("odwolany")});
        podBezDanych =
            Signer(*posredniBezDanych, QStringLiteral("Pod Pośrednim bez list"), {listAt("bezdanych")});
        bezDanych = Signer(ca, QStringLiteral("Bez Danych Unieważnienia"));
        zListaZPrzyszlosci = Signer(ca, QStringLiteral("Lista z Przyszłości"), {listAt("przyszla")});
        lists["posredni"] = posredni->Crl({});
        lists["odwolany"] = odwolanyPosredni->Crl({});
        lists["bezdanych"] = posredniBezDanych->Crl({});
        // Issued tomorrow: it does not yet speak for today.
        lists["przyszla"] = ca.Crl({}, 24 * 3600, 2 * 24 * 3600);
        crl = ca.Crl({&revoked, &odwolanyPosredni->Root()});
        const QString responder =
            QStringLiteral("authorityInfoAccess=OCSP;URI:") + server.Url(QStringLiteral("/ocsp"));
        ocspGood = Signer(ca, QStringLiteral("Dobry w OCSP"), {responder});
        ocspRevoked = Signer(ca, QStringLiteral("Odwołany w OCSP"), {responder});
        caFile = ca.Root().WriteCertificate(dir.filePath(QStringLiteral("ca.pem")));
        chainCaFile = dir.filePath(QStringLiteral("ca-lancuch.pem"));
        WriteFile(chainCaFile, ca.Root().CertificatePem() + posredni->Root().CertificatePem() +
                                   odwolanyPosredni->Root().CertificatePem() +
                                   posredniBezDanych->Root().CertificatePem());
    }

    QString TsaUrl() const { return server.Url(QStringLiteral("/tsa")); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    // A signing certificate (RSA, digitalSignature and nonRepudiation) of the authority.
    static TestCertificate Signer(const TestCertificateAuthority& authority, const QString& name,
                                  const QStringList& extensions = {}, qint64 from = -3600,
                                  qint64 to = 2 * 24 * 3600) {
        return authority.Issue(
            {name, extensions, QStringLiteral("critical,digitalSignature,nonRepudiation"), true, from, to});
    }

    // The PEM text of a certificate with its key, as a person keeps one in a file.
    static QByteArray Pem(const TestCertificate& certificate, const QString& password = {}) {
        return certificate.CertificatePem() + certificate.KeyPem(password);
    }

    // Writes a file for a command line tool to read.
    static void WriteFile(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(data);
    }

    // xmlsec1's own verdict on a signed file, with the certificate checked against the test
    // authority; rootElement ("namespace:name") names the signed root when the signature refers to
    // its Id. The tool's output goes to the test's log when it refuses.
    int Xmlsec1Verify(const QString& file, const QString& rootElement = {}) const {
        const QString ds = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
        const QString xades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");
        QStringList arguments = {QStringLiteral("--verify"),
                                 QStringLiteral("--trusted-pem"),
                                 caFile,
                                 QStringLiteral("--enabled-key-data"),
                                 QStringLiteral("x509"),
                                 QStringLiteral("--id-attr:Id"),
                                 xades + QStringLiteral(":SignedProperties"),
                                 QStringLiteral("--id-attr:Id"),
                                 ds + QStringLiteral(":Object")};
        if (!rootElement.isEmpty())
            arguments << QStringLiteral("--id-attr:Id") << rootElement;
        QByteArray output;
        const int code = Run(QStringLiteral("xmlsec1"), arguments << file, &output);
        if (code != 0)
            std::cerr << output.toStdString();
        return code;
    }

    // Runs a command line tool; the exit code, with its output in `output`.
    static int Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
                   const QByteArray& input = {}) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        process.write(input);
        process.closeWriteChannel();
        process.waitForFinished(-1);
        if (output)
            *output = process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    TestCertificateAuthority ca;
    FakeHttpsServer server;
    QTemporaryDir dir;
    TestCertificate signer;
    TestCertificate revoked;
    TestCertificate tsa;
    TestCertificate ocspGood;
    TestCertificate ocspRevoked;
    QByteArray crl;
    QString caFile;
    std::unique_ptr<TestCertificateAuthority> posredni;
    std::unique_ptr<TestCertificateAuthority> odwolanyPosredni;
    std::unique_ptr<TestCertificateAuthority> posredniBezDanych;
    TestCertificate podPosrednim;
    TestCertificate podOdwolanym;
    TestCertificate podBezDanych;
    TestCertificate bezDanych;
    TestCertificate zListaZPrzyszlosci;
    // The lists served at "/crl-<name>.der".
    std::map<std::string, QByteArray> lists;
    // The root and the intermediate authorities.
    QString chainCaFile;
    bool tsaUp = true;
    // Time stamps say this many seconds from now.
    std::atomic<qint64> stampOffset{0};
    // Runs on the server's thread while the caller waits for its time stamp.
    std::function<void()> onTimeStamp;

private:
    // The responder is the authority itself; ocspRevoked is revoked, everything else good.
    std::string Ocsp(const std::string& body) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(body.data());
        OCSP_REQUEST* request = d2i_OCSP_REQUEST(nullptr, &bytes, static_cast<long>(body.size()));
        OCSP_BASICRESP* basic = OCSP_BASICRESP_new();
        ASN1_TIME* now = X509_gmtime_adj(nullptr, -60);
        ASN1_TIME* next = X509_gmtime_adj(nullptr, 3600);
        for (int i = 0; request && i < OCSP_request_onereq_count(request); ++i) {
            OCSP_CERTID* id = OCSP_onereq_get0_id(OCSP_request_onereq_get0(request, i));
            ASN1_INTEGER* serial = nullptr;
            OCSP_id_get0_info(nullptr, nullptr, nullptr, &serial, id);
            const bool odwolany =
                ASN1_INTEGER_cmp(serial, X509_get0_serialNumber(ocspRevoked.Certificate.get())) == 0;
            OCSP_basic_add1_status(basic, id, odwolany ? V_OCSP_CERTSTATUS_REVOKED : V_OCSP_CERTSTATUS_GOOD,
                                   odwolany ? OCSP_REVOKED_STATUS_KEYCOMPROMISE : -1,
                                   odwolany ? now : nullptr, now, next);
        }
        if (request)
            OCSP_copy_nonce(basic, request);
        OCSP_basic_sign(basic, ca.Root().Certificate.get(), ca.Root().Key.get(), EVP_sha256(), nullptr, 0);
        OCSP_RESPONSE* response = OCSP_response_create(OCSP_RESPONSE_STATUS_SUCCESSFUL, basic);
        unsigned char* der = nullptr;
        const int length = i2d_OCSP_RESPONSE(response, &der);
        std::string result(reinterpret_cast<const char*>(der), static_cast<size_t>(std::max(length, 0)));
        OPENSSL_free(der);
        OCSP_RESPONSE_free(response);
        OCSP_BASICRESP_free(basic);
        OCSP_REQUEST_free(request);
        ASN1_TIME_free(now);
        ASN1_TIME_free(next);
        return result;
    }

    static ASN1_INTEGER* Serial(TS_RESP_CTX*, void*) {
        ASN1_INTEGER* serial = ASN1_INTEGER_new();
        ASN1_INTEGER_set(serial, 1);
        return serial;
    }

    static int StampTime(TS_RESP_CTX*, void* data, long* seconds, long* microseconds) {
        *seconds = static_cast<long>(time(nullptr) + static_cast<SigningTestBed*>(data)->stampOffset.load());
        *microseconds = 0;
        return 1;
    }

    std::string TimeStamp(const std::string& body) {
        TS_RESP_CTX* context = TS_RESP_CTX_new();
        TS_RESP_CTX_set_signer_cert(context, tsa.Certificate.get());
        TS_RESP_CTX_set_signer_key(context, tsa.Key.get());
        ASN1_OBJECT* policy = OBJ_txt2obj("1.2.3.4.1", 1);
        TS_RESP_CTX_set_def_policy(context, policy);
        ASN1_OBJECT_free(policy);
        TS_RESP_CTX_add_md(context, EVP_sha1());
        TS_RESP_CTX_add_md(context, EVP_sha256());
        TS_RESP_CTX_set_serial_cb(context, Serial, nullptr);
        TS_RESP_CTX_set_time_cb(context, StampTime, this);
        BIO* in = BIO_new_mem_buf(body.data(), static_cast<int>(body.size()));
        TS_RESP* response = TS_RESP_create_response(context, in);
        BIO_free(in);
        unsigned char* der = nullptr;
        const int length = response ? i2d_TS_RESP(response, &der) : 0;
        std::string result(reinterpret_cast<const char*>(der), static_cast<size_t>(std::max(length, 0)));
        OPENSSL_free(der);
        TS_RESP_free(response);
        TS_RESP_CTX_free(context);
        return result;
    }
};
