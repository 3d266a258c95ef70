#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Polish letters in stored texts and in code pages, and element names and identifiers made of
// texts. Texts that the older code held as 8-bit strings are QString here; where the bytes
// themselves matter (code pages) the routine takes a QByteArray in the Windows-1250 code page
// that workstations and outside payloads used (see ToAnsi and FromAnsi).

// --- Polish letters, code pages and names ------------------------------------------------------

// A Latin letter or one of the 18 Polish letters.
bool IsPolishLetter(QChar c);

// The thread's stored-text encoding: "DOS" means the database keeps Polish letters in code page
// 852 (see TranslatePolish); anything else stores them as they are. The login sets it.
QString StoredTextEncoding();
void SetStoredTextEncoding(const QString& encoding);

// Towards storage every Polish letter becomes its code-page-852 carrier character, from storage
// the carriers become letters again; only when the setting is "DOS" or when forced.
QString TranslatePolish(const QString& text, bool toStorage, bool force = false);
// Code pages: 1 Windows-1250, 2 code page 852, 3 ISO 8859-2, 4 Mazovia; 0 leaves the text as it is.
QByteArray ConvertPolishCodePage(const QByteArray& text, int fromIndex, int toIndex);
QString RemovePolishLetters(const QString& text);
QString PolishToLatin(const QString& text);
QString DecodePolishEntities(const QString& text);
QString ToElementName(const QString& text, bool blanksAsHyphens);
QString ToIdentifier(const QString& text);

// The Windows-1250 bytes of a text (characters without a code there become "?") and back.
QByteArray ToAnsi(const QString& text);
QString FromAnsi(const QByteArray& bytes);
