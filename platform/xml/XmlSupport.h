#pragma once

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QVarLengthArray>
#include <libxml/tree.h>
#include <memory>

// Plumbing shared by the XML classes: library start-up, text conversion between QString and
// libxml2's UTF-8 strings, and owners for libxml2's allocations. Not meant for callers outside
// platform/xml and platform/net.
namespace XmlSupport {

// libxml2 must be initialised once, in one thread, before any parsing; every entry point calls this.
void EnsureInitialised();

QString FromXml(const xmlChar* text);
// Takes over a string allocated by libxml2 and frees it.
QString TakeXml(xmlChar* text);

// Rejects characters XML 1.0 cannot carry at all (not even as character references), so the
// DOM never writes a document that no parser reads back.
void CheckCharacters(const QString& text);

// A UTF-8 copy of a QString kept alive for a libxml2 call. Names and most values are short, so
// the copy lives on the stack: a document built through a binding converts every name and value.
class Utf8 {
public:
    explicit Utf8(QStringView text) {
        QStringEncoder encoder(QStringEncoder::Utf8);
        m_bytes.resize(encoder.requiredSpace(text.size()) + 1);
        *encoder.appendToBuffer(m_bytes.data(), text) = 0;
    }
    const xmlChar* get() const { return reinterpret_cast<const xmlChar*>(m_bytes.constData()); }
    const char* data() const { return m_bytes.constData(); }
    operator const xmlChar*() const { return get(); }

private:
    QVarLengthArray<char, 256> m_bytes;
};

struct XmlFreeDeleter {
    void operator()(xmlChar* text) const;
};
using XmlString = std::unique_ptr<xmlChar, XmlFreeDeleter>;

// The document (a document node) or the element alone written as UTF-8, straight into the array.
QByteArray Write(xmlNode* node, bool declaration, bool indent);

// Whether a UTF-8 name is an XML name without a colon (an element's or attribute's local name).
bool IsNCName(const char* utf8Name);

// "prefix:local" into its parts; an unprefixed name gives an empty prefix.
void SplitQualifiedName(const QString& name, QString& prefix, QString& localName);

} // namespace XmlSupport
