#pragma once

#include "platform/xml/XmlBoundNode.h"

#include <QString>
#include <type_traits>

// One attribute or value child of a bound element as a typed property: Get() reads it, Set()
// writes it, by the rules of XmlBoundNode. T is QString, quint32, qint32 or bool.
template <class T> class XmlBoundValue {
public:
    XmlBoundValue(const XmlBoundNode& node, const char* name) : m_node(node), m_name(name) {}

    T Get() const {
        if constexpr (std::is_same_v<T, QString>) {
            return m_node.ReadText(m_name);
        } else if constexpr (std::is_same_v<T, quint32>) {
            return m_node.ReadUnsigned(m_name);
        } else if constexpr (std::is_same_v<T, qint32>) {
            return m_node.ReadSigned(m_name);
        } else {
            static_assert(std::is_same_v<T, bool>);
            return m_node.ReadBoolean(m_name);
        }
    }
    void Set(const T& value) {
        if constexpr (std::is_same_v<T, QString>) {
            m_node.WriteText(m_name, value);
        } else if constexpr (std::is_same_v<T, quint32>) {
            m_node.WriteUnsigned(m_name, value);
        } else if constexpr (std::is_same_v<T, qint32>) {
            m_node.WriteSigned(m_name, value);
        } else {
            static_assert(std::is_same_v<T, bool>);
            m_node.WriteBoolean(m_name, value);
        }
    }

private:
    XmlBoundNode m_node;
    const char* m_name;
};

using XmlBoundText = XmlBoundValue<QString>;
