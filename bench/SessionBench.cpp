// Login and logout against the client library's own attachment and detachment of the same
// database, the two in turn (the median of the pairs' ratios); and reserving and releasing a
// name, on an embedded database: its median.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/session/dmDataBase.h"
#include "testsupport/db/FbTestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double MedianMs(std::vector<qint64>& nanoseconds) {
    std::sort(nanoseconds.begin(), nanoseconds.end());
    const std::size_t n = nanoseconds.size();
    const qint64 middle = n % 2 ? nanoseconds[n / 2] : (nanoseconds[n / 2 - 1] + nanoseconds[n / 2]) / 2;
    return static_cast<double>(middle) / 1e6;
}

double Measure(int count, const std::function<void(int)>& step) {
    std::vector<qint64> times;
    times.reserve(static_cast<std::size_t>(count));
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        timer.start();
        step(i);
        times.push_back(timer.nsecsElapsed());
    }
    return MedianMs(times);
}

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        FbTestDatabase database;
        TdmDataBase module;
        bool failed = false;
        FbConnectOptions options = database.Options();
        options.user = QStringLiteral("SYSDBA");
        options.password = QStringLiteral("bench");
        const bench::Alternated login = bench::Alternate(
            200, [&] { bench::BareAttachment attachment(options); },
            [&] {
                failed = failed || !bench::Login(module, database.Database(), QStringLiteral("ODDZIAL"));
                module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
            });
        if (failed || !bench::Login(module, database.Database(), QStringLiteral("ODDZIAL")))
            return 1;
        const double reserve = Measure(1000, [&](int i) {
            const QString name = QStringLiteral("PACJENT.%1*=1").arg(i);
            failed = failed || !module.ResourceAssign(module.UserKey(), module.ConnectionId(), name, false,
                                                      false, {}, 0, {});
            module.ResourceRelease(module.UserKey(), module.ConnectionId(), name, false, {}, 0);
        });
        if (failed)
            return 1;
        bench::PrintRatio("login and logout / library's attach, detach", login);
        std::printf("rezerwacja i zwolnienie nazwy (1000 razy): mediana %.3f ms\n", reserve);
        return 0;
    });
}
