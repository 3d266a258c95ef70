#include "platform/xml/XmlText.h"

#include "platform/core/KvnError.h"
#include "platform/xml/XmlSupport.h"

#include <cstring>

namespace {

bool IsXmlCharacter(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

[[noreturn]] void Niedozwolony(char16_t c) {
    throw EKvnError(QStringLiteral("Tekst zawiera znak niedozwolony w dokumencie XML (kod %1)")
                        .arg(static_cast<uint>(c)));
}

} // namespace

namespace XmlText {

void Writer::Put(const char* bytes, qsizetype length) {
    if (m_size + length > kSize)
        Flush();
    if (length > kSize) {
        m_out.append(bytes, length);
        return;
    }
    std::memcpy(m_buffer + m_size, bytes, size_t(length));
    m_size += length;
}

void Writer::Utf8(char32_t c) {
    if (c < 0x800) {
        Put(char(0xC0 | (c >> 6)));
        Put(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        Put(char(0xE0 | (c >> 12)));
        Put(char(0x80 | ((c >> 6) & 0x3F)));
        Put(char(0x80 | (c & 0x3F)));
    } else {
        Put(char(0xF0 | (c >> 18)));
        Put(char(0x80 | ((c >> 12) & 0x3F)));
        Put(char(0x80 | ((c >> 6) & 0x3F)));
        Put(char(0x80 | (c & 0x3F)));
    }
}

template <bool Attribute> void Writer::Escaped(QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype length = text.size();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t u = units[i];
        if (u >= 0x80) {
            char32_t c = u;
            if (QChar::isHighSurrogate(u) && i + 1 < length && QChar::isLowSurrogate(units[i + 1]))
                c = QChar::surrogateToUcs4(u, units[++i]);
            else if (QChar::isSurrogate(u) || !IsXmlCharacter(c))
                Niedozwolony(u);
            Utf8(c);
            continue;
        }
        switch (u) {
        case u'&':
            Put("&amp;");
            break;
        case u'<':
            Put("&lt;");
            break;
        case u'>':
            Put("&gt;");
            break;
        case u'\r':
            Put("&#13;");
            break;
        case u'"':
            Attribute ? Put("&quot;") : Put('"');
            break;
        case u'\n':
            Attribute ? Put("&#10;") : Put('\n');
            break;
        case u'\t':
            Attribute ? Put("&#9;") : Put('\t');
            break;
        default:
            if (u < 0x20)
                Niedozwolony(u);
            Put(char(u));
        }
    }
}

void Writer::AttributeValue(QStringView value) {
    Escaped<true>(value);
}

void Writer::ElementText(QStringView text) {
    Escaped<false>(text);
}

void Writer::Name(QStringView name) {
    // Names are ASCII nearly always: checked here; any other goes through the library's test.
    bool ascii = true;
    bool ok = !name.isEmpty();
    bool start = true;
    int colons = 0;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        if (c == u':') {
            ok = ok && !start && ++colons == 1;
            start = true;
            continue;
        }
        ok = ok && (letter || (!start && ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.')));
        start = false;
    }
    ok = ok && !start;
    if (!ascii) {
        const QString text = name.toString();
        QString prefix;
        QString local;
        XmlSupport::SplitQualifiedName(text, prefix, local);
        ok = XmlSupport::IsNCName(XmlSupport::Utf8(local).data()) &&
             (prefix.isEmpty() || XmlSupport::IsNCName(XmlSupport::Utf8(prefix).data()));
    }
    if (!ok)
        throw EKvnError(QStringLiteral("Niepoprawna nazwa w dokumencie XML: \"%1\"").arg(name.toString()));
    if (ascii) {
        for (const QChar ch : name)
            Put(char(ch.unicode()));
    } else {
        Escaped<false>(name);
    }
}

void Writer::Name(const QString& name) {
    struct Entry {
        QString name;
        QByteArray bytes;
    };
    // By the address of the name's characters: a name kept here holds them, so they cannot be
    // freed and reused for another name while the entry lasts; the length and text confirm it.
    thread_local Entry cache[256];
    Entry& entry = cache[(quintptr(name.constData()) >> 4) & 255];
    if (entry.name.constData() != name.constData() || entry.name.size() != name.size() ||
        entry.name != name) {
        QByteArray bytes;
        {
            Writer checked(bytes);
            checked.Name(QStringView(name));
        }
        entry.name = name;
        entry.bytes = bytes;
    }
    Put(entry.bytes.constData(), entry.bytes.size());
}

} // namespace XmlText
