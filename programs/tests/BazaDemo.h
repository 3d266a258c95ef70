#pragma once

#include "platform/firebird/FbConnection.h"
#include "platform/firebird/FbStatement.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A demo database made by the tool in a folder of its own, once for a test suite: nothing is made
// when KVN_BINARY_DIR does not name the build's binaries.
struct BazaDemo {
    std::unique_ptr<QTemporaryDir> folder;
    QString base;
    bool created = false;
    QString output;

    void Utworz() {
        const QString binary = qEnvironmentVariable("KVN_BINARY_DIR");
        if (binary.isEmpty())
            return;
        folder = std::make_unique<QTemporaryDir>();
        base = folder->filePath(QStringLiteral("demo.fdb"));
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(binary + QStringLiteral("/tools/kvn-createdb"), {QStringLiteral("--demo"), base});
        tool.waitForFinished(240000);
        created = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        output = QString::fromUtf8(tool.readAll());
    }

    // The first value the statement gives, read as SYSDBA on a connection of its own.
    QVariant Wartosc(const QString& sql) const {
        FbConnection polaczenie;
        FbConnectOptions opcje;
        opcje.database = base;
        opcje.user = QStringLiteral("SYSDBA");
        polaczenie.Open(opcje);
        FbStatement zapytanie(polaczenie, sql);
        zapytanie.Execute();
        const QVariant wartosc = zapytanie.Fetch() ? zapytanie.Value(0) : QVariant();
        zapytanie.Close();
        return wartosc;
    }
};
