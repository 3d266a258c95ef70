// Login and logout, and reserving and releasing a name, on an embedded database: the medians.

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
    QCoreApplication app(argc, argv);
    return bench::Run([&] {
        FbTestDatabase database;
        TdmDataBase module;
        bool failed = false;
        const double login = Measure(200, [&](int) {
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
        std::printf("logowanie i wylogowanie (200 razy): mediana %.3f ms\n", login);
        std::printf("rezerwacja i zwolnienie nazwy (1000 razy): mediana %.3f ms\n", reserve);
        return 0;
    });
}
