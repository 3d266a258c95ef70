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

// Schemas stay parsed for the run: the CDA set takes a while to read.
xmlSchema* SchemaOf(const QString& path) {
    static QMutex mutex;
    static QHash<QString, xmlSchema*> schemas;
    QMutexLocker lock(&mutex);
    if (xmlSchema* s = schemas.value(path))
        return s;
    QString errors;
    xmlSchemaParserCtxt* parser = xmlSchemaNewParserCtxt(QFile::encodeName(path).constData());
    xmlSchemaSetParserErrors(parser, Collect, Collect, &errors);
    xmlSchema* schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr)
        throw EKvnError(QStringLiteral("Nie można odczytać schematu %1: %2").arg(path, errors));
    schemas.insert(path, schema);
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

QStringList Errors(const QString& schemaPath, const QByteArray& document) {
    xmlSchema* schema = SchemaOf(schemaPath);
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
