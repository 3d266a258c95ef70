#include "platform/xml/XmlStructureCheck.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBoundNode.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlSupport.h"

#include <QHash>
#include <QMap>
#include <cstring>
#include <libxml/tree.h>

namespace {

QString KindText(XmlValueKind kind) {
    switch (kind) {
    case XmlValueKind::Unsigned:
        return QStringLiteral("liczba całkowita bez znaku");
    case XmlValueKind::Signed:
        return QStringLiteral("liczba całkowita");
    case XmlValueKind::Int64:
        return QStringLiteral("liczba całkowita 64-bitowa");
    case XmlValueKind::Boolean:
        return QStringLiteral("wartość logiczna");
    case XmlValueKind::Text:
        break;
    }
    return QStringLiteral("tekst");
}

QString LocalOf(const char* name) {
    const QString text = QString::fromLatin1(name);
    return text.mid(text.indexOf(u':') + 1);
}

// The qualified name of an attribute as written.
QString AttributeName(const xmlAttr* attribute) {
    const QString local = XmlSupport::FromXml(attribute->name);
    if (attribute->ns != nullptr && attribute->ns->prefix != nullptr) {
        return XmlSupport::FromXml(attribute->ns->prefix) + u':' + local;
    }
    return local;
}

class Checker {
public:
    explicit Checker(const XmlStructureRules& rules) : m_rules(rules) {}

    QStringList faults;

    void Element(const XmlNode& node, const XmlBoundType& type, const QString& path) {
        Attributes(node, type, path);
        Children(node, type, path);
    }

private:
    void Attributes(const XmlNode& node, const XmlBoundType& type, const QString& path) {
        for (const xmlAttr* attribute = node.Raw()->properties; attribute != nullptr;
             attribute = attribute->next) {
            const QString name = AttributeName(attribute);
            const XmlBoundItem* item = type.Find(name.toStdString());
            if (item == nullptr || item->form != XmlBoundItem::Form::Attribute) {
                if (!Unbound(type, name)) {
                    faults << QStringLiteral("%1: atrybut \"%2\" nie jest zadeklarowany w typie %3")
                                  .arg(path, name, QString::fromLatin1(type.name));
                }
                continue;
            }
            Value(XmlSupport::TakeXml(xmlNodeListGetString(node.Raw()->doc, attribute->children, 1)), *item,
                  type, QStringLiteral("%1/@%2").arg(path, name));
        }
    }

    static bool Unbound(const XmlBoundType& type, const QString& name) {
        for (const XmlBoundType* t = &type; t != nullptr; t = t->base) {
            for (const char* unbound : t->unboundAttributes) {
                if (name == QLatin1String(unbound)) {
                    return true;
                }
            }
        }
        return false;
    }

    void Value(const QString& text, const XmlBoundItem& item, const XmlBoundType& type, const QString& path) {
        if (!XmlValueIsOfKind(text, item.kind, type.Numbers())) {
            faults
                << QStringLiteral("%1: wartość \"%2\" nie jest typu %3").arg(path, text, KindText(item.kind));
        }
    }

    // The item of the child by its local name, with its index among the type's items.
    static const XmlBoundItem* ItemOfChild(const XmlBoundType& type, const QString& local, int& index) {
        index = 0;
        std::vector<const XmlBoundType*> chain;
        for (const XmlBoundType* t = &type; t != nullptr; t = t->base) {
            chain.insert(chain.begin(), t);
        }
        for (const XmlBoundType* t : chain) {
            for (const XmlBoundItem& item : t->items) {
                if (item.form != XmlBoundItem::Form::Attribute && LocalOf(item.name) == local) {
                    return &item;
                }
                ++index;
            }
        }
        return nullptr;
    }

    // The namespace the item's elements lie in below the node. An unprefixed item of an element
    // that was itself an item under a prefixed tag lies where that element's host puts its
    // unprefixed items, as the binding makes it (XmlBoundNode::InsertItem).
    QString ExpectedNamespace(const XmlNode& node, const char* name, bool repeated) {
        const QString text = QString::fromLatin1(name);
        const int colon = text.indexOf(u':');
        if (colon < 0) {
            return repeated ? m_itemNamespace.value(node.Raw(), node.NamespaceUri()) : node.NamespaceUri();
        }
        const xmlNs* ns = xmlSearchNs(node.Raw()->doc, node.Raw(), XmlSupport::Utf8(text.left(colon)));
        return ns != nullptr ? XmlSupport::FromXml(ns->href) : QStringLiteral("(niezadeklarowana)");
    }

    // A prefixed item remembers its host's namespace for its own unprefixed items.
    void RememberItemNamespace(const XmlNode& host, const XmlNode& item, const char* tag) {
        if (std::strchr(tag, ':') != nullptr) {
            m_itemNamespace.insert(item.Raw(), m_itemNamespace.value(host.Raw(), host.NamespaceUri()));
        }
    }

    void Children(const XmlNode& node, const XmlBoundType& type, const QString& path) {
        QMap<QString, int> seen;
        int lastIndex = -1;
        QString lastName;
        for (const XmlNode& child : node.ChildElements()) {
            const QString local = child.LocalName();
            const int position = ++seen[local];
            const QString childPath =
                QStringLiteral("%1/%2[%3]").arg(path, child.QualifiedName()).arg(position);
            if (type.itemTag != nullptr) {
                if (local != LocalOf(type.itemTag)) {
                    faults << QStringLiteral("%1: element nie jest zadeklarowany w typie %2")
                                  .arg(childPath, QString::fromLatin1(type.name));
                } else {
                    Namespace(child, ExpectedNamespace(node, type.itemTag, true), childPath);
                    RememberItemNamespace(node, child, type.itemTag);
                    Name(child, QString::fromLatin1(type.itemTag), childPath);
                    Element(child, *type.itemType, childPath);
                }
                continue;
            }
            int index = 0;
            const XmlBoundItem* item = ItemOfChild(type, local, index);
            if (item == nullptr && Unbound(type, child.QualifiedName())) {
                continue;
            }
            if (item == nullptr) {
                faults << QStringLiteral("%1: element nie jest zadeklarowany w typie %2")
                              .arg(childPath, QString::fromLatin1(type.name));
                continue;
            }
            const bool single =
                item->form == XmlBoundItem::Form::Single || item->form == XmlBoundItem::Form::Value;
            Namespace(child, ExpectedNamespace(node, item->name, !single), childPath);
            if (!single) {
                RememberItemNamespace(node, child, item->name);
            }
            const QString tag = QString::fromLatin1(item->name);
            Name(child,
                 single && !tag.contains(u':') && !node.Prefix().isEmpty() ? node.Prefix() + u':' + tag : tag,
                 childPath);
            if (single && position == 2) {
                faults << QStringLiteral("%1: element pojedynczy występuje więcej niż raz").arg(childPath);
            }
            if (m_rules.order && type.ordered && index < lastIndex) {
                faults << QStringLiteral("%1: element stoi poza kolejnością typu %2 (po \"%3\")")
                              .arg(childPath, QString::fromLatin1(type.name), lastName);
            }
            if (index >= lastIndex) {
                lastIndex = index;
                lastName = child.QualifiedName();
            }
            if (item->type != nullptr) {
                Element(child, *item->type, childPath);
            } else if (item->form == XmlBoundItem::Form::Value) {
                Value(child.Text(), *item, type, childPath);
            }
        }
    }

    // The name a binding gives the child it makes (XmlStructureRules::creationNames).
    void Name(const XmlNode& child, const QString& expected, const QString& path) {
        if (m_rules.creationNames && child.QualifiedName() != expected) {
            faults << QStringLiteral("%1: element nosi nazwę \"%2\", a wiązanie tworzy go jako \"%3\"")
                          .arg(path, child.QualifiedName(), expected);
        }
    }

    void Namespace(const XmlNode& child, const QString& expected, const QString& path) {
        if (child.NamespaceUri().compare(expected, Qt::CaseInsensitive) != 0) {
            faults << QStringLiteral("%1: element leży w przestrzeni nazw \"%2\", a powinien w \"%3\"")
                          .arg(path, child.NamespaceUri(), expected);
        }
    }

    XmlStructureRules m_rules;
    QHash<const xmlNode*, QString> m_itemNamespace;
};

} // namespace

QStringList XmlStructureFaults(const QByteArray& text, const QString& rootTag, const XmlBoundType& rootType) {
    return XmlStructureFaults(text, rootTag, rootType, XmlStructureRules());
}

QStringList XmlStructureFaults(const QByteArray& text, const QString& rootTag, const XmlBoundType& rootType,
                               const XmlStructureRules& rules) {
    const XmlDocument document = XmlDocument::Parse(text);
    const XmlNode root = document.Root();
    Checker checker(rules);
    if (root.LocalName() != rootTag) {
        checker.faults << QStringLiteral("/%1: element główny nie jest elementem \"%2\"")
                              .arg(root.QualifiedName(), rootTag);
        return checker.faults;
    }
    checker.Element(root, rootType, u'/' + root.QualifiedName());
    return checker.faults;
}

QStringList XmlStructureFaults(const XmlDocument& document, const QString& rootTag,
                               const XmlBoundType& rootType) {
    return XmlStructureFaults(document.ToUtf8(), rootTag, rootType);
}

QStringList XmlDeclaredNamespaces(const XmlNode& element) {
    QStringList declared;
    if (!element.IsElement()) {
        return declared;
    }
    for (const xmlNs* ns = element.Raw()->nsDef; ns != nullptr; ns = ns->next) {
        const QString uri = XmlSupport::FromXml(ns->href);
        declared << (ns->prefix != nullptr
                         ? QStringLiteral("xmlns:") + XmlSupport::FromXml(ns->prefix) + u'=' + uri
                         : QStringLiteral("xmlns=") + uri);
    }
    return declared;
}
