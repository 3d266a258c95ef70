#include "platform/xml/XmlDocument.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingState.h"
#include "platform/xml/XmlSupport.h"

#include <climits>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlsave.h>

using XmlSupport::Utf8;

namespace {

// What the parse hooks learn; reached through the parser context's private pointer.
struct ParseGuard {
    bool entityDeclared = false;
    int line = 0;
};

void RefuseEntity(void* context) {
    auto* parser = static_cast<xmlParserCtxt*>(context);
    auto* guard = static_cast<ParseGuard*>(parser->_private);
    if (!guard->entityDeclared) {
        guard->entityDeclared = true;
        guard->line = xmlSAX2GetLineNumber(parser);
    }
    xmlStopParser(parser);
}

// Entity declarations of any kind are refused: they are how external files are pulled in and
// how expansion bombs are built, and no document this system exchanges needs them.
void OnEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    RefuseEntity(context);
}

void OnUnparsedEntityDeclaration(void* context, const xmlChar*, const xmlChar*, const xmlChar*,
                                 const xmlChar*) {
    RefuseEntity(context);
}

void IgnoreExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

void IgnoreError(void*, xmlError*) {}

struct ParserDeleter {
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using OwnedDoc = std::unique_ptr<xmlDoc, DocDeleter>;

EKvnError MalformedError(const QString& reason, int line) {
    if (line > 0) {
        return EKvnError(QStringLiteral("Niepoprawny dokument XML: %1 (wiersz %2)").arg(reason).arg(line));
    }
    return EKvnError(QStringLiteral("Niepoprawny dokument XML: %1").arg(reason));
}

void ConfigureParser(xmlParserCtxt* parser, ParseGuard& guard, int extraOptions = 0) {
    // Reading from memory, libxml2 refuses the end of a document past ten megabytes unless the
    // document may be large (an NFZ drug list is). Its other bounds lifted with it are kept by
    // XmlLimits before the parse (nesting, attributes) or by the refusal of entity declarations;
    // a text node can be no larger than the text already held in memory.
    xmlCtxtUseOptions(parser, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE |
                                  extraOptions);
    // Settings other code may have changed globally are pinned for this parse.
    parser->replaceEntities = 0;
    parser->loadsubset = 0;
    parser->validate = 0;
    parser->_private = &guard;
    parser->sax->entityDecl = OnEntityDeclaration;
    parser->sax->unparsedEntityDecl = OnUnparsedEntityDeclaration;
    parser->sax->externalSubset = IgnoreExternalSubset;
    parser->sax->serror = IgnoreError;
    parser->sax->initialized = XML_SAX2_MAGIC;
}

} // namespace

XmlDocument::XmlDocument() = default;

XmlDocument::~XmlDocument() {
    Release();
}

void XmlDocument::Release() {
    if (m_binding) {
        m_binding->Kill();
        m_binding.reset();
    }
    if (m_doc != nullptr) {
        xmlFreeDoc(m_doc);
        m_doc = nullptr;
    }
}

XmlDocument::XmlDocument(XmlDocument&& other) noexcept
    : m_doc(std::exchange(other.m_doc, nullptr)), m_binding(std::move(other.m_binding)) {}

XmlDocument& XmlDocument::operator=(XmlDocument&& other) noexcept {
    if (this != &other) {
        Release();
        m_doc = std::exchange(other.m_doc, nullptr);
        m_binding = std::move(other.m_binding);
    }
    return *this;
}

const std::shared_ptr<XmlBindingState>& XmlDocument::BindingState() {
    if (!m_binding) {
        m_binding = std::make_shared<XmlBindingState>();
    }
    return m_binding;
}

XmlDocument XmlDocument::Create(const QString& rootName, const QString& namespaceUri) {
    XmlSupport::EnsureInitialised();
    XmlDocument document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    QString prefix;
    QString localName;
    XmlSupport::SplitQualifiedName(rootName, prefix, localName);
    if (localName.isEmpty() || xmlValidateNCName(Utf8(localName), 0) != 0 ||
        (!prefix.isEmpty() && (namespaceUri.isEmpty() || xmlValidateNCName(Utf8(prefix), 0) != 0))) {
        throw EKvnError(QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(rootName));
    }
    xmlNode* root = xmlNewDocNode(document.m_doc, nullptr, Utf8(localName), nullptr);
    xmlDocSetRootElement(document.m_doc, root);
    if (!namespaceUri.isEmpty()) {
        xmlSetNs(root, xmlNewNs(root, Utf8(namespaceUri), prefix.isEmpty() ? nullptr : Utf8(prefix).get()));
    }
    return document;
}

XmlDocument XmlDocument::Parse(const QByteArray& data, const XmlLimits& limits) {
    return Parse(data, limits, false);
}

XmlDocument XmlDocument::ParseText(const QString& text, const XmlLimits& limits) {
    return Parse(text.toUtf8(), limits, true);
}

XmlDocument XmlDocument::Parse(const QByteArray& data, const XmlLimits& limits, bool utf8Text) {
    XmlSupport::EnsureInitialised();
    if (data.size() > INT_MAX) {
        throw MalformedError(QStringLiteral("dokument jest zbyt duży"), 0);
    }
    limits.Check(data);
    const std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(
        xmlCreateMemoryParserCtxt(data.constData(), static_cast<int>(data.size())));
    if (parser == nullptr) {
        throw MalformedError(QStringLiteral("dokument jest pusty"), 0);
    }
    ParseGuard guard;
    // Text already decoded: the bytes are its UTF-8 whatever encoding the declaration names.
    ConfigureParser(parser.get(), guard, utf8Text ? XML_PARSE_IGNORE_ENC : 0);
    xmlParseDocument(parser.get());
    OwnedDoc doc(std::exchange(parser->myDoc, nullptr));
    if (guard.entityDeclared) {
        throw MalformedError(QStringLiteral("deklaracje encji są niedozwolone"), guard.line);
    }
    // Undeclared prefixes leave the text well-formed but its namespaces unknown: refused as well.
    if (!parser->wellFormed || !parser->nsWellFormed || doc == nullptr) {
        const xmlError& error = parser->lastError;
        const QString reason = error.message != nullptr ? QString::fromUtf8(error.message).simplified()
                                                        : QStringLiteral("błąd składni");
        throw MalformedError(reason, error.line);
    }
    if (xmlDocGetRootElement(doc.get()) == nullptr) {
        throw MalformedError(QStringLiteral("brak elementu głównego"), 0);
    }
    return XmlDocument(doc.release());
}

XmlDocument XmlDocument::FromCopy(const XmlNode& node) {
    XmlSupport::EnsureInitialised();
    if (!node.IsElement()) {
        throw EKvnError(QStringLiteral("Kopia dokumentu XML wymaga elementu"));
    }
    XmlDocument document(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    xmlNode* copy = xmlDocCopyNode(node.Raw(), document.m_doc, 1);
    if (copy == nullptr) {
        throw EKvnError(QStringLiteral("Nie można skopiować węzła XML"));
    }
    xmlDocSetRootElement(document.m_doc, copy);
    return document;
}

XmlNode XmlDocument::Root() const {
    return XmlNode(m_doc != nullptr ? xmlDocGetRootElement(m_doc) : nullptr);
}

std::vector<XmlNode> XmlDocument::TopNodes() const {
    return m_doc != nullptr ? DocumentNode().Children() : std::vector<XmlNode>{};
}

XmlNode XmlDocument::DocumentNode() const {
    return XmlNode(reinterpret_cast<xmlNode*>(m_doc));
}

QByteArray XmlDocument::ToUtf8(const XmlWriteOptions& options) const {
    if (m_doc == nullptr) {
        return {};
    }
    return XmlSupport::Write(reinterpret_cast<xmlNode*>(m_doc), options.Declaration, options.Indent);
}

QString XmlDocument::ToString(const XmlWriteOptions& options) const {
    return QString::fromUtf8(ToUtf8(options));
}

QByteArray XmlDocument::Canonicalize(XmlC14N mode, bool withComments,
                                     const QStringList& inclusivePrefixes) const {
    return DocumentNode().Canonicalize(mode, withComments, inclusivePrefixes);
}

std::vector<XmlNode> XmlDocument::XPathNodes(const QString& expression,
                                             const XmlNamespaces& namespaces) const {
    return DocumentNode().XPathNodes(expression, namespaces);
}

XmlNode XmlDocument::XPathNode(const QString& expression, const XmlNamespaces& namespaces) const {
    return DocumentNode().XPathNode(expression, namespaces);
}

QString XmlDocument::XPathString(const QString& expression, const XmlNamespaces& namespaces) const {
    return DocumentNode().XPathString(expression, namespaces);
}
