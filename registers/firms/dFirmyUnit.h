#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;

// The calculated fields and the data test of a firm row, for the firm list and for the firm as
// it was on a day alike.

// Adds the calculated fields of a firm row to a dataset that is not open yet.
void DodajPolaFirm(KvnDataSet& dataSet);
QStringList ZaleznosciFirm();
void FirmyOblicz(TKvnFields& fields);
// Before post: the NIP, EU VAT number, REGON and firm number are well formed and unique. Before
// delete: the firm is used nowhere (branches and head office included).
void FirmyTestDanych(TKvnFields& fields, TKvnDataSetTestMode mode, QString& error,
                     TKvnDataSetTestResult& result);
