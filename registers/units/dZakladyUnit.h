#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;

// The calculated fields and the data test of an organisational unit row.

// Adds the calculated fields of a unit row to a dataset that is not open yet.
void DodajPolaZakladow(KvnDataSet& dataSet);
QStringList ZaleznosciZakladow();
void ZakladyOblicz(TKvnFields& fields);
// Before post: a name is required. Before delete: the unit must be unused; its staff entries
// are then deleted in the caller's transaction.
void ZakladyTestDanych(TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                       TKvnDataSetTestResult& result);
