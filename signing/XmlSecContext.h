#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <openssl/types.h>
#include <vector>

class KvnCertificate;
class XmlDocument;
class XmlNode;

// xmlsec1 over OpenSSL for the signing service: started once for the program (no entity
// substitution, no DTD loading, only same-document references and the transforms the system's
// signatures use) and called on a signature element of a parsed document.
class XmlSecContext {
public:
    // The namespaces and the reference type of the signatures the system makes and checks.
    static inline const QString kDs = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
    static inline const QString kXades = QStringLiteral("http://uri.etsi.org/01903/v1.3.2#");
    static inline const QString kSignedPropertiesType =
        QStringLiteral("http://uri.etsi.org/01903#SignedProperties");

    struct Verification {
        bool Valid = false;
        bool ReferencesValid = false;
        // The certificate whose key checked the value, and the others carried in the signature.
        std::shared_ptr<X509> Signer;
        std::vector<std::shared_ptr<X509>> Others;
    };

    static void Initialise();
    // A fresh identifier "<prefix><0..2147483646>" that no element of the document carries.
    static QString NewId(const XmlDocument& document, const QString& prefix);
    // Registers the element's attribute (in no namespace when namespaceUri is empty) as an ID of
    // the document, so that a same-document reference finds the element.
    static void RegisterId(const XmlDocument& document, const XmlNode& element,
                           const QString& name = QStringLiteral("Id"), const QString& namespaceUri = {});
    // Computes the digests and the value of the signature template. Raises EKvnError "Błąd
    // podpisu: (...)" with xmlsec's reason.
    // The forms the system makes (inclusive canonical SignedInfo; the whole document enveloped or
    // an element by its ID; SHA-1 or SHA-256; RSA or ECDSA) are computed here, any other by xmlsec.
    static void Sign(const XmlNode& signature, const KvnCertificate& certificate);
    // Always by xmlsec: the reference the direct computation is held to.
    static void SignByLibrary(const XmlNode& signature, const KvnCertificate& certificate);
    // Checks the digests and the value with the key of the signature's own certificate; the
    // certificate itself is checked by the caller. Raises EKvnError "Błąd odczytu sygnatury (...)"
    // when the signature cannot be processed.
    static Verification Verify(const XmlNode& signature);
    // The key's signature of the data as signatures carry it: PKCS#1 v1.5 for RSA, the numbers r
    // and s side by side for ECDSA. Raises EKvnError "Błąd podpisu: (...)".
    static QByteArray SignatureValue(EVP_PKEY* key, const EVP_MD* digest, const QByteArray& data);
};
