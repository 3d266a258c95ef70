#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;

// The calculated fields of a person row (also of a unit's staff row), of the one-row view of a
// person as of a day, and the data test of persons: duplicate identifiers, a malformed doctor's
// licence number, the deletion of a user or of a person still in use.

QStringList ZaleznosciOsob();
void DodajPolaOsob(KvnDataSet& dataSet);
void OsobyOblicz(TKvnFields& fields);
void DodajPolaOsobyNaDzien(KvnDataSet& dataSet);
void OsobaNaDzienOblicz(KvnDataSet& dataSet);
void OsobyTest(TKvnFields& fields, TKvnDataSetTestMode mode, QString& error, TKvnDataSetTestResult& result);
