#include "platform/xml/XmlSupport.h"

#include "platform/core/KvnError.h"

#include <libxml/parser.h>
#include <libxml/xmlmemory.h>
#include <mutex>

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
    for (qsizetype i = 0; i < length; ++i) {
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
