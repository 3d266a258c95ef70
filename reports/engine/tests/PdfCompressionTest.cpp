#include "framework/program/KvnProgram.h"
#include "reports/engine/RptPdfCompression.h"
#include "reports/engine/RptReport.h"
#include "testsupport/PdfText.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <zlib.h>

namespace {

// Three pages of rows, so that the page streams are worth compressing.
const QString Template = QStringLiteral(R"X(<report name="Kompresja"><page>
    <band kind="title" name="B" height="280">%1</band>
    </page></report>)X");

QString Rows() {
    QString rows;
    for (int i = 0; i < 50; ++i)
        rows +=
            QStringLiteral(
                R"(<text name="W%1" top="%2" width="190" height="5">Wiersz %1: Żółć-Gęślińska, pobyt %1, kwota %1,00 zł</text>)")
                .arg(i)
                .arg(i * 5.5);
    return Template.arg(rows);
}

// What zlib makes of a kilobyte of one letter, through deflateInit as QPdfWriter starts it.
uLong Deflated(int level) {
    const QByteArray input(1024, 'a');
    QByteArray output(2048, 0);
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, level), Z_OK);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef*>(output.data());
    stream.avail_out = uInt(output.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    const uLong size = stream.total_out;
    deflateEnd(&stream);
    return size;
}

TEST(RptPdfCompression, TheSettingChoosesHowHardThePdfIsCompressedAndTheTextStaysTheSame) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    TKvnProgram program;
    RptReport report;
    report.LoadFromText(Rows());
    report.PrepareReport();
    QTemporaryDir folder;
    const auto exported = [&](const QString& setting) {
        if (setting.isNull())
            program.IniFile.DelKey(QStringLiteral("RAPORTY"), QStringLiteral("KompresjaPDF"));
        else
            program.IniFile.WriteAsString(QStringLiteral("RAPORTY"), QStringLiteral("KompresjaPDF"), setting);
        const QString path = folder.filePath(QStringLiteral("raport%1.pdf").arg(setting));
        report.ExportPdf(path);
        return path;
    };
    const QString stored = exported(QStringLiteral("0"));
    const QString fast = exported(QStringLiteral("1"));
    const QString smallest = exported(QStringLiteral("9"));
    EXPECT_GT(QFileInfo(stored).size(), QFileInfo(fast).size());
    EXPECT_GT(QFileInfo(fast).size(), QFileInfo(smallest).size());
    // No setting, or one zlib has no level for, gives the default.
    for (const QString& setting :
         {QString(), QStringLiteral("10"), QStringLiteral("-3"), QStringLiteral("x")}) {
        SCOPED_TRACE(setting.toStdString());
        EXPECT_EQ(QFileInfo(exported(setting)).size(), QFileInfo(fast).size());
    }
    const QString text = KvnPdfText::Read(fast);
    EXPECT_TRUE(
        KvnPdfText::InOrder(text, {"Wiersz 0: Żółć-Gęślińska, pobyt 0, kwota 0,00 zł", "Wiersz 49:"}));
    EXPECT_EQ(KvnPdfText::Read(stored), text);
    EXPECT_EQ(KvnPdfText::Read(smallest), text);
}

TEST(RptPdfCompression, OnlyThisThreadsStreamsTakeTheLevelAndOnlyWhileItIsSet) {
    const uLong compressed = Deflated(9);
    ASSERT_LT(compressed, 100u);
    {
        const RptPdfCompression level(0);
        // Stored: a little more than the kilobyte itself.
        EXPECT_GT(Deflated(9), 1024u);
        uLong elsewhere = 0;
        std::thread other([&] { elsewhere = Deflated(9); });
        other.join();
        EXPECT_EQ(elsewhere, compressed);
        {
            const RptPdfCompression inner(9);
            EXPECT_EQ(Deflated(0), compressed);
        }
        EXPECT_GT(Deflated(9), 1024u);
    }
    EXPECT_EQ(Deflated(9), compressed);
}

} // namespace
