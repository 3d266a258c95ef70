#pragma once

#include <QString>

class XmlNode;

// Light handling of XML as text, for payloads too small or too loose for a parser, and the copy
// of a node between documents.

// --- XML texts ---------------------------------------------------------------------------------

QString XMLTagText(const QString& xml, const QString& name);
QString XMLTagTextNS(const QString& xml, const QString& prefix, const QString& name);
QString XMLAttrText(const QString& text, const QString& marker, const QString& attribute);
QString XMLAttrTextNS(const QString& text, const QString& prefix, const QString& marker,
                      const QString& attribute);
QString XMLBreakLines(const QString& text);
QString RemoveXMLElement(const QString& text, const QString& name);
QString StripCDATA(const QString& text);
QString StripSupTags(const QString& text);
QString XMLEscape(const QString& text);
QString XMLUnescape(const QString& text);
// Copies the source's attributes and, recursively, its child elements into the target; an "nfz:"
// attribute keeps its namespace, the declarations "xmlns" and "xmlns:nfz" are not copied. Of the
// other nodes only the text of an element without child elements is kept. Errors of the
// document (a name it cannot take) are raised.
void CopyXMLNode(const XmlNode& source, XmlNode target);
