#include "platform/xml/XmlLimits.h"

#include "platform/core/KvnError.h"

#include <cstring>
#include <string_view>

namespace {

class Scanner {
public:
    explicit Scanner(const QByteArray& data) : m_text(data.constData(), std::size_t(data.size())) {}

    bool AtEnd() const { return m_at >= m_text.size(); }
    char Current() const { return m_text[m_at]; }
    bool StartsWith(std::string_view prefix) const { return m_text.substr(m_at).starts_with(prefix); }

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
    // A declaration such as <!DOCTYPE ...>, whose internal subset may hold '>' inside brackets.
    void SkipDeclaration() {
        int brackets = 0;
        char quote = 0;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++m_at;
                return;
            }
        }
    }
    // Reads a start tag up to its '>': the number of attributes (an '=' outside quoted values)
    // and whether it closes itself; false when the text ends inside the tag.
    bool ReadStartTag(int& attributes, bool& selfClosing) {
        attributes = 0;
        char quote = 0;
        for (; m_at < m_text.size(); ++m_at) {
            const char c = m_text[m_at];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
                continue;
            }
            if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '=') {
                ++attributes;
            } else if (c == '>') {
                selfClosing = m_text[m_at - 1] == '/';
                ++m_at;
                return true;
            }
        }
        return false;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

EKvnError LimitError(const QString& reason) {
    return EKvnError(QStringLiteral("Niepoprawny dokument XML: %1").arg(reason));
}

} // namespace

void XmlLimits::Check(const QByteArray& data) const {
    Scanner scan(data);
    int depth = 0;
    while (scan.NextMarkup() && !scan.AtEnd()) {
        if (scan.StartsWith("!--")) {
            scan.SkipPast("-->");
        } else if (scan.StartsWith("![CDATA[")) {
            scan.SkipPast("]]>");
        } else if (scan.Current() == '!') {
            scan.SkipDeclaration();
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
