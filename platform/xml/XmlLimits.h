#pragma once

#include <QByteArray>

// Bounds an outside document must keep before libxml2 builds its tree: libxml2 checks the
// attributes of one element against each other in quadratic time, and every level of nesting
// costs stack and memory. The scan is linear, runs before the parser and reads the characters
// with the XML grammar (comments, instructions, literals, the internal subset), so that no byte
// of a character or quote outside a tag turns the count off: a UTF-16 document is decoded first,
// and an encoding whose markup is not single bytes (UTF-7, UCS-4, EBCDIC, the Asian multi-byte
// ones) is refused.
struct XmlLimits {
    // Attributes (namespace declarations included) of one element.
    int MaxAttributes = 1000;
    // Elements open inside one another.
    int MaxDepth = 256;
    // No exchanged document needs a document type declaration, and its internal subset is where
    // entities are declared: refused unless the caller allows one.
    bool AllowDoctype = false;

    // Raises EKvnError "Niepoprawny dokument XML: ..." naming the limit that is passed. Text that
    // is not well-formed is left for the parser to report.
    void Check(const QByteArray& data) const;
};
