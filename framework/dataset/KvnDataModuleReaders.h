#pragma once

#include "framework/dataset/KvnDataModuleKit.h"
#include "platform/core/KvnCurrency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class TKvnParamList;

// The data-module kit's readers of a field of the current row by either form of its name, its
// setter of a record's field, its settings text and its WHERE clause: what the modules and windows
// would otherwise write for themselves. Kept apart from the kit's header so that a unit takes
// them in when it uses them.

// By a text name, as the kit's readers by a constant one: the text without padding, the number,
// the moment (none when the field is empty); the row must have the field.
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

// Of a row that may lack the field, by a constant name: empty, 0 or false then.
QString TekstJesliJest(const KvnDataSet& d, const char* name);
int LiczbaJesliJest(const KvnDataSet& d, const char* name);
bool LogiczneJesliJest(const KvnDataSet& d, const char* name);
// The moment of a row that may lack the field; none when it does or the field is empty.
QDateTime DataJesliJest(const KvnDataSet& d, const char* name);
QDateTime DataJesliJest(const KvnDataSet& d, const QString& name);
// The text with its padding, and the number with its fraction, of a row that may lack the field.
QString TekstSurowyJesliJest(const KvnDataSet& d, const char* name);
QString TekstSurowyJesliJest(const KvnDataSet& d, const QString& name);
double LiczbaRzeczywistaJesliJest(const KvnDataSet& d, const char* name);
double LiczbaRzeczywistaJesliJest(const KvnDataSet& d, const QString& name);

// The value itself of a row that may lack the field; none then.
QVariant WartoscJesliJest(const KvnDataSet& d, const char* name);

// Of a dataset that may be missing, closed or empty, by a constant name: empty or 0 when there is
// no row or no such field.
QString Tekst(const KvnDataSet* d, const char* name);
int Liczba(const KvnDataSet* d, const char* name);
// The text with its padding, the number with its fraction and the moment of such a dataset: empty,
// 0 or none when there is no row or no such field (or the field is empty).
QString TekstSurowy(const KvnDataSet* d, const char* name);
QString TekstSurowy(const KvnDataSet* d, const QString& name);
double LiczbaRzeczywista(const KvnDataSet* d, const char* name);
QDateTime Data(const KvnDataSet* d, const char* name);
QDateTime Data(const KvnDataSet* d, const QString& name);
// The same, but the row must have the field: empty or 0 without a row only.
QString TekstZWiersza(const KvnDataSet* d, const char* name);
int LiczbaZWiersza(const KvnDataSet* d, const char* name);

// Sets a field of the record, which must have it ("Brak pola " otherwise); a text longer than
// the dataset's column keeps what fits.
void UstawPoleZestawu(TKvnFields& f, const char* name, const QVariant& value);

// A setting's text of the section without surrounding blanks; empty when there is none.
QString TekstParametru(const TKvnParamList& list, const char* section, const char* key);
QString TekstParametru(const TKvnParamList& list, const QString& section, const QString& key);

// The WHERE clause of the conditions, joined by the separator; empty when there are none, so
// that the statement reads every row.
QString KlauzulaWhere(const QStringList& conditions, const QString& separator = QStringLiteral(" AND "));
