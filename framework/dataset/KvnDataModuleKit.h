#pragma once

#include "platform/core/KvnCurrency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class KvnDataSet;
class KvnField;
class KvnRecordFields;
enum class KvnDataSetState;
class QObject;
class TKvnClientDataSet;
class TKvnDataSetProvider;
class TKvnFields;
class TKvnOpenDataObject;
class TKvnParamList;
class TKvnSqlQuery;
class QVariant;

// What the register data modules share in handling their datasets.

// Runs the work in the caller's open transaction, or in one of its own.
void WTransakcji(QObject* sender, const std::function<void()>& work);

// The dataset holds a row being edited or inserted.
bool Edytowany(const KvnDataSet& d);

// The dataset is open and stands on a row.
bool MaWiersz(const KvnDataSet& d);
bool MaWiersz(const KvnDataSet* d);

// Puts the current row into edit unless it is being edited or inserted already.
void DoEdycji(KvnDataSet& d);

// Sets a field of the current row, which must have it; no value or an empty text clears it.
void UstawLubWyczysc(KvnDataSet& d, const char* name, const QVariant& value);

// A field of the dataset's current row, which must have it: its text without the padding the
// database keeps, its number, its moment (none when the field is empty).
QString Tekst(const KvnDataSet& d, const char* name);
int Liczba(const KvnDataSet& d, const char* name);
QDateTime Data(const KvnDataSet& d, const char* name);
QString Tekst(const KvnField& field);
QString Tekst(const KvnDataSet& d, const QString& name);
int Liczba(const KvnDataSet& d, const QString& name);
QDateTime Data(const KvnDataSet& d, const QString& name);

// The field itself, which the row must have.
const KvnField& PoleZbioru(const KvnDataSet& d, const char* name);
const KvnField& PoleZbioru(const KvnDataSet& d, const QString& name);
KvnField& PoleZbioru(KvnDataSet& d, const char* name);
KvnField& PoleZbioru(KvnDataSet& d, const QString& name);

// The field's text as the database keeps it, padding and all.
QString TekstSurowy(const KvnDataSet& d, const char* name);
QString TekstSurowy(const KvnDataSet& d, const QString& name);
// The field's number with its fraction, and its amount of money; 0 when the field is empty.
double LiczbaRzeczywista(const KvnDataSet& d, const char* name);
double LiczbaRzeczywista(const KvnDataSet& d, const QString& name);
KvnCurrency KwotaPola(const KvnDataSet& d, const char* name);
KvnCurrency KwotaPola(const KvnDataSet& d, const QString& name);
// The field's yes or no; an empty field is no.
bool Logiczne(const KvnDataSet& d, const char* name);
bool Logiczne(const KvnDataSet& d, const QString& name);
// The field's moment in the format; empty when the field is.
QString Data(const KvnField& field, const char* format);

// The same of a row that may lack the field: empty, 0 or false then.
QString TekstJesliJest(const KvnDataSet& d, const QString& name);
int LiczbaJesliJest(const KvnDataSet& d, const QString& name);
bool LogiczneJesliJest(const KvnDataSet& d, const QString& name);
QString TekstJesliJest(const KvnDataSet& d, const char* name);
int LiczbaJesliJest(const KvnDataSet& d, const char* name);
bool LogiczneJesliJest(const KvnDataSet& d, const char* name);
// The text with its padding, and the number with its fraction, of a row that may lack the field.
QString TekstSurowyJesliJest(const KvnDataSet& d, const char* name);
QString TekstSurowyJesliJest(const KvnDataSet& d, const QString& name);
double LiczbaRzeczywistaJesliJest(const KvnDataSet& d, const char* name);
double LiczbaRzeczywistaJesliJest(const KvnDataSet& d, const QString& name);

// The same of a dataset that may be missing, closed or empty: empty or 0 when there is no row
// or no such field.
QString Tekst(const KvnDataSet* d, const QString& name);
int Liczba(const KvnDataSet* d, const QString& name);
QString Tekst(const KvnDataSet* d, const char* name);
int Liczba(const KvnDataSet* d, const char* name);

// Cancels the row being edited or inserted; a cancelled insert also closes the dataset, whose
// module then has no current row. Gives the state the dataset was in.
KvnDataSetState AnulujWiersz(TKvnClientDataSet& d);

// Deletes the current row and applies the deletion in the sender's transaction. A deletion the
// database refused raises, whether or not a handler reported it, and the unit's rollback puts the
// row back with nothing of the deletion left in the dataset's log.
void UsunBiezacyWiersz(QObject* sender, TKvnClientDataSet& d);

// The same, then closes the dataset: the module has no current row afterwards.
void UsunWiersz(QObject* sender, TKvnClientDataSet& d);

// A client dataset of the register with its own provider over the session's database, owned by
// the module; texts translated as the registers store them.
TKvnClientDataSet* NowyZbiorRejestru(QObject* owner, const QString& name, TKvnDataSetProvider*& provider);

// A field's text without the padding the database keeps, or its number; empty or 0 when the
// record has no such field.
QString Tekst(const TKvnFields& f, const char* name);
int Liczba(const TKvnFields& f, const char* name);
// Sets a field of the record, which must have it ("Brak pola " otherwise); a text longer than
// the dataset's column keeps what fits.
void UstawPoleZestawu(TKvnFields& f, const char* name, const QVariant& value);

// A setting's text of the section without surrounding blanks; empty when there is none.
QString TekstParametru(const TKvnParamList& list, const char* section, const char* key);
QString TekstParametru(const TKvnParamList& list, const QString& section, const QString& key);

// The WHERE clause of the conditions, joined by the separator; empty when there are none, so
// that the statement reads every row.
QString KlauzulaWhere(const QStringList& conditions, const QString& separator = QStringLiteral(" AND "));

// The same of a record opened as a data object; a date before the database's day zero reads as
// no date.
int Liczba(const TKvnOpenDataObject& o, const char* name);
QString Tekst(const TKvnOpenDataObject& o, const char* name);
QDateTime Data(const TKvnOpenDataObject& o, const char* name);
bool Logiczne(const TKvnOpenDataObject& o, const char* name);

// The first row of the statement for the key into the query; false when there is none.
bool Czytaj(TKvnSqlQuery& query, const QString& sql, const QVariant& key);
// A column of the query's row with its Polish letters restored and without padding.
QString Tekst(const TKvnSqlQuery& query, const char* column);

// The raw value of a row's column by name, and its text and number; empty or 0 when the row
// has no such column. Texts keep their padding.
QVariant WartoscKolumny(const KvnRecordFields& row, const QString& column);
QString TekstKolumny(const KvnRecordFields& row, const QString& column);
int LiczbaKolumny(const KvnRecordFields& row, const QString& column);
double LiczbaRzeczywistaKolumny(const KvnRecordFields& row, const QString& column);
