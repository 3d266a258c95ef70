// The signing of an e-ZLA dispatch: the 40 KEDU documents of a retroactive certificate for ten
// payers (two certificates per payer, original and copy each) signed in one call of the signing
// service (XAdES-BES, enveloped, key value, RSA-2048 and SHA-1), against the bare xmlsec1 library
// signing the same 40 documents with an enveloped signature in the same run.

#include "bench/BenchSupport.h"
#include "signing/dXMLSecure.h"
#include "testsupport/net/TestCertificateAuthority.h"

#include <QProcess>
#include <QStringList>
#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace {

// A certificate document of the size and shape the e-ZLA client builds.
QByteArray Kedu(int i) {
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<KEDU xmlns=\"http://www.zus.pl/2015/KED_ZLA_1\" "
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" wersja_schematu=\"1\">\r\n"
        "<naglowek.KEDU><program><producent>VORN</producent><symbol>eZLA</symbol><wersja>1.0</wersja>"
        "</program></naglowek.KEDU>\r\n<ZUSZLA id_dokumentu=\"ID" +
        QByteArray::number(i) + "\">\r\n";
    for (const char* sekcja : {"I", "II", "III", "IV", "V", "VI", "VII", "VIII"}) {
        xml += QByteArray("<") + sekcja + ">\r\n";
        for (int p = 1; p <= 6; ++p)
            xml += "<p" + QByteArray::number(p) + ">Wartość pola " + QByteArray::number(p) +
                   " zażółć gęślą jaźń</p" + QByteArray::number(p) + ">\r\n";
        xml += QByteArray("</") + sekcja + ">\r\n";
    }
    return xml + "</ZUSZLA>\r\n</KEDU>\r\n";
}

// The bare library: an enveloped RSA-SHA1 signature with the certificate and the key value.
QByteArray PodpisXmlsec(const QByteArray& source, xmlSecKeyPtr key) {
    xmlDocPtr doc = xmlReadMemory(source.constData(), int(source.size()), nullptr, nullptr, 0);
    if (!doc)
        throw EKvnError(QStringLiteral("xmlReadMemory"));
    xmlNodePtr sign =
        xmlSecTmplSignatureCreate(doc, xmlSecTransformInclC14NId, xmlSecTransformRsaSha1Id, nullptr);
    xmlAddChild(xmlDocGetRootElement(doc), sign);
    xmlNodePtr ref =
        xmlSecTmplSignatureAddReference(sign, xmlSecTransformSha1Id, nullptr, BAD_CAST "", nullptr);
    xmlSecTmplReferenceAddTransform(ref, xmlSecTransformEnvelopedId);
    xmlNodePtr keyInfo = xmlSecTmplSignatureEnsureKeyInfo(sign, nullptr);
    xmlSecTmplKeyInfoAddX509Data(keyInfo);
    xmlSecTmplKeyInfoAddKeyValue(keyInfo);
    xmlSecDSigCtxPtr ctx = xmlSecDSigCtxCreate(nullptr);
    ctx->signKey = xmlSecKeyDuplicate(key);
    const int result = xmlSecDSigCtxSign(ctx, sign);
    xmlSecDSigCtxDestroy(ctx);
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemory(doc, &out, &size);
    QByteArray signedXml(reinterpret_cast<const char*>(out), size);
    xmlFree(out);
    xmlFreeDoc(doc);
    if (result < 0)
        throw EKvnError(QStringLiteral("xmlSecDSigCtxSign"));
    return signedXml;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return bench::Run([] {
        QTemporaryDir dir;
        TKvnProgram program;
        TestCertificateAuthority ca;
        const TestCertificate signer = ca.Issue({QStringLiteral("Lekarz Podpisujący"),
                                                 {},
                                                 QStringLiteral("critical,digitalSignature,nonRepudiation"),
                                                 true});
        const QString caFile = ca.Root().WriteCertificate(dir.filePath(QStringLiteral("ca.pem")));
        const QString certFile = signer.WriteCertificate(dir.filePath(QStringLiteral("cert.pem")));
        const QString keyFile = signer.WriteKey(dir.filePath(QStringLiteral("key.pem")));
        program.IniFile.WriteAsString(QStringLiteral("PodpisElektroniczny"), QStringLiteral("PlikCA"),
                                      caFile);

        const int count = bench::Size(40, 4);
        QList<QByteArray> sources;
        for (int i = 0; i < count; ++i)
            sources << Kedu(i);
        QList<QByteArray> signedDocuments;
        const auto ours = [&] {
            // As the window does: the doctor's certificate read for the batch and forgotten after.
            OdczytajCertyfikat(signer.CertificatePem() + signer.KeyPem(), {});
            const bool dobrze =
                PodpiszDokumentyXML(sources, signedDocuments, false, true, false, true, false, true);
            ZapomnijCertyfikat();
            if (!dobrze || signedDocuments.size() != count)
                throw EKvnError(BladPodpisu);
        };
        // The first signature brings the library up; the baseline then uses it as it stands.
        ours();
        const QByteArray keyPath = keyFile.toLocal8Bit(), certPath = certFile.toLocal8Bit();
        QList<QByteArray> bare;
        const auto baseline = [&] {
            xmlSecKeyPtr key = xmlSecCryptoAppKeyLoad(keyPath.constData(), xmlSecKeyDataFormatPem, nullptr,
                                                      nullptr, nullptr);
            if (!key || xmlSecCryptoAppKeyCertLoad(key, certPath.constData(), xmlSecKeyDataFormatPem) < 0)
                throw EKvnError(QStringLiteral("xmlSecCryptoAppKeyLoad"));
            bare.clear();
            for (const QByteArray& source : sources)
                bare << PodpisXmlsec(source, key);
            xmlSecKeyDestroy(key);
        };
        const bench::Alternated figure = bench::Alternate(9, baseline, ours);
        std::printf("%d KEDU documents of %.1f KB\n", count, double(sources.first().size()) / 1024.0);
        bench::PrintRatio("40 XAdES signatures / bare xmlsec1 library", figure, 1.3);
        std::printf("one batch: %.0f ms (aim < 3000 ms)%s\n", figure.oursMs,
                    figure.oursMs < 3000 ? "" : "  MISSED");
        return 0;
    });
}
