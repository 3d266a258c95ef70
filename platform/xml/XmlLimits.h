#pragma once

#include <QByteArray>

// Bounds an outside document must keep before libxml2 builds its tree: libxml2 checks the
// attributes of one element against each other in quadratic time, and every level of nesting
// costs stack and memory. The scan is of the raw bytes, linear, and runs before the parser.
struct XmlLimits {
    // Attributes (namespace declarations included) of one element.
    int MaxAttributes = 1000;
    // Elements open inside one another.
    int MaxDepth = 256;

    // Raises EKvnError "Niepoprawny dokument XML: ..." naming the limit that is passed. Text that
    // is not well-formed is left for the parser to report.
    void Check(const QByteArray& data) const;
};
