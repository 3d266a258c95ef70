#pragma once

#include "framework/dataset/KvnFields.h"

#include <QStringList>

class KvnDataSet;

// The calculated fields and the data test of orders: the order being worked on (Zlecenia), the
// order registers (WykazZlecen) and the procedures of an order. The module's dataset events hand
// the row's field mirror over; nothing here knows the module.

// Adds the calculated fields to a dataset that is not open yet; their dependency lines.
void DodajPolaZlecen(KvnDataSet& zlecenia);
QStringList ZaleznosciZlecen();
void DodajPolaWykazuZlecen(KvnDataSet& wykaz);
QStringList ZaleznosciWykazuZlecen();
void DodajPolaProcedurZlecenia(KvnDataSet& procedury);
QStringList ZaleznosciProcedurZlecenia();

// The order record. With CALCULATE/ZLECENIALEKARSKIE (physician's drug orders) only the unit, the
// ordering person, the signature state and the common texts are described.
void ZleceniaOblicz(TKvnFields& record);
// A row of an order register; CALCULATE/MOBILE leaves out all but the names and the state.
void WykazZlecenOblicz(TKvnFields& record);
void ProceduryZleceniaOblicz(TKvnFields& record);
// The order's data test: every record is accepted; the order's checks are the module's rules
// before post and delete.
void ZleceniaTestDanych(TKvnFields& record, TKvnDataSetTestMode mode, QString& error,
                        TKvnDataSetTestResult& result);

// The rounded start of a booking within its duty: at or after the duty's end of a duty giving
// several visits at once, the end less the duty's limit in minutes; otherwise the minutes rounded
// down by the duty's rounding ("10", "15", "20", "30"; "60" to the full hour; empty as "15"; any
// other value unchanged), never before the duty's start.
QDateTime ZaokraglijNaKiedy(const QDateTime& naKiedy, const QString& zaokraglenie, const QDateTime& dyzurOd,
                            const QDateTime& dyzurDo, int limitMinut, int jednorazowo);
