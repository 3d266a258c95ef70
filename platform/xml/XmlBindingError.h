#pragma once

#include "platform/core/KvnError.h"

#include <QString>

// A bound document that cannot be read or written as its binding says: a value that is not of
// its type, a handle whose document was built anew, an item the type does not declare. The
// message names the element, the attribute or child and the text in Polish, with the reason
// beside, so that a user reporting it tells which message part was wrong.
class EXmlBindingError : public EKvnError {
public:
    EXmlBindingError(const QString& element, const QString& item, const QString& text, const QString& reason);

    const QString& Element() const { return m_element; }
    const QString& Item() const { return m_item; }
    const QString& Text() const { return m_text; }
    const QString& Reason() const { return m_reason; }

private:
    QString m_element;
    QString m_item;
    QString m_text;
    QString m_reason;
};
