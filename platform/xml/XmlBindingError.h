#pragma once

#include "platform/core/KvnError.h"

#include <QString>

// A bound document that cannot be read or written as its binding says: a value that is not of
// its type, a handle whose document was built anew, an item the type does not declare. The
// message names the element, the attribute or child and the text in Polish, with the reason
// beside, so that a user reporting it tells which message part was wrong.
class EXmlBindingError : public EKvnError {
public:
    EXmlBindingError(const QString& element, const QString& item, const QString& text, const QString& reason,
                     const QString& platform = {});

    const QString& Element() const { return m_element; }
    const QString& Item() const { return m_item; }
    const QString& Text() const { return m_text; }
    const QString& Reason() const { return m_reason; }
    // The conversion error the document model of the messages' own tools gives for the same
    // value ("Could not convert variant of type (Null) into type (Integer)"), for whoever compares
    // a message's handling with theirs; empty where it has none. The user sees the Polish text.
    const QString& Platform() const { return m_platform; }

private:
    QString m_element;
    QString m_item;
    QString m_text;
    QString m_reason;
    QString m_platform;
};
