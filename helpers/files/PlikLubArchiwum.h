#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a file as sent by an outside office: a ZIP archive holding exactly one file is
// read through that file, in memory, nothing being extracted beside the archive. A file (or the
// archive's member) above the limit is refused before it is read whole.
inline constexpr qint64 kOdczytPlikuLimit = 64LL * 1024 * 1024;
QByteArray OdczytajPlikLubArchiwum(const QString& APlik, qint64 ALimit = kOdczytPlikuLimit);
