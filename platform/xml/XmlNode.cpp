#include "platform/xml/XmlNode.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSupport.h"

#include <cstring>
#include <new>

#include <libxml/c14n.h>
#include <libxml/globals.h>
#include <libxml/parserInternals.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

using XmlSupport::FromXml;
using XmlSupport::Utf8;

namespace {

bool NameIs(const xmlNode* node, const QByteArray& localName) {
    return xmlStrEqual(node->name, reinterpret_cast<const xmlChar*>(localName.constData())) != 0;
}

QString NamespaceOf(const xmlNode* node) {
    return node->ns != nullptr ? FromXml(node->ns->href) : QString();
}

bool Matches(const xmlNode* node, const QByteArray& localName, const QString* namespaceUri) {
    if (node->type != XML_ELEMENT_NODE || !NameIs(node, localName)) {
        return false;
    }
    return namespaceUri == nullptr || NamespaceOf(node) == *namespaceUri;
}

xmlNode* FirstElementFrom(xmlNode* node) {
    while (node != nullptr && node->type != XML_ELEMENT_NODE) {
        node = node->next;
    }
    return node;
}

xmlNode* FindChildOf(xmlNode* parent, const QString& localName, const QString* namespaceUri) {
    if (parent == nullptr) {
        return nullptr;
    }
    const QByteArray name = localName.toUtf8();
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (Matches(child, name, namespaceUri)) {
            return child;
        }
    }
    return nullptr;
}

std::vector<XmlNode> FindChildrenOf(xmlNode* parent, const QString& localName, const QString* namespaceUri) {
    std::vector<XmlNode> result;
    if (parent == nullptr) {
        return result;
    }
    const QByteArray name = localName.toUtf8();
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (Matches(child, name, namespaceUri)) {
            result.emplace_back(child);
        }
    }
    return result;
}

xmlNode* FindDescendantOf(xmlNode* node, const QByteArray& localName, const QString* namespaceUri) {
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (Matches(child, localName, namespaceUri)) {
            return child;
        }
        if (xmlNode* found = FindDescendantOf(child, localName, namespaceUri)) {
            return found;
        }
    }
    return nullptr;
}

void CheckName(const QString& name) {
    if (name.isEmpty() || !XmlSupport::IsNCName(Utf8(name).data())) {
        throw EKvnError(QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(name));
    }
}

xmlNs* DefaultNamespaceInScope(xmlNode* node) {
    xmlNs* ns = xmlSearchNs(node->doc, node, nullptr);
    if (ns == nullptr || ns->href == nullptr || ns->href[0] == 0) {
        return nullptr;
    }
    return ns;
}

// The namespace with the wanted URI and prefix (any prefix when none is wanted) visible at node.
xmlNs* NamespaceInScope(xmlNode* node, const QString& prefix, const QString& namespaceUri) {
    if (prefix.isEmpty()) {
        return xmlSearchNsByHref(node->doc, node, Utf8(namespaceUri));
    }
    xmlNs* ns = xmlSearchNs(node->doc, node, Utf8(prefix));
    if (ns != nullptr && FromXml(ns->href) == namespaceUri) {
        return ns;
    }
    return nullptr;
}

xmlNode* NewElement(xmlNode* parent, const QString& localName) {
    CheckName(localName);
    xmlNode* child = xmlNewDocNode(parent->doc, nullptr, Utf8(localName), nullptr);
    xmlAddChild(parent, child);
    return child;
}

// A new attribute without a namespace holding the value as its one text child, appended to the
// element's attributes: what xmlSetNsProp makes when the element has no attribute of the name,
// without its search and, for a short value, without a copy of its own (libxml2 keeps a short
// text in the node itself, as its parser does with XML_PARSE_COMPACT, and frees it so). False,
// with nothing made, when the element has one of the name already, or when its document takes
// part in what xmlSetNsProp does besides (a dictionary of names, a DTD's IDs, node callbacks):
// xmlSetNsProp sets those. A document's elements get a few dozen attributes each at most, from
// hundreds of thousands of calls in a batch.
bool AppendNewAttribute(xmlNode* element, const xmlChar* name, const char* value, size_t length) {
    xmlDoc* doc = element->doc;
    if (xmlRegisterNodeDefaultValue != nullptr ||
        (doc != nullptr && (doc->dict != nullptr || doc->intSubset != nullptr || doc->extSubset != nullptr ||
                            doc->type == XML_HTML_DOCUMENT_NODE))) {
        return false;
    }
    xmlAttr* last = nullptr;
    for (xmlAttr* a = element->properties; a != nullptr; a = a->next) {
        if (a->ns == nullptr && xmlStrEqual(a->name, name)) {
            return false;
        }
        last = a;
    }
    auto* text = static_cast<xmlNode*>(xmlMalloc(sizeof(xmlNode)));
    auto* attribute = static_cast<xmlAttr*>(xmlMalloc(sizeof(xmlAttr)));
    xmlChar* copy = xmlStrdup(name);
    xmlChar* content = nullptr;
    constexpr size_t kInside = 2 * sizeof(void*);
    if (text != nullptr && length >= kInside) {
        content = xmlStrndup(reinterpret_cast<const xmlChar*>(value), static_cast<int>(length));
    }
    if (text == nullptr || attribute == nullptr || copy == nullptr ||
        (length >= kInside && content == nullptr)) {
        xmlFree(text);
        xmlFree(attribute);
        xmlFree(copy);
        xmlFree(content);
        throw std::bad_alloc();
    }
    std::memset(text, 0, sizeof(xmlNode));
    text->type = XML_TEXT_NODE;
    text->name = xmlStringText;
    text->doc = doc;
    if (length < kInside) {
        // The text in the room of the node's properties and namespace definitions, which a text
        // node never has.
        content = reinterpret_cast<xmlChar*>(&text->properties);
        std::memcpy(content, value, length);
        content[length] = 0;
    }
    text->content = content;
    std::memset(attribute, 0, sizeof(xmlAttr));
    attribute->type = XML_ATTRIBUTE_NODE;
    attribute->name = copy;
    attribute->parent = element;
    attribute->doc = doc;
    attribute->children = text;
    attribute->last = text;
    text->parent = reinterpret_cast<xmlNode*>(attribute);
    if (last == nullptr) {
        element->properties = attribute;
    } else {
        last->next = attribute;
        attribute->prev = last;
    }
    return true;
}

void RemoveChildren(xmlNode* node) {
    xmlNode* child = node->children;
    while (child != nullptr) {
        xmlNode* next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
}

struct XPathContextDeleter {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectDeleter {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
using XPathObject = std::unique_ptr<xmlXPathObject, XPathObjectDeleter>;

void IgnoreXPathError(void*, xmlError*) {}

XPathObject EvaluateXPath(xmlNode* context, const QString& expression, const XmlNamespaces& namespaces) {
    XmlSupport::EnsureInitialised();
    const std::unique_ptr<xmlXPathContext, XPathContextDeleter> xpath(xmlXPathNewContext(context->doc));
    xpath->node = context;
    xpath->error = IgnoreXPathError;
    for (auto it = namespaces.cbegin(); it != namespaces.cend(); ++it) {
        xmlXPathRegisterNs(xpath.get(), Utf8(it.key()), Utf8(it.value()));
    }
    XPathObject result(xmlXPathEvalExpression(Utf8(expression), xpath.get()));
    if (result == nullptr) {
        const QString reason = FromXml(reinterpret_cast<const xmlChar*>(xpath->lastError.message)).trimmed();
        xmlResetError(&xpath->lastError);
        throw EKvnError(QStringLiteral("Niepoprawne wyrażenie XPath \"%1\": %2").arg(expression, reason));
    }
    return result;
}

// Changing a null handle is a fault of the calling code, not of the data.
xmlNode* Require(xmlNode* node) {
    if (node == nullptr || (node->type != XML_ELEMENT_NODE && node->type != XML_DOCUMENT_NODE)) {
        throw EKvnError(QStringLiteral("Operacja wymaga elementu dokumentu XML"));
    }
    return node;
}

int IsInSubtree(void* apex, xmlNode* node, xmlNode* parent) {
    if (node == nullptr) {
        return 0;
    }
    const xmlNode* current = node->type == XML_NAMESPACE_DECL ? parent : node;
    for (; current != nullptr; current = current->parent) {
        if (current == apex) {
            return 1;
        }
    }
    return 0;
}

struct OutputBufferDeleter {
    void operator()(xmlOutputBuffer* buffer) const { xmlOutputBufferClose(buffer); }
};

} // namespace

bool XmlNode::IsElement() const {
    return m_node != nullptr && m_node->type == XML_ELEMENT_NODE;
}

QString XmlNode::LocalName() const {
    return m_node != nullptr ? FromXml(m_node->name) : QString();
}

QString XmlNode::Prefix() const {
    if (m_node == nullptr || m_node->ns == nullptr) {
        return {};
    }
    return FromXml(m_node->ns->prefix);
}

QString XmlNode::QualifiedName() const {
    const QString prefix = Prefix();
    return prefix.isEmpty() ? LocalName() : prefix + QLatin1Char(':') + LocalName();
}

QString XmlNode::NamespaceUri() const {
    return m_node != nullptr ? NamespaceOf(m_node) : QString();
}

XmlNode XmlNode::Parent() const {
    if (m_node == nullptr || m_node->parent == nullptr || m_node->parent->type == XML_DOCUMENT_NODE) {
        return XmlNode();
    }
    return XmlNode(m_node->parent);
}

XmlNode XmlNode::FirstChildElement() const {
    return XmlNode(m_node != nullptr ? FirstElementFrom(m_node->children) : nullptr);
}

XmlNode XmlNode::NextSiblingElement() const {
    return XmlNode(m_node != nullptr ? FirstElementFrom(m_node->next) : nullptr);
}

std::vector<XmlNode> XmlNode::ChildElements() const {
    std::vector<XmlNode> result;
    for (XmlNode child = FirstChildElement(); child; child = child.NextSiblingElement()) {
        result.push_back(child);
    }
    return result;
}

std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> result;
    if (m_node == nullptr) {
        return result;
    }
    for (xmlNode* child = m_node->children; child != nullptr; child = child->next) {
        result.emplace_back(child);
    }
    return result;
}

XmlNodeKind XmlNode::Kind() const {
    if (m_node == nullptr) {
        return XmlNodeKind::Other;
    }
    switch (m_node->type) {
    case XML_ELEMENT_NODE:
        return XmlNodeKind::Element;
    case XML_TEXT_NODE:
        return XmlNodeKind::Text;
    case XML_CDATA_SECTION_NODE:
        return XmlNodeKind::CData;
    case XML_COMMENT_NODE:
        return XmlNodeKind::Comment;
    case XML_PI_NODE:
        return XmlNodeKind::ProcessingInstruction;
    default:
        return XmlNodeKind::Other;
    }
}

XmlNode XmlNode::FindChild(const QString& localName) const {
    return XmlNode(FindChildOf(m_node, localName, nullptr));
}

XmlNode XmlNode::FindChild(const QString& localName, const QString& namespaceUri) const {
    return XmlNode(FindChildOf(m_node, localName, &namespaceUri));
}

std::vector<XmlNode> XmlNode::FindChildren(const QString& localName) const {
    return FindChildrenOf(m_node, localName, nullptr);
}

std::vector<XmlNode> XmlNode::FindChildren(const QString& localName, const QString& namespaceUri) const {
    return FindChildrenOf(m_node, localName, &namespaceUri);
}

XmlNode XmlNode::FindDescendant(const QString& localName) const {
    return XmlNode(m_node != nullptr ? FindDescendantOf(m_node, localName.toUtf8(), nullptr) : nullptr);
}

XmlNode XmlNode::FindDescendant(const QString& localName, const QString& namespaceUri) const {
    return XmlNode(m_node != nullptr ? FindDescendantOf(m_node, localName.toUtf8(), &namespaceUri) : nullptr);
}

QString XmlNode::Text() const {
    return m_node != nullptr ? XmlSupport::TakeXml(xmlNodeGetContent(m_node)) : QString();
}

bool XmlNode::HasAttribute(const QString& name) const {
    return IsElement() && xmlHasNsProp(m_node, Utf8(name), nullptr) != nullptr;
}

QString XmlNode::Attribute(const QString& name) const {
    if (!IsElement()) {
        return {};
    }
    const Utf8 utf8(name);
    // An attribute holding one text, as nearly all do, is read in place instead of through the
    // copy xmlGetNoNsProp makes; anything else (entities, a DTD's defaults) takes its way.
    for (const xmlAttr* a = m_node->properties; a != nullptr; a = a->next) {
        if (a->ns == nullptr && xmlStrEqual(a->name, utf8)) {
            const xmlNode* text = a->children;
            if (text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE) {
                return FromXml(text->content);
            }
            break;
        }
    }
    return XmlSupport::TakeXml(xmlGetNoNsProp(m_node, utf8));
}

QString XmlNode::Attribute(const QString& localName, const QString& namespaceUri) const {
    if (namespaceUri.isEmpty()) {
        return Attribute(localName);
    }
    return IsElement() ? XmlSupport::TakeXml(xmlGetNsProp(m_node, Utf8(localName), Utf8(namespaceUri)))
                       : QString();
}

void XmlNode::SetAttribute(const QString& name, const QString& value) {
    SetAttribute(Utf8(name).data(), value);
}

void XmlNode::SetAttribute(const char* utf8Name, const QString& value) {
    Require(m_node);
    const xmlChar* name = reinterpret_cast<const xmlChar*>(utf8Name);
    if (!XmlSupport::IsNCName(utf8Name)) {
        throw EKvnError(
            QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(QString::fromUtf8(utf8Name)));
    }
    XmlSupport::CheckCharacters(value);
    const Utf8 text(value);
    if (!AppendNewAttribute(m_node, name, text.data(), std::strlen(text.data()))) {
        xmlSetNsProp(m_node, nullptr, name, text);
    }
}

void XmlNode::SetAttribute(const QString& qualifiedName, const QString& value, const QString& namespaceUri) {
    Require(m_node);
    if (namespaceUri.isEmpty()) {
        SetAttribute(qualifiedName, value);
        return;
    }
    QString prefix;
    QString localName;
    XmlSupport::SplitQualifiedName(qualifiedName, prefix, localName);
    CheckName(localName);
    XmlSupport::CheckCharacters(value);
    xmlNs* ns = NamespaceInScope(m_node, prefix, namespaceUri);
    // An attribute never takes the default namespace, so it needs a prefixed declaration.
    if (ns == nullptr || ns->prefix == nullptr) {
        if (prefix.isEmpty()) {
            throw EKvnError(
                QStringLiteral("Atrybut \"%1\" w przestrzeni nazw wymaga prefiksu").arg(localName));
        }
        CheckName(prefix);
        ns = xmlNewNs(m_node, Utf8(namespaceUri), Utf8(prefix));
    }
    xmlSetNsProp(m_node, ns, Utf8(localName), Utf8(value));
}

std::vector<XmlAttribute> XmlNode::Attributes() const {
    std::vector<XmlAttribute> attributes;
    if (!IsElement())
        return attributes;
    for (xmlAttr* attribute = m_node->properties; attribute != nullptr; attribute = attribute->next) {
        XmlAttribute item;
        const QString localName = XmlSupport::FromXml(attribute->name);
        const bool prefixed = attribute->ns != nullptr && attribute->ns->prefix != nullptr;
        item.QualifiedName =
            prefixed ? XmlSupport::FromXml(attribute->ns->prefix) + QLatin1Char(':') + localName : localName;
        item.NamespaceUri = attribute->ns != nullptr ? XmlSupport::FromXml(attribute->ns->href) : QString();
        item.Value = XmlSupport::TakeXml(xmlNodeListGetString(m_node->doc, attribute->children, 1));
        attributes.push_back(item);
    }
    return attributes;
}

void XmlNode::RemoveAttribute(const QString& name) {
    Require(m_node);
    if (xmlAttr* attribute = xmlHasNsProp(m_node, Utf8(name), nullptr)) {
        xmlRemoveProp(attribute);
    }
}

void XmlNode::RemoveAttribute(const QString& localName, const QString& namespaceUri) {
    Require(m_node);
    const Utf8 ns(namespaceUri);
    if (xmlAttr* attribute =
            xmlHasNsProp(m_node, Utf8(localName), namespaceUri.isEmpty() ? nullptr : ns.get())) {
        xmlRemoveProp(attribute);
    }
}

XmlNode XmlNode::AddElement(const QString& name) {
    Require(m_node);
    QString prefix;
    QString localName;
    XmlSupport::SplitQualifiedName(name, prefix, localName);
    xmlNs* ns = nullptr;
    if (prefix.isEmpty()) {
        ns = DefaultNamespaceInScope(m_node);
    } else {
        ns = xmlSearchNs(m_node->doc, m_node, Utf8(prefix));
        if (ns == nullptr) {
            throw EKvnError(QStringLiteral("Nieznany prefiks przestrzeni nazw w nazwie \"%1\"").arg(name));
        }
    }
    xmlNode* child = NewElement(m_node, localName);
    xmlSetNs(child, ns);
    return XmlNode(child);
}

XmlNode XmlNode::AddElement(const QString& qualifiedName, const QString& namespaceUri) {
    Require(m_node);
    QString prefix;
    QString localName;
    XmlSupport::SplitQualifiedName(qualifiedName, prefix, localName);
    if (namespaceUri.isEmpty()) {
        if (!prefix.isEmpty()) {
            throw EKvnError(
                QStringLiteral("Prefiks bez przestrzeni nazw w nazwie \"%1\"").arg(qualifiedName));
        }
        xmlNode* child = NewElement(m_node, localName);
        // Without this an inherited default namespace would pull the element into it.
        if (DefaultNamespaceInScope(m_node) != nullptr) {
            xmlNewNs(child, reinterpret_cast<const xmlChar*>(""), nullptr);
        }
        return XmlNode(child);
    }
    xmlNs* ns = NamespaceInScope(m_node, prefix, namespaceUri);
    xmlNode* child = NewElement(m_node, localName);
    if (ns == nullptr) {
        if (!prefix.isEmpty()) {
            CheckName(prefix);
        }
        ns = xmlNewNs(child, Utf8(namespaceUri), prefix.isEmpty() ? nullptr : Utf8(prefix).get());
    }
    xmlSetNs(child, ns);
    return XmlNode(child);
}

XmlNode XmlNode::AddTextElement(const QString& name, const QString& text) {
    XmlNode child = AddElement(name);
    child.SetText(text);
    return child;
}

void XmlNode::AddText(const QString& text) {
    Require(m_node);
    XmlSupport::CheckCharacters(text);
    xmlAddChild(m_node, xmlNewDocText(m_node->doc, Utf8(text)));
}

void XmlNode::SetText(const QString& text) {
    Require(m_node);
    XmlSupport::CheckCharacters(text);
    RemoveChildren(m_node);
    // Even an empty text stays as a node: the element is then written with start and end tag.
    xmlAddChild(m_node, xmlNewDocText(m_node->doc, Utf8(text)));
}

void XmlNode::DeclareNamespace(const QString& prefix, const QString& namespaceUri) {
    Require(m_node);
    if (!prefix.isEmpty()) {
        CheckName(prefix);
    }
    if (xmlNewNs(m_node, Utf8(namespaceUri), prefix.isEmpty() ? nullptr : Utf8(prefix).get()) == nullptr) {
        throw EKvnError(QStringLiteral("Nie można zadeklarować przestrzeni nazw \"%1\"").arg(prefix));
    }
}

XmlNode XmlNode::AppendCopy(const XmlNode& source) {
    Require(m_node);
    if (source.IsNull()) {
        throw EKvnError(QStringLiteral("Brak węzła XML do skopiowania"));
    }
    xmlNode* copy = xmlDocCopyNode(source.m_node, m_node->doc, 1);
    if (copy == nullptr) {
        throw EKvnError(QStringLiteral("Nie można skopiować węzła XML"));
    }
    xmlAddChild(m_node, copy);
    return XmlNode(copy);
}

void XmlNode::Remove() {
    if (m_node == nullptr) {
        return;
    }
    xmlUnlinkNode(m_node);
    xmlFreeNode(m_node);
    m_node = nullptr;
}

QByteArray XmlNode::ToUtf8(bool indent) const {
    if (m_node == nullptr) {
        return {};
    }
    // A node below no namespace declaration needs none of its ancestors' to read the same alone,
    // and is written where it is; else from a standalone copy, so that prefixes declared above the
    // node stay bound in the text.
    bool declaredAbove = false;
    for (const xmlNode* above = m_node->parent; above != nullptr && above->type == XML_ELEMENT_NODE;
         above = above->parent) {
        declaredAbove = declaredAbove || above->nsDef != nullptr;
    }
    if (m_node->type == XML_ELEMENT_NODE && !declaredAbove) {
        return XmlSupport::Write(m_node, false, indent);
    }
    const XmlDocument copy = XmlDocument::FromCopy(*this);
    XmlWriteOptions options;
    options.Declaration = false;
    options.Indent = indent;
    QByteArray text = copy.ToUtf8(options);
    if (text.endsWith('\n')) {
        text.chop(1);
    }
    return text;
}

QString XmlNode::ToString(bool indent) const {
    return QString::fromUtf8(ToUtf8(indent));
}

QByteArray XmlNode::Canonicalize(XmlC14N mode, bool withComments,
                                 const QStringList& inclusivePrefixes) const {
    Require(m_node);
    XmlSupport::EnsureInitialised();
    std::vector<QByteArray> prefixes;
    std::vector<xmlChar*> prefixList;
    for (const QString& prefix : inclusivePrefixes) {
        prefixes.push_back(prefix.toUtf8());
    }
    for (QByteArray& prefix : prefixes) {
        prefixList.push_back(reinterpret_cast<xmlChar*>(prefix.data()));
    }
    prefixList.push_back(nullptr);

    const std::unique_ptr<xmlOutputBuffer, OutputBufferDeleter> output(xmlAllocOutputBuffer(nullptr));
    const bool wholeDocument = m_node->type == XML_DOCUMENT_NODE;
    const int written =
        xmlC14NExecute(m_node->doc, wholeDocument ? nullptr : IsInSubtree, wholeDocument ? nullptr : m_node,
                       mode == XmlC14N::Exclusive ? XML_C14N_EXCLUSIVE_1_0 : XML_C14N_1_0,
                       prefixes.empty() ? nullptr : prefixList.data(), withComments ? 1 : 0, output.get());
    if (written < 0) {
        throw EKvnError(QStringLiteral("Nie można ustalić postaci kanonicznej dokumentu XML"));
    }
    return QByteArray(reinterpret_cast<const char*>(xmlOutputBufferGetContent(output.get())),
                      static_cast<qsizetype>(xmlOutputBufferGetSize(output.get())));
}

std::vector<XmlNode> XmlNode::XPathNodes(const QString& expression, const XmlNamespaces& namespaces) const {
    Require(m_node);
    std::vector<XmlNode> result;
    const XPathObject found = EvaluateXPath(m_node, expression, namespaces);
    if (found->type != XPATH_NODESET || found->nodesetval == nullptr) {
        return result;
    }
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
        xmlNode* node = found->nodesetval->nodeTab[i];
        // Namespace nodes are copies that die with the result; they are of no use to callers.
        if (node->type != XML_NAMESPACE_DECL) {
            result.emplace_back(node);
        }
    }
    return result;
}

XmlNode XmlNode::XPathNode(const QString& expression, const XmlNamespaces& namespaces) const {
    const std::vector<XmlNode> nodes = XPathNodes(expression, namespaces);
    return nodes.empty() ? XmlNode() : nodes.front();
}

QString XmlNode::XPathString(const QString& expression, const XmlNamespaces& namespaces) const {
    Require(m_node);
    const XPathObject found = EvaluateXPath(m_node, expression, namespaces);
    return XmlSupport::TakeXml(xmlXPathCastToString(found.get()));
}
