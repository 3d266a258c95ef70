#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

struct _xmlNode;

// Canonical forms for digests and signatures.
enum class XmlC14N {
    Inclusive, // Canonical XML 1.0
    Exclusive  // Exclusive XML Canonicalization 1.0
};

// One attribute as written on its element, with its namespace (empty for none).
struct XmlAttribute {
    QString QualifiedName;
    QString NamespaceUri;
    QString Value;
};

// XPath prefixes: prefix -> namespace URI.
using XmlNamespaces = QMap<QString, QString>;

// What a node is, for the views that show every node of a document.
enum class XmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction, Other };

// A handle to one node of an XmlDocument (usually an element; XPath may also give attributes and
// text nodes). The document owns the node: a handle is valid while its document lives and the
// node is not removed. Values are escaped by the DOM when written; callers never escape.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : m_node(node) {}

    bool IsNull() const { return m_node == nullptr; }
    explicit operator bool() const { return m_node != nullptr; }
    bool IsElement() const;
    bool operator==(const XmlNode& other) const { return m_node == other.m_node; }

    QString LocalName() const;
    QString Prefix() const;
    // The name as written: "prefix:local" or "local".
    QString QualifiedName() const;
    // Empty for a node in no namespace.
    QString NamespaceUri() const;

    // Navigation over element children; text, comments and the like are skipped.
    XmlNode Parent() const;
    XmlNode FirstChildElement() const;
    XmlNode NextSiblingElement() const;
    std::vector<XmlNode> ChildElements() const;
    // Every child in document order, whatever its kind.
    std::vector<XmlNode> Children() const;
    XmlNodeKind Kind() const;

    // Look-ups by local name: without a namespace argument any namespace matches; with one the
    // namespace must be exactly that (an empty URI meaning no namespace).
    XmlNode FindChild(const QString& localName) const;
    XmlNode FindChild(const QString& localName, const QString& namespaceUri) const;
    std::vector<XmlNode> FindChildren(const QString& localName) const;
    std::vector<XmlNode> FindChildren(const QString& localName, const QString& namespaceUri) const;
    // The first element below this one, in document order.
    XmlNode FindDescendant(const QString& localName) const;
    XmlNode FindDescendant(const QString& localName, const QString& namespaceUri) const;

    // All text below the node, entities and character references decoded.
    QString Text() const;

    // Attributes. A name without a namespace argument is an attribute in no namespace.
    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name) const;
    QString Attribute(const QString& localName, const QString& namespaceUri) const;
    void SetAttribute(const QString& name, const QString& value);
    // The same for a name already in UTF-8 (a binding table's name), converted no more.
    void SetAttribute(const char* utf8Name, const QString& value);
    // A namespaced attribute; "prefix:local" picks the prefix used when the namespace has to be declared.
    void SetAttribute(const QString& qualifiedName, const QString& value, const QString& namespaceUri);
    void RemoveAttribute(const QString& name);
    // The attribute of that local name in the namespace (empty: in none); nothing when absent.
    void RemoveAttribute(const QString& localName, const QString& namespaceUri);
    // The element's attributes in document order; namespace declarations are not attributes.
    std::vector<XmlAttribute> Attributes() const;

    // A new last child element. "prefix:local" uses a prefix declared here or above (an unknown
    // prefix is an error); a plain name takes the default namespace in scope, as it would in text.
    XmlNode AddElement(const QString& name);
    // A new last child element in the given namespace (empty: no namespace). The namespace is
    // declared on the new element unless it is already in scope under the wanted prefix.
    XmlNode AddElement(const QString& qualifiedName, const QString& namespaceUri);
    // Shorthand for AddElement(name).SetText(text).
    XmlNode AddTextElement(const QString& name, const QString& text);

    void AddText(const QString& text);
    // Replaces every child with one text node. An element without children is written as
    // <a/>; after SetText("") it is written as <a></a>.
    void SetText(const QString& text);
    void DeclareNamespace(const QString& prefix, const QString& namespaceUri);

    // Appends a deep copy of a node, which may belong to another document; returns the copy.
    XmlNode AppendCopy(const XmlNode& source);
    // Takes the node out of its document and frees it; this handle becomes null.
    void Remove();

    // The node alone as UTF-8, without XML declaration.
    QByteArray ToUtf8(bool indent = false) const;
    QString ToString(bool indent = false) const;

    // The node's subtree in canonical form (UTF-8). For the exclusive form, inclusivePrefixes
    // names the prefixes treated the inclusive way ("#default" for the default namespace).
    QByteArray Canonicalize(XmlC14N mode, bool withComments = false,
                            const QStringList& inclusivePrefixes = {}) const;

    // XPath 1.0 with this node as the context node; prefixes used in the expression must be given.
    std::vector<XmlNode> XPathNodes(const QString& expression, const XmlNamespaces& namespaces = {}) const;
    XmlNode XPathNode(const QString& expression, const XmlNamespaces& namespaces = {}) const;
    // The expression's value converted to a string, as XPath's string() does.
    QString XPathString(const QString& expression, const XmlNamespaces& namespaces = {}) const;

    // For the layers that call libxml2 or xmlsec directly.
    _xmlNode* Raw() const { return m_node; }

private:
    _xmlNode* m_node = nullptr;
};
