#pragma once

#include <QByteArray>
#include <QMetaType>

// Text already in UTF-8, bound to a parameter as it stands: a document of many megabytes taken
// from a dataset's stored bytes reaches its text column without being decoded and encoded again.
struct FbUtf8Text {
    QByteArray bytes;
};
Q_DECLARE_METATYPE(FbUtf8Text)
