#include "XmlBindDescription.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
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
            const QString local = LocalName(item.name);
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
    if (unit.rootTag.isEmpty()) {
        Fail(fileName, 1, QStringLiteral("the unit names no root"));
    }
    known(unit.rootClass, 1);
    for (const Type& type : unit.types) {
        if (!type.itemType.isEmpty()) {
            known(type.itemType, type.line);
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
    CheckReach(unit, fileName);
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
    if (!name.isEmpty()) {
        name[0] = name[0].toUpper();
    }
    return name;
}

Unit Parse(const QString& text, const QString& fileName) {
    Unit unit;
    Type* current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int index = 0; index < lines.size(); ++index) {
        const int line = index + 1;
        QString content = lines[index];
        if (const int hash = content.indexOf(u'#'); hash >= 0) {
            content.truncate(hash);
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
        if (word == u"unit") {
            need(2);
            unit.name = words[1];
        } else if (word == u"namespace") {
            need(2);
            if (!IsIdentifier(words[1])) {
                Fail(fileName, line, QStringLiteral("\"%1\" is no C++ name").arg(words[1]));
            }
            unit.nameSpace = words[1];
        } else if (word == u"numbers") {
            need(2);
            if (words[1] != u"strict" && words[1] != u"lenient") {
                Fail(fileName, line, QStringLiteral("numbers are strict or lenient"));
            }
            unit.strict = words[1] == u"strict";
        } else if (word == u"kinds") {
            need(2);
            for (int at = 1; at < words.size(); ++at) {
                CheckKind(fileName, line, words[at]);
                unit.kinds << words[at];
            }
        } else if (word == u"root") {
            need(3);
            unit.rootTag = words[1];
            unit.rootClass = words[2];
        } else if (word == u"type") {
            need(2);
            Type type;
            type.className = words[1];
            type.line = line;
            if (!IsIdentifier(type.className) || !type.className.startsWith(u"TXML")) {
                Fail(fileName, line, QStringLiteral("a type's class is a C++ name beginning TXML"));
            }
            type.interfaceName = QStringLiteral("IXML") + type.className.mid(4);
            for (int at = 2; at < words.size(); ++at) {
                if (words[at] == u"ordered") {
                    type.ordered = true;
                } else if (words[at] == u"interface" && at + 1 < words.size()) {
                    type.interfaceName = words[++at];
                } else if (words[at] == u"collection" && at + 2 < words.size()) {
                    type.itemTag = words[++at];
                    type.itemType = words[++at];
                } else {
                    Fail(fileName, line, QStringLiteral("unknown word \"%1\"").arg(words[at]));
                }
            }
            for (const Type& other : unit.types) {
                if (other.className == type.className) {
                    Fail(fileName, line, QStringLiteral("type \"%1\" is given twice").arg(type.className));
                }
            }
            unit.types.push_back(type);
            current = &unit.types.back();
        } else if (current == nullptr) {
            Fail(fileName, line, QStringLiteral("\"%1\" outside a type").arg(word));
        } else if (word == u"unbound") {
            need(2);
            current->unbound << words[1];
        } else {
            Item item;
            item.line = line;
            need(2);
            item.name = words[1];
            if (!IsNodeName(item.name)) {
                Fail(fileName, line, QStringLiteral("\"%1\" is no XML name").arg(item.name));
            }
            if (word == u"attribute" || word == u"value") {
                item.form = word == u"attribute" ? Item::Form::Attribute : Item::Form::Value;
                item.kind = words.size() > 2 ? words[2] : QStringLiteral("text");
                CheckKind(fileName, line, item.kind);
            } else if (word == u"single" || word == u"list") {
                need(3);
                item.form = word == u"single" ? Item::Form::Single : Item::Form::List;
                item.type = words[2];
            } else if (word == u"textlist") {
                item.form = Item::Form::TextList;
            } else {
                Fail(fileName, line, QStringLiteral("unknown word \"%1\"").arg(word));
            }
            current->items.push_back(item);
        }
    }
    if (unit.nameSpace.isEmpty()) {
        unit.nameSpace = unit.name;
    }
    if (!IsIdentifier(unit.nameSpace)) {
        Fail(fileName, 1, QStringLiteral("the unit needs a namespace that is a C++ name"));
    }
    CheckTypes(unit, fileName);
    return unit;
}

} // namespace XmlBind
