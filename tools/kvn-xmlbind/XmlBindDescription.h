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
};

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
