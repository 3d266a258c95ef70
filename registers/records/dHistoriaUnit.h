#pragma once

#include "framework/dataset/KvnFields.h"

class KvnDataSet;

// The calculated fields and the data test of a medical-record entry.

// Adds the calculated fields to a dataset that is not open yet; their dependency lines.
void DodajPolaHistorii(KvnDataSet& dataSet);
QStringList ZaleznosciHistorii();
void DodajPolaWykazuHistorii(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuHistorii();

void HistoriaOblicz(TKvnFields& record);
void WykazHistoriiOblicz(TKvnFields& record);
// The names of the operating team and the ICD-10 descriptions of the operation.
void ZespolOperacyjnyOblicz(TKvnFields& record);
void HistoriaTestDanych(TKvnFields& record, TKvnDataSetTestMode mode, QString& message,
                        TKvnDataSetTestResult& result);
