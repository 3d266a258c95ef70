#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The generator is run as the build runs it: a description in, a header and a source out, or an
// error naming the description's line and no file written.
namespace {

struct Generated {
    int code = -1;
    QString err;
    QString header;
};

Generated Generate(const QByteArray& description) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.xbind"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(description);
    file.close();
    QProcess process;
    process.start(QDir(qEnvironmentVariable("KVN_BINARY_DIR")).filePath(QStringLiteral("tools/kvn-xmlbind")),
                  {path, dir.filePath(QStringLiteral("unit_xbind.h")),
                   dir.filePath(QStringLiteral("unit_xbind.cpp")), QStringLiteral("x/unit_xbind.h")});
    EXPECT_TRUE(process.waitForFinished(60000));
    Generated run{process.exitCode(), QString::fromUtf8(process.readAllStandardError()), {}};
    QFile header(dir.filePath(QStringLiteral("unit_xbind.h")));
    if (header.open(QIODevice::ReadOnly))
        run.header = QString::fromUtf8(header.readAll());
    return run;
}

const QByteArray kGood = "unit u\nnamespace U\nroot komunikat TXMLKomunikat\ntype TXMLKomunikat\n"
                         "  attribute wersja\n  attribute nfz:wersja\n  attribute nr-gen unsigned\n"
                         "  list pozycja TXMLPozycja\ntype TXMLPozycja\n  attribute nr int64\n";

} // namespace

TEST(KvnXmlBind, AccessorsAreNamedAfterTheNodesAndAPrefixedTwinTakesItsPrefix) {
    const Generated run = Generate(kGood);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (const char* declaration :
         {"QString Get_Wersja() const;", "QString Get_Wersja_nfz() const;", "quint32 Get_Nrgen() const;",
          "void Set_Nrgen(quint32 value);", "void Set_Nrgen(std::nullptr_t);",
          "TXMLPozycjaList Get_Pozycja() const;", "qint64 Get_Nr() const;",
          "using IXMLKomunikat = TXMLKomunikat;", "TXMLPozycja Get_Item(int index) const;",
          "TXMLKomunikat GetKomunikat(XmlDocument& document"})
        EXPECT_TRUE(run.header.contains(QString::fromLatin1(declaration))) << declaration;
}

TEST(KvnXmlBind, AWrongDescriptionIsRefusedNamingItsLine) {
    const struct {
        QByteArray description;
        const char* error;
    } cases[] = {
        {QByteArray(kGood).replace("int64", "decimal"), "unit.xbind:10: unknown value kind \"decimal\""},
        {QByteArray(kGood).replace("list pozycja TXMLPozycja", "list pozycja TXMLPozycjaa"),
         "unit.xbind:8: unknown type \"TXMLPozycjaa\""},
        {QByteArray(kGood).replace("  attribute nr-gen unsigned\n", "  attribute wersja\n"),
         "unit.xbind:7: \"wersja\" is given twice"},
        {QByteArray(kGood).replace("  list", "  lista"), "unit.xbind:8: unknown word \"lista\""},
    };
    for (const auto& c : cases) {
        const Generated run = Generate(c.description);
        EXPECT_EQ(run.code, 1) << c.error;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.error))) << run.err.toStdString();
        EXPECT_TRUE(run.header.isEmpty());
    }
}
