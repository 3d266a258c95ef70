#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One binding unit as its description file gives it: the unit's name and C++ namespace, the
// number rule of its documents, its root and its element types. The generator writes the
// typed handles and the static description tables from it.
namespace XmlBind {

struct Item {
    enum class Form { Attribute, Value, Single, List, TextList };
    Form form = Form::Attribute;
    QString name; // as written, with its prefix
    QString kind; // text, unsigned, signed, int64, boolean
    QString type; // the class of a bound child
    int line = 0;
    // type names a class of the unit named by "like", by that unit's name for it.
    bool typeFromBase = false;
    // A schema's item names its namespace by URI (empty: none); otherwise the namespace follows
    // from the name and the parent.
    bool hasNs = false;
    QString ns;
};

struct Type {
    QString className;
    QString interfaceName;
    // The class of a list of this type's elements; empty: the class name with "List".
    QString listClass;
    bool ordered = false;
    QString itemTag; // a collection's
    QString itemType;
    bool itemTypeFromBase = false; // as Item::typeFromBase
    QStringList unbound;
    std::vector<Item> items;
    int line = 0;
    // Taken from the unit named by "like" without a change of its own; one the root no longer
    // reaches is no part of this unit.
    bool inherited = false;
    // The element's own text is its value (a schema's simple content): Get_Text/Set_Text.
    bool text = false;
    // A schema's type: its XML name and namespace (registered with the class).
    QString xmlName;
    QString xmlNs;
    // A schema's type derived from another (complexContent extension): that type's class, whose
    // items it has before its own.
    QString baseClass;
};

// A global element of a schema: a message element of that name and namespace, bound by an element
// class of its own derived from its type's class.
struct Element {
    QString name;
    QString ns;
    QString className;
    QString type;
    int line = 0;
};

// The values of a schema's enumeration, in the schema's order.
struct Enumeration {
    QString name;
    QString ns;
    QStringList values;
};

struct Unit {
    QString name;
    QString nameSpace;
    bool strict = false;
    QString rootTag;
    QString rootClass;
    // The value kinds the unit's messages may carry; empty: any.
    QStringList kinds;
    std::vector<Type> types;
    // Read from schemas ("schema"): no root; its global elements and enumerations instead.
    bool schema = false;
    std::vector<Element> elements;
    std::vector<Enumeration> enumerations;
};

// The types, global elements and enumerations of the schemas of a service description (a WSDL's
// types with every schema they import or include, or a plain XSD), paths as given. renames: the
// triples (namespace URI, type name, class) of types given a class of another name.
Unit ReadSchemas(const QStringList& paths, const QList<QStringList>& renames, const QString& descriptionFile);

// Raises std::runtime_error naming the file's line for anything the description gets wrong:
// an unknown word, kind or type, a name given twice, a type given twice or reached from nowhere,
// a type bound under two tags, a child tag twice in one parent (by its local name), a collection
// with children besides its items, two accessors of one name, a kind the unit does not allow.
// The unit's root may itself be a collection.
// A unit may be told by its differences from another ("like", described in README.md beside
// this tool): the other's description is read from the same folder as fileName.
Unit Parse(const QString& text, const QString& fileName);

// The unit written out in full in the description format, with no "like": what a unit told by
// its differences comes to (kvn-xmlbind --expand).
QString Expand(const Unit& unit);

// The list class of a type's elements and its interface.
QString ListClass(const Type& type);
QString ListInterface(const Type& type);

// The accessor suffix of a node name: prefix and hyphens dropped, the first letter capitalised.
QString AccessorName(const QString& nodeName);

// The accessor suffixes of a type's items, in their order: a prefixed name that gives the same
// suffix as an unprefixed one takes "_" and its prefix behind it ("nfz:wersja" beside "wersja":
// Wersja_nfz).
QStringList AccessorNames(const Type& type);

// The header and the source of the unit; the header is included as includePath.
QString Header(const Unit& unit);
QString Source(const Unit& unit, const QString& includePath);

} // namespace XmlBind
