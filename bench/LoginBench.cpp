// The login of the ward program's user, from the request to the end of what the main window runs
// before it is idle (the session's login, the portal flags, the system data with its
// dictionaries, the right of the memo hints), against the client library's bare attachment and
// one select of the user's row. Nothing else holds the database file open, as on a workstation
// starting its program. The counts of one login are printed below the times.

#include "bench/BareFirebird.h"
#include "bench/BenchSupport.h"
#include "framework/program/KvnProgram.h"
#include "framework/session/dmDataBase.h"
#include "helpers/finfunc/FinFuncDictionaries.h"
#include "testsupport/db/FbTestDatabase.h"
#include "ui/shell/KvnLoginData.h"
#include "ui/shell/KvnProgLogin.h"

#include <QApplication>

namespace {

const QString kProgram = QStringLiteral("ODDZIAL");
// The demo's administrator: his role is taken at connect, as on the installations measured.
const QString kUser = QStringLiteral("ADMINISTRATOR");

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QApplication>(argc, argv, [&] {
        FbTestDatabase database(QStringLiteral("main"), true);
        database.Connection().Close();
        // The library alone has no roles to take: SYSDBA reads the user's row.
        const FbConnectOptions bare = database.Options();

        TKvnProgram program;
        program.ProgramId = kProgram;
        TdmDataBase module;
        module.BindProgram(program);
        TdmDataBase::SetGlobal(&module);
        UstawHakiSlownikow();
        TKvnProgLogin login(program, module);
        const TKvnLoginData data{.DataBases = {},
                                 .DataBase = QStringLiteral("DEMO"),
                                 .User = kUser,
                                 .Password = QStringLiteral("demo")};
        TKvnLoginRequest request{.dataBase = database.Database(),
                                 .user = kUser,
                                 .password = data.Password,
                                 .type = QStringLiteral("U"),
                                 .computer = QStringLiteral("BENCH"),
                                 .program = kProgram,
                                 .doRaise = true};

        const auto baseline = [&] {
            bench::BareAttachment attachment(bare);
            auto* transaction = attachment.Start();
            {
                bench::BareStatement user(attachment.Handle(), transaction,
                                          "SELECT klucz, nazwisko, imie, grupa, prawa FROM osoby "
                                          "WHERE UPPER(nazwa) = ?");
                user.SetText(0, kUser.toUtf8());
                user.Execute(transaction);
                user.FetchAll();
            }
            bench::BareAttachment::Commit(transaction);
        };
        const auto ours = [&] {
            TKvnLoginResult result;
            module.LoginDataBase(request, result);
            login.Apply(result, data, false);
            login.LoadAfterLogin();
        };
        const auto logout = [&] {
            if (module.Connected())
                module.LogoutDataBase(module.ConnectionId(), module.UserKey(), false);
        };

        const bench::Alternated figure = bench::Alternate(bench::Size(40, 1), baseline, ours, logout);
        logout();
        bench::PrintRatio("logowanie do okna w spoczynku", figure, 2.0);

        // The baseline makes one attachment, one prepare and one transaction by its making; the
        // counts see only our layer's.
        bench::PrintCounts("  jedno logowanie, program:", ours);
        logout();
        TdmDataBase::SetGlobal(nullptr);
        return 0;
    });
}
