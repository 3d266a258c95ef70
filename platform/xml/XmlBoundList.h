#pragma once

#include "platform/xml/XmlNode.h"

#include <QString>

class XmlBoundNode;
struct XmlBoundType;

// The repeated children of one tag below a bound element, in document order: a list item of a
// type's table, or the items of a collection type. Its items are of the item type, or hold text
// when the list has none. Add appends a new item after the element's last child; insert puts it
// before the element's index-th child element (any tag). Like the node handle it holds nothing
// but the element: two list objects of one element show the same items.
class XmlBoundList {
public:
    XmlBoundList(const XmlNode& parent, const char* itemTag, const XmlBoundType* itemType)
        : m_parent(parent), m_tag(QString::fromLatin1(itemTag)), m_itemType(itemType) {}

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

private:
    XmlNode ItemNode(int index) const;
    void RequireItems(bool typed) const;

    XmlNode m_parent;
    QString m_tag;
    const XmlBoundType* m_itemType = nullptr;
};
