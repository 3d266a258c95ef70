#pragma once

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

class KvnDataSet;
class KvnField;
class XmlNode;

// The framework's plain routines: tokens, replacing, joining with a limit, character tests,
// Polish letters and code pages, SQL list texts, light XML text handling, Base64 and MD5, small
// file routines, spreadsheet column letters, accounting periods, tolerant date parsers, SQL and
// ISO 8601 date texts, durations and the rounding of amounts.
//
// Positions in the comments are 1-based, as users and file layouts count them. A date result
// that is a null QDate (or an invalid QDateTime) means "no date", the stored day number 0.
// Texts that the older code held as 8-bit strings are QString here; where the bytes themselves
// matter (code pages, digests) the routine takes a QByteArray in the Windows-1250 code page
// that workstations and outside payloads used (see ToAnsi and FromAnsi).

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
bool IsPolishLetter(QChar c);
bool IsDigitChar(QChar c);
bool IsDigitText(const QString& text, bool blankAllowed);
bool IsNumberText(const QString& text);
bool IsPhoneNumber(const QString& text);
bool IsEmail(const QString& text);
// A three-character "+" prefix and exactly nine digits, or an empty text.
QString NormalizePhone(const QString& text);

// --- Polish letters, code pages and names ------------------------------------------------------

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

// --- SQL texts ---------------------------------------------------------------------------------

// "(a, b)" for use after IN. Text elements are quoted with their quotes doubled; with `numbers`
// every element must be a plain number, anything else is refused with an EKvnError.
QString SQLInList(const QString& list, bool numbers, QChar delimiter);
QString SQLLikeList(const QString& list, const QString& fieldName, QChar delimiter);
// "(1, 2, 3)" of an integer field's values from the current record to the end, where the
// dataset is left. A field that is not an integer is refused with an EKvnError, so that only
// digits ever reach the SQL text; null values are left out.
QString SQLInListOfField(KvnDataSet& dataset, const QString& fieldName);

// --- XML texts ---------------------------------------------------------------------------------

QString XMLTagText(const QString& xml, const QString& name);
QString XMLTagTextNS(const QString& xml, const QString& prefix, const QString& name);
QString XMLAttrText(const QString& text, const QString& marker, const QString& attribute);
QString XMLAttrTextNS(const QString& text, const QString& prefix, const QString& marker,
                      const QString& attribute);
QString XMLBreakLines(const QString& text);
QString RemoveXMLElement(const QString& text, const QString& name);
QString StripCDATA(const QString& text);
QString StripSupTags(const QString& text);
QString XMLEscape(const QString& text);
QString XMLUnescape(const QString& text);
// Copies the source's attributes and, recursively, its child elements into the target; an "nfz:"
// attribute keeps its namespace, the declarations "xmlns" and "xmlns:nfz" are not copied. Of the
// other nodes only the text of an element without child elements is kept. Errors of the
// document (a name it cannot take) are raised.
void CopyXMLNode(const XmlNode& source, XmlNode target);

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
QString LoadTextFromFile(const QString& fileName);
QString DecodeTextFileBytes(const QByteArray& bytes);
void SaveAnsiAsUTF8(const QByteArray& text, const QString& fileName);
// a/b.txt -> a/b_kopia.txt; true and the new name in the argument when the file was renamed.
bool RenameToCopy(QString& fileName);

// --- Spreadsheet and variant routines ----------------------------------------------------------

QString SheetColumnName(int column);
// A text field: an apostrophe and its display text; a floating-point or money field: an
// apostrophe and the value as "#0.00##"; anything else: its display text.
QString FieldToSheetText(const KvnField& field);
// A list of the lines for a multi-key locate; an empty list gives the integer 1.
QVariant StringsToVarArray(const QStringList& lines);

// --- Months and periods ------------------------------------------------------------------------

QDate FirstDayOfMonth(const QDate& date);
QDate LastDayOfMonth(const QDate& date);
// Month 0 is the opening balance and 13 the closing one: both fall on 31 December.
QDate PeriodFirstDay(int year, int month);
QDate PeriodLastDay(int year, int month);
QString PeriodMonthName(int month);
void IncYearMonth(int& year, int& month, int count);
void DecYearMonth(int& year, int& month, int count);
int MonthsBetween(int year1, int month1, int year2, int month2);
void YearsAndDaysBetween(int& days, int& years, const QDate& from, const QDate& to);
QDateTime TruncMilliseconds(const QDateTime& value);

// --- Parsing dates -----------------------------------------------------------------------------

// Mode 0: the workstation's short date form, else year-first with day-first fallback;
// 1: year-first only; 2: day-first only; others: no date.
QDate TextToDate(const QString& text, int mode);
QDate TextToDateYMD(const QString& text, bool fallBackToDMY);
QDate TextToDateDMY(const QString& text);

// --- Writing dates and times -------------------------------------------------------------------

// 5-Mar-2020: read by the database in any locale.
QString DateToSQL(const QDate& date);
// 5-Mar-2020 7:5:9:3 (hours, minutes, seconds, milliseconds without leading zeros).
QString DateTimeToSQL(const QDateTime& value);
// The local time as UTC: yyyy-mm-ddThh<sep>nn<sep>ss<sign>00<sep>00.
QString DateTimeToISO(const QString& zoneSign, const QString& separator, const QDateTime& local);
// Local time of an ISO 8601 text (no zone means UTC); the default when it is not a date.
QDateTime ISOToDateTime(const QString& text, const QDateTime& defaultValue);

// --- Times and durations -----------------------------------------------------------------------

// "1 godz 2 min 5 sek"; the hours are not limited to a day.
QString DurationText(qint64 seconds);
QTime HoursToTime(double hours);
QTime HoursToTimeMinutes(double hours);
double TimeToHours(const QTime& time);

// --- Numbers -----------------------------------------------------------------------------------

// Reads a decimal comma and a decimal point alike, in the workstation's locale.
double TextToFloat(const QString& text, double defaultValue);
// At least one and at most four decimals, always with a decimal point.
QString FloatToPointText(double value);
// Half away from zero after adding 0.00000001 to the magnitude: the rounding of every amount.
double RoundValue(double value, int decimals);
double TruncValue(double value, int decimals);
bool ValueBetween(double low, double value, double high);
