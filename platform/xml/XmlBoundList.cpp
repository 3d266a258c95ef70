#include "platform/xml/XmlBoundList.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBoundNode.h"

void XmlBoundList::RequireItems(bool typed) const {
    if (typed != (m_itemType != nullptr)) {
        throw EKvnError(typed ? QStringLiteral("Lista \"%1\" zawiera teksty, nie elementy").arg(m_tag)
                              : QStringLiteral("Lista \"%1\" zawiera elementy, nie teksty").arg(m_tag));
    }
}

int XmlBoundList::Count() const {
    return static_cast<int>(m_parent.FindChildren(m_tag, m_parent.NamespaceUri()).size());
}

XmlNode XmlBoundList::ItemNode(int index) const {
    const std::vector<XmlNode> items = m_parent.FindChildren(m_tag, m_parent.NamespaceUri());
    if (index < 0 || index >= static_cast<int>(items.size())) {
        throw EKvnError(QStringLiteral("Indeks listy \"%1\" poza zakresem (%2)").arg(m_tag).arg(index));
    }
    return items[static_cast<std::size_t>(index)];
}

XmlBoundNode XmlBoundList::Item(int index) const {
    RequireItems(true);
    return XmlBoundNode(ItemNode(index), m_itemType);
}

XmlBoundNode XmlBoundList::Add() {
    RequireItems(true);
    return XmlBoundNode(XmlBoundNode(m_parent, nullptr).AddChild(m_tag).Node(), m_itemType);
}

XmlBoundNode XmlBoundList::Insert(int index) {
    RequireItems(true);
    return XmlBoundNode(XmlBoundNode(m_parent, nullptr).InsertChild(index, m_tag).Node(), m_itemType);
}

QString XmlBoundList::ItemText(int index) const {
    RequireItems(false);
    return ItemNode(index).Text();
}

XmlNode XmlBoundList::Add(const QString& value) {
    RequireItems(false);
    XmlBoundNode item = XmlBoundNode(m_parent, nullptr).AddChild(m_tag);
    item.SetNodeText(value);
    return item.Node();
}

XmlNode XmlBoundList::Insert(int index, const QString& value) {
    RequireItems(false);
    XmlBoundNode item = XmlBoundNode(m_parent, nullptr).InsertChild(index, m_tag);
    item.SetNodeText(value);
    return item.Node();
}
