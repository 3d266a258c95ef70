#pragma once

#include <QByteArray>
#include <QString>

// Base64, MD5, hexadecimal and URL texts, and small text files.

// --- Encodings, digests and files --------------------------------------------------------------

QString EncodeBase64(const QString& text);
QString DecodeBase64(const QString& text);
QString EncodeBase64Bytes(const QByteArray& bytes);
QByteArray MD5Base64(const QByteArray& text);
// Raises EKvnError for a pair that is not hexadecimal.
QString HexToText(const QString& text);
QString URLDecodeText(const QString& text);
// Files are UTF-8 on this system; a file without a byte-order mark that is not valid UTF-8 is
// read as Windows-1250 (files brought over from the old workstations). Errors raise EKvnError.
void SaveTextToFile(const QString& text, const QString& fileName);
// As SaveTextToFile, readable and writable by the file's owner only (mode 0600), whatever the
// process's umask or the mode of the file it replaces.
void SavePrivateTextToFile(const QString& text, const QString& fileName);
QString LoadTextFromFile(const QString& fileName);
QString DecodeTextFileBytes(const QByteArray& bytes);
void SaveAnsiAsUTF8(const QByteArray& text, const QString& fileName);
// a/b.txt -> a/b_kopia.txt; true and the new name in the argument when the file was renamed.
bool RenameToCopy(QString& fileName);
