#pragma once

#include "framework/dataset/KvnDataModuleReaders.h"
#include "framework/dataset/KvnFieldTable.h"

#include <QString>

class KvnDataSet;
class KvnField;
struct TSumySrodka;

// Field setters of the asset module's datasets by name; the module takes a field through the
// data-module kit (PoleZbioru) and reads one the row may lack through its readers
// (TekstJesliJest and the others).
namespace srodki {

// An amount set as the fixed-point value it is kept in, rounded to 2 places first.
void UstawKwote(KvnDataSet& d, const QString& name, double value);
// A calculated or stored field set when the row has it.
void UstawJesliJest(KvnDataSet& d, const QString& name, const QVariant& value);
// The calculated fields of the asset record, which the lists carry too.
KvnFieldTable PolaSrodka();
// The shares of the value split (section "Wartosc" of DANE) in the asset's value, to the places
// given, with their rests.
void UstawProcenty(KvnDataSet& d, const TSumySrodka& sumy, int miejsca);
// Half away from zero to 2 places.
double R2(double value);

// The dataset's calculated fields left alone while the routine sets many fields of a row being
// edited: each change would otherwise calculate the row again (descriptions and sums read anew).
class BezPrzeliczania {
public:
    explicit BezPrzeliczania(KvnDataSet& d);
    ~BezPrzeliczania();
    BezPrzeliczania(const BezPrzeliczania&) = delete;
    BezPrzeliczania& operator=(const BezPrzeliczania&) = delete;

private:
    KvnDataSet& m_d;
    bool m_byly;
};

} // namespace srodki
