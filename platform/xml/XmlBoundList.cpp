#include "platform/xml/XmlBoundList.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingState.h"
#include "platform/xml/XmlBoundNode.h"

void XmlBoundList::RequireItems(bool typed) const {
    if (typed != (m_itemType != nullptr)) {
        throw EKvnError(typed ? QStringLiteral("Lista \"%1\" zawiera teksty, nie elementy").arg(m_tag)
                              : QStringLiteral("Lista \"%1\" zawiera elementy, nie teksty").arg(m_tag));
    }
}

XmlBoundNode XmlBoundList::Host() const {
    XmlBoundNode host(m_parent, nullptr, m_state);
    host.RequireAlive();
    return host;
}

const std::vector<XmlNode>& XmlBoundList::ItemNodes() const {
    Host();
    if (!m_state) {
        m_items = FindBoundChildren(m_parent, m_tag, m_ns);
        return m_items;
    }
    if (const std::vector<XmlNode>* items = m_state->Items(m_parent, m_tag)) {
        return *items;
    }
    return m_state->Keep(m_parent, m_tag, FindBoundChildren(m_parent, m_tag, m_ns));
}

int XmlBoundList::Count() const {
    return static_cast<int>(ItemNodes().size());
}

XmlNode XmlBoundList::ItemNode(int index) const {
    const std::vector<XmlNode>& items = ItemNodes();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        throw EKvnError(QStringLiteral("Indeks listy \"%1\" poza zakresem (%2)").arg(m_tag).arg(index));
    }
    return items[static_cast<std::size_t>(index)];
}

XmlBoundNode XmlBoundList::Item(int index) const {
    RequireItems(true);
    return XmlBoundNode(ItemNode(index), m_itemType, m_state);
}

XmlBoundNode XmlBoundList::Add() {
    RequireItems(true);
    return XmlBoundNode(Host().InsertItem(-1, m_tag, m_ns).Node(), m_itemType, m_state);
}

XmlBoundNode XmlBoundList::Insert(int index) {
    RequireItems(true);
    return XmlBoundNode(Host().InsertItem(index, m_tag, m_ns).Node(), m_itemType, m_state);
}

QString XmlBoundList::ItemText(int index) const {
    RequireItems(false);
    return ItemNode(index).Text();
}

XmlNode XmlBoundList::Add(const QString& value) {
    RequireItems(false);
    XmlBoundNode item = Host().AddChild(m_tag, m_ns);
    item.SetNodeText(value);
    return item.Node();
}

XmlNode XmlBoundList::Insert(int index, const QString& value) {
    RequireItems(false);
    XmlBoundNode item = Host().InsertChild(index, m_tag, m_ns);
    item.SetNodeText(value);
    return item.Node();
}

void XmlBoundList::Delete(int index) {
    XmlNode item = ItemNode(index);
    if (m_state) {
        m_state->Removed();
    }
    item.Remove();
}

void XmlBoundList::Clear() {
    const std::vector<XmlNode> items = ItemNodes();
    if (m_state) {
        m_state->Removed();
    }
    for (XmlNode item : items) {
        item.Remove();
    }
}
