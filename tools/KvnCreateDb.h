#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <optional>

// kvn-createdb: creates a database from the schema scripts (a local file through the embedded
// engine, or host[/port]:path on a server), optionally with the demo data set, upgrades an
// existing one with the scripts it has not had yet, or checks that a database has them all. The
// password comes from KVN_DB_PASSWORD or, for a server, from a question at the terminal; never
// from the command line.
class KvnCreateDb {
public:
    // Asks for the password; nothing when there is nobody to ask.
    using PasswordPrompt = std::function<std::optional<QString>()>;

    // Returns the exit code: 0 done, 1 failed, 2 wrong arguments, 3 --check found the database
    // incomplete.
    static int Run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                   const PasswordPrompt& prompt);
    // Reads the password from the terminal without echo; nothing when input is not a terminal.
    static std::optional<QString> PromptAtTerminal();
};
