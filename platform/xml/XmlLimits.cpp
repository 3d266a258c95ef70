#include "platform/xml/XmlLimits.h"

#include "platform/core/KvnError.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>
#include <string_view>

namespace {

EKvnError LimitError(const QString& reason) {
    return EKvnError(QStringLiteral("Niepoprawny dokument XML: %1").arg(reason));
}

// Reads the markup of a document whose bytes are those of its characters for everything markup
// is made of (UTF-8 and the single-byte code pages): '<', '>', quotes and '=' are never part of
// another character there.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    char Current() const { return m_text[m_at]; }
    bool StartsWith(std::string_view prefix) const { return m_text.substr(m_at).starts_with(prefix); }
    void Skip(std::size_t count) { m_at = std::min(m_text.size(), m_at + count); }

    // Moves past the next '<'; false when there is none.
    bool NextMarkup() {
        const std::size_t found = m_text.find('<', m_at);
        m_at = found == std::string_view::npos ? m_text.size() : found + 1;
        return found != std::string_view::npos;
    }
    // Moves past the terminator; to the end when it is missing.
    void SkipPast(std::string_view terminator) {
        const std::size_t found = m_text.find(terminator, m_at);
        m_at = found == std::string_view::npos ? m_text.size() : found + terminator.size();
    }
    // Moves past a quoted literal whose opening quote is the current character.
    void SkipLiteral() {
        const char quote = Current();
        ++m_at;
        SkipPast(std::string_view(&quote, 1));
    }
    // A markup declaration (<!ELEMENT, <!ENTITY, <!ATTLIST ...) after its "<!": quotes open
    // literals only here, where the grammar puts them.
    void SkipMarkupDeclaration() {
        while (!AtEnd()) {
            const char c = Current();
            if (c == '"' || c == '\'') {
                SkipLiteral();
            } else {
                ++m_at;
                if (c == '>')
                    return;
            }
        }
    }
    // The document type declaration after "<!DOCTYPE": its external identifier's literals, then
    // the internal subset of declarations, comments, instructions and parameter references. A
    // quote inside a comment or an instruction is text, not the start of a literal.
    void SkipDoctype() {
        while (!AtEnd()) {
            const char c = Current();
            if (c == '"' || c == '\'') {
                SkipLiteral();
            } else if (c == '>') {
                ++m_at;
                return;
            } else if (c == '[') {
                ++m_at;
                SkipInternalSubset();
            } else {
                ++m_at;
            }
        }
    }
    // Reads a start tag up to its '>': the number of attributes (an '=' outside quoted values)
    // and whether it closes itself; false when the text ends inside the tag.
    bool ReadStartTag(int& attributes, bool& selfClosing) {
        attributes = 0;
        while (!AtEnd()) {
            const char c = Current();
            if (c == '"' || c == '\'') {
                SkipLiteral();
                continue;
            }
            if (c == '=') {
                ++attributes;
            } else if (c == '>') {
                selfClosing = m_text[m_at - 1] == '/';
                ++m_at;
                return true;
            }
            ++m_at;
        }
        return false;
    }

private:
    void SkipInternalSubset() {
        while (!AtEnd()) {
            if (Current() == ']') {
                ++m_at;
                return;
            }
            if (StartsWith("<!--")) {
                Skip(4);
                SkipPast("-->");
            } else if (StartsWith("<?")) {
                Skip(2);
                SkipPast("?>");
            } else if (StartsWith("<!")) {
                Skip(2);
                SkipMarkupDeclaration();
            } else {
                ++m_at;
            }
        }
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

bool Prefix(const QByteArray& data, std::string_view bytes) {
    return std::string_view(data.constData(), std::size_t(data.size())).starts_with(bytes);
}

// The document in UTF-16 (by its byte-order mark or its first "<?"), as libxml2 detects it;
// nothing for the encodings whose markup is single bytes.
std::optional<QStringConverter::Encoding> Utf16(const QByteArray& data) {
    using namespace std::string_view_literals;
    if (Prefix(data, "\xFF\xFE"sv) || Prefix(data, "<\0?\0"sv))
        return QStringConverter::Utf16LE;
    if (Prefix(data, "\xFE\xFF"sv) || Prefix(data, "\0<\0?"sv))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// libxml2 reads four-byte and EBCDIC documents too; no exchanged document comes in them, and
// their markup is not single bytes.
bool OtherWideEncoding(const QByteArray& data) {
    using namespace std::string_view_literals;
    for (const std::string_view signature : {"\0\0\0<"sv, "<\0\0\0"sv, "\0\0<\0"sv, "\0<\0\0"sv,
                                             "\0\0\xFE\xFF"sv, "\xFF\xFE\0\0"sv, "\x4C\x6F\xA7\x94"sv})
        if (Prefix(data, signature))
            return true;
    return false;
}

// The encoding named by the XML declaration; empty when there is none.
QByteArray DeclaredEncoding(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (!text.starts_with("<?xml"))
        return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t name = declaration.find("encoding");
    if (name == std::string_view::npos)
        return {};
    std::size_t at = declaration.find_first_of("\"'", name);
    if (at == std::string_view::npos)
        return {};
    const std::size_t end = declaration.find(declaration[at], at + 1);
    if (end == std::string_view::npos)
        return {};
    ++at;
    return QByteArray(declaration.data() + at, qsizetype(end - at)).toUpper();
}

// Encodings whose markup characters are the ASCII bytes: UTF-8, ASCII and the single-byte code
// pages of Polish documents. A UTF-16 label on single-byte text is ignored by libxml2 as well.
bool SingleByteMarkup(const QByteArray& encoding) {
    static const char* const names[] = {"UTF-8", "UTF8", "US-ASCII", "ASCII", "UTF-16", "UTF16"};
    for (const char* name : names)
        if (encoding == name)
            return true;
    for (const char* prefix :
         {"ISO-8859-", "ISO8859-", "ISO_8859-", "LATIN", "WINDOWS-125", "CP125", "CP852", "IBM852", "CP437"})
        if (encoding.startsWith(prefix))
            return true;
    return encoding.isEmpty();
}

} // namespace

void XmlLimits::Check(const QByteArray& data) const {
    if (OtherWideEncoding(data))
        throw LimitError(QStringLiteral("nieobsługiwane kodowanie dokumentu"));
    // Counted on the characters, not on the bytes: a UTF-16 character's byte may look like a quote.
    QByteArray decoded;
    std::string_view text(data.constData(), std::size_t(data.size()));
    if (const auto wide = Utf16(data)) {
        QStringDecoder decoder(*wide, QStringConverter::Flag::ConvertInitialBom);
        decoded = QString(decoder.decode(data)).toUtf8();
        text = std::string_view(decoded.constData(), std::size_t(decoded.size()));
    } else if (const QByteArray encoding = DeclaredEncoding(text); !SingleByteMarkup(encoding)) {
        throw LimitError(
            QStringLiteral("nieobsługiwane kodowanie dokumentu %1").arg(QString::fromLatin1(encoding)));
    }
    Scanner scan(text);
    int depth = 0;
    while (scan.NextMarkup() && !scan.AtEnd()) {
        if (scan.StartsWith("!--")) {
            scan.SkipPast("-->");
        } else if (scan.StartsWith("![CDATA[")) {
            scan.SkipPast("]]>");
        } else if (scan.StartsWith("!DOCTYPE")) {
            if (!AllowDoctype)
                throw LimitError(QStringLiteral("deklaracja typu dokumentu (DOCTYPE) jest niedozwolona"));
            scan.Skip(8);
            scan.SkipDoctype();
        } else if (scan.Current() == '!') {
            scan.SkipMarkupDeclaration();
        } else if (scan.Current() == '?') {
            scan.SkipPast("?>");
        } else if (scan.Current() == '/') {
            --depth;
            scan.SkipPast(">");
        } else {
            int attributes = 0;
            bool selfClosing = false;
            if (!scan.ReadStartTag(attributes, selfClosing))
                return;
            if (attributes > MaxAttributes)
                throw LimitError(
                    QStringLiteral("element ma więcej atrybutów niż dopuszczalne %1").arg(MaxAttributes));
            if (!selfClosing && ++depth > MaxDepth)
                throw LimitError(QStringLiteral("zagnieżdżenie elementów przekracza dopuszczalne %1 poziomów")
                                     .arg(MaxDepth));
        }
    }
}
