#pragma once

#include "framework/dataset/KvnFields.h"

#include <QStringList>

class KvnDataSet;

// The referral routines of the clinic visits' companion unit, shared by every record that carries
// the referral columns (stays, clinic visits, orders), and the calculated fields of a visit and
// of the visit list.

// The referral descriptions of a record: each field only where it exists and may be calculated.
void SkierowaniaOblicz(TKvnFields& record);
// The referral data test: before post, the licence number of a referring doctor (licence kinds
// "11" and "12") must pass the licence-number check.
void OpisLekarzaKierujacego(TKvnFields& record, TKvnDataSetTestMode mode, QString& message,
                            TKvnDataSetTestResult& result);

// Adds the calculated fields to a dataset that is not open yet; their dependency lines.
void DodajPolaRuchuPrzychodni(KvnDataSet& dataSet);
QStringList ZaleznosciRuchuPrzychodni();
void DodajPolaWykazuRuchuPrzychodni(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuRuchuPrzychodni();

// The visit's descriptions: diagnoses, referral, receiving person and unit, cancellation.
void RuchPrzychodniOblicz(TKvnFields& record);
// The list's descriptions: payer, names, receiving person, visit type, cancellation, and the
// diagnoses in the patient-history view.
void WykazRuchuPrzychodniOblicz(TKvnFields& record);
