#include "framework/program/KvnPrivateFolder.h"

#include "framework/program/KvnProgram.h"
#include "platform/core/KvnError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <unistd.h>

namespace {

const QString kPrefiksKatalogu = QStringLiteral("kvn-przegladarka-");

// Folders of runs whose process is gone; a running program's folder is left alone.
void UsunPozostalosci(const QString& tempRoot) {
    const QDir root(tempRoot);
    const QRegularExpression nazwa(QStringLiteral("^") + kPrefiksKatalogu + QStringLiteral("(\\d+)-"));
    for (const QFileInfo& info :
         root.entryInfoList({kPrefiksKatalogu + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch m = nazwa.match(info.fileName());
        if (!m.hasMatch() || info.ownerId() != ::getuid())
            continue;
        const pid_t pid = pid_t(m.captured(1).toLongLong());
        if (pid == ::getpid() || ::kill(pid, 0) == 0)
            continue;
        QDir(info.absoluteFilePath()).removeRecursively();
    }
}

QTemporaryDir& Katalog() {
    static QTemporaryDir* katalog = [] {
        // The program's working folder ([PROGRAM] KatalogRoboczy of its settings) when there is a
        // program, so the files of patients stay where the installation puts its work files.
        const TKvnProgram* program = TKvnProgram::Current();
        const QString root = program ? program->TempDirectory()
                                     : QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        UsunPozostalosci(root);
        auto* dir = new QTemporaryDir(
            QDir(root).filePath(kPrefiksKatalogu + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
        if (!dir->isValid())
            throw EKvnError(QStringLiteral("Nie można utworzyć katalogu plików przeglądarki"));
        QFile::setPermissions(dir->path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qAddPostRoutine([] { delete katalog; });
        return dir;
    }();
    return *katalog;
}

} // namespace

QString KvnPrivateFolder() {
    return Katalog().path();
}
