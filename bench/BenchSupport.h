#pragma once

// What every benchmark needs: a SYSDBA login on the embedded engine and the best time of a
// few runs (the best run is the one least disturbed by the rest of the machine).

#include "framework/session/dmDataBase.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench {

// The embedded engine takes any password; a server needs its own.
inline bool Login(TdmDataBase& module, const QString& database, const QString& programId = QString(),
                  const QString& password = QStringLiteral("bench")) {
    TKvnLoginRequest request;
    request.dataBase = database;
    request.user = QStringLiteral("SYSDBA");
    request.password = password;
    request.computer = QStringLiteral("BENCH");
    request.program = programId;
    TKvnLoginResult result;
    const bool ok = module.LoginDataBase(request, result);
    if (!ok)
        std::fprintf(stderr, "Logowanie nieudane: %s\n", qPrintable(result.err));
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

// The most memory this process has held so far, in kB (0 where the system does not tell).
inline long PeakKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace bench
