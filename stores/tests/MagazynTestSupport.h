#pragma once

#include "platform/core/KvnError.h"
#include "platform/data/KvnDataSet.h"

#include <QString>
#include <QStringList>
#include <functional>

// The message the work was refused with; empty when it went through.
inline QString Blad(const std::function<void()>& work) {
    try {
        work();
    } catch (const EKvnError& e) {
        return e.Message();
    }
    return {};
}

// The keys of a list's rows in its order; "(zamknięty)" for a list left closed.
inline QString Klucze(KvnDataSet& d) {
    if (!d.Active())
        return QStringLiteral("(zamknięty)");
    QStringList klucze;
    for (d.First(); !d.Eof(); d.Next())
        klucze << d.FieldByName(QStringLiteral("KLUCZ")).AsString();
    return klucze.join(u',');
}
