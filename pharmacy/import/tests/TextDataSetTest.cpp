#include "pharmacy/import/KvnTextDataSet.h"
#include "pharmacy/import/tests/PlikiImportu.h"
#include "platform/data/KvnField.h"
#include "platform/office/KvnCodePage.h"
#include "testsupport/ErrorText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

class TextDataSetTest : public ::testing::Test {
protected:
    QString Plik(const QByteArray& bytes, const QString& name = QStringLiteral("dane.txt")) {
        return PlikiImportu::Zapisz(m_dir, bytes, name);
    }

    static QStringList Rekordy(TKvnTextDataSet& ds) { return PlikiImportu::Wiersze(ds); }
    // Field names as "name(width)".
    static QStringList Pola(const TKvnTextDataSet& ds) {
        QStringList out;
        for (const KvnField* f : ds.Fields())
            out << QStringLiteral("%1(%2)").arg(f->FieldName()).arg(f->Size());
        return out;
    }

    QTemporaryDir m_dir;
};

TEST_F(TextDataSetTest, CsvLinesAsTheReaderSplitsThem) {
    struct Case {
        const char* what;
        QByteArray text;
        QStringList fields;
        QStringList records;
    };
    const Case cases[] = {
        {"delimiter at the end opens no column", "a;b;\n", {"F0(1)", "F1(1)"}, {"a|b"}},
        {"leading delimiter is an empty first field", ";x\n", {"F0(1)", "F1(1)"}, {"|x"}},
        {"quoted delimiter stays in the value", "\"a;b\";c\n", {"F0(3)", "F1(1)"}, {"a;b|c"}},
        {"doubled quotes end the field", "\"a\"\"b\";c\n", {"F0(1)", "F1(2)", "F2(1)"}, {"a|b\"|c"}},
        {"open quote takes the next line, which is still a record",
         "\"abc;x\nde\";y\n",
         {"F0(8)", "F1(1)"},
         {"abc;x de|", "de\"|y"}},
        {"line of empty fields adds no record", "a;b\n;;\nc;d\n", {"F0(1)", "F1(1)"}, {"a|b", "c|d"}},
        {"longest value gives the width", "abc;d\nx;yyyy\r\n", {"F0(3)", "F1(4)"}, {"abc|d", "x|yyyy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TKvnTextDataSet ds;
        ds.KvnOpenCSV(Plik(c.text, QStringLiteral("a.csv")));
        EXPECT_EQ(ds.FileType(), u"CSV");
        EXPECT_EQ(Pola(ds), c.fields);
        EXPECT_EQ(Rekordy(ds), c.records);
    }
}

TEST_F(TextDataSetTest, CsvLabelsAndFailures) {
    TKvnTextDataSet ds;
    ds.SetFileHeader(true);
    ds.KvnOpenCSV(Plik("Nazwa;;\"Cena\"\nAspiryna;1;2,50\n", QStringLiteral("b.csv")));
    ASSERT_EQ(ds.FieldCount(), 3);
    EXPECT_EQ(ds.Field(0)->DisplayLabel(), u"Nazwa");
    EXPECT_EQ(ds.Field(1)->DisplayLabel(), u"F1");       // an empty label keeps the name
    EXPECT_EQ(ds.Field(2)->DisplayLabel(), u"\"Cena\""); // the label line is split plainly
    EXPECT_EQ(Rekordy(ds), QStringList{u"Aspiryna|1|2,50"_qs});

    // A file without a field and a missing file leave the open data as it was.
    EXPECT_EQ(Blad([&] { ds.KvnOpenCSV(Plik("naglowek\n", QStringLiteral("c.csv"))); }),
              u"Brak danych w pliku");
    EXPECT_EQ(Blad([&] { ds.KvnOpenCSV(m_dir.filePath(QStringLiteral("brak.csv"))); }),
              u"Brak podanego pliku");
    EXPECT_EQ(Rekordy(ds), QStringList{u"Aspiryna|1|2,50"_qs});

    ds.SetFileHeader(false);
    ds.SetFieldDelimiter(u',');
    ds.KvnOpenCSV(Plik("a,b;c\n", QStringLiteral("d.csv")));
    EXPECT_EQ(Rekordy(ds), QStringList{u"a|b;c"_qs});
}

// A file of few lines and very many fields (two lines of 40,000, 160 KB) took minutes to open
// when every new column looked its name up among all before it. It opens whole: its columns, the
// labels of a header line, and a later line wider than the first.
TEST_F(TextDataSetTest, CsvOfFortyThousandFieldsALineOpensWhole) {
    constexpr int kPola = 40000;
    const auto linia = [](const char* przedrostek, int pol) {
        QByteArray l;
        for (int i = 0; i < pol; ++i)
            l += (i ? ";" : "") + QByteArray(przedrostek) + QByteArray::number(i);
        return l + "\r\n";
    };
    const QByteArray dane = linia("a", kPola) + linia("", kPola);
    for (const bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF8" : "code page");
        TKvnTextDataSet ds;
        ds.SetUTF8(utf8);
        ds.KvnOpenCSV(Plik(dane, QStringLiteral("szeroki.csv")));
        ASSERT_EQ(ds.FieldCount(), kPola);
        EXPECT_EQ(ds.RecordCount(), 2);
        ds.First();
        EXPECT_EQ(ds.Field(0)->AsString(), u"a0");
        EXPECT_EQ(ds.FieldByName(QStringLiteral("F39999")).AsString(), u"a39999");
        EXPECT_EQ(ds.Field(kPola - 1)->Size(), 6);
        ds.Next();
        EXPECT_EQ(ds.FieldByName(QStringLiteral("F12345")).AsString(), u"12345");
    }

    TKvnTextDataSet ds;
    ds.SetFileHeader(true);
    ds.KvnOpenCSV(Plik(linia("Kolumna", kPola) + linia("", kPola), QStringLiteral("naglowek.csv")));
    ASSERT_EQ(ds.FieldCount(), kPola);
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.Field(kPola - 1)->DisplayLabel(), u"Kolumna39999");
    EXPECT_EQ(ds.Field(kPola - 1)->AsString(), u"39999");

    ds.SetFileHeader(false);
    ds.KvnOpenCSV(Plik("pierwszy\n" + linia("b", kPola), QStringLiteral("rosnacy.csv")));
    ASSERT_EQ(ds.FieldCount(), kPola);
    EXPECT_EQ(Rekordy(ds).constFirst(), QStringLiteral("pierwszy") + QString(kPola - 1, u'|'));
    ds.Last();
    EXPECT_EQ(ds.Field(kPola - 1)->AsString(), u"b39999");
}

TEST_F(TextDataSetTest, TxtEveryLineOneRecord) {
    TKvnTextDataSet ds;
    ds.KvnOpenTXT(Plik(""));
    EXPECT_EQ(Pola(ds), QStringList{u"F1(1)"_qs});
    EXPECT_EQ(ds.RecordCount(), 0);

    ds.KvnOpenTXT(Plik("pierwszy\n\nx\n"));
    EXPECT_EQ(ds.FileType(), u"TXT");
    EXPECT_EQ(Pola(ds), QStringList{u"F1(8)"_qs});
    EXPECT_EQ(Rekordy(ds), (QStringList{u"pierwszy"_qs, {}, u"x"_qs}));
}

// The file's lines as the window reads them: every kind of line end, and the lines of the file
// opened last, not of one before it, nor of a missing one that was refused.
TEST_F(TextDataSetTest, TextDataHoldsTheLinesOfTheFileOpenedLast) {
    TKvnTextDataSet ds;
    ds.KvnOpenTXT(Plik("a\r\nb\rc\n\r\n\xBF\x9F", QStringLiteral("pierwszy.txt")));
    EXPECT_EQ(ds.TextData(), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs, {}, u"żź"_qs}));
    EXPECT_EQ(Rekordy(ds), ds.TextData());

    ds.KvnOpenCSV(Plik("x;y\n", QStringLiteral("drugi.csv")));
    EXPECT_EQ(ds.TextData(), QStringList{u"x;y"_qs});
    EXPECT_THROW(ds.KvnOpenCSV(m_dir.filePath(QStringLiteral("brak.csv"))), EKvnError);
    EXPECT_EQ(ds.TextData(), QStringList{u"x;y"_qs});
    EXPECT_EQ(Rekordy(ds), QStringList{u"x|y"_qs});
}

TEST_F(TextDataSetTest, KmsColumnsHeaderAndPadding) {
    const QByteArray kms = "Hurtownia XYZ\n"
                           "-NR FAKTURY---DATA------\n"
                           " FV/12/2026   2026-03-01\n"
                           "\n"
                           "-NAZWA-----ILOSC-CENA---\n"
                           " Aspiryna  10    2,50\n"
                           " Paracetamol 5\n"
                           "========================\n"
                           " Xy\n";
    TKvnTextDataSet ds;
    ds.KvnOpenKMS(Plik(kms, QStringLiteral("f.kt1")));
    EXPECT_EQ(ds.FileType(), u"KMS");
    EXPECT_EQ(Pola(ds), (QStringList{u"NAZWA(10)"_qs, u"ILOSC(6)"_qs, u"CENA(7)"_qs}));
    // Padding kept; a short row gives short and empty slices; totals and separators skipped.
    EXPECT_EQ(Rekordy(ds), (QStringList{u"Aspiryna  |10    |2,50"_qs, u"Paracetamo|l 5|"_qs, u"Xy||"_qs}));
    EXPECT_EQ(ds.PolaNaglowka(), (QStringList{u"NR FAKTURY=NR FAKTURY"_qs, u"DATA=DATA"_qs}));
    EXPECT_EQ(ds.DaneNaglowka(), (QStringList{u"NR FAKTURY=FV/12/2026   "_qs, u"DATA=2026-03-01"_qs}));

    EXPECT_EQ(Blad([&] { ds.KvnOpenKMS(Plik(kms + "--------\n", QStringLiteral("g.kt1"))); }),
              u"Brak danych w pliku");
    EXPECT_EQ(Blad([&] { ds.KvnOpenKMS(Plik("bez linijki\n", QStringLiteral("h.kt1"))); }),
              u"Brak danych w pliku");
    EXPECT_EQ(ds.FieldCount(), 3);
}

TEST_F(TextDataSetTest, EncodingsByMarkAndSwitch) {
    const QString polskie = QStringLiteral("Łódź;Ęą Śćń Żź");
    TKvnTextDataSet ds;
    // Without a mark: the ANSI code page.
    ds.KvnOpenCSV(Plik(KvnCodePage::Encode(polskie, "CP1250"), QStringLiteral("a.csv")));
    EXPECT_EQ(Rekordy(ds), QStringList{u"Łódź|Ęą Śćń Żź"_qs});
    // Marks choose UTF-8 and UTF-16.
    ds.KvnOpenCSV(Plik("\xEF\xBB\xBF" + polskie.toUtf8(), QStringLiteral("b.csv")));
    EXPECT_EQ(Rekordy(ds), QStringList{u"Łódź|Ęą Śćń Żź"_qs});
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(polskie.utf16()), polskie.size() * 2);
    ds.KvnOpenCSV(Plik(utf16, QStringLiteral("c.csv")));
    EXPECT_EQ(Rekordy(ds), QStringList{u"Łódź|Ęą Śćń Żź"_qs});
    // UTF-8 without a mark: garbled, until UTF8 reads it (capitals whose bytes CP1250 leaves
    // unassigned included).
    const QString plik = Plik(polskie.toUtf8(), QStringLiteral("d.csv"));
    ds.KvnOpenCSV(plik);
    EXPECT_NE(Rekordy(ds), QStringList{u"Łódź|Ęą Śćń Żź"_qs});
    ds.SetUTF8(true);
    ds.KvnOpenCSV(plik);
    EXPECT_EQ(Rekordy(ds), QStringList{u"Łódź|Ęą Śćń Żź"_qs});
}

} // namespace

namespace {

// One text as each reader gets it: a file of the ANSI page without a mark (read as its bytes),
// with a UTF-8 or UTF-16 mark, and UTF-8 without a mark read with UTF8 (both read as text).
struct Zapis {
    const char* what;
    std::function<QByteArray(const QString&)> bytes;
    bool utf8;
};

const Zapis kZapisy[] = {
    {"CP1250, no mark", [](const QString& t) { return KvnCodePage::Encode(t, "CP1250"); }, false},
    {"UTF-8 mark", [](const QString& t) { return "\xEF\xBB\xBF" + t.toUtf8(); }, false},
    {"UTF-16 mark",
     [](const QString& t) {
         return QByteArray("\xFF\xFE", 2) +
                QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
     },
     false},
    {"UTF-8 read with UTF8", [](const QString& t) { return t.toUtf8(); }, true},
};

} // namespace

TEST_F(TextDataSetTest, CsvReadTheSameWhateverTheEncoding) {
    struct Case {
        const char* what;
        QString text;
        QStringList fields;
        QStringList records;
    };
    const Case cases[] = {
        {"Polish letters count one each",
         u"Łódź;\"Żółć; gęś\";x\n"_qs,
         {"F0(4)", "F1(9)", "F2(1)"},
         {u"Łódź|Żółć; gęś|x"_qs}},
        {"joined value of Polish letters widens its column",
         u"\"zażółć;x\ngęślą\";y\n"_qs,
         {"F0(14)", "F1(1)"},
         {u"zażółć;x gęślą|"_qs, u"gęślą\"|y"_qs}},
        {"continuation after CR LF", u"\"ab\r\ncd\"x\r\n"_qs, {"F0(5)"}, {u"ab cd"_qs, u"cd\"x"_qs}},
        {"continuation opening with a quote joins nothing",
         u"\"ab\n\"cd\"\n"_qs,
         {"F0(2)"},
         {u"ab"_qs, u"cd"_qs}},
        {"open quote on the last line", u"\"abc\n"_qs, {"F0(3)"}, {u"abc"_qs}},
        {"quote at the end of the file", u"a;\""_qs, {"F0(1)"}, {u"a"_qs}},
        {"CR line ends, last line without one", u"a;b\rc;dd"_qs, {"F0(1)", "F1(2)"}, {u"a|b"_qs, u"c|dd"_qs}},
        {"empty lines between", u"a\n\n\r\nb\n"_qs, {"F0(1)"}, {u"a"_qs, u"b"_qs}},
        {"a later line with more fields than the first",
         u"ab\nx;yyy;z\n"_qs,
         {"F0(2)", "F1(3)", "F2(1)"},
         {u"ab||"_qs, u"x|yyy|z"_qs}},
        {"a zero byte is a character",
         QString::fromUtf8("a\0b;c\n", 6),
         {"F0(3)", "F1(1)"},
         {QString::fromUtf8("a\0b|c", 5)}},
    };
    for (const Zapis& z : kZapisy)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(z.what) + ": " + c.what);
            TKvnTextDataSet ds;
            ds.SetUTF8(z.utf8);
            ds.KvnOpenCSV(Plik(z.bytes(c.text), QStringLiteral("e.csv")));
            EXPECT_EQ(Pola(ds), c.fields);
            EXPECT_EQ(Rekordy(ds), c.records);
        }

    // The label line, and the lines of the file as the window reads them.
    for (const Zapis& z : kZapisy) {
        SCOPED_TRACE(z.what);
        TKvnTextDataSet ds;
        ds.SetUTF8(z.utf8);
        ds.SetFileHeader(true);
        ds.KvnOpenCSV(Plik(z.bytes(u"Nazwa;Ilość\r\nŻółć;2\n"_qs), QStringLiteral("n.csv")));
        ASSERT_EQ(ds.FieldCount(), 2);
        EXPECT_EQ(ds.Field(1)->DisplayLabel(), u"Ilość");
        EXPECT_EQ(Rekordy(ds), QStringList{u"Żółć|2"_qs});
        if (!z.utf8) {
            EXPECT_EQ(ds.TextData(), (QStringList{u"Nazwa;Ilość"_qs, u"Żółć;2"_qs}));
        }
    }
}
