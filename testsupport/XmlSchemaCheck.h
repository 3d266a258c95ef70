#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

// Validation of a message against a service's published schema with libxml2: a plain schema file,
// or the schema inside a service description's types (its imports found beside the description).
// Nothing is fetched from the network. The result lists libxml2's complaints, empty when valid.
namespace XmlSchemaCheck {

namespace Detail {

inline void Collect(void* sink, const xmlError* error) {
    auto* errors = static_cast<QStringList*>(sink);
    errors->append(
        QStringLiteral("%1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed()));
}

inline void CollectMutable(void* sink, xmlErrorPtr error) {
    Collect(sink, error);
}

// The xs:schema inside a description's wsdl:types as a document of its own, at the
// description's address so that its relative imports resolve.
inline xmlDocPtr SchemaOfDescription(xmlDocPtr description, const QByteArray& path) {
    static const auto* kXsd = reinterpret_cast<const xmlChar*>("http://www.w3.org/2001/XMLSchema");
    xmlNodePtr root = xmlDocGetRootElement(description);
    for (xmlNodePtr types = root != nullptr ? root->children : nullptr; types != nullptr;
         types = types->next) {
        if (types->type != XML_ELEMENT_NODE || xmlStrEqual(types->name, BAD_CAST "types") == 0) {
            continue;
        }
        for (xmlNodePtr schema = types->children; schema != nullptr; schema = schema->next) {
            if (schema->type == XML_ELEMENT_NODE && schema->ns != nullptr &&
                xmlStrEqual(schema->ns->href, kXsd) && xmlStrEqual(schema->name, BAD_CAST "schema")) {
                xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
                xmlDocSetRootElement(doc, xmlDocCopyNode(schema, doc, 1));
                // Namespaces declared on the description and used inside are declared anew.
                xmlReconciliateNs(doc, xmlDocGetRootElement(doc));
                doc->URL = xmlStrdup(reinterpret_cast<const xmlChar*>(path.constData()));
                return doc;
            }
        }
    }
    return nullptr;
}

} // namespace Detail

// schemaPath: an .xsd, or a .wsdl whose types hold the schema.
inline QStringList Validate(const QByteArray& message, const QString& schemaPath) {
    QStringList errors;
    const QByteArray path = schemaPath.toUtf8();
    const int options = XML_PARSE_NONET;
    xmlDocPtr schemaDoc = xmlReadFile(path.constData(), nullptr, options);
    if (schemaDoc == nullptr) {
        return {QStringLiteral("schema %1 cannot be read").arg(schemaPath)};
    }
    if (schemaPath.endsWith(QStringLiteral(".wsdl"))) {
        xmlDocPtr inner = Detail::SchemaOfDescription(schemaDoc, path);
        xmlFreeDoc(schemaDoc);
        schemaDoc = inner;
        if (schemaDoc == nullptr) {
            return {QStringLiteral("%1 holds no schema").arg(schemaPath)};
        }
    }
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(schemaDoc);
    xmlSchemaSetParserStructuredErrors(parser, Detail::CollectMutable, &errors);
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr) {
        xmlFreeDoc(schemaDoc);
        errors.prepend(QStringLiteral("schema %1 cannot be parsed").arg(schemaPath));
        return errors;
    }
    xmlDocPtr doc = xmlReadMemory(message.constData(), static_cast<int>(message.size()), "message.xml",
                                  nullptr, XML_PARSE_NONET);
    if (doc == nullptr) {
        errors << QStringLiteral("the message is no XML");
    } else {
        xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(validator, Detail::CollectMutable, &errors);
        if (xmlSchemaValidateDoc(validator, doc) != 0 && errors.isEmpty()) {
            errors << QStringLiteral("the message is not valid");
        }
        xmlSchemaFreeValidCtxt(validator);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    xmlFreeDoc(schemaDoc);
    return errors;
}

} // namespace XmlSchemaCheck
