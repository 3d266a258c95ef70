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
        // A type nothing binds.
        {kGood + "type TXMLSierota\n  attribute x\n",
         "unit.xbind:11: type \"TXMLSierota\" is reached from no element of the root"},
        // One class under two tags.
        {QByteArray(kGood).replace("  list pozycja TXMLPozycja\n",
                                   "  list pozycja TXMLPozycja\n  single inna TXMLPozycja\n"),
         "unit.xbind:9: type \"TXMLPozycja\" is bound under two tags, \"pozycja\" and \"inna\""},
        // Two children found by one local name.
        {QByteArray(kGood).replace("  list pozycja TXMLPozycja\n",
                                   "  list pozycja TXMLPozycja\n  list nfz:pozycja TXMLPozycja\n"),
         "unit.xbind:9: the child \"nfz:pozycja\" stands twice in \"TXMLKomunikat\""},
        // A collection with a child besides its items.
        {QByteArray(kGood)
             .replace("type TXMLKomunikat\n", "type TXMLKomunikat collection poz TXMLPoz\n")
             .append("type TXMLPoz\n"),
         "unit.xbind:8: collection \"TXMLKomunikat\" holds only its items and attributes, not \"pozycja\""},
        // Two accessors of one name: "nr-gen" and "nrgen" are both Get_Nrgen.
        {QByteArray(kGood).replace("  attribute nr-gen unsigned\n",
                                   "  attribute nr-gen unsigned\n  attribute nrgen\n"),
         "unit.xbind:8: the accessor Get_Nrgen of \"nrgen\" is given twice in \"TXMLKomunikat\""},
        // A collection's item read beside an attribute of the same name.
        {QByteArray(kGood)
             .replace("  list pozycja TXMLPozycja\n", "")
             .replace("type TXMLKomunikat\n", "type TXMLKomunikat collection pozycja TXMLPozycja\n")
             .replace("  attribute nr-gen unsigned\n", "  attribute nr-gen unsigned\n  attribute pozycja\n"),
         "unit.xbind:8: the accessor Get_Pozycja of \"pozycja\" is given twice in \"TXMLKomunikat\""},
        // A kind the unit does not carry.
        {QByteArray(kGood).replace("namespace U\n", "namespace U\nkinds text signed unsigned\n"),
         "unit.xbind:11: kind \"int64\" is not one of the unit's kinds (text, signed, unsigned)"},
    };
    for (const auto& c : cases) {
        const Generated run = Generate(c.description);
        EXPECT_EQ(run.code, 1) << c.error;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.error))) << run.err.toStdString();
        EXPECT_TRUE(run.header.isEmpty());
    }
}

TEST(KvnXmlBind, ARootMayBeACollectionOfItsItems) {
    const Generated run =
        Generate("unit u\nkinds text signed unsigned\nroot komunikat TXMLKom\n"
                 "type TXMLKom collection faktura TXMLFaktura\n  attribute wersja unsigned\n"
                 "type TXMLFaktura collection poz-faktury TXMLPozfaktury\n"
                 "type TXMLPozfaktury\n  attribute nr-poz unsigned\n");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (const char* declaration :
         {"static QString RootTag()", "TXMLFaktura Get_Faktura(int index) const;", "TXMLFaktura Add();",
          "TXMLFaktura Insert(int index);", "TXMLPozfaktury Get_Pozfaktury(int index) const;",
          "quint32 Get_Wersja() const;", "TXMLKom GetKom(XmlDocument& document"})
        EXPECT_TRUE(run.header.contains(QString::fromLatin1(declaration))) << declaration;
}
