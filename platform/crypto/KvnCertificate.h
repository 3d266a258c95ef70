#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <openssl/types.h>

// One X.509 certificate, with its private key when it has one and the certificates that came with
// it (a PKCS#12 chain). Read from memory in any of the forms a person keeps a certificate in: DER,
// PEM (the certificate and its key, plain or encrypted, in one text) or PKCS#12 (also the older
// Windows form, whose ciphers OpenSSL keeps in its legacy provider).
class KvnCertificate {
public:
    KvnCertificate(X509* certificate, EVP_PKEY* key);
    ~KvnCertificate();
    KvnCertificate(const KvnCertificate&) = delete;
    KvnCertificate& operator=(const KvnCertificate&) = delete;

    // The format is recognised from the content. Raises EKvnError with a Polish text that never
    // holds the password; a PKCS#12 or encrypted key that the password does not open fails too.
    static std::unique_ptr<KvnCertificate> Load(const QByteArray& data, const QString& password = {});
    // A certificate and its private key from one PEM text, as services keep their communication
    // certificates. Null when either cannot be read, with OpenSSL's code of the failure in
    // errorCode (never zero then).
    static std::unique_ptr<KvnCertificate> LoadPemWithKey(const QByteArray& pem, const QByteArray& password,
                                                          unsigned long& errorCode);
    // OpenSSL's default and legacy providers, loaded once for the program.
    static void LoadProviders();

    // A second object over the same certificate, key and chain (reference counted by OpenSSL).
    std::unique_ptr<KvnCertificate> Copy() const;

    X509* Certificate() const { return m_certificate; }
    EVP_PKEY* Key() const { return m_key; }
    bool HasKey() const { return m_key != nullptr; }
    // The other certificates the file carried; owned by this object.
    STACK_OF(X509) * Chain() const { return m_chain; }
    void AddToChain(X509* certificate);

    QByteArray Der() const;
    // PEM texts for a library that takes the certificate from memory (a TLS client certificate
    // handed to the transport); the key is unencrypted, so it is kept in memory only. Empty
    // without a key.
    QByteArray CertificatePem() const;
    QByteArray KeyPem() const;
    QByteArray SerialBytes() const;
    // The serial number as upper-case hexadecimal pairs separated by one space ("01 0A FF").
    QString SerialText() const;
    QString SerialDecimal() const;
    // Common name, or organisation when the name has none.
    QString SubjectDisplayName() const;
    QString IssuerDisplayName() const;
    // The distinguished names in the form of RFC 2253, as XML signatures carry them.
    QString SubjectName() const;
    QString IssuerName() const;
    QDateTime ValidFrom() const;
    QDateTime ValidTo() const;
    // Both ends included.
    bool IsValidAt(const QDateTime& moment) const;

private:
    X509* m_certificate = nullptr;
    EVP_PKEY* m_key = nullptr;
    STACK_OF(X509) * m_chain = nullptr;
};
