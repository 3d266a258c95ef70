#include "XmlBindDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QXmlStreamReader>
#include <memory>
#include <stdexcept>

// The schema front end of the generator: the types, global elements and enumerations of a
// service description (a WSDL's types and every schema they import or include, or a plain XSD)
// as a unit of the description format. Only the structure is taken: which attributes and child
// elements a type has, in which namespace, how often and of which value kind; facets other than
// enumerations (lengths, patterns) are the service's business.
namespace XmlBind {

namespace {

const QString kXsd = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kWsdl = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");

// A small tree of the schema's text: each element with its attributes and the prefixes in scope,
// so that a QName in an attribute's value ("r:KluczReceptyMT") can be resolved.
struct Node {
    QString local;
    QString ns;
    QMap<QString, QString> attributes;
    QMap<QString, QString> scope; // prefix ("" default) -> URI
    std::vector<std::unique_ptr<Node>> children;
    const Node* parent = nullptr;
    int line = 0;

    QString Attr(const QString& name) const { return attributes.value(name); }
    bool Is(const QString& uri, const char* name) const { return ns == uri && local == QLatin1String(name); }
};

std::unique_ptr<Node> ReadTree(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    }
    QXmlStreamReader reader(&file);
    // No entity of the text is resolved: a schema is read as it stands.
    std::unique_ptr<Node> root;
    std::vector<Node*> open;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            auto node = std::make_unique<Node>();
            node->local = reader.name().toString();
            node->ns = reader.namespaceUri().toString();
            node->line = static_cast<int>(reader.lineNumber());
            node->scope = open.empty() ? QMap<QString, QString>{} : open.back()->scope;
            for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
                node->scope.insert(declaration.prefix().toString(), declaration.namespaceUri().toString());
            }
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                if (attribute.namespaceUri().isEmpty()) {
                    node->attributes.insert(attribute.name().toString(), attribute.value().toString());
                }
            }
            Node* raw = node.get();
            if (open.empty()) {
                root = std::move(node);
            } else {
                raw->parent = open.back();
                open.back()->children.push_back(std::move(node));
            }
            open.push_back(raw);
        } else if (reader.isEndElement()) {
            open.pop_back();
        }
    }
    if (reader.hasError() || !root) {
        throw std::runtime_error(QStringLiteral("%1:%2: %3")
                                     .arg(path)
                                     .arg(reader.lineNumber())
                                     .arg(reader.errorString())
                                     .toStdString());
    }
    return root;
}

struct QName {
    QString ns;
    QString local;
    bool operator<(const QName& other) const { return ns != other.ns ? ns < other.ns : local < other.local; }
};

QName Resolve(const Node& node, const QString& value) {
    const qsizetype colon = value.indexOf(u':');
    const QString prefix = colon < 0 ? QString() : value.left(colon);
    return {node.scope.value(prefix), value.mid(colon + 1)};
}

// One schema document with what its declarations need of it.
struct Schema {
    QString path;
    QString targetNamespace;
    bool elementsQualified = false;
    bool attributesQualified = false;
    const Node* node = nullptr;
};

// Polish letters in names become ASCII in C++ identifiers; anything else not allowed becomes "_".
QString Identifier(const QString& name) {
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    QString out;
    for (const QChar c : name) {
        if (const qsizetype at = from.indexOf(c); at >= 0) {
            out += to[at];
        } else if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            out += c;
        } else {
            out += u'_';
        }
    }
    if (out.isEmpty() || out[0].isDigit()) {
        out.prepend(u'_');
    }
    return out;
}

class Reader {
public:
    explicit Reader(const QString& descriptionFile) : m_description(descriptionFile) {}

    void Load(const QString& path) {
        const QString canonical = QFileInfo(path).absoluteFilePath();
        if (m_loaded.contains(canonical)) {
            return;
        }
        m_loaded.insert(canonical);
        m_trees.push_back(ReadTree(canonical));
        const Node& root = *m_trees.back();
        if (root.Is(kWsdl, "definitions")) {
            for (const auto& child : root.children) {
                if (child->Is(kWsdl, "types")) {
                    for (const auto& schema : child->children) {
                        if (schema->Is(kXsd, "schema")) {
                            AddSchema(canonical, *schema);
                        }
                    }
                }
            }
        } else if (root.Is(kXsd, "schema")) {
            AddSchema(canonical, root);
        } else {
            throw std::runtime_error(
                QStringLiteral("%1: neither a service description nor a schema").arg(path).toStdString());
        }
    }

    // Renames given by the description before the unit is made: a type of the namespace under
    // the class named.
    void Rename(const QString& ns, const QString& name, const QString& className) {
        m_renames.insert({ns, name}, className);
    }

    void Build(Unit& unit) {
        // Class names: a complex type under its own name, made C++; one that a global element
        // (or a type before it) already names, told without regard to case, takes "2".
        QSet<QString> taken;
        for (const auto& [name, decl] : m_elements.asKeyValueRange()) {
            taken.insert(Identifier(name.local).toLower());
        }
        for (const auto& [name, decl] : m_complexTypes.asKeyValueRange()) {
            if (const auto renamed = m_renames.constFind(name); renamed != m_renames.constEnd()) {
                m_classOf.insert(name, *renamed);
                taken.insert(renamed->toLower());
            }
        }
        for (const QName& name : m_complexOrder) {
            if (m_classOf.contains(name)) {
                continue;
            }
            QString className = Identifier(name.local);
            while (taken.contains(className.toLower())) {
                className += u'2';
            }
            taken.insert(className.toLower());
            m_classOf.insert(name, className);
        }
        for (const QName& name : m_complexOrder) {
            const Decl& decl = m_complexTypes[name];
            MakeType(m_classOf[name], name, *decl.node, *decl.schema);
        }
        std::vector<XmlBind::Element> elements;
        for (const QName& name : m_elementOrder) {
            const Decl& decl = m_elements[name];
            const QName type = TypeOfElement(*decl.node, *decl.schema, Identifier(name.local) + u'2');
            if (!m_classOf.contains(type)) {
                continue; // an element of a simple type: no class of its own
            }
            XmlBind::Element element;
            element.name = name.local;
            element.ns = name.ns;
            element.className = Identifier(name.local);
            element.type = m_classOf[type];
            element.line = 0;
            elements.push_back(element);
        }
        // Anonymous types made while the named ones were read come after their holders.
        for (Type& type : m_made) {
            unit.types.push_back(std::move(type));
        }
        unit.elements = std::move(elements);
        for (const QName& name : m_simpleOrder) {
            const Decl& decl = m_simpleTypes[name];
            QStringList values;
            if (const Node* restriction = Child(*decl.node, "restriction")) {
                for (const auto& facet : restriction->children) {
                    if (facet->Is(kXsd, "enumeration")) {
                        values << facet->Attr(QStringLiteral("value"));
                    }
                }
            }
            if (!values.isEmpty()) {
                unit.enumerations.push_back({Identifier(name.local), name.ns, values});
            }
        }
    }

private:
    struct Decl {
        const Node* node = nullptr;
        const Schema* schema = nullptr;
    };

    [[noreturn]] void Fail(const Schema& schema, const Node& node, const QString& reason) const {
        throw std::runtime_error(
            QStringLiteral("%1:%2: %3").arg(schema.path).arg(node.line).arg(reason).toStdString());
    }

    static const Node* Child(const Node& node, const char* name) {
        for (const auto& child : node.children) {
            if (child->Is(kXsd, name)) {
                return child.get();
            }
        }
        return nullptr;
    }

    void AddSchema(const QString& path, const Node& node) {
        auto schema = std::make_unique<Schema>();
        schema->path = path;
        schema->targetNamespace = node.Attr(QStringLiteral("targetNamespace"));
        schema->elementsQualified = node.Attr(QStringLiteral("elementFormDefault")) == u"qualified";
        schema->attributesQualified = node.Attr(QStringLiteral("attributeFormDefault")) == u"qualified";
        schema->node = &node;
        const Schema* s = schema.get();
        m_schemas.push_back(std::move(schema));
        for (const auto& child : node.children) {
            if (child->Is(kXsd, "import") || child->Is(kXsd, "include")) {
                const QString location = child->Attr(QStringLiteral("schemaLocation"));
                if (!location.isEmpty()) {
                    Load(QFileInfo(path).dir().filePath(location));
                }
            }
        }
        for (const auto& child : node.children) {
            const QName name{s->targetNamespace, child->Attr(QStringLiteral("name"))};
            if (child->Is(kXsd, "complexType")) {
                if (!m_complexTypes.contains(name)) {
                    m_complexOrder << name;
                }
                m_complexTypes.insert(name, {child.get(), s});
            } else if (child->Is(kXsd, "simpleType")) {
                if (!m_simpleTypes.contains(name)) {
                    m_simpleOrder << name;
                }
                m_simpleTypes.insert(name, {child.get(), s});
            } else if (child->Is(kXsd, "element")) {
                if (!m_elements.contains(name)) {
                    m_elementOrder << name;
                }
                m_elements.insert(name, {child.get(), s});
            } else if (child->Is(kXsd, "attribute")) {
                m_attributes.insert(name, {child.get(), s});
            } else if (child->Is(kXsd, "attributeGroup")) {
                m_attributeGroups.insert(name, {child.get(), s});
            } else if (child->Is(kXsd, "group")) {
                m_groups.insert(name, {child.get(), s});
            }
        }
    }

    // The value kind of a simple type: its built-in base through any restrictions.
    QString KindOf(const QName& type, int depth = 0) const {
        if (type.ns == kXsd) {
            static const QMap<QString, QString> builtin = {
                {QStringLiteral("int"), QStringLiteral("signed")},
                {QStringLiteral("short"), QStringLiteral("signed")},
                {QStringLiteral("byte"), QStringLiteral("signed")},
                {QStringLiteral("unsignedInt"), QStringLiteral("unsigned")},
                {QStringLiteral("unsignedShort"), QStringLiteral("unsigned")},
                {QStringLiteral("unsignedByte"), QStringLiteral("unsigned")},
                {QStringLiteral("long"), QStringLiteral("int64")},
                {QStringLiteral("integer"), QStringLiteral("int64")},
                {QStringLiteral("nonNegativeInteger"), QStringLiteral("int64")},
                {QStringLiteral("positiveInteger"), QStringLiteral("int64")},
                {QStringLiteral("boolean"), QStringLiteral("boolean")}};
            return builtin.value(type.local, QStringLiteral("text"));
        }
        const auto found = m_simpleTypes.constFind(type);
        if (found == m_simpleTypes.constEnd() || depth > 16) {
            return QStringLiteral("text");
        }
        const Node* restriction = Child(*found->node, "restriction");
        if (restriction == nullptr || restriction->Attr(QStringLiteral("base")).isEmpty()) {
            return QStringLiteral("text");
        }
        return KindOf(Resolve(*restriction, restriction->Attr(QStringLiteral("base"))), depth + 1);
    }

    bool IsComplex(const QName& type) const { return m_classOf.contains(type); }

    // The type an element declaration has: named, or anonymous (made here under anonymousName).
    QName TypeOfElement(const Node& element, const Schema& schema, const QString& anonymousName) {
        if (!element.Attr(QStringLiteral("type")).isEmpty()) {
            return Resolve(element, element.Attr(QStringLiteral("type")));
        }
        if (const Node* complex = Child(element, "complexType")) {
            const QName name{QStringLiteral("#anonymous"), anonymousName};
            if (!m_classOf.contains(name)) {
                QString className = anonymousName;
                m_classOf.insert(name, className);
                MakeType(className, name, *complex, schema);
            }
            return name;
        }
        return {kXsd, QStringLiteral("string")};
    }

    void MakeType(const QString& className, const QName& xmlName, const Node& node, const Schema& schema) {
        Type type;
        type.className = className;
        type.interfaceName = className;
        type.xmlName = xmlName.local;
        type.xmlNs = xmlName.ns;
        type.line = node.line;
        Content(type, node, schema, false, 0);
        m_made.push_back(std::move(type));
    }

    void AddItem(Type& type, Item item) {
        for (const Item& other : type.items) {
            if (other.name == item.name && other.form == item.form && other.ns == item.ns) {
                return; // one element in two branches of a choice
            }
        }
        type.items.push_back(std::move(item));
    }

    // The attributes and child elements of a complex type's content, a base's first.
    void Content(Type& type, const Node& node, const Schema& schema, bool repeated, int depth) {
        if (depth > 32) {
            Fail(schema, node,
                 QStringLiteral("the content of \"%1\" goes round in a circle").arg(type.className));
        }
        for (const auto& childPtr : node.children) {
            const Node& child = *childPtr;
            if (child.ns != kXsd) {
                continue;
            }
            const bool many = repeated || child.Attr(QStringLiteral("maxOccurs")) == u"unbounded" ||
                              child.Attr(QStringLiteral("maxOccurs")).toInt() > 1;
            if (child.local == u"sequence" || child.local == u"choice" || child.local == u"all") {
                Content(type, child, schema, many, depth + 1);
            } else if (child.local == u"group") {
                const auto group = m_groups.constFind(Resolve(child, child.Attr(QStringLiteral("ref"))));
                if (group == m_groups.constEnd()) {
                    Fail(schema, child,
                         QStringLiteral("unknown group \"%1\"").arg(child.Attr(QStringLiteral("ref"))));
                }
                Content(type, *group->node, *group->schema, many, depth + 1);
            } else if (child.local == u"complexContent" || child.local == u"simpleContent") {
                if (child.local == u"simpleContent") {
                    type.text = true;
                }
                Content(type, child, schema, repeated, depth + 1);
            } else if (child.local == u"extension" || child.local == u"restriction") {
                const QName base = Resolve(child, child.Attr(QStringLiteral("base")));
                const auto named = m_complexTypes.constFind(base);
                if (child.local == u"extension" && named != m_complexTypes.constEnd()) {
                    type.baseClass = m_classOf.value(base);
                }
                Content(type, child, schema, repeated, depth + 1);
            } else if (child.local == u"element") {
                ElementItem(type, child, schema, many);
            } else if (child.local == u"attribute") {
                Attribute(type, child, schema);
            } else if (child.local == u"attributeGroup") {
                const auto group =
                    m_attributeGroups.constFind(Resolve(child, child.Attr(QStringLiteral("ref"))));
                if (group == m_attributeGroups.constEnd()) {
                    Fail(schema, child,
                         QStringLiteral("unknown attribute group \"%1\"")
                             .arg(child.Attr(QStringLiteral("ref"))));
                }
                Content(type, *group->node, *group->schema, false, depth + 1);
            } else if (child.local == u"any" || child.local == u"anyAttribute") {
                type.unbound << QStringLiteral("*");
            }
        }
    }

    void ElementItem(Type& type, const Node& node, const Schema& schema, bool repeated) {
        Item item;
        item.line = node.line;
        item.hasNs = true;
        QName declared;
        const Node* decl = &node;
        const Schema* declSchema = &schema;
        if (!node.Attr(QStringLiteral("ref")).isEmpty()) {
            declared = Resolve(node, node.Attr(QStringLiteral("ref")));
            const auto global = m_elements.constFind(declared);
            if (global == m_elements.constEnd()) {
                Fail(schema, node,
                     QStringLiteral("unknown element \"%1\"").arg(node.Attr(QStringLiteral("ref"))));
            }
            decl = global->node;
            declSchema = global->schema;
            item.ns = declared.ns;
        } else {
            declared = {schema.targetNamespace, node.Attr(QStringLiteral("name"))};
            const QString form = node.Attr(QStringLiteral("form"));
            const bool qualified = form.isEmpty() ? schema.elementsQualified : form == u"qualified";
            item.ns = qualified ? schema.targetNamespace : QString();
        }
        item.name = declared.local;
        const QName itemType =
            TypeOfElement(*decl, *declSchema, type.className + u'_' + Identifier(declared.local));
        if (IsComplex(itemType)) {
            item.form = repeated ? Item::Form::List : Item::Form::Single;
            item.type = m_classOf[itemType];
        } else if (repeated) {
            item.form = Item::Form::TextList;
        } else {
            item.form = Item::Form::Value;
            item.kind = KindOf(itemType);
        }
        AddItem(type, std::move(item));
    }

    void Attribute(Type& type, const Node& node, const Schema& schema) {
        if (node.Attr(QStringLiteral("use")) == u"prohibited") {
            return;
        }
        Item item;
        item.line = node.line;
        item.form = Item::Form::Attribute;
        item.hasNs = true;
        const Node* decl = &node;
        if (!node.Attr(QStringLiteral("ref")).isEmpty()) {
            const QName declared = Resolve(node, node.Attr(QStringLiteral("ref")));
            const auto global = m_attributes.constFind(declared);
            if (declared.ns == QLatin1String("http://www.w3.org/XML/1998/namespace")) {
                item.name = declared.local;
                item.ns = declared.ns;
                item.kind = QStringLiteral("text");
                AddItem(type, std::move(item));
                return;
            }
            if (global == m_attributes.constEnd()) {
                Fail(schema, node,
                     QStringLiteral("unknown attribute \"%1\"").arg(node.Attr(QStringLiteral("ref"))));
            }
            decl = global->node;
            item.name = declared.local;
            item.ns = declared.ns;
        } else {
            item.name = node.Attr(QStringLiteral("name"));
            const QString form = node.Attr(QStringLiteral("form"));
            const bool qualified = form.isEmpty() ? schema.attributesQualified : form == u"qualified";
            item.ns = qualified ? schema.targetNamespace : QString();
        }
        item.kind = decl->Attr(QStringLiteral("type")).isEmpty()
                        ? QStringLiteral("text")
                        : KindOf(Resolve(*decl, decl->Attr(QStringLiteral("type"))));
        AddItem(type, std::move(item));
    }

    QString m_description;
    QSet<QString> m_loaded;
    std::vector<std::unique_ptr<Node>> m_trees;
    std::vector<std::unique_ptr<Schema>> m_schemas;
    QMap<QName, Decl> m_complexTypes;
    QMap<QName, Decl> m_simpleTypes;
    QMap<QName, Decl> m_elements;
    QMap<QName, Decl> m_attributes;
    QMap<QName, Decl> m_attributeGroups;
    QMap<QName, Decl> m_groups;
    QList<QName> m_complexOrder;
    QList<QName> m_simpleOrder;
    QList<QName> m_elementOrder;
    QMap<QName, QString> m_renames;
    QMap<QName, QString> m_classOf;
    std::vector<Type> m_made;
};

} // namespace

Unit ReadSchemas(const QStringList& paths, const QList<QStringList>& renames,
                 const QString& descriptionFile) {
    Reader reader(descriptionFile);
    for (const QStringList& rename : renames) {
        reader.Rename(rename[0], rename[1], rename[2]);
    }
    for (const QString& path : paths) {
        reader.Load(path);
    }
    Unit unit;
    unit.schema = true;
    reader.Build(unit);
    return unit;
}

} // namespace XmlBind
