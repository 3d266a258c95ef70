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
    std::unique_ptr<TKvnSqlQuery> pacjent, urodzony, lekarz, zaklad, poprzednie, stanZus, zmianyDokumentow,
        pozniejszeWysylki;
};

void PolaZwolnienia(TKvnFields& record, TZapytaniaZwolnien& zapytania);

// The shown texts of the payers, dispatches and documents of a certificate: the cases and
// statuses by the program's dictionaries, the payer's name and identifier, and whether a dispatch
// is its payer's last.
void DodajPolaPlatnikowZwolnienia(KvnDataSet& dataSet);
void PolaPlatnika(TKvnFields& record);
void DodajPolaWysylekZwolnienia(KvnDataSet& dataSet);
void PolaWysylki(TKvnFields& record, TZapytaniaZwolnien& zapytania);
void DodajPolaDokumentowZwolnienia(KvnDataSet& dataSet);
void PolaDokumentu(TKvnFields& record);
