#pragma once

#include "platform/os/KvnClock.h"
#include "ui/controls/KvnComboBox.h"

#include <QStringList>
#include <algorithm>

// A year combo of a window with periods: it offers the years around today's and any year a chosen
// document brings (newest first), and shows the given one.
inline void PokazRokWLiscie(TKvnComboBox& ACombo, int ARok) {
    QStringList lata = ACombo.LocalDictionary().Lines();
    const int dzis = KvnClock::Instance().Now().date().year();
    if (lata.isEmpty())
        for (int r = dzis + 1; r >= dzis - 10; --r)
            lata << QString::number(r) + u'=' + QString::number(r);
    const QString linia = QString::number(ARok) + u'=' + QString::number(ARok);
    if (ARok > 0 && !lata.contains(linia)) {
        lata << linia;
        std::sort(lata.begin(), lata.end(), [](const QString& a, const QString& b) {
            return a.section(u'=', 0, 0).toInt() > b.section(u'=', 0, 0).toInt();
        });
    }
    if (lata != ACombo.LocalDictionary().Lines())
        ACombo.SetLocalDictionary(lata);
    ACombo.SetIValue(ARok);
}
