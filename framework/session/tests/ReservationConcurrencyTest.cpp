#include "testsupport/db/SessionTestBed.h"

#include <atomic>
#include <barrier>
#include <functional>
#include <thread>
#include <vector>

namespace {

// Several workstations at once: each its own session module on its own attachment, each
// working in a thread of its own, all starting each step together.
class ReservationConcurrencyTest : public BackendTest {
protected:
    static constexpr int kWorkstations = 6;
    static constexpr int kRounds = 15;

    void LogIn(int count) {
        for (int i = 0; i < count; ++i) {
            users.push_back(Db().AddUser({"ODDZIAL"}));
            modules.push_back(std::make_unique<TdmDataBase>());
            ASSERT_TRUE(LoginAs(*modules.back(), users.back()).ok);
        }
    }

    void TearDown() override {
        for (const auto& module : modules) {
            if (module->Connected())
                module->LogoutDataBase(module->ConnectionId(), module->UserKey(), false);
        }
    }

    static bool Assign(TdmDataBase& module, const QString& resources) {
        return module.ResourceAssign(module.UserKey(), module.ConnectionId(), resources, false, false, {}, 0,
                                     {});
    }

    static void Release(TdmDataBase& module) {
        module.ResourceRelease(module.UserKey(), module.ConnectionId(), QString(), false, {}, 0);
    }

    // Runs work(i) for every workstation i in threads of their own and waits for all.
    static void AtOnce(int count, const std::function<void(int)>& work) {
        std::vector<std::thread> threads;
        for (int i = 0; i < count; ++i)
            threads.emplace_back(work, i);
        for (std::thread& thread : threads)
            thread.join();
    }

    int Holders(const QString& name) {
        return Db().Count("SELECT COUNT(*) FROM Zasoby WHERE Zasob = :z", {name});
    }

    std::vector<TestUser> users;
    std::vector<std::unique_ptr<TdmDataBase>> modules;
};

TEST_P(ReservationConcurrencyTest, WorkstationsReservingDifferentNamesAllSucceed) {
    LogIn(kWorkstations);
    std::atomic<int> refused = 0;
    std::barrier together(kWorkstations);
    AtOnce(kWorkstations, [&](int i) {
        TdmDataBase& module = *modules[i];
        for (int round = 0; round < kRounds; ++round) {
            together.arrive_and_wait();
            // A patient of its own and a ward everyone shares.
            if (!Assign(module, QStringLiteral("PACJENT.%1*=1;ODDZIAL.1*=0").arg(100 * round + i)))
                ++refused;
            Release(module);
        }
    });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Zasoby"), 0);
}

TEST_P(ReservationConcurrencyTest, ExactlyOneOfTheRacingWorkstationsHoldsAnExclusiveName) {
    LogIn(kWorkstations);
    for (int round = 0; round < kRounds; ++round) {
        const QString name = QStringLiteral("PACJENT.%1*").arg(round % 3);
        std::atomic<int> granted = 0;
        std::barrier together(kWorkstations);
        std::vector<char> holds(kWorkstations, 0);
        AtOnce(kWorkstations, [&](int i) {
            together.arrive_and_wait();
            holds[i] = Assign(*modules[i], name + QStringLiteral("=1"));
            granted += holds[i];
        });
        ASSERT_EQ(granted, 1) << "round " << round;
        ASSERT_EQ(Holders(name), 1) << "round " << round;
        for (int i = 0; i < kWorkstations; ++i) {
            if (holds[i])
                Release(*modules[i]);
        }
    }
}

TEST_P(ReservationConcurrencyTest, OfSimultaneousLoginsOfAProgramStartedOnceExactlyOneGetsIn) {
    const TestUser user = Db().AddUser({"ODDZIAL"}, "[Ogolne]\r\nProgramTylkoRaz=T\r\n");
    for (int i = 0; i < 6; ++i)
        modules.push_back(std::make_unique<TdmDataBase>());
    std::atomic<int> admitted = 0;
    std::barrier together(6);
    AtOnce(6, [&](int i) {
        LoginRequest request;
        request.program = "ODDZIAL";
        request.user = user.name;
        request.password = user.password;
        together.arrive_and_wait();
        admitted += Login(*modules[i], Db().Address(), request).ok;
    });
    EXPECT_EQ(admitted, 1);
    EXPECT_EQ(Db().Count("SELECT COUNT(*) FROM Pracujacy WHERE OsobyKlucz = :k", {user.key}), 1);
}

INSTANTIATE_TEST_SUITE_P(, ReservationConcurrencyTest, ::testing::Values(Backend::Embedded, Backend::Server),
                         [](const auto& info) {
                             return info.param == Backend::Embedded ? "Embedded" : "Server";
                         });

} // namespace
