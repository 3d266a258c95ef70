#pragma once

#include "framework/dataset/KvnFields.h"

// The referral routines of the clinic visits' companion unit, shared by every record that carries
// the referral columns (stays, clinic visits, orders).

// The referral descriptions of a record: each field only where it exists and may be calculated.
void SkierowaniaOblicz(TKvnFields& record);
// The referral data test: before post, the licence number of a referring doctor (licence kinds
// "11" and "12") must pass the licence-number check.
void OpisLekarzaKierujacego(TKvnFields& record, TKvnDataSetTestMode mode, QString& message,
                            TKvnDataSetTestResult& result);
