#include "platform/xml/XmlBindingError.h"

namespace {

QString Describe(const QString& element, const QString& item, const QString& text, const QString& reason) {
    QString message = QStringLiteral("Błąd w dokumencie XML: element \"%1\"").arg(element);
    if (!item.isEmpty()) {
        message += QStringLiteral(", pozycja \"%1\"").arg(item);
    }
    if (!text.isNull()) {
        message += QStringLiteral(", wartość \"%1\"").arg(text);
    }
    return message + QStringLiteral(": ") + reason;
}

} // namespace

EXmlBindingError::EXmlBindingError(const QString& element, const QString& item, const QString& text,
                                   const QString& reason, const QString& platform)
    : EKvnError(Describe(element, item, text, reason)), m_element(element), m_item(item), m_text(text),
      m_reason(reason), m_platform(platform) {}
