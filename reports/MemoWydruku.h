#pragma once

#include <QString>

class KvnDataSet;
class KvnDataSource;
class QObject;
class TKvnMemoEditObject;
class TKvnMemoRecordDataSet;

// The memo pages of one table a printout reads: the record of the table's current row laid out
// by the page set of the unit in `zaklad`, for the templates' memo functions.
struct TMemoWydruku {
    TKvnMemoRecordDataSet* dane = nullptr;
    KvnDataSource* zrodlo = nullptr;
    TKvnMemoEditObject* edytor = nullptr;
    int zaklad = 0;

    // Makes the dataset (named as the templates know it), its source and its page-set editor,
    // owned by the printout window. The struct must stay where it is afterwards: the editor reads
    // the unit from it when it loads a set.
    void Utworz(QObject* AWlasciciel, const QString& ANazwa);
    // Follows the rows of the given table (none: nothing); the pages are in its DANE column.
    void Podlacz(KvnDataSet* AZrodlo);
};
