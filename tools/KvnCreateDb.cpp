#include "tools/KvnCreateDb.h"

#include "platform/core/KvnError.h"
#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

const char* const kPasswordVariable = "KVN_DB_PASSWORD";
// The demo data are recorded beside the schema's scripts under this prefix.
const QString kDemoPrefix = QStringLiteral("demo/");
// What --check answers for a database that lacks scripts.
constexpr int kIncomplete = 3;

struct Request {
    QString database;
    QString schema;
    QString folder;
    QString demoFolder;
    bool demo = false;
    bool upgrade = false;
    bool check = false;
    FbConnectOptions options;
    int pageSize = 16384;
};

void DefineOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Tworzy bazę danych systemu ze skryptów schematu albo uaktualnia istniejącą.\n"
                       "Hasło: zmienna środowiska KVN_DB_PASSWORD, a gdy jej brak, pytanie na terminalu\n"
                       "(tylko dla bazy na serwerze; plik lokalny otwiera silnik wbudowany bez hasła)."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("baza"),
                                 QStringLiteral("Ścieżka pliku bazy albo serwer[/port]:ścieżka."));
    parser.addOption({QStringLiteral("documents"), QStringLiteral("Baza dokumentów zamiast bazy głównej.")});
    parser.addOption(
        {QStringLiteral("demo"),
         QStringLiteral("Dane pokazowe: administrator z prawami do programów, podmiot finansowy.")});
    parser.addOption({QStringLiteral("upgrade"),
                      QStringLiteral("Uaktualnia istniejącą bazę skryptami, których jeszcze nie miała.")});
    parser.addOption(
        {QStringLiteral("check"),
         QStringLiteral("Sprawdza, czy baza ma wszystkie skrypty (z --demo także dane pokazowe);\n"
                        "kod wyjścia 0: kompletna, 3: niekompletna, 1: nie da się jej otworzyć.")});
    parser.addOption({QStringLiteral("user"), QStringLiteral("Użytkownik serwera (domyślnie SYSDBA)."),
                      QStringLiteral("nazwa"), QStringLiteral("SYSDBA")});
    parser.addOption({QStringLiteral("page-size"),
                      QStringLiteral("Rozmiar strony nowej bazy (domyślnie 16384)."), QStringLiteral("bajty"),
                      QStringLiteral("16384")});
    parser.addOption(
        {QStringLiteral("key-file"),
         QStringLiteral("Plik klucza instalacji, pod którym programy zabezpieczają zapisane hasła usług\n"
                        "([INSTALACJA] PlikKlucza); powstaje, gdy go brak (prawa tylko dla właściciela),\n"
                        "istniejący zostaje bez zmian."),
         QStringLiteral("plik")});
    parser.addOption(
        {QStringLiteral("schema-dir"),
         QStringLiteral("Katalog skryptów zamiast wbudowanych (podkatalogi main, documents, demo)."),
         QStringLiteral("katalog")});
}

// The request, or the message of what is wrong with the arguments.
std::optional<Request> ReadRequest(const QCommandLineParser& parser, QString& problem) {
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        problem = QStringLiteral("Podaj jedną bazę danych (ścieżkę pliku albo serwer:ścieżka).");
        return std::nullopt;
    }
    Request request;
    request.database = positional.first();
    request.demo = parser.isSet(QStringLiteral("demo"));
    request.upgrade = parser.isSet(QStringLiteral("upgrade"));
    request.check = parser.isSet(QStringLiteral("check"));
    request.schema =
        parser.isSet(QStringLiteral("documents")) ? QStringLiteral("documents") : QStringLiteral("main");
    if (request.demo && request.upgrade) {
        problem = QStringLiteral("Dane pokazowe wczytuje się tylko do nowej bazy.");
        return std::nullopt;
    }
    if (request.check && request.upgrade) {
        problem = QStringLiteral("Sprawdzenie nie uaktualnia bazy: podaj --check albo --upgrade.");
        return std::nullopt;
    }
    if (request.demo && request.schema != QLatin1String("main")) {
        problem = QStringLiteral("Dane pokazowe są tylko dla bazy głównej.");
        return std::nullopt;
    }
    bool ok = false;
    request.pageSize = parser.value(QStringLiteral("page-size")).toInt(&ok);
    if (!ok || (request.pageSize != 4096 && request.pageSize != 8192 && request.pageSize != 16384)) {
        problem = QStringLiteral("Rozmiar strony musi wynosić 4096, 8192 albo 16384.");
        return std::nullopt;
    }
    const QString base = parser.value(QStringLiteral("schema-dir"));
    request.folder =
        base.isEmpty() ? FbSchemaApplier::SchemaFolder(request.schema) : QDir(base).filePath(request.schema);
    request.demoFolder = base.isEmpty()
                             ? FbSchemaApplier::SchemaFolder(QStringLiteral("demo/") + request.schema)
                             : QDir(base).filePath(QStringLiteral("demo/") + request.schema);
    request.options.database = request.database;
    request.options.user = parser.value(QStringLiteral("user"));
    return request;
}

// A local file needs no password: the embedded engine does not check it.
bool TakePassword(Request& request, const KvnCreateDb::PasswordPrompt& prompt, QString& problem) {
    if (qEnvironmentVariableIsSet(kPasswordVariable)) {
        request.options.password = qEnvironmentVariable(kPasswordVariable);
        return true;
    }
    if (FbConnection::IsLocalAddress(request.database))
        return true;
    const std::optional<QString> answer = prompt ? prompt() : std::nullopt;
    if (!answer) {
        problem =
            QStringLiteral("Brak hasła do serwera: ustaw zmienną %1 albo uruchom narzędzie na terminalu.")
                .arg(QLatin1String(kPasswordVariable));
        return false;
    }
    request.options.password = *answer;
    return true;
}

void ReportProgress(FbSchemaApplier& applier, QTextStream& out) {
    applier.SetOnApplied([&out](const QString& name) {
        out << QStringLiteral("Zastosowano skrypt %1").arg(name) << Qt::endl;
    });
}

// Fills a freshly created database and returns the schema's scripts applied; the demo data are
// noted as intended first, so that a database left by an interrupted run shows as incomplete until
// they are in.
QStringList Fill(FbConnection& connection, const Request& request, QTextStream& out) {
    FbSchemaApplier applier(connection);
    ReportProgress(applier, out);
    if (request.demo)
        applier.Intend(request.demoFolder, kDemoPrefix);
    const QStringList applied = applier.Apply(request.folder);
    if (request.demo)
        applier.Apply(request.demoFolder, kDemoPrefix);
    return applied;
}

void ReportCreated(const Request& request, const QStringList& applied, QTextStream& out) {
    out << QStringLiteral("Utworzono bazę danych %1 (skrypty: %2)").arg(request.database, applied.join(", "))
        << Qt::endl;
    if (request.demo)
        out << QStringLiteral("Wczytano dane pokazowe") << Qt::endl;
}

void DropQuietly(FbConnection& connection) {
    try {
        connection.Drop();
    } catch (const FbError&) {
        connection.Close();
    }
}

// Gives the finished file the target's name at once, never over a file that appeared meanwhile;
// where the file system cannot rename so, a second link to the file takes the name.
void MoveIntoPlace(const QString& made, const QString& target) {
    const QByteArray from = QFile::encodeName(made);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return;
    if (errno == EINVAL && ::link(from.constData(), to.constData()) == 0) {
        QFile::remove(made);
        return;
    }
    throw FbError(QStringLiteral("Nie można nadać bazie danych nazwy %1: %2")
                      .arg(target, QString::fromLocal8Bit(std::strerror(errno))));
}

// A local database is made in a file beside the target and takes the target's name only when
// complete, so an interrupted run (even killed) never leaves a half-made database under that name.
void CreateLocal(const Request& request, QTextStream& out) {
    const QString target = request.database;
    if (QFileInfo::exists(target))
        throw FbError(
            QStringLiteral("Plik bazy danych już istnieje: %1 (istniejącą bazę uaktualnia --upgrade)")
                .arg(target));
    QLockFile lock(target + QStringLiteral(".lock"));
    if (!lock.tryLock(0))
        throw FbError(QStringLiteral("Bazę danych %1 tworzy właśnie inny proces").arg(target));
    // Under the lock a file left under this name is what a killed run left behind.
    const QString made = target + QStringLiteral(".tworzona");
    QFile::remove(made);
    Request inMaking = request;
    inMaking.options.database = made;
    // The file is not the database until it is complete, so its many small commits need not
    // wait for the disk; the finished database writes through to the disk like any other.
    inMaking.options.forcedWrites = false;
    FbConnection connection;
    connection.Create(inMaking.options, request.pageSize);
    try {
        const QStringList applied = Fill(connection, request, out);
        connection.Close();
        inMaking.options.forcedWrites = true;
        connection.Open(inMaking.options);
        connection.Close();
        MoveIntoPlace(made, target);
        ReportCreated(request, applied, out);
    } catch (const EKvnError&) {
        DropQuietly(connection);
        QFile::remove(made);
        throw;
    }
}

// On a server the database is complete once its last script is recorded (see --check); a failed
// run drops what it made.
void CreateOnServer(const Request& request, QTextStream& out) {
    FbConnection connection;
    connection.Create(request.options, request.pageSize);
    try {
        ReportCreated(request, Fill(connection, request, out), out);
    } catch (const EKvnError&) {
        DropQuietly(connection);
        throw;
    }
}

void Create(const Request& request, QTextStream& out) {
    if (FbConnection::IsLocalAddress(request.database))
        CreateLocal(request, out);
    else
        CreateOnServer(request, out);
}

// The demo data belong to a database whose creation asked for them, even if it was interrupted.
bool WantsDemo(FbSchemaApplier& applier, const Request& request) {
    return request.demo || (request.schema == QLatin1String("main") && applier.Intended(kDemoPrefix));
}

void Upgrade(const Request& request, QTextStream& out) {
    FbConnection connection;
    connection.Open(request.options);
    FbSchemaApplier applier(connection);
    ReportProgress(applier, out);
    QStringList applied = applier.Apply(request.folder);
    if (WantsDemo(applier, request))
        applied += applier.Apply(request.demoFolder, kDemoPrefix);
    if (applied.isEmpty())
        out << QStringLiteral("Baza danych %1 jest aktualna").arg(request.database) << Qt::endl;
    else
        out << QStringLiteral("Uaktualniono bazę danych %1 (skrypty: %2)")
                   .arg(request.database, applied.join(", "))
            << Qt::endl;
}

int Check(const Request& request, QTextStream& out) {
    FbConnection connection;
    connection.Open(request.options);
    FbSchemaApplier applier(connection);
    QStringList missing = applier.Pending(request.folder);
    if (WantsDemo(applier, request))
        for (const QString& name : applier.Pending(request.demoFolder, kDemoPrefix))
            missing << kDemoPrefix + name;
    if (missing.isEmpty()) {
        out << QStringLiteral("Baza danych %1 jest kompletna").arg(request.database) << Qt::endl;
        return 0;
    }
    out << QStringLiteral("Baza danych %1 jest niekompletna (brak: %2)")
               .arg(request.database, missing.join(", "))
        << Qt::endl;
    return kIncomplete;
}

// The installation key: 32 random bytes as 64 hexadecimal digits, readable by its owner only. An
// existing key is never replaced: the passwords sealed under it would be lost.
void MakeKeyFile(const QString& path, QTextStream& out) {
    if (QFileInfo::exists(path)) {
        out << QStringLiteral("Plik klucza instalacji %1 już istnieje: pozostaje bez zmian").arg(path)
            << Qt::endl;
        return;
    }
    QByteArray key(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                         reinterpret_cast<quint32*>(key.data() + key.size()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(key.toHex() + '\n') != 65 || !file.flush())
        throw EKvnError(
            QStringLiteral("Nie można zapisać pliku klucza instalacji %1: %2").arg(path, file.errorString()));
    out << QStringLiteral("Utworzono plik klucza instalacji %1").arg(path) << Qt::endl;
}

} // namespace

int KvnCreateDb::Run(const QStringList& arguments, QTextStream& out, QTextStream& err,
                     const PasswordPrompt& prompt) {
    QCommandLineParser parser;
    DefineOptions(parser);
    if (!parser.parse(arguments)) {
        err << parser.errorText() << Qt::endl << parser.helpText();
        return 2;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return 0;
    }
    QString problem;
    std::optional<Request> request = ReadRequest(parser, problem);
    if (!request) {
        err << problem << Qt::endl << parser.helpText();
        return 2;
    }
    if (!TakePassword(*request, prompt, problem)) {
        err << problem << Qt::endl;
        return 1;
    }
    try {
        if (request->check)
            return Check(*request, out);
        if (request->upgrade)
            Upgrade(*request, out);
        else
            Create(*request, out);
        if (parser.isSet(QStringLiteral("key-file")))
            MakeKeyFile(parser.value(QStringLiteral("key-file")), out);
    } catch (const EKvnError& error) {
        err << error.Message() << Qt::endl;
        return 1;
    }
    return 0;
}

std::optional<QString> KvnCreateDb::PromptAtTerminal() {
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    termios saved{};
    if (::tcgetattr(STDIN_FILENO, &saved) != 0)
        return std::nullopt;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    std::fputs("Hasło: ", stderr);
    std::fflush(stderr);
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fputs("\n", stderr);
    if (!read)
        return std::nullopt;
    return QString::fromStdString(line);
}
