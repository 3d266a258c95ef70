#pragma once

#include <QStringList>
#include <memory>

class KvnDataSet;
class TKvnFields;
class TKvnSqlQuery;

// The calculated fields of the sick-leave certificates, computed alike on the dataset and on the
// provider side.

// Adds the calculated fields of the certificates to a dataset that is not open yet; their
// dependency lines (the insured person, the doctor and the unit are read again only when their
// keys changed).
void DodajPolaZwolnien(KvnDataSet& dataSet);
QStringList ZaleznosciZwolnien();

// The look-ups of the calculated fields, each prepared once per module and reused for every row.
struct TZapytaniaZwolnien {
    TZapytaniaZwolnien();
    ~TZapytaniaZwolnien();
    std::unique_ptr<TKvnSqlQuery> pacjent, urodzony, lekarz, zaklad, poprzednie, stanZus, zmianyDokumentow;
};

void PolaZwolnienia(TKvnFields& record, TZapytaniaZwolnien& zapytania);
