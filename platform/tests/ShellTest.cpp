#include "platform/os/KvnShell.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A desktop whose xdg-mime knows no program for any kind of file, and writes down what it was
// asked; it stands first on the search path while the scope lives.
class DesktopWithoutPrograms {
public:
    DesktopWithoutPrograms() : m_path(qgetenv("PATH")) {
        const QString script =
            Write(QStringLiteral("xdg-mime"),
                  QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(Asked()).toUtf8());
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_dir.path().toUtf8() + ':' + m_path);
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
