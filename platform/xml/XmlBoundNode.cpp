#include "platform/xml/XmlBoundNode.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBindingError.h"
#include "platform/xml/XmlBindingState.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"
#include "platform/xml/XmlSupport.h"

#include <cstdint>
#include <cstring>
#include <libxml/tree.h>
#include <optional>
#include <string>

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

// An optionally signed run of ASCII digits, nothing around it.
bool IsDecimal(const QString& text) {
    int start = 0;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        start = 1;
    }
    if (start >= text.size()) {
        return false;
    }
    for (int i = start; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return false;
        }
    }
    return true;
}

// The decimal's value when it is one within the range.
std::optional<qint64> DecimalIn(const QString& text, qint64 low, qint64 high) {
    bool ok = IsDecimal(text);
    const qint64 value = ok ? text.toLongLong(&ok) : 0;
    if (!ok || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

struct Range {
    qint64 low;
    qint64 high;
};

Range RangeOf(XmlValueKind kind) {
    switch (kind) {
    case XmlValueKind::Unsigned:
        return {0, 4294967295LL};
    case XmlValueKind::Signed:
        return {INT32_MIN, INT32_MAX};
    default:
        return {INT64_MIN, INT64_MAX};
    }
}

// The strict reading of a number of the kind; the element and item name the error.
qint64 StrictNumber(const XmlNode& element, const char* item, const QString& text, XmlValueKind kind) {
    const Range range = RangeOf(kind);
    if (const std::optional<qint64> value = DecimalIn(text, range.low, range.high)) {
        return *value;
    }
    const bool decimal = IsDecimal(text) && DecimalIn(text, INT64_MIN, INT64_MAX).has_value();
    // An empty value is named as such, not left out as no value at all.
    const QString shown = text.isNull() ? QStringLiteral("") : text;
    const QString target = kind == XmlValueKind::Signed ? QStringLiteral("Integer") : QStringLiteral("Int64");
    QString platform;
    if (text.isEmpty()) {
        platform = QStringLiteral("Could not convert variant of type (Null) into type (%1)").arg(target);
    } else if (decimal || IsDecimal(text)) {
        platform = QStringLiteral("Overflow while converting variant of type (UnicodeString) into type (%1)")
                       .arg(target);
    } else {
        platform =
            QStringLiteral("Could not convert variant of type (UnicodeString) into type (%1)").arg(target);
    }
    throw EXmlBindingError(element.QualifiedName(), QString::fromLatin1(item), shown,
                           decimal
                               ? QStringLiteral("liczba poza zakresem %1..%2").arg(range.low).arg(range.high)
                               : QStringLiteral("wartość nie jest liczbą całkowitą"),
                           platform);
}

bool SameUri(const xmlChar* a, const xmlChar* b) {
    return xmlStrEqual(a, b) != 0 ||
           XmlSupport::FromXml(a).compare(XmlSupport::FromXml(b), Qt::CaseInsensitive) == 0;
}

// A qualified name in UTF-8, split at its colon without copying the local part (the names of a
// binding's tables reach libxml2 as they stand). An empty prefix means none.
struct QualifiedName {
    explicit QualifiedName(const char* name) {
        const char* colon = std::strchr(name, ':');
        local = reinterpret_cast<const xmlChar*>(colon != nullptr ? colon + 1 : name);
        if (colon != nullptr) {
            prefix.assign(name, colon);
        }
    }
    const xmlChar* Prefix() const { return reinterpret_cast<const xmlChar*>(prefix.c_str()); }

    std::string prefix;
    const xmlChar* local;
};

QString Named(const char* utf8Name) {
    return QString::fromUtf8(utf8Name);
}

// The attribute of exactly that qualified name, or of that local name in the namespace ns.
xmlAttr* FindAttribute(xmlNode* element, const char* name, const char* ns = nullptr) {
    if (ns != nullptr) {
        for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
            if (xmlStrEqual(reinterpret_cast<const xmlChar*>(name), attribute->name) == 0) {
                continue;
            }
            if (*ns == 0 ? attribute->ns == nullptr
                         : attribute->ns != nullptr &&
                               xmlStrEqual(attribute->ns->href, reinterpret_cast<const xmlChar*>(ns)) != 0) {
                return attribute;
            }
        }
        return nullptr;
    }
    const QualifiedName wanted(name);
    for (xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (xmlStrEqual(wanted.local, attribute->name) == 0) {
            continue;
        }
        const xmlChar* has = attribute->ns != nullptr ? attribute->ns->prefix : nullptr;
        if (wanted.prefix.empty() ? has == nullptr
                                  : (has != nullptr && xmlStrEqual(wanted.Prefix(), has) != 0)) {
            return attribute;
        }
    }
    return nullptr;
}

// An attribute's value; one plain text child (the usual case) is read without a copy by libxml2.
QString AttributeText(xmlNode* element, xmlAttr* attribute) {
    const xmlNode* text = attribute->children;
    if (text != nullptr && text->type == XML_TEXT_NODE && text->next == nullptr) {
        return XmlSupport::FromXml(text->content);
    }
    return XmlSupport::TakeXml(xmlNodeListGetString(element->doc, attribute->children, 1));
}

// The namespace a child of that name lies in below the parent: the one declared for its prefix,
// else the parent's own. A prefix declared nowhere in scope raises.
xmlNs* NamespaceOfChild(xmlNode* parent, const QualifiedName& name) {
    if (name.prefix.empty()) {
        return parent->ns;
    }
    xmlNs* ns = xmlSearchNs(parent->doc, parent, name.Prefix());
    if (ns == nullptr) {
        throw EXmlBindingError(XmlNode(parent).QualifiedName(), QString::fromStdString(name.prefix),
                               QString(), QStringLiteral("prefiks przestrzeni nazw nie jest zadeklarowany"));
    }
    return ns;
}

// The local part of an element's name. An element made in no namespace under a prefixed parent
// (or as a prefixed item of a host in none) bears the prefix in its name itself ("nfz:lek").
const xmlChar* LocalPart(const xmlNode* element) {
    if (element->ns == nullptr) {
        if (const xmlChar* colon = xmlStrchr(element->name, ':')) {
            return colon + 1;
        }
    }
    return element->name;
}

// How the children of one name are recognised below a parent (see XmlBoundNode).
// Marks an element that NewItem made under a prefixed tag: it lies where its prefix is declared,
// yet its own unprefixed items lie where its host's would, as a message's schema puts them
// ("wyk-badanie" of "nfz:zestaw-wyk-bad-poz" in the root's default namespace).
char kPrefixedItem = 0;

// The namespace of a host's unprefixed items: the host's own, or for a prefixed item its host's.
const xmlNs* ItemNamespace(const xmlNode* host) {
    while (host->_private == &kPrefixedItem && host->parent != nullptr &&
           host->parent->type == XML_ELEMENT_NODE) {
        host = host->parent;
    }
    return host->ns;
}

struct ChildLookup {
    // uri: the namespace an item read from a schema names ("" for none); nullptr: the rule above.
    ChildLookup(xmlNode* element, const char* tag, const char* uri = nullptr)
        : name(tag), full(reinterpret_cast<const xmlChar*>(tag)), ns(element->ns),
          uri(reinterpret_cast<const xmlChar*>(uri)) {
        if (uri != nullptr) {
            return;
        }
        if (!name.prefix.empty()) {
            ns = xmlSearchNs(element->doc, element, name.Prefix());
            declared = ns != nullptr;
        }
        anyNamespace = name.prefix.empty() && element->ns == nullptr;
        if (name.prefix.empty() && element->_private == &kPrefixedItem) {
            // The unprefixed items of an item made under a prefixed tag lie where its host's
            // items lie (NewItem): they are found there as well. A loaded text keeps the lookup
            // in the element's own namespace.
            const xmlNs* items = ItemNamespace(element);
            if (items != nullptr && element->ns != nullptr && !SameUri(items->href, element->ns->href)) {
                alsoNs = items;
            }
        }
    }

    bool Matches(const xmlNode* child) const {
        if (child->type != XML_ELEMENT_NODE) {
            return false;
        }
        if (uri != nullptr) {
            if (xmlStrEqual(full, child->name) == 0) {
                return false;
            }
            return *uri == 0 ? child->ns == nullptr
                             : child->ns != nullptr && xmlStrEqual(child->ns->href, uri) != 0;
        }
        if (!declared) {
            // A prefix declared nowhere names an element made in no namespace under that name.
            return child->ns == nullptr && xmlStrEqual(full, child->name) != 0;
        }
        if (anyNamespace) {
            return xmlStrEqual(name.local, child->name) != 0 ||
                   xmlStrEqual(name.local, LocalPart(child)) != 0;
        }
        if (xmlStrEqual(name.local, child->name) == 0) {
            return false;
        }
        if (ns == nullptr) {
            return child->ns == nullptr;
        }
        if (child->ns == nullptr) {
            return false;
        }
        return child->ns == ns || SameUri(child->ns->href, ns->href) ||
               (alsoNs != nullptr && SameUri(child->ns->href, alsoNs->href));
    }

    xmlNode* First(xmlNode* element) const {
        for (xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (Matches(child)) {
                return child;
            }
        }
        return nullptr;
    }

    QualifiedName name;
    const xmlChar* full;
    const xmlNs* ns;
    const xmlNs* alsoNs = nullptr;
    const xmlChar* uri = nullptr;
    bool declared = true;
    bool anyNamespace = false;
};

xmlNode* RequireElement(const XmlNode& node) {
    if (!node.IsElement()) {
        throw EKvnError(QStringLiteral("Operacja wymaga elementu dokumentu XML"));
    }
    return node.Raw();
}

void RequireName(const QualifiedName& name, const char* tag) {
    if (!XmlSupport::IsNCName(reinterpret_cast<const char*>(name.local)) ||
        (!name.prefix.empty() && !XmlSupport::IsNCName(name.prefix.c_str()))) {
        throw EKvnError(QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(Named(tag)));
    }
}

// The namespace of that URI for a new element or attribute below (or of) parent: one in scope
// when there is one (an attribute needs a prefixed one), else a declaration made on `on` under a
// prefix free there. An empty URI is no namespace: a new element in it undeclares a default
// namespace in scope, so that it is read back where it was made.
xmlNs* NamespaceByUri(xmlNode* parent, xmlNode* on, const char* uri, bool forAttribute) {
    if (*uri == 0) {
        const xmlNs* inScope = forAttribute ? nullptr : xmlSearchNs(parent->doc, parent, nullptr);
        if (inScope != nullptr && inScope->href != nullptr && *inScope->href != 0) {
            xmlNewNs(on, reinterpret_cast<const xmlChar*>(""), nullptr);
        }
        return nullptr;
    }
    const auto* href = reinterpret_cast<const xmlChar*>(uri);
    xmlNs* found = xmlSearchNsByHref(parent->doc, parent, href);
    if (found != nullptr && (!forAttribute || found->prefix != nullptr)) {
        return found;
    }
    // Declared once on the document's root where it has one: a prefix free at parent is bound by
    // none of its ancestors, so the root's declaration reaches the new node.
    xmlNode* root = parent->doc != nullptr ? xmlDocGetRootElement(parent->doc) : nullptr;
    for (xmlNode* above = parent; above != nullptr; above = above->parent) {
        if (above == root) {
            on = root;
            break;
        }
    }
    for (int n = 1;; ++n) {
        const std::string prefix = "ns" + std::to_string(n);
        if (xmlSearchNs(parent->doc, parent, reinterpret_cast<const xmlChar*>(prefix.c_str())) == nullptr) {
            return xmlNewNs(on, href, reinterpret_cast<const xmlChar*>(prefix.c_str()));
        }
    }
}

// A new element of a schema's item: its local name in the namespace of that URI.
xmlNode* NewChildIn(xmlNode* parent, const char* tag, const char* uri) {
    if (!XmlSupport::IsNCName(tag)) {
        throw EKvnError(QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(Named(tag)));
    }
    xmlNode* child = xmlNewDocNode(parent->doc, nullptr, reinterpret_cast<const xmlChar*>(tag), nullptr);
    xmlSetNs(child, NamespaceByUri(parent, child, uri, false));
    return child;
}

// A new element in the parent's own namespace: the one its tag is written in, so that a default
// namespace of the root is inherited and never cancelled by an empty declaration. An unprefixed
// child of a parent in no namespace whose name bears a prefix takes that prefix too. A prefix
// declared nowhere raises, but for a binding's own child (undeclaredInNone), which is then made
// in no namespace under its tag as written, as a binding's reads make it in a message that
// declares no namespace.
xmlNode* NewChild(xmlNode* parent, const char* tag, bool undeclaredInNone = false) {
    const QualifiedName name(tag);
    RequireName(name, tag);
    if (undeclaredInNone && !name.prefix.empty() &&
        xmlSearchNs(parent->doc, parent, name.Prefix()) == nullptr) {
        return xmlNewDocNode(parent->doc, nullptr, reinterpret_cast<const xmlChar*>(tag), nullptr);
    }
    if (name.prefix.empty() && parent->ns == nullptr && LocalPart(parent) != parent->name) {
        const std::string prefixed(reinterpret_cast<const char*>(parent->name),
                                   static_cast<std::size_t>(LocalPart(parent) - parent->name));
        return xmlNewDocNode(parent->doc, nullptr, reinterpret_cast<const xmlChar*>((prefixed + tag).c_str()),
                             nullptr);
    }
    return xmlNewDocNode(parent->doc, NamespaceOfChild(parent, name), name.local, nullptr);
}

// A new item of a list or collection: named by its tag as written, never by the host's prefix.
// A prefixed tag lies where its prefix is declared (declared nowhere: in no namespace, the
// prefix kept in its name); an unprefixed one in the host's namespace, whose declaration as the
// default one is put on the item where the default namespace in scope is another.
xmlNode* NewItem(xmlNode* host, const char* tag) {
    const QualifiedName name(tag);
    RequireName(name, tag);
    if (!name.prefix.empty()) {
        xmlNs* ns = xmlSearchNs(host->doc, host, name.Prefix());
        if (ns == nullptr) {
            return xmlNewDocNode(host->doc, nullptr, reinterpret_cast<const xmlChar*>(tag), nullptr);
        }
        xmlNode* item = xmlNewDocNode(host->doc, ns, name.local, nullptr);
        item->_private = &kPrefixedItem;
        return item;
    }
    const xmlNs* itemNs = ItemNamespace(host);
    if (itemNs == nullptr) {
        return xmlNewDocNode(host->doc, nullptr, name.local, nullptr);
    }
    xmlNs* inScope = xmlSearchNs(host->doc, host, nullptr);
    if (inScope != nullptr && SameUri(inScope->href, itemNs->href)) {
        return xmlNewDocNode(host->doc, inScope, name.local, nullptr);
    }
    xmlNode* item = xmlNewDocNode(host->doc, nullptr, name.local, nullptr);
    xmlSetNs(item, xmlNewNs(item, itemNs->href, nullptr));
    return item;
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

XmlNode FindBoundChild(const XmlNode& parent, const QString& tag, const char* ns) {
    xmlNode* element = RequireElement(parent);
    return XmlNode(ChildLookup(element, Utf8(tag).data(), ns).First(element));
}

std::vector<XmlNode> FindBoundChildren(const XmlNode& parent, const QString& tag, const char* ns) {
    xmlNode* element = RequireElement(parent);
    // The lookup points into the name's bytes: they must outlive it.
    const Utf8 name(tag);
    const ChildLookup lookup(element, name.data(), ns);
    std::vector<XmlNode> found;
    for (xmlNode* child = lookup.First(element); child != nullptr; child = child->next) {
        if (lookup.Matches(child)) {
            found.emplace_back(child);
        }
    }
    return found;
}

XmlBoundNode::XmlBoundNode(const XmlBoundNode& node, const XmlBoundType& type)
    : m_node(node.m_node), m_state(node.m_state) {
    node.RequireAlive();
    if (node.m_type == nullptr || !node.m_type->IsA(type)) {
        throw EKvnError(QStringLiteral("Element \"%1\" typu %2 nie jest elementem typu %3")
                            .arg(node.m_node.LocalName(), NameOf(node.m_type), NameOf(&type)));
    }
    m_type = node.m_type;
}

void XmlBoundNode::RequireAlive() const {
    if (m_state && !m_state->Alive()) {
        throw EXmlBindingError(NameOf(m_type), QString(), QString(),
                               QStringLiteral("dokument XML tego elementu utworzono od nowa, a element już "
                                              "nie istnieje"));
    }
}

void XmlBoundNode::Changed() const {
    if (m_state) {
        m_state->Changed(m_node);
    }
}

const XmlBoundItem& XmlBoundNode::ItemOf(const char* name, XmlBoundItem::Form form) const {
    RequireAlive();
    const XmlBoundItem* item = m_type != nullptr ? m_type->Find(name) : nullptr;
    if (item == nullptr || item->form != form) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiego elementu ani atrybutu: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    return *item;
}

const XmlBoundItem& XmlBoundNode::ValueItem(const char* name, XmlValueKind kind) const {
    RequireAlive();
    const XmlBoundItem* item = m_type != nullptr ? m_type->Find(name) : nullptr;
    const bool value = item != nullptr && (item->form == XmlBoundItem::Form::Attribute ||
                                           item->form == XmlBoundItem::Form::Value);
    if (!value || item->kind != kind) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiej wartości: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    return *item;
}

XmlNode XmlBoundNode::Reach(const char* tag, const char* ns) const {
    xmlNode* parent = RequireElement(m_node);
    if (xmlNode* child = ChildLookup(parent, tag, ns).First(parent)) {
        return XmlNode(child);
    }
    Changed();
    return XmlNode(
        xmlAddChild(parent, ns != nullptr ? NewChildIn(parent, tag, ns) : NewChild(parent, tag, true)));
}

QString XmlBoundNode::ReadValue(const XmlBoundItem& item) const {
    if (item.form == XmlBoundItem::Form::Value) {
        return Reach(item.name, item.ns).Text();
    }
    xmlNode* element = RequireElement(m_node);
    if (xmlAttr* attribute = FindAttribute(element, item.name, item.ns)) {
        return AttributeText(element, attribute);
    }
    XmlBoundNode self = *this;
    self.WriteValue(item, QString());
    return QString();
}

void XmlBoundNode::WriteValue(const XmlBoundItem& item, const QString& text) {
    if (item.form == XmlBoundItem::Form::Value) {
        SetContent(Reach(item.name, item.ns), text);
        return;
    }
    if (item.ns != nullptr) {
        xmlNode* element = RequireElement(m_node);
        xmlSetNsProp(element, NamespaceByUri(element, element, item.ns, true),
                     reinterpret_cast<const xmlChar*>(item.name), Utf8(text));
        return;
    }
    if (std::strchr(item.name, ':') == nullptr) {
        RequireElement(m_node);
        m_node.SetAttribute(item.name, text);
        return;
    }
    SetAttribute(QString::fromLatin1(item.name), text);
}

QString XmlBoundNode::ReadText(const char* name) const {
    return ReadValue(ValueItem(name, XmlValueKind::Text));
}

void XmlBoundNode::WriteText(const char* name, const QString& value) {
    WriteValue(ValueItem(name, XmlValueKind::Text), value);
}

quint32 XmlBoundNode::ReadUnsigned(const char* name) const {
    const QString text = ReadValue(ValueItem(name, XmlValueKind::Unsigned));
    if (m_type->Numbers() == XmlNumberRule::Strict) {
        return static_cast<quint32>(StrictNumber(m_node, name, text, XmlValueKind::Unsigned));
    }
    return ToUnsigned(text);
}

void XmlBoundNode::WriteUnsigned(const char* name, quint32 value) {
    WriteValue(ValueItem(name, XmlValueKind::Unsigned), QString::number(value));
}

qint32 XmlBoundNode::ReadSigned(const char* name) const {
    const QString text = ReadValue(ValueItem(name, XmlValueKind::Signed));
    if (m_type->Numbers() == XmlNumberRule::Strict) {
        return static_cast<qint32>(StrictNumber(m_node, name, text, XmlValueKind::Signed));
    }
    return ToSigned(text);
}

void XmlBoundNode::WriteSigned(const char* name, qint32 value) {
    WriteValue(ValueItem(name, XmlValueKind::Signed), QString::number(value));
}

qint64 XmlBoundNode::ReadInt64(const char* name) const {
    const QString text = ReadValue(ValueItem(name, XmlValueKind::Int64));
    return StrictNumber(m_node, name, m_type->Numbers() == XmlNumberRule::Strict ? text : text.trimmed(),
                        XmlValueKind::Int64);
}

void XmlBoundNode::WriteInt64(const char* name, qint64 value) {
    WriteValue(ValueItem(name, XmlValueKind::Int64), QString::number(value));
}

bool XmlBoundNode::ReadBoolean(const char* name) const {
    return ToBoolean(ReadValue(ValueItem(name, XmlValueKind::Boolean)));
}

void XmlBoundNode::WriteBoolean(const char* name, bool value) {
    WriteValue(ValueItem(name, XmlValueKind::Boolean),
               value ? QStringLiteral("true") : QStringLiteral("false"));
}

namespace {

const XmlBoundItem& DeclaredItem(const XmlBoundType* type, const char* name) {
    const XmlBoundItem* item = type != nullptr ? type->Find(name) : nullptr;
    if (item == nullptr) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiego elementu ani atrybutu: \"%2\"")
                            .arg(NameOf(type), QString::fromLatin1(name)));
    }
    return *item;
}

} // namespace

void XmlBoundNode::WriteNull(const char* name) {
    RequireAlive();
    const XmlBoundItem& item = DeclaredItem(m_type, name);
    xmlNode* element = RequireElement(m_node);
    if (item.form == XmlBoundItem::Form::Attribute) {
        if (xmlAttr* attribute = FindAttribute(element, item.name, item.ns)) {
            xmlRemoveProp(attribute);
        }
        return;
    }
    if (item.form != XmlBoundItem::Form::Value) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiej wartości: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    if (XmlNode child(ChildLookup(element, item.name, item.ns).First(element)); child) {
        if (m_state) {
            m_state->Removed();
        }
        child.Remove();
    }
}

bool XmlBoundNode::Has(const char* name) const {
    RequireAlive();
    const XmlBoundItem& item = DeclaredItem(m_type, name);
    xmlNode* element = RequireElement(m_node);
    if (item.form == XmlBoundItem::Form::Attribute) {
        return FindAttribute(element, item.name, item.ns) != nullptr;
    }
    return ChildLookup(element, item.name, item.ns).First(element) != nullptr;
}

XmlBoundNode XmlBoundNode::Find(const char* name) const {
    const XmlBoundItem& item = ItemOf(name, XmlBoundItem::Form::Single);
    xmlNode* element = RequireElement(m_node);
    xmlNode* child = ChildLookup(element, item.name, item.ns).First(element);
    return child != nullptr ? Bound(XmlNode(child), item.type) : XmlBoundNode();
}

XmlBoundNode XmlBoundNode::Child(const char* name) const {
    const XmlBoundItem& item = ItemOf(name, XmlBoundItem::Form::Single);
    return Bound(Reach(item.name, item.ns), item.type);
}

XmlBoundList XmlBoundNode::List(const char* name) const {
    RequireAlive();
    RequireElement(m_node);
    const XmlBoundItem* item = m_type != nullptr ? m_type->Find(name) : nullptr;
    if (item == nullptr ||
        (item->form != XmlBoundItem::Form::List && item->form != XmlBoundItem::Form::TextList)) {
        throw EKvnError(QStringLiteral("Typ %1 nie ma takiej listy: \"%2\"")
                            .arg(NameOf(m_type), QString::fromLatin1(name)));
    }
    return XmlBoundList(m_node, item->name, item->type, m_state, item->ns);
}

XmlBoundList XmlBoundNode::Items() const {
    RequireAlive();
    RequireElement(m_node);
    if (m_type == nullptr || m_type->itemTag == nullptr) {
        throw EKvnError(QStringLiteral("Typ %1 nie jest listą elementów").arg(NameOf(m_type)));
    }
    return XmlBoundList(m_node, m_type->itemTag, m_type->itemType, m_state);
}

const XmlBoundType* XmlBoundNode::TypeOfChild(const QString& tag) const {
    if (m_type == nullptr) {
        return nullptr;
    }
    if (m_type->itemTag != nullptr && tag == QLatin1String(m_type->itemTag)) {
        return m_type->itemType;
    }
    const XmlBoundItem* item = m_type->Find(Utf8(tag).data());
    const bool bound = item != nullptr &&
                       (item->form == XmlBoundItem::Form::Single || item->form == XmlBoundItem::Form::List);
    return bound ? item->type : nullptr;
}

void XmlBoundNode::SetAttribute(const QString& qualifiedName, const QString& value) {
    RequireAlive();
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

XmlBoundNode XmlBoundNode::AddChild(const QString& tag, const char* ns) {
    RequireAlive();
    xmlNode* parent = RequireElement(m_node);
    xmlNode* child =
        ns != nullptr ? NewChildIn(parent, Utf8(tag).data(), ns) : NewChild(parent, Utf8(tag).data());
    Changed();
    return Bound(XmlNode(xmlAddChild(parent, child)), TypeOfChild(tag));
}

XmlBoundNode XmlBoundNode::InsertChild(int index, const QString& tag, const char* ns) {
    RequireAlive();
    xmlNode* parent = RequireElement(m_node);
    const std::vector<XmlNode> children = m_node.ChildElements();
    if (index < 0 || index > static_cast<int>(children.size())) {
        throw EKvnError(
            QStringLiteral("Indeks elementu %1 poza zakresem 0..%2").arg(index).arg(children.size()));
    }
    if (index == static_cast<int>(children.size())) {
        return AddChild(tag, ns);
    }
    xmlNode* child =
        ns != nullptr ? NewChildIn(parent, Utf8(tag).data(), ns) : NewChild(parent, Utf8(tag).data());
    Changed();
    xmlAddPrevSibling(children[static_cast<std::size_t>(index)].Raw(), child);
    return Bound(XmlNode(child), TypeOfChild(tag));
}

XmlBoundNode XmlBoundNode::InsertItem(int index, const QString& tag, const char* ns) {
    RequireAlive();
    xmlNode* host = RequireElement(m_node);
    // The bound is checked over the host's child list before anything is made, so that a refused
    // index leaves the document as it was.
    // An append (-1) needs no walk: a host of many items would make every Add cost its length.
    int count = 0;
    xmlNode* before = nullptr;
    for (xmlNode* child = index == -1 ? nullptr : host->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) {
            continue;
        }
        if (count == index) {
            before = child;
            break;
        }
        ++count;
    }
    if (index < -1 || (index >= 0 && before == nullptr && index != count)) {
        throw EKvnError(
            QStringLiteral("Nie można wstawić elementu \"%1\" na pozycji %2: liczba elementów "
                           "podrzędnych elementu \"%3\" wynosi %4 (List index out of bounds (%2))")
                .arg(tag)
                .arg(index)
                .arg(m_node.QualifiedName())
                .arg(count));
    }
    xmlNode* item = ns != nullptr ? NewChildIn(host, Utf8(tag).data(), ns) : NewItem(host, Utf8(tag).data());
    Changed();
    if (before != nullptr) {
        xmlAddPrevSibling(before, item);
    } else {
        xmlAddChild(host, item);
    }
    return Bound(XmlNode(item), TypeOfChild(tag));
}

XmlBoundNode XmlBoundNode::FindChild(const QString& tag) const {
    RequireAlive();
    RequireElement(m_node);
    const XmlNode child = FindBoundChild(m_node, tag);
    return child ? Bound(child, TypeOfChild(tag)) : XmlBoundNode();
}

void XmlBoundNode::SetNodeText(const QString& text) {
    RequireAlive();
    if (m_state) {
        m_state->Removed();
    }
    SetContent(m_node, text);
}

XmlBoundNode GetDocBinding(XmlDocument& document, const QString& rootTag, const XmlBoundType& rootType,
                           const QString& namespaceUri) {
    if (document.IsNull()) {
        document = XmlDocument::Create(rootTag, namespaceUri);
        return XmlBoundNode(document.Root(), &rootType, document.BindingState());
    }
    const XmlNode root = document.Root();
    if (root.LocalName() != rootTag ||
        (!namespaceUri.isEmpty() && root.NamespaceUri().compare(namespaceUri, Qt::CaseInsensitive) != 0)) {
        throw EKvnError(
            QStringLiteral("Dokument XML nie jest dokumentem \"%1\": jego elementem głównym jest \"%2\"")
                .arg(rootTag, root.QualifiedName()));
    }
    return XmlBoundNode(root, &rootType, document.BindingState());
}

bool XmlValueIsOfKind(const QString& text, XmlValueKind kind, XmlNumberRule rule) {
    switch (kind) {
    case XmlValueKind::Text:
        return true;
    case XmlValueKind::Boolean:
        try {
            ToBoolean(text);
            return true;
        } catch (const EKvnError&) {
            return false;
        }
    case XmlValueKind::Unsigned:
        if (rule == XmlNumberRule::Lenient) {
            bool ok = false;
            text.trimmed().toLongLong(&ok);
            return ok;
        }
        break;
    default:
        break;
    }
    const Range range = RangeOf(kind);
    return DecimalIn(rule == XmlNumberRule::Strict ? text : text.trimmed(), range.low, range.high)
        .has_value();
}
