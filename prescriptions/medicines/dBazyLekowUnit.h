#pragma once

#include <memory>

class TKvnFields;
class TKvnSqlQuery;

// The calculated fields of the BAZYL list's rows: the producer and its country, read by TYP and
// SL_PROD when one of them changed; rows of the MZREF list have no producer. The query is the
// caller's, prepared once and reused row after row; it is made on the first call when empty.
void WykazLekowOblicz(TKvnFields& AFields, std::unique_ptr<TKvnSqlQuery>& AZapytanie);
