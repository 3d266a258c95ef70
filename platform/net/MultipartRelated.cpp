#include "platform/net/MultipartRelated.h"

#include "platform/core/KvnError.h"

namespace {

[[noreturn]] void Broken(const QString& reason) {
    throw EKvnError(QStringLiteral("Niepoprawna wiadomość wieloczęściowa: %1").arg(reason));
}

QByteArray WithoutAngleBrackets(QByteArray id) {
    id = id.trimmed();
    if (id.startsWith('<') && id.endsWith('>'))
        id = id.mid(1, id.size() - 2).trimmed();
    return id;
}

// The parameters of a header value after its first item, split at the semicolons that stand
// outside quotes.
QList<QByteArray> SplitParameters(const QByteArray& value) {
    QList<QByteArray> items;
    QByteArray current;
    bool quoted = false;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (quoted && c == '\\' && i + 1 < value.size()) {
            current += c;
            current += value.at(++i);
            continue;
        }
        if (c == '"')
            quoted = !quoted;
        if (c == ';' && !quoted) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    items << current.trimmed();
    return items;
}

QByteArray Unquoted(QByteArray value) {
    value = value.trimmed();
    if (value.size() < 2 || !value.startsWith('"') || !value.endsWith('"'))
        return value;
    QByteArray result;
    for (qsizetype i = 1; i + 1 < value.size(); ++i) {
        if (value.at(i) == '\\' && i + 2 < value.size())
            ++i;
        result += value.at(i);
    }
    return result;
}

// Header lines of a part; a line that begins with a blank continues the one before.
HttpHeaders ReadHeaders(const QByteArray& block) {
    HttpHeaders headers;
    for (QByteArray line : block.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        if ((line.startsWith(' ') || line.startsWith('\t')) && !headers.isEmpty()) {
            headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            Broken(
                QStringLiteral("niepoprawny nagłówek części \"%1\"").arg(QString::fromUtf8(line.left(80))));
        headers << qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return headers;
}

QByteArray DecodeQuotedPrintable(const QByteArray& text) {
    QByteArray result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c != '=') {
            result += c;
            continue;
        }
        // A soft line break joins two lines of one encoded line.
        if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
            continue;
        }
        if (text.mid(i + 1, 1) == "\n") {
            i += 1;
            continue;
        }
        bool ok = false;
        const int byte = text.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok || i + 2 >= text.size())
            Broken(QStringLiteral("niepoprawny zapis quoted-printable"));
        result += char(byte);
        i += 2;
    }
    return result;
}

QByteArray DecodeContent(const QByteArray& content, const QByteArray& transferEncoding) {
    const QByteArray encoding = transferEncoding.trimmed().toLower();
    if (encoding == "base64") {
        const auto decoded = QByteArray::fromBase64Encoding(content.simplified().replace(' ', QByteArray()),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            Broken(QStringLiteral("niepoprawny zapis base64"));
        return *decoded;
    }
    if (encoding == "quoted-printable")
        return DecodeQuotedPrintable(content);
    return content;
}

MimePart ReadPart(const QByteArray& text) {
    MimePart part;
    // A part without headers begins with its empty line.
    qsizetype headersEnd = 0;
    qsizetype contentStart = 0;
    if (text.startsWith("\r\n")) {
        contentStart = 2;
    } else if (text.startsWith('\n')) {
        contentStart = 1;
    } else {
        headersEnd = text.indexOf("\r\n\r\n");
        contentStart = headersEnd + 4;
        const qsizetype bare = text.indexOf("\n\n");
        if (bare >= 0 && (headersEnd < 0 || bare < headersEnd)) {
            headersEnd = bare;
            contentStart = bare + 2;
        }
        if (headersEnd < 0)
            Broken(QStringLiteral("część bez pustego wiersza po nagłówkach"));
    }
    part.Headers = ReadHeaders(text.left(headersEnd));
    part.Content = DecodeContent(text.mid(contentStart), part.Header("Content-Transfer-Encoding"));
    return part;
}

// Where the delimiter line of the boundary begins at or after from: at the start of the body or
// of a line; -1 when there is none.
qsizetype FindDelimiter(const QByteArray& body, const QByteArray& delimiter, qsizetype from) {
    for (qsizetype at = body.indexOf(delimiter, from); at >= 0; at = body.indexOf(delimiter, at + 1)) {
        if (at == 0 || body.at(at - 1) == '\n')
            return at;
    }
    return -1;
}

} // namespace

QByteArray MimePart::Header(const QByteArray& name) const {
    return FindHeader(Headers, name);
}

QByteArray MimePart::ContentId() const {
    return WithoutAngleBrackets(Header("Content-ID"));
}

bool MultipartRelated::IsMultipartRelated(const QByteArray& contentType) {
    return SplitParameters(contentType).value(0).compare("multipart/related", Qt::CaseInsensitive) == 0;
}

QByteArray MultipartRelated::Parameter(const QByteArray& contentType, const QByteArray& name) {
    const QList<QByteArray> items = SplitParameters(contentType);
    for (qsizetype i = 1; i < items.size(); ++i) {
        const qsizetype equals = items.at(i).indexOf('=');
        if (equals > 0 && items.at(i).left(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return Unquoted(items.at(i).mid(equals + 1));
    }
    return {};
}

MultipartRelated MultipartRelated::Parse(const QByteArray& contentType, const QByteArray& body) {
    const QByteArray boundary = Parameter(contentType, "boundary");
    if (boundary.isEmpty())
        Broken(QStringLiteral("brak granicy części w nagłówku Content-Type"));
    const QByteArray delimiter = "--" + boundary;
    MultipartRelated message;
    qsizetype at = FindDelimiter(body, delimiter, 0);
    if (at < 0)
        Broken(QStringLiteral("brak granicy \"%1\" w treści").arg(QString::fromUtf8(boundary)));
    for (;;) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        // The rest of the delimiter line may hold blanks only.
        const qsizetype lineEnd = body.indexOf('\n', start);
        if (lineEnd < 0)
            Broken(QStringLiteral("część urwana po granicy"));
        start = lineEnd + 1;
        const qsizetype next = FindDelimiter(body, delimiter, start);
        if (next < 0)
            Broken(QStringLiteral("brak granicy zamykającej części %1").arg(message.m_parts.size() + 1));
        // The line break before a delimiter belongs to the delimiter.
        qsizetype end = next;
        if (end > start && body.at(end - 1) == '\n')
            --end;
        if (end > start && body.at(end - 1) == '\r')
            --end;
        message.m_parts.push_back(ReadPart(body.mid(start, end - start)));
        at = next;
    }
    if (message.m_parts.empty())
        Broken(QStringLiteral("brak części"));
    const QByteArray start = Parameter(contentType, "start");
    if (!start.isEmpty()) {
        const MimePart* root = message.Part(start);
        if (root == nullptr)
            Broken(QStringLiteral("brak części początkowej %1").arg(QString::fromUtf8(start)));
        message.m_root = size_t(root - message.m_parts.data());
    }
    return message;
}

const MimePart* MultipartRelated::Part(const QByteArray& contentId) const {
    QByteArray id = contentId.trimmed();
    // A cid: URL carries the Content-ID with its special characters percent-encoded.
    if (id.left(4).compare("cid:", Qt::CaseInsensitive) == 0)
        id = QByteArray::fromPercentEncoding(id.mid(4));
    id = WithoutAngleBrackets(id);
    for (const MimePart& part : m_parts) {
        if (part.ContentId() == id)
            return &part;
    }
    return nullptr;
}
