#include "XmlBindDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <stdexcept>

namespace XmlBind {

namespace {

const QStringList kKinds = {QStringLiteral("text"), QStringLiteral("unsigned"), QStringLiteral("signed"),
                            QStringLiteral("int64"), QStringLiteral("boolean")};

[[noreturn]] void Fail(const QString& fileName, int line, const QString& reason) {
    throw std::runtime_error(QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(reason).toStdString());
}

bool IsIdentifier(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return identifier.match(name).hasMatch();
}

// A C++ namespace, nested ones parted by "::".
bool IsNamespace(const QString& name) {
    for (const QString& part : name.split(QStringLiteral("::"))) {
        if (!IsIdentifier(part)) {
            return false;
        }
    }
    return true;
}

bool IsNodeName(const QString& name) {
    static const QRegularExpression nodeName(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_.-]*:)?[A-Za-z_][A-Za-z0-9_.-]*$"));
    return nodeName.match(name).hasMatch();
}

void CheckKind(const QString& fileName, int line, const QString& kind) {
    if (!kKinds.contains(kind)) {
        Fail(fileName, line,
             QStringLiteral("unknown value kind \"%1\" (one of %2)").arg(kind, kKinds.join(u", ")));
    }
}

QString LocalName(const QString& nodeName) {
    return nodeName.mid(nodeName.indexOf(u':') + 1);
}

// Every type once reached from the root; each bound under one tag only.
void CheckReach(const Unit& unit, const QString& fileName) {
    QMap<QString, const Type*> byName;
    for (const Type& type : unit.types) {
        byName.insert(type.className, &type);
    }
    QMap<QString, QString> tagOf;
    const auto bind = [&](const QString& className, const QString& tag, int line) {
        const auto known = tagOf.constFind(className);
        if (known != tagOf.constEnd() && *known != tag) {
            Fail(fileName, line,
                 QStringLiteral("type \"%1\" is bound under two tags, \"%2\" and \"%3\"")
                     .arg(className, *known, tag));
        }
        tagOf.insert(className, tag);
    };
    bind(unit.rootClass, unit.rootTag, 1);
    QSet<QString> reached{unit.rootClass};
    QStringList pending{unit.rootClass};
    while (!pending.isEmpty()) {
        const Type* type = byName.value(pending.takeFirst());
        const auto reach = [&](const QString& className, const QString& tag, int line) {
            bind(className, tag, line);
            if (!reached.contains(className)) {
                reached.insert(className);
                pending << className;
            }
        };
        if (!type->itemType.isEmpty()) {
            reach(type->itemType, type->itemTag, type->line);
        }
        for (const Item& item : type->items) {
            if (!item.type.isEmpty()) {
                reach(item.type, item.name, item.line);
            }
        }
    }
    for (const Type& type : unit.types) {
        if (!reached.contains(type.className)) {
            Fail(fileName, type.line,
                 QStringLiteral("type \"%1\" is reached from no element of the root").arg(type.className));
        }
    }
}

// What one type declares beside its names: a collection holds its items and attributes only,
// no child tag stands twice (a lookup by local name would find the first), no two accessors
// share a name, and every value is of a kind the unit allows.
void CheckType(const Unit& unit, const Type& type, const QString& fileName) {
    QMap<QString, int> children;
    if (!type.itemTag.isEmpty()) {
        children.insert(LocalName(type.itemTag), type.line);
    }
    const QStringList names = AccessorNames(type);
    QMap<QString, int> accessors;
    if (!type.itemTag.isEmpty()) {
        accessors.insert(AccessorName(type.itemTag), type.line);
    }
    for (std::size_t i = 0; i < type.items.size(); ++i) {
        const Item& item = type.items[i];
        const bool value = item.form == Item::Form::Attribute || item.form == Item::Form::Value;
        if (!type.itemTag.isEmpty() && item.form != Item::Form::Attribute) {
            Fail(fileName, item.line,
                 QStringLiteral("collection \"%1\" holds only its items and attributes, not \"%2\"")
                     .arg(type.className, item.name));
        }
        if (item.form != Item::Form::Attribute) {
            const QString local = item.hasNs ? item.ns + u' ' + item.name : LocalName(item.name);
            if (children.contains(local)) {
                Fail(fileName, item.line,
                     QStringLiteral("the child \"%1\" stands twice in \"%2\" (by its local name \"%3\")")
                         .arg(item.name, type.className, local));
            }
            children.insert(local, item.line);
        }
        if (value && !unit.kinds.isEmpty() && !unit.kinds.contains(item.kind)) {
            Fail(fileName, item.line,
                 QStringLiteral("kind \"%1\" is not one of the unit's kinds (%2)")
                     .arg(item.kind, unit.kinds.join(u", ")));
        }
        const QString& name = names[static_cast<qsizetype>(i)];
        if (accessors.contains(name)) {
            Fail(fileName, item.line,
                 QStringLiteral("the accessor Get_%1 of \"%2\" is given twice in \"%3\"")
                     .arg(name, item.name, type.className));
        }
        accessors.insert(name, item.line);
    }
}

void CheckTypes(const Unit& unit, const QString& fileName) {
    QSet<QString> names;
    for (const Type& type : unit.types) {
        names.insert(type.className);
    }
    const auto known = [&](const QString& name, int line) {
        if (!names.contains(name)) {
            Fail(fileName, line, QStringLiteral("unknown type \"%1\"").arg(name));
        }
    };
    if (unit.schema) {
        QSet<QString> elementClasses;
        for (const Element& element : unit.elements) {
            known(element.type, element.line);
            if (names.contains(element.className) || elementClasses.contains(element.className)) {
                Fail(fileName, element.line,
                     QStringLiteral("the class of element \"%1\" is given twice").arg(element.className));
            }
            elementClasses.insert(element.className);
        }
    } else {
        if (unit.rootTag.isEmpty()) {
            Fail(fileName, 1, QStringLiteral("the unit names no root"));
        }
        known(unit.rootClass, 1);
    }
    for (const Type& type : unit.types) {
        if (!type.itemType.isEmpty()) {
            known(type.itemType, type.line);
        }
        if (!type.baseClass.isEmpty()) {
            known(type.baseClass, type.line);
        }
        QSet<QString> items;
        for (const Item& item : type.items) {
            if (!item.type.isEmpty()) {
                known(item.type, item.line);
            }
            if (items.contains(item.name)) {
                Fail(fileName, item.line, QStringLiteral("\"%1\" is given twice").arg(item.name));
            }
            items.insert(item.name);
        }
        CheckType(unit, type, fileName);
    }
    // A schema's type may stand under many tags; what its elements reach is settled in ParseUnit.
    if (!unit.schema) {
        CheckReach(unit, fileName);
    }
}

} // namespace

QStringList AccessorNames(const Type& type) {
    QSet<QString> plain;
    for (const Item& item : type.items) {
        if (!item.name.contains(u':')) {
            plain.insert(AccessorName(item.name));
        }
    }
    QStringList names;
    for (const Item& item : type.items) {
        QString name = AccessorName(item.name);
        if (item.name.contains(u':') && plain.contains(name)) {
            name += u'_' + item.name.left(item.name.indexOf(u':'));
        }
        names << name;
    }
    return names;
}

QString AccessorName(const QString& nodeName) {
    QString name = nodeName.mid(nodeName.indexOf(u':') + 1);
    name.remove(u'-');
    name.replace(u'.', u'_');
    // A schema's names may carry Polish letters; accessors are ASCII.
    static const QString from = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
    static const QString to = QStringLiteral("acelnoszzACELNOSZZ");
    for (QChar& c : name) {
        if (const qsizetype at = from.indexOf(c); at >= 0) {
            c = to[at];
        }
    }
    if (!name.isEmpty()) {
        name[0] = name[0].toUpper();
    }
    return name;
}

namespace {

QString DefaultInterface(const QString& className) {
    return QStringLiteral("IXML") + className.mid(4);
}

// A schema's class is its own interface; a TXML class has its IXML one.
QString InterfaceFor(const Unit& unit, const QString& className) {
    return unit.schema && !className.startsWith(u"TXML") ? className : DefaultInterface(className);
}

// The description of the unit a "like" names: <name>.xbind in the folder of the one that names it.
Unit ParseFile(const QString& path, int depth);

Unit ParseUnit(const QString& text, const QString& fileName, int depth) {
    Unit unit;
    // A unit told by its differences: the other unit, the classes of it this one takes under a
    // name of its own, the suffix rules of the names it takes unchanged.
    bool like = false;
    int likeLine = 0;
    Unit base;
    QMap<QString, QString> renamed;   // by the other unit's name
    QMap<QString, qsizetype> takenBy; // the other unit's type: the index of the one taking it
    QList<QPair<QString, QString>> suffixes;
    QSet<QString> changes; // the types written as changes of another
    bool body = false;     // a word "like" must come before
    qsizetype current = -1;
    // A unit read from schemas: the renames asked before, the elements kept (none given: all),
    // the namespace of the items written here.
    QList<QStringList> renames;
    QStringList keptElements;
    bool elementsFiltered = false;
    std::vector<Element> ownElements;
    std::vector<Enumeration> ownEnumerations;
    QString qualify;
    bool qualifyInherit = false;
    const QStringList lines = text.split(u'\n');
    const auto baseType = [&](const QString& name) -> const Type* {
        for (const Type& type : base.types) {
            if (type.className == name) {
                return &type;
            }
        }
        return nullptr;
    };
    const auto findItem = [](Type& type, const QString& name) -> Item* {
        for (Item& item : type.items) {
            if (item.name == name) {
                return &item;
            }
        }
        return nullptr;
    };
    for (int index = 0; index < lines.size(); ++index) {
        const int line = index + 1;
        QString content = lines[index];
        // A comment begins with a word "#..."; a "#" inside a word is part of it (a namespace URI).
        for (qsizetype hash = content.indexOf(u'#'); hash >= 0; hash = content.indexOf(u'#', hash + 1)) {
            if (hash == 0 || content[hash - 1].isSpace()) {
                content.truncate(hash);
                break;
            }
        }
        const QStringList words =
            content.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            continue;
        }
        const QString& word = words[0];
        const auto need = [&](qsizetype count) {
            if (words.size() < count) {
                Fail(fileName, line, QStringLiteral("\"%1\" needs %2 words").arg(word).arg(count - 1));
            }
        };
        const bool inChange = current >= 0 && changes.contains(unit.types[current].className);
        if (word == u"unit") {
            need(2);
            unit.name = words[1];
        } else if (word == u"rename" && current < 0) {
            need(4);
            if (like) {
                Fail(fileName, line, QStringLiteral("\"rename\" stands before \"schema\""));
            }
            renames.append({words[1], words[2], words[3]});
        } else if (word == u"schema" && current < 0) {
            need(2);
            if (like || body) {
                Fail(fileName, line, QStringLiteral("\"schema\" stands once, before the unit's other lines"));
            }
            QStringList paths;
            for (int at = 1; at < words.size(); ++at) {
                paths << QFileInfo(fileName).dir().filePath(words[at]);
            }
            base = ReadSchemas(paths, renames, fileName);
            base.name = QStringLiteral("the schema");
            like = true;
            likeLine = line;
            unit.schema = true;
        } else if (word == u"elements" && current < 0) {
            need(2);
            if (!unit.schema) {
                Fail(fileName, line, QStringLiteral("\"elements\" needs a \"schema\" before it"));
            }
            elementsFiltered = true;
            keptElements << words.mid(1);
        } else if (word == u"element" && current < 0) {
            need(4);
            // A unit of elements instead of one root: its types are reached from them.
            unit.schema = true;
            ownElements.push_back(
                {words[1], words[3] == u"none" ? QString() : words[3], words[1], words[2], line});
        } else if (word == u"qualify") {
            need(2);
            qualify = words[1] == u"none" ? QString() : words[1];
            // inherit: the items written below lie where their names and parents put them.
            qualifyInherit = words[1] == u"inherit";
        } else if (word == u"enumeration" && current < 0) {
            need(4);
            if (!unit.schema) {
                Fail(fileName, line, QStringLiteral("\"enumeration\" needs a \"schema\" before it"));
            }
            ownEnumerations.push_back({words[1], words[2], words.mid(3)});
        } else if (word == u"namespace") {
            need(2);
            if (!IsNamespace(words[1])) {
                Fail(fileName, line, QStringLiteral("\"%1\" is no C++ name").arg(words[1]));
            }
            unit.nameSpace = words[1];
        } else if (word == u"like" && current < 0) {
            need(2);
            if (like || body) {
                Fail(fileName, line, QStringLiteral("\"like\" stands once, before the unit's other lines"));
            }
            if (depth > 8) {
                Fail(fileName, line, QStringLiteral("\"like\" goes round in a circle"));
            }
            base =
                ParseFile(QFileInfo(fileName).dir().filePath(words[1] + QStringLiteral(".xbind")), depth + 1);
            like = true;
            likeLine = line;
            unit.strict = base.strict;
            unit.schema = base.schema;
            unit.kinds = base.kinds;
        } else if (word == u"suffix" && current < 0) {
            need(2);
            if (!like) {
                Fail(fileName, line, QStringLiteral("\"suffix\" needs a \"like\" before it"));
            }
            suffixes.append({words[1], words.size() > 2 ? words[2] : QString()});
        } else if (word == u"numbers") {
            need(2);
            body = true;
            if (words[1] != u"strict" && words[1] != u"lenient") {
                Fail(fileName, line, QStringLiteral("numbers are strict or lenient"));
            }
            unit.strict = words[1] == u"strict";
        } else if (word == u"kinds") {
            need(2);
            body = true;
            unit.kinds.clear();
            for (int at = 1; at < words.size(); ++at) {
                CheckKind(fileName, line, words[at]);
                unit.kinds << words[at];
            }
        } else if (word == u"root") {
            need(3);
            body = true;
            unit.rootTag = words[1];
            unit.rootClass = words[2];
        } else if (word == u"type") {
            need(2);
            body = true;
            Type type;
            type.className = words[1];
            type.line = line;
            if (!IsIdentifier(type.className) || (!unit.schema && !type.className.startsWith(u"TXML"))) {
                Fail(fileName, line, QStringLiteral("a type's class is a C++ name beginning TXML"));
            }
            type.interfaceName = InterfaceFor(unit, type.className);
            int at = 2;
            QString origin;
            if (at + 1 < words.size() && words[at] == u"like") {
                origin = words[at + 1];
                at += 2;
                const Type* other = like ? baseType(origin) : nullptr;
                if (other == nullptr) {
                    Fail(fileName, line,
                         like ? QStringLiteral("\"%1\" is no type of %2").arg(origin, base.name)
                              : QStringLiteral("\"like\" of a type needs a \"like\" of the unit before it"));
                }
                const QString name = type.className;
                type = *other;
                type.className = name;
                type.line = line;
                type.inherited = false;
                if (name != other->className) {
                    type.interfaceName = InterfaceFor(unit, name);
                    type.listClass.clear();
                }
                type.itemTypeFromBase = !type.itemType.isEmpty();
                for (Item& item : type.items) {
                    item.line = line;
                    item.typeFromBase = !item.type.isEmpty();
                }
                renamed.insert(origin, name);
            } else if (like && baseType(type.className) != nullptr) {
                // Written in full under a name the other unit has: it takes that type's place.
                origin = type.className;
            }
            for (; at < words.size(); ++at) {
                if (words[at] == u"ordered") {
                    type.ordered = true;
                } else if (words[at] == u"text") {
                    type.text = true;
                } else if (words[at] == u"named" && at + 2 < words.size()) {
                    type.xmlName = words[++at];
                    type.xmlNs = words[++at];
                } else if (words[at] == u"interface" && at + 1 < words.size()) {
                    type.interfaceName = words[++at];
                } else if (words[at] == u"list-class" && at + 1 < words.size()) {
                    type.listClass = words[++at];
                    if (!IsIdentifier(type.listClass) || !type.listClass.startsWith(u"TXML")) {
                        Fail(fileName, line, QStringLiteral("a list class is a C++ name beginning TXML"));
                    }
                } else if (words[at] == u"collection" && at + 2 < words.size()) {
                    type.itemTag = words[++at];
                    type.itemType = words[++at];
                    type.itemTypeFromBase = false;
                } else {
                    Fail(fileName, line, QStringLiteral("unknown word \"%1\"").arg(words[at]));
                }
            }
            for (const Type& other : unit.types) {
                if (other.className == type.className) {
                    Fail(fileName, line, QStringLiteral("type \"%1\" is given twice").arg(type.className));
                }
            }
            if (!origin.isEmpty()) {
                if (takenBy.contains(origin)) {
                    Fail(fileName, line,
                         QStringLiteral("type \"%1\" of %2 is taken twice").arg(origin, base.name));
                }
                takenBy.insert(origin, static_cast<qsizetype>(unit.types.size()));
            }
            if (words.size() > 2 && words[2] == u"like") {
                changes.insert(type.className);
            }
            unit.types.push_back(type);
            current = static_cast<qsizetype>(unit.types.size()) - 1;
        } else if (current < 0) {
            Fail(fileName, line, QStringLiteral("\"%1\" outside a type").arg(word));
        } else if (word == u"unbound") {
            need(2);
            unit.types[current].unbound << words[1];
        } else if (inChange && word == u"drop") {
            need(2);
            Type& type = unit.types[current];
            const auto before = type.items.size();
            std::erase_if(type.items, [&](const Item& item) { return item.name == words[1]; });
            if (type.items.size() == before) {
                Fail(fileName, line,
                     QStringLiteral("\"%1\" has no \"%2\" to drop").arg(type.className, words[1]));
            }
        } else if (inChange && word == u"tag") {
            need(3);
            Type& type = unit.types[current];
            if (!IsNodeName(words[2])) {
                Fail(fileName, line, QStringLiteral("\"%1\" is no XML name").arg(words[2]));
            }
            if (type.itemTag == words[1]) {
                type.itemTag = words[2];
            } else if (Item* item = findItem(type, words[1]); item != nullptr) {
                item->name = words[2];
                item->line = line;
            } else {
                Fail(fileName, line, QStringLiteral("\"%1\" has no \"%2\"").arg(type.className, words[1]));
            }
        } else if (inChange && word == u"kind") {
            need(3);
            Type& type = unit.types[current];
            Item* item = findItem(type, words[1]);
            if (item == nullptr || (item->form != Item::Form::Attribute && item->form != Item::Form::Value)) {
                Fail(fileName, line,
                     QStringLiteral("\"%1\" has no value \"%2\"").arg(type.className, words[1]));
            }
            CheckKind(fileName, line, words[2]);
            item->kind = words[2];
            item->line = line;
        } else {
            Item item;
            item.line = line;
            need(2);
            item.name = words[1];
            // "ns URI" (or "ns none") at the end: the item's namespace by URI.
            QStringList itemWords = words;
            if (itemWords.size() >= 4 && itemWords[itemWords.size() - 2] == u"ns") {
                item.hasNs = true;
                item.ns = itemWords.last() == u"none" ? QString() : itemWords.last();
                itemWords.resize(itemWords.size() - 2);
            } else if (unit.schema && !qualifyInherit) {
                item.hasNs = true;
                item.ns = qualify;
            }
            if (!IsNodeName(item.name)) {
                Fail(fileName, line, QStringLiteral("\"%1\" is no XML name").arg(item.name));
            }
            if (word == u"attribute" || word == u"value") {
                item.form = word == u"attribute" ? Item::Form::Attribute : Item::Form::Value;
                item.kind = itemWords.size() > 2 ? itemWords[2] : QStringLiteral("text");
                CheckKind(fileName, line, item.kind);
            } else if (word == u"single" || word == u"list") {
                need(3);
                item.form = word == u"single" ? Item::Form::Single : Item::Form::List;
                item.type = itemWords[2];
            } else if (word == u"textlist") {
                item.form = Item::Form::TextList;
            } else {
                Fail(fileName, line, QStringLiteral("unknown word \"%1\"").arg(word));
            }
            Type& type = unit.types[current];
            // In a change of another type an item of a name it has replaces it in its place.
            Item* old = inChange ? findItem(type, item.name) : nullptr;
            if (old != nullptr) {
                *old = item;
            } else {
                type.items.push_back(item);
            }
        }
    }
    if (like) {
        const auto nameOf = [&](const QString& name) {
            if (const auto found = renamed.constFind(name); found != renamed.constEnd()) {
                return *found;
            }
            if (takenBy.contains(name)) {
                return name;
            }
            for (const auto& [from, to] : suffixes) {
                if (name.endsWith(from)) {
                    return name.left(name.size() - from.size()) + to;
                }
            }
            return name;
        };
        // A type written in full under the name another's type comes to takes that type's place.
        for (const Type& other : base.types) {
            if (takenBy.contains(other.className)) {
                continue;
            }
            const QString name = nameOf(other.className);
            for (std::size_t i = 0; i < unit.types.size(); ++i) {
                if (unit.types[i].className == name && !changes.contains(name)) {
                    takenBy.insert(other.className, static_cast<qsizetype>(i));
                    renamed.insert(other.className, name);
                }
            }
        }
        // The other unit's types in its order, each under its name here or in the place of the one
        // taking it, then the types of this unit's own.
        std::vector<Type> types;
        std::vector<bool> placed(unit.types.size(), false);
        QMap<QString, std::size_t> atBase; // the other unit's name: its place in types
        for (const Type& other : base.types) {
            atBase.insert(other.className, types.size());
            if (const auto taker = takenBy.constFind(other.className); taker != takenBy.constEnd()) {
                types.push_back(unit.types[static_cast<std::size_t>(*taker)]);
                placed[static_cast<std::size_t>(*taker)] = true;
                continue;
            }
            Type type = other;
            type.className = nameOf(other.className);
            if (type.className != other.className) {
                type.interfaceName = InterfaceFor(unit, type.className);
                type.listClass.clear();
            }
            type.inherited = true;
            type.line = likeLine;
            type.itemTypeFromBase = !type.itemType.isEmpty();
            for (Item& item : type.items) {
                item.line = likeLine;
                item.typeFromBase = !item.type.isEmpty();
            }
            types.push_back(type);
        }
        for (std::size_t i = 0; i < unit.types.size(); ++i) {
            if (!placed[i]) {
                types.push_back(unit.types[i]);
            }
        }
        if (unit.rootTag.isEmpty()) {
            unit.rootTag = base.rootTag;
            unit.rootClass = nameOf(base.rootClass);
        }
        // What the root no longer reaches of the other unit is no part of this one: the walk
        // follows a reference taken from the other unit by that unit's name, so that a name two
        // of its types come to here is told apart.
        const auto place = [&](const QString& name, bool fromBase) -> std::size_t {
            if (fromBase) {
                return atBase.value(name, types.size());
            }
            for (std::size_t i = 0; i < types.size(); ++i) {
                if (types[i].className == name && !types[i].inherited) {
                    return i;
                }
            }
            for (std::size_t i = 0; i < types.size(); ++i) {
                if (types[i].className == name) {
                    return i;
                }
            }
            return types.size();
        };
        std::vector<bool> reached(types.size(), false);
        std::vector<std::size_t> pending;
        if (unit.schema) {
            // The schema's elements (those kept) and the unit's own reach what is bound; with
            // no choice of elements every type of the schema is.
            for (const Element& element : base.elements) {
                if (!elementsFiltered || keptElements.contains(element.name)) {
                    Element kept = element;
                    kept.type = nameOf(element.type);
                    kept.line = likeLine;
                    unit.elements.push_back(kept);
                    pending.push_back(place(element.type, true));
                }
            }
            for (const QString& name : keptElements) {
                if (std::none_of(base.elements.begin(), base.elements.end(),
                                 [&](const Element& element) { return element.name == name; })) {
                    Fail(fileName, likeLine, QStringLiteral("the schema has no element \"%1\"").arg(name));
                }
            }
            for (const Element& element : ownElements) {
                unit.elements.push_back(element);
                pending.push_back(place(element.type, false));
            }
            for (const Enumeration& enumeration : base.enumerations) {
                unit.enumerations.push_back(enumeration);
            }
            for (const Enumeration& enumeration : ownEnumerations) {
                unit.enumerations.push_back(enumeration);
            }
            if (!elementsFiltered) {
                std::fill(reached.begin(), reached.end(), true);
                pending.clear();
            }
        } else {
            pending.push_back(place(unit.rootClass, false));
        }
        while (!pending.empty()) {
            const std::size_t at = pending.back();
            pending.pop_back();
            if (at >= types.size() || reached[at]) {
                continue;
            }
            reached[at] = true;
            const Type& type = types[at];
            if (!type.itemType.isEmpty()) {
                pending.push_back(place(type.itemType, type.itemTypeFromBase));
            }
            if (!type.baseClass.isEmpty()) {
                pending.push_back(place(type.baseClass, true));
            }
            for (const Item& item : type.items) {
                if (!item.type.isEmpty()) {
                    pending.push_back(place(item.type, item.typeFromBase));
                }
            }
        }
        std::vector<Type> kept;
        for (std::size_t i = 0; i < types.size(); ++i) {
            if (reached[i] || !types[i].inherited) {
                kept.push_back(std::move(types[i]));
            }
        }
        QSet<QString> names;
        for (Type& type : kept) {
            if (names.contains(type.className)) {
                Fail(fileName, type.line, QStringLiteral("type \"%1\" is given twice").arg(type.className));
            }
            names.insert(type.className);
            if (type.itemTypeFromBase) {
                type.itemType = nameOf(type.itemType);
            }
            type.itemTypeFromBase = false;
            if (!type.baseClass.isEmpty()) {
                type.baseClass = nameOf(type.baseClass);
            }
            for (Item& item : type.items) {
                if (item.typeFromBase) {
                    item.type = nameOf(item.type);
                }
                item.typeFromBase = false;
            }
        }
        unit.types = std::move(kept);
    }
    if (!like) {
        for (const Element& element : ownElements) {
            unit.elements.push_back(element);
        }
        for (const Enumeration& enumeration : ownEnumerations) {
            unit.enumerations.push_back(enumeration);
        }
    }
    if (unit.nameSpace.isEmpty()) {
        unit.nameSpace = unit.name;
    }
    if (!IsNamespace(unit.nameSpace)) {
        Fail(fileName, 1, QStringLiteral("the unit needs a namespace that is a C++ name"));
    }
    CheckTypes(unit, fileName);
    return unit;
}

Unit ParseFile(const QString& path, int depth) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    }
    return ParseUnit(QString::fromUtf8(file.readAll()), path, depth);
}

} // namespace

Unit Parse(const QString& text, const QString& fileName) {
    return ParseUnit(text, fileName, 0);
}

QString ListClass(const Type& type) {
    return type.listClass.isEmpty() ? type.className + QStringLiteral("List") : type.listClass;
}

QString ListInterface(const Type& type) {
    // A type with an interface of another name has its list's interface named after it.
    if (type.interfaceName != DefaultInterface(type.className)) {
        return type.interfaceName + QStringLiteral("List");
    }
    return DefaultInterface(ListClass(type));
}

QString Expand(const Unit& unit) {
    QString out;
    out += QStringLiteral("unit %1\nnamespace %2\nnumbers %3\n")
               .arg(unit.name, unit.nameSpace,
                    unit.strict ? QStringLiteral("strict") : QStringLiteral("lenient"));
    if (!unit.kinds.isEmpty()) {
        out += QStringLiteral("kinds %1\n").arg(unit.kinds.join(u' '));
    }
    out += QStringLiteral("root %1 %2\n").arg(unit.rootTag, unit.rootClass);
    for (const Type& type : unit.types) {
        out += QStringLiteral("\ntype ") + type.className;
        if (type.ordered) {
            out += QStringLiteral(" ordered");
        }
        if (type.interfaceName != DefaultInterface(type.className)) {
            out += QStringLiteral(" interface ") + type.interfaceName;
        }
        if (!type.listClass.isEmpty()) {
            out += QStringLiteral(" list-class ") + type.listClass;
        }
        if (!type.itemTag.isEmpty()) {
            out += QStringLiteral(" collection %1 %2").arg(type.itemTag, type.itemType);
        }
        out += u'\n';
        for (const QString& name : type.unbound) {
            out += QStringLiteral("  unbound %1\n").arg(name);
        }
        for (const Item& item : type.items) {
            switch (item.form) {
            case Item::Form::Attribute:
            case Item::Form::Value:
                out += QStringLiteral("  %1 %2").arg(item.form == Item::Form::Attribute
                                                         ? QStringLiteral("attribute")
                                                         : QStringLiteral("value"),
                                                     item.name);
                if (item.kind != u"text") {
                    out += u' ' + item.kind;
                }
                out += u'\n';
                break;
            case Item::Form::Single:
            case Item::Form::List:
                out += QStringLiteral("  %1 %2 %3\n")
                           .arg(item.form == Item::Form::Single ? QStringLiteral("single")
                                                                : QStringLiteral("list"),
                                item.name, item.type);
                break;
            case Item::Form::TextList:
                out += QStringLiteral("  textlist %1\n").arg(item.name);
                break;
            }
        }
    }
    return out;
}

} // namespace XmlBind
