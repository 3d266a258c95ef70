#pragma once

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBoundNode.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>

// The round trip of a binding over a golden message: the text is parsed and bound, every node
// present is read through the typed readers of its description (creating nothing), the document
// is written again, and its canonical form must equal the golden text's (both re-parsed, so that
// only what the wire carries counts). The structure check runs on the golden text first: a
// description that misspells a name or gives a value the wrong type fails here.
namespace XmlRoundTripDetail {

// tolerant: a value not of its kind is left unread (the structure check has named each one).
inline void ReadPresent(const XmlBoundNode& node, bool tolerant = false) {
    const XmlBoundType* type = node.Type();
    if (type->itemTag != nullptr) {
        const XmlBoundList items = node.Items();
        for (int i = 0; i < items.Count(); ++i) {
            ReadPresent(items.Item(i), tolerant);
        }
    }
    for (const XmlBoundType* t = type; t != nullptr; t = t->base) {
        for (const XmlBoundItem& item : t->items) {
            if (item.form == XmlBoundItem::Form::List || item.form == XmlBoundItem::Form::TextList) {
                const XmlBoundList list = node.List(item.name);
                for (int i = 0; i < list.Count(); ++i) {
                    if (item.type != nullptr) {
                        ReadPresent(list.Item(i), tolerant);
                    } else {
                        list.ItemText(i);
                    }
                }
                continue;
            }
            if (!node.Has(item.name)) {
                continue;
            }
            if (item.form == XmlBoundItem::Form::Single) {
                ReadPresent(node.Find(item.name), tolerant);
                continue;
            }
            if (tolerant && item.form == XmlBoundItem::Form::Attribute &&
                !XmlValueIsOfKind(node.Node().Attribute(QString::fromLatin1(item.name)), item.kind,
                                  type->Numbers())) {
                continue;
            }
            switch (item.kind) {
            case XmlValueKind::Text:
                node.ReadText(item.name);
                break;
            case XmlValueKind::Unsigned:
                node.ReadUnsigned(item.name);
                break;
            case XmlValueKind::Signed:
                node.ReadSigned(item.name);
                break;
            case XmlValueKind::Int64:
                node.ReadInt64(item.name);
                break;
            case XmlValueKind::Boolean:
                node.ReadBoolean(item.name);
                break;
            }
        }
    }
}

inline ::testing::AssertionResult SameCanonical(const QByteArray& written, const QByteArray& golden) {
    const QByteArray ours = XmlDocument::Parse(written).Canonicalize(XmlC14N::Inclusive);
    const QByteArray theirs = XmlDocument::Parse(golden).Canonicalize(XmlC14N::Inclusive);
    if (ours == theirs) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "written:\n"
                                         << ours.constData() << "\ngolden:\n"
                                         << theirs.constData();
}

} // namespace XmlRoundTripDetail

// knownFaults: the structure check's lines a message carries by its schema's own design (a value
// its binding types otherwise); the check must give exactly those, and their values stay unread.
inline ::testing::AssertionResult XmlRoundTrip(const QByteArray& golden, const QString& rootTag,
                                               const XmlBoundType& rootType,
                                               const QStringList& knownFaults = {}) {
    if (const QStringList faults = XmlStructureFaults(golden, rootTag, rootType); faults != knownFaults) {
        return ::testing::AssertionFailure() << faults.join(u'\n').toStdString();
    }
    XmlDocument document = XmlDocument::Parse(golden);
    try {
        XmlRoundTripDetail::ReadPresent(GetDocBinding(document, rootTag, rootType), !knownFaults.isEmpty());
    } catch (const EKvnError& error) {
        return ::testing::AssertionFailure() << error.Message().toStdString();
    }
    return XmlRoundTripDetail::SameCanonical(document.ToUtf8(), golden);
}

// A writer's message against its golden file: the structure check passes (but for knownFaults,
// as above) and the canonical forms are the same.
inline ::testing::AssertionResult XmlWrittenAsGolden(const XmlDocument& written, const QByteArray& golden,
                                                     const QString& rootTag, const XmlBoundType& rootType,
                                                     const QStringList& knownFaults = {}) {
    if (const QStringList faults = XmlStructureFaults(written, rootTag, rootType); faults != knownFaults) {
        return ::testing::AssertionFailure() << faults.join(u'\n').toStdString();
    }
    return XmlRoundTripDetail::SameCanonical(written.ToUtf8(), golden);
}

// The golden-file round trip of a binding that no writer of the programs uses, through its
// tables alone. The golden file is written by hand: every value's shape gives its kind (a text
// begins "t:", an integer is negative, an unsigned is 2147483648 or more), every member of every
// type stands at least once, a single child once and a repeated child or item at least twice
// somewhere. Then:
// 1. the structure check passes on the golden text, its names as a binding makes its children
//    and no order asked;
// 2. the constructor makes a new message, and the golden tree is copied into it through the
//    tables only: each attribute by its setter after the shape check, each single child by its
//    read, each repeated child or item by Add (a child found by its local name where its name
//    as written is no member: "nfz:lek" is "lek"); what no member takes, or a single child
//    standing twice, fails with its path;
// 3. the message written and parsed again has the golden text's exclusive canonical form, and
//    its root declares what the golden root declares;
// 4. read back through the readers, Count and the item reads, the message gives every value
//    and node it was given, and written again it is the same bytes;
// 5. every member of every type reached from the root was used.
using XmlBindingConstructor = std::function<XmlBoundNode(XmlDocument&)>;

namespace XmlRoundTripDetail {

struct GoldenCopy {
    struct Value {
        XmlBoundNode node;
        const XmlBoundItem* item;
        QString text;
        QString path;
    };
    struct Items {
        XmlBoundList list;
        std::vector<XmlBoundNode> nodes;
        QString path;
    };
    struct Single {
        XmlBoundNode parent;
        const XmlBoundItem* item;
        XmlBoundNode child;
        QString path;
    };

    QStringList faults;
    std::vector<Value> values;
    std::vector<Items> lists;
    std::vector<Single> singles;
    // The greatest count of each member in one element: an item of a table, or a collection
    // type for its items.
    std::map<const void*, int> used;

    static QString LocalOf(const QString& name) { return name.mid(name.indexOf(u':') + 1); }

    static QString ShapeFault(const QString& text, XmlValueKind kind) {
        bool ok = false;
        switch (kind) {
        case XmlValueKind::Text:
            return text.startsWith(QLatin1String("t:")) ? QString() : QStringLiteral("a text begins \"t:\"");
        case XmlValueKind::Signed: {
            const qint32 value = text.toInt(&ok);
            return ok && value < 0 && XmlValueIsOfKind(text, kind, XmlNumberRule::Strict)
                       ? QString()
                       : QStringLiteral("an integer is negative");
        }
        case XmlValueKind::Unsigned: {
            const qint64 value = text.toLongLong(&ok);
            return ok && value >= 2147483648LL && XmlValueIsOfKind(text, kind, XmlNumberRule::Strict)
                       ? QString()
                       : QStringLiteral("an unsigned value is 2147483648 or more");
        }
        default:
            return XmlValueIsOfKind(text, kind, XmlNumberRule::Strict) ? QString()
                                                                       : QStringLiteral("not of its kind");
        }
    }

    void Use(const void* member, int count) {
        int& most = used[member];
        most = std::max(most, count);
    }

    void Write(XmlBoundNode& node, const XmlBoundItem& item, const QString& text) {
        switch (item.kind) {
        case XmlValueKind::Text:
            node.WriteText(item.name, text);
            break;
        case XmlValueKind::Unsigned:
            node.WriteUnsigned(item.name, static_cast<quint32>(text.toLongLong()));
            break;
        case XmlValueKind::Signed:
            node.WriteSigned(item.name, text.toInt());
            break;
        case XmlValueKind::Int64:
            node.WriteInt64(item.name, text.toLongLong());
            break;
        case XmlValueKind::Boolean:
            node.WriteBoolean(item.name, text == QLatin1String("true") || text == QLatin1String("1"));
            break;
        }
    }

    const XmlBoundItem* ChildItem(const XmlBoundType& type, const XmlNode& child) const {
        const XmlBoundItem* byLocal = nullptr;
        for (const XmlBoundType* t = &type; t != nullptr; t = t->base) {
            for (const XmlBoundItem& item : t->items) {
                if (item.form == XmlBoundItem::Form::Attribute) {
                    continue;
                }
                const QString name = QString::fromLatin1(item.name);
                if (name == child.QualifiedName()) {
                    return &item;
                }
                if (byLocal == nullptr && LocalOf(name) == child.LocalName()) {
                    byLocal = &item;
                }
            }
        }
        return byLocal;
    }

    void Copy(const XmlNode& golden, XmlBoundNode built, const QString& path) {
        const XmlBoundType& type = *built.Type();
        for (const XmlAttribute& attribute : golden.Attributes()) {
            const QString at = path + QStringLiteral("/@") + attribute.QualifiedName;
            const XmlBoundItem* item = type.Find(attribute.QualifiedName.toStdString());
            if (item == nullptr || item->form != XmlBoundItem::Form::Attribute) {
                faults << at + QStringLiteral(": no member takes it");
                continue;
            }
            if (const QString fault = ShapeFault(attribute.Value, item->kind); !fault.isEmpty()) {
                faults << at + QStringLiteral(": \"") + attribute.Value +
                              QStringLiteral("\" is not of its kind (") + fault + u')';
                continue;
            }
            Write(built, *item, attribute.Value);
            values.push_back({built, item, attribute.Value, at});
            Use(item, 1);
        }
        std::map<const void*, int> counts;
        std::map<QString, int> byName;
        std::map<const void*, Items> lists;
        for (const XmlNode& child : golden.Children()) {
            if (child.Kind() == XmlNodeKind::Text || child.Kind() == XmlNodeKind::CData) {
                if (!child.Text().trimmed().isEmpty()) {
                    faults << path + QStringLiteral(": text no member takes");
                }
                continue;
            }
            if (child.Kind() != XmlNodeKind::Element) {
                continue;
            }
            const QString at = QStringLiteral("%1/%2[%3]")
                                   .arg(path, child.QualifiedName())
                                   .arg(++byName[child.QualifiedName()]);
            if (type.itemTag != nullptr) {
                const QString tag = QString::fromLatin1(type.itemTag);
                if (child.QualifiedName() != tag && child.LocalName() != LocalOf(tag)) {
                    faults << at + QStringLiteral(": no member takes it");
                    continue;
                }
                const int n = ++counts[&type];
                auto [it, made] = lists.try_emplace(&type, Items{built.Items(), {}, path + u'/' + tag});
                XmlBoundNode node = it->second.list.Add();
                it->second.nodes.push_back(node);
                Use(&type, n);
                Copy(child, node, QStringLiteral("%1/%2[%3]").arg(path, tag).arg(n));
                continue;
            }
            const XmlBoundItem* item = ChildItem(type, child);
            if (item == nullptr) {
                faults << at + QStringLiteral(": no member takes it");
                continue;
            }
            const int n = ++counts[item];
            const QString itemPath =
                QStringLiteral("%1/%2[%3]").arg(path, QString::fromLatin1(item->name)).arg(n);
            Use(item, n);
            switch (item->form) {
            case XmlBoundItem::Form::Single: {
                if (n > 1) {
                    faults << itemPath + QStringLiteral(": a single child stands more than once");
                    continue;
                }
                XmlBoundNode node = built.Child(item->name);
                singles.push_back({built, item, node, itemPath});
                Copy(child, node, itemPath);
                break;
            }
            case XmlBoundItem::Form::List: {
                auto [it, made] = lists.try_emplace(item, Items{built.List(item->name), {}, itemPath});
                XmlBoundNode node = it->second.list.Add();
                it->second.nodes.push_back(node);
                Copy(child, node, itemPath);
                break;
            }
            default:
                faults << itemPath + QStringLiteral(": a value held in element text is not copied");
                break;
            }
        }
        for (auto& [member, items] : lists) {
            this->lists.push_back(std::move(items));
        }
    }

    QString ReadBack(const Value& value) const {
        switch (value.item->kind) {
        case XmlValueKind::Text:
            return value.node.ReadText(value.item->name);
        case XmlValueKind::Unsigned:
            return QString::number(value.node.ReadUnsigned(value.item->name));
        case XmlValueKind::Signed:
            return QString::number(value.node.ReadSigned(value.item->name));
        case XmlValueKind::Int64:
            return QString::number(value.node.ReadInt64(value.item->name));
        case XmlValueKind::Boolean:
            return value.node.ReadBoolean(value.item->name) ? QStringLiteral("true")
                                                            : QStringLiteral("false");
        }
        return {};
    }

    void CheckReads() {
        for (const Value& value : values) {
            if (const QString read = ReadBack(value); read != value.text) {
                faults << value.path + QStringLiteral(": reads back \"") + read +
                              QStringLiteral("\", not \"") + value.text + u'"';
            }
        }
        for (const Single& single : singles) {
            if (!(single.parent.Child(single.item->name) == single.child)) {
                faults << single.path + QStringLiteral(": the read gives another element");
            }
        }
        for (const Items& items : lists) {
            if (items.list.Count() != static_cast<int>(items.nodes.size())) {
                faults << items.path + QStringLiteral(": Count is %1, not %2")
                                           .arg(items.list.Count())
                                           .arg(items.nodes.size());
                continue;
            }
            for (int i = 0; i < items.list.Count(); ++i) {
                if (!(items.list.Item(i) == items.nodes[static_cast<std::size_t>(i)])) {
                    faults << items.path + QStringLiteral(": item %1 is another element").arg(i);
                }
            }
        }
    }

    // Every member of every type reached from the root used; each repeated one twice somewhere.
    void CheckUse(const XmlBoundType& root) {
        std::set<const XmlBoundType*> seen;
        std::vector<const XmlBoundType*> pending{&root};
        while (!pending.empty()) {
            const XmlBoundType* type = pending.back();
            pending.pop_back();
            if (!seen.insert(type).second) {
                continue;
            }
            const auto need = [&](const void* member, const QString& name, int least) {
                const auto found = used.find(member);
                const int most = found != used.end() ? found->second : 0;
                if (most < least) {
                    faults << QStringLiteral("%1 %2: the golden file holds it %3 times at most, not %4")
                                  .arg(QString::fromLatin1(type->name), name)
                                  .arg(most)
                                  .arg(least);
                }
            };
            if (type->itemTag != nullptr) {
                need(type, QString::fromLatin1(type->itemTag), 2);
                pending.push_back(type->itemType);
            }
            for (const XmlBoundType* t = type; t != nullptr; t = t->base) {
                for (const XmlBoundItem& item : t->items) {
                    const bool repeated =
                        item.form == XmlBoundItem::Form::List || item.form == XmlBoundItem::Form::TextList;
                    need(&item, QString::fromLatin1(item.name), repeated ? 2 : 1);
                    if (item.type != nullptr) {
                        pending.push_back(item.type);
                    }
                }
            }
        }
    }
};

// The golden text without its layout: a hand-written file's indentation is no part of the tree
// a binding builds.
inline void DropLayout(XmlNode node) {
    for (XmlNode child : node.Children()) {
        if (child.Kind() == XmlNodeKind::Text && child.Text().trimmed().isEmpty()) {
            child.Remove();
        } else if (child.Kind() == XmlNodeKind::Element) {
            DropLayout(child);
        }
    }
}

} // namespace XmlRoundTripDetail

inline ::testing::AssertionResult XmlGoldenRoundTrip(const QByteArray& golden, const QString& rootTag,
                                                     const XmlBoundType& rootType,
                                                     const XmlBindingConstructor& constructor) {
    XmlStructureRules rules;
    rules.order = false;
    rules.creationNames = true;
    if (const QStringList faults = XmlStructureFaults(golden, rootTag, rootType, rules); !faults.isEmpty()) {
        return ::testing::AssertionFailure() << "structure check:\n" << faults.join(u'\n').toStdString();
    }
    const XmlDocument parsed = XmlDocument::Parse(golden);
    XmlDocument document;
    XmlRoundTripDetail::GoldenCopy copy;
    QByteArray written;
    try {
        XmlBoundNode root = constructor(document);
        copy.Copy(parsed.Root(), root, u'/' + rootTag);
        if (!copy.faults.isEmpty()) {
            return ::testing::AssertionFailure() << "copy:\n" << copy.faults.join(u'\n').toStdString();
        }
        written = document.ToUtf8();
        const XmlDocument again = XmlDocument::Parse(written);
        const QByteArray ours = again.Canonicalize(XmlC14N::Exclusive);
        XmlDocument bare = XmlDocument::Parse(golden);
        XmlRoundTripDetail::DropLayout(bare.Root());
        const QByteArray theirs = bare.Canonicalize(XmlC14N::Exclusive);
        if (ours != theirs) {
            return ::testing::AssertionFailure() << "written:\n"
                                                 << ours.constData() << "\ngolden:\n"
                                                 << theirs.constData();
        }
        const QStringList ourDeclarations = XmlDeclaredNamespaces(again.Root());
        const QStringList theirDeclarations = XmlDeclaredNamespaces(parsed.Root());
        if (ourDeclarations != theirDeclarations) {
            return ::testing::AssertionFailure()
                   << "root declarations: " << ourDeclarations.join(u' ').toStdString()
                   << " against the golden " << theirDeclarations.join(u' ').toStdString();
        }
        copy.CheckReads();
    } catch (const EKvnError& error) {
        return ::testing::AssertionFailure() << error.Message().toStdString();
    }
    copy.CheckUse(rootType);
    if (!copy.faults.isEmpty()) {
        return ::testing::AssertionFailure() << copy.faults.join(u'\n').toStdString();
    }
    if (const QByteArray rewritten = document.ToUtf8(); rewritten != written) {
        return ::testing::AssertionFailure() << "the reads changed the message:\n"
                                             << written.constData() << "\nthen:\n"
                                             << rewritten.constData();
    }
    return ::testing::AssertionSuccess();
}
