#include "platform/xml/XmlBoundNode.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSupport.h"

#include <libxml/tree.h>

using XmlSupport::Utf8;

namespace {

QString NameOf(const XmlBoundType* type) {
    return type != nullptr ? QString::fromLatin1(type->name) : QStringLiteral("(bez typu)");
}

QString Quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

quint32 ToUnsigned(const QString& text) {
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok) {
        throw EKvnError(QStringLiteral("%1 nie jest poprawną liczbą całkowitą").arg(Quoted(text)));
    }
    return static_cast<quint32>(static_cast<quint64>(value) & 0xFFFFFFFFu);
}

qint32 ToSigned(const QString& text) {
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok) {
        throw EKvnError(QStringLiteral("%1 nie jest poprawną liczbą całkowitą").arg(Quoted(text)));
    }
    return value;
}

bool ToBoolean(const QString& text) {
    const QString value = text.trimmed();
    if (value == QLatin1String("true") || value == QLatin1String("1")) {
        return true;
    }
    if (value == QLatin1String("false") || value == QLatin1String("0")) {
        return false;
    }
    throw EKvnError(QStringLiteral("%1 nie jest poprawną wartością logiczną").arg(Quoted(text)));
}

xmlNode* RequireElement(const XmlNode& node) {
    if (!node.IsElement()) {
        throw EKvnError(QStringLiteral("Operacja wymaga elementu dokumentu XML"));
    }
    return node.Raw();
}

// A new element in the parent's own namespace: the one its tag is written in, so that a default
// namespace of the root is inherited and never cancelled by an empty declaration.
xmlNode* NewChild(xmlNode* parent, const QString& tag) {
    if (tag.isEmpty() || xmlValidateNCName(Utf8(tag), 0) != 0) {
        throw EKvnError(QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(tag));
    }
    return xmlNewDocNode(parent->doc, parent->ns, Utf8(tag), nullptr);
}

// An empty value leaves the element without children, written as <tag/>: an empty text node would
// be written <tag></tag>, whose inside a writer putting line breaks between tags would fill.
void SetContent(XmlNode node, const QString& text) {
    if (!text.isEmpty()) {
        node.SetText(text);
        return;
    }
    xmlNode* element = RequireElement(node);
    while (xmlNode* child = element->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

} // namespace

XmlBoundNode::XmlBoundNode(const XmlBoundNode& node, const XmlBoundType& type) : m_node(node.m_node) {
    if (node.m_type == nullptr || !node.m_type->IsA(type)) {
        throw EKvnError(QStringLiteral("Element \"%1\" typu %2 nie jest elementem typu %3")
                            .arg(node.m_node.LocalName(), NameOf(node.m_type), NameOf(&type)));
    }
    m_type = node.m_type;
}

const XmlBoundItem& XmlBoundNode::ItemOf(const char* name, XmlBoundItem::Form form) const {
    const XmlBoundItem* item = m_type != nullptr ? m_type->Find(name) : nullptr;
    if (item == nullptr || item->form != form) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiego elementu ani atrybutu: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    return *item;
}

const XmlBoundItem& XmlBoundNode::ValueItem(const char* name, XmlValueKind kind) const {
    const XmlBoundItem* item = m_type != nullptr ? m_type->Find(name) : nullptr;
    const bool value = item != nullptr && (item->form == XmlBoundItem::Form::Attribute ||
                                           item->form == XmlBoundItem::Form::Value);
    if (!value || item->kind != kind) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiej wartości: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    return *item;
}

XmlNode XmlBoundNode::Reach(const QString& tag) const {
    xmlNode* parent = RequireElement(m_node);
    XmlNode child = m_node.FindChild(tag, m_node.NamespaceUri());
    if (child) {
        return child;
    }
    return XmlNode(xmlAddChild(parent, NewChild(parent, tag)));
}

QString XmlBoundNode::ReadValue(const XmlBoundItem& item) const {
    const QString name = QString::fromLatin1(item.name);
    if (item.form == XmlBoundItem::Form::Value) {
        return Reach(name).Text();
    }
    RequireElement(m_node);
    if (!m_node.HasAttribute(name)) {
        XmlNode node = m_node;
        node.SetAttribute(name, QString());
    }
    return m_node.Attribute(name);
}

void XmlBoundNode::WriteValue(const XmlBoundItem& item, const QString& text) {
    const QString name = QString::fromLatin1(item.name);
    if (item.form == XmlBoundItem::Form::Value) {
        SetContent(Reach(name), text);
        return;
    }
    RequireElement(m_node);
    m_node.SetAttribute(name, text);
}

QString XmlBoundNode::ReadText(const char* name) const {
    return ReadValue(ValueItem(name, XmlValueKind::Text));
}

void XmlBoundNode::WriteText(const char* name, const QString& value) {
    WriteValue(ValueItem(name, XmlValueKind::Text), value);
}

quint32 XmlBoundNode::ReadUnsigned(const char* name) const {
    return ToUnsigned(ReadValue(ValueItem(name, XmlValueKind::Unsigned)));
}

void XmlBoundNode::WriteUnsigned(const char* name, quint32 value) {
    WriteValue(ValueItem(name, XmlValueKind::Unsigned), QString::number(value));
}

qint32 XmlBoundNode::ReadSigned(const char* name) const {
    return ToSigned(ReadValue(ValueItem(name, XmlValueKind::Signed)));
}

void XmlBoundNode::WriteSigned(const char* name, qint32 value) {
    WriteValue(ValueItem(name, XmlValueKind::Signed), QString::number(value));
}

bool XmlBoundNode::ReadBoolean(const char* name) const {
    return ToBoolean(ReadValue(ValueItem(name, XmlValueKind::Boolean)));
}

void XmlBoundNode::WriteBoolean(const char* name, bool value) {
    WriteValue(ValueItem(name, XmlValueKind::Boolean),
               value ? QStringLiteral("true") : QStringLiteral("false"));
}

XmlBoundNode XmlBoundNode::Child(const char* name) const {
    const XmlBoundItem& item = ItemOf(name, XmlBoundItem::Form::Single);
    return XmlBoundNode(Reach(QString::fromLatin1(item.name)), item.type);
}

XmlBoundList XmlBoundNode::List(const char* name) const {
    RequireElement(m_node);
    const XmlBoundItem* item = m_type != nullptr ? m_type->Find(name) : nullptr;
    if (item == nullptr ||
        (item->form != XmlBoundItem::Form::List && item->form != XmlBoundItem::Form::TextList)) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiej listy: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    return XmlBoundList(m_node, item->name, item->type);
}

XmlBoundList XmlBoundNode::Items() const {
    RequireElement(m_node);
    if (m_type == nullptr || m_type->itemTag == nullptr) {
        throw EKvnError(QStringLiteral("Typ %1 nie jest listą elementów").arg(NameOf(m_type)));
    }
    return XmlBoundList(m_node, m_type->itemTag, m_type->itemType);
}

const XmlBoundType* XmlBoundNode::TypeOfChild(const QString& tag) const {
    if (m_type == nullptr) {
        return nullptr;
    }
    if (m_type->itemTag != nullptr && tag == QLatin1String(m_type->itemTag)) {
        return m_type->itemType;
    }
    const XmlBoundItem* item = m_type->Find(tag.toStdString());
    const bool bound = item != nullptr &&
                       (item->form == XmlBoundItem::Form::Single || item->form == XmlBoundItem::Form::List);
    return bound ? item->type : nullptr;
}

void XmlBoundNode::SetAttribute(const QString& qualifiedName, const QString& value) {
    xmlNode* element = RequireElement(m_node);
    QString prefix;
    QString localName;
    XmlSupport::SplitQualifiedName(qualifiedName, prefix, localName);
    if (prefix.isEmpty()) {
        m_node.SetAttribute(qualifiedName, value);
        return;
    }
    const xmlNs* ns = xmlSearchNs(element->doc, element, Utf8(prefix));
    if (ns == nullptr) {
        throw EKvnError(
            QStringLiteral("Nieznany prefiks przestrzeni nazw w nazwie \"%1\"").arg(qualifiedName));
    }
    m_node.SetAttribute(qualifiedName, value, XmlSupport::FromXml(ns->href));
}

XmlBoundNode XmlBoundNode::AddChild(const QString& tag) {
    xmlNode* parent = RequireElement(m_node);
    return XmlBoundNode(XmlNode(xmlAddChild(parent, NewChild(parent, tag))), TypeOfChild(tag));
}

XmlBoundNode XmlBoundNode::InsertChild(int index, const QString& tag) {
    xmlNode* parent = RequireElement(m_node);
    const std::vector<XmlNode> children = m_node.ChildElements();
    if (index < 0 || index > static_cast<int>(children.size())) {
        throw EKvnError(
            QStringLiteral("Indeks elementu %1 poza zakresem 0..%2").arg(index).arg(children.size()));
    }
    if (index == static_cast<int>(children.size())) {
        return AddChild(tag);
    }
    xmlNode* child = NewChild(parent, tag);
    xmlAddPrevSibling(children[static_cast<std::size_t>(index)].Raw(), child);
    return XmlBoundNode(XmlNode(child), TypeOfChild(tag));
}

XmlBoundNode XmlBoundNode::FindChild(const QString& tag) const {
    RequireElement(m_node);
    const XmlNode child = m_node.FindChild(tag, m_node.NamespaceUri());
    return child ? XmlBoundNode(child, TypeOfChild(tag)) : XmlBoundNode();
}

void XmlBoundNode::SetNodeText(const QString& text) {
    SetContent(m_node, text);
}

XmlBoundNode GetDocBinding(XmlDocument& document, const QString& rootTag, const XmlBoundType& rootType,
                           const QString& namespaceUri) {
    if (document.IsNull()) {
        document = XmlDocument::Create(rootTag, namespaceUri);
        return XmlBoundNode(document.Root(), &rootType);
    }
    const XmlNode root = document.Root();
    if (root.LocalName() != rootTag || (!namespaceUri.isEmpty() && root.NamespaceUri() != namespaceUri)) {
        throw EKvnError(
            QStringLiteral("Dokument XML nie jest dokumentem \"%1\": jego elementem głównym jest \"%2\"")
                .arg(rootTag, root.QualifiedName()));
    }
    return XmlBoundNode(root, &rootType);
}
