#pragma once

#include "platform/xml/XmlBoundList.h"
#include "platform/xml/XmlBoundType.h"
#include "platform/xml/XmlNode.h"

#include <QString>
#include <memory>

class XmlBindingState;
class XmlDocument;

// A handle to one element of a document bound with the type that describes it (XmlBoundType).
// It holds nothing but the element and its type, so two handles of one element are the same
// node. The typed side reads and writes the items of the type's table:
// - a child reached for a read or a write is the first child element of its name (see lookup
//   below), else a new empty element appended after the parent's children, in the parent's
//   namespace (the default namespace of the root reaches every element, and no element carries
//   an empty namespace declaration); the document's order is the order of first access;
// - reading an absent attribute creates it empty;
// - values are written as text, decimal text or "true"/"false" (an empty text leaves the element
//   without children); nothing is validated. Numbers are read by the rule of the type's unit
//   (XmlNumberRule): a strict unit's text that is no number of the type raises EXmlBindingError.
// A child that the type registers, found or created, gets its registered type; any other child
// is a plain node (no type), reachable through the generic side only.
// A name that the type does not declare, or declares in another form or kind, is a fault of the
// calling code and raises EKvnError, as does a text that is not a number or a boolean.
// Lookup by name: an attribute matches by exactly its qualified name ("wersja" never finds
// "nfz:wersja"); a child element by its local name in the parent's namespace (URIs compared
// without regard to case), in any namespace when the parent has none, or, for a name with a
// prefix, in the namespace declared for that prefix (declared nowhere: an element of no
// namespace bearing that very name).
// An unprefixed child of a prefixed parent takes the parent's prefix and namespace ("lek" below
// "nfz:dializa" is made "nfz:lek", and found again by its local name); below a parent in no
// namespace whose name bears a prefix (an item "nfz:ankieta" of a host in none), the child bears
// that prefix in its name and lies in no namespace too.
// A handle made through GetDocBinding (and every handle reached from it) knows its document: once
// the document is built anew or freed, any use raises EXmlBindingError.
class XmlBoundNode {
public:
    XmlBoundNode() = default;
    XmlBoundNode(const XmlNode& node, const XmlBoundType* type) : m_node(node), m_type(type) {}
    XmlBoundNode(const XmlNode& node, const XmlBoundType* type, std::shared_ptr<XmlBindingState> state)
        : m_node(node), m_type(type), m_state(std::move(state)) {}

    bool IsNull() const { return m_node.IsNull(); }
    // The plain node of the document object model.
    const XmlNode& Node() const { return m_node; }
    // nullptr for a plain node.
    const XmlBoundType* Type() const { return m_type; }
    bool operator==(const XmlBoundNode& other) const { return m_node == other.m_node; }

    // --- Typed side: the items of the type's table ----------------------------------------------

    // An attribute or a child holding a value.
    QString ReadText(const char* name) const;
    void WriteText(const char* name, const QString& value);
    quint32 ReadUnsigned(const char* name) const;
    void WriteUnsigned(const char* name, quint32 value);
    qint32 ReadSigned(const char* name) const;
    void WriteSigned(const char* name, qint32 value);
    bool ReadBoolean(const char* name) const;
    void WriteBoolean(const char* name, bool value);
    qint64 ReadInt64(const char* name) const;
    void WriteInt64(const char* name, qint64 value);
    // A null value: the attribute (or value child) is removed; an empty text keeps it, empty.
    void WriteNull(const char* name);
    // Whether the attribute or child of a declared name is there, creating nothing.
    bool Has(const char* name) const;
    // A single child of a bound type when it is there; a null handle otherwise (nothing created).
    XmlBoundNode Find(const char* name) const;
    // A single child of a bound type.
    XmlBoundNode Child(const char* name) const;
    // The repeated children of that name.
    XmlBoundList List(const char* name) const;
    // The items of a collection type: its children of the type's item tag.
    XmlBoundList Items() const;

    // --- Generic side ----------------------------------------------------------------------------

    // "prefix:local" takes the namespace declared for the prefix here or above.
    void SetAttribute(const QString& qualifiedName, const QString& value);
    // A new child element in this element's namespace, after its children or before its
    // index-th child element (index = the number of child elements appends).
    // ns: the namespace by URI for a schema's item ("" none), as XmlBoundItem::ns.
    XmlBoundNode AddChild(const QString& tag, const char* ns = nullptr);
    XmlBoundNode InsertChild(int index, const QString& tag, const char* ns = nullptr);
    // A new item of a list or collection of that tag: named by the tag as written (no prefix of
    // this element put in front), a prefixed one where its prefix is declared (declared nowhere:
    // in no namespace, the name keeping its prefix), an unprefixed one in this element's
    // namespace, declared on the item where another default namespace is in scope. It goes
    // before the index-th child element, items and others alike; -1 or the number of child
    // elements appends, any other index raises and changes nothing. The unprefixed items of an
    // item made under a prefixed tag lie where this element's unprefixed items lie, not in the
    // prefix's namespace ("wyk-badanie" of "nfz:zestaw-wyk-bad-poz" in the root's default one),
    // and a lookup below such an item finds them there as well (in a loaded text it looks in
    // the element's own namespace only).
    XmlBoundNode InsertItem(int index, const QString& tag, const char* ns = nullptr);
    // The first child element of that tag in this element's namespace; a null handle when there
    // is none (nothing is created).
    XmlBoundNode FindChild(const QString& tag) const;
    void SetNodeText(const QString& text);

    // What the handles of the document share; null for a handle made over a bare node.
    const std::shared_ptr<XmlBindingState>& State() const { return m_state; }
    // Raises EXmlBindingError when the document of the handle was built anew or freed.
    void RequireAlive() const;

protected:
    // The node taken as a node of `type`: its own type must be that type or one derived from it.
    XmlBoundNode(const XmlBoundNode& node, const XmlBoundType& type);
    // The same as a value, for a handle whose type derives from its base handle's type.
    static XmlBoundNode As(const XmlBoundNode& node, const XmlBoundType& type) { return {node, type}; }

private:
    const XmlBoundItem& ItemOf(const char* name, XmlBoundItem::Form form) const;
    const XmlBoundItem& ValueItem(const char* name, XmlValueKind kind) const;
    QString ReadValue(const XmlBoundItem& item) const;
    void WriteValue(const XmlBoundItem& item, const QString& text);
    XmlNode Reach(const char* tag, const char* ns) const;
    const XmlBoundType* TypeOfChild(const QString& tag) const;
    XmlBoundNode Bound(const XmlNode& node, const XmlBoundType* type) const { return {node, type, m_state}; }
    void Changed() const;

    XmlNode m_node;
    const XmlBoundType* m_type = nullptr;
    std::shared_ptr<XmlBindingState> m_state;
};

// The first child element of the tag as a binding looks it up (see XmlBoundNode; ns as
// XmlBoundItem::ns); a null node when there is none. FindBoundChildren gives all of them in
// document order.
XmlNode FindBoundChild(const XmlNode& parent, const QString& tag, const char* ns = nullptr);
std::vector<XmlNode> FindBoundChildren(const XmlNode& parent, const QString& tag, const char* ns = nullptr);

// Binds the document's root element: on an empty document (a default XmlDocument) the root is
// created, in the given namespace as the default one (or in none); on a loaded document its root
// must have that tag and, where one is given, that namespace (its URI compared without case).
XmlBoundNode GetDocBinding(XmlDocument& document, const QString& rootTag, const XmlBoundType& rootType,
                           const QString& namespaceUri = {});
