#include "framework/text/KvnFunc.h"
#include "platform/core/KvnError.h"
#include "testsupport/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kPolish = QStringLiteral("ĄĆĘŁŃÓŚŻŹąćęłńóśżź");

// The thread's stored-text encoding for the scope.
class EncodingScope {
public:
    explicit EncodingScope(const QString& encoding) : m_previous(StoredTextEncoding()) {
        SetStoredTextEncoding(encoding);
    }
    ~EncodingScope() { SetStoredTextEncoding(m_previous); }

private:
    QString m_previous;
};

} // namespace

TEST(KvnFuncText, AddTextMarksTheCutOnceAndStillTakesShortAdditions) {
    QString text;
    AddText(text, ", ", "abc", 10);
    EXPECT_EQ(text, "abc");
    AddText(text, ", ", "0123456789", 10);
    EXPECT_EQ(text, "abc ...");
    AddText(text, ", ", "also too long", 10);
    EXPECT_EQ(text, "abc ...");
    AddText(text, ", ", "d", 10);
    EXPECT_EQ(text, "abc ..., d");

    QString full = "abcdefgh";
    AddText(full, ";", "ij", 10);
    EXPECT_EQ(full, "abcdef ...");

    QString unlimited;
    AddText(unlimited, ";", "  ");
    AddText(unlimited, ";", "a");
    AddText(unlimited, ";", "");
    AddText(unlimited, ";", "b");
    EXPECT_EQ(unlimited, "  a;b");
}

TEST(KvnFuncText, TokensStopAtTheFirstEmptyElement) {
    QString list = "a;b;;c";
    EXPECT_EQ(CutToken(list, ';'), "a");
    EXPECT_EQ(CutToken(list, ';'), "b");
    EXPECT_EQ(CutToken(list, ';'), "");
    EXPECT_EQ(list, "c");
    EXPECT_EQ(CutToken(list, ';'), "c");
    EXPECT_TRUE(list.isEmpty());

    EXPECT_EQ(JoinSemicolon({"a", "", "b"}), "a;b");
    EXPECT_EQ(PairToText("K=Kobieta", '-'), "K - Kobieta");
    EXPECT_EQ(PairToText("K=", '-'), "K");
    EXPECT_TRUE(ContainsAllWords("ala kot", "ala ma kota"));
    EXPECT_FALSE(ContainsAllWords("ala psa", "ala ma kota"));
    EXPECT_TRUE(ContainsAllWords("ala  psa", "ala ma kota"));
    EXPECT_TRUE(IsInDelimitedList(";1;2;", ";5;2;", ';'));
    EXPECT_FALSE(IsInDelimitedList("1;2", "12", ';'));
    EXPECT_EQ(ValuesOfNames("a;c;b", {"a=1", "b=2", "c="}, ';'), "1, 2");
}

TEST(KvnFuncText, Replacing) {
    EXPECT_EQ(ReplaceAll("a<br/>b<br/>", "<br/>", "\r\n"), "a\r\nb\r\n");
    EXPECT_EQ(ReplaceAll("it's 'x'", "'", "\""), "it\"s \"x\"");
    EXPECT_EQ(ReplaceAll("aab", "ab", "b"), "b");
    EXPECT_EQ(ReplaceAll("ab", "a", "aa"), "aab");
    EXPECT_EQ(ReplaceFirst("x.y.z", ".", ","), "x,y.z");
    EXPECT_EQ(ReplaceAllAnsi("a--b--", "--", "-"), QByteArray("a-b-"));
    EXPECT_EQ(RemoveText("abcabc", "b"), "acac");
    EXPECT_EQ(StripAccelerator("&Tak && nie"), "Tak && nie");
    EXPECT_EQ(RepeatText("ab", 3), "ababab");
    EXPECT_EQ(RepeatText("ab", -1), "");
}

TEST(KvnFuncText, PaddingKeepsTheEndThatMatters) {
    EXPECT_EQ(PadLeft("7", 3, '0'), "007");
    EXPECT_EQ(PadLeft("12345", 3, '0'), "345");
    EXPECT_EQ(PadRight("12345", 3, ' '), "123");
    EXPECT_EQ(PadRight("1", 3, '.'), "1..");
}

TEST(KvnFuncText, PhonesAndAddresses) {
    EXPECT_EQ(NormalizePhone(" +48 601-202-303 "), "+48601202303");
    EXPECT_EQ(NormalizePhone("0601202303"), "601202303");
    EXPECT_EQ(NormalizePhone("12345"), "");
    EXPECT_TRUE(IsPhoneNumber("+48601202303"));
    EXPECT_FALSE(IsPhoneNumber("60120230"));
    EXPECT_FALSE(IsEmail("jan@a.pl"));
    EXPECT_TRUE(IsEmail("jan@ab.pl"));
    EXPECT_FALSE(IsEmail("@abcde.pl"));
    EXPECT_FALSE(IsEmail("jan@abcdef"));
    EXPECT_TRUE(IsNumberText("12,5"));
    EXPECT_FALSE(IsNumberText("1.2,5"));
    EXPECT_FALSE(IsNumberText("-1"));
}

TEST(KvnFuncText, TranslatePolishTakesAll18LettersToTheirCarriersAndBack) {
    const std::vector<char16_t> carriers = {0x00A4, 0x0179, 0x00A8, 0x0165, 0x0103, 0x0155,
                                            0x2014, 0x02DD, 0x0164, 0x0104, 0x2020, 0x00A9,
                                            0x0088, 0x00E4, 0x02D8, 0x0098, 0x013E, 0x00AB};
    QString expected;
    for (char16_t c : carriers)
        expected += QChar(c);
    const QString text = kPolish + QStringLiteral(" abc");
    {
        EncodingScope dos("DOS");
        const QString stored = TranslatePolish(text, true);
        EXPECT_EQ(stored, expected + QStringLiteral(" abc"));
        EXPECT_EQ(TranslatePolish(stored, false), text);
        EXPECT_EQ(TranslatePolish(QStringLiteral("Łódź"), true), QString::fromUtf16(u"\u0165\u02D8d\u00AB"));
    }
    EncodingScope iso("ISO");
    EXPECT_EQ(TranslatePolish(text, true), text);
    EXPECT_EQ(TranslatePolish(text, true, true), expected + QStringLiteral(" abc"));
}

TEST(KvnFuncText, CodePagesAndLatinLetters) {
    EXPECT_EQ(ConvertPolishCodePage(QByteArray("a\xB3z"), 1, 4), QByteArray("a\x92z"));
    EXPECT_EQ(ConvertPolishCodePage(QByteArray("\xB3"), 0, 4), QByteArray("\xB3"));
    EXPECT_EQ(ConvertPolishCodePage(ToAnsi(kPolish), 1, 2),
              QByteArray("\xA4\x8F\xA8\x9D\xE3\xE0\x97\xBD\x8D"
                         "\xA5\x86\xA9\x88\xE4\xA2\x98\xBE\xAB"));
    EXPECT_EQ(FromAnsi(ToAnsi(kPolish)), kPolish);
    EXPECT_EQ(RemovePolishLetters(kPolish), "ACELNOSZZacelnoszz");
    EXPECT_EQ(DecodePolishEntities("&#322;&#243;d&#378; &#x142;&#65;;x&amp;"), "łódź ;x&amp;");
    EXPECT_EQ(ToElementName("Żółta/ścieżka 1-a", false), "Zolta_sciezka1_a");
    EXPECT_EQ(ToElementName("Żółta/ścieżka 1-a", true), "Zolta-sciezka-1-a");
    EXPECT_EQ(ToIdentifier("1 % #x"), "x1prochashx");
    EXPECT_EQ(ToIdentifier("_a"), "x_a");
    EXPECT_EQ(ToIdentifier(""), "x");
    EXPECT_EQ(CapitalizeFirst("łódź"), "Łódź");
}

TEST(KvnFuncText, SqlListsQuoteTextsAndRefuseWhatIsNoNumber) {
    EXPECT_EQ(SQLInList(";1;2;;3", true, ';'), "(1, 2)");
    EXPECT_EQ(SQLInList(";", true, ';'), "");
    EXPECT_EQ(SQLInList("", false, ';'), "");
    EXPECT_EQ(SQLInList("O'Neil;Kowalski", false, ';'), "('O''Neil', 'Kowalski')");
    EXPECT_THROW(SQLInList("1;2) OR (1=1", true, ';'), EKvnError);
    EXPECT_EQ(SQLLikeList("a'b;c", "NAZWA", ';'), "(NAZWA LIKE '%a''b%' OR NAZWA LIKE '%c%')");
    EXPECT_EQ(SQLLikeList("", "NAZWA", ';'), "");
}

TEST(KvnFuncText, XmlTexts) {
    const QString xml = "<a><b x=\"1\">one</b><c/><c y=\"2\"/><d>two</d><n:e>three</n:e></a>";
    EXPECT_EQ(XMLTagText(xml, "b"), "one");
    EXPECT_EQ(XMLTagText(xml, "d"), "two");
    EXPECT_EQ(XMLTagText(xml, "c"), "");
    EXPECT_EQ(XMLTagText(xml, "z"), "");
    EXPECT_EQ(XMLTagTextNS(xml, "n", "e"), "three");
    EXPECT_EQ(XMLTagTextNS(xml, "n", "d"), "two");
    EXPECT_EQ(XMLAttrText(xml, "<c ", "y"), "2");
    EXPECT_EQ(XMLAttrText(xml, "<q", "y"), "");
    EXPECT_EQ(XMLBreakLines("<a><b/></a>"), "<a>\r\n<b/>\r\n</a>");
    EXPECT_EQ(RemoveXMLElement(xml, "d"), "<a><b x=\"1\">one</b><c/><c y=\"2\"/><n:e>three</n:e></a>");
    EXPECT_EQ(RemoveXMLElement("x<d>y", "d"), "x");
    EXPECT_EQ(StripCDATA("<![CDATA[a]]>"), "a");
    EXPECT_EQ(XMLEscape("a&b<c>\"d\""), "a&amp;b&lt;c&gt;&quot;d&quot;");
    EXPECT_EQ(XMLUnescape("&amp;lt; & &apos;&#xD;"), "< - '");
}

TEST(KvnFuncText, EncodingsAndDigestsThroughTheLibraries) {
    EXPECT_EQ(EncodeBase64("zażółć"), "emHFvMOzxYLEhw==");
    EXPECT_EQ(DecodeBase64("emHFvMOzxYLEhw=="), "zażółć");
    EXPECT_EQ(EncodeBase64Bytes(QByteArray("a")), "YQ==");
    EXPECT_EQ(EncodeBase64Bytes(QByteArray("ab")), "YWI=");
    EXPECT_EQ(MD5Base64("abc"), QByteArray("kAFQmDzST7DWlj99KOF/cg=="));
    EXPECT_EQ(HexToText("41624"), "Ab");
    EXPECT_THROW(HexToText("4G"), EKvnError);
    EXPECT_EQ(URLDecodeText("a%2Bb+c%C5%82"), "a b cł");
}

TEST(KvnFuncText, SheetColumnNames) {
    EXPECT_EQ(SheetColumnName(0), "A");
    EXPECT_EQ(SheetColumnName(1), "A");
    EXPECT_EQ(SheetColumnName(26), "Z");
    EXPECT_EQ(SheetColumnName(27), "AA");
    EXPECT_EQ(SheetColumnName(52), "AZ");
    EXPECT_EQ(SheetColumnName(53), "BA");
    EXPECT_EQ(SheetColumnName(702), "ZZ");
    EXPECT_EQ(StringsToVarArray({}), QVariant(1));
    EXPECT_EQ(StringsToVarArray({"a", "b"}).toList().size(), 2);
}

TEST(KvnFuncText, FilesAndCopies) {
    QTemporaryDir dir;
    const QString name = dir.filePath("raport.txt");
    SaveTextToFile("Łódź\nlinia 2", name);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QStringLiteral("Łódź\r\nlinia 2\r\n").toUtf8());
    file.close();
    EXPECT_EQ(LoadTextFromFile(name), "Łódź\r\nlinia 2\r\n");
    EXPECT_THROW(LoadTextFromFile(dir.filePath("brak.txt")), EKvnError);

    SaveAnsiAsUTF8(ToAnsi("żółw"), dir.filePath("u.txt"));
    EXPECT_EQ(LoadTextFromFile(dir.filePath("u.txt")), "żółw");

    QString copy = name;
    EXPECT_TRUE(RenameToCopy(copy));
    EXPECT_EQ(copy, dir.filePath("raport_kopia.txt"));
    QString missing = dir.filePath("brak.txt");
    EXPECT_FALSE(RenameToCopy(missing));
    EXPECT_EQ(missing, dir.filePath("brak.txt"));
}
