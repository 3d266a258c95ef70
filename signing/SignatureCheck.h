#pragma once

#include <QDateTime>
#include <QStringList>

class XmlDocument;

// One verification report: the signature of a parsed document, its certificate at the moment
// given, and where each reference points. A reference resolves only where the signature's own
// form puts it (the document element for an enveloped signature, this signature's ds:Object for
// an enveloping one, this signature's SignedProperties for XAdES), and an Id given twice anywhere
// is an error, so a signed element moved or copied elsewhere is not taken for the signed one.
// The issuer and owner shown are those of the certificate whose key verified the value; a name
// or issuer-and-serial in the (unsigned) key information that is not that certificate's is an
// error. The certificate is checked now and at the moments the document says it was signed: the
// signed XAdES signing time and the time of each signature time stamp that holds.
class SignatureCheck {
public:
    SignatureCheck(XmlDocument& document, const QDateTime& moment) : m_document(document), m_moment(moment) {}

    // Adds the report's lines; errors raise EKvnError after the lines made so far.
    void Run(QStringList& lines);

private:
    XmlDocument& m_document;
    QDateTime m_moment;
};
