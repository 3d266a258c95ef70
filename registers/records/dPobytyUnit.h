#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;

// The calculated fields and the data test of a stay record, for the stay being worked on and the
// list of stays.

// Adds the calculated fields to a dataset that is not open yet; their dependency lines.
void DodajPolaPobytow(KvnDataSet& dataSet);
QStringList ZaleznosciPobytow();
void DodajPolaWykazuPobytow(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuPobytow();

void PobytyOblicz(TKvnFields& record);
void WykazPobytowOblicz(TKvnFields& record);
// OpisRodzaju, OpisPobytu, Ksiega.
void OpisPobytuRekordu(TKvnFields& record);
// The patient's previous finished hospital stay.
void PoprzedniPobytRekordu(TKvnFields& record);
void PobytyTestDanych(TKvnFields& record, TKvnDataSetTestMode mode, QString& error,
                      TKvnDataSetTestResult& result);
