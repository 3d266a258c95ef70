#pragma once

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"
#include "testsupport/ErrorText.h"

#include <QString>
#include <QStringList>
#include <functional>

// The keys of a list's rows in its order; "(zamknięty)" for a list left closed.
inline QString Klucze(KvnDataSet& d) {
    if (!d.Active())
        return QStringLiteral("(zamknięty)");
    QStringList klucze;
    for (d.First(); !d.Eof(); d.Next())
        klucze << d.FieldByName(QStringLiteral("KLUCZ")).AsString();
    return klucze.join(u',');
}

// The keys of the rows a window's list shows, in its order; empty when it has no list or the list
// is closed.
inline QString KluczeListy(KvnDataSet* d) {
    QStringList k;
    if (d && d->Active())
        for (d->First(); !d->Eof(); d->Next())
            k << d->FieldByName(QStringLiteral("KLUCZ")).AsString();
    return k.join(u',');
}
