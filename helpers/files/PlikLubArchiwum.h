#pragma once

#include <QByteArray>
#include <QString>

// The text of an outside file that arrives either as it is or as a ZIP archive holding exactly
// one file (the NFZ lists, the prescription-number pools). Empty when the file does not exist.
// An archive with no file or several raises "Brak lub więcej niż 1 plików w archiwum". The
// archive's member is read in memory: nothing is written beside the archive, so a file of that
// name there is never overwritten nor deleted (AUsunRozpakowany is kept for the callers and
// changes nothing). A file or member above AMaxBajtow raises before it is read.
// With AUtf8 the bytes are returned as they are (UTF-8, or what the XML declaration names);
// without it the file is read as Windows-1250 and returned UTF-8 encoded, so no letter is lost
// on the way.
QByteArray OdczytajPlikLubArchiwum(const QString& APlik, bool AUsunRozpakowany, bool AUtf8,
                                   qint64 AMaxBajtow = qint64(256) * 1024 * 1024);
