#pragma once

#include "platform/xml/XmlNode.h"

#include <QString>
#include <memory>
#include <vector>

class XmlBindingState;
class XmlBoundNode;
struct XmlBoundType;

// The repeated children of one tag below a bound element, in document order: a list item of a
// type's table, or the items of a collection type. Its items are of the item type, or hold text
// when the list has none. Add appends a new item after the element's last child; insert puts it
// before the element's index-th child element (any tag); -1 or the number of child elements
// appends, and any other index raises, changing nothing. A new item is named by the item tag as
// written (see XmlBoundNode::InsertItem). Like the node handle it holds nothing
// but the element: two list objects of one element show the same items. A list reached from a
// document's binding keeps its items in the document's binding state until the host changes.
class XmlBoundList {
public:
    // ns: the items' namespace by URI where a schema names it (XmlBoundItem::ns).
    XmlBoundList(const XmlNode& parent, const char* itemTag, const XmlBoundType* itemType,
                 std::shared_ptr<XmlBindingState> state = {}, const char* ns = nullptr)
        : m_parent(parent), m_tag(QString::fromUtf8(itemTag)), m_itemType(itemType),
          m_state(std::move(state)), m_ns(ns) {}

    int Count() const;
    const QString& ItemTag() const { return m_tag; }
    const XmlBoundType* ItemType() const { return m_itemType; }

    // Items of a bound type. An index outside the items raises EKvnError.
    XmlBoundNode Item(int index) const;
    XmlBoundNode Add();
    XmlBoundNode Insert(int index);

    // Items holding text.
    QString ItemText(int index) const;
    XmlNode Add(const QString& value);
    XmlNode Insert(int index, const QString& value);

    // Takes the index-th item out of the document (handles to it must not be used again).
    void Delete(int index);
    // Takes out every item, leaving the host's other children.
    void Clear();

private:
    const std::vector<XmlNode>& ItemNodes() const;
    XmlNode ItemNode(int index) const;
    void RequireItems(bool typed) const;
    XmlBoundNode Host() const;

    XmlNode m_parent;
    QString m_tag;
    const XmlBoundType* m_itemType = nullptr;
    std::shared_ptr<XmlBindingState> m_state;
    const char* m_ns = nullptr;
    // The items of a list made without a document's state, for the call that asked.
    mutable std::vector<XmlNode> m_items;
};
