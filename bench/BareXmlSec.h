#pragma once

// The bare xmlsec1 library path the signing benchmarks compare against: the document parsed by
// libxml2, an enveloped RSA-SHA1 signature template with the certificate and the key value added
// to its root, signed by xmlSecDSigCtxSign and the document serialised.
#include "platform/core/KvnError.h"

#include <QByteArray>
#include <QString>
#include <libxml/parser.h>
#include <xmlsec/crypto.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

namespace bench {

inline QByteArray PodpisXmlsec(const QByteArray& source, xmlSecKeyPtr key) {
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

// The signer's key with its certificate, as the baseline signs with it.
inline xmlSecKeyPtr KluczXmlsec(const QByteArray& keyPath, const QByteArray& certPath) {
    xmlSecKeyPtr key =
        xmlSecCryptoAppKeyLoad(keyPath.constData(), xmlSecKeyDataFormatPem, nullptr, nullptr, nullptr);
    if (!key || xmlSecCryptoAppKeyCertLoad(key, certPath.constData(), xmlSecKeyDataFormatPem) < 0)
        throw EKvnError(QStringLiteral("xmlSecCryptoAppKeyLoad"));
    return key;
}

} // namespace bench
