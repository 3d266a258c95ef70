#pragma once

#include <QByteArray>

// XSL transformations in memory over libxslt. The document and the stylesheet are parsed with no
// network and no external entities, and the stylesheet may neither read nor write files or the
// network: a received document never decides what is loaded or written.
class XmlXslt {
public:
    // The serialised result of the stylesheet applied to the document (in the output method and
    // encoding the stylesheet names). Raises EKvnError when either cannot be parsed or the
    // transformation fails.
    static QByteArray Transform(const QByteArray& xml, const QByteArray& xsl);
};
