#include "tools/KvnCreateDb.h"

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbError.h"
#include "platform/firebird/FbSchemaApplier.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

const char* const kPasswordVariable = "KVN_DB_PASSWORD";

struct Request {
    QString database;
    QString schema;
    QString folder;
    QString demoFolder;
    bool demo = false;
    bool upgrade = false;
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
    parser.addOption({QStringLiteral("user"), QStringLiteral("Użytkownik serwera (domyślnie SYSDBA)."),
                      QStringLiteral("nazwa"), QStringLiteral("SYSDBA")});
    parser.addOption({QStringLiteral("page-size"),
                      QStringLiteral("Rozmiar strony nowej bazy (domyślnie 16384)."), QStringLiteral("bajty"),
                      QStringLiteral("16384")});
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
    request.schema =
        parser.isSet(QStringLiteral("documents")) ? QStringLiteral("documents") : QStringLiteral("main");
    if (request.demo && request.upgrade) {
        problem = QStringLiteral("Dane pokazowe wczytuje się tylko do nowej bazy.");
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

void Create(const Request& request, QTextStream& out) {
    if (FbConnection::IsLocalAddress(request.database) && QFileInfo::exists(request.database))
        throw FbError(
            QStringLiteral("Plik bazy danych już istnieje: %1 (istniejącą bazę uaktualnia --upgrade)")
                .arg(request.database));
    FbConnection connection;
    connection.Create(request.options, request.pageSize);
    try {
        FbSchemaApplier applier(connection);
        const QStringList applied = applier.Apply(request.folder);
        if (request.demo)
            applier.Run(request.demoFolder);
        out << QStringLiteral("Utworzono bazę danych %1 (skrypty: %2)")
                   .arg(request.database, applied.join(", "))
            << Qt::endl;
        if (request.demo)
            out << QStringLiteral("Wczytano dane pokazowe") << Qt::endl;
    } catch (const EKvnError&) {
        // A half-made database is of no use to anybody.
        try {
            connection.Drop();
        } catch (const FbError&) {
            connection.Close();
        }
        throw;
    }
}

void Upgrade(const Request& request, QTextStream& out) {
    FbConnection connection;
    connection.Open(request.options);
    FbSchemaApplier applier(connection);
    const QStringList applied = applier.Apply(request.folder);
    if (applied.isEmpty())
        out << QStringLiteral("Baza danych %1 jest aktualna").arg(request.database) << Qt::endl;
    else
        out << QStringLiteral("Uaktualniono bazę danych %1 (skrypty: %2)")
                   .arg(request.database, applied.join(", "))
            << Qt::endl;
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
        if (request->upgrade)
            Upgrade(*request, out);
        else
            Create(*request, out);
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
