#pragma once

#include "framework/dataset/KvnFields.h"

#include <QStringList>
#include <QVariantList>

class KvnDataSet;
class TKvnSqlQuery;

// The referral routines of the clinic visits' companion unit, shared by every record that carries
// the referral columns (stays, clinic visits, orders), and the calculated fields of a visit and
// of the visit list.

// The referral descriptions of a record: each field only where it exists and may be calculated.
void SkierowaniaOblicz(TKvnFields& record);
// The same with the query the look-ups run on.
void SkierowaniaOblicz(TKvnFields& record, TKvnSqlQuery& query);
// The referral data test: before post, the licence number of a referring doctor (licence kinds
// "11" and "12") must pass the licence-number check.
void OpisLekarzaKierujacego(TKvnFields& record, TKvnDataSetTestMode mode, QString& message,
                            TKvnDataSetTestResult& result);

// The data test of a visit: the referring doctor's licence, then whether the visit was settled
// (asked before edit, refused before delete) and, before delete, whether anything was done or
// issued during it; a visit that may go takes its entitlements with it. Every value is bound: a
// visit without an examination entry is tested like any other.
void RuchPrzychodniTestDanych(TKvnFields& record, TKvnDataSetTestMode mode, QString& message,
                              TKvnDataSetTestResult& result);

// The first column of the statement's first row as a number; 0 without a row or for NULL.
qint64 LiczbaZapytania(const QStringList& sql, const QVariantList& params);

// Adds the calculated fields to a dataset that is not open yet; their dependency lines.
void DodajPolaRuchuPrzychodni(KvnDataSet& dataSet);
QStringList ZaleznosciRuchuPrzychodni();
void DodajPolaWykazuRuchuPrzychodni(KvnDataSet& dataSet);
QStringList ZaleznosciWykazuRuchuPrzychodni();

void DodajPolaRuchuPrzychodniIProcedur(KvnDataSet& dataSet);
QStringList ZaleznosciRuchuPrzychodniIProcedur();
void DodajPolaRuchuPrzychodniISwiadczen(KvnDataSet& dataSet);
QStringList ZaleznosciRuchuPrzychodniISwiadczen();

// The visit's descriptions: diagnoses, referral, receiving person and unit, cancellation, its
// NFZ status, signature and the problems NFZ confirmed it with.
void RuchPrzychodniOblicz(TKvnFields& record);
// The list's descriptions: payer, names, receiving person, visit type, cancellation, and the
// diagnoses in the patient-history view; its NFZ errors, and with "WyliczanieProwizjiLekarskich"
// of "CALCULATE" the visit's prices and the doctor's commission.
void WykazRuchuPrzychodniOblicz(TKvnFields& record);
// The same with the query the look-ups run on: a list's rows reuse one, prepared once.
void WykazRuchuPrzychodniOblicz(TKvnFields& record, TKvnSqlQuery& query);
// The statement of visits with procedures: descriptions, the value of each procedure and, on
// request, its prices and the performer's commission.
void RuchPrzychodniIProceduryOblicz(TKvnFields& record, TKvnSqlQuery& query);
// The statement of visits with NFZ services: descriptions and the NFZ errors.
void RuchPrzychodniISwiadczeniaOblicz(TKvnFields& record, TKvnSqlQuery& query);
