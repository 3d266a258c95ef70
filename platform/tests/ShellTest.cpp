#include "platform/os/KvnShell.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A desktop whose xdg-mime knows no program for any kind of file, and whose xdg-mime and
// xdg-open write down what they were asked; it stands first on the search path while the scope
// lives. Without tools it is the whole search path: a desktop with no xdg tools at all.
class DesktopWithoutPrograms {
public:
    explicit DesktopWithoutPrograms(bool tools = true) : m_path(qgetenv("PATH")) {
        if (tools)
            for (const char* tool : {"xdg-mime", "xdg-open"}) {
                const QString script =
                    Write(QString::fromLatin1(tool),
                          QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(Asked()).toUtf8());
                QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        qputenv("PATH", tools ? m_dir.path().toUtf8() + ':' + m_path : m_dir.path().toUtf8());
    }
    ~DesktopWithoutPrograms() { qputenv("PATH", m_path); }

    // A file of the desktop's folder with the content given; its path.
    QString Write(const QString& name, const QByteArray& content) const {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
        return file.fileName();
    }
    QString Folder() const { return m_dir.path(); }
    QString Asked() const { return m_dir.filePath(QStringLiteral("pytania.txt")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_path;
};

} // namespace

// The desktop's xdg-open would start and open the file nowhere: the shell asks for the kind's
// program first and says the file was not opened.
TEST(KvnShellTest, AFileKindNoDesktopProgramTakesIsNotOpened) {
    DesktopWithoutPrograms desktop;
    const QString pdf = desktop.Write(QStringLiteral("karta.pdf"), "%PDF-1.7\n");
    EXPECT_FALSE(KvnShell::Open(pdf, desktop.Folder()));
    QFile asked(desktop.Asked());
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_EQ(asked.readAll().trimmed(), QByteArray("query default application/pdf"));
}

// With no xdg-open on the desktop nothing can open the file: the shell says so without asking
// Qt, which would only warn that it found no launcher.
TEST(KvnShellTest, ADesktopWithoutItsToolsOpensNothingAndWarnsNothing) {
    DesktopWithoutPrograms desktop(false);
    const QString pdf = desktop.Write(QStringLiteral("karta.pdf"), "%PDF-1.7\n");
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings << message; });
    const bool opened = KvnShell::Open(pdf, desktop.Folder());
    qInstallMessageHandler(previous);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(desktop.Asked()));
}
