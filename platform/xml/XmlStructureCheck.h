#pragma once

#include "platform/xml/XmlBoundType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class XmlDocument;
class XmlNode;

// The structure check of a message written through a binding, over the binding's description
// tables: the message is serialised and parsed again (so that what is checked is what the wire
// carries) and every fault is one Polish line naming the element's path:
// - an element or attribute the element's type does not declare (nor leaves unbound),
// - a typed value that is not of its type (by the unit's number rule),
// - a single child (or value child) that comes twice,
// - a child that lies outside the namespace its type gives it,
// - children out of the order of a type whose order is fixed.
// An empty list means the message has the binding's shape; nothing is said of its content.
QStringList XmlStructureFaults(const XmlDocument& document, const QString& rootTag,
                               const XmlBoundType& rootType);
QStringList XmlStructureFaults(const QByteArray& text, const QString& rootTag, const XmlBoundType& rootType);

// What the check holds a message to besides its names, values and counts.
struct XmlStructureRules {
    // The children of a type whose order is fixed come in that order.
    bool order = true;
    // Every child bears the name a binding gives the child it makes: a single child its tag's
    // prefix, or its parent's where the tag has none ("nfz:lek" below "nfz:dializa"); an item
    // its tag as written, whatever its host's prefix.
    bool creationNames = false;
};
QStringList XmlStructureFaults(const QByteArray& text, const QString& rootTag, const XmlBoundType& rootType,
                               const XmlStructureRules& rules);

// The namespace declarations on the element as written, in their order: "xmlns=uri" for the
// default namespace, "xmlns:prefix=uri" for a prefix.
QStringList XmlDeclaredNamespaces(const XmlNode& element);

// Whether the text is a value of the kind under the rule, as the binding's readers take it.
bool XmlValueIsOfKind(const QString& text, XmlValueKind kind, XmlNumberRule rule);
