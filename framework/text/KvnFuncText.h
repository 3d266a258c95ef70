#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Plain text routines: lines, tokens and name=value pairs, replacing, joining with a limit and
// character tests. Positions in the comments are 1-based, as users and file layouts count them.

// Line break of the multi-line texts kept in settings, memo columns and dictionaries.
inline const QString kvnCrLf = QStringLiteral("\r\n");

// A text split into lines at CR LF, LF or CR; a final line break adds no empty line.
QStringList TextToLines(const QString& text);
// Every line followed by kvnCrLf.
QString LinesToText(const QStringList& lines);

// --- Tokens, pairs and searching ---------------------------------------------------------------

// The part before the first delimiter, removed from the source together with the delimiter;
// without a delimiter the whole source, which is emptied. List loops stop at the first empty token.
QString CutToken(QString& source, QChar delimiter);
QString FirstToken(const QString& text, QChar delimiter);
QString PairName(const QString& line);
QString PairValue(const QString& line);
// "name - value" for combo boxes; only the name when either part is empty.
QString PairToText(const QString& line, QChar separator);
QString TextAfter(const QString& text, const QString& marker);
bool ContainsAllWords(const QString& words, const QString& text);
// Whether the list and the value (itself possibly a delimited list) share an element.
bool IsInDelimitedList(const QString& list, const QString& value, QChar delimiter);

// --- Replacing and removing --------------------------------------------------------------------

QString RemoveText(const QString& text, const QString& part);
// The replacement must not contain the searched character (the search restarts after each one).
QString ReplaceChar(const QString& text, const QString& search, const QString& replacement);
QString ReplaceFirst(const QString& text, const QString& search, const QString& replacement);
// Repeated while the search text occurs; the replacement must not contain it.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement);
QByteArray ReplaceFirstAnsi(const QByteArray& text, const QByteArray& search, const QByteArray& replacement);
QByteArray ReplaceAllAnsi(const QByteArray& text, const QByteArray& search, const QByteArray& replacement);
QString RepeatText(const QString& text, int count);
QString StripAccelerator(const QString& caption);

// --- Building texts ----------------------------------------------------------------------------

// Appends `added` behind `text` with `separator` between (only when both are non-blank). With
// maxLength > 0 an addition that would make the trimmed parts longer than maxLength is dropped
// and " ..." marks the cut once; later short additions still go behind the mark.
void AddText(QString& text, const QString& separator, const QString& added, int maxLength = 0);
QString JoinStrings(const QStringList& lines, const QString& separator);
QString JoinLines(const QString& text, const QString& separator);
QString JoinSemicolon(const QStringList& texts);
QString ValuesOfNames(const QString& names, const QStringList& lines, QChar delimiter);
QString PadLeft(const QString& text, int width, QChar fill);
QString PadRight(const QString& text, int width, QChar fill);
QString CapitalizeFirst(const QString& text);

// --- Character and text tests ------------------------------------------------------------------

bool IsLatinLetter(QChar c);
bool IsDigitChar(QChar c);
bool IsDigitText(const QString& text, bool blankAllowed);
bool IsNumberText(const QString& text);
bool IsPhoneNumber(const QString& text);
bool IsEmail(const QString& text);
// A three-character "+" prefix and exactly nine digits, or an empty text.
QString NormalizePhone(const QString& text);
