#include "platform/xml/XmlDocument.h"
#include "platform/core/KvnError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSoapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kAuthNs = QStringLiteral("http://xml.example.test/ws/kaas/login_types");

// The message of the error a parse raises, or an empty text when the parse succeeds.
QString ParseError(const QByteArray& data, const XmlLimits& limits = {}) {
    try {
        XmlDocument::Parse(data, limits);
    } catch (const EKvnError& error) {
        return error.Message();
    }
    return {};
}

QByteArray ElementWithAttributes(int count) {
    QByteArray xml = "<a";
    for (int i = 0; i < count; ++i)
        xml += " a" + QByteArray::number(i) + "='v>" + QByteArray::number(i) + "'";
    return xml + "/>";
}

QByteArray Nested(int depth, const QByteArray& inside = {}) {
    return QByteArray("<e>").repeated(depth) + inside + QByteArray("</e>").repeated(depth);
}

} // namespace

TEST(XmlDocument, SpecialCharactersAndPolishLettersRoundTrip) {
    const QString value = QStringLiteral("a & b < c > d \" e ' f ]]> zażółć gęślą jaźń ŁÓDŹ\ttab\nline");
    XmlDocument document = XmlDocument::Create(QStringLiteral("dane"));
    XmlNode item = document.Root().AddTextElement(QStringLiteral("wartosc"), value);
    item.SetAttribute(QStringLiteral("opis"), value);

    const QByteArray text = document.ToUtf8();
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << text.constData();
    EXPECT_TRUE(text.contains("a &amp; b &lt; c &gt; d")) << text.constData();
    EXPECT_TRUE(text.contains(QStringLiteral("zażółć gęślą jaźń ŁÓDŹ").toUtf8()))
        << "letters travel as UTF-8";
    EXPECT_TRUE(text.contains("opis=\"a &amp; b &lt; c &gt; d &quot; e")) << text.constData();

    const XmlDocument parsed = XmlDocument::Parse(text);
    const XmlNode readBack = parsed.Root().FindChild(QStringLiteral("wartosc"));
    EXPECT_EQ(readBack.Text(), value);
    EXPECT_EQ(readBack.Attribute(QStringLiteral("opis")), value);
}

TEST(XmlDocument, WritesWithOrWithoutDeclarationAndIndentation) {
    XmlDocument document = XmlDocument::Create(QStringLiteral("a"));
    document.Root().AddElement(QStringLiteral("b")).AddTextElement(QStringLiteral("c"), QStringLiteral("x"));
    document.Root().AddElement(QStringLiteral("d"));
    document.Root().AddTextElement(QStringLiteral("e"), QString());

    EXPECT_EQ(document.ToUtf8({.Declaration = false, .Indent = false}),
              QByteArray("<a><b><c>x</c></b><d/><e></e></a>\n"));
    EXPECT_EQ(document.ToUtf8({.Declaration = false, .Indent = true}),
              QByteArray("<a>\n  <b>\n    <c>x</c>\n  </b>\n  <d/>\n  <e></e>\n</a>\n"));
    EXPECT_EQ(document.ToUtf8({.Declaration = true, .Indent = false}),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b><c>x</c></b><d/><e></e></a>\n"));
}

TEST(XmlDocument, CharactersXmlCannotCarryAreRefused) {
    XmlDocument document = XmlDocument::Create(QStringLiteral("a"));
    XmlNode root = document.Root();
    EXPECT_THROW(root.SetText(QStringLiteral("ab\x01")), EKvnError);
    EXPECT_THROW(root.SetAttribute(QStringLiteral("x"), QString(QChar(0xFFFE))), EKvnError);
    EXPECT_THROW(root.AddElement(QStringLiteral("1zla nazwa")), EKvnError);
    EXPECT_THROW(root.AddElement(QStringLiteral("nieznany:x")), EKvnError);
}

TEST(XmlDocument, DeclaredEncodingIsHonouredOnParse) {
    // "Łódź" in ISO-8859-2.
    const QByteArray latin2("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><m>\xA3\xF3\x64\xBC</m>");
    EXPECT_EQ(XmlDocument::Parse(latin2).Root().Text(), QStringLiteral("Łódź"));
}

TEST(XmlDocument, MalformedInputGivesPolishMessageWithLine) {
    struct Case {
        QByteArray data;
        QString expected;
    } const cases[] = {
        {"<a>\n<b>\n</a>", QStringLiteral("(wiersz 3)")},
        {"<a/><b/>", QStringLiteral("(wiersz 1)")},
        {"", QStringLiteral("Niepoprawny dokument XML")},
        {"<a>\xC5</a>", QStringLiteral("Niepoprawny dokument XML")},
        {"<a x='1' x='2'/>", QStringLiteral("Niepoprawny dokument XML")},
        {"<p:a/>", QStringLiteral("Niepoprawny dokument XML")},
    };
    for (const auto& c : cases) {
        const QString message = ParseError(c.data);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Niepoprawny dokument XML: "))) << c.data.constData();
        EXPECT_TRUE(message.contains(c.expected)) << message.toStdString();
    }
}

TEST(XmlDocument, ExternalEntitiesAndDtdsAreNeverLoaded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString secretPath = dir.filePath(QStringLiteral("secret.txt"));
    const QString dtdPath = dir.filePath(QStringLiteral("evil.dtd"));
    {
        QFile secret(secretPath);
        ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
        secret.write("TAJNE-DANE");
        QFile dtd(dtdPath);
        ASSERT_TRUE(dtd.open(QIODevice::WriteOnly));
        dtd.write(QStringLiteral("<!ENTITY x SYSTEM \"file://%1\">").arg(secretPath).toUtf8());
    }
    const QByteArray secretUrl = "file://" + secretPath.toUtf8();
    const QByteArray dtdUrl = "file://" + dtdPath.toUtf8();
    const QByteArray payloads[] = {
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + secretUrl + "\">]><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtdUrl + "\"> %p;]><r>&x;</r>",
        "<!DOCTYPE r SYSTEM \"" + dtdUrl + "\"><r>&x;</r>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]><r>&x;</r>",
    };
    for (const QByteArray& payload : payloads) {
        try {
            const XmlDocument document = XmlDocument::Parse(payload);
            EXPECT_FALSE(document.ToUtf8().contains("TAJNE")) << payload.constData();
            EXPECT_FALSE(document.Root().Text().contains(QStringLiteral("TAJNE"))) << payload.constData();
        } catch (const EKvnError& error) {
            EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Niepoprawny dokument XML")))
                << error.Message().toStdString();
        }
    }
}

TEST(XmlDocument, EntityExpansionBombIsRefused) {
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        bomb += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            bomb += "&lol" + (level > 1 ? QByteArray::number(level - 1) : QByteArray()) + ";";
        }
        bomb += "\">\n";
    }
    bomb += "]>\n<lolz>&lol9;</lolz>";
    EXPECT_EQ(
        ParseError(bomb),
        QStringLiteral("Niepoprawny dokument XML: deklaracja typu dokumentu (DOCTYPE) jest niedozwolona"));
    XmlLimits withDoctype;
    withDoctype.AllowDoctype = true;
    EXPECT_EQ(ParseError(bomb, withDoctype),
              QStringLiteral("Niepoprawny dokument XML: deklaracje encji są niedozwolone (wiersz 3)"));
}

// No exchanged document has a document type: it is refused unless the caller allows one.
TEST(XmlDocument, PlainDoctypeAndPredefinedEntitiesAreAccepted) {
    const QByteArray text = "<!DOCTYPE m><m a=\"&quot;&#322;\">&lt;&amp;&gt;&#x141;<![CDATA[<x>]]></m>";
    EXPECT_EQ(
        ParseError(text),
        QStringLiteral("Niepoprawny dokument XML: deklaracja typu dokumentu (DOCTYPE) jest niedozwolona"));
    XmlLimits withDoctype;
    withDoctype.AllowDoctype = true;
    const XmlDocument document = XmlDocument::Parse(text, withDoctype);
    EXPECT_EQ(document.Root().Text(), QStringLiteral("<&>Ł<x>"));
    EXPECT_EQ(document.Root().Attribute(QStringLiteral("a")), QStringLiteral("\"ł"));
}

TEST(XmlDocument, ElementsAreBuiltInTheirNamespaces) {
    XmlDocument document = XmlDocument::Create(QStringLiteral("soapenv:Envelope"), kSoapNs);
    XmlNode envelope = document.Root();
    envelope.DeclareNamespace(QStringLiteral("auth"), kAuthNs);
    XmlNode body = envelope.AddElement(QStringLiteral("soapenv:Body"));
    XmlNode login = body.AddElement(QStringLiteral("auth:login"));
    XmlNode declared = body.AddElement(QStringLiteral("ewus:pyt"), QStringLiteral("urn:ewus"));
    declared.AddElement(QStringLiteral("ewus:numer_pesel"));
    XmlNode defaulted = body.AddElement(QStringLiteral("dane"), QStringLiteral("urn:dane"));
    defaulted.AddElement(QStringLiteral("w"));
    defaulted.AddElement(QStringLiteral("bez"), QString());
    login.SetAttribute(QStringLiteral("ewus:typ"), QStringLiteral("1"), QStringLiteral("urn:ewus"));

    const XmlDocument parsed = XmlDocument::Parse(document.ToUtf8());
    const XmlNode parsedBody = parsed.Root().FindChild(QStringLiteral("Body"), kSoapNs);
    ASSERT_FALSE(parsedBody.IsNull());
    EXPECT_EQ(parsedBody.QualifiedName(), QStringLiteral("soapenv:Body"));
    EXPECT_EQ(parsedBody.FindChild(QStringLiteral("login")).NamespaceUri(), kAuthNs);
    EXPECT_EQ(parsedBody.FindChild(QStringLiteral("login"))
                  .Attribute(QStringLiteral("typ"), QStringLiteral("urn:ewus")),
              QStringLiteral("1"));
    EXPECT_EQ(parsedBody.FindDescendant(QStringLiteral("numer_pesel")).NamespaceUri(),
              QStringLiteral("urn:ewus"));
    EXPECT_EQ(parsedBody.FindDescendant(QStringLiteral("numer_pesel")).Prefix(), QStringLiteral("ewus"));
    EXPECT_EQ(parsedBody.FindDescendant(QStringLiteral("w")).NamespaceUri(), QStringLiteral("urn:dane"));
    EXPECT_EQ(parsedBody.FindDescendant(QStringLiteral("bez")).NamespaceUri(), QString());
    EXPECT_TRUE(parsedBody.FindChild(QStringLiteral("login"), QString()).IsNull());
}

TEST(XmlDocument, ChildrenAreFoundAndIteratedByLocalNameAndNamespace) {
    const XmlDocument document =
        XmlDocument::Parse("<r xmlns:a='urn:a' xmlns:b='urn:b'>text<a:x n='1'/><!-- c -->"
                           "<b:x n='2'/><x n='3'/><a:x n='4'><y/></a:x></r>");
    const XmlNode root = document.Root();
    std::vector<QString> seen;
    for (XmlNode child = root.FirstChildElement(); child; child = child.NextSiblingElement()) {
        seen.push_back(child.Attribute(QStringLiteral("n")));
    }
    EXPECT_EQ(seen, (std::vector<QString>{"1", "2", "3", "4"}));
    EXPECT_EQ(root.ChildElements().size(), 4u);
    EXPECT_EQ(root.FindChildren(QStringLiteral("x")).size(), 4u);
    EXPECT_EQ(root.FindChildren(QStringLiteral("x"), QStringLiteral("urn:a")).size(), 2u);
    EXPECT_EQ(root.FindChild(QStringLiteral("x"), QStringLiteral("urn:b")).Attribute(QStringLiteral("n")),
              QStringLiteral("2"));
    EXPECT_EQ(root.FindChild(QStringLiteral("x"), QString()).Attribute(QStringLiteral("n")),
              QStringLiteral("3"));
    EXPECT_EQ(root.FindDescendant(QStringLiteral("y")).Parent().Attribute(QStringLiteral("n")),
              QStringLiteral("4"));
    EXPECT_TRUE(root.FindChild(QStringLiteral("brak")).IsNull());
    EXPECT_TRUE(root.Parent().IsNull());
}

TEST(XmlDocument, XPathUsesTheGivenPrefixes) {
    const XmlDocument document = XmlDocument::Parse(
        "<s:Envelope xmlns:s='urn:soap'><s:Body><ns2:odp xmlns:ns2='urn:ewus'>"
        "<ns2:status_ubezp ozn_rec='DN'>1</ns2:status_ubezp><ns2:osoba><ns2:imie>Jan</ns2:imie></ns2:osoba>"
        "<ns2:osoba><ns2:imie>Anna</ns2:imie></ns2:osoba></ns2:odp></s:Body></s:Envelope>");
    const XmlNamespaces ns{{QStringLiteral("soap"), QStringLiteral("urn:soap")},
                           {QStringLiteral("e"), QStringLiteral("urn:ewus")}};

    const auto names = document.XPathNodes(QStringLiteral("/soap:Envelope/soap:Body//e:imie"), ns);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].Text(), QStringLiteral("Anna"));
    EXPECT_EQ(document.XPathString(QStringLiteral("string(//e:status_ubezp/@ozn_rec)"), ns),
              QStringLiteral("DN"));
    EXPECT_EQ(document.XPathString(QStringLiteral("count(//e:osoba)"), ns), QStringLiteral("2"));
    const XmlNode body = document.XPathNode(QStringLiteral("//soap:Body"), ns);
    EXPECT_EQ(body.XPathNode(QStringLiteral("e:odp/e:osoba[2]/e:imie"), ns).Text(), QStringLiteral("Anna"));
    EXPECT_TRUE(document.XPathNode(QStringLiteral("//imie"), ns).IsNull()) << "no prefix means no namespace";
    EXPECT_THROW(document.XPathNodes(QStringLiteral("//x:imie"), ns), EKvnError);
    EXPECT_THROW(document.XPathNodes(QStringLiteral("//e:imie[")), EKvnError);
}

TEST(XmlDocument, CanonicalFormsMatchKnownOutput) {
    // The document subset example of Exclusive XML Canonicalization, section 2.2.
    const XmlDocument document = XmlDocument::Parse(
        "<n0:local xmlns:n0=\"foo:bar\" xmlns:n3=\"ftp://example.org\"><n1:elem2 "
        "xmlns:n1=\"http://example.net\" "
        "xml:lang=\"en\"><n3:stuff xmlns:n3=\"ftp://example.org\"/></n1:elem2></n0:local>");
    const XmlNode elem2 = document.Root().FindChild(QStringLiteral("elem2"));
    EXPECT_EQ(
        elem2.Canonicalize(XmlC14N::Inclusive),
        QByteArray(
            "<n1:elem2 xmlns:n0=\"foo:bar\" xmlns:n1=\"http://example.net\" xmlns:n3=\"ftp://example.org\" "
            "xml:lang=\"en\"><n3:stuff></n3:stuff></n1:elem2>"));
    EXPECT_EQ(elem2.Canonicalize(XmlC14N::Exclusive),
              QByteArray("<n1:elem2 xmlns:n1=\"http://example.net\" xml:lang=\"en\"><n3:stuff "
                         "xmlns:n3=\"ftp://example.org\"></n3:stuff></n1:elem2>"));
    EXPECT_EQ(
        elem2.Canonicalize(XmlC14N::Exclusive, false, {QStringLiteral("n0")}),
        QByteArray("<n1:elem2 xmlns:n0=\"foo:bar\" xmlns:n1=\"http://example.net\" xml:lang=\"en\"><n3:stuff "
                   "xmlns:n3=\"ftp://example.org\"></n3:stuff></n1:elem2>"));

    const XmlDocument whole = XmlDocument::Parse("<?xml version=\"1.0\"?>\n<!-- przed -->\n<doc b='2' "
                                                 "a=\"&#x31;\"><e/><!-- w --><t>&lt;ł&gt;\r\n</t></doc>");
    EXPECT_EQ(whole.Canonicalize(XmlC14N::Inclusive),
              QByteArray("<doc a=\"1\" b=\"2\"><e></e><t>&lt;\xC5\x82&gt;\n</t></doc>"));
    EXPECT_EQ(
        whole.Canonicalize(XmlC14N::Inclusive, true),
        QByteArray("<!-- przed -->\n<doc a=\"1\" b=\"2\"><e></e><!-- w --><t>&lt;\xC5\x82&gt;\n</t></doc>"));
}

TEST(XmlDocument, CopiesKeepTheirNamespaceBindings) {
    const XmlDocument source = XmlDocument::Parse("<s:E xmlns:s='urn:s' xmlns:d='urn:d'><s:B><d:blad "
                                                  "kod='1'><d:opis>Zły</d:opis></d:blad></s:B></s:E>");
    const XmlNode error = source.Root().FindDescendant(QStringLiteral("blad"));

    const QByteArray alone = error.ToUtf8();
    EXPECT_EQ(alone, QByteArray("<d:blad xmlns:d=\"urn:d\" kod=\"1\"><d:opis>Z\xC5\x82y</d:opis></d:blad>"));
    EXPECT_EQ(XmlDocument::Parse(alone).Root().NamespaceUri(), QStringLiteral("urn:d"));

    XmlDocument target = XmlDocument::Create(QStringLiteral("kopia"));
    const XmlNode copy = target.Root().AppendCopy(error);
    EXPECT_EQ(copy.NamespaceUri(), QStringLiteral("urn:d"));
    EXPECT_EQ(copy.FindChild(QStringLiteral("opis")).Text(), QStringLiteral("Zły"));
    XmlNode removable = target.Root().AddElement(QStringLiteral("usun"));
    removable.Remove();
    EXPECT_TRUE(removable.IsNull());
    EXPECT_EQ(target.Root().ChildElements().size(), 1u);
}

TEST(XmlDocument, DocumentsBeyondTheLimitsAreRefusedBeforeTheParser) {
    const QString attributes =
        QStringLiteral("Niepoprawny dokument XML: element ma więcej atrybutów niż dopuszczalne 1000");
    const QString depth = QStringLiteral(
        "Niepoprawny dokument XML: zagnieżdżenie elementów przekracza dopuszczalne 256 poziomów");
    struct Case {
        const char* name;
        QByteArray data;
        QString expected;
    } const cases[] = {
        {"2000 attributes", ElementWithAttributes(2000), attributes},
        {"1001 attributes deep inside", Nested(5, ElementWithAttributes(1001)), attributes},
        {"1000 attributes", ElementWithAttributes(1000), QString()},
        {"257 levels", Nested(257), depth},
        {"100000 levels", Nested(100000), depth},
        {"256 levels", Nested(256), QString()},
        {"5000 empty elements side by side", "<r>" + QByteArray("<e/>").repeated(5000) + "</r>", QString()},
        {"markup in comments, CDATA and instructions is not counted",
         "<?xml version='1.0'?><r><!-- " + ElementWithAttributes(2000) + " --><![CDATA[" + Nested(300) +
             "]]><?pi " + ElementWithAttributes(2000) + "?></r>",
         QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.data), c.expected) << c.name;
}

// The scan reads the characters with the grammar: a quote in a comment or an instruction of the
// internal subset opens no literal, and a UTF-16 character whose byte looks like a quote (U+0122,
// U+0127) is a letter. Otherwise the count stops and libxml2 compares the attributes of an
// element with each other in quadratic time.
TEST(XmlDocument, TheAttributeBoundHoldsWhateverTheQuotesOutsideTags) {
    const QString attributes =
        QStringLiteral("Niepoprawny dokument XML: element ma więcej atrybutów niż dopuszczalne 1000");
    const QByteArray many = ElementWithAttributes(2000);
    const auto utf16 = [](const QString& text, bool bom) {
        QByteArray bytes(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return bom ? QByteArray("\xFF\xFE") + bytes : bytes;
    };
    const QString wrapped =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r t=\"Ģ\"><!-- ħ' -->") +
        QString::fromLatin1(many) + QStringLiteral("</r>");
    XmlLimits withDoctype;
    withDoctype.AllowDoctype = true;
    struct Case {
        const char* name;
        QByteArray data;
        XmlLimits limits;
    } const cases[] = {
        {"a quote in a comment of the internal subset", "<!DOCTYPE r [<!-- don't -->]><r>" + many + "</r>",
         withDoctype},
        {"a quote in an instruction of the internal subset", "<!DOCTYPE r [<?pi it's?>]><r>" + many + "</r>",
         withDoctype},
        {"a declaration with a quoted '>' and a parameter reference",
         "<!DOCTYPE r [<!ENTITY % p \"'>\"> <!ATTLIST r a CDATA '\"'>]><r>" + many + "</r>", withDoctype},
        {"UTF-16 with a byte-order mark", utf16(wrapped, true), XmlLimits{}},
        {"UTF-16 without a byte-order mark", utf16(wrapped, false), XmlLimits{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseError(c.data, c.limits), attributes) << c.name;

    // A UTF-16 document within the bounds is read; an encoding whose markup is not single bytes is
    // refused before the parser.
    const XmlDocument small = XmlDocument::Parse(
        utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><r t=\"Ģ\">Łódź</r>"), true));
    EXPECT_EQ(small.Root().Text(), QStringLiteral("Łódź"));
    EXPECT_EQ(small.Root().Attribute(QStringLiteral("t")), QStringLiteral("Ģ"));
    EXPECT_EQ(ParseError("<?xml version=\"1.0\" encoding=\"UTF-7\"?><r a=+ACI-1+ACI-/>"),
              QStringLiteral("Niepoprawny dokument XML: nieobsługiwane kodowanie dokumentu UTF-7"));
}

TEST(XmlDocument, LimitsAreTheCallersToChoose) {
    XmlLimits limits;
    limits.MaxAttributes = 2;
    limits.MaxDepth = 3;
    EXPECT_THROW(XmlDocument::Parse(ElementWithAttributes(3), limits), EKvnError);
    EXPECT_THROW(XmlDocument::Parse(Nested(4), limits), EKvnError);
    EXPECT_FALSE(XmlDocument::Parse(Nested(3, ElementWithAttributes(2)), limits).IsNull());
}

// An NFZ drug list passes ten megabytes. libxml2 reading from memory refuses the end of such a
// document ("Huge input lookup") unless told that the document may be large.
TEST(XmlDocument, ADocumentOfMoreThanTenMegabytesParses) {
    QByteArray entry = "<pozycja kod=\"1\" ean=\"5909990110000\" symbol=\"11\"\n";
    for (const char* name : {"nazwa", "postac", "opak", "podm-odp"}) {
        entry += QByteArray("  ") + name + "=\"" + QByteArray(180, 'x') + "\"\n";
    }
    entry += "  ilosc-subst=\"50,0\" lb-sztuk=\"1\" status=\"A\"/>\n";
    const QByteArray data =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat>" + entry.repeated(14000) + "</komunikat>\n";
    ASSERT_GT(data.size(), 11'000'000);
    const XmlDocument document = XmlDocument::Parse(data);
    EXPECT_EQ(document.Root().ChildElements().size(), 14000u);
}

// A node written alone reads as it does in its document: written in place when no namespace
// declaration above it is needed, from a copy carrying the declarations it uses else.
TEST(XmlDocument, NodesWrittenAloneReadAsInTheirDocument) {
    const XmlDocument source =
        XmlDocument::Parse("<!-- przed --><r a='1'><w><x xml:lang='pl' b='\"'>\xC5\xBC&lt;</x><y/></w>"
                           "<z xmlns:p='urn:p'><p:q/></z></r>");
    const XmlNode root = source.Root();
    const XmlNode w = root.FindChild(QStringLiteral("w"));
    const XmlNode z = root.FindChild(QStringLiteral("z"));
    const struct {
        const char* name;
        XmlNode node;
        bool indent;
        QByteArray text;
    } cases[] = {
        {"root", root, false,
         "<r a=\"1\"><w><x xml:lang=\"pl\" b=\"&quot;\">\xC5\xBC&lt;</x><y/></w><z "
         "xmlns:p=\"urn:p\"><p:q/></z></r>"},
        {"inner", w, false, "<w><x xml:lang=\"pl\" b=\"&quot;\">\xC5\xBC&lt;</x><y/></w>"},
        {"inner indented", w, true, "<w>\n  <x xml:lang=\"pl\" b=\"&quot;\">\xC5\xBC&lt;</x>\n  <y/>\n</w>"},
        {"own declaration", z, false, "<z xmlns:p=\"urn:p\"><p:q/></z>"},
        {"declared above", z.FirstChildElement(), false, "<p:q xmlns:p=\"urn:p\"/>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.node.ToUtf8(c.indent), c.text) << c.name;
        EXPECT_EQ(XmlDocument::Parse(c.node.ToUtf8()).Root().NamespaceUri(), c.node.NamespaceUri()) << c.name;
    }
}

TEST(XmlDocument, AttributeAndElementNamesMustBeXmlNames) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"a", true},
                 {"_a.b-c9", true},
                 {"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", true},
                 {"\xC5\xBC"
                  "1",
                  true},
                 {"", false},
                 {"9a", false},
                 {"-a", false},
                 {".a", false},
                 {"a b", false},
                 {"a:b", false},
                 {"a=", false},
                 {"a\xC2\xA0", false}};
    for (const auto& c : cases) {
        XmlDocument document = XmlDocument::Create(QStringLiteral("r"));
        XmlNode root = document.Root();
        const QString name = QString::fromUtf8(c.name);
        const auto attribute = [&] { root.SetAttribute(name, QStringLiteral("1")); };
        const auto bound = [&] { root.SetAttribute(c.name, QStringLiteral("1")); };
        const auto element = [&] { root.AddElement(name, QString()); };
        if (c.valid) {
            EXPECT_NO_THROW(attribute()) << c.name;
            EXPECT_NO_THROW(bound()) << c.name;
            EXPECT_NO_THROW(element()) << c.name;
            EXPECT_EQ(root.Attribute(name), QStringLiteral("1")) << c.name;
        } else {
            EXPECT_THROW(attribute(), EKvnError) << c.name;
            EXPECT_THROW(bound(), EKvnError) << c.name;
            if (!name.contains(u':')) {
                EXPECT_THROW(element(), EKvnError) << c.name;
            }
        }
    }
}

TEST(XmlDocument, AttributesOfEveryLengthAreSetReplacedCopiedAndRemoved) {
    // Short values sit in their text node itself, longer ones in a copy of their own: both must
    // read, write, replace, copy and free alike.
    XmlDocument document = XmlDocument::Create(QStringLiteral("dane"));
    XmlNode element = document.Root().AddElement(QStringLiteral("e"));
    QString expected = QStringLiteral("<e");
    for (int length = 0; length <= 40; ++length) {
        const QString name = QStringLiteral("a%1").arg(length);
        QString value = QString(length, u'x');
        if (length >= 2)
            value[1] = length % 2 ? u'<' : u'&';
        element.SetAttribute(name, value);
        element.SetAttribute(name, value);
        expected += QStringLiteral(" %1=\"%2\"")
                        .arg(name, QString(value)
                                       .replace(u'&', QStringLiteral("&amp;"))
                                       .replace(u'<', QStringLiteral("&lt;")));
    }
    expected += QStringLiteral("/>");
    EXPECT_EQ(QString::fromUtf8(element.ToUtf8()), expected);
    for (int length = 0; length <= 40; length += 5)
        EXPECT_EQ(element.Attribute(QStringLiteral("a%1").arg(length)).size(), length);

    // Replacing keeps the attribute's place; a copy and a parse read the same.
    element.SetAttribute(QStringLiteral("a3"), QStringLiteral("nowa wartość dłuższa niż szesnaście"));
    element.SetAttribute(QStringLiteral("a30"), QStringLiteral("krótka"));
    EXPECT_EQ(element.Attributes().at(3).Value, QStringLiteral("nowa wartość dłuższa niż szesnaście"));
    EXPECT_EQ(element.Attributes().at(30).Value, QStringLiteral("krótka"));
    const XmlNode copy = document.Root().AppendCopy(element);
    EXPECT_EQ(copy.ToUtf8(), element.ToUtf8());
    EXPECT_EQ(XmlDocument::Parse(element.ToUtf8()).Root().Attributes().size(), 41u);
    element.RemoveAttribute(QStringLiteral("a7"));
    element.RemoveAttribute(QStringLiteral("a20"));
    EXPECT_EQ(element.Attributes().size(), 39u);
    EXPECT_FALSE(element.HasAttribute(QStringLiteral("a7")));
    element.SetAttribute(QStringLiteral("a7"), QStringLiteral("7"));
    EXPECT_EQ(element.Attributes().back().QualifiedName, QStringLiteral("a7"));
    document.Root().FindChild(QStringLiteral("e")).Remove();
    EXPECT_EQ(document.Root().ChildElements().size(), 1u);
}

TEST(XmlDocument, ATextKeptByItsCallerIsNotOverwrittenByTheNextWrite) {
    // A thread's writes reuse one array while nobody holds the last text: a held text must stay.
    const auto document = [](int n) {
        XmlDocument d = XmlDocument::Create(QStringLiteral("d"));
        for (int i = 0; i < n; ++i)
            d.Root().AddElement(QStringLiteral("e")).SetAttribute(QStringLiteral("n"), QString::number(i));
        return d;
    };
    const XmlDocument duzy = document(200);
    const XmlDocument maly = document(1);
    const QByteArray pierwszy = duzy.ToUtf8();
    const QByteArray drugi = maly.ToUtf8();
    EXPECT_NE(pierwszy, drugi);
    EXPECT_EQ(pierwszy, duzy.ToUtf8());
    EXPECT_TRUE(pierwszy.endsWith("<e n=\"199\"/></d>\n")) << pierwszy.right(40).constData();
    EXPECT_EQ(drugi, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<d><e n=\"0\"/></d>\n"));
    QByteArray zmieniany = maly.ToUtf8();
    zmieniany.append("x");
    EXPECT_EQ(maly.ToUtf8(), drugi);
    EXPECT_EQ(XmlDocument::Parse(duzy.ToUtf8()).Root().ChildElements().size(), 200u);
}
