// Signing a 1 MB e-referral (XAdES, enveloped, SHA-1 digests) and verifying it in-process, against
// xmlsec1 signing an equivalent template and verifying its output, with the same keys in the same
// run; then the time per document of a batch of thirty-kilobyte documents.

#include "bench/BenchSigner.h"
#include "bench/BenchSupport.h"
#include "signing/dXMLSecure.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QProcess>
#include <QStringList>

namespace {

QByteArray Document(qsizetype size, const QByteArray& id) {
    QByteArray xml = "<ClinicalDocument xmlns=\"urn:hl7-org:v3\" Id=\"" + id + "\">\n";
    for (int i = 0; xml.size() < size; ++i)
        xml += "  <entry lp=\"" + QByteArray::number(i) +
               "\"><observation><code code=\"N18\"/><text>Przewlekła choroba nerek, zażółć gęślą jaźń</text>"
               "</observation></entry>\n";
    return xml + "</ClinicalDocument>\n";
}

// The same signature as the e-referral's, as a template for xmlsec1.
QByteArray Template(const QByteArray& document) {
    QByteArray xml = document;
    xml.chop(QByteArrayLiteral("</ClinicalDocument>\n").size());
    return xml + R"(<ds:Signature xmlns:ds="http://www.w3.org/2000/09/xmldsig#" Id="S1">
<ds:SignedInfo><ds:CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>
<ds:SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/>
<ds:Reference URI="#dok"><ds:Transforms><ds:Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/></ds:Transforms>
<ds:DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><ds:DigestValue/></ds:Reference>
<ds:Reference Type="http://uri.etsi.org/01903#SignedProperties" URI="#S1-SP"><ds:DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><ds:DigestValue/></ds:Reference>
</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data><ds:KeyValue/></ds:KeyInfo>
<ds:Object><xades:QualifyingProperties xmlns:xades="http://uri.etsi.org/01903/v1.3.2#" Target="#S1"><xades:SignedProperties Id="S1-SP">
<xades:SignedSignatureProperties><xades:SigningTime>2026-12-20T10:00:00+01:00</xades:SigningTime></xades:SignedSignatureProperties>
</xades:SignedProperties></xades:QualifyingProperties></ds:Object></ds:Signature>
</ClinicalDocument>
)";
}

void Xmlsec1(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xmlsec1"), arguments);
    process.waitForFinished(-1);
    if (process.exitCode() != 0)
        throw EKvnError(QStringLiteral("xmlsec1: ") + QString::fromUtf8(process.readAllStandardError()));
}

void Write(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw EKvnError(QStringLiteral("Nie można zapisać ") + path);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [] {
        if (QProcess::execute(QStringLiteral("xmlsec1"), {QStringLiteral("--version")}) != 0)
            return bench::kSkipped;
        TKvnProgram program;
        const bench::Signer podpis(program);
        OdczytajCertyfikat(podpis.certificate.CertificatePem() + podpis.certificate.KeyPem(), {});

        const QByteArray document = Document(bench::Size(1024 * 1024, 16 * 1024), "dok");
        const QString templateFile = podpis.dir.filePath(QStringLiteral("szablon.xml"));
        const QString signedFile = podpis.dir.filePath(QStringLiteral("podpisany.xml"));
        Write(templateFile, Template(document));
        const QStringList ids = {QStringLiteral("--id-attr:Id"),
                                 QStringLiteral("urn:hl7-org:v3:ClinicalDocument"),
                                 QStringLiteral("--id-attr:Id"),
                                 QStringLiteral("http://uri.etsi.org/01903/v1.3.2#:SignedProperties")};
        const auto baseline = [&] {
            Xmlsec1(QStringList{QStringLiteral("--sign"), QStringLiteral("--privkey-pem"),
                                podpis.keyFile + u',' + podpis.certFile, QStringLiteral("--output"),
                                signedFile}
                    << ids << templateFile);
            Xmlsec1(QStringList{QStringLiteral("--verify"), QStringLiteral("--trusted-pem"), podpis.caFile,
                                QStringLiteral("--enabled-key-data"), QStringLiteral("x509")}
                    << ids << signedFile);
        };
        const auto ours = [&] {
            if (!PodpiszXML(document, false, true, false, true, false, {}, true))
                throw EKvnError(BladPodpisu);
            if (!RaportPodpisuXML(PodpisanyXML).contains(QStringLiteral("Referencje są poprawne")))
                throw EKvnError(QStringLiteral("Podpis nie przeszedł weryfikacji"));
        };
        const bench::Alternated single = bench::Alternate(9, baseline, ours);
        std::printf("document: %.1f MB\n", double(document.size()) / (1024.0 * 1024.0));
        bench::PrintRatio("e-referral sign + verify / xmlsec1 sign + verify", single, 1.2);

        const int count = bench::Size(100, 3);
        QList<QByteArray> sources;
        for (int i = 0; i < count; ++i)
            sources << Document(30 * 1024, "dok-" + QByteArray::number(i));
        QList<QByteArray> signedDocuments;
        const double batch = bench::Best(3, nullptr, [&] {
            if (!PodpiszDokumentyXML(sources, signedDocuments, false, true, false, true, false, true))
                throw EKvnError(BladPodpisu);
        });
        std::printf("batch of %d documents of 30 KB: %.2f ms per document (best of 3)\n", count,
                    batch / count);
        ZapomnijCertyfikat();
        return 0;
    });
}
