#pragma once

#include "platform/xml/XmlLimits.h"
#include "platform/xml/XmlNode.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct _xmlDoc;
class XmlBindingState;

struct XmlWriteOptions {
    bool Declaration = true; // <?xml version="1.0" encoding="UTF-8"?>
    bool Indent = false;
};

// An XML document over libxml2, owning its nodes. Documents are always written as UTF-8.
// Parsing never reaches outside the given bytes: no network, no external entities, no DTD is
// loaded, and a document declaring entities is refused.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&& other) noexcept;
    XmlDocument& operator=(XmlDocument&& other) noexcept;
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // A new document whose root is "prefix:local" or "local", in the given namespace (declared on
    // the root) or in none.
    static XmlDocument Create(const QString& rootName, const QString& namespaceUri = {});
    // Raises EKvnError "Niepoprawny dokument XML: ..." with the line for malformed input, and
    // for a document beyond the limits before the parser sees it.
    static XmlDocument Parse(const QByteArray& data, const XmlLimits& limits = {});
    // The same of a text already decoded (a message stored as characters): its UTF-8 bytes are
    // parsed as UTF-8 whatever encoding its declaration names, so nothing is decoded twice.
    static XmlDocument ParseText(const QString& text, const XmlLimits& limits = {});
    // A new document holding a deep copy of the node as its root; namespaces used inside the
    // node and declared above it are declared on the new root.
    static XmlDocument FromCopy(const XmlNode& node);

    bool IsNull() const { return m_doc == nullptr; }
    XmlNode Root() const;
    // The nodes at the top of the document in order: the root and the instructions and comments
    // around it.
    std::vector<XmlNode> TopNodes() const;

    QByteArray ToUtf8(const XmlWriteOptions& options = {}) const;
    QString ToString(const XmlWriteOptions& options = {}) const;

    QByteArray Canonicalize(XmlC14N mode, bool withComments = false,
                            const QStringList& inclusivePrefixes = {}) const;

    // XPath 1.0 with the document as the context node.
    std::vector<XmlNode> XPathNodes(const QString& expression, const XmlNamespaces& namespaces = {}) const;
    XmlNode XPathNode(const QString& expression, const XmlNamespaces& namespaces = {}) const;
    QString XPathString(const QString& expression, const XmlNamespaces& namespaces = {}) const;

    _xmlDoc* Raw() const { return m_doc; }

    // What the bound handles of this document share (XmlBoundNode); made at the first binding,
    // marked dead when the document's nodes are freed.
    const std::shared_ptr<XmlBindingState>& BindingState();

private:
    static XmlDocument Parse(const QByteArray& data, const XmlLimits& limits, bool utf8Text);
    void Release();

    explicit XmlDocument(_xmlDoc* doc) : m_doc(doc) {}
    XmlNode DocumentNode() const;

    _xmlDoc* m_doc = nullptr;
    std::shared_ptr<XmlBindingState> m_binding;
};
