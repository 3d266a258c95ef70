#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// base: the description of a unit "base" beside it, for one told by its differences.
// expand: the run prints the unit in full instead (into header).
Generated Generate(const QByteArray& description, const QByteArray& base = {}, bool expand = false) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("unit.xbind"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(description);
    file.close();
    if (!base.isEmpty()) {
        QFile other(dir.filePath(QStringLiteral("base.xbind")));
        EXPECT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(base);
    }
    QProcess process;
    const QString tool =
        QDir(qEnvironmentVariable("KVN_BINARY_DIR")).filePath(QStringLiteral("tools/kvn-xmlbind"));
    if (expand) {
        process.start(tool, {QStringLiteral("--expand"), path});
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
                QString::fromUtf8(process.readAllStandardOutput())};
    }
    process.start(tool, {path, dir.filePath(QStringLiteral("unit_xbind.h")),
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

// A unit told by its differences from another: the other's types under this unit's names, each
// reference following its type's new name, what the root no longer reaches left out.
const QByteArray kBase = "unit base\nkinds text signed unsigned\nroot komunikat TXMLKomunikat_2\n"
                         "type TXMLKomunikat_2\n  attribute wersja\n  single naglowek TXMLNaglowek_2\n"
                         "  list pozycja TXMLPozycja_2\n  list nfz:badanie TXMLBadanie_2\n"
                         "type TXMLNaglowek_2\n  attribute nr unsigned\n"
                         "type TXMLPozycja_2 collection kod TXMLKod_2\n  attribute ilosc\n  attribute uwaga\n"
                         "type TXMLKod_2\n  attribute kod\n"
                         "type TXMLBadanie_2\n  single wynik TXMLWynik_2\n"
                         "type TXMLWynik_2\n  attribute opis\n";

TEST(KvnXmlBind, AUnitLikeAnotherComesOutInFull) {
    const QByteArray like =
        "unit u\nnamespace U\nlike base\nsuffix _2 _1\n"
        "type TXMLKomunikat like TXMLKomunikat_2\n  drop nfz:badanie\n"
        "  attribute nr-gen unsigned\n"
        "type TXMLPozycjaStara like TXMLPozycja_2 interface IXMLPozycja7 list-class TXMLPozList\n"
        "  tag ilosc nfz:ilosc\n  kind nfz:ilosc signed\n  drop uwaga\n"
        "type TXMLKod_1\n  attribute kod signed\n";
    const Generated expanded = Generate(like, kBase, true);
    ASSERT_EQ(expanded.code, 0) << expanded.err.toStdString();
    EXPECT_EQ(
        expanded.header.toStdString(),
        "unit u\nnamespace U\nnumbers lenient\nkinds text signed unsigned\nroot komunikat TXMLKomunikat\n"
        "\ntype TXMLKomunikat\n  attribute wersja\n  single naglowek TXMLNaglowek_1\n"
        "  list pozycja TXMLPozycjaStara\n  attribute nr-gen unsigned\n"
        "\ntype TXMLNaglowek_1\n  attribute nr unsigned\n"
        "\ntype TXMLPozycjaStara interface IXMLPozycja7 list-class TXMLPozList collection kod TXMLKod_1\n"
        "  attribute nfz:ilosc signed\n"
        "\ntype TXMLKod_1\n  attribute kod signed\n");
    // The expansion is a description of the same unit.
    const Generated fromLike = Generate(like, kBase);
    const Generated fromExpansion = Generate(expanded.header.toUtf8());
    ASSERT_EQ(fromLike.code, 0) << fromLike.err.toStdString();
    EXPECT_EQ(fromLike.header, fromExpansion.header);
    for (const char* declaration :
         {"using IXMLPozycja7 = TXMLPozycjaStara;", "using IXMLPozycja7List = TXMLPozList;",
          "IXMLPozycja7List Get_Pozycja() const;", "IXMLPozycja7 Get_Item(int index) const;",
          "qint32 Get_Ilosc() const;"})
        EXPECT_TRUE(fromLike.header.contains(QString::fromLatin1(declaration))) << declaration;
    EXPECT_FALSE(fromLike.header.contains(QStringLiteral("TXMLWynik")));
}

TEST(KvnXmlBind, AWrongDifferenceIsRefusedNamingItsLine) {
    const QByteArray head = "unit u\nlike base\n";
    const struct {
        QByteArray description;
        const char* error;
    } cases[] = {
        {head + "type TXMLX like TXMLBrak\n", "unit.xbind:3: \"TXMLBrak\" is no type of base"},
        {head + "type TXMLN like TXMLNaglowek_2\n  drop nr2\n",
         "unit.xbind:4: \"TXMLN\" has no \"nr2\" to drop"},
        {head + "type TXMLN like TXMLNaglowek_2\n  tag nr2 nr3\n", "unit.xbind:4: \"TXMLN\" has no \"nr2\""},
        {head + "type TXMLK like TXMLKomunikat_2\n  kind naglowek signed\n",
         "unit.xbind:4: \"TXMLK\" has no value \"naglowek\""},
        {head + "type TXMLA like TXMLNaglowek_2\ntype TXMLB like TXMLNaglowek_2\n",
         "unit.xbind:4: type \"TXMLNaglowek_2\" of base is taken twice"},
        {"unit u\nroot komunikat TXMLK\nlike base\n",
         "unit.xbind:3: \"like\" stands once, before the unit's other lines"},
        {"unit u\nroot komunikat TXMLK\ntype TXMLK like TXMLKomunikat_2\n",
         "unit.xbind:3: \"like\" of a type needs a \"like\" of the unit before it"},
        // A change the root no longer reaches is a fault; an untouched type of the other unit is left out.
        {head + "type TXMLK like TXMLKomunikat_2\n  drop naglowek\ntype TXMLN like TXMLNaglowek_2\n",
         "unit.xbind:5: type \"TXMLN\" is reached from no element of the root"},
        // Two types of the other unit that come to one name.
        {head + "suffix _2\ntype TXMLKod like TXMLNaglowek_2\n", "type \"TXMLKod\" is given twice"},
        {"unit u\nlike brak\n", "brak.xbind: cannot be read"},
    };
    for (const auto& c : cases) {
        const Generated run = Generate(c.description, kBase);
        EXPECT_EQ(run.code, 1) << c.error;
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.error)))
            << c.error << ": " << run.err.toStdString();
        EXPECT_TRUE(run.header.isEmpty());
    }
}

// A unit read from a service description: the WSDL's schema and the schema it imports, each
// type a class under its own name, each global element a class of its own over its type's.
namespace {

struct GeneratedSource {
    int code = -1;
    QString err;
    QString header;
    QString source;
};

GeneratedSource GenerateFromSchema(const QByteArray& description) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write(QStringLiteral("unit.xbind"), description);
    write(QStringLiteral("opis/usluga.wsdl"),
          "<?xml version=\"1.0\"?>\n"
          "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" targetNamespace=\"urn:ws\">\n"
          "<wsdl:types><xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:ws\"\n"
          "  xmlns:ns=\"urn:ws\" xmlns:t=\"urn:t\">\n"
          "<xs:import namespace=\"urn:t\" schemaLocation=\"typy/typy.xsd\"/>\n"
          "<xs:element name=\"ZapisRequest\" type=\"ns:ZapisRequest\"/>\n"
          "<xs:complexType name=\"ZapisRequest\"><xs:sequence>\n"
          "  <xs:element name=\"numer\" type=\"t:NumerOIDMT\"/>\n"
          "  <xs:element name=\"status\" type=\"t:StatusEnum\" minOccurs=\"0\"/>\n"
          "</xs:sequence></xs:complexType>\n"
          "<xs:element name=\"OdczytRequest\" type=\"ns:OdczytRequest\"/>\n"
          "<xs:complexType name=\"OdczytRequest\"><xs:choice>\n"
          "  <xs:element name=\"klucz\" type=\"xs:string\"/>\n"
          "  <xs:element name=\"osoba\" type=\"t:OsobaMT\" maxOccurs=\"unbounded\"/>\n"
          "</xs:choice></xs:complexType>\n"
          "</xs:schema></wsdl:types></wsdl:definitions>\n");
    write(
        QStringLiteral("opis/typy/typy.xsd"),
        "<?xml version=\"1.0\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" targetNamespace=\"urn:t\" xmlns=\"urn:t\"\n"
        "  elementFormDefault=\"qualified\">\n"
        "<xs:simpleType name=\"StatusEnum\"><xs:restriction base=\"xs:string\">\n"
        "  <xs:enumeration value=\"A\"/><xs:enumeration "
        "value=\"urn:b:c\"/></xs:restriction></xs:simpleType>\n"
        "<xs:simpleType name=\"Licznik\"><xs:restriction base=\"xs:unsignedInt\"/></xs:simpleType>\n"
        "<xs:complexType name=\"OIDMT\"><xs:sequence><xs:element name=\"root\" type=\"xs:string\"/>\n"
        "  </xs:sequence><xs:attribute name=\"wersja\" type=\"Licznik\"/></xs:complexType>\n"
        "<xs:complexType name=\"NumerOIDMT\"><xs:complexContent><xs:extension base=\"OIDMT\"><xs:sequence>\n"
        "  <xs:element name=\"ilośćLeku\" "
        "type=\"xs:int\"/></xs:sequence></xs:extension></xs:complexContent>\n"
        "</xs:complexType>\n"
        "<xs:complexType name=\"OsobaMT\"><xs:sequence>\n"
        "  <xs:element name=\"imie\" type=\"xs:string\" maxOccurs=\"unbounded\"/>\n"
        "  <xs:element name=\"nazwisko\"><xs:complexType><xs:simpleContent><xs:extension "
        "base=\"xs:string\">\n"
        "    <xs:attribute name=\"czlon\" "
        "type=\"xs:string\"/></xs:extension></xs:simpleContent></xs:complexType>\n"
        "  </xs:element></xs:sequence></xs:complexType>\n"
        "<xs:complexType name=\"Nieuzywany\"><xs:sequence><xs:element name=\"x\" type=\"xs:long\"/>\n"
        "  </xs:sequence></xs:complexType>\n"
        "</xs:schema>\n");
    QProcess process;
    const QString tool =
        QDir(qEnvironmentVariable("KVN_BINARY_DIR")).filePath(QStringLiteral("tools/kvn-xmlbind"));
    process.start(tool,
                  {dir.filePath(QStringLiteral("unit.xbind")), dir.filePath(QStringLiteral("unit_xbind.h")),
                   dir.filePath(QStringLiteral("unit_xbind.cpp")), QStringLiteral("x/unit_xbind.h")});
    EXPECT_TRUE(process.waitForFinished(60000));
    GeneratedSource run{process.exitCode(), QString::fromUtf8(process.readAllStandardError()), {}, {}};
    QFile header(dir.filePath(QStringLiteral("unit_xbind.h")));
    if (header.open(QIODevice::ReadOnly))
        run.header = QString::fromUtf8(header.readAll());
    QFile source(dir.filePath(QStringLiteral("unit_xbind.cpp")));
    if (source.open(QIODevice::ReadOnly))
        run.source = QString::fromUtf8(source.readAll());
    return run;
}

} // namespace

TEST(KvnXmlBind, AServiceDescriptionIsReadWithTheSchemasItImports) {
    const GeneratedSource run = GenerateFromSchema("unit u\nnamespace U::Typy\nschema opis/usluga.wsdl\n");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (const char* declaration :
         {"namespace U::Typy {",
          // A message's type takes "2"; its element is a class of its own over it.
          "class ZapisRequest2 : public XmlBoundNode {", "class ZapisRequest : public ZapisRequest2 {",
          "static QString Namespace() { return QStringLiteral(\"urn:ws\"); }",
          // An extension derives from its base; a Polish name makes an ASCII accessor.
          "class NumerOIDMT : public OIDMT {", "qint32 Get_IloscLeku() const;", "quint32 Get_Wersja() const;",
          // Repeated values are a text list, an anonymous simple content its holder's own type.
          "XmlBoundList Get_Imie() const;", "OsobaMT_nazwisko Get_Nazwisko() const;",
          "QString Get_Text() const", "OsobaMTList Get_Osoba() const;",
          "enum class StatusEnum { A, urn_b_c };", "std::span<const XmlBoundElement> Elements();",
          // With no choice of elements every type of the description is bound.
          "class Nieuzywany : public XmlBoundNode {"})
        EXPECT_TRUE(run.header.contains(QString::fromUtf8(declaration))) << declaration;
    for (const char* item :
         {// The message's children unqualified, the imported schema's in its namespace.
          "XmlSingleItem(\"numer\", kNumerOIDMT, \"\")", "XmlValueItem(\"status\", XmlValueKind::Text, \"\")",
          "XmlValueItem(\"ilośćLeku\", XmlValueKind::Signed, \"urn:t\")",
          "XmlAttributeItem(\"wersja\", XmlValueKind::Unsigned, \"\")",
          "constinit const XmlBoundType kNumerOIDMT{&Unit, \"NumerOIDMT\", &kOIDMT,",
          "{\"ZapisRequest\", \"urn:ws\", &kZapisRequest2}", "{\"OIDMT\", \"urn:t\", &kOIDMT}"})
        EXPECT_TRUE(run.source.contains(QString::fromUtf8(item))) << item;
}

TEST(KvnXmlBind, AServiceUnitKeepsTheElementsItNamesAndTellsWhatItAdds) {
    const GeneratedSource run = GenerateFromSchema(
        "unit u\nrename urn:t OsobaMT Osoba2MT\nschema opis/usluga.wsdl\nelements OdczytRequest\n"
        "element NowyRequest NowyRequest2 urn:ws\n"
        "enumeration Kierunek urn:t ROSNACO MALEJACO\n"
        "qualify urn:t\n"
        "type Osoba2MT like Osoba2MT\n  value pesel\n"
        "qualify none\n"
        "type NowyRequest2 named NowyRequest urn:ws\n  single osoba Osoba2MT\n  value uwagi ns urn:inne\n");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    for (const char* declaration :
         {"class OdczytRequest : public OdczytRequest2 {", "class NowyRequest : public NowyRequest2 {",
          "class Osoba2MT : public XmlBoundNode {", "QString Get_Pesel() const;",
          "enum class Kierunek { ROSNACO, MALEJACO };"})
        EXPECT_TRUE(run.header.contains(QString::fromUtf8(declaration))) << declaration;
    // What only the elements left out reach is no part of the unit.
    for (const char* absent :
         {"class ZapisRequest", "class NumerOIDMT", "class Nieuzywany", "class OsobaMT "})
        EXPECT_FALSE(run.header.contains(QString::fromUtf8(absent))) << absent;
    for (const char* item :
         {"XmlValueItem(\"pesel\", XmlValueKind::Text, \"urn:t\")",
          "XmlSingleItem(\"osoba\", kOsoba2MT, \"\")",
          "XmlValueItem(\"uwagi\", XmlValueKind::Text, \"urn:inne\")",
          "{\"NowyRequest\", \"urn:ws\", &kNowyRequest2}", "{\"NowyRequest\", \"urn:ws\", &kNowyRequest2}"})
        EXPECT_TRUE(run.source.contains(QString::fromUtf8(item))) << item;
}

TEST(KvnXmlBind, AWrongServiceUnitIsRefused) {
    const struct {
        QByteArray description;
        const char* error;
    } cases[] = {
        {"unit u\nschema opis/brak.wsdl\n", "brak.wsdl: cannot be read"},
        {"unit u\nschema opis/usluga.wsdl\nelements BrakRequest\n",
         "the schema has no element \"BrakRequest\""},
        {"unit u\nschema opis/usluga.wsdl\nrename urn:t OsobaMT X\n", "\"rename\" stands before \"schema\""},
        {"unit u\nschema opis/usluga.wsdl\nelement Nowy Brak2 urn:ws\n", "unknown type \"Brak2\""},
        {"unit u\nschema opis/usluga.wsdl\ntype OsobaMT like OsobaMT\n  drop brak\n",
         "\"OsobaMT\" has no \"brak\" to drop"},
    };
    for (const auto& c : cases) {
        const GeneratedSource run = GenerateFromSchema(c.description);
        EXPECT_EQ(run.code, 1) << c.error;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.error))) << c.error << ": " << run.err.toStdString();
        EXPECT_TRUE(run.header.isEmpty());
    }
}
