#pragma once

#include <QDateTime>
#include <QString>

class KvnDataSet;
class KvnField;
class TKvnXMLNode;

// The short forms the builders of the visit documents fill their nodes with: empty values are set
// too (a node leaves blank attributes out when it is written), empty moments are not.
namespace xmlpola {

// The field of the dataset's current row; null when the dataset is missing, closed, empty or has
// no such field; its moment is read by the data-module kit (Data).
const KvnField* Pole(const KvnDataSet* d, const char* name);
// The text of the key in a section of the entity's parameters; empty for an empty key.
QString Slownik(const char* section, const QString& key);

void T(TKvnXMLNode& n, const char* name, const QString& value);
void M(TKvnXMLNode& n, const char* name, const QString& value);
void I(TKvnXMLNode& n, const char* name, int value);
void F(TKvnXMLNode& n, const char* name, const KvnDataSet* d, const char* field);
// A date-time, or a date at midnight.
void DT(TKvnXMLNode& n, const char* name, const QDateTime& value);
void D(TKvnXMLNode& n, const char* name, const QDateTime& value);

// The code, with " : " and the description when both are there.
QString KodZOpisem(const QString& AKod, const QString& AOpis);
void KodIOpis(TKvnXMLNode& n, const char* name, const KvnDataSet* d, const char* kod, const char* opis);
// The main diagnosis, the V-Y and additional codes and the three coexisting diseases of a stay
// or visit row, each with its description.
void Rozpoznania(TKvnXMLNode& n, const KvnDataSet* d);

} // namespace xmlpola
