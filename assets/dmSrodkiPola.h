#pragma once

#include <QString>

class KvnDataSet;
class KvnField;

// Field access of the asset module's datasets by name; a field the row lacks reads as empty or 0.
namespace srodki {

KvnField& P(KvnDataSet& d, const QString& name);
double Fl(const KvnDataSet& d, const QString& name);
int In(const KvnDataSet& d, const QString& name);
QString Tx(const KvnDataSet& d, const QString& name);
// An amount set as the fixed-point value it is kept in, rounded to 2 places first.
void UstawKwote(KvnDataSet& d, const QString& name, double value);
// A calculated or stored field set when the row has it.
void UstawJesliJest(KvnDataSet& d, const QString& name, const QVariant& value);
// Half away from zero to 2 places.
double R2(double value);

} // namespace srodki
