#include "XmlBindDescription.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>

namespace XmlBind {

namespace {

struct Accessor {
    const Item* item;
    QString name;
};

std::vector<Accessor> Accessors(const Type& type) {
    const QStringList names = AccessorNames(type);
    std::vector<Accessor> accessors;
    for (std::size_t i = 0; i < type.items.size(); ++i) {
        accessors.push_back({&type.items[i], names[static_cast<qsizetype>(i)]});
    }
    return accessors;
}

QString CppType(const QString& kind) {
    static const QMap<QString, QString> types = {{QStringLiteral("text"), QStringLiteral("QString")},
                                                 {QStringLiteral("unsigned"), QStringLiteral("quint32")},
                                                 {QStringLiteral("signed"), QStringLiteral("qint32")},
                                                 {QStringLiteral("int64"), QStringLiteral("qint64")},
                                                 {QStringLiteral("boolean"), QStringLiteral("bool")}};
    return types.value(kind);
}

QString Reader(const QString& kind) {
    static const QMap<QString, QString> readers = {
        {QStringLiteral("text"), QStringLiteral("ReadText")},
        {QStringLiteral("unsigned"), QStringLiteral("ReadUnsigned")},
        {QStringLiteral("signed"), QStringLiteral("ReadSigned")},
        {QStringLiteral("int64"), QStringLiteral("ReadInt64")},
        {QStringLiteral("boolean"), QStringLiteral("ReadBoolean")}};
    return readers.value(kind);
}

QString Writer(const QString& kind) {
    QString name = Reader(kind);
    return name.replace(0, 4, QStringLiteral("Write"));
}

QString KindName(const QString& kind) {
    static const QMap<QString, QString> kinds = {{QStringLiteral("text"), QStringLiteral("Text")},
                                                 {QStringLiteral("unsigned"), QStringLiteral("Unsigned")},
                                                 {QStringLiteral("signed"), QStringLiteral("Signed")},
                                                 {QStringLiteral("int64"), QStringLiteral("Int64")},
                                                 {QStringLiteral("boolean"), QStringLiteral("Boolean")}};
    return QStringLiteral("XmlValueKind::") + kinds.value(kind);
}

QString ParameterType(const QString& kind) {
    return kind == u"text" ? QStringLiteral("const QString&") : CppType(kind);
}

QString Quoted(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

// The namespace argument of an item's table entry: nothing where the name and parent decide.
QString NsArgument(const Item& item) {
    return item.hasNs ? QStringLiteral(", ") + Quoted(item.ns) : QString();
}

// An enumeration value as a C++ enumerator: the wire text made an identifier (colons and other
// signs as "_"), a keyword or a leading digit put apart by "_".
QString Enumerator(const QString& value) {
    static const QSet<QString> keywords = {
        QStringLiteral("and"),    QStringLiteral("or"),       QStringLiteral("not"),
        QStringLiteral("xor"),    QStringLiteral("int"),      QStringLiteral("long"),
        QStringLiteral("short"),  QStringLiteral("char"),     QStringLiteral("class"),
        QStringLiteral("delete"), QStringLiteral("new"),      QStringLiteral("default"),
        QStringLiteral("true"),   QStringLiteral("false"),    QStringLiteral("this"),
        QStringLiteral("case"),   QStringLiteral("do"),       QStringLiteral("for"),
        QStringLiteral("if"),     QStringLiteral("else"),     QStringLiteral("while"),
        QStringLiteral("switch"), QStringLiteral("return"),   QStringLiteral("private"),
        QStringLiteral("public"), QStringLiteral("union"),    QStringLiteral("struct"),
        QStringLiteral("enum"),   QStringLiteral("unsigned"), QStringLiteral("signed"),
        QStringLiteral("float"),  QStringLiteral("double"),   QStringLiteral("bool"),
        QStringLiteral("void"),   QStringLiteral("auto"),     QStringLiteral("const")};
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    QString out;
    for (const QChar c : value) {
        if (const qsizetype at = from.indexOf(c); at >= 0) {
            out += to[at];
        } else if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'_')) {
            out += c;
        } else {
            out += u'_';
        }
    }
    if (out.isEmpty() || out[0].isDigit() || keywords.contains(out)) {
        out = out.isEmpty() || out[0].isDigit() ? u'_' + out : out + u'_';
    }
    return out;
}

bool IsValue(const Item& item) {
    return item.form == Item::Form::Attribute || item.form == Item::Form::Value;
}

// The item types that some type holds as a list: each gets one list class.
std::vector<const Type*> ListedTypes(const Unit& unit) {
    QMap<QString, const Type*> byName;
    for (const Type& type : unit.types) {
        byName.insert(type.className, &type);
    }
    std::vector<const Type*> listed;
    for (const Type& type : unit.types) {
        for (const Item& item : type.items) {
            const Type* held = byName.value(item.type);
            if (item.form == Item::Form::List &&
                std::find(listed.begin(), listed.end(), held) == listed.end()) {
                listed.push_back(held);
            }
        }
    }
    return listed;
}

// The interface a handle of a class is returned as: the class's own alias where its interface is
// named apart (one and the same C++ type either way).
QString InterfaceOf(const Unit& unit, const QString& className) {
    for (const Type& type : unit.types) {
        if (type.className == className) {
            return type.interfaceName == QStringLiteral("IXML") + className.mid(4) ? className
                                                                                   : type.interfaceName;
        }
    }
    return className;
}

QString ListOf(const Unit& unit, const QString& className) {
    for (const Type& type : unit.types) {
        if (type.className == className) {
            return InterfaceOf(unit, className) == className ? ListClass(type) : ListInterface(type);
        }
    }
    return className + QStringLiteral("List");
}

// The unit's types with every base before the types derived from it, as C++ declares them.
std::vector<const Type*> BasesFirst(const Unit& unit) {
    QMap<QString, const Type*> byName;
    for (const Type& type : unit.types) {
        byName.insert(type.className, &type);
    }
    std::vector<const Type*> ordered;
    QSet<QString> done;
    const std::function<void(const Type*)> place = [&](const Type* type) {
        if (type == nullptr || done.contains(type->className)) {
            return;
        }
        done.insert(type->className);
        place(byName.value(type->baseClass));
        ordered.push_back(type);
    };
    for (const Type& type : unit.types) {
        place(&type);
    }
    return ordered;
}

QString TableName(const QString& className) {
    return QStringLiteral("k") + className;
}

QString RootFunction(const Unit& unit) {
    return QStringLiteral("Get") + unit.rootClass.mid(4);
}

const QString kBanner = QStringLiteral(
    "// Written by kvn-xmlbind from the unit's description; change the description, not this file.\n");

} // namespace

namespace {

// What a unit read from schemas declares besides its types: the element classes, the tables that
// register elements and types by XML name, and the enumerations.
QString SchemaHeader(const Unit& unit) {
    QString out;
    for (const Element& e : unit.elements) {
        out += QStringLiteral("// The element \"%1\" of %2.\n")
                   .arg(e.name, e.ns.isEmpty() ? QStringLiteral("no namespace") : e.ns);
        out += QStringLiteral("class %1 : public %2 {\npublic:\n    using %2::%2;\n"
                              "    static QString Tag() { return QStringLiteral(%3); }\n"
                              "    static QString Namespace() { return QStringLiteral(%4); }\n"
                              "    // The document's root as this element; an empty document gets one.\n"
                              "    static %1 Get(XmlDocument& document);\n"
                              "    // A new element below parent (a message's body).\n"
                              "    static %1 Add(XmlNode parent);\n"
                              "    // An element of this name and namespace; raises for any other.\n"
                              "    static %1 Bind(const XmlNode& element);\n};\n\n")
                   .arg(e.className, e.type, Quoted(e.name), Quoted(e.ns));
    }
    out += QStringLiteral(
        "// The global elements by name and namespace, and the types by their XML names.\n"
        "std::span<const XmlBoundElement> Elements();\nstd::span<const XmlBoundElement> Types();\n"
        "// The type of the element of that name and namespace; nullptr for none.\n"
        "const XmlBoundType* TypeOfElement(const QString& name, const QString& ns);\n\n");
    QSet<QString> classes;
    for (const Type& type : unit.types) {
        classes.insert(type.className);
    }
    for (const Element& e : unit.elements) {
        classes.insert(e.className);
    }
    for (const Enumeration& en : unit.enumerations) {
        const QString name = classes.contains(en.name) ? en.name + QStringLiteral("Enum") : en.name;
        QStringList enumerators;
        QStringList values;
        for (const QString& value : en.values) {
            enumerators << Enumerator(value);
            values << Quoted(value);
        }
        out += QStringLiteral("// %1 (%2): written as its value's text; in the schema's order.\n")
                   .arg(en.name, en.ns);
        out += QStringLiteral("enum class %1 { %2 };\n").arg(name, enumerators.join(QStringLiteral(", ")));
        out += QStringLiteral("inline constexpr const char* %1_Values[] = {%2};\n")
                   .arg(name, values.join(QStringLiteral(", ")));
        out += QStringLiteral("inline QString ToXml(%1 value) {\n    return "
                              "QString::fromUtf8(%1_Values[static_cast<int>(value)]);\n}\n")
                   .arg(name);
        out += QStringLiteral(
                   "// False for a text that is no value of the type (value unchanged).\n"
                   "inline bool FromXml(const QString& text, %1& value) {\n"
                   "    for (int i = 0; i < %2; ++i) {\n"
                   "        if (text == QString::fromUtf8(%1_Values[i])) {\n"
                   "            value = static_cast<%1>(i);\n            return true;\n        }\n    }\n"
                   "    return false;\n}\n\n")
                   .arg(name)
                   .arg(en.values.size());
    }
    return out;
}

QString SchemaSource(const Unit& unit) {
    QString out;
    for (const Element& e : unit.elements) {
        const QString& c = e.className;
        out += QStringLiteral(
                   "%1 %1::Get(XmlDocument& document) {\n    return %1(GetDocBinding(document, Tag(), "
                   "%2, Namespace()));\n}\n\n")
                   .arg(c, TableName(e.type));
        out += QStringLiteral(
                   "%1 %1::Add(XmlNode parent) {\n    return %1(XmlBoundNode(parent.AddElement(Tag(), "
                   "Namespace()), &%2));\n}\n\n")
                   .arg(c, TableName(e.type));
        out += QStringLiteral(
                   "%1 %1::Bind(const XmlNode& element) {\n"
                   "    if (element.LocalName() != Tag() || element.NamespaceUri() != Namespace()) {\n"
                   "        throw EKvnError(QStringLiteral(\"Element \\\"\") + element.QualifiedName() +\n"
                   "                        QStringLiteral(\"\\\" nie jest elementem \\\"\") + Tag() + "
                   "QStringLiteral(\"\\\"\"));\n    }\n"
                   "    return %1(XmlBoundNode(element, &%2));\n}\n\n")
                   .arg(c, TableName(e.type));
    }
    out += QStringLiteral("constexpr XmlBoundElement kElements[] = {\n");
    for (const Element& e : unit.elements) {
        out += QStringLiteral("    {%1, %2, &%3},\n").arg(Quoted(e.name), Quoted(e.ns), TableName(e.type));
    }
    out += QStringLiteral("};\n\nconstexpr XmlBoundElement kTypes[] = {\n");
    for (const Type& type : unit.types) {
        out += QStringLiteral("    {%1, %2, &%3},\n")
                   .arg(Quoted(type.xmlName.isEmpty() ? type.className : type.xmlName), Quoted(type.xmlNs),
                        TableName(type.className));
    }
    out += QStringLiteral(
        "};\n\nstd::span<const XmlBoundElement> Elements() {\n    return kElements;\n}\n\n"
        "std::span<const XmlBoundElement> Types() {\n    return kTypes;\n}\n\n"
        "const XmlBoundType* TypeOfElement(const QString& name, const QString& ns) {\n"
        "    for (const XmlBoundElement& element : kElements) {\n"
        "        if (name == QString::fromUtf8(element.name) && ns == QString::fromUtf8(element.ns)) {\n"
        "            return element.type;\n        }\n    }\n    return nullptr;\n}\n\n");
    return out;
}

} // namespace

QString Header(const Unit& unit) {
    QString out = kBanner;
    out += QStringLiteral("#pragma once\n\n#include \"platform/xml/XmlBoundList.h\"\n#include "
                          "\"platform/xml/XmlBoundNode.h\"\n\n#include <QString>\n#include <cstddef>\n");
    out += unit.schema ? QStringLiteral("#include <span>\n\n") : QStringLiteral("\n");
    out += QStringLiteral("class XmlDocument;\n\n");
    out += QStringLiteral("namespace %1 {\n\n").arg(unit.nameSpace);
    out += QStringLiteral("extern const XmlBindingUnit Unit;\n\n");
    const std::vector<const Type*> listed = ListedTypes(unit);
    for (const Type& type : unit.types) {
        out += QStringLiteral("class %1;\n").arg(type.className);
    }
    for (const Type* item : listed) {
        out += QStringLiteral("class %1;\n").arg(ListClass(*item));
    }
    out += u'\n';
    for (const Type& type : unit.types) {
        if (type.interfaceName != type.className) {
            out += QStringLiteral("using %1 = %2;\n").arg(type.interfaceName, type.className);
        }
    }
    for (const Type* item : listed) {
        if (ListInterface(*item) != ListClass(*item)) {
            out += QStringLiteral("using %1 = %2;\n").arg(ListInterface(*item), ListClass(*item));
        }
    }
    out += u'\n';

    for (const Type* typePtr : BasesFirst(unit)) {
        const Type& type = *typePtr;
        if (type.baseClass.isEmpty()) {
            out += QStringLiteral("class %1 : public XmlBoundNode {\npublic:\n").arg(type.className);
            out += QStringLiteral(
                       "    explicit %1(const XmlBoundNode& node) : XmlBoundNode(node, Description()) {}\n")
                       .arg(type.className);
        } else {
            out +=
                QStringLiteral("class %1 : public %2 {\npublic:\n    explicit %1(const XmlBoundNode& node) : "
                               "%2(As(node, Description())) {}\n")
                    .arg(type.className, type.baseClass);
        }
        out += QStringLiteral("    static const XmlBoundType& Description();\n");
        if (!unit.schema && type.className == unit.rootClass) {
            out += QStringLiteral("    static QString RootTag() { return QStringLiteral(%1); }\n")
                       .arg(Quoted(unit.rootTag));
        }
        if (type.text) {
            out += QStringLiteral(
                "    // The element's own text.\n    QString Get_Text() const { return Node().Text(); }\n"
                "    void Set_Text(const QString& value) { SetNodeText(value); }\n");
        }
        const std::vector<Accessor> accessors = Accessors(type);
        for (const Accessor& a : accessors) {
            if (IsValue(*a.item)) {
                out += QStringLiteral("    %1 Get_%2() const;\n").arg(CppType(a.item->kind), a.name);
            }
        }
        for (const Accessor& a : accessors) {
            switch (a.item->form) {
            case Item::Form::Single:
                out +=
                    QStringLiteral("    %1 Get_%2() const;\n").arg(InterfaceOf(unit, a.item->type), a.name);
                break;
            case Item::Form::List:
                out += QStringLiteral("    %1 Get_%2() const;\n").arg(ListOf(unit, a.item->type), a.name);
                break;
            case Item::Form::TextList:
                out += QStringLiteral("    XmlBoundList Get_%1() const;\n").arg(a.name);
                break;
            default:
                break;
            }
        }
        if (!type.itemTag.isEmpty()) {
            out += QStringLiteral("    int Count() const;\n    %1 Get_%2(int index) const;\n")
                       .arg(InterfaceOf(unit, type.itemType), AccessorName(type.itemTag));
        }
        for (const Accessor& a : accessors) {
            if (IsValue(*a.item)) {
                out +=
                    QStringLiteral("    void Set_%1(%2 value);\n").arg(a.name, ParameterType(a.item->kind));
                out += QStringLiteral("    // Removes it.\n    void Set_%1(std::nullptr_t);\n").arg(a.name);
            }
        }
        if (!type.itemTag.isEmpty()) {
            out +=
                QStringLiteral("    %1 Add();\n    %1 Insert(int index);\n    void Delete(int index);\n    "
                               "void Clear();\n")
                    .arg(InterfaceOf(unit, type.itemType));
        }
        out += QStringLiteral("};\n\n");
    }
    for (const Type* item : listed) {
        out += QStringLiteral(
                   "class %1 {\npublic:\n    explicit %1(const XmlBoundList& list) : "
                   "m_list(list) {}\n    %2 Add();\n    %2 Insert(int index);\n    %2 "
                   "Get_Item(int index) const;\n    int Count() const { return m_list.Count(); }\n    "
                   "void Delete(int index) { m_list.Delete(index); }\n    void Clear() { "
                   "m_list.Clear(); }\n\nprivate:\n    XmlBoundList m_list;\n};\n\n")
                   .arg(ListClass(*item), InterfaceOf(unit, item->className));
    }
    if (unit.schema) {
        out += SchemaHeader(unit);
    } else {
        out +=
            QStringLiteral("// The document's root as the unit's root type; an empty document gets one.\n");
        out += QStringLiteral("%1 %2(XmlDocument& document, const QString& namespaceUri = {});\n\n")
                   .arg(unit.rootClass, RootFunction(unit));
    }
    out += QStringLiteral("} // namespace %1\n").arg(unit.nameSpace);
    return out;
}

QString Source(const Unit& unit, const QString& includePath) {
    QString out = kBanner;
    out += QStringLiteral("#include \"%1\"\n\n").arg(includePath);
    if (unit.schema) {
        out += QStringLiteral("#include \"platform/core/KvnError.h\"\n");
    }
    out += QStringLiteral("#include \"platform/xml/XmlDocument.h\"\n\n");
    out += QStringLiteral("namespace %1 {\n\n").arg(unit.nameSpace);
    out += QStringLiteral("constinit const XmlBindingUnit Unit{%1, XmlNumberRule::%2};\n\n")
               .arg(Quoted(unit.name), unit.strict ? QStringLiteral("Strict") : QStringLiteral("Lenient"));
    for (const Type& type : unit.types) {
        out += QStringLiteral("extern const XmlBoundType %1;\n").arg(TableName(type.className));
    }
    out += u'\n';
    for (const Type& type : unit.types) {
        const QString table = TableName(type.className);
        QString items = QStringLiteral("{}");
        if (!type.items.empty()) {
            out += QStringLiteral("constexpr XmlBoundItem %1Items[] = {\n").arg(table);
            for (const Item& item : type.items) {
                switch (item.form) {
                case Item::Form::Attribute:
                    out += QStringLiteral("    XmlAttributeItem(%1, %2%3),\n")
                               .arg(Quoted(item.name), KindName(item.kind), NsArgument(item));
                    break;
                case Item::Form::Value:
                    out += QStringLiteral("    XmlValueItem(%1, %2%3),\n")
                               .arg(Quoted(item.name), KindName(item.kind), NsArgument(item));
                    break;
                case Item::Form::Single:
                    out += QStringLiteral("    XmlSingleItem(%1, %2%3),\n")
                               .arg(Quoted(item.name), TableName(item.type), NsArgument(item));
                    break;
                case Item::Form::List:
                    out += QStringLiteral("    XmlListItem(%1, %2%3),\n")
                               .arg(Quoted(item.name), TableName(item.type), NsArgument(item));
                    break;
                case Item::Form::TextList:
                    out += QStringLiteral("    XmlTextListItem(%1%2),\n")
                               .arg(Quoted(item.name), NsArgument(item));
                    break;
                }
            }
            out += QStringLiteral("};\n");
            items = table + QStringLiteral("Items");
        }
        QString unbound = QStringLiteral("{}");
        if (!type.unbound.isEmpty()) {
            QStringList names;
            for (const QString& name : type.unbound) {
                names << Quoted(name);
            }
            out +=
                QStringLiteral("constexpr const char* %1Unbound[] = {%2};\n").arg(table, names.join(u", "));
            unbound = table + QStringLiteral("Unbound");
        }
        const QString itemTag = type.itemTag.isEmpty() ? QStringLiteral("nullptr") : Quoted(type.itemTag);
        const QString itemType =
            type.itemType.isEmpty() ? QStringLiteral("nullptr") : u'&' + TableName(type.itemType);
        out +=
            QStringLiteral("constinit const XmlBoundType %1{&Unit, %2, %8, %3, %4, %5, %6, %7};\n\n")
                .arg(table, Quoted(type.className), items, itemTag, itemType,
                     type.ordered ? QStringLiteral("true") : QStringLiteral("false"), unbound,
                     type.baseClass.isEmpty() ? QStringLiteral("nullptr") : u'&' + TableName(type.baseClass));
    }
    for (const Type& type : unit.types) {
        const QString& c = type.className;
        out += QStringLiteral("const XmlBoundType& %1::Description() {\n    return %2;\n}\n\n")
                   .arg(c, TableName(c));
        for (const Accessor& a : Accessors(type)) {
            const QString name = Quoted(a.item->name);
            switch (a.item->form) {
            case Item::Form::Attribute:
            case Item::Form::Value:
                out += QStringLiteral("%1 %2::Get_%3() const {\n    return %4(%5);\n}\n\n")
                           .arg(CppType(a.item->kind), c, a.name, Reader(a.item->kind), name);
                out += QStringLiteral("void %1::Set_%2(%3 value) {\n    %4(%5, value);\n}\n\n")
                           .arg(c, a.name, ParameterType(a.item->kind), Writer(a.item->kind), name);
                out += QStringLiteral("void %1::Set_%2(std::nullptr_t) {\n    WriteNull(%3);\n}\n\n")
                           .arg(c, a.name, name);
                break;
            case Item::Form::Single:
                out += QStringLiteral("%1 %2::Get_%3() const {\n    return %1(Child(%4));\n}\n\n")
                           .arg(InterfaceOf(unit, a.item->type), c, a.name, name);
                break;
            case Item::Form::List:
                out += QStringLiteral("%1 %2::Get_%3() const {\n    return %1(List(%4));\n}\n\n")
                           .arg(ListOf(unit, a.item->type), c, a.name, name);
                break;
            case Item::Form::TextList:
                out += QStringLiteral("XmlBoundList %1::Get_%2() const {\n    return List(%3);\n}\n\n")
                           .arg(c, a.name, name);
                break;
            }
        }
        if (!type.itemTag.isEmpty()) {
            const QString item = InterfaceOf(unit, type.itemType);
            out += QStringLiteral("int %1::Count() const {\n    return Items().Count();\n}\n\n").arg(c);
            out +=
                QStringLiteral("%1 %2::Get_%3(int index) const {\n    return %1(Items().Item(index));\n}\n\n")
                    .arg(item, c, AccessorName(type.itemTag));
            out += QStringLiteral("%1 %2::Add() {\n    return %1(Items().Add());\n}\n\n").arg(item, c);
            out += QStringLiteral("%1 %2::Insert(int index) {\n    return %1(Items().Insert(index));\n}\n\n")
                       .arg(item, c);
            out += QStringLiteral("void %1::Delete(int index) {\n    Items().Delete(index);\n}\n\n").arg(c);
            out += QStringLiteral("void %1::Clear() {\n    Items().Clear();\n}\n\n").arg(c);
        }
    }
    for (const Type* type : ListedTypes(unit)) {
        const QString list = ListClass(*type);
        const QString item = InterfaceOf(unit, type->className);
        out += QStringLiteral("%1 %2::Add() {\n    return %1(m_list.Add());\n}\n\n").arg(item, list);
        out += QStringLiteral("%1 %2::Insert(int index) {\n    return %1(m_list.Insert(index));\n}\n\n")
                   .arg(item, list);
        out += QStringLiteral("%1 %2::Get_Item(int index) const {\n    return %1(m_list.Item(index));\n}\n\n")
                   .arg(item, list);
    }
    if (unit.schema) {
        out += SchemaSource(unit);
    } else {
        out += QStringLiteral("%1 %2(XmlDocument& document, const QString& namespaceUri) {\n    return "
                              "%1(GetDocBinding(document, %1::RootTag(), %3, namespaceUri));\n}\n\n")
                   .arg(unit.rootClass, RootFunction(unit), TableName(unit.rootClass));
    }
    out += QStringLiteral("} // namespace %1\n").arg(unit.nameSpace);
    return out;
}

} // namespace XmlBind
