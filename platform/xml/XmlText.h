#pragma once

#include <QByteArray>
#include <QStringView>

// Element text written straight into UTF-8 bytes, escaped exactly as the DOM writes it (so that
// a writer building its text without a document gives the same bytes). Characters XML cannot
// carry raise, as they do in the DOM.
namespace XmlText {

// Gathers what is written in a buffer of its own and adds it to the array in large runs (a few
// bytes at a time through the array cost more than the escaping); the rest goes in when it ends.
class Writer {
public:
    explicit Writer(QByteArray& out) : m_out(out) {}
    ~Writer() { Flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Put(char c) {
        if (m_size == kSize)
            Flush();
        m_buffer[m_size++] = c;
    }
    void Put(const char* bytes, qsizetype length);
    template <qsizetype N> void Put(const char (&text)[N]) { Put(text, N - 1); }

    // An attribute's value: "&", "<", ">", the double quote, tab, line feed and carriage return
    // become references.
    void AttributeValue(QStringView value);
    // An element's text: "&", "<", ">" and the carriage return become references.
    void ElementText(QStringView text);
    // A qualified name ("prefix:local" or "local") as written; raises when a part is no XML name.
    void Name(QStringView name);
    // The same for a name held in a QString: a name written before is neither checked nor
    // converted again (the names of a large report are a few dozen, written millions of times).
    void Name(const QString& name);

    void Flush() {
        m_out.append(m_buffer, m_size);
        m_size = 0;
    }

private:
    template <bool Attribute> void Escaped(QStringView text);
    void Utf8(char32_t c);

    static constexpr qsizetype kSize = 16384;
    QByteArray& m_out;
    qsizetype m_size = 0;
    char m_buffer[kSize];
};

inline void AppendAttributeValue(QByteArray& out, QStringView value) {
    Writer(out).AttributeValue(value);
}
inline void AppendElementText(QByteArray& out, QStringView text) {
    Writer(out).ElementText(text);
}
inline void AppendName(QByteArray& out, QStringView name) {
    Writer(out).Name(name);
}

} // namespace XmlText
