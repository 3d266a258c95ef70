#include "platform/office/KvnOffice.h"
#include "platform/xml/XmlDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <zip.h>

#include <gtest/gtest.h>

namespace {

TEST(OfficeFilesTest, AnEmptyTextDocumentIsAnOpenDocumentPackageWithItsTypeFirstAndUncompressed) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Nowy dokument.odt"));
    // ".odt" needs no office program: the package is written directly.
    KvnOffice::NewDocument(QStringLiteral("/nonexistent/soffice"), dir.filePath(QStringLiteral("p")), file);

    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(z, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z, 0, 0, &st), 0);
    EXPECT_STREQ(st.name, "mimetype");
    EXPECT_EQ(st.comp_method, ZIP_CM_STORE);
    QByteArray type(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(z, 0, 0);
    ASSERT_NE(f, nullptr);
    zip_fread(f, type.data(), st.size);
    zip_fclose(f);
    EXPECT_EQ(type, QByteArray("application/vnd.oasis.opendocument.text"));
    EXPECT_GE(zip_name_locate(z, "META-INF/manifest.xml", 0), 0);
    zip_close(z);
    EXPECT_TRUE(KvnOffice::ItemNames(file).isEmpty());
}

TEST(OfficeFilesTest, TheLockFileLiesBesideTheDocumentAndTheProfileIsAFileAddress) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("Karta pacjenta.docx"));
    EXPECT_EQ(KvnOffice::LockFileName(file), dir.filePath(QStringLiteral(".~lock.Karta pacjenta.docx#")));
    EXPECT_FALSE(KvnOffice::Locked(file));
    QFile lock(KvnOffice::LockFileName(file));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();
    EXPECT_TRUE(KvnOffice::Locked(file));

    EXPECT_EQ(KvnOffice::ProfileArgument(QStringLiteral("/tmp/profil biurowy")),
              QStringLiteral("-env:UserInstallation=file:///tmp/profil%20biurowy"));
    EXPECT_EQ(KvnOffice::Address(QStringLiteral("/tmp/Dokument.DOC")).toString(),
              QStringLiteral("file:///tmp/Dokument.DOC"));
}

TEST(OfficeFilesTest, AProgramIsAvailableOnlyWhenItCanBeStarted) {
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("soffice"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const struct {
        QString program;
        bool available;
    } cases[] = {{QStringLiteral("sh"), true},
                 {QStringLiteral("/bin/sh"), true},
                 {plain, false}, // not executable
                 {dir.filePath(QStringLiteral("brak")), false},
                 {QStringLiteral("kvn-no-such-office-program"), false},
                 {QString(), false}};
    for (const auto& c : cases)
        EXPECT_EQ(KvnOffice::Available(c.program), c.available) << c.program.toStdString();
}

} // namespace
