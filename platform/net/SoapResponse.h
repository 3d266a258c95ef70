#pragma once

#include "platform/net/HttpClient.h"
#include "platform/xml/XmlDocument.h"

// The parts of a SOAP Fault. The children of Fault are read by local name in any namespace, as
// servers differ in qualifying them; a SOAP 1.2 fault gives its Code/Value, Reason/Text, Role
// and Detail in the same members.
struct SoapFault {
    QString Code;
    QString String;
    QString Actor;
    // The detail element as a standalone XML text (namespaces declared), empty when absent.
    QString DetailXml;
};

// The answer of one SOAP call: the HTTP part as received and the parsed envelope.
class SoapResponse {
public:
    long HttpStatus = 0;
    HttpHeaders Headers;
    QByteArray RawBody;
    XmlDocument Document;

    XmlNode Envelope() const { return Document.Root(); }
    // Null when the answer has no such element (or no envelope at all).
    XmlNode Header() const;
    XmlNode Body() const;

    bool IsFault() const { return m_isFault; }
    const SoapFault& Fault() const { return m_fault; }
    void SetFault(const SoapFault& fault);

private:
    bool m_isFault = false;
    SoapFault m_fault;
};
