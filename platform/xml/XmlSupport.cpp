#include "platform/xml/XmlSupport.h"

#include "platform/core/KvnError.h"

#include <array>
#include <libxml/parser.h>
#include <libxml/xmlmemory.h>
#include <libxml/xmlsave.h>
#include <mutex>
#include <utility>

namespace XmlSupport {

void EnsureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

QString FromXml(const xmlChar* text) {
    if (text == nullptr) {
        return {};
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

QString TakeXml(xmlChar* text) {
    const XmlString owner(text);
    return FromXml(owner.get());
}

void XmlFreeDeleter::operator()(xmlChar* text) const {
    xmlFree(text);
}

namespace {

bool IsXmlCharacter(char16_t code) {
    if (code == 0x9 || code == 0xA || code == 0xD) {
        return true;
    }
    return code >= 0x20 && code != 0xFFFE && code != 0xFFFF;
}

} // namespace

void CheckCharacters(const QString& text) {
    const qsizetype length = text.size();
    const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
    qsizetype start = 0;
    // Most text is below the surrogates and above the controls: passed over without more tests.
    while (start < length && units[start] >= 0x20 && units[start] < 0xD800)
        ++start;
    for (qsizetype i = start; i < length; ++i) {
        const QChar c = text.at(i);
        // Characters beyond the basic plane are allowed, but only as whole surrogate pairs.
        if (c.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !IsXmlCharacter(c.unicode())) {
            throw EKvnError(QStringLiteral("Tekst zawiera znak niedozwolony w dokumencie XML (kod %1)")
                                .arg(static_cast<uint>(c.unicode())));
        }
    }
}

namespace {

// The array the write in progress of this thread goes into.
thread_local QByteArray* t_target = nullptr;

int AppendTo(void*, const char* bytes, int length) {
    if (t_target != nullptr)
        t_target->append(bytes, length);
    return length;
}

// libxml2's writers of this thread, one for each kind of output (with or without the declaration,
// indented or not), kept from one document to the next: a writer made for every document takes two
// buffers of four kilobytes, and a batch writing thousands of small documents kept the allocator
// merging and splitting its free lists for them.
struct Writers {
    std::array<xmlSaveCtxt*, 4> contexts{};
    Writers() = default;
    Writers(const Writers&) = delete;
    Writers& operator=(const Writers&) = delete;
    ~Writers() {
        for (xmlSaveCtxt* context : contexts)
            if (context != nullptr)
                xmlSaveClose(context);
    }
};

} // namespace

// The array the last write of this thread went into, kept for the next while its caller has let
// go of it: a batch writing one small document after another then allocates nothing for its text
// (each array grown afresh took allocations above a kilobyte, after each of which glibc merges
// its free lists and every small allocation after it is slower). A large one is not kept.
constexpr qsizetype kKeptText = 256 * 1024;

QByteArray& TextOfThisThread() {
    thread_local QByteArray text;
    if (text.isDetached()) {
        text.resize(0);
    } else {
        // Its caller still holds the last text: this one takes an array of its own.
        text = QByteArray();
    }
    return text;
}

QByteArray Write(xmlNode* node, bool declaration, bool indent) {
    thread_local Writers writers;
    // A write inside another (none is known) takes an array of its own.
    QByteArray inner;
    const bool kept = t_target == nullptr;
    QByteArray& text = kept ? TextOfThisThread() : inner;
    int options = indent ? XML_SAVE_FORMAT : 0;
    if (!declaration) {
        options |= XML_SAVE_NO_DECL;
    }
    xmlSaveCtxt*& save = writers.contexts[(declaration ? 1 : 0) + (indent ? 2 : 0)];
    if (save == nullptr) {
        save = xmlSaveToIO(AppendTo, nullptr, nullptr, "UTF-8", options);
    }
    QByteArray* const outer = std::exchange(t_target, &text);
    const bool document = node->type == XML_DOCUMENT_NODE;
    const long written = save == nullptr ? -1
                         : document      ? xmlSaveDoc(save, reinterpret_cast<xmlDoc*>(node))
                                         : xmlSaveTree(save, node);
    // Flushing puts what the writer still holds into the array.
    const bool flushed = save != nullptr && xmlSaveFlush(save) >= 0;
    if ((written < 0 || !flushed) && save != nullptr) {
        // A writer that failed is not trusted with the next document (what it still held goes
        // into this write's array, which is dropped).
        xmlSaveClose(save);
        save = nullptr;
    }
    t_target = outer;
    if (written < 0 || !flushed) {
        text = QByteArray();
        throw EKvnError(QStringLiteral("Nie można zapisać dokumentu XML"));
    }
    QByteArray result = text;
    if (kept && text.capacity() > kKeptText) {
        text = QByteArray();
    }
    return result;
}

bool IsNCName(const char* utf8Name) {
    const auto* name = reinterpret_cast<const unsigned char*>(utf8Name);
    const auto letter = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (letter(name[0])) {
        // Names in code and bindings are ASCII: judged here, without libxml2's walk through Unicode.
        const unsigned char* c = name + 1;
        while (letter(*c) || (*c >= '0' && *c <= '9') || *c == '-' || *c == '.')
            ++c;
        if (*c == 0)
            return true;
        if (*c < 0x80)
            return false;
    }
    return name[0] != 0 && xmlValidateNCName(name, 0) == 0;
}

void SplitQualifiedName(const QString& name, QString& prefix, QString& localName) {
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        prefix.clear();
        localName = name;
        return;
    }
    prefix = name.left(colon);
    localName = name.mid(colon + 1);
}

} // namespace XmlSupport
