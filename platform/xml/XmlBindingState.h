#pragma once

#include "platform/xml/XmlNode.h"

#include <QString>
#include <map>
#include <vector>

struct _xmlNode;

// What the bound handles of one document share: whether the document's nodes still exist, and
// the item lists of the repeated children, kept per host element so that walking a list of n
// items does not search the host's children n times. The document owns it and marks it dead
// when its nodes are freed; handles hold it, so a handle outliving the nodes raises instead of
// reading freed memory. Changes made through the binding drop the host's lists; a change made
// through the plain DOM to a bound host's children must go through the binding too.
class XmlBindingState {
public:
    bool Alive() const { return m_alive; }
    void Kill() {
        m_alive = false;
        m_lists.clear();
    }

    // The cached items of the host's tag; nullptr when none are kept.
    const std::vector<XmlNode>* Items(const XmlNode& host, const QString& tag) const {
        const auto lists = m_lists.find(host.Raw());
        if (lists == m_lists.end()) {
            return nullptr;
        }
        const auto items = lists->second.find(tag);
        return items != lists->second.end() ? &items->second : nullptr;
    }
    const std::vector<XmlNode>& Keep(const XmlNode& host, const QString& tag, std::vector<XmlNode> items) {
        return m_lists[host.Raw()][tag] = std::move(items);
    }
    // A child added to the host.
    void Changed(const XmlNode& host) { m_lists.erase(host.Raw()); }
    // Nodes freed: the lists of every host go, since a freed host's place may be taken by a new
    // node that must not find the old one's items.
    void Removed() { m_lists.clear(); }

private:
    bool m_alive = true;
    std::map<_xmlNode*, std::map<QString, std::vector<XmlNode>>> m_lists;
};
