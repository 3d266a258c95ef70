#pragma once

#include "platform/core/KvnCurrency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TKvnSqlQuery;
class TKvnOpenDataObject;

// The ledger's questions over the shared database: balances of documents, settlements and
// accounts, turnovers, auxiliary-register values and VAT-register sums. Amounts come back
// rounded to 2 places. Dates passed in are calendar days; "date" limits of balances are exclusive.

// Approval filter of the balance routines.
enum class TFiltrZatwierdzenia { Wszystkie = 0, Zatwierdzone = 1, Niezatwierdzone = 2 };

// The condition on the financial entity; rows without an entity belong to "no entity".
QString WarunekPodmiotuFinansowego(int entity, const QString& alias);

// query: the query to run on, nullptr for one of its own.
void SaldoDokumentu(int document, int patient, int firm, int year, KvnCurrency& debit, KvnCurrency& credit,
                    TKvnSqlQuery* query, QString& text);
void OpisSalda(int count, int year, const QString& settled, KvnCurrency debit, KvnCurrency credit,
               QString& text);

// Open debit balances and open credit balances summed apart, never netted. month < 0: no limit;
// kind empty / key <= 0: any object.
void SaldoRozrachunkow(int entity, const QString& pattern, const QString& kind, int key, int year,
                       const QDate& date, int month, KvnCurrency& debit, KvnCurrency& credit, bool perObject,
                       TFiltrZatwierdzenia approval);
void SaldoKonta(int entity, const QString& pattern, int year, const QDate& date, int month,
                KvnCurrency& debit, KvnCurrency& credit, TFiltrZatwierdzenia approval);
// The end date is exclusive. extraCondition is the caller's own SQL text (never user input);
// its values go through extraParams.
void ObrotyZaOkres(int entity, const QString& pattern, const QString& kind, int key, const QDate& start,
                   const QDate& end, int firstMonth, int lastMonth, KvnCurrency& debit, KvnCurrency& credit,
                   const QString& extraCondition = {}, const QVariantList& extraParams = {});
void ObrotyKontaZaMiesiace(int entity, const QString& pattern, const QString& kind, int key, int year,
                           int firstMonth, int lastMonth, KvnCurrency& debit, KvnCurrency& credit);

double WartoscEwidencjiPomocniczej(const QString& ident, int unit, bool prorate, const QDate& start,
                                   const QDate& end);
double WartoscEwidencjiPomocniczejRazem(const QString& ident, const QDate& start, const QDate& end);
// Leaves the query closed when the register has no rows to give by unit.
void OtworzEwidencjePomocnicza(TKvnSqlQuery& query, const QString& ident, int year, int firstMonth,
                               int lastMonth);

KvnCurrency SumaKolumnyRejestrowVAT(const QString& column, int vatYear, int firstMonth, int lastMonth);

// The WHERE text of the accounting-document list from its filter fields. Every value of the
// filter is bound: the text holds ":name" parameters whose values come in params, in the order
// of their occurrence. Raises EKvnError for a register kind or key list it cannot read.
void WarunekWykazuDokumentowKsiegowych(TKvnOpenDataObject& filter, int dateMode, QString& text,
                                       QVariantList& params);

// The non-blank elements of a ';'-separated list (account patterns, key lists), trimmed, up to
// the first empty one.
QStringList ListTokens(const QString& list);
