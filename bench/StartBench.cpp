// The start of the ward program to its login dialog, offscreen over a demo database, against a
// plain Qt Widgets program showing a dialog of the same kind. Both are timed from the start of the
// process to the first dialog painted, told by the probe plugin of bench/start, which ends the
// process there.

#include "bench/BenchSupport.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString BinaryDir() {
    const QString binary = qEnvironmentVariable("KVN_BINARY_DIR");
    return binary.isEmpty()
               ? QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath()
               : binary;
}

QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        throw EKvnError(program + QStringLiteral(" nie zakończył się"));
    }
    const QString output = QString::fromUtf8(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw EKvnError(program + QStringLiteral(": ") + output);
    return output;
}

// A run of the program up to its first dialog; a run that ends anywhere else stops the benchmark.
class StartRun {
public:
    StartRun(QString program, QStringList arguments, QProcessEnvironment environment)
        : m_program(std::move(program)), m_arguments(std::move(arguments)),
          m_environment(std::move(environment)) {}

    void operator()() const {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(m_program, m_arguments);
        const bool finished = process.waitForFinished(60000);
        if (!finished) {
            process.kill();
            process.waitForFinished();
        }
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        if (!finished || !output.contains(QStringLiteral("dialog: Logowanie")))
            throw EKvnError(m_program + QStringLiteral(" nie pokazał okna logowania: ") + output +
                            QString::fromUtf8(process.readAllStandardError()));
    }

private:
    QString m_program;
    QStringList m_arguments;
    QProcessEnvironment m_environment;
};

} // namespace

int main(int argc, char** argv) {
    return bench::Main<QCoreApplication>(argc, argv, [&] {
        const QDir binary(BinaryDir());
        QTemporaryDir folder;
        const QString base = folder.filePath(QStringLiteral("demo.fdb"));
        const QString key = folder.filePath(QStringLiteral("kvn.key"));
        RunTool(binary.filePath(QStringLiteral("tools/kvn-createdb")),
                {QStringLiteral("--demo"), QStringLiteral("--key-file"), key, base});
        // The settings file scripts/run.sh writes.
        QFile settings(folder.filePath(QStringLiteral("system.ini")));
        if (!settings.open(QIODevice::WriteOnly))
            throw EKvnError(QStringLiteral("Nie można zapisać pliku ustawień"));
        settings.write(QStringLiteral("[DEMO]\nSERVER NAME=%1\n[OSOBA]\nUSERNAME=ADMINISTRATOR\n[PROGRAM]\n"
                                      "LOG=%2\n[INSTALACJA]\nPlikKlucza=%3\n")
                           .arg(base, folder.filePath(QStringLiteral("kvn.log")), key)
                           .toUtf8());
        settings.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_PLUGIN_PATH"), binary.filePath(QStringLiteral("bench/start")));
        environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("kvnstartprobe"));
        environment.insert(QStringLiteral("KVN_DB_PASSWORD"), QStringLiteral("demo"));
        const StartRun ours(binary.filePath(QStringLiteral("programs/Roduroz")), {settings.fileName()},
                            environment);
        const StartRun baseline(binary.filePath(QStringLiteral("bench/start/kvn-login-dialog-baseline")), {},
                                environment);
        // The first run of each reads the libraries from the disk; the figure is of a warm start.
        baseline();
        ours();
        bench::PrintRatio("start do okna logowania (Roduroz)", bench::Alternate(30, baseline, ours), 1.5);
        return 0;
    });
}
