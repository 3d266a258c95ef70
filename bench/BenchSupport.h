#pragma once

// What every benchmark needs: a SYSDBA login on the embedded engine and the best time of a
// few runs (the best run is the one least disturbed by the rest of the machine).

#include "framework/session/dmDataBase.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

inline bool Login(TdmDataBase& module, const QString& database, const QString& programId = QString()) {
    QString user = QStringLiteral("SYSDBA");
    QString err, nazwisko, imie, grupa, prawa;
    int connectionId = 0;
    int userKey = 0;
    QDateTime connectionTime;
    bool dokumenty = false;
    double wersja = 0;
    const bool ok =
        module.LoginDataBase(database, user, QStringLiteral("bench"), QStringLiteral("U"),
                             QStringLiteral("BENCH"), programId, 0, 0, connectionId, userKey, connectionTime,
                             nazwisko, imie, grupa, prawa, dokumenty, wersja, err, false);
    if (!ok)
        std::fprintf(stderr, "Logowanie nieudane: %s\n", qPrintable(err));
    return ok;
}

inline double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& action) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        action();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

} // namespace bench
