#pragma once

#include "platform/core/KvnError.h"
#include "platform/xml/XmlBoundNode.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlStructureCheck.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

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
