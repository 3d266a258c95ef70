#pragma once

#include <QString>
#include <QStringList>

// Dialog, text and identifier routines next to the client dataset: the message box and the
// yes/no question every window uses, the Polish-letter normaliser for server logins, the
// numbers with a check digit that partners and patients see, and server passwords.
// The scrambler's key and alphabet, the offset and the check-digit weights come from the
// installation settings (KvnInstallation).

// The message box of the workstation.
void ShowMsg(const QString& text);
// Lines joined with LF CR between them; empty lines add nothing.
void ShowMsgList(const QStringList& lines);
void ShowMsgLines(const QStringList& lines);
// "Pytanie" with "&Tak" and "&Nie", "Nie" being the default; true for "Tak".
bool Question(const QString& text);
bool QuestionLines(const QStringList& lines);

// Polish letters to their Latin base letters; with `drop` everything but ASCII letters and digits
// is left out. Letter case is kept.
QString NormalizeLoginText(const QString& text, bool drop);
// "0" for 0 or less; else the weighted sum of the first (at most 20) digits, modulo 10.
QString NumberCheckDigit(qint64 number);
// The number plus the installation's offset, followed by its check digit.
QString EncodeNumber(qint64 number);
// The number back, or 0 for anything that is not a valid identifier.
qint64 DecodeNumber(const QString& text);
// A keyed substitution over the installation's 62-symbol alphabet; as long as the shorter of
// the normalised text and the key.
QString ScrambleText(const QString& text, const QString& keyDigits);
// The installation's key rotated left by n places (unchanged for n of 0 or less).
QString RotatedKey(int n);
// The password the database server gets for a program user: SYSDBA keeps its own.
QString DataBasePassword(const QString& userName, const QString& password);

// --- Dataset helpers -----------------------------------------------------------------------------

class KvnDataSet;
class KvnField;
class QJsonObject;

// The record key of the calculation cache: the texts of the ';'-separated fields joined by ';'
// (an empty text adds no separator); empty as soon as a field is missing or null.
QString JoinFieldValues(const QString& fields, const KvnDataSet& dataset);
// Trims a text field that has blanks at either end; a null field gets the empty text.
void TrimStringField(KvnField& field);
// Lines that read as a date (and are no number) become the date's SQL literal text.
QString DatesToSQLText(const QStringList& lines);
// The current record as a JSON object (names in lower case). The lists are comma-separated
// names ("klucz,wyniki"); an empty list filters nothing. Integers travel as strings, dates as
// UTC ISO 8601 texts.
QJsonObject DataSetToJSON(const KvnDataSet& dataset, const QString& include, const QString& exclude);
// Puts the object's values into the current record (in edit, which the caller posts).
void JSONToRecord(KvnDataSet& dataset, const QJsonObject& json, const QString& exclude);
