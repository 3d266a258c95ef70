#include "testsupport/xml/XsdCheck.h"

#include "platform/core/KvnError.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace XsdCheck {
namespace {

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

void Collect(void* ctx, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char buffer[2048];
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    static_cast<QString*>(ctx)->append(QString::fromUtf8(buffer));
}

void CollectStructured(void* ctx, xmlErrorPtr error) {
    auto* list = static_cast<QStringList*>(ctx);
    list->append(QStringLiteral("%1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed()));
}

xmlNode* FirstSchema(xmlNode* node) {
    for (xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (c->ns != nullptr && xmlStrcmp(c->ns->href, BAD_CAST "http://www.w3.org/2001/XMLSchema") == 0 &&
            xmlStrcmp(c->name, BAD_CAST "schema") == 0)
            return c;
        if (xmlNode* s = FirstSchema(c))
            return s;
    }
    return nullptr;
}

// Schemas stay parsed for the run: the CDA set takes a while to read. A description's inline
// schema is read from a document of its own that keeps the description's address, so that its
// imports are found beside it.
xmlSchema* SchemaOf(const QString& path, bool inWsdl = false) {
    static QMutex mutex;
    static QHash<QString, xmlSchema*> schemas;
    QMutexLocker lock(&mutex);
    const QString key = (inWsdl ? QStringLiteral("wsdl:") : QString()) + path;
    if (xmlSchema* s = schemas.value(key))
        return s;
    QString errors;
    Doc wsdl;
    Doc inline_;
    xmlSchemaParserCtxt* parser = nullptr;
    if (inWsdl) {
        wsdl.reset(xmlReadFile(QFile::encodeName(path).constData(), nullptr, XML_PARSE_NONET));
        xmlNode* schema = wsdl ? FirstSchema(xmlDocGetRootElement(wsdl.get())) : nullptr;
        if (schema == nullptr)
            throw EKvnError(QStringLiteral("Opis usługi bez schematu typów: %1").arg(path));
        inline_.reset(xmlNewDoc(BAD_CAST "1.0"));
        xmlNode* copy = xmlDocCopyNode(schema, inline_.get(), 1);
        xmlDocSetRootElement(inline_.get(), copy);
        xmlReconciliateNs(inline_.get(), copy);
        inline_->URL = xmlStrdup(wsdl->URL);
        parser = xmlSchemaNewDocParserCtxt(inline_.get());
    } else {
        parser = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
    }
    xmlSchemaSetParserErrors(parser, Collect, Collect, &errors);
    xmlSchema* schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr)
        throw EKvnError(QStringLiteral("Nie można odczytać schematu %1: %2").arg(path, errors));
    schemas.insert(key, schema);
    // The inline schema's document stays with it (the parsed schema points into it).
    if (inWsdl)
        (void)inline_.release();
    return schema;
}

QByteArray Text(xmlDoc* doc) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    QByteArray text(reinterpret_cast<const char*>(out), size);
    xmlFree(out);
    return text;
}

void Take(xmlNode* node, const QByteArray& uri, const QByteArray& name, QList<xmlNode*>& into) {
    for (xmlNode* c = node->children; c != nullptr; c = c->next) {
        if (c->type != XML_ELEMENT_NODE)
            continue;
        if (c->ns != nullptr && uri == reinterpret_cast<const char*>(c->ns->href) &&
            name == reinterpret_cast<const char*>(c->name))
            into.append(c);
        else
            Take(c, uri, name, into);
    }
}

} // namespace

namespace {
QStringList Validate(xmlSchema* schema, const QByteArray& document) {
    Doc doc(xmlReadMemory(document.constData(), int(document.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!doc)
        return {QStringLiteral("dokument nie jest poprawnym XML")};
    QStringList errors;
    xmlSchemaValidCtxt* valid = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(valid, CollectStructured, &errors);
    const int result = xmlSchemaValidateDoc(valid, doc.get());
    xmlSchemaFreeValidCtxt(valid);
    if (result != 0 && errors.isEmpty())
        errors.append(QStringLiteral("walidacja nie powiodła się (%1)").arg(result));
    return errors;
}
} // namespace

QStringList Errors(const QString& schemaPath, const QByteArray& document) {
    return Validate(SchemaOf(schemaPath), document);
}

QStringList ErrorsByWsdl(const QString& wsdlPath, const QByteArray& document) {
    return Validate(SchemaOf(wsdlPath, true), document);
}

Split Without(const QByteArray& document, const QString& namespaceUri, const QString& localName) {
    Doc doc(xmlReadMemory(document.constData(), int(document.size()), nullptr, nullptr, XML_PARSE_NONET));
    if (!doc)
        throw EKvnError(QStringLiteral("Dokument nie jest poprawnym XML"));
    QList<xmlNode*> found;
    Take(xmlDocGetRootElement(doc.get()), namespaceUri.toUtf8(), localName.toUtf8(), found);
    Split split;
    for (xmlNode* n : found) {
        Doc part(xmlNewDoc(BAD_CAST "1.0"));
        xmlNode* copy = xmlDocCopyNode(n, part.get(), 1);
        xmlDocSetRootElement(part.get(), copy);
        xmlReconciliateNs(part.get(), copy);
        split.parts.append(Text(part.get()));
        xmlUnlinkNode(n);
        xmlFreeNode(n);
    }
    split.rest = Text(doc.get());
    return split;
}

} // namespace XsdCheck
