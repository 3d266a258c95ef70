#include "platform/office/KvnCodePage.h"

#include "platform/core/KvnError.h"

#include <QHash>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>

namespace {

// One converter per direction and code page for the thread: opening one costs far more than a
// short field's conversion.
class Converter {
public:
    Converter(const QByteArray& to, const QByteArray& from) {
        m_cd = iconv_open(to.constData(), from.constData());
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw EKvnError(QStringLiteral("Nieznana strona kodowa: %1")
                                .arg(QString::fromLatin1(to == "UTF-16LE" ? from : to)));
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t Handle() const {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

Converter& ConverterFor(const QByteArray& to, const QByteArray& from) {
    thread_local QHash<QByteArray, std::shared_ptr<Converter>> converters;
    // A table is read in one code page: the last converter serves the next field at once.
    thread_local QByteArray lastTo, lastFrom;
    thread_local Converter* last = nullptr;
    if (last && lastTo == to && lastFrom == from)
        return *last;
    const QByteArray key = to + '<' + from;
    auto it = converters.find(key);
    if (it == converters.end())
        it = converters.insert(key, std::make_shared<Converter>(to, from));
    last = it->get();
    lastTo = to;
    lastFrom = from;
    return *last;
}

// The characters of a one-byte code page's upper half, read once through iconv, so that a text is
// decoded by looking its bytes up (glibc's converters cost several times a table's look-up). No
// table for a page whose bytes can begin a longer sequence (UTF-8 and the like).
struct Table {
    bool oneByte = true;
    char16_t chars[128] = {};
    KvnCodePage::Utf8Table utf8 = {};
};

const Table& TableFor(const QByteArray& codePage) {
    thread_local QHash<QByteArray, std::shared_ptr<Table>> tables;
    thread_local QByteArray lastPage;
    thread_local const Table* last = nullptr;
    if (last && lastPage == codePage)
        return *last;
    auto it = tables.find(codePage);
    if (it == tables.end()) {
        auto table = std::make_shared<Table>();
        Converter& converter = ConverterFor("UTF-16LE", codePage);
        for (int b = 0x80; b < 0x100 && table->oneByte; ++b) {
            iconv_t cd = converter.Handle();
            char in[1] = {char(b)};
            char* src = in;
            size_t inLeft = 1;
            char16_t out[4] = {};
            char* dst = reinterpret_cast<char*>(out);
            size_t outLeft = sizeof(out);
            const size_t done = iconv(cd, &src, &inLeft, &dst, &outLeft);
            if (done == size_t(-1) && errno == EINVAL)
                table->oneByte = false; // the byte begins a longer sequence
            else if (done == size_t(-1) || outLeft != sizeof(out) - 2)
                table->chars[b - 0x80] = char16_t(b); // unassigned: its own number
            else
                table->chars[b - 0x80] = out[0];
        }
        for (int b = 0; b < 0x100; ++b) {
            const char16_t c = b < 0x80 ? char16_t(b) : table->chars[b - 0x80];
            char* u = table->utf8.bytes[b];
            if (c < 0x80) {
                u[0] = char(c);
                table->utf8.length[b] = 1;
            } else if (c < 0x800) {
                u[0] = char(0xC0 | (c >> 6));
                u[1] = char(0x80 | (c & 0x3F));
                table->utf8.length[b] = 2;
            } else {
                u[0] = char(0xE0 | (c >> 12));
                u[1] = char(0x80 | ((c >> 6) & 0x3F));
                u[2] = char(0x80 | (c & 0x3F));
                table->utf8.length[b] = 3;
            }
        }
        it = tables.insert(codePage, table);
    }
    last = it->get();
    lastPage = codePage;
    return *last;
}

bool Ascii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

QString KvnCodePage::Decode(QByteArrayView bytes, const QByteArray& codePage) {
    if (Ascii(bytes))
        return QString::fromLatin1(bytes);
    if (const Table& table = TableFor(codePage); table.oneByte) {
        // Every byte through one table: no branch to mispredict on a text of mixed letters.
        char16_t all[256];
        for (int b = 0; b < 0x80; ++b)
            all[b] = char16_t(b);
        std::memcpy(all + 0x80, table.chars, sizeof(table.chars));
        QString out(bytes.size(), Qt::Uninitialized);
        char16_t* dst = reinterpret_cast<char16_t*>(out.data());
        for (const char c : bytes)
            *dst++ = all[static_cast<unsigned char>(c)];
        return out;
    }
    iconv_t cd = ConverterFor("UTF-16LE", codePage).Handle();
    QString out(bytes.size(), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* dst = reinterpret_cast<char*>(out.data());
    size_t outLeft = size_t(out.size()) * 2;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break; // an 8-bit page gives one character a byte: cannot happen
        // Unassigned byte: its own number.
        const char16_t c = static_cast<unsigned char>(*in);
        std::memcpy(dst, &c, 2);
        dst += 2;
        outLeft -= 2;
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(out.size() - qsizetype(outLeft / 2));
    return out;
}

const KvnCodePage::Utf8Table* KvnCodePage::OneByteUtf8(const QByteArray& codePage) {
    const Table& table = TableFor(codePage);
    return table.oneByte ? &table.utf8 : nullptr;
}

QByteArray KvnCodePage::Encode(QStringView text, const QByteArray& codePage) {
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLatin1();
    iconv_t cd = ConverterFor(codePage, "UTF-16LE").Handle();
    QByteArray out(text.size() * 2 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
    size_t inLeft = size_t(text.size()) * 2;
    char* dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft >= 2) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG)
            break;
        char16_t c;
        std::memcpy(&c, in, 2);
        // A surrogate pair is one character without a byte: skip both halves.
        const size_t units = (QChar::isHighSurrogate(c) && inLeft >= 4) ? 4 : 2;
        *dst++ = (c >= 0x80 && c < 0xA0) ? char(c) : '?';
        --outLeft;
        in += units;
        inLeft -= units;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}
