#pragma once

#include <QDateTime>
#include <QString>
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
// The field's moment in the format; empty when the field is.
QString Data(const KvnField& field, const char* format);

// The same of a row that may lack the field: empty, 0 or false then.
QString TekstJesliJest(const KvnDataSet& d, const QString& name);
int LiczbaJesliJest(const KvnDataSet& d, const QString& name);
bool LogiczneJesliJest(const KvnDataSet& d, const QString& name);

// The same of a dataset that may be missing, closed or empty: empty or 0 when there is no row
// or no such field.
QString Tekst(const KvnDataSet* d, const QString& name);
int Liczba(const KvnDataSet* d, const QString& name);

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
