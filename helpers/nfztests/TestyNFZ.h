#pragma once

#include "framework/dataset/KvnRecordFields.h"

#include <QDate>
#include <QString>

// The numbered tests of the data reported to NFZ. Every test routine clears its result and leaves
// there the failed four-digit codes joined with ";", in the order the tests run; an empty result
// means the data passed. The routines only read: the given datasets and their own look-ups.

// The fixed table of the tests.
int LiczbaTestowNFZ();
QString ListaTestowNFZ(const QString& prefix, const QString& context);
QString KontekstyTestuNFZ(const QString& code);
QString OpisTestuNFZ(const QString& code);
QString WybierzBledyNFZ(const QString& codes, const QString& context);
QString WybierzBledyNFZLubWszystkie(const QString& codes, const QString& context);
QString PominBledyNFZ(const QString& codes, const QString& exclusion);
QString OpisyBledowNFZ(const QString& codes, const QString& context, const QString& separator);

void TestyNFZPacjenta(const KvnRecordFields& patient, QString& result);
void TestyNFZDeklaracji(const KvnRecordFields& patient, const KvnRecordFields& declaration, bool monthEnd,
                        QString& result, const QDate& checkDate);
void TestyNFZSkierowania(const KvnRecordFields& row, bool hospital, QString& result);
void TestyNFZSwiadczen(const KvnRecordFields& services, const QString& diagnosis, QString& result,
                       const QDate& periodStart, const QDate& periodEnd);
void TestyNFZWizyty(const KvnRecordFields& patient, const KvnRecordFields& visit, QString& result);
void TestyNFZPobytu(const KvnRecordFields& patient, const KvnRecordFields& stay, const KvnRecordFields& ward,
                    QString& result, const KvnRecordFields& hospitalMovement);

// Used by the visit, stay and declaration tests; the visit and stay lists carry the document codes
// too, so that a missing document number shows before the data are reported.
void TestyNFZUbezpieczenia(const KvnRecordFields& patient, const KvnRecordFields& entitlement,
                           QString& result);
void TestyNFZDokumentuUbezpieczenia(const KvnRecordFields& patient, const KvnRecordFields& entitlement,
                                    QString& result);
QString KodPrzedOstatniaKropka(const QString& code);
