#include "framework/text/KvnFuncXml.h"

#include "platform/xml/XmlNode.h"

#include <vector>

// --- XML texts ---------------------------------------------------------------------------------

QString XMLTagText(const QString& xml, const QString& name) {
    const QString startTag = u'<' + name + u'>';
    const QString endTag = QStringLiteral("</") + name + u'>';
    qsizetype contentStart = -1;
    const qsizetype at = xml.indexOf(startTag);
    if (at >= 0) {
        contentStart = at + startTag.size();
    } else {
        const qsizetype open = xml.indexOf(u'<' + name + u' ');
        if (open < 0)
            return {};
        const qsizetype close = xml.indexOf(u'>', open);
        if (close < 0 || xml.at(close - 1) == u'/')
            return {};
        contentStart = close + 1;
    }
    const qsizetype end = xml.indexOf(endTag, contentStart);
    return end < 0 ? QString() : xml.mid(contentStart, end - contentStart);
}

QString XMLTagTextNS(const QString& xml, const QString& prefix, const QString& name) {
    const QString qualified = XMLTagText(xml, prefix + u':' + name);
    return qualified.isEmpty() ? XMLTagText(xml, name) : qualified;
}

QString XMLAttrText(const QString& text, const QString& marker, const QString& attribute) {
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return {};
    const QString opening = attribute + QStringLiteral("=\"");
    const qsizetype attr = text.indexOf(opening, at + marker.size());
    if (attr < 0)
        return {};
    const qsizetype valueStart = attr + opening.size();
    const qsizetype quote = text.indexOf(u'"', valueStart);
    return quote < 0 ? QString() : text.mid(valueStart, quote - valueStart);
}

QString XMLAttrTextNS(const QString& text, const QString& prefix, const QString& marker,
                      const QString& attribute) {
    const QString qualified = XMLAttrText(text, prefix + u':' + marker, attribute);
    return qualified.isEmpty() ? XMLAttrText(text, marker, attribute) : qualified;
}

QString XMLBreakLines(const QString& text) {
    return QString(text).replace(QStringLiteral("><"), QStringLiteral(">\r\n<"));
}

QString RemoveXMLElement(const QString& text, const QString& name) {
    const qsizetype start = text.indexOf(u'<' + name + u'>');
    if (start < 0)
        return text;
    const QString endTag = QStringLiteral("</") + name + u'>';
    const qsizetype end = text.indexOf(endTag, start);
    if (end < 0)
        return text.left(start);
    return text.left(start) + text.mid(end + endTag.size());
}

QString StripCDATA(const QString& text) {
    return QString(text).remove(QStringLiteral("<![CDATA[")).remove(QStringLiteral("]]>"));
}

QString StripSupTags(const QString& text) {
    return QString(text).remove(QStringLiteral("<sup>")).remove(QStringLiteral("</sup>"));
}

QString XMLEscape(const QString& text) {
    return QString(text)
        .replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

QString XMLUnescape(const QString& text) {
    return QString(text)
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .remove(QStringLiteral("&#xD;"))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(u'&', u'-');
}

void CopyXMLNode(const XmlNode& source, XmlNode target) {
    for (const XmlAttribute& attribute : source.Attributes()) {
        const QString& name = attribute.QualifiedName;
        if (name == QLatin1String("xmlns") || name == QLatin1String("xmlns:nfz"))
            continue;
        // A prefixed name set as a plain attribute would lose its namespace in this DOM, so every
        // namespaced attribute goes through the namespace-aware setter, "nfz:" ones included.
        if (name.startsWith(QLatin1String("nfz:")) || !attribute.NamespaceUri.isEmpty())
            target.SetAttribute(name, attribute.Value, attribute.NamespaceUri);
        else
            target.SetAttribute(name, attribute.Value);
    }
    const std::vector<XmlNode> children = source.ChildElements();
    for (const XmlNode& child : children) {
        const QString uri = child.NamespaceUri();
        CopyXMLNode(child, uri.isEmpty() ? target.AddElement(child.QualifiedName())
                                         : target.AddElement(child.QualifiedName(), uri));
    }
    if (!children.empty())
        return;
    const QString text = source.Text();
    if (!text.trimmed().isEmpty())
        target.AddText(text);
}
