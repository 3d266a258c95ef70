#pragma once

#include "platform/net/HttpClient.h"

#include <vector>

// One body part of a MIME multipart message: its headers and its content, already decoded from
// a base64 or quoted-printable transfer encoding.
struct MimePart {
    HttpHeaders Headers;
    QByteArray Content;

    // The first header of that name (compared without regard to case); empty when absent.
    QByteArray Header(const QByteArray& name) const;
    // The Content-ID without its angle brackets.
    QByteArray ContentId() const;
};

// A multipart/related message as SOAP services send it: MTOM/XOP (the envelope as
// application/xop+xml, binary data in parts of their own) or SOAP with attachments (the envelope
// as text/xml or application/soap+xml). The parts are found by the boundary of the message's
// Content-Type, the root part by its start parameter (the first part when it has none).
class MultipartRelated {
public:
    // Whether the media type of a Content-Type header is multipart/related.
    static bool IsMultipartRelated(const QByteArray& contentType);
    // A parameter of a Content-Type header (name compared without regard to case), unquoted;
    // empty when absent.
    static QByteArray Parameter(const QByteArray& contentType, const QByteArray& name);

    // Raises EKvnError "Niepoprawna wiadomość wieloczęściowa: ..." for a frame that cannot be
    // read: no boundary, no part, a part cut off before its closing delimiter, no start part.
    static MultipartRelated Parse(const QByteArray& contentType, const QByteArray& body);

    const std::vector<MimePart>& Parts() const { return m_parts; }
    const MimePart& Root() const { return m_parts.at(m_root); }
    // The part of that Content-ID, given with or without angle brackets or as a "cid:" URL;
    // null when the message has none.
    const MimePart* Part(const QByteArray& contentId) const;

private:
    std::vector<MimePart> m_parts;
    size_t m_root = 0;
};
