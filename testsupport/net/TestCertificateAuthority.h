#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <openssl/types.h>
#include <vector>

// A certificate with its private key, made at test time.
struct TestCertificate {
    std::shared_ptr<X509> Certificate;
    std::shared_ptr<EVP_PKEY> Key;

    QByteArray CertificatePem() const;
    // With a password the key is written encrypted (AES-256), as a protected client key would be.
    QByteArray KeyPem(const QString& password = {}) const;
    // Writes the PEM text to a file; returns the path for convenience.
    QString WriteCertificate(const QString& path) const;
    QString WriteKey(const QString& path, const QString& password = {}) const;
    QByteArray CertificateDer() const;
    // A PKCS#12 file of the certificate and its key; legacy seals it as older Windows exports do
    // (RC2-40 and 3DES with SHA-1), the others with AES-256.
    QByteArray Pkcs12(const QString& password, bool legacy = false) const;
};

// What a certificate issued for a test looks like beyond its name.
struct TestCertificateRequest {
    QString CommonName;
    // Besides basicConstraints CA:FALSE and the authority key identifier.
    QStringList Extensions;
    // Empty: no key usage extension at all.
    QString KeyUsage = QStringLiteral("critical,digitalSignature");
    bool Rsa = false;
    // Validity from and to, in seconds from now.
    qint64 NotBefore = -3600;
    qint64 NotAfter = 2 * 24 * 3600;
    // Big-endian bytes; empty: random.
    QByteArray Serial;
    // Further attributes of the subject after the common name, as (type, value): short names or
    // dotted numbers; a type written with a leading "+" joins the previous attribute's RDN.
    QList<QPair<QString, QString>> Names;
};

// A throw-away certificate authority for tests: nothing is committed, every run makes its own
// keys. Certificates are valid from an hour ago for two days.
class TestCertificateAuthority {
public:
    explicit TestCertificateAuthority(const QString& commonName = QStringLiteral("Testowe CA"));
    // An intermediate authority issued by the parent, with the given extensions besides the
    // authority's own (for example its CRL distribution point in the parent's list).
    TestCertificateAuthority(const TestCertificateAuthority& parent, const QString& commonName,
                             const QStringList& extensions = {});

    const TestCertificate& Root() const { return m_root; }

    // A server certificate for the given names (subjectAltName DNS and IP entries).
    TestCertificate IssueServer(const QStringList& dnsNames = {QStringLiteral("localhost")},
                                const QStringList& ipAddresses = {QStringLiteral("127.0.0.1")}) const;
    TestCertificate IssueClient(const QString& commonName) const;
    TestCertificate Issue(const TestCertificateRequest& request) const;
    // A certificate revocation list of this authority (DER) naming the given certificates, issued
    // and next due at these offsets in seconds from now.
    QByteArray Crl(const std::vector<const TestCertificate*>& revoked, qint64 thisUpdate = -60,
                   qint64 nextUpdate = 24 * 3600) const;

private:
    TestCertificate Issue(const QString& commonName, const QStringList& extensions) const;

    TestCertificate m_root;
};
