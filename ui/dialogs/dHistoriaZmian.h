#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// One stored copy of a record: when and by whom it was made, and the record as it was then.
struct TKopiaHistoriiZmian {
    QDateTime Kiedy;
    int Kto = 0;
    QString Dane;
};

// The history of changes kept in the documents database, read for the history dialog.
class TdmHistoriaZmian {
public:
    // Every copy of the record of the key (the table's name and the record's key fields joined
    // with '|'), oldest first; empty for a record never changed.
    static QList<TKopiaHistoriiZmian> Kopie(const QString& AKlucz);
};
