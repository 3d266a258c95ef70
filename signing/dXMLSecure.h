#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class KvnCertificate;
class XmlDocument;

// The outcome of the last signing call (unit state of the signing service, main thread only):
// the signed document, or after a failure the unsigned source; and the failure's text, emptied
// at the start of every signing call. Never holds a password.
extern QByteArray PodpisanyXML;
extern QString BladPodpisu;

// Remember mode: a certificate chosen during a signature serves the following ones too.
extern bool PamietajCertyfikat;

// The entry routines of the signing service. Each makes a TdmXMLSecure for one call and never
// raises: false leaves the reason in BladPodpisu.
void OdczytajCertyfikat(const QByteArray& ACert, const QByteArray& APass);
void ZapamietujCertyfikat();
bool JestZapamietanyCertyfikat();
void ZapomnijCertyfikat();
// The remembered certificate, or null.
const KvnCertificate* ZapamietanyCertyfikat();
void AdresSerweraZnakowaniaCzasem(QString& AAdres);
bool PodpiszXML(const QByteArray& ASource, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                bool AIncludeKeyValue, bool AIncludeSubject, const QString& AFileName = {},
                bool ATransformEnveloped = false, bool ASHA2 = false);
bool PodpiszDokumentyXML(const QList<QByteArray>& ASources, QList<QByteArray>& ASigned, bool ATimeStamp,
                         bool AxAdES, bool AEnveloping, bool AIncludeKeyValue, bool AIncludeSubject,
                         bool ATransformEnveloped);
// A SOAP envelope signed with the caller's certificate (one PEM text of the certificate and its
// encrypted key, and the key's password): a signature with XAdES-BES properties, or a WS-Security
// signature of the Body and of the Header's direct child named AReference (when it has one).
bool PodpiszSOAP(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass);
bool PodpiszWSS(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass,
                const QByteArray& AReference);
// Checks the signature of the document and shows the report.
void SprawdzPodpisXML(const QByteArray& ASource);
// The report's lines without showing them.
QStringList RaportPodpisuXML(const QByteArray& ASource);

// The signing service: W3C XML signatures made and checked with xmlsec1 over OpenSSL, XAdES 1.3.2
// qualifying properties written here, RFC 3161 time stamps through OpenSSL. Its operations raise
// EKvnError; the entry routines above turn that into false and BladPodpisu.
class TdmXMLSecure : public QObject {
    Q_OBJECT

public:
    explicit TdmXMLSecure(QObject* owner = nullptr);
    ~TdmXMLSecure() override;

    void OdczytajCert(const QByteArray& ACert, const QByteArray& APass);
    QByteArray dmSignXML(const QByteArray& ASource, bool ATimeStamp, bool AxAdES, bool AEnveloping,
                         bool AIncludeKeyValue, bool AIncludeSubject, const QString& AFileName,
                         bool ATransformEnveloped, bool ASHA2);
    bool dmSignXML(const QList<QByteArray>& ASources, QList<QByteArray>& ASigned, bool ATimeStamp,
                   bool AxAdES, bool AEnveloping, bool AIncludeKeyValue, bool AIncludeSubject,
                   bool ATransformEnveloped);
    QStringList dmVerifySignXML(const QByteArray& ASource);

    // SOAP and WS-Security signatures of an envelope; without a certificate argument the user
    // chooses one (the remembered certificate is not used). The signed envelope ends with LF.
    QByteArray dmSignSOAP(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass);
    QByteArray dmSignSOAP(const QByteArray& ASource);
    QByteArray dmSignWSS(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass,
                         const QByteArray& AReference);
    QByteArray dmSignWSS(const QByteArray& ASource, const QByteArray& AReference, bool X509PKIPathv1);
    // A CMS signature (SHA-1, with signing time and message digest) of the file, holding the
    // content or, detached, the signature alone; the certificate as for XML signatures. 0 on
    // success.
    int dmSignFile(const QString& ASourceFile, const QString& ASignedFile, bool ADetached);
    // The raw PKCS#1 v1.5 signature with SHA-256 of the bytes (JWS RS256).
    QByteArray dmSignRS256(const QByteArray& ASource, const QByteArray& ACert, const QByteArray& APass);

    // Base-64 text as the signature writes it at the element's nesting level: up to 64 characters
    // on the element's line, longer text in lines of 64 between line feeds, the end tag indented.
    static QString Base64Text(const QByteArray& base64, int level);

    struct Options;
    struct Setup;

private:
    QByteArray SignOne(const QByteArray& source, const Setup& setup);
    QByteArray Sign(const QList<QByteArray>& sources, QList<QByteArray>* batch, const Options& options);
    QByteArray SignSoap(const QByteArray& source, const KvnCertificate& certificate);
    QByteArray SignWss(const QByteArray& source, const KvnCertificate& certificate,
                       const QByteArray& reference, bool pkiPath);
};
